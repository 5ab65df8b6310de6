// A whole run of the real program under the offscreen platform: it listens
// on the port the test gives, the runtime stand-in connects and completes the
// handshake, and a request to end takes it down in order. A taken port moves
// it to the next one unless the port is strict. Shortcut files given to later
// starts run in the first instance, whatever the length of its runtime folder.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"
#include "otheraccount.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class TestMoxRun : public QObject
{
    Q_OBJECT

private slots:
    void runtimeConnectsAndTheProgramEndsInOrder_data();
    void runtimeConnectsAndTheProgramEndsInOrder();
    void takenPort();
    void noRuntimeFolderGiven();
    void runtimeFolderTakenByAnotherAccount_data();
    void runtimeFolderTakenByAnotherAccount();
    void strictPortTaken_data();
    void strictPortTaken();
    void laterStartsOpenTheSameFile_data();
    void laterStartsOpenTheSameFile();
    void nothingOpenToOthersWhateverTheUmask_data();
    void nothingOpenToOthersWhateverTheUmask();
    void refusedRuntimeSaysSo_data();
    void refusedRuntimeSaysSo();
    void ownRuntimeLetInWithoutTheKernel_data();
    void ownRuntimeLetInWithoutTheKernel();
    void unreadableKnownHostsOutliveTheQuit_data();
    void unreadableKnownHostsOutliveTheQuit();
    void listensWhateverProxyIsNamed_data();
    void listensWhateverProxyIsNamed();

private:
    QString tempFolderOf(int port) const;
};

namespace {

// For mox, which binds it itself (tests/common/loopbackports.h).
int freePort()
{
    const quint16 port = freeLoopbackPort();
    return port ? port : -1;
}

bool listensOn(int port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}

QStringList moxArguments(int port, bool strict)
{
    // A fresh instance that accepts any local runtime without a question.
    QStringList arguments{QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
                          QStringLiteral("-p"), QString::number(port)};
    if (strict)
        arguments << QStringLiteral("-q");
    return arguments;
}

// The mode bits of a file or folder itself, -1 when it is not there.
int modeOf(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// What under home others may write: entries with a write right for group or
// others that they can reach, every folder above up to home letting them
// through.
QStringList openToOthers(const QString &home)
{
    QStringList open;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink() || !(modeOf(path) & 022))
            continue;
        bool reachable = true;
        for (QString folder = QFileInfo(path).path(); reachable && folder.startsWith(home);
             folder = QFileInfo(folder).path()) {
            reachable = modeOf(folder) & 011;
            if (folder == home)
                break;
        }
        if (reachable)
            open.append(QStringLiteral("%1 %2").arg(path.mid(home.size())).arg(modeOf(path), 0, 8));
    }
    return open;
}

} // namespace

QString TestMoxRun::tempFolderOf(int port) const
{
    const QString home = qEnvironmentVariable("XDG_CACHE_HOME");
    QDirIterator it(home, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QString suffix = QStringLiteral("/tmp/") + QString::number(port);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(suffix))
            return path;
    }
    return {};
}

void TestMoxRun::runtimeConnectsAndTheProgramEndsInOrder_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("runtimeStaysConnected");
    QTest::newRow("runtime gone first")
        << QByteArray("om 1 {{an 0 UserInterface 0 {{name \"demo\"}} {}}}\nclose\n") << false;
    // A runtime that shows nothing yet: no application row, so no question
    // (a shown application is asked about, see tst_connectionend).
    QTest::newRow("runtime still connected") << QByteArray("wait\nwait\n") << true;
}

