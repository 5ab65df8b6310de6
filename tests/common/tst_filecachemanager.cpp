/*
 * Exercises FileCacheManager on temporary folders, comparing what it answers with what lies on the
 * disk. Files are either stored through the cache or planted beforehand with chosen times, which
 * is how the tests control the age that eviction goes by. Look-ups go through cachedFileInfo,
 * where an empty path means nothing is served, and through readCopy, which gives "-" for the same.
 * File sizes are small round numbers, so the expected totals and the file that has to make room
 * can be worked out by hand. The last two tests cover the image font bookkeeping and the instance
 * shared by the process.
 */
#include "common/datafolders.h"
#include "common/filecachemanager.h"
#include "isolatedhome.h"
#include "testfiles.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file as an earlier run left it, last accessed secondsAgo.
void plantFile(const QString &path, const QByteArray &data, qint64 secondsAgo)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Written out before the times are set: data still in the buffer would reach the file when it
    // is closed and make the modification time the present again.
    f.flush();
    const QDateTime when = QDateTime::currentDateTime().addSecs(-secondsAgo);
    QVERIFY(f.setFileTime(when, QFileDevice::FileAccessTime));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// What readCachedFile gives: the bytes, or "-" when it serves nothing.
QByteArray readCopy(FileCacheManager &cache, const QString &name, qint64 *size = nullptr,
                    qint64 *modified = nullptr)
{
    // The results go into locals first, so the caller's size and modified change only when a copy
    // was served under the right path.
    QByteArray data;
    qint64 s = -1;
    qint64 m = -1;
    QString path;
    if (!cache.readCachedFile(name, &data, &s, &m, &path))
        return "-";
    // The path handed back must be the one cachePath gives. A mismatch comes back as text that no
    // caller expects, so the caller's comparison fails and shows the path.
    if (path != cache.cachePath(name))
        return "wrong path " + path.toUtf8();
    if (size)
        *size = s;
    if (modified)
        *modified = m;
    return data;
}

} // namespace

class TestFileCacheManager : public QObject
{
    Q_OBJECT

private slots:
    void relativePath_data();
    void relativePath();
    void storeAndRead();
    void storeComparesContent();
    void storeWithTime();
    void namesStayInside_data();
    void namesStayInside();
    void writeFailure();
    void lookupAnswersWhatIsThereNow();
    void disabled();
    void startupScanAndGrace();
    void lookupRefreshesEntry_data();
    void lookupRefreshesEntry();
    void indexFollowsLookupsRemovalAndClear();
    void clearStaysInside();
    void linksOnTheWay_data();
    void linksOnTheWay();
    void imageFontLookups();
    void processInstance();
};

// An empty second column means the name is refused. Leading parent steps are made harmless
// instead: "..\\..\\x.png" becomes "_/_/x.png", with backslashes taken as separators. At the end
// of a name there is no file left to name, so "img/.." is refused.
void TestFileCacheManager::relativePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("relative");
    QTest::newRow("wpk") << "wpk://app/img/a.png"
                         << "__wpk__/app/img/a.png";
    QTest::newRow("drive") << "C:\\x\\y.png"
                           << "C/x/y.png";
    QTest::newRow("parent") << "../up.png"
                            << "_/up.png";
    QTest::newRow("parents backslash") << "..\\..\\x.png"
                                       << "_/_/x.png";
    QTest::newRow("plain") << "a.png"
                           << "a.png";
    QTest::newRow("dot folder") << "./a.png"
                                << "a.png";
    QTest::newRow("dots in folder name") << "a..b/c.png"
                                         << "a_b/c.png";
    QTest::newRow("WPK is not the scheme") << "WPK://a.png"
                                           << "WPK//a.png";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    QTest::newRow("parent as file") << ".."
                                    << "";
    QTest::newRow("trailing parent") << "img/.."
                                     << "";
    // A leading "./" is dropped, as in the row "dot folder", but the same step further in makes
    // the whole name refused.
    QTest::newRow("dot inside") << "img/./a.png"
                                << "";
    QTest::newRow("folder only") << "img/"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFileCacheManager::relativePath()
{
    QFETCH(QString, name);
    QFETCH(QString, relative);
    QCOMPARE(FileCacheManager::cacheRelativePath(name), relative);
}

