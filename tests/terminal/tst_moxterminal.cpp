// The terminal runner against the terminal program's stand-in: the command
// line from the shortcut, credentials, the scan of the output and its
// actions, the window channel, property queries, forwarding, ends, restarts
// and runners that start together.
#include "common/dialogrunner.h"
#include "common/logmessage.h"
#include "config/configurationhost.h"
#include "config/loginbox.h"
#include "config/passwordstore.h"
#include "connection/connectionhost.h"
#include "platform/registrykey.h"
#include "platform/securitypackage.h"
#include "platform/terminalwindows.h"
#include "terminal/moxterminal.h"

#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// Stands in for the shell: records boxes, log lines, balloons and the
// terminals list, and owns the runners.
class Hosts : public ConnectionHost, public ConfigurationHost
{
public:
    // One queued message box kept as plain data. Nothing is shown on screen, so a case reads the
    // fields and, where the runner waits for a click, delivers the answer itself with the stored
    // id.
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        // Guarded pointer: the runner that asked may be deleted while its box is still in the
        // list, and this then reads as null instead of dangling.
        QPointer<QObject> receiver;
        int id;
    };

    // Installs itself as both hosts, so an instance has to exist before a runner is created.
    // init() makes one for every case and every data row.
    Hosts()
    {
        ConnectionHost::install(this);
        ConfigurationHost::install(this);
    }
    // Both hosts are uninstalled in the body, and only then are the members destroyed. Runners
    // still parented to owner are therefore deleted at a time when neither host is installed.
    ~Hosts() override
    {
        ConnectionHost::install(nullptr);
        ConfigurationHost::install(nullptr);
    }

    void writeLog(const LogMessage &record) override { logs.append(record); }
    // Returns at once with the box's id instead of blocking for an answer. Ids count from 1 in
    // each instance, because lastId starts at 0 and is incremented before use. The list keeps
    // every box in the order it was queued, which boxTexts() relies on.
    int queueMessageBox(const QString &title, const QString &text, QWidget *,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton, QObject *receiver, int = -1) override
    {
        boxes.append({title, text, icon, buttons, receiver, ++lastId});
        return lastId;
    }
    // The port that the forwarding rows expect after "-L". Host commands carry the forwarded port
    // relative to it: 6405 becomes 5 in the "port forwarding" row, and automaticForwarding() adds
    // 6400 back to get the port.
    int listeningPort() const override { return 6400; }
    QObject *terminalParent() override { return &owner; }
    // Lists a runner once however often it reports, while starts counts every report. The counter
    // also stays readable after a short session has already left the list.
    void terminalStarted(MOXTerminal *terminal) override
    {
        if (!listed.contains(terminal))
            listed.append(terminal);
        ++starts;
    }
    // Only a listed runner is taken off and deleted here; one that never got into the list gets
    // false. deleteLater() needs the event loop, so the cases wait with QTRY_VERIFY(!runner)
    // instead of checking straight away.
    bool terminalClosing(MOXTerminal *terminal) override
    {
        if (!listed.removeOne(terminal))
            return false;
        terminal->deleteLater();
        return true;
    }
    void checkIdle() override { ++idleChecks; }
    // Title and text are joined with a bar so that a case can look for one string, such as "Direct
    // Connection|Connection established to 127.0.0.1.".
    void showTrayMessage(const QString &title, const QString &text) override
    {
        balloons.append(title + QLatin1Char('|') + text);
    }
    bool alwaysAcceptHostKey() const override { return acceptHostKeys; }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Box &box : boxes)
            texts.append(box.text);
        return texts;
    }
    // Ends each record with a newline. A search for "oops\nmore\n" thus succeeds both for one
    // record of two lines and for two records of one line each.
    QString logText() const
    {
        QString text;
        for (const LogMessage &record : logs)
            text += record.text + QLatin1Char('\n');
        return text;
    }

    // Parent of the runners made by startRunner(). It is destroyed with this object, so a runner
    // that a failed case left open goes with it and does not live on into the next case.
    QObject owner;
    QList<Box> boxes;
    QList<LogMessage> logs;
    QStringList balloons;
    QList<MOXTerminal *> listed;
    int starts = 0;
    int idleChecks = 0;
    int lastId = 0;
    // Set by the row "key file, host keys accepted" and never set back: the next row gets a new
    // instance from init(), which starts with false.
    bool acceptHostKeys = false;
};

// Sets just three fields and leaves the others at their defaults. debugText() shows some of these:
// the password is cleared, the message is used and one line is collected.
TerminalString makeString(const QString &expected, int action, bool once = false)
{
    TerminalString s;
    s.expectedString = expected;
    s.action = action;
    s.once = once;
    return s;
}

// "text/flags": o once, i ignoreRemaining, m<n> collect n lines instead of
// the message; every string shows a box, "<text>" by its message.
TerminalStringList scanStrings(const QStringList &specs)
{
    TerminalStringList list;
    for (const QString &spec : specs) {
        // Splits at the first slash: "err:/m2" gives the text "err:" and the flags "m2", and "ok"
        // gives no flags. The expected text itself can therefore hold no slash. An empty spec
        // gives an empty expected string, which the row "empty never matches" needs.
        const QString expected = spec.section(QLatin1Char('/'), 0, 0);
        const QString flags = spec.section(QLatin1Char('/'), 1);
        TerminalString s = makeString(expected, TerminalString::MessageBox);
        // The box text names the string that fired, so the expected boxes of scan_data() show both
        // which strings matched and in what order.
        s.message = QLatin1Char('<') + expected + QLatin1Char('>');
        s.once = flags.contains(QLatin1Char('o'));
        s.ignoreRemaining = flags.contains(QLatin1Char('i'));
        // Exactly one digit after the m is read, so counts run from 0 to 9: "m1o" means one line
        // and once. The flags are searched for independently and may stand in any order.
        const qsizetype lines = flags.indexOf(QLatin1Char('m'));
        if (lines >= 0) {
            s.useMessage = false;
            s.messageLineCount = flags.mid(lines + 1, 1).toInt();
        }
        list.append(s);
    }
    return list;
}

// The program's record holds messages in hex, and this turns the expected text into the same form:
// "yes\r" becomes 7965730d. The text ends at its first zero byte, so a message that contains one
// has to be built with an explicit length, as properties() does.
QByteArray hex(const char *text)
{
    return QByteArray(text).toHex();
}

} // namespace

// Qt Test runs the private slots in this order, with init() before and cleanup() after each case
// and each data row; a slot ending in _data supplies the rows for the slot named without it. Cases
// share only the folder, the probe server and process-wide state such as environment variables,
// answerers and the password store, which init() and cleanup() set back.
class TestMOXTerminal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void arguments_data();
    void arguments();
    void credentialsCancelled();
    void scan_data();
    void scan();
    void debugText();
    void loginEndToEnd();
    void launchLogMasksPassword_data();
    void launchLogMasksPassword();
    void sessionValuesLoaded();
    void hungWindowRecovers();
    void characterSplitBetweenReads();
    void handleLine_data();
    void handleLine();
    void properties();
    void propertyAnswersAmiss();
    void badPrograms_data();
    void badPrograms();
    void standardError_data();
    void standardError();
    void crashRestartCancel();
    void commandForwarding();
    void automaticForwarding();
    void urlForwarding_data();
    void urlForwarding();
    void localCommand();
    void crashingLocalCommand();
    void trayBalloon();
    void unwritableSession();
    void fullDiskKeepsSession();
    void unusableSessionLock();
    void twoRunnersTogether();
    void sessionAcrossProcesses();
    void sessionLaunchChild();
    void commandLineValues_data();
    void commandLineValues();
    void standInCommandLine_data();
    void standInCommandLine();
    void standInRecordIsOwnerOnly_data();
    void standInRecordIsOwnerOnly();

private:
    DirectShortcut shortcut() const;
    void writeScript(const QByteArray &script);
    QList<QByteArray> recorded(const QByteArray &kind) const;
    QList<QList<QByteArray>> records() const;
    MOXTerminal *startRunner(const DirectShortcut &s);

    // Holds the script, the programs' records and the login server's log. The folder lives for the
    // whole run, but cleanup() empties it after each case, so counts of records concern the
    // current case alone.
    QTemporaryDir m_Dir;
    // Null outside a case: init() creates it and cleanup() deletes it.
    Hosts *m_Hosts = nullptr;
    // A host that accepts connections and says nothing. Its port is known only at run time, so the
    // command line rows leave an empty word for it.
    QTcpServer m_Probe;
};

void TestMOXTerminal::initTestCase()
{
    // No port is given, so the system picks a free one and parallel test runs do not collide. When
    // this check fails, Qt Test runs none of the cases.
    QVERIFY(m_Probe.listen(QHostAddress::LocalHost));
    // Each connection is taken and kept open until the other side closes it; only then is the
    // socket deleted. Nothing is read from it or written to it.
    connect(&m_Probe, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_Probe.nextPendingConnection())
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
}

void TestMOXTerminal::init()
{
    m_Hosts = new Hosts;
    MOXTerminal::setTerminalProgramPath(QStringLiteral(MOX_TRLTTY_STANDIN));
    // The "%p" gives each program a file of its own, which is why crashRestartCancel() can count
    // two records after two starts. records() finds the files by the pattern "record-*.txt".
    qputenv("TRLTTY_STANDIN_RECORD", QFile::encodeName(m_Dir.filePath("record-%p.txt")));
    // cleanup() removes the script file but not the variable. Without this, a case that writes no
    // script would start its program with the path of a deleted one.
    qunsetenv("TRLTTY_STANDIN_SCRIPT");
    // The store is shared by the whole process. A password left by an earlier row would be used
    // silently where a later case expects the login box.
    PasswordStore::instance()->clearAll();
    // A box no case expects fails it instead of waiting for a user.
    LoginBox::setAnswerer([](LoginBox *box) {
        qWarning("unexpected login box: %s", qPrintable(box->windowTitle()));
        // QFAIL ends in a return without a value, which a function returning int does not allow,
        // so it sits in a lambda of its own. It leaves just that inner lambda; the answerer goes
        // on and rejects the box, and the runner is not left waiting.
        [] {
            QFAIL("a login box was shown");
        }();
        return int(QDialog::Rejected);
    });
}

