/*
 * Runs the updater's file helpers against throwaway folders: saving user-changed files, removing
 * and copying trees, probing for write access, judging links, unpacking archives, and preparing
 * restart arguments. A test builds a small tree, calls the real function with UTF-8 paths, then
 * compares the return value with what is left on disk, often through snapshot(), which maps
 * relative paths to contents. Table-driven tests get their rows from the slot of the same name
 * ending in _data. The tests share one log file, set up in initTestCase() before the first of them
 * runs; otherwise they work in folders of their own. Cases that need a full disk mount a small
 * file system and are skipped where that is impossible.
 */
#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"
#include "fileutils.h"
#include "log.h"
#include "pathlist.h"
#include "treehelpers.h"
#include "update.h"

#include <QTemporaryDir>

#include <memory>

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modifiedFilesAreKept();
    void modifiedFilesNeverLeaveTheUpdate();
    void checksumListLines();
    void removeTreeKeepsExclusions();
    void copyTree();
    void failedCopyKeepsTheTarget_data();
    void failedCopyKeepsTheTarget();
    void copyNeverFollowsLinkedFolders_data();
    void copyNeverFollowsLinkedFolders();
    void writableProbe();
    void restartArguments_data();
    void restartArguments();
    void passwordsMasked_data();
    void passwordsMasked();
    void linkContainment_data();
    void linkContainment();
    void unzipMember();
    void unzipRefusesEscapes_data();
    void unzipRefusesEscapes();
    void unzipRefusesSpecialFiles_data();
    void unzipRefusesSpecialFiles();
    void unzipWithinTheFreeSpace_data();
    void unzipWithinTheFreeSpace();
    void pathList();

private:
    // Lives as long as the test object, because tests read log.txt back from it. Its contents
    // accumulate over the run, so a test that counts lines must first note where its own part
    // begins.
    QTemporaryDir m_logDir;
};

void TestFileUtils::initTestCase()
{
    // Qt Test calls this slot before the others, so the log destination and level are in place
    // before the first helper under test runs.
    QVERIFY(m_logDir.isValid());
    qputenv("LOG_OUTPUT", m_logDir.filePath("log.txt").toLocal8Bit());
    logSetLevel(LogLevel::Debug);
}

void TestFileUtils::modifiedFilesAreKept()
{
    QTemporaryDir dir;
    const QString install = dir.filePath("inst");
    const QString update = dir.filePath("update");
    QVERIFY(writeTestFile(install + "/bin/same.txt", "same"));
    QVERIFY(writeTestFile(install + "/etc/user.cfg", "shipped"));
    // A file that is on the list but no longer on disk must not turn the result into a failure:
    // the call below still has to return 0.
    QVERIFY(writeTestFile(install + "/lib/gone.txt", "listed, then removed by the user"));
    // The list has to be written between the shipped state and the changes. Made earlier it would
    // miss files, made later it would record the user's version as the shipped one.
    QVERIFY(writeChecksumList(install));
    QVERIFY(QFile::remove(install + "/lib/gone.txt"));
    QVERIFY(writeTestFile(install + "/etc/user.cfg", "changed by the user"));
    QVERIFY(writeTestFile(update + "/etc/user.cfg", "new version"));

    QCOMPARE(check_modified_files(install.toUtf8(), update.toUtf8(),
                                  (install + "/etc/checksummox").toUtf8()),
             0);
    const QStringList kept = QDir(update + "/etc").entryList({"user.cfg.modified.*"});
    QCOMPARE(kept.size(), 1);
    // The suffix is a date and a time joined by dashes, in digit groups of 4-2-2-2-2-2, with
    // nothing after the seconds.
    QVERIFY(
        QRegularExpression("^user\\.cfg\\.modified\\.\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$")
            .match(kept.first())
            .hasMatch());
    QCOMPARE(readTestFile(update + "/etc/" + kept.first()), QByteArray("changed by the user"));
    // The user's file stays in place until the new version replaces it.
    QCOMPARE(readTestFile(install + "/etc/user.cfg"), QByteArray("changed by the user"));
    QCOMPARE(readTestFile(update + "/etc/user.cfg"), QByteArray("new version"));
    // same.txt still matches its digest, so no copy of it may appear. The listing is also empty
    // when update/bin was never created.
    QVERIFY(QDir(update + "/bin").entryList(QDir::Files).isEmpty());

    // A list that cannot be found and an update folder that does not exist are both reported as
    // -1, unlike the missing listed file above.
    QCOMPARE(check_modified_files(install.toUtf8(), update.toUtf8(),
                                  (install + "/etc/missing").toUtf8()),
             -1);
    QCOMPARE(check_modified_files(install.toUtf8(), dir.filePath("nope").toUtf8(),
                                  (install + "/etc/checksummox").toUtf8()),
             -1);
}