void TestFileCacheManager::storeAndRead()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.filePath("ftcache"));
    QVERIFY(cache.isEnabled());
    // A name that is not cached gives a QFileInfo without a path, not one that points at a missing
    // file. The other tests rely on this to tell "not served".
    QCOMPARE(cache.cachedFileInfo("wpk://app/a.png").filePath(), QString());

    QCOMPARE(cache.storeFile("wpk://app/a.png", "PNGDATA"), int(FileCacheManager::Stored));
    QCOMPARE(readFile(cache.folder() + "/__wpk__/app/a.png"), QByteArray("PNGDATA"));
    QCOMPARE(cache.cachedFileData("wpk://app/a.png"), QByteArray("PNGDATA"));
    QCOMPARE(cache.cachedFileInfo("wpk://app/a.png").size(), 7);
    QCOMPARE(cache.totalSize(), 7);
    QCOMPARE(cache.fileCount(), 1);

    QCOMPARE(cache.storeFile("b.txt", "12345"), int(FileCacheManager::Stored));
    // The 7 bytes of "PNGDATA" and the 5 of "12345".
    QCOMPARE(cache.totalSize(), 12);

    // A new instance rebuilds the index from the folder.
    FileCacheManager again(dir.filePath("ftcache"));
    QCOMPARE(again.totalSize(), 12);
    QCOMPARE(again.fileCount(), 2);
    QCOMPARE(again.cachedFileData("b.txt"), QByteArray("12345"));
    // Replacing a file found by the scan counts it once.
    QCOMPARE(again.storeFile("wpk://app//a.png", "OTHER!!"), int(FileCacheManager::Stored));
    // "OTHER!!" has 7 bytes like the content it replaces, so the total is 12 - 7 + 7. The name is
    // spelled with a double slash this time and must still reach the same entry; a second entry
    // would make the count 3 and the total 19.
    QCOMPARE(again.totalSize(), 12);
    QCOMPARE(again.fileCount(), 2);
}

void TestFileCacheManager::storeComparesContent()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.path());
    QCOMPARE(cache.storeFile("a.png", "AAAA"), int(FileCacheManager::Stored));
    const QString path = cache.cachePath("a.png");
    // An hour back, so that a rewrite would show as a newer modification time. The comparison
    // below is in whole seconds, and a file written twice within one second would look untouched.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        // ReadWrite keeps the content, where WriteOnly alone would empty the file and the next
        // store would find something else to compare. The block closes the file before that store.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    // Same content: nothing written.
    QCOMPARE(cache.storeFile("a.png", "AAAA"), int(FileCacheManager::AlreadyCached));
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // Same size, other content: replaced, and counted once.
    QCOMPARE(cache.storeFile("a.png", "BBBB"), int(FileCacheManager::Stored));
    QCOMPARE(readFile(path), QByteArray("BBBB"));
    QCOMPARE(cache.totalSize(), 4);
    QCOMPARE(cache.fileCount(), 1);
}