void TestMOXTerminal::cleanup()
{
    // Answerers installed by a case may refer to its local variables, such as asked, which are
    // gone by now. They are dropped before anything else happens here.
    LoginBox::setAnswerer({});
    DialogRunner::setTextAnswerer({});
    // Takes back the availability that the two kerberos rows force, so that later rows get the
    // ordinary answer again.
    setSecurityPackageAvailable(std::nullopt);
    // Deleting the hosts also deletes the runners that are still children of owner; the files they
    // worked with are removed after that.
    delete m_Hosts;
    m_Hosts = nullptr;
    for (const QString &name : QDir(m_Dir.path()).entryList(QDir::Files))
        QFile::remove(m_Dir.filePath(name));
}

// A shortcut to the probe server that needs nothing asked.
DirectShortcut TestMOXTerminal::shortcut() const
{
    // The user name is set, no password is required and the string list is empty, so no login box
    // is needed. Cases that then require a password but add no string to send it get it on the
    // command line after "-x".
    DirectShortcut s;
    s.setName(QStringLiteral("T"));
    s.setPasswordRequired(false);
    s.setUserName(QStringLiteral("ann"));
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setTerminalPortUsed(true);
    s.setTerminalPort(m_Probe.serverPort());
    s.setTerminalStrings({});
    return s;
}

// QVERIFY returns from this function alone, so a caller goes on after a failure although the case
// already counts as failed. A program reads the script named at its own start;
// propertyAnswersAmiss() therefore writes a new script before each runner.
void TestMOXTerminal::writeScript(const QByteArray &script)
{
    const QString path = m_Dir.filePath("script.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    qputenv("TRLTTY_STANDIN_SCRIPT", QFile::encodeName(path));
}

// Every program's record, oldest first, as lines of "kind payload".
QList<QList<QByteArray>> TestMOXTerminal::records() const
{
    QList<QList<QByteArray>> all;
    // QDir::Time puts the newest file first and Reversed turns that round. commandForwarding()
    // depends on it, taking entry 0 as the discovery run and entry 1 as the real one.
    const QFileInfoList files = QDir(m_Dir.path())
                                    .entryInfoList({QStringLiteral("record-*.txt")}, QDir::Files,
                                                   QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QList<QByteArray> lines = file.readAll().split('\n');
        // Empty entries go, including the one after the last newline. What is left can be compared
        // line by line, or joined again to test for neighbours such as "argv -R\nargv 7123".
        lines.removeAll(QByteArray());
        all.append(lines);
    }
    return all;
}

// Collects one kind of line over all programs of the case, oldest program first, and strips the
// kind from it: "argv -m" is returned as "-m" when asked for "argv".
QList<QByteArray> TestMOXTerminal::recorded(const QByteArray &kind) const
{
    QList<QByteArray> found;
    for (const QList<QByteArray> &lines : records()) {
        for (const QByteArray &line : lines) {
            // The blank after the kind keeps longer kinds that begin with the same letters out. A
            // line that is the kind alone counts too and gives an empty payload, since mid() past
            // the end returns nothing.
            if (line == kind || line.startsWith(kind + ' '))
                found.append(line.mid(kind.size() + 1));
        }
    }
    return found;
}

// Returns null when start() refuses. Otherwise the launch is merely under way:
// credentialsCancelled() gets a runner here that never starts a program. The hosts own the runner
// and it goes away at its own end, so callers keep it in a QPointer.
MOXTerminal *TestMOXTerminal::startRunner(const DirectShortcut &s)
{
    auto *runner = new MOXTerminal(s, &m_Hosts->owner);
    if (!runner->start()) {
        delete runner;
        return nullptr;
    }
    return runner;
}

void TestMOXTerminal::arguments_data()
{
    // Each row holds a function that changes the shortcut, not a finished shortcut. The data slot
    // runs once, before init() of the first row; a password stored or a host flag set here would
    // be lost when init() clears the store and creates new hosts.
    QTest::addColumn<std::function<void(DirectShortcut &)>>("configure");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("expected");

    // The password is stored under user, host and port as "U@H:22", so no login box is needed.
    // Because a string of the list sends it, the two example rows expect no "-x" and the password
    // does not appear on the line.
    const auto sshExample = [](DirectShortcut &s) {
        s.setProtocol(DirectShortcut::SSH2);
        s.setPasswordRequired(true);
        s.setUserName(QStringLiteral("U"));
        s.setHostName(QStringLiteral("H"));
        s.setTerminalPortUsed(false);
        // The flag above says the port is not used, so the protocol's default applies; for SSH2
        // that is also 22.
        s.setTerminalPort(22);
        s.setEmulationType(2);
        s.setHostCommand(QStringLiteral("C"));
        s.setTerminalStrings(
            {makeString(QStringLiteral("password:"), TerminalString::SendPassword)});
        PasswordStore::instance()->setPassword(QStringLiteral("U@H:22"), QStringLiteral("pw"));
    };
    // The session is named at the end of every expected line, since the settings of the terminal
    // reach the program through it and not as options.
    const QStringList tail{"--loadtmp", "TrlttyTmpSession"};
    QTest::newRow("example, shown")
        << std::function<void(DirectShortcut &)>([sshExample](DirectShortcut &s) {
               sshExample(s);
               s.setShowTerminal(true);
           })
        << -1
        << (QStringList{"-u", "U", "-H", "H", "-p", "22", "-P", "SSH2", "-t", "2", "-c", "C",
                        "-noK"} +
            tail);
    // The same shortcut as the row above but without setShowTerminal(true): the one difference is
    // the added "-m".
    QTest::newRow("example, hidden") << std::function<void(DirectShortcut &)>(sshExample) << -1
                                     << (QStringList{"-u", "U", "-H", "H", "-p", "22", "-P", "SSH2",
                                                     "-t", "2", "-c", "C", "-m", "-noK"} +
                                         tail);
    // With no string left to send the password it goes on the line as "-x pw", ahead of all other
    // options. The emptied host command drops "-c" altogether instead of leaving it with an empty
    // value.
    QTest::newRow("password on the line")
        << std::function<void(DirectShortcut &)>([sshExample](DirectShortcut &s) {
               sshExample(s);
               s.setTerminalStrings({});
               s.setHostCommand(QString());
           })
        << -1
        << (QStringList{"-x", "pw", "-u", "U", "-H", "H", "-p", "22", "-P", "SSH2", "-t", "2", "-m",
                        "-noK"} +
            tail);
    QTest::newRow("leading minus, telnet default port")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               // Only the leading minus gets a backslash: "-a-b" is passed as "\-a-b", and the
               // second minus stays as it is.
               s.setUserName(QStringLiteral("-a-b"));
               s.setProtocol(DirectShortcut::TELNET);
               s.setTerminalPortUsed(false);
               // Set but marked as not used, so it must not show up: the row expects 23, the
               // default of telnet, and not 99.
               s.setTerminalPort(99);
               s.setEmulationType(5);
           })
        << -1
        << (QStringList{"-u", "\\-a-b", "-H", "127.0.0.1", "-p", "23", "-P", "TELNET", "-t", "5",
                        "-m", "-noK"} +
            tail);
    QTest::newRow("port forwarding")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               s.setProtocol(DirectShortcut::SSH);
               s.setForwardingMode(DirectShortcut::Port);
               s.setForwardingPort(6405);
               // The number replaces the placeholder relative to the listening port: 6405 - 6400 =
               // 5 gives "run 5". The listening port itself follows "-L" and the forwarding port
               // follows "-R". The empty word after "-p" is filled in by arguments().
               s.setHostCommand(QStringLiteral("run @SRVNUM"));
               s.setShowTerminal(true);
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH", "-t", "2", "-c",
                        "run 5", "-L", "6400", "-R", "6405", "-noK"} +
            tail);
    QTest::newRow("command discovery")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               s.setForwardingMode(DirectShortcut::Command);
               s.setForwardingCommand(QStringLiteral("findport"));
               // The discovery command takes the place of the host command on this line, so
               // "never" may not appear.
               s.setHostCommand(QStringLiteral("never"));
               // The discovery run stays hidden all the same: "-m" is expected although the
               // shortcut asks for a visible terminal.
               s.setShowTerminal(true);
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-c",
                        "findport", "-m", "-noK"} +
            tail);
    QTest::newRow("automatic, shell")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               s.setForwardingMode(DirectShortcut::Automatic);
               s.setForwardingAutoMinPort(7000);
               s.setForwardingAutoMaxPort(7010);
               // A shell is to be started, so the host command stays off the line. The option
               // "-apf" carries the listening port and both ends of the range: 6400:7000:7010.
               s.setMustStartShell(true);
               s.setHostCommand(QStringLiteral("never"));
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-apf",
                        "6400:7000:7010", "-m", "-noK"} +
            tail);
    QTest::newRow("kerberos with the package")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               // Forced inside the row's function, so that it is set just before the line is built
               // and cleanup() can take it back.
               setSecurityPackageAvailable(true);
               s.setAuthenticationMode(1);
               s.setForwardKerberosTicket(true);
               // The file exists, yet no "-k" is expected: with kerberos in use the line has "-K"
               // and "-T" in place of both the key file and "-noK".
               s.setKeyFile(QStringLiteral(MOX_TRLTTY_STANDIN));
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-m",
                        "-K", "-T"} +
            tail);
    QTest::newRow("kerberos without the package")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               // The mode and the ticket are still asked for, but without the package neither "-K"
               // nor "-T" is passed. "-noK" is missing as well, because the shortcut did not
               // choose against kerberos.
               setSecurityPackageAvailable(false);
               s.setAuthenticationMode(1);
               s.setForwardKerberosTicket(true);
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-m"} +
            tail);
    QTest::newRow("key file, host keys accepted")
        << std::function<void(DirectShortcut &)>([](DirectShortcut &s) {
               // The program's own path serves as a key file that is sure to exist. A file that is
               // not there is left out without "-k", as the row "missing key file" shows.
               s.setKeyFile(QStringLiteral(MOX_TRLTTY_STANDIN));
               // Looked up when the row runs, because init() has by then installed new hosts.
               ConfigurationHost *host = ConfigurationHost::instance();
               static_cast<Hosts *>(host)->acceptHostKeys = true;
           })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-m",
                        "-k", MOX_TRLTTY_STANDIN, "-noK", "--aahk"} +
            tail);
    QTest::newRow("missing key file")
        << std::function<void(DirectShortcut &)>(
               [](DirectShortcut &s) { s.setKeyFile(QStringLiteral("/no/such/key")); })
        << -1
        << (QStringList{"-u", "ann", "-H", "127.0.0.1", "-p", "", "-P", "SSH2", "-t", "2", "-m",
                        "-noK"} +
            tail);
}

