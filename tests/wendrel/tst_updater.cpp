// The updater as a process on a real installation tree, with the test as the
// main program's update listener and a stand-in for the main program.

#include "treehelpers.h"

#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {
struct RunResult
{
    QByteArray channel;
    int exitCode = -1;
    QByteArray stdOut;
    QByteArray stdErr;
};

// What the test, as the main program, does once it has read "^SUCCESS".
enum class MainProgram { EndsOnSuccess, StaysOpen, WritesAndStaysOpen, WritesThenEnds };
} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandLine_data();
    void commandLine();
    void missingPortLogsAndFails();
    void successfulUpdate();
    void updateWithoutChecksumList();
    void waitForMainProgram_data();
    void waitForMainProgram();
    void refusedArchives_data();
    void refusedArchives();
    void outsideStaysUntouched_data();
    void outsideStaysUntouched();
    void roomForTheWholeUpdate_data();
    void roomForTheWholeUpdate();
    void failedReplaceRestoresPreviousVersion_data();
    void failedReplaceRestoresPreviousVersion();
    void notWritableInstallation();
    void noListenerNoReplace();

private:
    void makeInstallation();
    void makeNewVersion();
    bool makeArchive();
    RunResult runUpdate(MainProgram mode, const QString &command = QString());
    QMap<QString, QByteArray> installTree() const;
    QStringList recordedArguments() const;

    QScopedPointer<QTemporaryDir> m_root;
    QString m_install, m_new, m_dl, m_tmp, m_record;
    int m_parentWaitMs = 0; // 0: the updater's own wait
};

void TestUpdater::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    m_install = m_root->filePath("inst");
    m_new = m_root->filePath("new");
    m_dl = m_root->filePath("dl");
    m_tmp = m_root->filePath("tmp");
    m_record = m_root->filePath("record.txt");
    m_parentWaitMs = 0;
    QVERIFY(QDir().mkpath(m_dl));
    QVERIFY(QDir().mkpath(m_tmp));
}

void TestUpdater::makeInstallation()
{
    QVERIFY(QDir().mkpath(m_install + "/bin"));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, m_install + "/bin/mox"));
    QVERIFY(writeTestFile(m_install + "/bin/a.txt", "old a"));
    QVERIFY(writeTestFile(m_install + "/bin/old.txt", "only in the old version"));
    QVERIFY(writeTestFile(m_install + "/etc/user.cfg", "shipped cfg"));
    QVERIFY(writeTestFile(m_install + "/lib/sub/deep.txt", "deep old"));
    QVERIFY(writeTestFile(m_install + "/todeleteonreboot/pending.dll", "pending"));
    QVERIFY(writeChecksumList(m_install));
    QVERIFY(writeTestFile(m_install + "/etc/user.cfg", "user cfg"));
}

void TestUpdater::makeNewVersion()
{
    QVERIFY(QDir().mkpath(m_new + "/bin"));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, m_new + "/bin/mox"));
    QVERIFY(writeTestFile(m_new + "/bin/a.txt", "new a"));
    QVERIFY(writeTestFile(m_new + "/bin/b.txt", "new b"));
    QVERIFY(writeTestFile(m_new + "/etc/user.cfg", "new cfg"));
    QVERIFY(writeTestFile(m_new + "/lib/sub/deep.txt", "deep new"));
    QVERIFY(writeChecksumList(m_new));
}

bool TestUpdater::makeArchive()
{
    return runTool(m_new, "zip", {"-qry", m_dl + "/patch.zip", "."});
}

QMap<QString, QByteArray> TestUpdater::installTree() const
{
    QMap<QString, QByteArray> tree = snapshot(m_install);
    tree.remove("bin/wendrel.log");
    return tree;
}