// The update folder holds a link that reads as inside but climbs two levels
// out on disk: the user's changed file must not be saved through it.
void TestFileUtils::modifiedFilesNeverLeaveTheUpdate()
{
    QTemporaryDir dir;
    const QString install = dir.filePath("inst");
    const QString update = dir.filePath("dl/update");
    const QString outside = dir.filePath("outside");
    QVERIFY(writeTestFile(install + "/etc/lang/user.cfg", "shipped"));
    QVERIFY(writeChecksumList(install));
    QVERIFY(writeTestFile(install + "/etc/lang/user.cfg", "changed by the user"));
    QVERIFY(QDir().mkpath(update + "/etc"));
    QVERIFY(QDir().mkpath(outside));
    // Read as text from etc, the target ../t/t/../../outside cancels out to update/outside. On
    // disk t is the update folder itself, so both steps through t stay there, and the two ".."
    // then lead to dl and on to the temporary folder, where "outside" lies.
    QVERIFY(QFile::link(".", update + "/t"));
    QVERIFY(QFile::link("../t/t/../../outside", update + "/etc/lang"));

    QCOMPARE(check_modified_files(install.toUtf8(), update.toUtf8(),
                                  (install + "/etc/checksummox").toUtf8()),
             -1);
    // Failing is not enough: the changed file must neither have been written through the link nor
    // have been taken away from the installation.
    QVERIFY(QDir(outside).isEmpty());
    QCOMPARE(readTestFile(install + "/etc/lang/user.cfg"), QByteArray("changed by the user"));
}

void TestFileUtils::checksumListLines()
{
    QTemporaryDir dir;
    const QString install = dir.filePath("inst");
    const QString update = dir.filePath("update");
    QVERIFY(writeTestFile(install + "/a", "alpha"));
    QVERIFY(writeTestFile(install + "/b", "beta"));
    QVERIFY(writeTestFile(dir.filePath("outside"), "outside"));
    QVERIFY(QDir().mkpath(update));
    // toHex() gives 32 lower-case characters, the form in which the digest of "a" is listed and
    // accepted below.
    const QByteArray a = QCryptographicHash::hash("alpha", QCryptographicHash::Md5).toHex();
    const QByteArray b = QCryptographicHash::hash("beta", QCryptographicHash::Md5).toHex();
    QByteArray list;
    list += a + " *a\r\n";                          // right digest, CR LF: stays
    list += "\n";                                   // empty: ignored
    list += QByteArray(32, '0') + " *\n";           // 33 characters: ignored
    // b holds exactly the text its digest was made from, so only the letter case makes it differ.
    // The comparison is case-sensitive, and a copy is saved although the content is unchanged.
    list += b.toUpper() + "  b\n";                  // upper-case digest: counts as changed
    list += QByteArray(32, '0') + "  ../outside\n"; // outside the installation: ignored
    QVERIFY(writeTestFile(install + "/etc/checksummox", list));

    QCOMPARE(check_modified_files(install.toUtf8(), update.toUtf8(),
                                  (install + "/etc/checksummox").toUtf8()),
             0);
    // One saved file in total shows that "a" matched despite its CR LF ending, since a stray CR
    // taken into the name or digest would not give this result.
    QCOMPARE(QDir(update).entryList(QDir::Files).size(), 1);
    QVERIFY(QDir(update).entryList(QDir::Files).first().startsWith("b.modified."));
    QVERIFY(QDir(dir.path()).entryList({"outside.modified.*"}).isEmpty());
}