void TestMOXTerminal::arguments()
{
    QFETCH(std::function<void(DirectShortcut &)>, configure);
    QFETCH(int, port);
    QFETCH(QStringList, expected);
    DirectShortcut s = shortcut();
    configure(s);
    // The probe's port where the row leaves it open.
    for (QString &argument : expected) {
        if (argument.isEmpty())
            argument = QString::number(m_Probe.serverPort());
    }
    // The runner is never started and has no parent; arguments() builds the line from the
    // shortcut, the store and the hosts alone. No row may raise a box, not even the one whose key
    // file is missing.
    MOXTerminal runner(s, nullptr);
    QCOMPARE(runner.arguments(port), expected);
    QVERIFY(m_Hosts->boxes.isEmpty());
}

// A login box that is cancelled starts nothing and closes the runner.
void TestMOXTerminal::credentialsCancelled()
{
    int asked = 0;
    LoginBox::setAnswerer([&asked](LoginBox *) {
        ++asked;
        return int(QDialog::Rejected);
    });
    DirectShortcut s = shortcut();
    // The store was cleared by init(), so a required password leads to the login box.
    s.setPasswordRequired(true);
    QPointer<MOXTerminal> runner = startRunner(s);
    QVERIFY(runner);
    QTRY_VERIFY(!runner);
    QCOMPARE(asked, 1);
    QVERIFY(m_Hosts->boxes.isEmpty());
    QVERIFY(records().isEmpty());
    // The runner goes away without ever having been reported as started, so it is not in the
    // terminals list at any time.
    QCOMPARE(m_Hosts->starts, 0);
}

void TestMOXTerminal::scan_data()
{
    // Each row names strings in the notation of scanStrings(), the blocks of output in the order
    // they arrive, and the texts of the boxes in the order they must be queued.
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("split read") << QStringList{"password:"} << QStringList{"Pass", "WORD: "}
                                << QStringList{"<password:>"};
    QTest::newRow("any case") << QStringList{"password:"} << QStringList{"pAsSwOrD:"}
                              << QStringList{"<password:>"};
    // A mismatch starts the match over without trying the character again.
    QTest::newRow("mismatch not retried")
        << QStringList{"aab"} << QStringList{"aaab"} << QStringList{};
    // Traced for "abac": a, b and the a of the second read match three characters, then b meets c
    // and the match starts over. That b is not tried again; a matches the first character, c fails
    // against b, and nothing fires.
    QTest::newRow("mismatch not retried, split")
        << QStringList{"abac"} << QStringList{"ab", "abac"} << QStringList{};
    // Three matches over two reads. The blanks matter: each takes the place of the character that
    // only starts the match over, so the following "ok" is seen in full, also across the border
    // between the reads.
    QTest::newRow("every time") << QStringList{"ok"} << QStringList{"ok ok", " ok"}
                                << QStringList{"<ok>", "<ok>", "<ok>"};
    // The character after a match only starts the match over.
    QTest::newRow("match takes the next character")
        << QStringList{"ok"} << QStringList{"okok", "xok"} << QStringList{"<ok>", "<ok>"};
    // "ok" comes three times in two reads and fires once; the mark holds beyond the read in which
    // the match happened.
    QTest::newRow("once") << QStringList{"ok/o"} << QStringList{"ok ok", "ok"}
                          << QStringList{"<ok>"};
    // The match of a ends the scan of its read, so the last b of "b a b" brings no box. The b that
    // opens the second read brings none either: the boxes are b, a, a.
    QTest::newRow("ignore remaining") << QStringList{"a/i", "b"} << QStringList{"b a b", "b a"}
                                      << QStringList{"<b>", "<a>", "<a>"};
    // Both strings are complete at the same character, the final b. Only the one that comes first
    // in the list fires; "ab" gets no box of its own.
    QTest::newRow("ties go to the first")
        << QStringList{"xab", "ab"} << QStringList{"xab"} << QStringList{"<xab>"};
    // Two lines are collected, counted from the line that holds the match. The box is queued once
    // the second newline has come, and "three" is not part of it.
    QTest::newRow("two lines") << QStringList{"err:/m2"} << QStringList{"err: one\ntwo\nthree"}
                               << QStringList{"err: one\ntwo\n"};
    // The same text in four pieces, split inside a line and right after the match: the collected
    // text is put together across reads, and "rest" after the second newline is left out.
    QTest::newRow("lines split") << QStringList{"err:/m2"}
                                 << QStringList{"err:", " one\n", "tw", "o\nrest"}
                                 << QStringList{"err: one\ntwo\n"};
    // The scan goes on over the rest of the output while lines are collected.
    QTest::newRow("scan goes on while collecting")
        << QStringList{"err:/m2", "x"} << QStringList{"err: a x", "\nb\nc x"}
        << QStringList{"<x>", "err: a x\nb\n", "<x>"};
    // Lines that end in the same output: what follows them is scanned once.
    QTest::newRow("lines fire once")
        << QStringList{"err:/m1", "two"} << QStringList{"err: one\ntwo\n", "two"}
        << QStringList{"err: one\n", "<two>", "<two>"};
    // The string stands in both lines, but once covers the collecting too: the second line starts
    // no new collection.
    QTest::newRow("lines of a once string fire once")
        << QStringList{"err:/m1o"} << QStringList{"err: a\nerr: b\n"} << QStringList{"err: a\n"};
    QTest::newRow("strings in the collected lines fire")
        << QStringList{"err:/m1", "x"} << QStringList{"err: a x\nb"}
        << QStringList{"err: a x\n", "<x>"};
    // A count of zero lines can never be fulfilled, so "err:" brings no box. It does not hold up
    // the other string either: both x still fire.
    QTest::newRow("no lines never fires")
        << QStringList{"err:/m0", "x"} << QStringList{"err: x", " x"} << QStringList{"<x>", "<x>"};
    // A block that holds a property answer is not scanned at all.
    QTest::newRow("answer in the block")
        << QStringList{"go"} << QStringList{"\n7 ok: yes\ngo", "go"} << QStringList{"<go>"};
    // An empty expected string is ignored instead of matching at every character, and the string
    // after it in the list works as usual.
    QTest::newRow("empty never matches")
        << QStringList{"", "a"} << QStringList{"a"} << QStringList{"<a>"};
}

void TestMOXTerminal::scan()
{
    QFETCH(QStringList, strings);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, boxes);
    DirectShortcut s = shortcut();
    s.setTerminalStrings(scanStrings(strings));
    MOXTerminal runner(s, nullptr);
    // The list as a start of the program leaves it.
    QMetaObject::invokeMethod(&runner, "on_m_TerminalProcess_started");
    // The blocks are handed over directly, without a program. Each read has exactly the borders
    // the row gives it, which a real pipe would not guarantee.
    for (const QString &read : reads)
        runner.readTerminalOutput(read);
    QCOMPARE(m_Hosts->boxTexts(), boxes);
}

void TestMOXTerminal::debugText()
{
    // Pins down the whole text, field by field and in order. Fields not set here appear with their
    // defaults, so a changed default fails this case too.
    TerminalString s = makeString(QStringLiteral("password:"), TerminalString::SendPassword, true);
    s.message = QStringLiteral("m");
    s.timeout = 5;
    QCOMPARE(s.toDebugText(),
             QStringLiteral("{Expected string \"password:\"}{Action \"send password\"}"
                            "{DoItOnce \"1\"}{IgnoreRemainingStrings \"0\"}{SendResult \"0\"}"
                            "{Restart \"0\"}{ClearPassword \"1\"}{UseMessage \"1\"}"
                            "{Message \"m\"}{Title \"\"}{DefaultValue \"\"}{Command \"\"}"
                            "{TimeOut \"5\"}{StringToReturn \"\"}{MessageLineCount \"1\"}"));
}