void TestMoxRun::runtimeConnectsAndTheProgramEndsInOrder()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, runtimeStaysConnected);

    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess mox;
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, true));
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);
    QTRY_VERIFY2(!tempFolderOf(port).isEmpty(), "the per-port temporary folder");
    const QString tempFolder = tempFolderOf(port);

    QTemporaryDir dir;
    QFile scriptFile(dir.filePath(QStringLiteral("script.txt")));
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script);
    scriptFile.close();
    const QString record = dir.filePath(QStringLiteral("record.txt"));

    TestProcess runtime;
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                   scriptFile.fileName(), QStringLiteral("--record"), record});
    QVERIFY(runtime.waitForStarted(10000));
    const auto recorded = [&record] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Deadlines far above need (the work is only slow on a loaded machine),
    // all of them within the time the test function has.
    QTRY_VERIFY_WITH_TIMEOUT(recorded().contains("meta Client{{name \"MOX\"}"), 60000);
    const QByteArray answer = recorded();
    QVERIFY2(answer.contains("{port \"" + QByteArray::number(port) + "\"}"), answer.constData());

    const auto runtimeEnds = [&runtime] {
        return runtime.state() == QProcess::NotRunning || runtime.waitForFinished(60000);
    };
    if (!runtimeStaysConnected) {
        QVERIFY(runtimeEnds());
        QCOMPARE(runtime.exitCode(), 0);
    } else {
        QCOMPARE(runtime.state(), QProcess::Running);
    }

    // The session ends: the program shuts down in order and removes its
    // per-port folder.
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(mox.readAllStandardError());
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QVERIFY2(mox.exitCode() == 0, qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("Critical:")) &&
                 !errors.contains(QLatin1String("Fatal:")),
             qPrintable(errors));
    QVERIFY(!QFileInfo::exists(tempFolder));
    QVERIFY(!listensOn(port));

    // A runtime left connected sees the connection end.
    QVERIFY(runtimeEnds());
}

void TestMoxRun::takenPort()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const int port = taken.serverPort();
    TestProcess mox;
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, false));
    QVERIFY(mox.waitForStarted(10000));
    // The next free port; the tool tip and the runtimes' answers say which.
    QTRY_VERIFY_WITH_TIMEOUT(!tempFolderOf(port + 1).isEmpty() || !tempFolderOf(port + 2).isEmpty(),
                             60000);
    QVERIFY(tempFolderOf(port).isEmpty());
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitCode(), 0);
}

// A login without a session of its own names no runtime folder: mox makes
// the one Qt would take (owner-only, in the temporary folder), without Qt's
// warning about it.
void TestMoxRun::noRuntimeFolderGiven()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const int port = freePort();
    QVERIFY(port > 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    TestProcess mox;
    mox.setProcessEnvironment(env);
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, true));
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port) || mox.state() == QProcess::NotRunning, 60000);
    QCOMPARE(mox.state(), QProcess::Running);
    const passwd *user = ::getpwuid(::getuid());
    QVERIFY(user);
    const QString folder =
        temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));
    QCOMPARE(modeOf(folder) & 0777, 0700);
    QVERIFY(QFileInfo(folder).isDir());
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitCode(), 0);
    const QByteArray err = mox.readAllStandardError();
    QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), err.constData());
}

void TestMoxRun::runtimeFolderTakenByAnotherAccount_data()
{
    // What nobody made at TMPDIR/runtime-USER first (a shell command; %1 the
    // name, %2 a folder of nobody's own beside it).
    QTest::addColumn<QString>("planted");
    QTest::newRow("a 0700 folder") << QStringLiteral("mkdir -m 0700 '%1'");
    QTest::newRow("a 0777 folder") << QStringLiteral("mkdir -m 0777 '%1'");
    QTest::newRow("a link to a folder of nobody's")
        << QStringLiteral("mkdir -m 0777 '%2' && ln -s '%2' '%1'");
    QTest::newRow("a dangling link") << QStringLiteral("ln -s '%2/missing' '%1'");
}