void TestFileUtils::removeTreeKeepsExclusions()
{
    QTemporaryDir dir;
    const QString install = dir.filePath("inst");
    QVERIFY(writeTestFile(install + "/bin/a", "a"));
    QVERIFY(writeTestFile(install + "/bin/sub/b", "b"));
    QVERIFY(writeTestFile(install + "/todeleteonreboot/locked/c", "c"));
    QVERIFY(writeTestFile(install + "/top", "t"));
    // Named byte arrays keep the pointers given to append() valid through the call. A temporary
    // would be gone by the end of its statement.
    const QByteArray installPath = install.toUtf8();
    const QByteArray reboot = (install + "/todeleteonreboot").toUtf8();
    PathList exclusions;
    // Excluding the root keeps only the folder itself, not its contents: bin and top still go.
    // Excluding todeleteonreboot also keeps what lies below it, down to locked/c.
    exclusions.append(installPath.constData());
    exclusions.append(reboot.constData());

    // 1 means the tree was handled, even though excluded parts remain. The last call in this test
    // gives 0, for a folder that is already gone.
    QCOMPARE(kmv_rmdirs_ext(installPath, &exclusions), 1);
    QVERIFY(QFileInfo(install).isDir());
    // The map's keys come out sorted, so the expected list can be written in a fixed order.
    QCOMPARE(snapshot(install).keys(), QStringList({"todeleteonreboot", "todeleteonreboot/locked",
                                                    "todeleteonreboot/locked/c"}));

    // Without a list nothing is held back, so the root folder disappears too.
    QCOMPARE(kmv_rmdirs_ext(installPath, nullptr), 1);
    QVERIFY(!QFileInfo::exists(install));
    QCOMPARE(kmv_rmdirs_ext(installPath, nullptr), 0);
}

void TestFileUtils::copyTree()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    QVERIFY(writeTestFile(src + "/a.txt", "a"));
    QVERIFY(writeTestFile(src + "/z/deep/b.txt", "b"));
    // The execute bit is set on the source so that the check on dst/a.txt further down can tell
    // whether permissions were carried over with the content.
    QVERIFY(QFile::setPermissions(src + "/a.txt",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::link("a.txt", src + "/link"));
    QVERIFY(QDir().mkpath(dst));
    // A link in the destination is replaced, not written through.
    QVERIFY(writeTestFile(dir.filePath("victim"), "victim"));
    QVERIFY(QFile::link(dir.filePath("victim"), dst + "/a.txt"));

    const int result = recursive_copy(src.toUtf8(), dst.toUtf8());
    // Which of the two success values comes back depends on whether the last entry handled was a
    // folder, and the order in which a folder lists its entries is not fixed. Callers should test
    // for -1, not for non-zero.
    QVERIFY(result == 0 || result == 1);
    QCOMPARE(snapshot(dst), snapshot(src));
    QVERIFY(QFileInfo(dst + "/a.txt").isExecutable());
    QCOMPARE(readTestFile(dir.filePath("victim")), QByteArray("victim"));

    // The last entry being a folder gives 1.
    const QString onlyDir = dir.filePath("onlydir");
    QVERIFY(QDir().mkpath(onlyDir + "/sub"));
    // The destination folder must already exist. The same call succeeds once mkpath() has made it.
    QCOMPARE(recursive_copy(onlyDir.toUtf8(), dir.filePath("onlydir-copy").toUtf8()), -1);
    QVERIFY(QDir().mkpath(dir.filePath("onlydir-copy")));
    QCOMPARE(recursive_copy(onlyDir.toUtf8(), dir.filePath("onlydir-copy").toUtf8()), 1);

    // A failure deep inside a subfolder fails the whole copy.
    const QString bad = dir.filePath("bad");
    // A file meets a folder of the same name one level down, so the error arises in the copy of
    // "sub" and has to be passed up to the outermost call.
    QVERIFY(writeTestFile(bad + "/sub/clash", "file"));
    const QString badDst = dir.filePath("bad-dst");
    QVERIFY(QDir().mkpath(badDst + "/sub/clash"));
    QCOMPARE(recursive_copy(bad.toUtf8(), badDst.toUtf8()), -1);
    QCOMPARE(recursive_copy(dir.filePath("missing").toUtf8(), badDst.toUtf8()), -1);
}