void TestFileCacheManager::storeWithTime()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.path());
    const qint64 t1 = 1700000000;
    // The size and the time are passed in beside the bytes, and these two decide whether the copy
    // is still good. The bytes themselves are not compared, unlike in storeFile.
    QCOMPARE(cache.storeFileWithTime("f.bin", 3, t1, "abc"), int(FileCacheManager::Stored));
    const QString path = cache.cachePath("f.bin");
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), t1);
    // The access time says when it was written, for the next start's index.
    QVERIFY(qAbs(QFileInfo(path).lastRead().secsTo(QDateTime::currentDateTime())) < 60);

    // Same time and size: kept, even with other bytes.
    QCOMPARE(cache.storeFileWithTime("f.bin", 3, t1, "xyz"), int(FileCacheManager::AlreadyCached));
    QCOMPARE(readFile(path), QByteArray("abc"));

    // Another time: rewritten with that time.
    QCOMPARE(cache.storeFileWithTime("f.bin", 3, t1 + 60, "xyz"), int(FileCacheManager::Stored));
    QCOMPARE(readFile(path), QByteArray("xyz"));
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), t1 + 60);
    // The second content is as long as the first, so a rewrite that failed to take off the old
    // size would show as 6.
    QCOMPARE(cache.totalSize(), 3);
}

void TestFileCacheManager::namesStayInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "..";
    QTest::newRow("absolute") << "/outside/victim.txt";
    QTest::newRow("trailing parent") << "sub/..";
    QTest::newRow("dot") << ".";
}

void TestFileCacheManager::namesStayInside()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("outside"));
    plantFile(dir.filePath("outside/victim.txt"), "keep", 0);
    FileCacheManager cache(dir.filePath("cache"));
    // A refused name is reported as WriteFailed, the same result as for a write that could not be
    // done.
    QCOMPARE(cache.storeFile(name, "evil"), int(FileCacheManager::WriteFailed));
    QCOMPARE(cache.cachedFileInfo(name).filePath(), QString());
    QCOMPARE(readFile(dir.filePath("outside/victim.txt")), QByteArray("keep"));
    QCOMPARE(cache.fileCount(), 0);
    // Lists plain files directly in the temporary folder, which is the parent of the cache folder.
    // A name such as ".." taken literally would lead there. The folders "outside" and "cache" are
    // not listed by this filter.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestFileCacheManager::writeFailure()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.path());
    QCOMPARE(cache.storeFile("plain", "x"), int(FileCacheManager::Stored));
    // "plain" is a file, so no folder of that name can hold the next one.
    QCOMPARE(cache.storeFile("plain/inner.png", "data"), int(FileCacheManager::WriteFailed));
    // The failed store must leave the index alone: one file, holding the single byte "x".
    QCOMPARE(cache.fileCount(), 1);
    QCOMPARE(cache.totalSize(), 1);
}