// Without a runtime folder of the session, another account made the one mox
// would take in the shared temporary folder: a later start still hands its
// terminal start over, the terminal program starts on the session written
// for it, and mox says which folder it passed over and why.
void TestMoxRun::runtimeFolderTakenByAnotherAccount()
{
    QFETCH(QString, planted);
    const QString problem = OtherAccount::problem(QStringLiteral("/bin/sh"));
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const passwd *user = ::getpwuid(::getuid());
    QVERIFY(user);
    const QString runtime =
        shared.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));
    QProcess nobody;
    nobody.start(QStringLiteral("setpriv"),
                 OtherAccount::setprivArguments() +
                     QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                 QString(planted)
                                     .replace(QStringLiteral("%1"), runtime)
                                     .replace(QStringLiteral("%2"),
                                              shared.filePath(QStringLiteral("nobodys")))});
    QVERIFY(nobody.waitForFinished(20000));
    if (nobody.exitCode() != 0)
        QSKIP(qPrintable(
            QStringLiteral("the user nobody cannot write in %1: %2")
                .arg(shared.path(), QString::fromLocal8Bit(nobody.readAllStandardError()))));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("terminal.txt")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("exit 0\n");
    script.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    env.insert(QStringLiteral("TRLTTY_STANDIN_SCRIPT"), script.fileName());
    env.insert(QStringLiteral("TRLTTY_STANDIN_RECORD"), dir.filePath(QStringLiteral("record-%p")));
    // The host the terminal's probe reaches.
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost));

    // A terminal that asks for no password.
    QFile shortcuts(dir.filePath(QStringLiteral("Term.mox")));
    QVERIFY(shortcuts.open(QIODevice::WriteOnly));
    shortcuts.write("<kmv configVersion=\"2\"><Shortcuts><Shortcut name=\"Term\" type=\"direct\" "
                    "hostName=\"127.0.0.1\" userName=\"ann\" isTerminalPortUsed=\"true\" "
                    "terminalPort=\"" +
                    QByteArray::number(host.serverPort()) + "\"/></Shortcuts></kmv>");
    shortcuts.close();

    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(MOX_PROGRAM), {QStringLiteral("-A"), QStringLiteral("0"),
                                              QStringLiteral("-p"), QString::number(port)});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port) || first.state() == QProcess::NotRunning, 60000);
    QCOMPARE(first.state(), QProcess::Running);

    constexpr int starts = 2;
    int started = 0;
    for (int i = 1; i <= starts; ++i) {
        TestProcess later;
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(MOX_PROGRAM), {shortcuts.fileName()});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QVERIFY2(later.exitCode() == 0, later.readAllStandardError().constData());
        const auto loaded = [&dir] {
            int sessions = 0;
            for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("record-*")})) {
                QFile record(dir.filePath(name));
                if (record.open(QIODevice::ReadOnly) &&
                    record.readAll().contains("\nvalue dword TermWidth "))
                    ++sessions;
            }
            return sessions;
        };
        if (waitUntil([&] { return loaded() >= i; }, 60000))
            ++started;
    }
    qInfo("%s: %d of %d terminals started through the first instance", QTest::currentDataTag(),
          started, starts);
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    const QByteArray errors = first.readAllStandardError();
    QCOMPARE(started, starts);
    QVERIFY2(
        errors.contains("Not a runtime folder of this user's own: " + QFile::encodeName(runtime)),
        errors.constData());
}

void TestMoxRun::strictPortTaken_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("untranslated") << QStringList() << "Warning: No port to listen on from %1 on.";
    // The catalogue built beside the program.
    QTest::newRow("French") << QStringList{"--language", "fr_FR"}
                            << QString::fromUtf8(
                                   "Warning: Aucun port d'écoute libre à partir de %1.");
    QTest::newRow("missing catalogue")
        << QStringList{"--language", "xx_YY"} << "Warning: No port to listen on from %1 on.";
}

void TestMoxRun::strictPortTaken()
{
    QFETCH(QStringList, language);
    QFETCH(QString, message);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const int port = taken.serverPort();
    TestProcess mox;
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, true) + language);
    QVERIFY(mox.waitForFinished(60000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mox.exitCode(), 255);
    const QString errors = QString::fromLocal8Bit(mox.readAllStandardError());
    QVERIFY2(errors.contains(message.arg(port)), qPrintable(errors));
}