void TestFileUtils::failedCopyKeepsTheTarget_data()
{
    QTest::addColumn<QString>("kind");
    // Opened, then unreadable: a folder read as a file.
    QTest::newRow("source fails on reading") << "unreadable";
    QTest::newRow("disk full") << "full";
}

// A copy that fails part of the way leaves the file it was to replace as it
// was, and nothing beside it.
void TestFileUtils::failedCopyKeepsTheTarget()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The target has a folder to itself, with the source outside it, so the listing at the end
    // shows anything the failed copy left beside the target.
    const QString target = dir.filePath("disk/target.txt");
    QVERIFY(QDir().mkpath(dir.filePath("disk")));
    // Declared after dir and therefore destroyed before it, so the disk object is gone by the time
    // the temporary folder is deleted.
    std::unique_ptr<SmallDisk> disk;
    QString source = dir.filePath("source");
    if (kind == "full") {
        disk = std::make_unique<SmallDisk>(dir.filePath("disk"), "1m");
        if (!disk->isMounted())
            QSKIP(qPrintable("no small file system can be mounted here: " + disk->error()));
        // 4 << 20 is 4194304 bytes, four times the size of the disk, so the copy must run out of
        // room part of the way.
        QVERIFY(writeTestFile(source, QByteArray(4 << 20, 'n')));
    } else {
        QVERIFY(QDir().mkpath(source));
    }
    // Written only after the mount, which would otherwise hide the file beneath it.
    QVERIFY(writeTestFile(target, "previous"));

    // The log already holds lines from earlier tests. Remembering its size lets the check look
    // only at what this copy adds.
    const qsizetype logged = readTestFile(m_logDir.filePath("log.txt")).size();
    QCOMPARE(copy_file(source.toUtf8(), target.toUtf8()), -1);
    QCOMPARE(readTestFile(target), QByteArray("previous"));
    // The copy line is written on failure too, between the two error lines.
    const QList<QByteArray> lines =
        readTestFile(m_logDir.filePath("log.txt")).mid(logged).split('\n');
    // Three log lines give four pieces, because split() returns an empty one after the final
    // newline.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(0).contains("ERROR") && lines.at(0).contains(":: Error: " + source.toUtf8()),
             lines.at(0));
    QVERIFY2(lines.at(1).contains(":: Copy " + source.toUtf8() + " to " + target.toUtf8()),
             lines.at(1));
    QVERIFY2(lines.at(2).contains(":: Error: " + target.toUtf8() + ": "), lines.at(2));
    // Hidden and system entries are listed as well, so a leftover partial file with a leading dot,
    // or a dangling link, would show up here.
    QCOMPARE(QDir(dir.filePath("disk"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"target.txt"});
}

void TestFileUtils::copyNeverFollowsLinkedFolders_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("absolute link") << true;
    QTest::newRow("relative link") << false;
}

// A link left where the new version has a real folder (in the folder the
// update never empties) is replaced by that folder, never copied into.
void TestFileUtils::copyNeverFollowsLinkedFolders()
{
    QFETCH(bool, absolute);
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    const QString outside = dir.filePath("outside");
    QVERIFY(writeTestFile(src + "/todeleteonreboot/x/f", "new"));
    // Same file name as in the new version but different content: copying through the link would
    // overwrite it and change the snapshot.
    QVERIFY(writeTestFile(outside + "/f", "outside's own"));
    QVERIFY(QDir().mkpath(dst + "/todeleteonreboot"));
    // The relative target is resolved from dst/todeleteonreboot: one step up is dst, two are the
    // temporary folder, which holds "outside".
    QVERIFY(QFile::link(absolute ? outside : "../../outside", dst + "/todeleteonreboot/x"));
    const QMap<QString, QByteArray> before = snapshot(outside);

    QVERIFY(recursive_copy(src.toUtf8(), dst.toUtf8()) != -1);
    QCOMPARE(snapshot(outside), before);
    QCOMPARE(snapshot(dst), snapshot(src));
}

