/*
 * Drives the start-up code from command-line words to their effects: parseStartupArguments() fills
 * a StartupValues, and the tests then inspect the values, the instance message built from them or
 * the files touched on the way. Functions ending in _data supply rows to the test of the same
 * name, and describe() turns the parsed values into text so that a row lists just the options it
 * cares about. Two tests start this same executable again as a child process, told by an
 * environment variable to take the child branch, because the code they check ends the process or
 * writes to its output streams.
 */
#include "../common/isolatedhome.h"
#include "common/datafolders.h"
#include "config/terminalprotocol.h"
#include "controller/qa.h"
#include "exe-monitor/debugflags.h"
#include "exe-monitor/optionparser.h"
#include "exe-monitor/startup.h"
#include "exe-monitor/startupvalues.h"
#include "exe-monitor/updatebox.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWebEngineUrlScheme>
#include <QtTest>

namespace {

// The values that a case may check, by the name of their long option.
QMap<QString, QString> describe(const StartupValues &v)
{
    // Booleans become 0 or 1. The int options go through QString::number instead, so that -1, the
    // value of an option that was not given, stays visible.
    const auto flag = [](bool b) {
        return b ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Null and empty differ for logrec, listen and language: null is written as <null>, so an
    // expected "logrec=" matches an empty string but not a missing one. For the other strings the
    // two look alike.
    return {
        {"port", QString::number(v.port)},
        {"Type", QString::number(v.terminalProtocol)},
        {"Authentication", QString::number(v.authenticationMode)},
        {"logtimeout", QString::number(v.logTimeout)},
        {"ShowTerminal", QString::number(v.showTerminal)},
        {"KeepPassword", QString::number(v.keepPassword)},
        {"AllowPersistentSave", QString::number(v.allowPersistentSave)},
        {"ShowFirstLogin", QString::number(v.showFirstLogin)},
        {"help", flag(v.help)},
        {"Minimized", flag(v.minimized)},
        {"new", flag(v.newInstance)},
        {"admin", flag(v.admin)},
        {"Debug", flag(v.debug)},
        {"Close", flag(v.close)},
        {"qaMode", flag(v.qaMode)},
        {"strictPort", flag(v.strictPort)},
        {"preview", flag(v.preview)},
        {"logrec", v.logRec.isNull() ? QStringLiteral("<null>") : v.logRec},
        {"Password", v.password},
        {"Start", v.start},
        {"url", v.url},
        {"listen", v.listen.isNull() ? QStringLiteral("<null>") : v.listen},
        {"language", v.language.isNull() ? QStringLiteral("<null>") : v.language},
        {"moxfile", v.moxFile},
        {"shortcutUrl", v.shortcutUrl.toString()},
    };
}

} // namespace

// Qt Test finds the slots by name and pairs X_data() with X(). Two slot names also appear as text
// in the arguments of child processes, so renaming bareDoubleDashEndsWithTwo or
// messageHandlerOutput means changing those strings too.
class TestStartupValues : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void generatedRecordingFile();
    void moxFile();
    void restartArguments();
    void instanceMessage_data();
    void instanceMessage();
    void environment();
    void bareDoubleDashEndsWithTwo();
    void terminalProtocolNames();
    void fileTransferScheme();
    void messageHandlerOutput_data();
    void messageHandlerOutput();
};