// A whole login through the program's relay: user, password and host
// command reach the host in order; the session is listed while it runs and
// no password is logged.
void TestMOXTerminal::loginEndToEnd()
{
    const QString log = m_Dir.filePath("login.log");
    QProcess server;
    server.start(
        QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("MOX_TEST_FIXTURES") + QStringLiteral("/loginserver.py"), log});
    QVERIFY(server.waitForStarted());
    // The server's first line of output is the port it listens on; the shortcut cannot be built
    // before it has come.
    QTRY_VERIFY(server.canReadLine());
    const int port = server.readLine().trimmed().toInt();
    QVERIFY(port > 0);

    // Fills in the widgets of the box and accepts it, as a user would. The password is left
    // unsaved.
    LoginBox::setAnswerer([](LoginBox *box) {
        box->m_UserNameLineEdit->setText(QStringLiteral("bob"));
        box->m_PasswordLineEdit->setText(QStringLiteral("s3cret-word"));
        box->m_SaveCheckBox->setChecked(false);
        return int(QDialog::Accepted);
    });
    DirectShortcut s = shortcut();
    s.setUserName(QString());
    s.setPasswordRequired(true);
    s.setProtocol(DirectShortcut::TELNET);
    s.setTerminalPort(port);
    // No forwarding is set, so the placeholder becomes 0 and the server's log ends with "command
    // start 0".
    s.setHostCommand(QStringLiteral("start @SRVNUM"));
    TerminalStringList strings = DirectShortcut::defaultTerminalStrings();
    // A string for the user name is added in front of the default list, which this login relies on
    // for the password and the host command.
    strings.prepend(makeString(QStringLiteral("login:"), TerminalString::SendUserName, true));
    s.setTerminalStrings(strings);
    QPointer<MOXTerminal> runner = startRunner(s);
    QVERIFY(runner);
    // Listed once its program started; a loaded machine may start it late,
    // and a short login may end before a poll sees the row.
    QTRY_COMPARE_WITH_TIMEOUT(m_Hosts->starts, 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    // The runner must also have left the terminals list; otherwise the list would hold a pointer
    // to a deleted object.
    QVERIFY(m_Hosts->listed.isEmpty());
    // The server is stopped and waited for before its log is read.
    server.kill();
    server.waitForFinished();

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("user bob\npassword s3cret-word\ncommand start 0\n"));
    QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
    QCOMPARE(recorded("env"), QList<QByteArray>{"1"});
    QVERIFY(!m_Hosts->logText().contains(QLatin1String("s3cret-word")));
    QVERIFY(m_Hosts->logText().contains(QLatin1String("Launch terminal ; arguments will be: (")));
    // The password went through the program's relay, so it must be missing from the program's own
    // record just as from the log.
    for (const QList<QByteArray> &lines : records()) {
        for (const QByteArray &line : lines)
            QVERIFY(!line.contains("s3cret-word"));
    }
    QVERIFY(m_Hosts->idleChecks > 0);
}

void TestMOXTerminal::launchLogMasksPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("s3cret-word");
    // A password that looks like the option before it: masking has to go by position, since
    // replacing by text would hit the option as well. The row with blanks checks that the password
    // stays one argument and is masked as a whole.
    QTest::newRow("the option itself") << QStringLiteral("-x");
    QTest::newRow("with spaces") << QStringLiteral("two words here");
}

// The password goes to the program after "-x"; the log line of the launch
// and the program's record show four asterisks in its place.
void TestMOXTerminal::launchLogMasksPassword()
{
    QFETCH(QString, password);
    writeScript("exit 0\n");
    DirectShortcut s = shortcut();
    s.setPasswordRequired(true);
    const QString port = QString::number(m_Probe.serverPort());
    PasswordStore::instance()->setPassword(QStringLiteral("ann@127.0.0.1:") + port, password);
    QPointer<MOXTerminal> runner = startRunner(s);
    QVERIFY(runner);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));

    QStringList launches;
    for (const LogMessage &record : std::as_const(m_Hosts->logs)) {
        if (record.text.startsWith(QLatin1String("Launch terminal")))
            launches.append(record.text);
        // The line rightly contains "-x" as the option, so a search for that password would fail
        // although nothing is shown. The exact comparison after the loop covers that row.
        if (password != QLatin1String("-x") && password != QLatin1String("****"))
            QVERIFY2(!record.text.contains(password), qPrintable(record.text));
    }
    // Compares the list of launches as a whole: exactly one line, with four asterisks whatever the
    // length of the password.
    QCOMPARE(launches, QStringList{"Launch terminal ; arguments will be: (-x **** -u ann -H "
                                   "127.0.0.1 -p " +
                                   port + " -P SSH2 -t 2 -m -noK --loadtmp TrlttyTmpSession)"});
    // The two words must come first. The program masks the password in its own record in the same
    // way.
    QCOMPARE(recorded("argv").mid(0, 2), (QList<QByteArray>{"-x", "****"}));
}

// The program loads every value of the session, typed, and a changed
// setting among them.
void TestMOXTerminal::sessionValuesLoaded()
{
    writeScript("exit 0\n");
    DirectShortcut s = shortcut();
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("132"));
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY(!runner);
    const QList<QByteArray> values = recorded("value");
    // The exact number of values in a session. Adding or removing a terminal setting changes it,
    // and this line has to follow.
    QCOMPARE(values.size(), qsizetype(241));
    // Numbers are recorded as four bytes with the lowest first: 132 is hex 84, which gives
    // 84000000.
    QVERIFY(values.contains("dword TermWidth 84000000"));
    // Strings are stored with their ending zero. The length of 12 takes the eleven letters and
    // blanks of the name and exactly one zero byte; an empty string is therefore the single byte
    // 00.
    QVERIFY(values.contains("sz Font " + QByteArray("Courier New\0", 12).toHex()));
    QVERIFY(values.contains("sz HostName 00"));
}

// Items written while the window does not answer wait, and each reaches it
// once, in order, when it answers again.
void TestMOXTerminal::hungWindowRecovers()
{
    // The first answer is due while the window hangs. Each later prompt comes only after the
    // expected text has arrived, so a lost item would stall the script and the runner would not
    // end in time.
    writeScript("out first:\nhang 500\nout second:\nexpect two\nout third:\nexpect three\n"
                "exit 0\n");
    DirectShortcut s = shortcut();
    TerminalString one = makeString(QStringLiteral("first:"), TerminalString::StringToReturn);
    one.stringToReturn = QStringLiteral("one");
    TerminalString two = makeString(QStringLiteral("second:"), TerminalString::StringToReturn);
    two.stringToReturn = QStringLiteral("two");
    TerminalString three = makeString(QStringLiteral("third:"), TerminalString::StringToReturn);
    three.stringToReturn = QStringLiteral("three");
    s.setTerminalStrings({one, two, three});
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    // Compares the complete list, so an item sent twice or out of order fails as well. Each
    // returned string is followed by a carriage return.
    QCOMPARE(recorded("message"), (QList<QByteArray>{hex("one\r"), hex("two\r"), hex("three\r")}));
}

// One decoder for the whole run: a character whose bytes come in two reads
// still matches.
void TestMOXTerminal::characterSplitBetweenReads()
{
    // The bytes c3 and a9 together form one accented letter in UTF-8. The pause between them makes
    // them arrive in separate reads; decoding each read for itself would spoil the letter and the
    // string could not match.
    writeScript("out caf\\xc3\nwait 300\nout \\xa9:\nexpect yes\nexit 0\n");
    DirectShortcut s = shortcut();
    // Written in capitals while the program sends small letters, so the match must also ignore
    // case for a letter outside ASCII.
    TerminalString cafe =
        makeString(QString::fromUtf8("CAF\u00c9:"), TerminalString::StringToReturn);
    cafe.stringToReturn = QStringLiteral("yes");
    s.setTerminalStrings({cafe});
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    QCOMPARE(recorded("message"), QList<QByteArray>{hex("yes\r")});
}

void TestMOXTerminal::handleLine_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("boxes");
    // The first line is taken for the handle; what follows it in the same
    // read is scanned.
    QTest::newRow("a string after a line that is no handle")
        << QByteArray("out junk\\npassword:\\n\nwait 300\nhandle\nout login:\nwait 100000\n")
        << QStringList{"<password:>", "<login:>"};
    // Each read's first line, as long as the handle is zero.
    QTest::newRow("every read until the handle")
        << QByteArray("out junk\\n\nwait 300\nout 0\\npassword:\nwait 300\nhandle\n"
                      "out login:\nwait 100000\n")
        << QStringList{"<password:>", "<login:>"};
}

void TestMOXTerminal::handleLine()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, boxes);
    writeScript(script);
    DirectShortcut s = shortcut();
    s.setTerminalStrings(scanStrings({"password:", "login:"}));
    QPointer<MOXTerminal> runner = startRunner(s);
    QVERIFY(runner);
    QTRY_COMPARE_WITH_TIMEOUT(m_Hosts->boxTexts(), boxes, 20000);
    // The script ends in a long wait, so the program would not stop by itself; the runner has to
    // be closed.
    runner->close();
    QTRY_VERIFY(!runner);
}