void TestFileUtils::writableProbe()
{
    QTemporaryDir dir;
    // 0 means writable. The probe works by creating an entry named .twrdirtp, which must be gone
    // again afterwards.
    QCOMPARE(kmv_check_moxdir_access(dir.path().toUtf8()), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(".twrdirtp")));
    // With the probe's name already taken by a folder, the answer is -1 even though the folder
    // around it is writable.
    QVERIFY(QDir().mkpath(dir.filePath(".twrdirtp")));
    QCOMPARE(kmv_check_moxdir_access(dir.path().toUtf8()), -1);
    QCOMPARE(kmv_check_moxdir_access(nullptr), -1);
    QCOMPARE(kmv_check_moxdir_access(dir.filePath("missing").toUtf8()), -1);
}

void TestFileUtils::restartArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    // Only ^ separates arguments. An = sign is ordinary text, so --listen=AUTO stays in one piece.
    QTest::newRow("= kept") << "--listen=AUTO^-n" << QStringList{"--listen=AUTO", "-n"};
    QTest::newRow("empty piece dropped") << "a^^b" << QStringList{"a", "b"};
    QTest::newRow("empty") << "" << QStringList{};
    // The leading and trailing ^ each produce an empty piece, and both are dropped, leaving x=1=2
    // alone.
    QTest::newRow("edges") << "^x=1=2^" << QStringList{"x=1=2"};
    // Blanks and quotes pass through unchanged: no shell-like splitting or unquoting takes place.
    QTest::newRow("blanks and quotes")
        << "-u^http://h/a b?x=\"1\"" << QStringList{"-u", "http://h/a b?x=\"1\""};
}

void TestFileUtils::restartArguments()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QStringList got;
    for (const std::string &s : splitRestartArguments(command.toStdString()))
        got << QString::fromStdString(s);
    QCOMPARE(got, arguments);
}

void TestFileUtils::passwordsMasked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("shown");
    // The value after -P becomes eight asterisks whatever its length, here for six characters and
    // below for one, so the mask does not give the length away.
    QTest::newRow("-P") << QStringList{"-U", "joe", "-P", "s3cret", "-n"}
                        << QStringList{"-U", "joe", "-P", "********", "-n"};
    // A P at the end of a group of short options also takes the next argument as its value, even
    // one that begins with a dash.
    QTest::newRow("cluster") << QStringList{"-nP", "-dash"} << QStringList{"-nP", "********"};
    QTest::newRow("long") << QStringList{"--Password", "x"}
                          << QStringList{"--Password", "********"};
    // The name ends at the first =, so everything after it is masked, including the second = and
    // the y.
    QTest::newRow("long =") << QStringList{"--Password=x=y"} << QStringList{"--Password=********"};
    // Case matters: lower-case -p is a different option, and its value stays readable.
    QTest::newRow("others kept") << QStringList{"--listen=AUTO", "-p", "6400"}
                                 << QStringList{"--listen=AUTO", "-p", "6400"};
}

void TestFileUtils::passwordsMasked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, shown);
    std::vector<std::string> in;
    for (const QString &a : arguments)
        in.push_back(a.toStdString());
    QStringList got;
    for (const std::string &s : maskPasswords(in))
        got << QString::fromStdString(s);
    QCOMPARE(got, shown);
}

