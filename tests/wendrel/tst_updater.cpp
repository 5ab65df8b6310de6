// The updater as a process on a real installation tree, with the test as the
// main program's update listener and a stand-in for the main program.

#include "treehelpers.h"

#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
struct RunResult
{
    QByteArray channel;
    int exitCode = -1;
    QByteArray stdOut;
    QByteArray stdErr;
    QByteArray log; // of a run stopped on the way
};

// What the test, as the main program, does once it has read "^SUCCESS".
enum class MainProgram { EndsOnSuccess, StaysOpen, WritesAndStaysOpen, WritesThenEnds };

// Where a run is stopped: once a FIFO that it copies has its reader (and the
// copy has received the partial bytes), or once its log, written into a
// pipe of one page that is then no longer read, has reached a line: the run
// is then held within a few lines of it.
struct StopAt
{
    QString fifo;
    bool fifoOnSuccess = false; // made in place of a file once "^SUCCESS" is read
    QByteArray partial;
    QString copyFolder; // where the copy of the FIFO is written
    QByteArray logLine;
};

QByteArray fileName(const QString &path)
{
    return QFile::encodeName(path);
}

bool makeFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(fileName(path).constData(), 0600) == 0;
}

// Whether a file in folder (hidden ones too) holds exactly data.
bool folderHolds(const QString &folder, const QByteArray &data)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (file.size() == data.size() && readTestFile(file.filePath()) == data)
            return true;
    }
    return false;
}

// The log names the functions of the program that write it, those of its
// documented list only.
void checkLoggedFunctions(const QByteArray &log)
{
    static const QStringList names = {"main",
                                      "updateMOX",
                                      "launchMOX",
                                      "check_dir",
                                      "check_file",
                                      "copy_entry",
                                      "copy_file",
                                      "recursive_copy",
                                      "check_modified_files",
                                      "getChecksum",
                                      "kmv_check_moxdir_access",
                                      "kmv_rmdirs_ext",
                                      "toExclude",
                                      "waitForParentEnding",
                                      "unzipPatch"};
    static const QRegularExpression header(
        "^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\w+ *  \\([^:]+:\\d+:([^)]*)\\):: ",
        QRegularExpression::MultilineOption);
    QStringList others;
    for (const QRegularExpressionMatch &m : header.globalMatch(QString::fromLatin1(log))) {
        if (!names.contains(m.captured(1)) && !others.contains(m.captured(1)))
            others << m.captured(1);
    }
    QVERIFY2(others.isEmpty(), qPrintable(others.join(' ')));
    QVERIFY(log.isEmpty() || header.match(QString::fromLatin1(log)).hasMatch());
}