void TestMOXTerminal::properties()
{
    writeScript("out ready\nwait 100000\n");
    DirectShortcut s = shortcut();
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("99"));
    QPointer<MOXTerminal> runner = startRunner(s);
    // Queries travel through the program's window, so they have to wait until its handle has been
    // read. A runner that already ended also fails here instead of being used.
    QTRY_VERIFY(runner && runner->terminalWindow() != 0);
    QString error;
    QCOMPARE(runner->getProp(QStringLiteral("session"), QStringLiteral("TermWidth"), &error),
             QStringLiteral("99"));
    QCOMPARE(error, QString());
    QCOMPARE(runner->getProp(QStringLiteral("session"), QStringLiteral("Font"), &error),
             QStringLiteral("Courier New"));
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QStringLiteral("0"));
    // A property the program does not know gives an empty result, and the program's own reason is
    // in error. After a successful query error is empty, which tells an empty value from a
    // failure.
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("size"), &error), QString());
    QCOMPARE(error, QStringLiteral("no such property"));
    // Shown through the window channel.
    TerminalString show = makeString(QString(), TerminalString::ShowTerminal);
    // The action is run directly. Its empty expected string would never match in a scan.
    runner->runTerminalStringAction(show, QString());
    QVERIFY(runner->isShown());
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QStringLiteral("1"));
    QCOMPARE(recorded("show").size(), 1);
    const QList<QByteArray> messages = recorded("message");
    // The request begins with a zero byte, so its length has to be given. The two literals stay
    // apart because the digit 1 would otherwise be read as part of the hex escape. The 1 is the id
    // of the runner's first query.
    const QByteArray request = QByteArray("\x00\x02", 2) + "1 getProp session TermWidth\r";
    QCOMPARE(messages.first(), request.toHex());
    runner->close();
    QTRY_VERIFY(!runner);
}

// An answer of another request, an answer nobody asked for, output that is
// no answer, and a program or runner that ends while a query waits.
void TestMOXTerminal::propertyAnswersAmiss()
{
    const QString noAnswer = QStringLiteral("no QaTrlttyAnswer created: should never happen!");
    writeScript("out \\n9 ok: unasked\\nready\nwrongid\nwait 100000\n");
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QTRY_VERIFY(runner && runner->terminalWindow() != 0);
    // Waits until the unasked answer has been read, so that it cannot arrive in the middle of the
    // query that follows.
    QTRY_VERIFY(m_Hosts->logText().contains(QLatin1String("9 ok: unasked")));
    QString error;
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    // The first number is the id that was asked, the second the one that came: the program
    // answered query 1 with id 2.
    QCOMPARE(error, QStringLiteral("wrong id 1!=2"));
    runner->close();
    QTRY_VERIFY(!runner);

    // An answer nobody asked for waits for the next query, which takes it
    // when the program's next output holds none.
    writeScript("out \\n9 ok: unasked\\n\nchatter \\nnot an answer\\n\nwait 100000\n");
    runner = startRunner(shortcut());
    QTRY_VERIFY(runner && runner->terminalWindow() != 0);
    QTRY_VERIFY(m_Hosts->logText().contains(QLatin1String("9 ok: unasked")));
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    // The kept answer has id 9 and the new runner's first query has id 1, so the query takes it
    // and reports the mismatch. The next query finds nothing kept.
    QCOMPARE(error, QStringLiteral("wrong id 1!=9"));
    // Taken once.
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    QCOMPARE(error, noAnswer);
    runner->close();
    QTRY_VERIFY(!runner);

    // The program ignores the request and exits while the query waits. The wait has to end with
    // the program, with an empty result and an error, and must not block for ever.
    writeScript("noprops\nwait 300\nexit 0\n");
    runner = startRunner(shortcut());
    QTRY_VERIFY(runner && runner->terminalWindow() != 0);
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    QCOMPARE(error, noAnswer);
    QTRY_VERIFY(!runner);

    // The next output ends the wait, whatever it says; the runner goes on.
    writeScript("chatter \\nnot an answer\\n\nwait 100000\n");
    runner = startRunner(shortcut());
    QTRY_VERIFY(runner && runner->terminalWindow() != 0);
    // The number of messages before the query. Afterwards it must have grown by exactly one: the
    // request is sent once and not repeated when no answer comes.
    qsizetype asked = recorded("message").size();
    error.clear();
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    QCOMPARE(error, noAnswer);
    QVERIFY(runner);
    QCOMPARE(recorded("message").size(), asked + 1);

    // A silent program holds the query until the runner is closed.
    writeScript("noprops\nwait 100000\n");
    // Started while the earlier runner is still open. Its program already runs with its own
    // script, so the script written just before concerns only this one.
    QPointer<MOXTerminal> second = startRunner(shortcut());
    QTRY_VERIFY(second && second->terminalWindow() != 0);
    asked = recorded("message").size();
    // Closed once the program has the request.
    QTimer closer;
    // getProp() does not return until the wait is over, so the closing has to come from a timer
    // that fires during that wait. With the runner as context object, the connection goes when the
    // runner is deleted and the function is not called on a null pointer.
    connect(&closer, &QTimer::timeout, second, [&] {
        if (recorded("message").size() > asked)
            second->close();
    });
    closer.start(10);
    error.clear();
    QCOMPARE(second->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QString());
    QCOMPARE(error, noAnswer);
    QTRY_VERIFY(!second);
    runner->close();
    QTRY_VERIFY(!runner);
    QVERIFY(m_Hosts->boxes.isEmpty());
}

void TestMOXTerminal::badPrograms_data()
{
    // A script that has a handle line sends the window handle at that point, and one without it
    // sends the handle first. A handle line after "exit" or "crash" is therefore never reached,
    // and the program ends before its window came up.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("box");
    // What the box says after its first line.
    QTest::addColumn<QString>("detail");
    // A program that ends with an error before its window came up tells why.
    QTest::newRow("ends before its handle")
        << QByteArray("err no such session\\n\nexit 3\nhandle\n")
        << QStringLiteral("The terminal emulation software ended with status 3 before it "
                          "opened its window.")
        << QStringLiteral("\nno such session");
    // Status 0 is an ordinary end even without a window, so no box comes.
    QTest::newRow("ends well before its handle")
        << QByteArray("exit 0\nhandle\n") << QString() << QString();
    // The same status 3 as in the first row, but once the handle has been read an end with an
    // error is not told in a box.
    QTest::newRow("ends with an error after its handle")
        << QByteArray("err lost\\n\nexit 3\n") << QString() << QString();
    // The text ends before the exit code, and the detail is empty, so the code itself is not
    // checked.
    QTest::newRow("crashes before its handle")
        << QByteArray("crash\nhandle\n")
        << QStringLiteral("The emulation software died unexpectly. Exit code: ") << QString();
    QTest::newRow("handle not a number")
        << QByteArray("out window\\n\nhandle\nwait 100\nexit 0\n") << QString() << QString();
    QTest::newRow("standard error")
        << QByteArray("err oops\\n\nerr more\\n\nexit 0\n") << QString() << QString();
}

void TestMOXTerminal::badPrograms()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, box);
    QFETCH(QString, detail);
    writeScript(script);
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QVERIFY(runner);
    QTRY_VERIFY(!runner);
    // An empty text means that no box at all may come. Otherwise there must be exactly one, which
    // starts with the given text and goes on with the detail.
    if (box.isEmpty())
        QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
    else
        QVERIFY2(m_Hosts->boxes.size() == 1 && m_Hosts->boxes.first().text.startsWith(box) &&
                     m_Hosts->boxes.first().text.mid(box.size()).startsWith(detail),
                 qPrintable(m_Hosts->boxTexts().join('|')));
    // The tag is compared as a QByteArray; two plain character pointers would compare addresses.
    // Only this row looks at the log: the program's lines are there, its write confirmations are
    // not.
    if (QTest::currentDataTag() == QByteArray("standard error")) {
        QVERIFY(m_Hosts->logText().contains(QLatin1String("oops\nmore\n")));
        QVERIFY(!m_Hosts->logText().contains(QLatin1String("TRLTTY_WRITE_CONFIRMATION")));
    }
}

void TestMOXTerminal::standardError_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QStringList>("notLogged");
    // Standard error is handled only once the program's output was seen.
    QTest::newRow("before any output")
        << QByteArray("err early\\n\nexit 0\nhandle\n") << QStringList{} << QStringList{"early"};
    // The short pause lets the handle be read before the error text comes. In the row above the
    // program exits without any output, and the text is not logged.
    QTest::newRow("after the handle")
        << QByteArray("wait 100\nerr late\\n\nexit 0\n") << QStringList{"late"} << QStringList{};
    // A confirmation with nothing queued ends the read.
    QTest::newRow("confirmation with nothing queued")
        << QByteArray("wait 100\nerr shown\\n>>TRLTTY_WRITE_CONFIRMATION<<\\ndropped\\n\nexit 0\n")
        << QStringList{"shown"} << QStringList{"dropped", "TRLTTY_WRITE_CONFIRMATION"};
    // What waits for the output is kept only as far as any start needs.
    QTest::newRow("much before any output")
        << QByteArray("err " + QByteArray(70000, 'x') +
                      "\\n\nerr tail\\n\nwait 300\nhandle\n"
                      "wait 300\nexit 0\n")
        << QStringList{"The terminal emulation software wrote more than 65536 bytes on "
                       "standard error before its first output: the rest is dropped.",
                       QString(65536, 'x')}
        << QStringList{"tail", QString(65537, 'x')};
}

void TestMOXTerminal::standardError()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, logged);
    QFETCH(QStringList, notLogged);
    writeScript(script);
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QVERIFY(runner);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
    QStringList lines;
    for (const LogMessage &record : std::as_const(m_Hosts->logs))
        lines.append(record.text);
    // Expected texts must equal a whole record, whereas unwanted ones may not appear anywhere in
    // the log. In the last row the 70000 characters are cut to a record of 65536; one character
    // more, or the later "tail", would fail.
    for (const QString &text : logged)
        QVERIFY2(lines.contains(text), qPrintable(text.left(100)));
    const QString all = m_Hosts->logText();
    for (const QString &text : notLogged)
        QVERIFY2(!all.contains(text), qPrintable(text.left(100)));
}

