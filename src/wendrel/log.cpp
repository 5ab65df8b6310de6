#include "log.h"

#include "textbuffer.h"
#include "updatechannel.h"
#include "utils/platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
const char *const kLevelNames[] = {"SEND   ", "ERROR  ", "INFO   ", "WARNING", "DEBUG  "};

struct LogState
{
    LogLevel level = LogLevel::Info;
    bool opened = false;
    FILE *target = nullptr;
    bool targetIsFile = false;
    int temporaryFd = -1;
    std::string temporaryPath;
    std::string finalPath;
    TextBuffer *header = nullptr;
    TextBuffer *body = nullptr;
};

LogState &state()
{
    static LogState s;
    return s;
}

void finishLog()
{
    LogState &s = state();
    if (s.targetIsFile && s.target) {
        std::fclose(s.target);
        s.target = nullptr;
    }
    if (s.temporaryPath.empty() || s.finalPath.empty())
        return;
    wplat::removeFile(s.finalPath);
    if (!wplat::copyFile(s.temporaryPath, s.finalPath) || !wplat::removeFile(s.temporaryPath))
        std::printf("Error during report file copy: %s\n", s.temporaryPath.c_str());
    std::fflush(stdout);
}

void openTarget()
{
    LogState &s = state();
    s.opened = true;
    const char *output = std::getenv("LOG_OUTPUT");
    int fd = -1;
    if (output && *output) {
        fd = wplat::createPrivateFile(output);
        // The log stays where the caller asked for it.
        s.temporaryPath.clear();
        s.finalPath.clear();
    } else if (s.temporaryFd >= 0) {
        fd = s.temporaryFd;
    }
    if (fd >= 0)
        s.target = fdopen(fd, "w");
    s.targetIsFile = s.target != nullptr;
    if (!s.target) {
        // Without a log file the messages still reach the standard error
        // stream; nothing is left to move at the end.
        s.target = stderr;
        s.temporaryPath.clear();
    }
    if (std::atexit(finishLog) != 0)
        std::printf("Error atexit\n");
    s.header = new TextBuffer;
    s.body = new TextBuffer;
}
} // namespace

void logSetLevel(LogLevel level)
{
    state().level = level;
}

LogLevel logLevel()
{
    return state().level;
}

void logSetFiles(int fd, const std::string &temporaryPath, const std::string &finalPath)
{
    LogState &s = state();
    s.temporaryFd = fd;
    s.temporaryPath = temporaryPath;
    s.finalPath = finalPath;
}

void writeLog(LogLevel level, const char *function, const char *file, int line, const char *format,
              ...)
{
    LogState &s = state();
    if (!s.opened)
        openTarget();
    if (static_cast<int>(level) > static_cast<int>(s.level))
        return;

    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);

    s.header->reset();
    // The build passes source paths in many forms; the file name is enough.
    const char *slash = file ? std::strrchr(file, '/') : nullptr;
    s.header->appendFormat("%s %s  (%s:%d:%s):: ", when, kLevelNames[static_cast<int>(level)],
                           slash ? slash + 1 : file, line, function ? function : "(null)");
    s.body->reset();
    va_list args;
    va_start(args, format);
    s.body->appendFormatV(format, args);
    va_end(args);

    std::fwrite(s.header->data(), 1, s.header->length(), s.target);
    std::fwrite(s.body->data(), 1, s.body->length(), s.target);
    if (level == LogLevel::Send && UpdateChannel::current())
        UpdateChannel::current()->send(s.body->data(), s.body->length());
    std::fflush(s.target);
}