QStringList TestUpdater::recordedArguments() const
{
    QStringList lines = QString::fromUtf8(readTestFile(m_record)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst(); // working folder
    return lines;
}

RunResult TestUpdater::runUpdate(MainProgram mode, const QString &command)
{
    RunResult result;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return result;
    QProcess wendrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LOG_OUTPUT");
    env.remove("TMPDIR");
    env.insert("TMP", m_tmp);
    env.insert("MOX_STANDIN_RECORD", m_record);
    if (m_parentWaitMs > 0)
        env.insert("WENDREL_PARENT_WAIT_MS", QString::number(m_parentWaitMs));
    else
        env.remove("WENDREL_PARENT_WAIT_MS");
    wendrel.setProcessEnvironment(env);
    wendrel.start(WENDREL_PATH,
                  {"--quiet", QString("--port=%1").arg(server.serverPort()), "--log-level=2",
                   "--install=" + m_install, "--patch=" + m_dl + "/patch.zip", "--cmd=" + command});
    if (!wendrel.waitForStarted())
        return result;

    QTcpSocket *peer = nullptr;
    if (server.waitForNewConnection(20000))
        peer = server.nextPendingConnection();
    bool success = false;
    // Read until the updater's end closes the connection, or until the main
    // program "ends" and closes it itself.
    while (peer && peer->state() == QAbstractSocket::ConnectedState) {
        peer->waitForReadyRead(50);
        result.channel += peer->readAll();
        if (success || !result.channel.contains("^SUCCESS\n"))
            continue;
        success = true;
        if (mode == MainProgram::WritesAndStaysOpen || mode == MainProgram::WritesThenEnds) {
            peer->write("still here\n");
            peer->waitForBytesWritten(5000);
        }
        if (mode == MainProgram::EndsOnSuccess || mode == MainProgram::WritesThenEnds)
            peer->close();
    }
    wendrel.waitForFinished(120000);
    result.exitCode = wendrel.exitStatus() == QProcess::NormalExit ? wendrel.exitCode() : -2;
    result.stdOut = wendrel.readAllStandardOutput();
    result.stdErr = wendrel.readAllStandardError();
    return result;
}

void TestUpdater::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stdOut");
    QTest::addColumn<QByteArray>("stdErr");
    QTest::newRow("no arguments") << QStringList{} << 1 << QByteArray("Usage: wendrel [options]\n")
                                  << QByteArray();
    QTest::newRow("help") << QStringList{"-qh"} << 0 << QByteArray("  -l, --log-level=VALUE\n")
                          << QByteArray();
    // Nothing of another platform's console.
    QTest::newRow("help on quiet")
        << QStringList{"--help"} << 0 << QByteArray("  -q, --quiet\n\t Accepted and ignored.\n")
        << QByteArray();
    QTest::newRow("version") << QStringList{"--vers"} << 0
                             << QByteArray("wendrel 5.01.01 build-202504081202\n") << QByteArray();
    QTest::newRow("ambiguous") << QStringList{"--p=5"} << 1 << QByteArray("Usage:")
                               << QByteArray(": ambigious match: p=5\n");
    QTest::newRow("missing value") << QStringList{"-i", "-u", "x"} << 1 << QByteArray("Usage:")
                                   << QByteArray(": missing argument: i\n");
}

void TestUpdater::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stdOut);
    QFETCH(QByteArray, stdErr);
    QProcess p;
    p.start(WENDREL_PATH, args);
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(p.readAllStandardOutput().contains(stdOut), stdOut);
    QVERIFY(p.readAllStandardError().contains(stdErr));
}

void TestUpdater::missingPortLogsAndFails()
{
    makeInstallation();
    QVERIFY(writeTestFile(m_dl + "/patch.zip", "not read"));
    const QString log = m_root->filePath("given.log");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LOG_OUTPUT", log);
    env.insert("TMP", m_tmp);
    p.setProcessEnvironment(env);
    p.start(WENDREL_PATH, {"--log-level=0", "-i", m_install, "-u", m_dl + "/patch.zip"});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 1);
    QByteArray text = readTestFile(log);
    QVERIFY(text.contains("DEBUG    (main.cpp:"));
    QVERIFY(text.contains(":: ENTER IN MAIN\n"));
    QVERIFY(text.contains(":: Bad port number: -1 \n"));
    QVERIFY(text.contains("SEND     (main.cpp:"));
    QVERIFY(text.contains(":: ^ERROR\n"));
    // With LOG_OUTPUT the log stays where it was asked for.
    QVERIFY(!QFileInfo::exists(m_install + "/bin/wendrel.log"));
    QVERIFY(QDir(m_tmp).isEmpty());

    // Without -l the level is INFO: debug lines are dropped.
    p.start(WENDREL_PATH, {"-i", m_install, "-u", m_dl + "/patch.zip"});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 1);
    text = readTestFile(log);
    QVERIFY(text.contains(":: Bad port number: -1 \n"));
    QVERIFY(!text.contains("DEBUG"));
}