// A row holds the words, whether the parse must succeed, and key=value items to compare. Keys that
// a row leaves out are not checked.
void TestStartupValues::arguments_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QStringList>("expected");

    // The defaults: -1 marks a number or tri-state that no option has set, which keeps it apart
    // from an explicit 0.
    QTest::newRow("nothing") << QStringList() << true
                             << QStringList{
                                    "port=6400",     "help=0",          "Minimized=0",
                                    "logrec=<null>", "listen=<null>",   "Authentication=-1",
                                    "Type=-1",       "ShowTerminal=-1", "ShowFirstLogin=-1"};
    // Short options can share one dash: a and D are switches, and A, the last letter, takes the
    // next word, 0, as its value. No --listen is given, yet listen becomes ANY; the next row shows
    // that an explicit value survives -D.
    QTest::newRow("launcher cluster")
        << QStringList{"-aDA", "0", "-u", "http://h/a"} << true
        << QStringList{"admin=1", "Debug=1", "Authentication=0", "url=http://h/a", "listen=ANY"};
    QTest::newRow("debug keeps explicit listen")
        << QStringList{"-D", "--listen", "NONE"} << true << QStringList{"listen=NONE"};
    // The value of --listen is optional: the bare option gives AUTO, while leaving the option out
    // keeps null.
    QTest::newRow("listen without value")
        << QStringList{"--listen"} << true << QStringList{"listen=AUTO"};
    QTest::newRow("long port with equals")
        << QStringList{"--port=6500"} << true << QStringList{"port=6500", "help=0"};
    QTest::newRow("short port") << QStringList{"-p", "65535"} << true
                                << QStringList{"port=65535", "help=0"};
    // Ports run from 1 to 65535. A value outside that range, or one that is no number, is not a
    // parse failure: the result stays successful, the port keeps 6400 and help is switched on.
    QTest::newRow("port 0") << QStringList{"-p", "0"} << true << QStringList{"port=6400", "help=1"};
    QTest::newRow("port 65536") << QStringList{"-p", "65536"} << true
                                << QStringList{"port=6400", "help=1"};
    QTest::newRow("port text") << QStringList{"-p", "http"} << true
                               << QStringList{"port=6400", "help=1"};
    // The q is neither read as the value of -p nor applied as the strictPort switch, so the port
    // counts as invalid and strictPort stays 0.
    QTest::newRow("value never glued: -pq")
        << QStringList{"-pq"} << true << QStringList{"port=6400", "help=1", "strictPort=0"};
    // Handled like a bad port: the value stays unset at -1 and help is requested, with the parse
    // still successful.
    QTest::newRow("authentication 4")
        << QStringList{"-A", "4"} << true << QStringList{"Authentication=-1", "help=1"};
    QTest::newRow("help") << QStringList{"-h"} << true << QStringList{"help=1"};
    QTest::newRow("version") << QStringList{"--version"} << true << QStringList{"help=1"};
    // Unlike a bad value, an unknown option fails the parse. It sets help as well, so -d is not
    // taken for -D.
    QTest::newRow("case matters short") << QStringList{"-d"} << false << QStringList{"help=1"};
    QTest::newRow("case matters long")
        << QStringList{"--Admin"} << false << QStringList{"help=1", "admin=0"};
    QTest::newRow("unknown option") << QStringList{"--nosuch"} << false << QStringList{"help=1"};
    QTest::newRow("value option last") << QStringList{"-S"} << false << QStringList{"help=1"};
    // A word that looks like an option does not serve as the value of -S. The parse fails there,
    // and the --admin that follows is not applied either.
    QTest::newRow("value option before option")
        << QStringList{"-S", "--admin"} << false << QStringList{"help=1", "admin=0"};
    // There is room for one mox file. The next row shows that -g fills the same place, so a free
    // argument after it is refused too.
    QTest::newRow("second free argument")
        << QStringList{"a.mox", "b.mox"} << false << QStringList{"help=1"};
    QTest::newRow("free argument after moxfile option")
        << QStringList{"-g", "a.mox", "b.mox"} << false << QStringList{"help=1"};
    // An exception to the case rule: --close and --Close both work, as does -X.
    QTest::newRow("close spellings X") << QStringList{"-X"} << true << QStringList{"Close=1"};
    QTest::newRow("close spellings close")
        << QStringList{"--close"} << true << QStringList{"Close=1"};
    QTest::newRow("close spellings Close")
        << QStringList{"--Close"} << true << QStringList{"Close=1"};
    // The password takes the next word whatever it starts with, in contrast to -S above.
    QTest::newRow("password may start with a dash")
        << QStringList{"-P", "-secret", "-U", "u"} << true << QStringList{"Password=-secret"};
    QTest::newRow("logrec value") << QStringList{"-r", "rec.log"} << true
                                  << QStringList{"logrec=rec.log"};
    QTest::newRow("logrec equals")
        << QStringList{"--logrec=rec.log"} << true << QStringList{"logrec=rec.log"};
    // The equals sign with nothing after it yields an empty string, not null and not a generated
    // file name.
    QTest::newRow("logrec empty equals")
        << QStringList{"--logrec="} << true << QStringList{"logrec="};
    // The value is optional, so -a stays a switch instead of becoming the file name. The name made
    // up in that case contains the time and is covered by generatedRecordingFile().
    QTest::newRow("logrec before switch")
        << QStringList{"--logrec", "-a"} << true << QStringList{"admin=1"};
    QTest::newRow("start minimizes")
        << QStringList{"-S", "Sales"} << true << QStringList{"Start=Sales", "Minimized=1"};
    QTest::newRow("startDirect minimizes")
        << QStringList{"-s"} << true << QStringList{"Minimized=1"};
    QTest::newRow("testcafe minimizes")
        << QStringList{"--testcafe", "http://t"} << true << QStringList{"Minimized=1"};
    QTest::newRow("type ssh2") << QStringList{"-T", "ssh2"} << true << QStringList{"Type=3"};
    QTest::newRow("type telnet") << QStringList{"-T", "Telnet"} << true << QStringList{"Type=0"};
    // A protocol name that is not recognized falls back to 2 rather than failing the parse.
    QTest::newRow("type other") << QStringList{"-T", "rlogin"} << true << QStringList{"Type=2"};
    // Text that is no number becomes 0, and the parse still succeeds.
    QTest::newRow("logtimeout text")
        << QStringList{"-t", "soon"} << true << QStringList{"logtimeout=0"};
    // The first three options set their tri-state to 0, whereas -f sets its own to 1.
    QTest::newRow("tri-states") << QStringList{"-w", "-K", "-e", "-f"} << true
                                << QStringList{"ShowTerminal=0", "KeepPassword=0",
                                               "AllowPersistentSave=0", "ShowFirstLogin=1"};
    // A switch takes no value: admin is set, and the text after the equals sign is treated as a
    // free argument, which makes it the mox file.
    QTest::newRow("switch with equals makes free argument")
        << QStringList{"--admin=yes"} << true << QStringList{"admin=1", "moxfile=yes"};
    QTest::newRow("language without value")
        << QStringList{"--language", "-n"} << true << QStringList{"new=1"};
}

