// What the command line asks of this start of mox, read and checked before
// the Monitor exists, and the message a second start hands to the first.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct StartupValues
{
    int port = 6400;
    int terminalProtocol = -1;
    int authenticationMode = -1;
    int logTimeout = -1;
    int showTerminal = -1;
    int keepPassword = -1;
    int allowPersistentSave = -1;
    int showFirstLogin = -1;

    bool help = false;
    bool minimized = false;
    bool newInstance = false;
    bool admin = false;
    bool debug = false;
    bool preventErrorBox = false;
    bool close = false;
    bool qaMode = false;
    bool strictPort = false;
    bool ignoreSettings = false;
    bool preview = false;
    bool startDirect = false;

    QString logDir;
    QString logRec;
    QString logPlay;
    QString user;
    QString host;
    QString terminalPort;
    QString command;
    QString password;
    QString start;
    QString trlttyKey;
    QString config;
    QString url;
    QString testcafe;
    QString listen;
    QString updateResult;
    QString language;
    QString removeUpdateDir;
    QString moxFile;

    QUrl shortcutUrl;
    QStringList restartArguments;

    // The values of an automation start or of an empty command line.
    static StartupValues defaults();
};

// How the command line reached the values.
enum class StartupParseResult {
    Parsed,
    Failed,         // help is set
    InvalidMoxFile, // start-up ends with -2
};

using StartupErrorReporter = std::function<void(const QString &title, const QString &text)>;

// Registers the option table on the words after the program name, parses them
// and converts the values; on an unusable shortcut file or URL the reporter is
// told before InvalidMoxFile is returned. Deletes the updater left by a
// finished update ("removeUpdateDir") as a side effect.
StartupParseResult parseStartupArguments(const QStringList &words, StartupValues &values,
                                         const StartupErrorReporter &reportError);

// Every argument after the program name, without the update hand-over
// arguments and the word after each of them.
QStringList restartArgumentsFrom(const QStringList &words);

// "<data folder>\<host>_<yyyy-MM-dd_HH-mm-ss-zzz>.log" in native form.
QString generatedRecordingFile(const QDateTime &now);

// The environment switches that override the command line; `isSet` tells
// whether a variable is present in the environment.
void applyEnvironmentToStartup(StartupValues &values,
                               const std::function<bool(const QString &)> &isSet);

// The 16-line message for a running instance; a null string when this start
// has nothing to ask of it.
QString instanceMessage(const StartupValues &values);