// Each look-up answers from the file as it is at that moment: a copy
// rewritten, replaced by a folder or by a link after an earlier look-up.
void TestFileCacheManager::lookupAnswersWhatIsThereNow()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.filePath("cache"));
    QCOMPARE(cache.storeFileWithTime("sub/a.bin", 3, 1700000000, "abc"),
             int(FileCacheManager::Stored));
    QFileInfo info = cache.cachedFileInfo("sub/a.bin");
    QVERIFY(info.isFile());
    QCOMPARE(info.size(), 3);
    QCOMPARE(info.lastModified().toSecsSinceEpoch(), 1700000000);
    qint64 size = -1;
    qint64 modified = -1;
    QCOMPARE(readCopy(cache, "sub/a.bin", &size, &modified), QByteArray("abc"));
    QCOMPARE(size, 3);
    QCOMPARE(modified, 1700000000);

    const QString path = cache.cachePath("sub/a.bin");
    // Written past the cache, with 5 bytes instead of 3 and the present time. An answer taken from
    // what the store had noted would still give size 3 and the time 1700000000.
    plantFile(path, "abcde", 0);
    info = cache.cachedFileInfo("sub/a.bin");
    QCOMPARE(info.size(), 5);
    QVERIFY(info.lastModified().toSecsSinceEpoch() > 1700000000);
    QCOMPARE(readCopy(cache, "sub/a.bin", &size, &modified), QByteArray("abcde"));
    QCOMPARE(size, 5);
    QCOMPARE(modified, info.lastModified().toSecsSinceEpoch());

    QVERIFY(QFile::remove(path));
    // A folder now bears the name of the copy. It exists, but it is not a file that can be served.
    QVERIFY(QDir().mkpath(path));
    QCOMPARE(cache.cachedFileInfo("sub/a.bin").filePath(), QString());
    QCOMPARE(readCopy(cache, "sub/a.bin"), QByteArray("-"));

    // The folder has to go first, since QFile::link does not replace something that has the name
    // already.
    QVERIFY(QDir(path).removeRecursively());
    plantFile(dir.filePath("outside.bin"), "out", 0);
    QVERIFY(QFile::link(dir.filePath("outside.bin"), path));
    QCOMPARE(cache.cachedFileInfo("sub/a.bin").filePath(), QString());
    QCOMPARE(readCopy(cache, "sub/a.bin"), QByteArray("-"));

    // A pipe in the copy's place is no copy, and is not waited on.
    QVERIFY(QFile::remove(path));
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a look-up that opened it that way would hang the test rather than fail it.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(cache.cachedFileInfo("sub/a.bin").filePath(), QString());
    QCOMPARE(readCopy(cache, "sub/a.bin"), QByteArray("-"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(readCopy(cache, "sub/a.bin"), QByteArray("-"));
    QCOMPARE(readCopy(cache, "missing/a.bin"), QByteArray("-"));
}

void TestFileCacheManager::disabled()
{
    QTemporaryDir dir;
    plantFile(dir.filePath("file"), "x", 0);
    // The parent of this cache folder is a plain file, so the folder cannot be created, not even
    // by root, whom file modes would not stop. That is what leaves the cache disabled.
    FileCacheManager cache(dir.filePath("file/cache"));
    QVERIFY(!cache.isEnabled());
    QCOMPARE(cache.storeFile("a.png", "data"), int(FileCacheManager::Disabled));
    QCOMPARE(cache.storeFileWithTime("a.png", 4, 1, "data"), int(FileCacheManager::Disabled));
    QCOMPARE(cache.cachedFileInfo("a.png").filePath(), QString());
    QCOMPARE(cache.cachedFileData("a.png"), QByteArray());

    // The image font bookkeeping does not need the folder: one registration and one end still give
    // the signal while the cache is disabled.
    QSignalSpy ended(&cache, &FileCacheManager::allImageFontLookupEnded);
    cache.registerImageFontLookup(1);
    cache.unregisterImageFontLookup(1, "icons", "Fam", "Regular");
    QCOMPARE(ended.count(), 1);
}

void TestFileCacheManager::startupScanAndGrace()
{
    QTemporaryDir dir;
    const QByteArray kb(1000, 'x');
    plantFile(dir.filePath("c/old.bin"), kb, 3600);
    // One second short of the 300 s of grace, to test close to the boundary.
    plantFile(dir.filePath("c/sub/recent.bin"), kb, 299);
    plantFile(dir.filePath("c/new.bin"), kb, 0);
    // Over the limit: only the file untouched for more than 300 s goes.
    FileCacheManager cache(dir.filePath("c"), 1500);
    QVERIFY(!QFileInfo::exists(dir.filePath("c/old.bin")));
    QVERIFY(QFileInfo::exists(dir.filePath("c/sub/recent.bin")));
    QVERIFY(QFileInfo::exists(dir.filePath("c/new.bin")));
    // The scan finds 3000 bytes against a limit of 1500. Removing old.bin leaves 2000, still over
    // the limit, and that is accepted because both remaining files are within the grace period.
    QCOMPARE(cache.totalSize(), 2000);
    QCOMPARE(cache.fileCount(), 2);
}

void TestFileCacheManager::lookupRefreshesEntry_data()
{
    QTest::addColumn<bool>("byRead");
    QTest::newRow("information") << false;
    QTest::newRow("read") << true;
}

void TestFileCacheManager::lookupRefreshesEntry()
{
    QFETCH(bool, byRead);
    QTemporaryDir dir;
    const QByteArray kb(1000, 'x');
    plantFile(dir.filePath("c/a.bin"), kb, 4000);
    plantFile(dir.filePath("c/b.bin"), kb, 3000);
    // The 2000 bytes planted fit into 2500, so the start removes nothing although both files are
    // far older than the grace period. Age matters only once the limit is exceeded.
    FileCacheManager cache(dir.filePath("c"), 2500);
    QCOMPARE(cache.fileCount(), 2);

    // a is the oldest until it is looked up; then b is evicted first.
    if (byRead)
        QCOMPARE(readCopy(cache, "a.bin"), kb);
    else
        QVERIFY(!cache.cachedFileInfo("a.bin").filePath().isEmpty());
    QCOMPARE(cache.storeFile("c.bin", kb), int(FileCacheManager::Stored));
    QVERIFY(QFileInfo::exists(dir.filePath("c/a.bin")));
    QVERIFY(!QFileInfo::exists(dir.filePath("c/b.bin")));
    // Storing c.bin brought the total to 3000, and taking out one file of 1000 was enough to get
    // below 2500.
    QCOMPARE(cache.totalSize(), 2000);

    // A file deleted behind the cache's back is dropped from the index.
    QVERIFY(QFile::remove(dir.filePath("c/a.bin")));
    QCOMPARE(cache.cachedFileInfo("a.bin").filePath(), QString());
}

void TestFileCacheManager::indexFollowsLookupsRemovalAndClear()
{
    QTemporaryDir dir;
    const QByteArray kb(1000, 'x');
    plantFile(dir.filePath("c/a.bin"), kb, 4000);
    plantFile(dir.filePath("c/b.bin"), kb, 3000);
    plantFile(dir.filePath("c/d.bin"), kb, 3500);
    // Three files of 1000 fit into 3500 and a fourth does not, so each store beyond three must
    // evict one. By the planted times b is the newest of the three and would go last; it goes
    // first below because a and d are looked up before the store.
    FileCacheManager cache(dir.filePath("c"), 3500);
    QCOMPARE(cache.fileCount(), 3);

    // Looked up again and again, a file keeps one entry, the newest.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!cache.cachedFileInfo("a.bin").filePath().isEmpty());
    QVERIFY(!cache.cachedFileInfo("d.bin").filePath().isEmpty());
    QCOMPARE(cache.fileCount(), 3);
    // b, untouched, is the one that makes room.
    QCOMPARE(cache.storeFile("e.bin", kb), int(FileCacheManager::Stored));
    QVERIFY(!QFileInfo::exists(dir.filePath("c/b.bin")));
    QVERIFY(QFileInfo::exists(dir.filePath("c/a.bin")));
    QVERIFY(QFileInfo::exists(dir.filePath("c/d.bin")));
    QCOMPARE(cache.fileCount(), 3);

    // A removed file leaves the index; stored again, it has one entry.
    QVERIFY(cache.removeFile(cache.cachePath("a.bin")));
    QCOMPARE(cache.fileCount(), 2);
    // The file is already gone, so the second call has nothing to remove and says so.
    QVERIFY(!cache.removeFile(cache.cachePath("a.bin")));
    QCOMPARE(cache.storeFile("a.bin", kb), int(FileCacheManager::Stored));
    QVERIFY(!cache.cachedFileInfo("a.bin").filePath().isEmpty());
    // d and e were left, and a makes three. An entry of a that outlived its removal would make
    // this 4.
    QCOMPARE(cache.fileCount(), 3);

    // After a clear nothing old is found or counted.
    cache.clear();
    QCOMPARE(cache.fileCount(), 0);
    // d.bin was cached until the clear, so this look-up would find it if either the file or its
    // entry had been left behind.
    QCOMPARE(cache.cachedFileInfo("d.bin").filePath(), QString());
    QCOMPARE(cache.storeFile("d.bin", kb), int(FileCacheManager::Stored));
    QVERIFY(!cache.cachedFileInfo("d.bin").filePath().isEmpty());
    QCOMPARE(cache.fileCount(), 1);
}

void TestFileCacheManager::clearStaysInside()
{
    QTemporaryDir dir;
    plantFile(dir.filePath("outside/keep.txt"), "keep", 0);
    FileCacheManager cache(dir.filePath("c"));
    QCOMPARE(cache.storeFile("wpk://app/deep/a.png", "a"), int(FileCacheManager::Stored));
    QCOMPARE(cache.storeFile("b.png", "b"), int(FileCacheManager::Stored));
    // One link leads to a folder and lies at the top, the other leads to a file and lies one level
    // down, in the folder that the first store above created. Clearing has to remove the links
    // themselves; following either would delete keep.txt.
    QVERIFY(QFile::link(dir.filePath("outside"), cache.folder() + "/linked"));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), cache.folder() + "/__wpk__/f"));

    cache.clear();
    QCOMPARE(cache.totalSize(), 0);
    QCOMPARE(cache.fileCount(), 0);
    QVERIFY(QFileInfo(cache.folder()).isDir());
    // Hidden and System are included so that leftovers such as dot files or links with a missing
    // target are listed too.
    QCOMPARE(QDir(cache.folder())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList());
    QCOMPARE(readFile(dir.filePath("outside/keep.txt")), QByteArray("keep"));

    // The clear keeps the cache folder itself, so the cache can be used again at once.
    QCOMPARE(cache.storeFile("b.png", "b"), int(FileCacheManager::Stored));
}