void TestMoxRun::laterStartsOpenTheSameFile_data()
{
    // The length of the runtime folder both starts run with; 0: the home's own.
    QTest::addColumn<int>("runtimeFolderLength");
    QTest::newRow("the home's runtime folder") << 0;
    // Its instance socket's path longer than a socket's path may be.
    QTest::newRow("a long runtime folder") << 200;
}

void TestMoxRun::laterStartsOpenTheSameFile()
{
    QFETCH(int, runtimeFolderLength);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("ran.txt"));
    const QString program = dir.filePath(QStringLiteral("program.sh"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" >> '" + output.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = dir.filePath(QStringLiteral("My app.mox"));
    QFile shortcuts(file);
    QVERIFY(shortcuts.open(QIODevice::WriteOnly));
    shortcuts.write("<kmv configVersion=\"2\"><Shortcuts><Shortcut name=\"App\" type=\"local\" "
                    "executable=\"" +
                    program.toUtf8() + "\" parameters=\"opened\"/></Shortcuts></kmv>");
    shortcuts.close();
    const auto runs = [&output] {
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("opened\n") : 0;
    };

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (runtimeFolderLength > 0) {
        QString folder = dir.path();
        while (folder.size() < runtimeFolderLength)
            folder += QStringLiteral("/runtime-folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    }

    // The first instance holds the instance lock (no "-n").
    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(MOX_PROGRAM), {QStringLiteral("-A"), QStringLiteral("0"),
                                              QStringLiteral("-p"), QString::number(port)});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);

    // Each later start hands the file over and ends; the first runs it, the
    // same file a second time too.
    for (int time = 1; time <= 2; ++time) {
        TestProcess later;
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(MOX_PROGRAM), {file});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs(), time, 20000);
    }
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    const QByteArray errors = first.readAllStandardError();
    QVERIFY2(!errors.contains("Cannot listen for instance messages"), errors.constData());
}

// A run under a permissive umask in a home of its own, whose XDG folders do
// not exist yet: nobody else can write anything the program made (the data
// and cache folders, the settings store), and the authorised hosts, which
// decide who is let in, are the owner's alone.
void TestMoxRun::nothingOpenToOthersWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0000;
    QTest::newRow("umask 002") << 0002;
    QTest::newRow("umask 022") << 0022;
}

void TestMoxRun::nothingOpenToOthersWhateverTheUmask()
{
    QFETCH(int, mask);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString runtimeFolder = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(runtimeFolder));
    // As a home usually is: others may look in.
    QVERIFY(::chmod(QFile::encodeName(home).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));

    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess mox;
    mox.setProcessEnvironment(env);
    const mode_t previous = ::umask(mode_t(mask));
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, true));
    ::umask(previous);
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);

    // An application, so that its View's folders are made too.
    QFile scriptFile(dir.filePath(QStringLiteral("script.txt")));
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write("om 1 {{an 0 UserInterface 0 {{name \"demo\"}} {}}}\nclose\n");
    scriptFile.close();
    TestProcess runtime;
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                   scriptFile.fileName()});
    QVERIFY(runtime.waitForFinished(60000));
    QCOMPARE(runtime.exitCode(), 0);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitCode(), 0);

    QCOMPARE(openToOthers(home), QStringList());
    const QString hosts =
        home + QStringLiteral("/.local/share/Kelmar/Ostrand Desktop Client/5.01.01/hosts.xml");
    QCOMPARE(QString::number(modeOf(hosts), 8), QStringLiteral("600"));
}

void TestMoxRun::refusedRuntimeSaysSo_data()
{
    QTest::addColumn<QStringList>("moxOptions");
    QTest::addColumn<bool>("fromOutside"); // from this machine's outside address
    QTest::newRow("only runtimes with the key") << QStringList{"-A", "3"} << false;
    // Another host is asked about at level 0, and refused where no box can
    // show.
    QTest::newRow("another host, no boxes") << QStringList{"-A", "0", "-D", "-E"} << true;
}