// Runs once per row with a fresh StartupValues, so nothing carries over from one row to the next.
void TestStartupValues::arguments()
{
    QFETCH(QStringList, words);
    QFETCH(bool, parsed);
    QFETCH(QStringList, expected);

    StartupValues values;
    int reports = 0;
    const StartupParseResult result =
        parseStartupArguments(words, values, [&](const QString &, const QString &) { ++reports; });
    // A free argument that names no file is an unusable shortcut: those rows
    // check the parser alone.
    if (result != StartupParseResult::InvalidMoxFile)
        QCOMPARE(result == StartupParseResult::Parsed, parsed);
    const QMap<QString, QString> actual = describe(values);
    for (const QString &item : expected) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        // Without this check a misspelt key would read as an empty string from the map and could
        // match an item with an empty value.
        QVERIFY2(actual.contains(key), qPrintable(key));
        QCOMPARE(actual.value(key), item.section(QLatin1Char('='), 1));
    }
}

void TestStartupValues::generatedRecordingFile()
{
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-r"}, values, {}), StartupParseResult::Parsed);
    // A fixed time with small numbers shows the zero padding: 5 minutes, 9 seconds and 42
    // milliseconds become 05-09-042.
    const QDateTime when(QDate(2025, 4, 8), QTime(14, 5, 9, 42));
    // The leading :: is needed because the test method hides the free function of the same name.
    QVERIFY(::generatedRecordingFile(when).endsWith(QSysInfo::machineHostName() +
                                                    QLatin1String("_2025-04-08_14-05-09-042.log")));
    QVERIFY(values.logRec.startsWith(QDir::toNativeSeparators(versionDataPath())));
    QVERIFY(values.logRec.endsWith(QLatin1String(".log")));
    QCOMPARE(parseStartupArguments({"--logrec"}, values, {}), StartupParseResult::Parsed);
    QVERIFY(values.logRec.endsWith(QLatin1String(".log")));
}