void TestUpdater::successfulUpdate()
{
    makeInstallation();
    makeNewVersion();
    QVERIFY(makeArchive());
    const RunResult r =
        runUpdate(MainProgram::EndsOnSuccess, "--listen=AUTO^-n^^-P^s3cret^--Password=pw=2");
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(r.exitCode, 0);

    QMap<QString, QByteArray> tree = installTree();
    const QStringList kept = QDir(m_install + "/etc").entryList({"user.cfg.modified.*"});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(tree.take("etc/" + kept.first()), QByteArray("user cfg"));
    QMap<QString, QByteArray> expected = snapshot(m_new);
    expected.insert("todeleteonreboot", "<dir>");
    expected.insert("todeleteonreboot/pending.dll", "pending");
    QCOMPARE(tree, expected);
    QVERIFY(QFileInfo(m_install + "/bin/mox").isExecutable());

    // Work folders, archive and extracted list are gone.
    QVERIFY(QDir(m_dl).isEmpty());

    QTRY_VERIFY(QFileInfo::exists(m_record));
    QCOMPARE(recordedArguments(),
             QStringList({"--listen=AUTO", "-n", "-P", "s3cret", "--Password=pw=2",
                          "--removeUpdateDir", m_dl + "/"}));

    // The log moved from the temporary folder into the installation.
    QVERIFY(QDir(m_tmp).isEmpty());
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY(log.contains(":: Temporary log file is "));
    QVERIFY(log.contains(":: Launch MOX\n"));
    QVERIFY(log.contains(":: Command line parameter [4] = ********\n"));
    QVERIFY(log.contains("INFO     (update.cpp:"));
    QVERIFY(!log.contains("s3cret"));
    QVERIFY(!log.contains("pw=2"));
}

void TestUpdater::updateWithoutChecksumList()
{
    makeInstallation();
    QVERIFY(QFile::remove(m_install + "/etc/checksummox"));
    makeNewVersion();
    QVERIFY(makeArchive());
    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(r.exitCode, 0);
    QMap<QString, QByteArray> expected = snapshot(m_new);
    expected.insert("todeleteonreboot", "<dir>");
    expected.insert("todeleteonreboot/pending.dll", "pending");
    QCOMPARE(installTree(), expected);
    QTRY_VERIFY(QFileInfo::exists(m_record));
    QCOMPARE(recordedArguments(), QStringList({"--removeUpdateDir", m_dl + "/"}));
    QVERIFY(readTestFile(m_install + "/bin/wendrel.log")
                .contains(":: Cannot remove checksum file " + m_dl.toUtf8() + "/checksummox\n"));
}

void TestUpdater::waitForMainProgram_data()
{
    QTest::addColumn<MainProgram>("mode");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("ends");
    // Only the closed connection means that the main program has ended.
    QTest::newRow("stays open") << MainProgram::StaysOpen << 500 << false;
    QTest::newRow("writes, stays open") << MainProgram::WritesAndStaysOpen << 500 << false;
    QTest::newRow("writes, then ends") << MainProgram::WritesThenEnds << 0 << true;
}

void TestUpdater::waitForMainProgram()
{
    QFETCH(MainProgram, mode);
    QFETCH(int, waitMs);
    QFETCH(bool, ends);
    makeInstallation();
    makeNewVersion();
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> before = installTree();
    m_parentWaitMs = waitMs;

    const RunResult r = runUpdate(mode);
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    if (ends) {
        QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readTestFile(m_install + "/bin/a.txt"), QByteArray("new a"));
        QTRY_VERIFY(QFileInfo::exists(m_record));
        return;
    }
    // Still running: its files stay as they are and no second one starts.
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n^ERROR\n"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(installTree(), before);
    QVERIFY(!QFileInfo::exists(m_dl + "/update"));
    QVERIFY(!QFileInfo::exists(m_dl + "/backup"));
    QVERIFY(log.contains(":: MOX is still alive\n"));
    QVERIFY(!log.contains(":: Launch MOX\n"));
    QVERIFY(!QFileInfo::exists(m_record));
}

void TestUpdater::refusedArchives_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("logLine");
    QTest::newRow("dot dot entry") << "dotdot" << QByteArray(":: Refusing archive entry ../evil");
    QTest::newRow("link out") << "link" << QByteArray(":: Refusing symbolic link bin/link");
    QTest::newRow("no checksum list")
        << "nolist" << QByteArray(":: Cannot extract checksum file from patch");
}