// The stand-in as the README starts it, refused by mox: it says so on its
// error output and ends with a failure status.
void TestMoxRun::refusedRuntimeSaysSo()
{
    QFETCH(QStringList, moxOptions);
    QFETCH(bool, fromOutside);
    const QString host = fromOutside ? ownOutsideAddress() : QStringLiteral("127.0.0.1");
    if (host.isEmpty())
        QSKIP("this machine has no IPv4 address outside the loopback network");
    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess mox;
    mox.start(QStringLiteral(MOX_PROGRAM),
              QStringList{QStringLiteral("-n")} + moxOptions +
                  QStringList{QStringLiteral("-p"), QString::number(port), QStringLiteral("-q")});
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);

    TestProcess runtime;
    runtime.start(
        QStringLiteral(MOX_RUNTIME_PROGRAM),
        {QStringLiteral("--host"), host, QStringLiteral("--port"), QString::number(port)});
    QVERIFY(runtime.waitForFinished(60000));
    const QByteArray errors = runtime.readAllStandardError();
    QCOMPARE(runtime.readAllStandardOutput(), QByteArray());
    QCOMPARE(runtime.exitStatus(), QProcess::NormalExit);
    QCOMPARE(runtime.exitCode(), 1);
    QVERIFY2(errors.startsWith("mox-runtime: the client closed the connection without answering"),
             errors.constData());
    QVERIFY2(errors.contains("did not let this runtime in"), errors.constData());

    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
}

void TestMoxRun::ownRuntimeLetInWithoutTheKernel_data()
{
    QTest::addColumn<QString>("host");  // what the runtime connects to
    QTest::addColumn<bool>("kernel");   // whether the kernel's socket diagnostics answer
    QTest::addColumn<bool>("stranger"); // the runtime runs as the user nobody
    QTest::newRow("IPv4 socket, through the kernel") << "127.0.0.1" << true << false;
    QTest::newRow("IPv4 socket, socket table") << "127.0.0.1" << false << false;
    // The runtime's socket is an IPv6 one: its row is among the IPv6 rows.
    QTest::newRow("IPv6 socket to ::ffff:127.0.0.1, through the kernel")
        << "::ffff:127.0.0.1" << true << false;
    QTest::newRow("IPv6 socket to ::ffff:127.0.0.1, socket table")
        << "::ffff:127.0.0.1" << false << false;
    QTest::newRow("another user's IPv6 socket, through the kernel")
        << "::ffff:127.0.0.1" << true << true;
    QTest::newRow("another user's IPv6 socket, socket table")
        << "::ffff:127.0.0.1" << false << true;
}