// A crash is told; an end-terminal string with restart answered Ok starts
// again and asks the password anew; answered Cancel it closes.
void TestMOXTerminal::crashRestartCancel()
{
    int asked = 0;
    LoginBox::setAnswerer([&asked](LoginBox *box) {
        ++asked;
        // Each showing of the box gives another password, "pw1" and then "pw2". It is saved on
        // purpose, so that the check below can show that the failed login removed it from the
        // store.
        box->m_PasswordLineEdit->setText(QStringLiteral("pw%1").arg(asked));
        box->m_SaveCheckBox->setChecked(true);
        return int(QDialog::Accepted);
    });
    writeScript("out Access denied\nwait 100000\n");
    DirectShortcut s = shortcut();
    s.setPasswordRequired(true);
    s.setTerminalStrings(DirectShortcut::defaultTerminalStrings());
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_COMPARE(m_Hosts->boxes.size(), 1);
    // A copy, because the list grows when the next box is queued.
    Hosts::Box box = m_Hosts->boxes.first();
    QCOMPARE(box.text,
             QStringLiteral("Invalid login. Please enter the login information again.\n"));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.receiver.data(), runner.data());
    QCOMPARE(asked, 1);
    // If the refused password stayed in the store, the restart would use it again without asking
    // and run into the same refusal.
    QVERIFY(PasswordStore::instance()
                ->password(QStringLiteral("ann@127.0.0.1:%1").arg(m_Probe.serverPort()))
                .isEmpty());
    QCOMPARE(records().size(), 1);
    // Plays the part of the shell, which would report the click to the box's receiver. The slot is
    // called by name, with the id that queueMessageBox() returned.
    QMetaObject::invokeMethod(runner, "on_MessageBoxManager_executed", Q_ARG(int, box.id),
                              Q_ARG(QMessageBox::StandardButton, QMessageBox::Ok));
    // The second program prints the same refusal, so a second box with a new id follows after a
    // second question for the password.
    QTRY_COMPARE(m_Hosts->boxes.size(), 2);
    QCOMPARE(asked, 2);
    QCOMPARE(records().size(), 2);
    box = m_Hosts->boxes.last();
    QMetaObject::invokeMethod(runner, "on_MessageBoxManager_executed", Q_ARG(int, box.id),
                              Q_ARG(QMessageBox::StandardButton, QMessageBox::Cancel));
    QTRY_VERIFY(!runner);
    // Cancel closes the runner without a third start.
    QCOMPARE(records().size(), 2);
}

// The discovery run reads the port; the real run forwards it and shows the
// window as the shortcut asks.
void TestMOXTerminal::commandForwarding()
{
    // Both runs read the same script, so the real run prints the port line too. The carriage
    // return before the newline must not end up in the number.
    writeScript("out <TRLAUTOPORT>=7123\\r\\n\nexit 0\n");
    DirectShortcut s = shortcut();
    s.setForwardingMode(DirectShortcut::Command);
    s.setForwardingCommand(QStringLiteral("findport"));
    s.setHostCommand(QStringLiteral("run"));
    s.setShowTerminal(true);
    s.setTerminalStrings(DirectShortcut::defaultTerminalStrings());
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    const QList<QList<QByteArray>> all = records();
    QCOMPARE(all.size(), 2);
    // The discovery run is hidden although the shortcut shows its terminal; the second run is
    // visible and carries the real host command. The port 7123 can only come from the output of
    // the first program.
    QVERIFY(all.at(0).contains("argv -m") && all.at(0).contains("command findport"));
    QVERIFY(!all.at(1).contains("argv -m") && all.at(1).contains("command run"));
    const QByteArray second = all.at(1).join('\n');
    QVERIFY(second.contains("argv -L\nargv 6400\nargv -R\nargv 7123"));
    // Only the real run is reported to the hosts; the discovery run does not count as a started
    // terminal.
    QCOMPARE(m_Hosts->starts, 1);
}

// The program reports the port it took; a requested host command waits for
// it and carries it.
void TestMOXTerminal::automaticForwarding()
{
    writeScript("out last login: x\nwait 300\nout \\n\nexpect cmd\nexit 0\n");
    DirectShortcut s = shortcut();
    s.setForwardingMode(DirectShortcut::Automatic);
    s.setForwardingAutoMinPort(20000);
    s.setForwardingAutoMaxPort(30000);
    s.setHostCommand(QStringLiteral("cmd @SRVNUM"));
    s.setTerminalStrings(DirectShortcut::defaultTerminalStrings());
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    const QList<QByteArray> messages = recorded("message");
    QCOMPARE(messages.size(), 1);
    const QByteArray sent = QByteArray::fromHex(messages.first());
    QVERIFY2(sent.startsWith("cmd ") && sent.endsWith('\r'), sent.constData());
    // The command carries the port relative to 6400, so 20000 would be sent as 13600. A text that
    // is no number gives 0 and thus 6400, which is outside the range and fails the check.
    const int port = sent.mid(4).trimmed().toInt() + 6400;
    QVERIFY2(port >= 20000 && port <= 30000, sent.constData());
}

void TestMOXTerminal::urlForwarding_data()
{
    // The body is what the web server hands out under /port, and an empty one means that no such
    // file is created. The second column is part of the expected box text; empty, it means that
    // the launch goes through.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("box");
    // Lines other than the port are skipped, and the later 7001 must not replace 7000.
    QTest::newRow("first port line wins")
        << QByteArray("host=127.0.0.1\nport=7000\nport=7001\n") << QString();
    QTest::newRow("port 0") << QByteArray("port=0\n") << QStringLiteral("names no forwarding port");
    QTest::newRow("no port") << QByteArray("hello\n") << QStringLiteral("names no forwarding port");
    // A body of exactly 1048576 bytes is already refused.
    QTest::newRow("1 MB") << QByteArray(1024 * 1024, 'x') << QStringLiteral("too large");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("could not be read");
}