void TestUpdater::refusedArchives()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, logLine);
    makeInstallation();
    makeNewVersion();
    QVERIFY(QDir().mkpath(m_root->filePath("outside")));
    if (kind == "link")
        QVERIFY(QFile::link(m_root->filePath("outside"), m_new + "/bin/link"));
    if (kind == "nolist")
        QVERIFY(QFile::remove(m_new + "/etc/checksummox"));
    QVERIFY(makeArchive());
    if (kind == "dotdot") {
        QVERIFY(writeTestFile(m_root->filePath("evil"), "evil"));
        QVERIFY(runTool(m_new, "zip", {"-q", m_dl + "/patch.zip", "../evil"}));
        QVERIFY(QFile::remove(m_root->filePath("evil")));
    }
    const QMap<QString, QByteArray> before = installTree();

    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(r.channel, QByteArray("^ERROR\n"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(installTree(), before);
    QVERIFY(!QFileInfo::exists(m_root->filePath("evil")));
    QVERIFY(!QFileInfo::exists(m_dl + "/evil"));
    QVERIFY(QDir(m_root->filePath("outside")).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dl + "/update"));
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY2(log.contains(logLine), logLine);
    // Refused before "^SUCCESS": the main program still runs, no second one.
    QVERIFY(!log.contains(":: Launch MOX\n"));
    QVERIFY(!QFileInfo::exists(m_record));
}

void TestUpdater::outsideStaysUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("channel");
    // t is the folder itself: etc/lang reads as inside and climbs two levels
    // out, where the user's changed file of etc/lang would be saved.
    QTest::newRow("link through a link") << "link through link" << QByteArray("^ERROR\n");
    // An earlier update left a link to the outside in the folder that is
    // never emptied; this one ships a real folder of that name.
    QTest::newRow("link left in the kept folder") << "kept link" << QByteArray("^SUCCESS\n");
}

// The folder beside the installation and the update folder sees no change,
// whatever links the archive or the installation hold.
void TestUpdater::outsideStaysUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, channel);
    const QString outside = m_root->filePath("outside");
    QVERIFY(writeTestFile(outside + "/f", "outside's own"));
    makeInstallation();
    makeNewVersion();
    if (kind == "link through link") {
        QVERIFY(writeTestFile(m_install + "/etc/lang/lang.cfg", "shipped lang"));
        QVERIFY(writeChecksumList(m_install));
        QVERIFY(writeTestFile(m_install + "/etc/lang/lang.cfg", "user lang"));
        QVERIFY(QFile::link(".", m_new + "/t"));
        QVERIFY(QFile::link("../t/t/../../outside", m_new + "/etc/lang"));
    } else {
        QVERIFY(QFile::link("../../outside", m_install + "/todeleteonreboot/x"));
        QVERIFY(writeTestFile(m_new + "/todeleteonreboot/x/f", "new f"));
    }
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> outsideBefore = snapshot(outside);
    const QMap<QString, QByteArray> before = installTree();

    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(snapshot(outside), outsideBefore);
    QCOMPARE(r.channel, channel);
    if (kind == "link through link") {
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(installTree(), before);
        QVERIFY(!QFileInfo::exists(m_dl + "/update"));
        return;
    }
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo(m_install + "/todeleteonreboot/x").isDir());
    QVERIFY(!QFileInfo(m_install + "/todeleteonreboot/x").isSymLink());
    QCOMPARE(readTestFile(m_install + "/todeleteonreboot/x/f"), QByteArray("new f"));
    QCOMPARE(readTestFile(m_install + "/todeleteonreboot/pending.dll"), QByteArray("pending"));
    QTRY_VERIFY(QFileInfo::exists(m_record));
}

void TestUpdater::roomForTheWholeUpdate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("channel");
    // All on a file system of 64 MiB. 40 MiB fit once, in the update folder,
    // not a second time in the installation.
    QTest::newRow("new version fits only once") << "40m" << QByteArray("^ERROR\n");
    QTest::newRow("archive larger than the disk") << "256m" << QByteArray("^ERROR\n");
    // A sparse file of 1 TiB in the installation: its backup cannot fit.
    QTest::newRow("backup does not fit") << "sparse" << QByteArray("^ERROR\n");
    QTest::newRow("fits") << "8m" << QByteArray("^SUCCESS\n");
}