// At level 0 with no boxes, runtimes of this user on this machine come in,
// and those of another user are refused, where the kernel cannot be asked
// about their sockets too.
void TestMoxRun::ownRuntimeLetInWithoutTheKernel()
{
    QFETCH(QString, host);
    QFETCH(bool, kernel);
    QFETCH(bool, stranger);
    if (stranger) {
        const QString problem = OtherAccount::problem(QStringLiteral(MOX_RUNTIME_PROGRAM));
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
    }
    const int port = freePort();
    QVERIFY(port > 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The loader splits LD_PRELOAD at blanks: a build folder with one in its
    // path gets a copy of the library where there is none.
    QTemporaryDir preloadDir;
    if (!kernel) {
        const QString preload = preloadDir.filePath(QStringLiteral("nosockdiag.so"));
        QVERIFY(QFile::copy(QStringLiteral(MOX_NOSOCKDIAG), preload));
        if (preload.contains(QLatin1Char(' ')))
            QSKIP("the temporary folder's path holds a blank, which LD_PRELOAD cannot name");
        env.insert(QStringLiteral("LD_PRELOAD"), preload);
        // A sanitizer build's runtime would come second.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
    }
    TestProcess mox;
    mox.setProcessEnvironment(env);
    mox.start(QStringLiteral(MOX_PROGRAM),
              {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
               QStringLiteral("-E"), QStringLiteral("-p"), QString::number(port),
               QStringLiteral("-q")});
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(mox.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QCOMPARE(maps.readAll().contains("nosockdiag"), !kernel);

    // The script where the user nobody may read it.
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QFile scriptFile(dir.filePath(QStringLiteral("script.txt")));
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write("close\n");
    scriptFile.close();
    QVERIFY(scriptFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    constexpr int runtimes = 4;
    int admitted = 0;
    for (int i = 0; i < runtimes; ++i) {
        const QStringList arguments{QStringLiteral("--host"),   host,
                                    QStringLiteral("--port"),   QString::number(port),
                                    QStringLiteral("--script"), scriptFile.fileName()};
        TestProcess runtime;
        if (stranger) {
            runtime.setProcessEnvironment(OtherAccount::environment());
            runtime.start(QStringLiteral("setpriv"),
                          OtherAccount::setprivArguments() +
                              QStringList{QStringLiteral(MOX_RUNTIME_PROGRAM)} + arguments);
        } else {
            runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM), arguments);
        }
        QVERIFY(runtime.waitForFinished(60000));
        const QByteArray out = runtime.readAllStandardOutput();
        const QByteArray errors = runtime.readAllStandardError();
        if (runtime.exitCode() == 0 && out.contains("meta Client{{name \"MOX\"}"))
            ++admitted;
        else if (!stranger)
            qWarning("refused: %s", errors.constData());
        else
            QVERIFY2(errors.startsWith("mox-runtime: the client closed the connection without "
                                       "answering"),
                     errors.constData());
    }
    qInfo("%s: %d of %d runtimes let in", QTest::currentDataTag(), admitted, runtimes);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(admitted, stranger ? 0 : runtimes);
}

void TestMoxRun::unreadableKnownHostsOutliveTheQuit_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray hosts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<hosts>\n"
                             "  <host ip=\"10.1.1.1\" name=\"caf\xe9\" certificateError=\"\" "
                             "digest=\"\"/>\n</hosts>\n";
    QTest::newRow("a Latin-1 byte under UTF-8") << hosts;
    QByteArray random(3000, '\0');
    QRandomGenerator generator(3000);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("3,000 random bytes") << random;
    QTest::newRow("cut short") << QByteArray(hosts).replace("\xe9", "e").left(60);
}

// The known hosts that the program cannot read are the user's still: a
// SIGTERM, which ends it without a question, leaves the file as it was.
void TestMoxRun::unreadableKnownHostsOutliveTheQuit()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data =
        home + QStringLiteral("/.local/share/Kelmar/Ostrand Desktop Client/5.01.01");
    QVERIFY(QDir().mkpath(data));
    QFile file(data + QStringLiteral("/hosts.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));

    const int port = freePort();
    QVERIFY(port > 0);
    TestProcess mox;
    mox.setProcessEnvironment(env);
    mox.start(QStringLiteral(MOX_PROGRAM), moxArguments(port, true));
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port), 60000);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitCode(), 0);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    QCOMPARE(QDir(data).entryList({QStringLiteral("hosts.xml*")}, QDir::Files),
             QStringList{QStringLiteral("hosts.xml")});
}

void TestMoxRun::listensWhateverProxyIsNamed_data()
{
    // The Monitor element of config.xml; PROXY stands for the proxy's port.
    QTest::addColumn<QByteArray>("options");
    QTest::newRow("no options") << QByteArray();
    QTest::newRow("proxyType 0") << QByteArray("<Monitor proxyType=\"0\"/>");
    QTest::newRow("proxyType 1, an HTTP proxy")
        << QByteArray("<Monitor proxyType=\"1\" proxyURL=\"http://127.0.0.1:PROXY\"/>");
    QTest::newRow("proxyType 1, a SOCKS 5 proxy")
        << QByteArray("<Monitor proxyType=\"1\" proxyURL=\"socks5://127.0.0.1:PROXY\"/>");
    QTest::newRow("proxyType 2") << QByteArray("<Monitor proxyType=\"2\"/>");
}