void TestMOXTerminal::urlForwarding()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, box);
    QTemporaryDir site;
    if (!body.isEmpty()) {
        QFile file(site.filePath("port"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    QProcess http;
    // Both channels are read as one, so the server's banner is found whichever of them it is
    // written to. The option "-u" keeps Python from holding it back in a buffer.
    http.setProcessChannelMode(QProcess::MergedChannels);
    http.start(QStringLiteral("/usr/bin/python3"),
               {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site.path()});
    QVERIFY(http.waitForStarted());
    QTRY_VERIFY(http.canReadLine());
    const QByteArray banner = http.readLine();
    // Takes the word after " port " in the banner. If that is missing, the conversion gives 0 and
    // the check below prints the banner.
    const int httpPort = banner.mid(banner.indexOf(" port ") + 6).split(' ').first().toInt();
    QVERIFY2(httpPort > 0, banner.constData());

    writeScript("exit 0\n");
    DirectShortcut s = shortcut();
    s.setForwardingMode(DirectShortcut::Url);
    s.setForwardingURL(QUrl(QStringLiteral("http://127.0.0.1:%1/port").arg(httpPort)));
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    http.kill();
    http.waitForFinished();
    if (box.isEmpty()) {
        QVERIFY(m_Hosts->boxes.isEmpty());
        QVERIFY(records().size() == 1 &&
                records().first().join('\n').contains("argv -L\nargv 6400\nargv -R\nargv 7000"));
    } else {
        QCOMPARE(m_Hosts->boxes.size(), 1);
        QVERIFY2(m_Hosts->boxes.first().text.contains(box),
                 qPrintable(m_Hosts->boxes.first().text));
        // When no port can be had, the program is not started at all, not even without forwarding.
        QVERIFY(records().isEmpty());
    }
}

// The local command's output goes to the terminal; an unknown command is
// told.
void TestMOXTerminal::localCommand()
{
    writeScript("out run:\nexpect hello\nout bad:\nwait 100000\n");
    DirectShortcut s = shortcut();
    TerminalString run = makeString(QStringLiteral("run:"), TerminalString::ExecuteCommand);
    // Two blanks between the words: the split must not produce an empty argument.
    run.command = QStringLiteral("printf  hello");
    run.timeout = 30;
    TerminalString bad = makeString(QStringLiteral("bad:"), TerminalString::ExecuteCommand);
    bad.command = QStringLiteral("/no/such/command arg");
    s.setTerminalStrings({run, bad});
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_COMPARE(m_Hosts->boxes.size(), 1);
    QCOMPARE(m_Hosts->boxes.first().title,
             QStringLiteral("Ostrand Desktop Client - Local command error"));
    // The command prints no newline, and the terminal receives its output followed by one carriage
    // return. The unknown command sends nothing.
    QCOMPARE(recorded("message"), QList<QByteArray>{hex("hello\r")});
    runner->close();
    QTRY_VERIFY(!runner);
}

// A local command that crashes is told twice: by its error, then by its
// end.
void TestMOXTerminal::crashingLocalCommand()
{
    writeScript("out crash:\nwait 100000\n");
    DirectShortcut s = shortcut();
    TerminalString crash = makeString(QStringLiteral("crash:"), TerminalString::ExecuteCommand);
    // The command is split at white space: the shell's own splitting puts
    // the blanks back.
    crash.command = QStringLiteral("/bin/sh -c kill${IFS}-SEGV${IFS}$$");
    s.setTerminalStrings({crash});
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_COMPARE_WITH_TIMEOUT(m_Hosts->boxes.size(), 2, 20000);
    // The order is part of the check: first the error that the process reports, then its end. The
    // 11 is the number of the signal SIGSEGV.
    QCOMPARE(m_Hosts->boxTexts(),
             (QStringList{"The process crashed some time after starting successfully.",
                          "The local command died unexpectly. Exit code: 11"}));
    for (const Hosts::Box &box : std::as_const(m_Hosts->boxes)) {
        QCOMPARE(box.title, QStringLiteral("Ostrand Desktop Client - Local command error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
    runner->close();
    QTRY_VERIFY(!runner);
}

// A program silent for a second lets the launch status show as a balloon.
void TestMOXTerminal::trayBalloon()
{
    // The handle line is output too: the program stays silent before it.
    writeScript("wait 1500\nhandle\nwait 100000\n");
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QTRY_VERIFY_WITH_TIMEOUT(
        m_Hosts->balloons.contains(QStringLiteral("Direct Connection|Connection established to "
                                                  "127.0.0.1.")),
        5000);
    runner->close();
    QTRY_VERIFY(!runner);
}

void TestMOXTerminal::unwritableSession()
{
    const QString file = userRegistryKeyFile(
        QStringLiteral("Software\\Vantrell\\trltty\\Sessions\\TrlttyTmpSession"));
    // A folder takes the place of the session's file, so writing fails for any account, also one
    // that file permissions do not hold back. An existing file has to go first, or the folder
    // could not be made.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QTRY_VERIFY(!runner);
    // Removed before the comparisons: a failed one returns at once and would leave the session
    // blocked for the cases that follow.
    QVERIFY(QDir(file).removeRecursively());
    QCOMPARE(m_Hosts->boxTexts(),
             QStringList{"The terminal settings could not be written to the session "
                         "\"TrlttyTmpSession\"."});
    QVERIFY(records().isEmpty());
}

// Two runners started at once take turns over the one session: each program
// loads its own settings.
void TestMOXTerminal::twoRunnersTogether()
{
    writeScript("exit 0\n");
    DirectShortcut first = shortcut();
    first.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("101"));
    first.setUserName(QStringLiteral("first"));
    DirectShortcut other;
    other.setPasswordRequired(false);
    other.setUserName(QStringLiteral("second"));
    other.setHostName(QStringLiteral("127.0.0.1"));
    other.setTerminalPortUsed(true);
    other.setTerminalPort(m_Probe.serverPort());
    other.setTerminalStrings({});
    other.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("102"));
    QPointer<MOXTerminal> a = startRunner(first);
    QPointer<MOXTerminal> b = startRunner(other);
    QTRY_VERIFY_WITH_TIMEOUT(!a && !b, 20000);
    const QList<QList<QByteArray>> all = records();
    QCOMPARE(all.size(), 2);
    // Which program ran first is open, so each record is recognised by its user name. The widths
    // 101 and 102 are hex 65 and 66 in the lowest byte.
    for (const QList<QByteArray> &lines : all) {
        const bool isFirst = lines.join('\n').contains("argv -u\nargv first");
        QVERIFY(lines.contains(isFirst ? "value dword TermWidth 65000000"
                                       : "value dword TermWidth 66000000"));
    }
}

// A full disk: the session keeps what the last launch wrote, and the user is
// told; no program starts on a cut session.
void TestMOXTerminal::fullDiskKeepsSession()
{
    const QString file = userRegistryKeyFile(
        QStringLiteral("Software\\Vantrell\\trltty\\Sessions\\TrlttyTmpSession"));
    const QString folder = QFileInfo(file).path();
    QVERIFY(QDir().mkpath(folder));
    // Mounted over the folder of the sessions, so that only the session runs out of space. Where
    // mounting is not possible the case is skipped and not failed.
    SmallDisk disk(folder, QStringLiteral("64k"));
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small disk can be mounted here: ") + disk.error()));
    writeScript("exit 0\n");
    DirectShortcut s = shortcut();
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("90"));
    // A first launch with room on the disk leaves a good session with the width 90, hex 5a. Its
    // bytes are the measure for the second launch.
    QPointer<MOXTerminal> runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
    QVERIFY(recorded("value").contains("dword TermWidth 5a000000"));
    QFile session(file);
    QVERIFY(session.open(QIODevice::ReadOnly));
    const QByteArray kept = session.readAll();
    session.close();
    QVERIFY(!kept.isEmpty());

    QFile filler(folder + QStringLiteral("/filler"));
    // Without a buffer write() tells at once when the disk is full; a buffered file would accept
    // blocks it cannot store. The loop stops at the first block that is not written completely.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    const int programs = records().size();
    // A changed value, so that a session that was rewritten after all would differ from the kept
    // one.
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("91"));
    runner = startRunner(s);
    QTRY_VERIFY_WITH_TIMEOUT(!runner, 20000);
    // Removed before the checks, also because the listing at the end expects the session as the
    // only file.
    QFile::remove(filler.fileName());
    QCOMPARE(m_Hosts->boxes.size(), 1);
    const QString text = m_Hosts->boxes.first().text;
    const QString start = QStringLiteral(
        "The terminal settings could not be written to the session \"TrlttyTmpSession\": ");
    // Something must follow the colon: the reason for the failure belongs in the message.
    QVERIFY2(text.startsWith(start) && text.size() > start.size(), qPrintable(text));
    QCOMPARE(records().size(), programs);
    QVERIFY(session.open(QIODevice::ReadOnly));
    QCOMPARE(session.readAll(), kept);
    // Hidden files are listed too, so a partly written temporary file left beside the session is
    // noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("TrlttyTmpSession")});
}

// A lock file that cannot be used starts nothing, and says why.
void TestMOXTerminal::unusableSessionLock()
{
    const QString lock = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                         QStringLiteral("/TrlttyTmpSession.lock");
    QFile::remove(lock);
    // A folder under the lock's name cannot be opened as a lock file. It is removed again before
    // the comparisons, since every later launch needs the lock.
    QVERIFY(QDir().mkpath(lock));
    QPointer<MOXTerminal> runner = startRunner(shortcut());
    QTRY_VERIFY(!runner);
    QVERIFY(QDir().rmdir(lock));
    QCOMPARE(m_Hosts->boxTexts(),
             QStringList{"The terminal settings could not be written to the session "
                         "\"TrlttyTmpSession\": " +
                         lock + ": Is a directory"});
    QVERIFY(records().isEmpty());
}

// Two runners in two processes of this account launch at once, round after
// round: each program loads the settings of its own shortcut.
void TestMOXTerminal::sessionAcrossProcesses()
{
    constexpr int rounds = 20;
    writeScript("exit 0\n");
    // Declared before the children and so destroyed after them: their processes are gone when the
    // folder is removed.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Built into a program of several tests, this one is picked by name.
    const QString program = QCoreApplication::applicationFilePath();
    const QString self = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    QStringList arguments;
    // When the first argument differs from the name of the executable, it names the test within a
    // program of several and has to come before the name of the case.
    if (self != QFileInfo(program).fileName())
        arguments << self;
    arguments << QStringLiteral("sessionLaunchChild");
    const QStringList widths{QStringLiteral("101"), QStringLiteral("102")};
    std::vector<std::unique_ptr<TestProcess>> children;
    for (const QString &width : widths) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MOX_SESSION_CHILD_WIDTH"), width);
        // The parent's settings travel under names of their own, and the child copies them to the
        // real variables in sessionLaunchChild(). Its init() sets the record path anew and removes
        // the script variable, so plain inheritance would not last.
        environment.insert(QStringLiteral("MOX_SESSION_CHILD_CONFIG"),
                           qEnvironmentVariable("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("MOX_SESSION_CHILD_RUNTIME"),
                           qEnvironmentVariable("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("MOX_SESSION_CHILD_RECORD"),
                           qEnvironmentVariable("TRLTTY_STANDIN_RECORD"));
        environment.insert(QStringLiteral("MOX_SESSION_CHILD_SCRIPT"),
                           qEnvironmentVariable("TRLTTY_STANDIN_SCRIPT"));
        // The children's own temporary folders are created in here, apart from those of the
        // parent.
        environment.insert(QStringLiteral("TMPDIR"), scratch.path());
        auto child = std::make_unique<TestProcess>();
        child->setProcessEnvironment(environment);
        // Messages on standard error go straight to the parent's. Standard output stays readable
        // here, because it carries the "done" lines.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(program, arguments);
        QVERIFY(child->waitForStarted());
        children.push_back(std::move(child));
    }
    QList<QByteArray> output(qsizetype(children.size()));
    // Adds what has arrived and counts the marks over all output so far, so a mark split between
    // two reads is found too. The newlines around it set it apart from Qt Test's own lines in the
    // same stream.
    const auto done = [&](qsizetype i) {
        output[i] += children.at(std::size_t(i))->readAllStandardOutput();
        return int(output.at(i).count("\ndone\n"));
    };
    int crossed = 0;
    for (int round = 1; round <= rounds; ++round) {
        // Both are told to go before either is waited for, so the two launches overlap.
        for (const auto &child : children)
            child->write("go\n");
        QVERIFY2(waitUntil([&] { return done(0) >= round && done(1) >= round; }, 60000),
                 (output.at(0) + output.at(1)).constData());
        const QList<QList<QByteArray>> all = records();
        QCOMPARE(all.size(), 2);
        for (const QList<QByteArray> &lines : all) {
            const QByteArray text = lines.join('\n');
            // The user name tells whose program it was: w101 must have loaded the width 101, hex
            // 65, and the other one 102, hex 66. A mix-up is counted and not failed at once, so
            // the line at the end can give the total over all rounds.
            const QByteArray width = text.contains("argv -u\nargv w101") ? "65" : "66";
            if (!lines.contains("value dword TermWidth " + width + "000000"))
                ++crossed;
        }
        // Without this the next round would find more than its own two records.
        for (const QString &name : QDir(m_Dir.path()).entryList({QStringLiteral("record-*")}))
            QFile::remove(m_Dir.filePath(name));
    }
    for (const auto &child : children) {
        // The end of its input ends the child's loop. The child then finishes as an ordinary test
        // program, and its exit code is 0 only if none of its checks failed.
        child->closeWriteChannel();
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitCode(), 0);
    }
    qInfo("%d terminals of %d started on the other shortcut's settings", crossed, 2 * rounds);
    QCOMPARE(crossed, 0);
}

// The other process of sessionAcrossProcesses: one launch per "go" on its
// input, "done" once that runner has ended.
void TestMOXTerminal::sessionLaunchChild()
{
    const QString width = qEnvironmentVariable("MOX_SESSION_CHILD_WIDTH");
    // In an ordinary run the variable is not set and the case is skipped.
    if (width.isEmpty())
        QSKIP("only as the other process of sessionAcrossProcesses");
    // The parent's registry, runtime folder and records.
    const char *const names[][2] = {{"XDG_CONFIG_HOME", "MOX_SESSION_CHILD_CONFIG"},
                                    {"XDG_RUNTIME_DIR", "MOX_SESSION_CHILD_RUNTIME"},
                                    {"TRLTTY_STANDIN_RECORD", "MOX_SESSION_CHILD_RECORD"},
                                    {"TRLTTY_STANDIN_SCRIPT", "MOX_SESSION_CHILD_SCRIPT"}};
    // Done here and not earlier, because init() has just set the record path for this process.
    // From now on both processes share one session, one lock and one folder of records.
    for (const auto &name : names)
        qputenv(name[0], qgetenv(name[1]));
    DirectShortcut s = shortcut();
    s.setUserName(QLatin1Char('w') + width);
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), width);
    char line[64];
    // fgets() keeps the newline, so the whole line "go\n" is compared. The loop ends when the
    // parent closes the channel or sends anything else.
    while (std::fgets(line, sizeof line, stdin) && qstrcmp(line, "go\n") == 0) {
        QPointer<MOXTerminal> runner = startRunner(s);
        QVERIFY(runner);
        QTRY_VERIFY_WITH_TIMEOUT(!runner, 30000);
        QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
        std::fputs("\ndone\n", stdout);
        // Output to a pipe is held in a buffer; without the flush the parent would wait for the
        // mark until its time is up.
        std::fflush(stdout);
    }
}