void TestFileUtils::linkContainment_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("inside");
    // Made in the root first: "NAME/" a folder, "NAME=TARGET" a link.
    QTest::addColumn<QStringList>("onDisk");
    // A target counts from the folder that holds the entry, not from the root: this one means
    // bin/mox.
    QTest::newRow("sibling") << "bin/link"
                             << "mox" << true << QStringList();
    QTest::newRow("up and down") << "bin/link"
                                 << "../lib/x.so" << true << QStringList();
    // From bin, the first ".." reaches the root and the second leaves it. The next row needs only
    // one, because its entry lies in the root itself.
    QTest::newRow("up out") << "bin/link"
                            << "../../x" << false << QStringList();
    QTest::newRow("top up") << "link"
                            << "../x" << false << QStringList();
    QTest::newRow("absolute") << "link"
                              << "/etc/passwd" << false << QStringList();
    // A drive path is refused on every platform, although it would be a plain relative name on
    // Linux.
    QTest::newRow("drive") << "link"
                           << "C:\\x" << false << QStringList();
    QTest::newRow("dot") << "a/link"
                         << "./b/../c" << true << QStringList();
    QTest::newRow("empty") << "link"
                           << "" << false << QStringList();
    // What the links already on disk make of a target.
    QTest::newRow("through a link to its own folder")
        << "etc/lang"
        << "../t/t/../../outside" << false << QStringList{"etc/", "t=."};
    QTest::newRow("through a link that climbs out") << "link"
                                                    << "up/x" << false << QStringList{"up=.."};
    // Here disk and text disagree the other way round. As text, s/../.. climbs above the root; on
    // disk s leads to a/b, and two steps up from there end at the root, which still counts as
    // inside.
    QTest::newRow("up from where a link leads")
        << "link"
        << "s/../.." << true << QStringList{"a/b/", "s=a/b"};
    // a and b point at each other, so the path never resolves, and an unresolvable target is
    // treated as outside.
    QTest::newRow("loop") << "c"
                          << "a/x" << false << QStringList{"a=b", "b=a"};
    // A part that does not exist yet is taken as a plain folder, so the ".." cancels it and x
    // remains. A link created there later can change the answer, which is the case "link before
    // link" in unzipRefusesEscapes().
    QTest::newRow("missing part, then up") << "link"
                                           << "missing/../x" << true << QStringList();
}

void TestFileUtils::linkContainment()
{
    QFETCH(QString, entry);
    QFETCH(QString, target);
    QFETCH(bool, inside);
    QFETCH(QStringList, onDisk);
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a link. Its path is resolved before
    // "/root" is added, because canonicalFilePath() returns an empty string for something that
    // does not exist yet.
    const QString root = QFileInfo(dir.path()).canonicalFilePath() + "/root";
    QVERIFY(QDir().mkpath(root));
    for (const QString &item : onDisk) {
        // "s=a/b" gives the link s with target a/b, while "a/b/" has no = and becomes a folder.
        // Items are made in the order listed.
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            QVERIFY(QDir().mkpath(root + "/" + item));
        else
            QVERIFY(QFile::link(item.mid(eq + 1), root + "/" + item.left(eq)));
    }
    // The entry itself is never created: the function judges a link that is about to be made.
    QCOMPARE(linkStaysInside(root.toStdString(), entry.toStdString(), target.toStdString()),
             inside);
}

void TestFileUtils::unzipMember()
{
    QTemporaryDir dir;
    const QString content = dir.filePath("content");
    QVERIFY(writeTestFile(content + "/etc/checksummox", "list"));
    QVERIFY(writeTestFile(content + "/bin/mox", "program"));
    // The archive is written beside the content folder, not into it, so it cannot end up
    // containing itself.
    QVERIFY(runTool(content, "zip", {"-qr", "../patch.zip", "."}));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QByteArray archive = dir.filePath("patch.zip").toUtf8();

    // A single member is stored under its bare name, directly in the target folder and without its
    // etc/ part.
    QCOMPARE(unzipPatch(archive, out.toUtf8(), "etc/checksummox"), 0);
    QCOMPARE(snapshot(out).keys(), QStringList{"checksummox"});
    QCOMPARE(readTestFile(out + "/checksummox"), QByteArray("list"));
    QCOMPARE(unzipPatch(archive, out.toUtf8(), "etc/none"), -1);

    const QString all = dir.filePath("all");
    QVERIFY(QDir().mkpath(all));
    // A null member name extracts the whole archive with its folders. As with copying, the target
    // folder has to exist beforehand.
    QCOMPARE(unzipPatch(archive, all.toUtf8(), nullptr), 0);
    QCOMPARE(snapshot(all), snapshot(content));
    QCOMPARE(unzipPatch(dir.filePath("missing.zip").toUtf8(), all.toUtf8(), nullptr), -1);
    QCOMPARE(unzipPatch(archive, dir.filePath("missing-dir").toUtf8(), nullptr), -1);
}