void TestStartupValues::moxFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sales shortcut.mox"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // An empty file is enough, since the parse is expected to accept the shortcut by its path.
    f.close();

    StartupValues values;
    QCOMPARE(parseStartupArguments({file}, values, {}), StartupParseResult::Parsed);
    // The expected URL is built from the canonical path, because the temporary folder may be
    // reached through a symbolic link.
    QCOMPARE(values.shortcutUrl, QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()));
    QVERIFY(values.minimized);

    // The same values object is parsed into again; the new shortcut must replace the local file
    // from the first parse.
    QCOMPARE(parseStartupArguments({"-g", "https://host/app.mox"}, values, {}),
             StartupParseResult::Parsed);
    QCOMPARE(values.shortcutUrl, QUrl(QStringLiteral("https://host/app.mox")));

    QString title, text;
    const QString missing = dir.filePath(QStringLiteral("missing.mox"));
    QCOMPARE(parseStartupArguments({"-g", missing}, values,
                                   [&](const QString &t, const QString &x) {
                                       title = t;
                                       text = x;
                                   }),
             StartupParseResult::InvalidMoxFile);
    QCOMPARE(title, QStringLiteral("Invalid mox file path or URL"));
    QCOMPARE(text, QStringLiteral("The mox file '%1' is not readable or have an invalid URL and "
                                  "cannot be downloaded. Please, check the file path or URL.")
                       .arg(missing));

    // The copy of the updater that the update box left beside the archive
    // goes when the updated program starts; its folder stays.
    QTemporaryDir application;
    QVERIFY(application.isValid());
    // The updater must exist in the application folder to be copied. Both files stay empty, and
    // the QFile closes at the end of each pass.
    for (const QString &path :
         {application.filePath(updaterFileName()), dir.filePath(QStringLiteral("update.zip"))}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString updater =
        copyUpdaterBeside(dir.filePath(QStringLiteral("update.zip")), application.path());
    // Proves that the copy was there, so that its absence below can be put down to the parse.
    QVERIFY(QFileInfo(updater).isFile());
    // The deletion happens during parseStartupArguments() itself, not in a later step.
    QCOMPARE(parseStartupArguments({"--removeUpdateDir", dir.path()}, values, {}),
             StartupParseResult::Parsed);
    QVERIFY(!QFile::exists(updater));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TestStartupValues::restartArguments()
{
    // Both update options vanish together with the word after them. That holds for the equals form
    // too: y goes along with --removeUpdateDir=x, while -p keeps its 6500.
    QCOMPARE(restartArgumentsFrom({"-a", "--updateResult", "/tmp/r.txt", "-p", "6500",
                                   "--removeUpdateDir=x", "y", "-M"}),
             QStringList({"-a", "-p", "6500", "-M"}));
    StartupValues values;
    // The parse stores the filtered list itself, and the option left out of that list still
    // delivers its own value.
    parseStartupArguments({"-M", "--updateResult", "r.txt"}, values, {});
    QCOMPARE(values.restartArguments, QStringList{"-M"});
    QCOMPARE(values.updateResult, QStringLiteral("r.txt"));
}

// The second column is the first line of the message. A null QString stands for no message at all,
// which is not the same as an empty one.
void TestStartupValues::instanceMessage_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word");

    QTest::newRow("bare start shows") << QStringList() << "show";
    QTest::newRow("minimized sends nothing") << QStringList{"-M"} << QString();
    QTest::newRow("help") << QStringList{"-h"} << "help";
    QTest::newRow("failed parse is help") << QStringList{"--nosuch"} << "help";
    // Several options together show the precedence: a start name beats a URL, a URL beats a
    // command, and a shortcut URL beats a start name.
    QTest::newRow("start wins over url")
        << QStringList{"-S", "Sales", "-u", "http://h"} << "shortcut";
    QTest::newRow("url") << QStringList{"-u", "http://h", "-C", "ls"} << "\r";
    QTest::newRow("command") << QStringList{"-C", "ls"} << "direct";
    QTest::newRow("testcafe") << QStringList{"--testcafe", "http://t"} << "\x0e";
    QTest::newRow("shortcut URL") << QStringList{"-g", "https://h/a.mox/", "-S", "x"}
                                  << "shortcutFile";
}

