#pragma once

#include <string>

// The updater's levelled log. A message is written when its level number is
// not above the current level; SEND messages also go to the main program
// over the update channel.
enum class LogLevel { Send = 0, Error = 1, Info = 2, Warning = 3, Debug = 4 };

void logSetLevel(LogLevel level);
LogLevel logLevel();
// The temporary log file (already created, descriptor fd) and the path it is
// moved to when the run ends.
void logSetFiles(int fd, const std::string &temporaryPath, const std::string &finalPath);

void writeLog(LogLevel level, const char *function, const char *file, int line, const char *format,
              ...);

#define WLOG(level, ...) writeLog(level, __func__, __FILE__, __LINE__, __VA_ARGS__)
#define WLOG_SEND(...) WLOG(LogLevel::Send, __VA_ARGS__)
#define WLOG_ERROR(...) WLOG(LogLevel::Error, __VA_ARGS__)
#define WLOG_INFO(...) WLOG(LogLevel::Info, __VA_ARGS__)
#define WLOG_WARNING(...) WLOG(LogLevel::Warning, __VA_ARGS__)
#define WLOG_DEBUG(...) WLOG(LogLevel::Debug, __VA_ARGS__)
