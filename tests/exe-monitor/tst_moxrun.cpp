// A whole run of the real program under the offscreen platform: it listens
// on the port the test gives, the runtime stand-in connects and completes the
// handshake, and a request to end takes it down in order. A taken port moves
// it to the next one unless the port is strict. Shortcut files given to later
// starts run in the first instance, whatever the length of its runtime folder.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"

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
    void strictPortTaken_data();
    void strictPortTaken();
    void laterStartsOpenTheSameFile_data();
    void laterStartsOpenTheSameFile();
    void nothingOpenToOthersWhateverTheUmask_data();
    void nothingOpenToOthersWhateverTheUmask();
    void refusedRuntimeSaysSo_data();
    void refusedRuntimeSaysSo();
    void unreadableKnownHostsOutliveTheQuit_data();
    void unreadableKnownHostsOutliveTheQuit();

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

MOX_ISOLATED_GUILESS_MAIN(TestMoxRun)

#include "tst_moxrun.moc"