// Each lookup looks at the folders on the way again: a folder that became a
// link out after an earlier lookup is refused, a link that stays inside
// still serves.
void TestFileCacheManager::linksOnTheWay_data()
{
    // link is relative to the cache folder and is what gets replaced; target is relative to the
    // temporary folder. An empty link leaves everything as stored.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("served");
    QTest::newRow("plain folders") << QString() << QString() << "a/b/c.png" << true;
    QTest::newRow("folder links out") << "a"
                                      << "outside"
                                      << "a/b/c.png" << false;
    QTest::newRow("deeper folder links out") << "a/b"
                                             << "outside"
                                             << "a/b/c.png" << false;
    // Here a/b/c.png leads to cache/real/b/c.png, so the bytes served are the "in" planted there
    // and not the "mine" stored under that name.
    QTest::newRow("folder links inside") << "a"
                                         << "cache/real"
                                         << "a/b/c.png" << true;
    QTest::newRow("file links out") << "a/b/c.png"
                                    << "outside/b/c.png"
                                    << "a/b/c.png" << false;
    QTest::newRow("missing folder below a link out") << "a"
                                                     << "outside"
                                                     << "a/new/c.png" << false;
    // Being inside the cache helps a folder link, but not a link in the place of the copy itself:
    // that is refused wherever it points.
    QTest::newRow("file links inside") << "a/b/c.png"
                                       << "cache/real/b/c.png"
                                       << "a/b/c.png" << false;
    QTest::newRow("cache folder became a link") << "."
                                                << "outside"
                                                << "b/c.png" << false;
}