// An update that cannot fit is refused before the main program is told to
// end, and the installation stays as it was.
void TestUpdater::roomForTheWholeUpdate()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, channel);
    const QString disk = m_root->filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    SmallDisk mounted(disk, "64m");
    if (!mounted.isMounted())
        QSKIP(qPrintable("no small file system can be mounted here, so the disk cannot fill: " +
                         mounted.error()));
    m_install = disk + "/inst";
    m_dl = disk + "/dl";
    QVERIFY(QDir().mkpath(m_dl));
    makeInstallation();
    makeNewVersion();
    if (kind == "sparse") {
        QFile big(m_install + "/lib/big.dat");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(1) << 40));
    } else {
        QFile big(m_new + "/lib/big.dat");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(kind.chopped(1).toInt()) << 20));
    }
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> before = installTree();

    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(r.channel, channel);
    if (kind == "8m") {
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QFileInfo(m_install + "/lib/big.dat").size(), qint64(8) << 20);
        // The main program started again has ended before the disk goes.
        QTRY_VERIFY(QFileInfo::exists(m_record));
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(installTree(), before);
    QVERIFY(!QFileInfo::exists(m_dl + "/update"));
    QVERIFY(!QFileInfo::exists(m_dl + "/backup"));
    // Refused before "^SUCCESS": the main program still runs, no second one.
    QVERIFY(!QFileInfo::exists(m_record));
}

void TestUpdater::failedReplaceRestoresPreviousVersion_data()
{
    QTest::addColumn<bool>("checksumList");
    QTest::newRow("with checksum list") << true;
    // Nothing extracted to remove at the end; the restart must happen all the same.
    QTest::newRow("without checksum list") << false;
}

void TestUpdater::failedReplaceRestoresPreviousVersion()
{
    QFETCH(bool, checksumList);
    makeInstallation();
    if (!checksumList)
        QVERIFY(QFile::remove(m_install + "/etc/checksummox"));
    makeNewVersion();
    // A file where the installation keeps its excluded folder: the copy of
    // the new version fails half-way.
    QVERIFY(writeTestFile(m_new + "/todeleteonreboot", "clash"));
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> before = installTree();

    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(installTree(), before);
    QVERIFY(!QFileInfo::exists(m_dl + "/backup"));
    QVERIFY(!QFileInfo::exists(m_dl + "/update"));
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY(log.contains(":: Restore mox dir\n"));
    QVERIFY(log.contains(":: ^ERROR\n"));
    QVERIFY(log.contains(":: Launch MOX\n"));
    QTRY_VERIFY(QFileInfo::exists(m_record));
    QCOMPARE(recordedArguments(), QStringList({"--removeUpdateDir", m_dl + "/"}));
}

void TestUpdater::notWritableInstallation()
{
    makeInstallation();
    makeNewVersion();
    QVERIFY(makeArchive());
    QVERIFY(QDir().mkpath(m_install + "/.twrdirtp"));
    const QMap<QString, QByteArray> before = installTree();
    const RunResult r = runUpdate(MainProgram::StaysOpen);
    QCOMPARE(r.channel, QByteArray("^ERROR\n^ERROR\n"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(installTree(), before);
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY(log.contains(":: MOX install directory not writable. Exit update process.\n"));
    QVERIFY(log.contains(":: Cannot remove checksum file "));
    QVERIFY(!log.contains(":: Launch MOX\n"));
}

void TestUpdater::noListenerNoReplace()
{
    makeInstallation();
    makeNewVersion();
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> before = installTree();
    quint16 port = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    QProcess wendrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMP", m_tmp);
    env.insert("MOX_STANDIN_RECORD", m_record);
    wendrel.setProcessEnvironment(env);
    wendrel.start(WENDREL_PATH, {"-p", QString::number(port), "-l", "4", "-i", m_install, "-u",
                                 m_dl + "/patch.zip"});
    QVERIFY(wendrel.waitForFinished(60000));
    QCOMPARE(wendrel.exitCode(), 1);
    QCOMPARE(installTree(), before);
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY(log.contains(":: Cannot connect to MOX on port "));
    QVERIFY(log.contains(":: Error: Invalid socket \n"));
    // Nothing tells whether the main program still runs: it is started
    // again rather than leaving the user without one.
    QTRY_VERIFY(QFileInfo::exists(m_record));
}

MOX_TEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