void TestStartupValues::instanceMessage()
{
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    StartupValues values;
    // The result is ignored on purpose of the rows: a failed parse must still leave values that
    // produce the help message.
    parseStartupArguments(words, values, {});
    const QString message = ::instanceMessage(values);
    if (word.isNull()) {
        QVERIFY(message.isNull());
        return;
    }
    // Empty fields are kept by split(), so the 16 lines have fixed positions counted from 0: the
    // URL is at 13 and the shortcut URL at 12, there without its trailing slash.
    const QStringList lines = message.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.at(0), word);
    QVERIFY(!message.endsWith(QLatin1Char('\n')) || lines.last().isEmpty());
    if (word == QLatin1String("shortcut"))
        QCOMPARE(lines.at(13), QStringLiteral("http://h"));
    if (word == QLatin1String("shortcutFile"))
        QCOMPARE(lines.at(12), QStringLiteral("https://h/a.mox"));
}

void TestStartupValues::environment()
{
    StartupValues values;
    parseStartupArguments({"-S", "Sales"}, values, {});
    QVERIFY(values.minimized);
    // The callback answers whether a variable is set, so the test need not alter the real
    // environment. With nothing set, the minimized state that -S brought stays.
    applyEnvironmentToStartup(values, [](const QString &) { return false; });
    QVERIFY(values.minimized);
    applyEnvironmentToStartup(values, [](const QString &name) {
        return name == QLatin1String("MOX_MONITOR_UNMINIMIZED");
    });
    QVERIFY(!values.minimized);

    // Every line of the message in order, with the tri-states in decimal.
    parseStartupArguments({"-H", "host", "-U", "me", "-P", "pw", "-k", "key", "-T", "ssh2", "-w",
                           "-f", "-C", "ls", "--terminalPort", "2222"},
                          values, {});
    // In the expected text 3 comes from ssh2, 0 from -w and 1 from -f; the two -1 are tri-states
    // not given. Four empty lines separate ls from the port at position 15. Sales from the earlier
    // parse must not show up.
    QCOMPARE(::instanceMessage(values),
             QStringLiteral("direct\nhost\nme\npw\nkey\n3\n0\n-1\n-1\n1\nls\n\n\n\n\n2222"));
}