void TestFileCacheManager::linksOnTheWay()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(bool, served);
    QTemporaryDir dir;
    plantFile(dir.filePath("outside/b/c.png"), "out", 0);
    plantFile(dir.filePath("cache/real/b/c.png"), "in", 0);
    FileCacheManager cache(dir.filePath("cache"));
    QCOMPARE(cache.storeFile("a/b/c.png", "mine"), int(FileCacheManager::Stored));
    QCOMPARE(cache.storeFile("b/c.png", "also mine"), int(FileCacheManager::Stored));
    // Both kinds of look-up succeed before anything is replaced, so that an answer remembered from
    // here would be wrong afterwards and show up.
    QVERIFY(!cache.cachedFileInfo("a/b/c.png").filePath().isEmpty());
    QCOMPARE(readCopy(cache, "a/b/c.png"), QByteArray("mine"));
    if (!link.isEmpty()) {
        // For the row with ".", cleanPath turns the folder plus "/." into the folder itself, so
        // the whole cache folder is what gets replaced by a link.
        const QString at = QDir::cleanPath(cache.folder() + QLatin1Char('/') + link);
        QVERIFY(QFileInfo(at).isDir() ? QDir(at).removeRecursively() : QFile::remove(at));
        QVERIFY(QFile::link(dir.filePath(target), at));
    }
    // cachePath follows the same rule as the look-ups and gives an empty path when the way leads
    // out.
    QCOMPARE(!cache.cachePath(name).isEmpty(), served);
    QCOMPARE(!cache.cachedFileInfo(name).filePath().isEmpty(), served);
    // The same rule when the copy is read, whatever the first look-up found.
    const QByteArray expected = !served ? "-" : target.isEmpty() ? "mine" : "in";
    QCOMPARE(readCopy(cache, name), expected);
    QCOMPARE(readCopy(cache, name), expected);
    QCOMPARE(readFile(dir.filePath("outside/b/c.png")), QByteArray("out"));
}

