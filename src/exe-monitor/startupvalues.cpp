#include "exe-monitor/startupvalues.h"

#include "common/datafolders.h"
#include "config/terminalprotocol.h"
#include "exe-monitor/optionparser.h"
#include "exe-monitor/updatebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdio>

StartupValues StartupValues::defaults()
{
    StartupValues values;
    // An automation start records nothing: the "-1" of a bare recording switch
    // only means something after a parse.
    values.listen = QStringLiteral("AUTO");
    return values;
}

QStringList restartArgumentsFrom(const QStringList &words)
{
    QStringList kept;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word.contains(QLatin1String("removeUpdateDir")) ||
            word.contains(QLatin1String("updateResult"))) {
            ++i; // the folder or file that follows goes too
            continue;
        }
        kept.append(word);
    }
    return kept;
}

QString generatedRecordingFile(const QDateTime &now)
{
    return QDir::toNativeSeparators(
        versionDataPath() + QLatin1Char('/') + QSysInfo::machineHostName() + QLatin1Char('_') +
        now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")) + QLatin1String(".log"));
}

namespace {

// The text as a decimal number when all of it converts.
bool decimal(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

QUrl shortcutUrlFrom(const QString &text)
{
    const QFileInfo file(text);
    if (file.exists() && file.isFile() && file.isReadable())
        return QUrl::fromLocalFile(file.canonicalFilePath());
    if (!QUrl(text, QUrl::StrictMode).scheme().isEmpty())
        return QUrl::fromUserInput(text);
    return QUrl();
}

void listenForDebug(StartupValues &values)
{
    if (values.debug && values.listen.isEmpty())
        values.listen = QStringLiteral("ANY");
}

} // namespace

StartupParseResult parseStartupArguments(const QStringList &words, StartupValues &values,
                                         const StartupErrorReporter &reportError)
{
    values = StartupValues::defaults();
    values.restartArguments = restartArgumentsFrom(words);

    QString portText, typeText, authenticationText, logTimeoutText;
    bool showTerminal = false, keepPassword = false, allowPersistentSave = false;
    bool showFirstLogin = false;

    OptionParser parser(words);
    parser.addSwitch('a', QStringLiteral("admin"), &values.admin);
    parser.addOption('A', QStringLiteral("Authentication"), &authenticationText);
    parser.addOption('c', QStringLiteral("config"), &values.config);
    parser.addOption('C', QStringLiteral("Cmd"), &values.command);
    parser.addSwitch('D', QStringLiteral("Debug"), &values.debug);
    parser.addSwitch('e', QStringLiteral("AllowPersistentSave"), &allowPersistentSave);
    parser.addSwitch('E', QStringLiteral("preventErrorBox"), &values.preventErrorBox);
    parser.addSwitch('f', QStringLiteral("ShowFirstLogin"), &showFirstLogin);
    parser.addOption('g', QStringLiteral("moxfile"), &values.moxFile);
    parser.addSwitch('h', QStringLiteral("help"), &values.help);
    parser.addOption('H', QStringLiteral("Host"), &values.host);
    parser.addSwitch('i', QStringLiteral("ignoreSettings"), &values.ignoreSettings);
    parser.addOption('k', QStringLiteral("TrlttyKey"), &values.trlttyKey);
    parser.addSwitch('K', QStringLiteral("KeepPassword"), &keepPassword);
    parser.addOption('l', QStringLiteral("logplay"), &values.logPlay);
    parser.addOption('L', QStringLiteral("logdir"), &values.logDir);
    parser.addSwitch('M', QStringLiteral("Minimized"), &values.minimized);
    parser.addSwitch('n', QStringLiteral("new"), &values.newInstance);
    parser.addOption('p', QStringLiteral("port"), &portText);
    parser.addOption('P', QStringLiteral("Password"), &values.password);
    parser.addSwitch('q', QStringLiteral("strictPort"), &values.strictPort);
    parser.addSwitch('Q', QStringLiteral("qaMode"), &values.qaMode);
    parser.addOptionalOption('r', QStringLiteral("logrec"), &values.logRec, QStringLiteral("-1"));
    parser.addSwitch('s', QStringLiteral("startDirect"), &values.startDirect);
    parser.addOption('S', QStringLiteral("Start"), &values.start);
    parser.addOption('t', QStringLiteral("logtimeout"), &logTimeoutText);
    parser.addOption('T', QStringLiteral("Type"), &typeText);
    parser.addOption('u', QStringLiteral("url"), &values.url);
    parser.addOption('U', QStringLiteral("User"), &values.user);
    parser.addSwitch('V', QStringLiteral("version"), &values.help);
    parser.addSwitch('w', QStringLiteral("ShowTerminal"), &showTerminal);
    parser.addSwitch('X', QStringLiteral("Close"), &values.close);
    parser.addSwitch('X', QStringLiteral("close"), &values.close);
    parser.addOptionalArgument(QStringLiteral("moxfile"), &values.moxFile);
    parser.addOptionalOption(0, QStringLiteral("listen"), &values.listen, QStringLiteral("AUTO"));
    parser.addOptionalOption(0, QStringLiteral("language"), &values.language, QString());
    parser.addOptionalOption(0, QStringLiteral("testcafe"), &values.testcafe, QString());
    parser.addOptionalOption(0, QStringLiteral("removeUpdateDir"), &values.removeUpdateDir,
                             QString());
    parser.addOptionalOption(0, QStringLiteral("updateResult"), &values.updateResult, QString());
    parser.addOptionalOption(0, QStringLiteral("terminalPort"), &values.terminalPort, QString());
    parser.addSwitch(0, QStringLiteral("preview"), &values.preview);

    if (!parser.parse()) {
        values.help = true;
        listenForDebug(values);
        return StartupParseResult::Failed;
    }

    if (!portText.isEmpty()) {
        int port = 0;
        if (decimal(portText, &port) && port >= 1 && port <= 65535)
            values.port = port;
        else
            values.help = true;
    }
    if (!values.testcafe.isEmpty() || !values.start.isEmpty() || values.startDirect)
        values.minimized = true;
    if (!typeText.isEmpty())
        values.terminalProtocol = terminalProtocolFromName(typeText.toUpper());
    if (!logTimeoutText.isEmpty())
        values.logTimeout = logTimeoutText.toInt(nullptr, 10);
    if (values.logRec == QLatin1String("-1"))
        values.logRec = generatedRecordingFile(QDateTime::currentDateTime());
    if (!authenticationText.isEmpty()) {
        int mode = 0;
        if (decimal(authenticationText, &mode) && mode >= 0 && mode <= 3)
            values.authenticationMode = mode;
        else
            values.help = true;
    }
    values.showTerminal = showTerminal ? 0 : -1;
    values.keepPassword = keepPassword ? 0 : -1;
    values.allowPersistentSave = allowPersistentSave ? 0 : -1;
    values.showFirstLogin = showFirstLogin ? 1 : -1;

    if (!values.moxFile.isEmpty()) {
        values.shortcutUrl = shortcutUrlFrom(values.moxFile);
        if (values.shortcutUrl.isEmpty() || !values.shortcutUrl.isValid()) {
            if (reportError) {
                reportError(QStringLiteral("Invalid mox file path or URL"),
                            QStringLiteral("The mox file '%1' is not readable or have an invalid "
                                           "URL and cannot be downloaded. Please, check the file "
                                           "path or URL.")
                                .arg(values.moxFile));
            }
            return StartupParseResult::InvalidMoxFile;
        }
        values.minimized = true;
    }

    if (!values.removeUpdateDir.isEmpty()) {
        // The copy the update box made beside the archive, named as the
        // updater is in the application folder.
        const QString updater =
            QDir::cleanPath(values.removeUpdateDir + QLatin1Char('/') + updaterFileName());
        if (QFileInfo(updater).isFile())
            QFile::remove(updater);
    }
    if (values.qaMode)
        std::fputs("MOX QA mode active: do not use in production!\n", stderr);

    listenForDebug(values);
    return StartupParseResult::Parsed;
}

void applyEnvironmentToStartup(StartupValues &values,
                               const std::function<bool(const QString &)> &isSet)
{
    if (isSet(QStringLiteral("MOX_MONITOR_UNMINIMIZED")))
        values.minimized = false;
}

QString instanceMessage(const StartupValues &values)
{
    QString word;
    if (!values.shortcutUrl.isEmpty())
        word = QStringLiteral("shortcutFile");
    else if (!values.start.isEmpty())
        word = QStringLiteral("shortcut");
    else if (!values.url.isEmpty())
        word = QString(QChar(0x0D));
    else if (!values.command.isEmpty())
        word = QStringLiteral("direct");
    else if (values.help)
        word = QStringLiteral("help");
    else if (!values.minimized)
        word = QStringLiteral("show");
    else if (!values.testcafe.isEmpty())
        word = QString(QChar(0x0E));
    if (word.isNull())
        return QString();

    const QStringList lines = {
        word,
        values.host,
        values.user,
        values.password,
        values.trlttyKey,
        QString::number(values.terminalProtocol),
        QString::number(values.showTerminal),
        QString::number(values.keepPassword),
        QString::number(values.allowPersistentSave),
        QString::number(values.showFirstLogin),
        values.command,
        values.start,
        values.shortcutUrl.isEmpty()
            ? QString()
            : values.shortcutUrl.toString(QUrl::PrettyDecoded | QUrl::StripTrailingSlash),
        values.url,
        values.testcafe,
        values.terminalPort,
    };
    return lines.join(QLatin1Char('\n'));
}
