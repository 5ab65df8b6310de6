// wendrel: installs an update archive over an installation of mox, reports to
// the running mox over its local port and starts mox again.

#include "fileutils.h"
#include "log.h"
#include "optionparser.h"
#include "options.h"
#include "update.h"
#include "updatechannel.h"
#include "utils/platform.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const char *const kProgram = "wendrel";
const char *const kVersion = "5.01.01";
const char *const kBuild = "202504081202";
const char *const kProduct = "mox desktop client updater";
#if defined(_WIN32)
const char *const kTarget = "w64";
#elif defined(__x86_64__)
const char *const kTarget = "linux-x86_64";
#elif defined(__aarch64__)
const char *const kTarget = "linux-aarch64";
#else
const char *const kTarget = "linux";
#endif
const char *const kNotices = "Copyright (c) the mox developers. All rights reserved.\n";

struct Settings
{
    std::string install;
    std::string patch;
    std::string command;
    int port = -1;
    bool help = false;
    bool version = false;
    bool hasPatch = false;
};

void apply(const OptionParser::Match &m, Settings &s)
{
    switch (m.letter) {
    case 'V':
        s.version = true;
        break;
    case 'h':
        s.help = true;
        break;
    case 'i':
        s.install = m.value;
        break;
    case 'u':
        s.patch = m.value;
        s.hasPatch = true;
        break;
    case 'c':
        s.command = m.value;
        break;
    case 'p':
        s.port = static_cast<int>(std::strtol(m.value.c_str(), nullptr, 10));
        break;
    case 'q':
        wplat::detachConsole();
        break;
    case 'l':
        // Whatever level is asked for, the update is logged in full.
        logSetLevel(LogLevel::Debug);
        break;
    }
}

[[noreturn]] void endOfFailure()
{
    wplat::sleepSeconds(1);
    // Part of main's entry checks: logged under its name.
    writeLog(LogLevel::Debug, "main", __FILE__, __LINE__, "Error: %s \n",
             wplat::lastErrorText().c_str());
    writeLog(LogLevel::Send, "main", __FILE__, __LINE__, "^ERROR\n");
    std::exit(1);
}
} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");

    OptionParser parser(wendrelOptions());
    Settings settings;
    if (argc < 2 || !parser.parse(argc, argv)) {
        parser.printUsage(stdout, kProgram);
        return 1;
    }
    for (const OptionParser::Match &m : parser.matches())
        apply(m, settings);
    if (settings.help) {
        parser.printUsage(stdout, kProgram);
        return 0;
    }
    if (settings.version) {
        std::printf("%s %s build-%s\n%s\nTarget %s\n\n", kProgram, kVersion, kBuild, kProduct,
                    kTarget);
        std::printf("%s", kNotices);
        std::fflush(stdout);
        return 0;
    }

    const char *logOutput = std::getenv("LOG_OUTPUT");
    if (settings.hasPatch && !(logOutput && *logOutput)) {
        std::string temporary;
        const int fd = wplat::createTempFile(wplat::tempFolder(), "wendrel.log", temporary);
        // Without an installation folder the log stays in the temporary file.
        const std::string finalPath =
            settings.install.empty()
                ? std::string()
                : wplat::joinPath(wplat::joinPath(settings.install, "bin"), "wendrel.log");
        if (fd >= 0)
            logSetFiles(fd, temporary, finalPath);
        WLOG_DEBUG("Temporary log file is %s\n", fd >= 0 ? temporary.c_str() : "(none)");
    }

    WLOG_DEBUG("ENTER IN MAIN\n");
    if (!wplat::socketLayerStart()) {
        WLOG_ERROR("Cannot start the socket layer: %s\n", wplat::lastErrorText().c_str());
        return 1;
    }
    WLOG_DEBUG("Initialize connection socket with MOX...\n");

    static UpdateChannel channel;
    UpdateChannel::setCurrent(&channel);
    if (settings.port <= 0) {
        WLOG_ERROR("Bad port number: %i \n", settings.port);
        endOfFailure();
    }
    // A refused connection is no error: the channel then carries nothing.
    if (!channel.open(settings.port)) {
        WLOG_ERROR("Cannot initialize connection to MOX\n");
        endOfFailure();
    }

    if (!check_dir(settings.install.c_str())) {
        WLOG_ERROR("Problem with the given installation path: %s\n", settings.install.c_str());
        endOfFailure();
    }
    if (!check_file(settings.patch.c_str())) {
        WLOG_ERROR("Problem with the given patch path: %s\n", settings.patch.c_str());
        endOfFailure();
    }
    WLOG_DEBUG("Given path are valid \n");

    const int result =
        updateMOX(settings.patch.c_str(), settings.install.c_str(), settings.command.c_str());
    WLOG_DEBUG("Update MOX return value: %i\n", result);
    // The result is a process identifier on success, which does not fit an
    // exit status: a failure, and only a failure, exits with 1.
    return channel.errorReported() ? 1 : 0;
}