// Proxies named by the environment, as on many office desktops, and by the
// options: the program listens for runtimes all the same, before and after
// a direct shortcut makes it listen on every address, and asks no proxy to
// listen for it.
void TestMoxRun::listensWhateverProxyIsNamed()
{
    QFETCH(QByteArray, options);
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost, 0));
    int proxied = 0;
    connect(&proxy, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = proxy.nextPendingConnection()) {
            ++proxied;
            socket->abort();
            socket->deleteLater();
        }
    });
    // The terminal shortcut's host, which mox reaches first.
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost, 0));

    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data =
        home + QStringLiteral("/.local/share/Kelmar/Ostrand Desktop Client/5.01.01");
    QVERIFY(QDir().mkpath(data));
    {
        QFile config(data + QStringLiteral("/config.xml"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">" +
                     QByteArray(options).replace("PROXY", QByteArray::number(proxy.serverPort())) +
                     "<Shortcuts><Shortcut name=\"Term\" type=\"direct\" hostName=\"127.0.0.1\" "
                     "userName=\"ann\" passwordRequired=\"0\" isTerminalPortUsed=\"1\" "
                     "terminalPort=\"" +
                     QByteArray::number(host.serverPort()) + "\"/></Shortcuts></kmv>");
    }
    const QString terminalScript = dir.filePath(QStringLiteral("terminal.txt"));
    QFile terminal(terminalScript);
    QVERIFY(terminal.open(QIODevice::WriteOnly));
    terminal.write("exit 0\n");
    terminal.close();
    QFile runtimeScript(dir.filePath(QStringLiteral("runtime.txt")));
    QVERIFY(runtimeScript.open(QIODevice::WriteOnly));
    runtimeScript.write("close\n");
    runtimeScript.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));
    const QString named = QStringLiteral("127.0.0.1:%1").arg(proxy.serverPort());
    env.insert(QStringLiteral("http_proxy"), QStringLiteral("http://") + named);
    env.insert(QStringLiteral("https_proxy"), QStringLiteral("http://") + named);
    env.insert(QStringLiteral("all_proxy"), QStringLiteral("socks5://") + named);
    env.insert(QStringLiteral("no_proxy"), QStringLiteral("intranet.example"));
    env.insert(QStringLiteral("TRLTTY_STANDIN_SCRIPT"), terminalScript);

    const int port = freePort();
    QVERIFY(port > 0);
    // Not a new instance: the later start hands its shortcut to this one.
    TestProcess mox;
    mox.setProcessEnvironment(env);
    mox.start(QStringLiteral(MOX_PROGRAM),
              {QStringLiteral("-A"), QStringLiteral("0"), QStringLiteral("-p"),
               QString::number(port), QStringLiteral("-q")});
    QVERIFY(mox.waitForStarted(10000));
    const auto served = [&](const QString &record) {
        TestProcess runtime;
        runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                      {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                       runtimeScript.fileName(), QStringLiteral("--record"), record});
        if (!runtime.waitForStarted(10000) || !runtime.waitForFinished(60000))
            return false;
        QFile file(record);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("meta Client{{name");
    };
    QTRY_VERIFY_WITH_TIMEOUT(listensOn(port) || mox.state() == QProcess::NotRunning, 60000);
    QVERIFY2(mox.state() == QProcess::Running, mox.readAllStandardError().constData());
    QVERIFY(served(dir.filePath(QStringLiteral("before.txt"))));

    TestProcess later;
    later.setProcessEnvironment(env);
    later.start(QStringLiteral(MOX_PROGRAM), {QStringLiteral("-S"), QStringLiteral("Term")});
    QVERIFY(later.waitForStarted(10000));
    QVERIFY(later.waitForFinished(60000));
    // The terminal's host is reached once the listener took every address.
    QTRY_VERIFY_WITH_TIMEOUT(host.hasPendingConnections(), 60000);
    QVERIFY(served(dir.filePath(QStringLiteral("after.txt"))));
    QCOMPARE(proxied, 0);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    const QByteArray errors = mox.readAllStandardError();
    QVERIFY2(!errors.contains("Operation is not supported"), errors.constData());
}

MOX_ISOLATED_GUILESS_MAIN(TestMoxRun)

#include "tst_moxrun.moc"
