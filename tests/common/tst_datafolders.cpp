#include "common/datafolders.h"
#include "isolatedhome.h"
#include "testfiles.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The mode bits in octal, as ls shows them.
QString modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QString::number(info.st_mode & 07777, 8);
}

} // namespace

class TestDataFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void paths();
    void previousVersions();
    void takeOverHighestVersion_data();
    void takeOverHighestVersion();
    void takeOverSkipsExistingFolder();
    void copyKeepsExistingFiles();
    void copySurvivesLinkCycle();
    void removeDoesNotFollowLinks();
    void ensureDirectory_data();
    void ensureDirectory();
    void nativeFilePath();

private:
    QString m_root;
};

void TestDataFolders::init()
{
    m_root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!m_root.isEmpty());
    QVERIFY(m_root.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    QDir(m_root).removeRecursively();
}

void TestDataFolders::paths()
{
    QCOMPARE(versionDataPath(), m_root + "/5.01.01");
    QCOMPARE(webComponentsPath(), m_root + "/5.01.01/webcomponents");
    QCOMPARE(dictionariesPath(), m_root + "/5.01.01/dictionaries");
    QCOMPARE(fileTransferCachePath(),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/ftcache");
    QVERIFY(!versionDataPath().contains("//"));
    QVERIFY(!versionDataPath().contains('\\'));
    QVERIFY(QDir::isAbsolutePath(installPath()));
    QCOMPARE(installPath(), QFileInfo(QCoreApplication::applicationDirPath()).absolutePath());
}

void TestDataFolders::previousVersions()
{
    QVERIFY(previousVersionDataPaths().isEmpty()); // no application-data folder yet
    for (const char *name :
         {"4.01.05", "5.00.02", "5.1.1", "backup", "9.00.00", "5.01.01", "4.01.055"})
        QDir().mkpath(m_root + "/" + name);
    writeFile(m_root + "/3.00.00", "a file, not a folder");
    // Every folder of a version name, a newer version's and this one's too.
    QCOMPARE(previousVersionDataPaths(), QStringList({m_root + "/9.00.00", m_root + "/5.01.01",
                                                      m_root + "/5.00.02", m_root + "/4.01.05"}));
}

void TestDataFolders::takeOverHighestVersion_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("newer");
    QTest::newRow("older versions") << "5.00.02" << false;
    // After a downgrade the newer version's data is all there is to take.
    QTest::newRow("a newer version beside them") << "9.00.00" << true;
}

void TestDataFolders::takeOverHighestVersion()
{
    QFETCH(QString, taken);
    QFETCH(bool, newer);
    writeFile(m_root + "/4.01.05/config.xml", "old");
    writeFile(m_root + "/5.00.02/config.xml", "5.00.02");
    if (newer)
        writeFile(m_root + "/9.00.00/config.xml", "9.00.00");
    const QString from = m_root + "/" + taken;
    writeFile(from + "/plugins.old/a.dll", "A");
    writeFile(from + "/plugins.old/sub/b.dat", "B");
    writeFile(from + "/back\\slash.txt", "one name");
    // Hidden entries are data too: dot files and folders on Linux.
    writeFile(from + "/.settings", "dot");
    writeFile(from + "/.state/.inner/x.dat", "X");
    QDir().mkpath(m_root + "/5.1.1");
    writeFile(m_root + "/5.1.1/config.xml", "not a version folder");

    QVERIFY(takeOverPreviousVersionData());
    const QString v = versionDataPath();
    QCOMPARE(readFile(v + "/config.xml"), taken.toLatin1());
    QCOMPARE(readFile(v + "/plugins.old/a.dll"), QByteArray("A"));
    QCOMPARE(readFile(v + "/plugins.old/sub/b.dat"), QByteArray("B"));
    QCOMPARE(readFile(v + "/back\\slash.txt"), QByteArray("one name"));
    QVERIFY(!QFileInfo::exists(v + "/back"));
    QCOMPARE(readFile(v + "/.settings"), QByteArray("dot"));
    QCOMPARE(readFile(v + "/.state/.inner/x.dat"), QByteArray("X"));
}