void TestStartupValues::bareDoubleDashEndsWithTwo()
{
    // A bare double dash makes the parser end the process, which would take the whole test run
    // with it. The child therefore runs this branch, and reaches exit(0) just when parse()
    // returns, which the parent sees as a wrong code.
    if (qEnvironmentVariableIsSet("MOX_PARSE_CHILD")) {
        OptionParser parser(QStringList{"-a", "--"});
        bool admin = false;
        parser.addSwitch('a', QStringLiteral("admin"), &admin);
        parser.parse();
        std::exit(0);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOX_PARSE_CHILD"), QStringLiteral("1"));
    // The child ends without cleaning up: its temporary home goes with this.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    child.setProcessEnvironment(env);
    // Naming the slot limits the child to this one test.
    child.start(QCoreApplication::applicationFilePath(), {"bareDoubleDashEndsWithTwo"});
    QVERIFY(child.waitForFinished(30000));
    // Checked first because an exit code means something just after a normal exit.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 2);
}

void TestStartupValues::terminalProtocolNames()
{
    QCOMPARE(terminalProtocolName(0), QStringLiteral("TELNET"));
    QCOMPARE(terminalProtocolName(1), QStringLiteral("SSH"));
    QCOMPARE(terminalProtocolName(3), QStringLiteral("SSH2"));
    // Lookup by name ignores case, and for SSH2 it reverses terminalProtocolName(): 3 gives SSH2
    // and ssh2 gives 3.
    QCOMPARE(terminalProtocolFromName(QStringLiteral("ssh2")), 3);
    QCOMPARE(terminalProtocolFromName(QStringLiteral("rlogin")), 2);
    QCOMPARE(terminalProtocolFromName(QStringLiteral("telnet")), 0);
}

void TestStartupValues::fileTransferScheme()
{
    registerFileTransferScheme();
    const QWebEngineUrlScheme scheme = QWebEngineUrlScheme::schemeByName("ostrand-ft");
    // An unregistered scheme would come back with an empty name, so this comparison proves the
    // registration.
    QCOMPARE(scheme.name(), QByteArray("ostrand-ft"));
    QCOMPARE(scheme.syntax(), QWebEngineUrlScheme::Syntax::Path);
    const auto flags = scheme.flags();
    QVERIFY(flags.testFlag(QWebEngineUrlScheme::SecureScheme));
    QVERIFY(flags.testFlag(QWebEngineUrlScheme::LocalScheme));
    // Its pages read no local files.
    QVERIFY(!flags.testFlag(QWebEngineUrlScheme::LocalAccessAllowed));
    QVERIFY(flags.testFlag(QWebEngineUrlScheme::CorsEnabled));
    QVERIFY(flags.testFlag(QWebEngineUrlScheme::ContentSecurityPolicyIgnored));
    QVERIFY(!flags.testFlag(QWebEngineUrlScheme::NoAccessAllowed));
    QCOMPARE(singleInstanceIdentifier(), QStringLiteral("Ostrand Desktop Client 5.01.01"));
}

void TestStartupValues::messageHandlerOutput_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<bool>("crashed");
    // A row name must equal its mode, since the parent uses the mode as the row tag when it starts
    // the child.
    QTest::newRow("quiet") << "quiet" << QByteArray() << QByteArray("Warning: w1\nCritical: c1\n")
                           << false;
    QTest::newRow("debug") << "debug" << QByteArray("d1\n")
                           << QByteArray("Warning: w1\nCritical: c1\n") << false;
    QTest::newRow("qa") << "qa" << QByteArray("d1\n") << QByteArray("Warning: w1\nCritical: c1\n")
                        << false;
    // The child ends at the fatal message, so the warning and the critical message after it are
    // absent from the expected text.
    QTest::newRow("fatal") << "fatal" << QByteArray() << QByteArray("Fatal: f1\n") << true;
}

void TestStartupValues::messageHandlerOutput()
{
    const QString childMode = qEnvironmentVariable("MOX_HANDLER_CHILD");
    if (!childMode.isEmpty()) {
        // Replaces the handler that Qt Test installed, which would otherwise format these messages
        // in its own way.
        qInstallMessageHandler(messageHandler);
        MoxDebug::tree = childMode == QLatin1String("debug");
        QA::setQAModeActive(childMode == QLatin1String("qa"));
        if (childMode == QLatin1String("fatal"))
            qFatal("f1");
        qDebug("d1");
        qWarning("w1");
        qCritical("c1");
        qInfo("i1");
        // _Exit() does not flush the C streams, so buffered text would be lost without these
        // calls. Leaving that way also keeps the test framework from adding its closing lines.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }
    QFETCH(QString, mode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(bool, crashed);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOX_HANDLER_CHILD"), mode);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    child.setProcessEnvironment(env);
    // Runs a single row in the child. The crash handler is turned off so that it cannot add its
    // own report to the error output of the fatal row.
    child.start(QCoreApplication::applicationFilePath(),
                {"-nocrashhandler", "messageHandlerOutput:" + mode});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus() == QProcess::CrashExit, crashed);
    // The error output is compared whole, so the info message i1 must not appear there, nor any
    // line from the framework.
    QCOMPARE(child.readAllStandardError(), err);
    const QByteArray stdoutText = child.readAllStandardOutput();
    // The test framework prints its own lines before the child's output.
    QVERIFY2(out.isEmpty() ? !stdoutText.contains("d1\n") : stdoutText.contains(out),
             stdoutText.constData());
}

// The child processes are started from this same executable and so pass through this main as well.
MOX_ISOLATED_GUILESS_MAIN(TestStartupValues)
#include "tst_startupvalues.moc"