void TestMOXTerminal::commandLineValues_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("shown");
    // The password follows "-x" and the host command follows "-c". The words chosen are options
    // themselves, so a program that looked for them anywhere on the line would hide its window or
    // load the wrong session.
    QTest::newRow("password -m") << QStringLiteral("-m") << QString() << true;
    QTest::newRow("password --loadtmp") << QStringLiteral("--loadtmp") << QString() << true;
    QTest::newRow("host command -m") << QString() << QStringLiteral("-m") << true;
    QTest::newRow("host command --loadtmp") << QString() << QStringLiteral("--loadtmp") << true;
    QTest::newRow("host command -x") << QStringLiteral("pw") << QStringLiteral("-x") << true;
    QTest::newRow("host command -c, hidden") << QString() << QStringLiteral("-c") << false;
    QTest::newRow("both -noK, hidden") << QStringLiteral("-noK") << QStringLiteral("-noK") << false;
}

// Every option takes the word after it as its value, whatever that word
// looks like: the program loads its session, runs the host command and
// shows its window as the shortcut says.
void TestMOXTerminal::commandLineValues()
{
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(bool, shown);
    writeScript("out ready\nwait 100000\n");
    DirectShortcut s = shortcut();
    s.setShowTerminal(shown);
    s.setHostCommand(command);
    s.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("77"));
    if (!password.isEmpty()) {
        s.setPasswordRequired(true);
        PasswordStore::instance()->setPassword(
            QStringLiteral("ann@127.0.0.1:%1").arg(m_Probe.serverPort()), password);
    }
    QPointer<MOXTerminal> runner = startRunner(s);
    QVERIFY(runner);
    // Also ends when the runner is gone, so that a failed launch is reported by the next line with
    // its boxes and log, not as a mere timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!runner || runner->terminalWindow() != 0, 20000);
    QVERIFY2(runner, qPrintable(m_Hosts->boxTexts().join('|') + m_Hosts->logText()));
    QString error;
    // Shows that a "-m" given as a password or command did not hide the window. The width 77 in
    // the next query shows the same for "--loadtmp" and the session.
    QCOMPARE(runner->getProp(QStringLiteral("window"), QStringLiteral("visible"), &error),
             QLatin1String(shown ? "1" : "0"));
    QCOMPARE(runner->getProp(QStringLiteral("session"), QStringLiteral("TermWidth"), &error),
             QStringLiteral("77"));
    QCOMPARE(recorded("command"),
             command.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{command.toLocal8Bit()});
    const QList<QByteArray> argv = recorded("argv");
    if (!password.isEmpty()) {
        QCOMPARE(argv.mid(0, 2), (QList<QByteArray>{"-x", "****"}));
        // Exactly one word is masked; a host command that equals the password, as in the last row,
        // stays readable.
        QCOMPARE(argv.count("****"), 1);
    }
    QVERIFY(!argv.contains("pw"));
    runner->close();
    QTRY_VERIFY(!runner);
    QVERIFY2(m_Hosts->boxes.isEmpty(), qPrintable(m_Hosts->boxTexts().join('|')));
}

void TestMOXTerminal::standInCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    // Status 1 stands for a command line that is refused, status 2 for a session that is not named
    // or cannot be read.
    QTest::newRow("value missing at the end")
        << QStringList{"-H", "127.0.0.1", "--loadtmp"} << 1
        << QByteArray("trltty: the option --loadtmp needs a value\n");
    QTest::newRow("unknown option") << QStringList{"--bogus", "--loadtmp", "TrlttyTmpSession"} << 1
                                    << QByteArray("trltty: unknown option --bogus\n");
    QTest::newRow("word that is no option")
        << QStringList{"host", "--loadtmp", "TrlttyTmpSession"} << 1
        << QByteArray("trltty: unexpected argument host\n");
    // Here "--loadtmp" is the value of "-c", so no session is named at all and the status is 2.
    QTest::newRow("no session") << QStringList{"-m", "-c", "--loadtmp"} << 2
                                << QByteArray("trltty: no session to load\n");
    QTest::newRow("session not there")
        << QStringList{"--loadtmp", "NoSuchSession"} << 2
        << QByteArray("trltty: the session NoSuchSession cannot be read\n");
}

// The stand-in's own refusals, each with its reason on standard error.
void TestMOXTerminal::standInCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    // Saved first, so that the rows naming this session fail for the reason they test and not
    // because it is missing. "NoSuchSession" is not created.
    QVERIFY(shortcut().terminalConfig().saveToRegistrySession(MOXTerminal::sessionName()));
    TestProcess program;
    program.start(QStringLiteral(MOX_TRLTTY_STANDIN), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardError(), error);
    QCOMPARE(program.exitCode(), status);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void TestMOXTerminal::standInRecordIsOwnerOnly_data()
{
    // The masks and modes are octal. In the last row the file is there beforehand with mode 0666:
    // a mode given at creation has no effect on an existing file, so the program has to restrict
    // it itself.
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("existing"); // the mode of a record there before; 0: none
    QTest::newRow("umask 000") << 0000 << 0;
    QTest::newRow("umask 022") << 0022 << 0;
    QTest::newRow("umask 000, a record open to others") << 0000 << 0666;
}

// The stand-in's record holds the loaded session, a proxy password among
// it: nobody else may read it, whatever the umask it was started with.
void TestMOXTerminal::standInRecordIsOwnerOnly()
{
    QFETCH(int, mask);
    QFETCH(int, existing);
    writeScript("exit 0\n");
    DirectShortcut s = shortcut();
    s.terminalConfig().setValue(QStringLiteral("ProxyPassword"), QStringLiteral("pr0xy-s3cret"));
    QVERIFY(s.terminalConfig().saveToRegistrySession(MOXTerminal::sessionName()));
    // A name without "%p", so that the file can be created before the program starts. It still
    // fits the pattern that records() looks for.
    const QString record = m_Dir.filePath(QStringLiteral("record-given.txt"));
    qputenv("TRLTTY_STANDIN_RECORD", QFile::encodeName(record));
    if (existing) {
        QFile made(record);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        // Set explicitly, because the mode of a newly created file is cut by the umask of this
        // process.
        QVERIFY(::chmod(QFile::encodeName(record).constData(), mode_t(existing)) == 0);
    }
    TestProcess program;
    // The umask belongs to the whole process and is inherited by the program at its start. It is
    // put back right after, so that files created later by the test are not affected.
    const mode_t previous = ::umask(mode_t(mask));
    program.start(QStringLiteral(MOX_TRLTTY_STANDIN),
                  {QStringLiteral("--loadtmp"), MOXTerminal::sessionName()});
    ::umask(previous);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    // Makes sure that the password really is in this file, in hex and with its ending zero; only
    // then does the check of the mode mean anything.
    QVERIFY(recorded("value").contains("sz ProxyPassword " + QByteArray("pr0xy-s3cret").toHex() +
                                       "00"));
    struct stat info;
    QVERIFY(::lstat(QFile::encodeName(record).constData(), &info) == 0);
    // The mask drops the bits for the file type. The mode is compared as octal text, so a failure
    // shows a readable value such as 644. lstat() looks at the entry itself and would not follow a
    // link.
    QCOMPARE(QString::number(info.st_mode & 07777, 8), QStringLiteral("600"));
}

// The moc include after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
MOX_TEST_MAIN(TestMOXTerminal)
#include "tst_moxterminal.moc"