void TestFileUtils::unzipRefusesEscapes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("dot dot") << "dotdot";
    QTest::newRow("absolute link") << "abslink";
    QTest::newRow("relative link out") << "rellink";
    QTest::newRow("write through link") << "through";
    QTest::newRow("link through a link") << "link through link";
    QTest::newRow("link before the link it climbs through") << "link before link";
}

void TestFileUtils::unzipRefusesEscapes()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // a/b, where the archive is packed, and a/out, where it is unpacked, lie equally deep, so
    // "../../" means the same folder from both.
    const QString work = dir.filePath("a/b");
    QVERIFY(writeTestFile(work + "/ok.txt", "ok"));
    QVERIFY(QDir().mkpath(dir.filePath("outside")));
    const QString zip = dir.filePath("patch.zip");
    if (kind == "dotdot") {
        QVERIFY(writeTestFile(dir.filePath("evil"), "evil"));
        QVERIFY(runTool(work, "zip", {"-q", zip, "ok.txt", "../../evil"}));
        // The original is deleted so that the file can only exist later if unpacking wrote it
        // outside.
        QVERIFY(QFile::remove(dir.filePath("evil")));
    } else if (kind == "through") {
        // A link to the outside folder, then a file written through it.
        QVERIFY(QFile::link(dir.filePath("outside"), work + "/dir"));
        // -y stores the link as a link instead of the folder behind it. A real folder then takes
        // its place on disk, and the second zip run adds dir/planted to the same archive.
        QVERIFY(runTool(work, "zip", {"-qy", zip, "ok.txt", "dir"}));
        QVERIFY(QFile::remove(work + "/dir"));
        QVERIFY(writeTestFile(work + "/dir/planted", "planted"));
        QVERIFY(runTool(work, "zip", {"-q", zip, "dir/planted"}));
    } else if (kind == "link through link") {
        // Read as text the target stays inside; on disk t is the folder
        // itself, and the target climbs two levels out.
        QVERIFY(makeZip(zip, {"file:ok.txt=ok", "dir:etc", "link:t=.",
                              "link:etc/lang=../t/t/../../outside", "file:etc/lang/x=x"}));
    } else if (kind == "link before link") {
        // When etc/lang comes up, t does not exist yet and the target still reads as inside. Only
        // the later t=. makes it climb out, so checking each link as it is made is not sufficient.
        QVERIFY(makeZip(
            zip, {"file:ok.txt=ok", "dir:etc", "link:etc/lang=../t/t/../../outside", "link:t=."}));
    } else {
        const QString target = kind == "abslink" ? dir.filePath("outside") : "../../outside";
        QVERIFY(QFile::link(target, work + "/link"));
        QVERIFY(runTool(work, "zip", {"-qy", zip, "ok.txt", "link"}));
    }

    // Two levels below the folder: a link climbing two levels out reaches
    // the watched "outside".
    const QString out = dir.filePath("a/out");
    QVERIFY(QDir().mkpath(out));
    QCOMPARE(unzipPatch(zip.toUtf8(), out.toUtf8(), nullptr), -1);
    // These checks run for every kind, so some hold trivially, such as "evil" in the link cases.
    QVERIFY(!QFileInfo::exists(dir.filePath("evil")));
    QVERIFY(QDir(dir.filePath("outside")).isEmpty());
    QVERIFY(!QFileInfo(out + "/link").isSymLink());
    QVERIFY(!QFileInfo(out + "/dir").isSymLink());
    // No link that leads out is left behind, even one made before the link
    // that takes it out.
    QVERIFY(!QFileInfo(out + "/etc/lang").isSymLink());
}

void TestFileUtils::unzipRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("mode");
    // Made as root, a node anyone may open would be left in the installation.
    QTest::newRow("character device") << "20666";
    QTest::newRow("block device") << "60666";
}