void TestFileCacheManager::imageFontLookups()
{
    QTemporaryDir dir;
    FileCacheManager cache(dir.path());
    QSignalSpy ended(&cache, &FileCacheManager::allImageFontLookupEnded);

    QVERIFY(cache.imageFontLookupPending(4)); // never registered
    // Registrations are counted for each connection. Two are made, so the first end leaves one
    // open and sends no signal; the second brings the count to none, and the signal carries the
    // connection's number, 4.
    cache.registerImageFontLookup(4);
    cache.registerImageFontLookup(4);
    cache.unregisterImageFontLookup(4, "icons", "IconFam", "Bold");
    QCOMPARE(ended.count(), 0);
    QVERIFY(cache.imageFontLookupPending(4));
    cache.unregisterImageFontLookup(4, "glyphs", "GlyphFam", "");
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 4);
    QVERIFY(!cache.imageFontLookupPending(4));

    // Further calls for the connection are ignored.
    cache.unregisterImageFontLookup(4, "icons", "Other", "Other");
    QCOMPARE(ended.count(), 1);
    QString style;
    QCOMPARE(cache.imageFontEntry(4, "icons", &style), QString("IconFam"));
    QCOMPARE(style, QString("Bold"));
    QCOMPARE(cache.imageFontEntry(4, "missing", &style), QString());
    // style still held "Bold" from the look-up before, so the empty string shows that a miss
    // clears it.
    QCOMPARE(style, QString());
    QCOMPARE(cache.imageFontEntry(5, "icons", &style), QString());

    // An unregistered connection's calls change nothing.
    cache.unregisterImageFontLookup(7, "icons", "F", "S");
    QCOMPARE(ended.count(), 1);
    QCOMPARE(cache.imageFontEntry(7, "icons", &style), QString());

    cache.removeImageFontTable(4);
    QCOMPARE(cache.imageFontEntry(4, "icons", &style), QString());
}

void TestFileCacheManager::processInstance()
{
    FileCacheManager *cache = FileCacheManager::instance();
    QCOMPARE(cache, FileCacheManager::instance());
    QVERIFY(cache->isEnabled());
    // Compared in canonical form, so that links on the way to the cache folder make no difference.
    // canonicalFilePath gives an empty string for a path that does not exist, so the folder must
    // have been created by now.
    QCOMPARE(cache->folder(), QFileInfo(fileTransferCachePath()).canonicalFilePath());
    QVERIFY(cache->folder().startsWith(
        QFileInfo(qEnvironmentVariable("XDG_CACHE_HOME")).canonicalFilePath()));
}

MOX_ISOLATED_GUILESS_MAIN(TestFileCacheManager)
#include "tst_filecachemanager.moc"