void TestDataFolders::takeOverSkipsExistingFolder()
{
    writeFile(m_root + "/5.00.02/config.xml", "older");
    QDir().mkpath(versionDataPath());
    QVERIFY(takeOverPreviousVersionData());
    QVERIFY(!QFileInfo::exists(versionDataPath() + "/config.xml"));

    // Nothing to take over: the folder is still created.
    QDir(m_root).removeRecursively();
    QVERIFY(takeOverPreviousVersionData());
    QVERIFY(QFileInfo(versionDataPath()).isDir());
}

void TestDataFolders::copyKeepsExistingFiles()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("src/a.txt"), "new");
    writeFile(dir.filePath("src/b.txt"), "b");
    writeFile(dir.filePath("dst/a.txt"), "kept");
    copyDirectoryContents(dir.filePath("src"), dir.filePath("dst"));
    QCOMPARE(readFile(dir.filePath("dst/a.txt")), QByteArray("kept"));
    QCOMPARE(readFile(dir.filePath("dst/b.txt")), QByteArray("b"));

    copyDirectoryContents(dir.filePath("missing"), dir.filePath("dst2"));
    QVERIFY(!QFileInfo::exists(dir.filePath("dst2")));
}

void TestDataFolders::copySurvivesLinkCycle()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("src/sub/f.txt"), "f");
    QVERIFY(QFile::link(dir.filePath("src"), dir.filePath("src/sub/loop")));
    copyDirectoryContents(dir.filePath("src"), dir.filePath("dst"));
    QCOMPARE(readFile(dir.filePath("dst/sub/f.txt")), QByteArray("f"));
}

void TestDataFolders::removeDoesNotFollowLinks()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("outside/keep.txt"), "keep");
    writeFile(dir.filePath("tree/a/b/c.txt"), "c");
    writeFile(dir.filePath("tree/.hidden"), "h");
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("tree/a/link")));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), dir.filePath("tree/filelink")));

    removeDirectoryRecursively(dir.filePath("tree"));
    QVERIFY(!QFileInfo::exists(dir.filePath("tree")));
    QCOMPARE(readFile(dir.filePath("outside/keep.txt")), QByteArray("keep"));

    removeDirectoryRecursively(dir.filePath("outside/keep.txt"));
    QVERIFY(!QFileInfo::exists(dir.filePath("outside/keep.txt")));
    removeDirectoryRecursively(dir.filePath("nothing-here")); // no-op
}

void TestDataFolders::ensureDirectory_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("expected");
    QTest::newRow("existing") << "" << true;
    QTest::newRow("nested new") << "x/y/z" << true;
    QTest::newRow("below a file") << "file/sub" << false;
    QTest::newRow("a file") << "file" << false;
}

// Under any umask the folders made are their owner's alone; one that was
// there keeps its mode.
void TestDataFolders::ensureDirectory()
{
    QFETCH(QString, relative);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "x");
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString path = relative.isEmpty() ? dir.path() : dir.filePath(relative);
    const mode_t previous = ::umask(0);
    const bool made = ::ensureDirectory(path);
    ::umask(previous);
    QCOMPARE(made, expected);
    QCOMPARE(QFileInfo(path).isDir(), expected);
    QCOMPARE(modeOf(dir.path()), QStringLiteral("755"));
    if (relative == QLatin1String("x/y/z")) {
        for (const char *made : {"x", "x/y", "x/y/z"})
            QCOMPARE(modeOf(dir.filePath(QLatin1String(made))), QStringLiteral("700"));
    }
}

void TestDataFolders::nativeFilePath()
{
    QTemporaryDir dir;
    QCOMPARE(::nativeFilePath(dir.path() + "/a/./b//c/../d"), dir.path() + "/a/b/d");
    writeFile(dir.filePath("real/f.txt"), "f");
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("alias")));
    QCOMPARE(::nativeFilePath(dir.filePath("alias/f.txt")),
             QFileInfo(dir.filePath("real/f.txt")).canonicalFilePath());
}

MOX_ISOLATED_GUILESS_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