// An archive holds files, folders and links; any other kind of entry is
// refused and nothing of it is made.
void TestFileUtils::unzipRefusesSpecialFiles()
{
    QFETCH(QString, mode);
    QTemporaryDir dir;
    const QString zip = dir.filePath("patch.zip");
    QVERIFY(makeZip(zip, {"file:ok.txt=ok", "node:odd=" + mode}));
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QCOMPARE(unzipPatch(zip.toUtf8(), out.toUtf8(), nullptr), -1);
    QVERIFY(!QFileInfo::exists(out + "/odd"));
    QVERIFY(readTestFile(m_logDir.filePath("log.txt")).contains(":: Refusing archive entry odd"));
}

void TestFileUtils::unzipWithinTheFreeSpace_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("smallDisk"); // extracted into a 64 MiB file system
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("mostWritten");
    // The entry announces 1000 bytes but holds 64000000. The limit of 1001 is the one byte of "a"
    // plus the announced 1000, so writing must stop at the announced size.
    QTest::newRow("entry longer than it says")
        << QStringList{"file:a=a", "short:big=64000000:1000"} << false << -1 << qint64(1001);
    // 268435456 bytes are 256 MiB, four times the disk. The limit of 0 means the entry is refused
    // before its first byte, not after the disk has filled up.
    QTest::newRow("bomb larger than the disk")
        << QStringList{"zeros:big=268435456"} << true << -1 << qint64(0);
    QStringList parts;
    // Eighty entries of 1 MiB make 80 MiB. Any one of them fits into 64 MiB, so the sum has to be
    // compared with the free space before the first is written.
    for (int i = 0; i < 80; ++i)
        parts << QString("zeros:part%1=1048576").arg(i);
    QTest::newRow("together larger than the disk") << parts << true << -1 << qint64(0);
    // 8388608 bytes plus the one byte of "a" make the limit of 8388609.
    QTest::newRow("fits") << QStringList{"zeros:big=8388608", "file:a=a"} << true << 0
                          << qint64(8388609);
}

// Nothing is written that the free space or the entry's announced size
// cannot hold.
void TestFileUtils::unzipWithinTheFreeSpace()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, smallDisk);
    QFETCH(int, result);
    QFETCH(qint64, mostWritten);
    QTemporaryDir dir;
    const QString zip = dir.filePath("patch.zip");
    QVERIFY(makeZip(zip, entries));
    const QString disk = dir.filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    std::unique_ptr<SmallDisk> mounted;
    if (smallDisk) {
        mounted = std::make_unique<SmallDisk>(disk, "64m");
        if (!mounted->isMounted())
            QSKIP(qPrintable("no small file system can be mounted here, so the disk cannot "
                             "fill: " +
                             mounted->error()));
    }
    // Created after the mount, so that it lies on the small disk and not in the folder underneath.
    const QString out = disk + "/out";
    QVERIFY(QDir().mkpath(out));

    QCOMPARE(unzipPatch(zip.toUtf8(), out.toUtf8(), nullptr), result);
    // Partial files count too, hidden ones included. The total is an upper bound only: a failed
    // run may leave less or nothing.
    qint64 written = 0;
    QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written += QFileInfo(it.next()).size();
    QVERIFY2(written <= mostWritten, qPrintable(QString::number(written)));
}

void TestFileUtils::pathList()
{
    PathList list;
    QCOMPARE(list.capacity(), 64u);
    const char *item = "x";
    // append() returns the index of the new item. The first 64 fill the initial capacity, and the
    // 65th, at index 64, doubles it to 128 without losing the count.
    for (unsigned i = 0; i < 65; ++i)
        QCOMPARE(list.append(item), i);
    QCOMPARE(list.capacity(), 128u);
    QCOMPARE(list.count(), 65u);
    // 0 means the path is on the list and anything else that it is not, the reverse of a usual
    // truth value. A null list excludes nothing.
    QCOMPARE(toExclude("x", &list), 0);
    QVERIFY(toExclude("y", &list) != 0);
    QVERIFY(toExclude("x", nullptr) != 0);
}

MOX_TEST_GUILESS_MAIN(TestFileUtils)
#include "tst_updaterfiles.moc"