// Fills the file system that holds folder until not one byte more fits.
bool fillDisk(const QString &folder)
{
    const int fd = ::open(fileName(folder + "/filler").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const QByteArray block(64 * 1024, 'f');
    for (qsizetype size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
    }
    ::close(fd);
    return true;
}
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
    void archiveWithoutChecksumList();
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
    void killedUpdate_data();
    void killedUpdate();
    void fullDiskMidway_data();
    void fullDiskMidway();
    void unusableMark_data();
    void unusableMark();

private:
    void makeInstallation();
    void makeNewVersion();
    void addManyFiles(const QString &root, const QByteArray &version);
    bool makeArchive();
    RunResult runUpdate(MainProgram mode, const QString &command = QString());
    // Runs the updater with the test as the main program that ends on
    // "^SUCCESS", up to the stop; then kills it with SIGKILL, or, with
    // atStop, calls that with the FIFO's writing end, closes that and lets
    // the run end.
    RunResult runUntil(const StopAt &stop, const std::function<void(int)> &atStop = {});
    void checkEachFileOldOrNew(const QMap<QString, QByteArray> &old,
                               const QMap<QString, QByteArray> &fresh) const;
    QMap<QString, QByteArray> newInstallation(int modifiedCopies) const;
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
    checkLoggedFunctions(log);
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

// An archive without a checksum list replaces the installation without the
// check for files the user changed.
void TestUpdater::archiveWithoutChecksumList()
{
    makeInstallation();
    makeNewVersion();
    QVERIFY(QFile::remove(m_new + "/etc/checksummox"));
    QVERIFY(makeArchive());
    const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(r.exitCode, 0);
    QMap<QString, QByteArray> expected = snapshot(m_new);
    expected.insert("todeleteonreboot", "<dir>");
    expected.insert("todeleteonreboot/pending.dll", "pending");
    QCOMPARE(installTree(), expected);
    QTRY_VERIFY(QFileInfo::exists(m_record));
    const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
    QVERIFY(!log.contains("Check for user modified file"));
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
    checkLoggedFunctions(log);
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
    // Nothing extracted to remove at the end: the main program is not
    // started again.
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
    checkLoggedFunctions(log);
    if (!checksumList) {
        QVERIFY(log.contains(":: Cannot remove checksum file "));
        QVERIFY(!log.contains(":: Launch MOX\n"));
        QVERIFY(!QFileInfo::exists(m_record));
        return;
    }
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
    // The refused connection itself is not logged.
    QVERIFY(!log.contains("Cannot connect to MOX"));
    QVERIFY(log.contains(":: Error: Invalid socket \n"));
    // Nothing tells whether the main program still runs: it is started
    // again rather than leaving the user without one.
    QTRY_VERIFY(QFileInfo::exists(m_record));
}

// Enough files that emptying or filling the installation takes many log lines.
void TestUpdater::addManyFiles(const QString &root, const QByteArray &version)
{
    for (int i = 0; i < 300; ++i)
        QVERIFY(writeTestFile(root + QString("/lib/many/f%1.txt").arg(i),
                              version + " " + QByteArray::number(i)));
}

RunResult TestUpdater::runUntil(const StopAt &stop, const std::function<void(int)> &atStop)
{
    RunResult result;
    QTcpServer server;
    [&] {
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    }();
    const QString logPipe = m_root->filePath("log.fifo");
    [&] {
        QVERIFY(makeFifo(logPipe));
    }();
    const int log = ::open(fileName(logPipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const auto closeLog = qScopeGuard([log] { ::close(log); });
    if (log < 0 || ::fcntl(log, F_SETPIPE_SZ, 4096) < 0 ||
        (!stop.fifo.isEmpty() && !stop.fifoOnSuccess && !makeFifo(stop.fifo)))
        return result;

    TestProcess wendrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LOG_OUTPUT", logPipe);
    env.insert("TMP", m_tmp);
    env.insert("MOX_STANDIN_RECORD", m_record);
    env.remove("WENDREL_PARENT_WAIT_MS");
    wendrel.setProcessEnvironment(env);
    wendrel.start(WENDREL_PATH,
                  {"--quiet", QString("--port=%1").arg(server.serverPort()), "--log-level=4",
                   "--install=" + m_install, "--patch=" + m_dl + "/patch.zip", "--cmd="});
    if (!wendrel.waitForStarted())
        return result;

    QByteArray logText;
    QTcpSocket *peer = nullptr;
    bool mainEnded = false;
    bool logStopped = false;
    int writer = -1;
    const auto closeWriter = qScopeGuard([&writer] {
        if (writer >= 0)
            ::close(writer);
    });
    const auto serve = [&] {
        char buffer[4096];
        ssize_t n = 0;
        while (!logStopped && (n = ::read(log, buffer, sizeof buffer)) > 0) {
            logText.append(buffer, n);
            logStopped = !stop.logLine.isEmpty() && logText.contains(stop.logLine);
        }
        if (!peer && server.hasPendingConnections())
            peer = server.nextPendingConnection();
        if (!peer || mainEnded)
            return;
        result.channel += peer->readAll();
        if (!result.channel.contains("^SUCCESS\n"))
            return;
        if (stop.fifoOnSuccess && !makeFifo(stop.fifo))
            qWarning() << "cannot make" << stop.fifo;
        mainEnded = true;
        peer->close();
    };
    const bool stopped = waitUntil(
        [&] {
            serve();
            if (wendrel.state() == QProcess::NotRunning || logStopped)
                return true;
            if (stop.fifo.isEmpty())
                return false;
            if (writer < 0 && (mainEnded || !stop.fifoOnSuccess)) {
                // Opened without waiting only once the run reads it.
                writer = ::open(fileName(stop.fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0 && !stop.partial.isEmpty() &&
                    ::write(writer, stop.partial.constData(), size_t(stop.partial.size())) < 0)
                    qWarning() << "cannot write into" << stop.fifo;
            }
            return writer >= 0 &&
                   (stop.partial.isEmpty() || folderHolds(stop.copyFolder, stop.partial));
        },
        60000);
    if (!stopped || wendrel.state() != QProcess::Running) {
        [&] {
            QVERIFY2(false, "the run did not reach its stop: " + logText.right(3000));
        }();
        return result;
    }
    if (atStop) {
        atStop(writer);
        // The copy reads to the end of what was written.
        ::close(std::exchange(writer, -1));
        logStopped = false;
        [&] {
            QVERIFY2(waitUntil(
                         [&] {
                             serve();
                             return wendrel.state() == QProcess::NotRunning;
                         },
                         120000),
                     logText.right(3000));
        }();
        serve();
        result.exitCode = wendrel.exitStatus() == QProcess::NormalExit ? wendrel.exitCode() : -2;
    } else {
        ::kill(pid_t(wendrel.processId()), SIGKILL);
        wendrel.waitForFinished(30000);
    }
    result.log = logText;
    QFile::remove(logPipe);
    return result;
}

// A killed copy leaves a file old or new: no file of the installation is cut
// (one still written under a temporary, hidden name does not count).
void TestUpdater::checkEachFileOldOrNew(const QMap<QString, QByteArray> &old,
                                        const QMap<QString, QByteArray> &fresh) const
{
    const QMap<QString, QByteArray> tree = installTree();
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        if (QFileInfo(it.key()).fileName().startsWith('.'))
            continue;
        const bool isOld = old.contains(it.key()) && old[it.key()] == it.value();
        const bool isNew = fresh.contains(it.key()) && fresh[it.key()] == it.value();
        const bool savedCopy =
            it.key().startsWith("etc/user.cfg.modified.") && it.value() == "user cfg";
        QVERIFY2(isOld || isNew || savedCopy,
                 qPrintable(it.key() + " is cut: " + QString::fromUtf8(it.value().left(40))));
    }
}

// The new version as installed, with the user's changed file saved beside
// it that many times.
QMap<QString, QByteArray> TestUpdater::newInstallation(int modifiedCopies) const
{
    QMap<QString, QByteArray> tree = installTree();
    const QStringList kept = QDir(m_install + "/etc").entryList({"user.cfg.modified.*"});
    [&] {
        QCOMPARE(kept.size(), modifiedCopies);
        for (const QString &name : kept)
            QCOMPARE(tree.value("etc/" + name), QByteArray("user cfg"));
    }();
    QMap<QString, QByteArray> expected = snapshot(m_new);
    expected.insert("todeleteonreboot", "<dir>");
    expected.insert("todeleteonreboot/pending.dll", "pending");
    for (const QString &name : kept)
        expected.insert("etc/" + name, "user cfg");
    return expected;
}

void TestUpdater::killedUpdate_data()
{
    QTest::addColumn<QString>("stage");
    // The second run's archive is cut short: it cannot be read.
    QTest::addColumn<bool>("cutArchive");
    // The user's changed file is saved beside the new version again.
    QTest::addColumn<int>("modifiedCopies");
    QTest::newRow("making the backup") << "backup" << false << 1;
    QTest::newRow("emptying the installation") << "empty" << false << 1;
    QTest::newRow("copying the new version in") << "copy" << false << 1;
    QTest::newRow("writing a file") << "write" << false << 1;
    QTest::newRow("restoring, killed again") << "restore" << false << 1;
    // The new version was whole: the next run installs it over itself, and
    // the copy saved the first time is not one of its files.
    QTest::newRow("cleaning up") << "clean" << false << 0;
    QTest::newRow("emptying, archive cut") << "empty" << true << 1;
    QTest::newRow("writing a file, archive cut") << "write" << true << 1;
}

// An update killed at any stage leaves a way back: the next run finds the
// installation whole, or puts the previous version back before anything
// else, and keeps the backup until the installation is whole.
void TestUpdater::killedUpdate()
{
    QFETCH(QString, stage);
    QFETCH(bool, cutArchive);
    QFETCH(int, modifiedCopies);
    constexpr int kRuns = 2;
    int wholeRuns = 0;
    for (int run = 0; run < kRuns; ++run) {
        init();
        makeInstallation();
        addManyFiles(m_install, "old");
        makeNewVersion();
        addManyFiles(m_new, "new");
        QVERIFY(makeArchive());
        const QMap<QString, QByteArray> old = installTree();
        QMap<QString, QByteArray> fresh = snapshot(m_new);
        fresh.insert("todeleteonreboot", "<dir>");
        fresh.insert("todeleteonreboot/pending.dll", "pending");

        StopAt stop;
        if (stage == "backup") {
            stop.fifo = m_install + "/lib/pipe";
        } else if (stage == "empty") {
            stop.logLine = ":: Remove install dir\n";
        } else if (stage == "copy") {
            stop.logLine = ":: Copy temp dir to MOX dir\n";
        } else if (stage == "clean") {
            stop.logLine = ":: Remove temp dir\n";
        } else {
            stop.fifo = m_dl + "/update/lib/sub/deep.txt";
            stop.fifoOnSuccess = true;
            stop.partial = "deep";
            stop.copyFolder = m_install + "/lib/sub";
        }
        const RunResult killed = runUntil(stop);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(killed.channel, QByteArray("^SUCCESS\n"));
        checkLoggedFunctions(killed.log);
        if (stage == "backup")
            QVERIFY(QFile::remove(stop.fifo));
        checkEachFileOldOrNew(old, fresh);
        if (QTest::currentTestFailed())
            return;
        if (stage == "backup")
            QCOMPARE(installTree(), old);

        if (stage == "restore") {
            // The next run is killed while it puts the previous version back.
            StopAt again;
            again.fifo = m_dl + "/backup/lib/pipe";
            runUntil(again);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(QFile::remove(again.fifo));
            checkEachFileOldOrNew(old, fresh);
            if (QTest::currentTestFailed())
                return;
        }

        if (cutArchive) {
            QFile archive(m_dl + "/patch.zip");
            QVERIFY(archive.resize(archive.size() / 2));
            const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
            // Refused before "^SUCCESS": the main program still runs.
            QCOMPARE(r.channel, QByteArray("^ERROR\n"));
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(installTree(), old);
            QVERIFY(QFileInfo(m_install + "/bin/mox").isExecutable());
            QVERIFY2(QFileInfo(m_dl + "/backup").isDir(), "the backup is kept");
            QVERIFY(!QFileInfo::exists(m_record));
            // The archive went with the failed run; a later update goes on
            // from there.
            QVERIFY(!QFileInfo::exists(m_dl + "/patch.zip"));
            QVERIFY(makeArchive());
        }
        const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
        QVERIFY2(r.channel == "^SUCCESS\n", r.channel.constData());
        QCOMPARE(r.exitCode, 0);
        checkLoggedFunctions(readTestFile(m_install + "/bin/wendrel.log"));
        QCOMPARE(installTree(), newInstallation(modifiedCopies));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(m_install + "/bin/mox").isExecutable());
        // Backup, work folder, archive and marks are gone once it is whole.
        QCOMPARE(QDir(m_dl).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QTRY_VERIFY(QFileInfo::exists(m_record));
        ++wholeRuns;
    }
    qInfo("%d of %d updates killed while %s were whole after the next run", wholeRuns, kRuns,
          qPrintable(QTest::currentDataTag()));
}

void TestUpdater::fullDiskMidway_data()
{
    QTest::addColumn<bool>("previousFits");
    // The new version is the larger: what it took makes room for the old.
    QTest::newRow("previous version fits again") << true;
    // A large file of the previous version does not fit in what is freed.
    QTest::newRow("previous version does not fit") << false;
}

// The disk fills while the new version is copied in: the previous version is
// put back, or kept in the backup for the next run; mox is started on a whole
// installation only.
void TestUpdater::fullDiskMidway()
{
    QFETCH(bool, previousFits);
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
    if (previousFits) {
        QVERIFY(writeTestFile(m_new + "/lib/extra.dat", QByteArray(1 << 20, 'x')));
    } else {
        QFile big(m_install + "/lib/big.dat");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(16) << 20));
    }
    QVERIFY(makeArchive());
    const QMap<QString, QByteArray> old = installTree();

    StopAt stop;
    stop.fifo = m_dl + "/update/lib/sub/deep.txt";
    stop.fifoOnSuccess = true;
    const RunResult r = runUntil(stop, [&](int writer) {
        if (!fillDisk(disk))
            qWarning() << "cannot fill" << disk;
        if (::write(writer, "deep new", 8) != 8)
            qWarning() << "cannot write into" << stop.fifo;
    });
    if (QTest::currentTestFailed())
        return;
    // The main program ended on "^SUCCESS": the failure is in the log.
    QCOMPARE(r.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.log.contains(":: ^ERROR\n"));
    QVERIFY(r.log.contains(":: Restore mox dir\n"));
    checkLoggedFunctions(r.log);
    if (previousFits) {
        QCOMPARE(installTree(), old);
        QVERIFY(!QFileInfo::exists(m_dl + "/backup"));
        QTRY_VERIFY(QFileInfo::exists(m_record));
        return;
    }
    // Not started on what the disk left of the installation.
    QVERIFY2(!r.log.contains(":: Launch MOX\n"), r.log.right(2000).constData());
    QVERIFY(!QFileInfo::exists(m_record));
    QVERIFY(QFileInfo(m_dl + "/backup").isDir());

    // Once there is room again, the next run puts the previous version back
    // before it installs the new one.
    QVERIFY(QFile::remove(disk + "/filler"));
    QFile::remove(m_dl + "/patch.zip");
    QVERIFY(makeArchive());
    const RunResult next = runUpdate(MainProgram::EndsOnSuccess);
    QCOMPARE(next.channel, QByteArray("^SUCCESS\n"));
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(installTree(), newInstallation(1));
    QTRY_VERIFY(QFileInfo::exists(m_record));
}

void TestUpdater::unusableMark_data()
{
    QTest::addColumn<QByteArray>("mark"); // "INSTALL": the installation's own folder
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("whole"); // the installation holds every file its list names
    QTest::newRow("empty") << QByteArray() << QByteArray("names no installation") << true;
    QTest::newRow("garbage") << QByteArray("\x01\xff\x00garbage\n\n", 12)
                             << QByteArray("names no installation") << true;
    QTest::newRow("another installation's")
        << QByteArray("/opt/elsewhere\n") << QByteArray("is of the installation /opt/elsewhere")
        << true;
    QTest::newRow("without a backup")
        << QByteArray("INSTALL\n") << QByteArray("has no backup to restore from") << true;
    // Nothing waits on a FIFO or reads through a link to an endless file.
    QTest::newRow("a FIFO") << QByteArray("<fifo>") << QByteArray("cannot be read") << true;
    QTest::newRow("a link to an endless file")
        << QByteArray("<link>") << QByteArray("cannot be read") << true;
    QTest::newRow("without a backup, installation cut")
        << QByteArray("INSTALL\n") << QByteArray("has no backup to restore from") << false;
}

// A mark with no backup behind it cannot give the installation back: it is
// logged with its reason and removed when the installation is whole, so that
// this update and the next ones go on; the log names no backup that is not
// there. An installation that is not whole stays as it is, with its mark.
void TestUpdater::unusableMark()
{
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, reason);
    QFETCH(bool, whole);
    constexpr int kRuns = 2;
    int updated = 0;
    makeInstallation();
    if (!whole)
        QVERIFY(QFile::remove(m_install + "/lib/sub/deep.txt"));
    mark.replace("INSTALL", QFile::encodeName(m_install));
    const QString markFile = m_dl + "/update.unfinished";
    if (mark == "<fifo>")
        QVERIFY(makeFifo(markFile));
    else if (mark == "<link>")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), markFile));
    else
        QVERIFY(writeTestFile(markFile, mark));
    const QMap<QString, QByteArray> before = installTree();
    makeNewVersion();
    const QByteArray backup = QFile::encodeName(m_dl + "/backup");
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(m_dl + "/patch.zip");
        QVERIFY(makeArchive());
        QFile::remove(m_record);
        const RunResult r = runUpdate(MainProgram::EndsOnSuccess);
        const QByteArray log = readTestFile(m_install + "/bin/wendrel.log");
        checkLoggedFunctions(log);
        if (!whole) {
            QCOMPARE(r.channel, QByteArray("^ERROR\n"));
            QCOMPARE(installTree(), before);
            QVERIFY(QFileInfo::exists(markFile));
            QVERIFY2(log.contains(reason), log.constData());
            QVERIFY2(log.contains(":: The installation " + QFile::encodeName(m_install) +
                                  " is not whole: the mark " + QFile::encodeName(markFile) +
                                  " is kept\n"),
                     log.constData());
            QVERIFY2(!log.contains(backup), log.constData());
            continue;
        }
        QVERIFY2(r.channel == "^SUCCESS\n", log.constData());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(installTree(), newInstallation(1));
        QCOMPARE(QDir(m_dl).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QTRY_VERIFY(QFileInfo::exists(m_record));
        if (run == 0) {
            QVERIFY2(log.contains(reason), log.constData());
            QVERIFY2(log.contains(":: Unusable mark " + QFile::encodeName(markFile) +
                                  " removed: the installation is whole\n"),
                     log.constData());
            // Until this run makes its own backup, none is named.
            const qsizetype made = log.indexOf(":: Create backup dir: ");
            QVERIFY(made > 0);
            QVERIFY2(!log.left(made).contains(backup), log.constData());
        } else {
            QVERIFY(!log.contains("Unfinished update found"));
        }
        ++updated;
        // The user's file is changed again for the next run to keep.
        QVERIFY(writeTestFile(m_install + "/etc/user.cfg", "user cfg"));
    }
    qInfo("%d of %d runs updated past a mark %s", updated, kRuns,
          qPrintable(QTest::currentDataTag()));
    QCOMPARE(updated, whole ? kRuns : 0);
}

MOX_TEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
