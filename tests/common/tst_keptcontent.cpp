// The old content a put keeps while it writes a file over in place: where it
// lies and who may read it, the record that names it, and when it goes back
// (only over the state the cut write left), against a neighbour who swaps
// folders and against two restores at once.
#include "common/heldfolder.h"
#include "common/keptcontent.h"
#include "common/userfilewriter.h"
#include "isolatedhome.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QString modeOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    return QString::number(status.st_mode & 07777, 8);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The file named after "kept in " in a text, to its end.
QString keptIn(const QString &text)
{
    const QString marker = QStringLiteral("its old content is kept in ");
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

// A put's write over the file in place that was cut off (the program
// killed) once all its steps were done, before it took its old content
// away: what the next start finds.
bool cutWrite(const QString &target, const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(target);
    const int folder = HeldFolder::open(AT_FDCWD, QFile::encodeName(QFileInfo(target).path()));
    const int file = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    QByteArray scratch;
    const int from = folder < 0 ? -1 : HeldFolder::openNameless(folder, 0600, nullptr);
    bool done = folder >= 0 && file >= 0 && from >= 0 &&
                ::write(from, content.constData(), size_t(content.size())) == content.size();
    if (done) {
        KeptContent kept;
        done = kept.keep(folder, QFileInfo(target).fileName().toUtf8(), file) &&
               kept.writeOver(file, from) == KeptContent::Outcome::Done;
        // Neither dropped nor put back: as a kill leaves it.
    }
    for (int fd : {from, file, folder}) {
        if (fd >= 0)
            ::close(fd);
    }
    return done;
}

// Runs work in a child process ended as a kill ends it, in the write that
// reaches limit (the file size limit cuts a write there, wherever the file
// ends). With a later limit, the first write that reaches limit is refused
// and the child ended in the first that reaches the later one. True when
// the child was ended so.
template<typename Work>
bool cutAtLimit(qint64 limit, Work work, qint64 laterLimit = 0)
{
    const pid_t child = ::fork();
    if (child == 0) {
        static rlim_t later;
        later = rlim_t(laterLimit);
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const struct rlimit size = {later, later};
            if (later == 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0)
                ::_exit(9);
            later = 0;
        };
        const struct rlimit size = {rlim_t(limit), rlim_t(limit)};
        if (::sigaction(SIGXFSZ, &action, nullptr) != 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0)
            ::_exit(1);
        work();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 9;
}

// Runs work in a child process killed (SIGKILL) as soon as seen is true,
// asked over and over; true when it was killed so.
template<typename Work, typename Seen>
bool killedOnceSeen(Work work, Seen seen)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    if (child < 0)
        return false;
    const QDeadlineTimer deadline(60000);
    bool found = false;
    while (!(found = seen()) && !deadline.hasExpired())
        ::sched_yield();
    ::kill(child, SIGKILL);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && found && WIFSIGNALED(status);
}

// A put's write over the file in place cut off in the middle of a step: the
// writer is ended by the file size limit once the file got new content up
// to limit, in the middle of the step that writes from StepStart on.
constexpr qint64 StepStart = 2 << 20;
bool cutInTheMiddleOfAStep(const QString &target, const QByteArray &content, qint64 limit)
{
    const QByteArray name = QFile::encodeName(target);
    const int folder = HeldFolder::open(AT_FDCWD, QFile::encodeName(QFileInfo(target).path()));
    const int file = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    const int from = folder < 0 ? -1 : HeldFolder::openNameless(folder, 0600, nullptr);
    bool done = folder >= 0 && file >= 0 && from >= 0 &&
                ::write(from, content.constData(), size_t(content.size())) == content.size();
    if (done) {
        KeptContent kept;
        done = kept.keep(folder, QFileInfo(target).fileName().toUtf8(), file) &&
               cutAtLimit(limit, [&] { kept.writeOver(file, from); });
    }
    for (int fd : {from, file, folder}) {
        if (fd >= 0)
            ::close(fd);
    }
    return done;
}

// The user writes the file anew (at < 0: all of it, its size the same) or
// eight bytes of it at at, as a moment after a cut write; what it holds then.
QByteArray writtenByTheUser(const QString &target, qint64 at)
{
    QByteArray now = readFile(target);
    if (at < 0)
        now.fill('u');
    else
        now.replace(at, 8, "USERWORK");
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    const qsizetype from = at < 0 ? 0 : at;
    const qsizetype length = at < 0 ? now.size() : 8;
    const bool written =
        fd >= 0 && ::pwrite(fd, now.constData() + from, size_t(length), from) == length;
    if (fd >= 0)
        ::close(fd);
    return written ? now : QByteArray("<not written>");
}

// The old content going back, at the next start or at the next put.
QStringList restoreAgain(const QString &target, bool atPut)
{
    if (!atPut)
        return KeptContent::restoreUnfinished();
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return {QStringLiteral("<the file cannot be opened>")};
    const QString text = KeptContent::restoreInto(fd, target);
    ::close(fd);
    return text.isEmpty() ? QStringList() : QStringList(text);
}

// A process of the user nobody exchanging two names until it is ended.
class NobodySwapping
{
public:
    NobodySwapping(const QString &first, const QString &second)
    {
        m_count = static_cast<std::atomic<qint64> *>(::mmap(nullptr, sizeof(std::atomic<qint64>),
                                                            PROT_READ | PROT_WRITE,
                                                            MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (m_count == MAP_FAILED) {
            m_count = nullptr;
            return;
        }
        new (m_count) std::atomic<qint64>(0);
        const QByteArray a = QFile::encodeName(first);
        const QByteArray b = QFile::encodeName(second);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Nothing but system calls in the child.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            for (;;) {
                if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(),
                                RENAME_EXCHANGE) == 0)
                    m_count->fetch_add(1);
            }
        }
    }
    ~NobodySwapping() { stop(); }
    // How many swaps it made.
    qint64 stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        const qint64 count = m_count ? m_count->load() : 0;
        if (m_count)
            ::munmap(m_count, sizeof(std::atomic<qint64>));
        m_count = nullptr;
        return count;
    }
    bool isRunning() const { return m_pid > 0; }
    qint64 swaps() const { return m_count ? m_count->load() : 0; }

private:
    pid_t m_pid = -1;
    std::atomic<qint64> *m_count = nullptr;
};

} // namespace

class TestKeptContent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keptOnlyInTheUsersOwnFolder();
    void keptFolderMustBeTheUsersOwn_data();
    void keptFolderMustBeTheUsersOwn();
    void restoresOnlyOverTheStateLeft_data();
    void restoresOnlyOverTheStateLeft();
    void restoresWhereTimesAreCoarse();
    void cutStepKeepsNewerWork_data();
    void cutStepKeepsNewerWork();
    void cutRestoreKeepsNewerWork_data();
    void cutRestoreKeepsNewerWork();
    void killedRestoreKeepsNewerWork();
    void writersCutRestoreKeepsNewerWork_data();
    void writersCutRestoreKeepsNewerWork();
    void growingPutCutThenTruncated();
    void killedGrowingPutThenTruncated();
    void keptCopyIsCheckedAgainstItsRecord();
    void dropRemovesOnlyWhatItKept();
    void restoreAgainstASwappingNeighbour();
    void twoRestoresAtOnce();

private:
    std::unique_ptr<QTemporaryDir> m_place;
    QString m_target;
};

void TestKeptContent::init()
{
    const QString folder = KeptContent::folder();
    if (QFileInfo(folder).isSymLink())
        QVERIFY(QFile::remove(folder));
    QDir(folder).removeRecursively();
    m_place = std::make_unique<QTemporaryDir>();
    QVERIFY(m_place->isValid());
    m_target = m_place->filePath(QStringLiteral("docs/report.bin"));
    writeFile(m_target, QByteArray(3 << 20, 'o'));
}

// Whatever the umask: the folder is the user's alone, the copy and its
// record only the user's to read, and nothing lies beside the file.
void TestKeptContent::keptOnlyInTheUsersOwnFolder()
{
    const mode_t umask = ::umask(0);
    const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
    QVERIFY(cutWrite(m_target, QByteArray(2 << 20, 'n')));
    QCOMPARE(entriesOf(QFileInfo(m_target).path()), QStringList(QStringLiteral("report.bin")));
    const QString folder = KeptContent::folder();
    QCOMPARE(modeOf(folder), QStringLiteral("700"));
    const QStringList entries = entriesOf(folder);
    QCOMPARE(entries.size(), 2);
    for (const QString &entry : entries) {
        QVERIFY2(entry.endsWith(QLatin1String(".kept")) || entry.endsWith(QLatin1String(".record")),
                 qPrintable(entry));
        QCOMPARE(modeOf(folder + QLatin1Char('/') + entry), QStringLiteral("600"));
        if (entry.endsWith(QLatin1String(".kept")))
            QCOMPARE(readFile(folder + QLatin1Char('/') + entry), QByteArray(3 << 20, 'o'));
    }
    QCOMPARE(KeptContent::restoreUnfinished(),
             QStringList(QStringLiteral("a put over %1 was cut off before: it has its old "
                                        "content again")
                             .arg(m_target)));
    QCOMPARE(readFile(m_target), QByteArray(3 << 20, 'o'));
    QCOMPARE(entriesOf(folder), QStringList());
}

void TestKeptContent::keptFolderMustBeTheUsersOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a link to a folder of the user's") << QStringLiteral("link") << false;
    QTest::newRow("a folder others may write") << QStringLiteral("0777") << false;
    QTest::newRow("another user's folder") << QStringLiteral("nobody's") << false;
    // Only tightened: no other account could put anything there.
    QTest::newRow("a folder others may read") << QStringLiteral("0755") << true;
}

// The old content is kept only in a folder no other account can write:
// else the write in place is not begun.
void TestKeptContent::keptFolderMustBeTheUsersOwn()
{
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    const QString folder = KeptContent::folder();
    const QString elsewhere = m_place->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    if (kind == QLatin1String("link")) {
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
        QVERIFY(QFile::link(elsewhere, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(),
                        kind == QLatin1String("nobody's") ? 0700 : kind.toUInt(nullptr, 8)) == 0);
        if (kind == QLatin1String("nobody's")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        }
    }
    const QString before = modeOf(m_target) + QString::fromLatin1(readFile(m_target).left(8));
    QCOMPARE(cutWrite(m_target, "new content"), kept);
    if (!kept) {
        QCOMPARE(readFile(m_target), QByteArray(3 << 20, 'o'));
        QCOMPARE(entriesOf(elsewhere), QStringList());
        if (!QFileInfo(folder).isSymLink())
            QCOMPARE(entriesOf(folder), QStringList());
        QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
        return;
    }
    QCOMPARE(modeOf(folder), QStringLiteral("700"));
    QCOMPARE(KeptContent::restoreUnfinished().size(), 1);
    QCOMPARE(modeOf(m_target) + QString::fromLatin1(readFile(m_target).left(8)), before);
}

void TestKeptContent::restoresOnlyOverTheStateLeft_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("atPut"); // at the next put, else at the next start
    QTest::addColumn<QString>("outcome");
    for (bool atPut : {false, true}) {
        const char *when = atPut ? "next put" : "next start";
        QTest::addRow("nothing, %s", when) << QString() << atPut << QStringLiteral("restored");
        QTest::addRow("written anew, %s", when)
            << QStringLiteral("written anew") << atPut << QStringLiteral("both");
        QTest::addRow("one byte changed, %s", when)
            << QStringLiteral("one byte") << atPut << QStringLiteral("both");
        QTest::addRow("written anew with its times set back, %s", when)
            << QStringLiteral("times set back") << atPut << QStringLiteral("both");
        QTest::addRow("its mode changed, %s", when)
            << QStringLiteral("mode") << atPut << QStringLiteral("both");
    }
    QTest::newRow("gone") << QStringLiteral("gone") << false << QStringLiteral("both");
    QTest::newRow("another file under its name")
        << QStringLiteral("another file") << false << QStringLiteral("both");
}

// After a cut write the old content goes back only over the state that
// write left; a file changed since keeps what it holds, and the user is told
// once where the old content is.
void TestKeptContent::restoresOnlyOverTheStateLeft()
{
    QFETCH(QString, after);
    QFETCH(bool, atPut);
    QFETCH(QString, outcome);
    const QByteArray old(3 << 20, 'o');
    const QByteArray cut(2 << 20, 'n');
    QVERIFY(cutWrite(m_target, cut));
    const QByteArray name = QFile::encodeName(m_target);
    QByteArray now = cut;
    if (after == QLatin1String("written anew")) {
        now = QByteArray(cut.size(), 'u');
        writeFile(m_target, now);
    } else if (after == QLatin1String("one byte")) {
        const int fd = ::open(name.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, "u", 1, 12345), ssize_t(1));
        ::close(fd);
        now[12345] = 'u';
    } else if (after == QLatin1String("times set back")) {
        struct stat status;
        QVERIFY(::stat(name.constData(), &status) == 0);
        now = QByteArray(cut.size(), 'u');
        writeFile(m_target, now);
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    } else if (after == QLatin1String("mode")) {
        QVERIFY(::chmod(name.constData(), 0640) == 0);
    } else if (after == QLatin1String("gone")) {
        QVERIFY(QFile::remove(m_target));
        now = "<missing>";
    } else if (after == QLatin1String("another file")) {
        const QString other = m_place->filePath(QStringLiteral("docs/other.bin"));
        now = QByteArray(cut.size(), 'a');
        writeFile(other, now);
        QVERIFY(::rename(QFile::encodeName(other).constData(), name.constData()) == 0);
    }

    const auto restore = [&]() -> QStringList {
        if (!atPut)
            return KeptContent::restoreUnfinished();
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return {QStringLiteral("<the file cannot be opened>")};
        const QString text = KeptContent::restoreInto(fd, m_target);
        ::close(fd);
        return text.isEmpty() ? QStringList() : QStringList(text);
    };
    const QStringList texts = restore();
    QCOMPARE(texts.size(), 1);
    if (outcome == QLatin1String("restored")) {
        QCOMPARE(texts.first(), QStringLiteral("a put over %1 was cut off before: it has its old "
                                               "content again")
                                    .arg(m_target));
        QCOMPARE(readFile(m_target), old);
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
        return;
    }
    const QString start = QStringLiteral("a put over %1 was cut off before, and the file has "
                                         "changed since: its old content is kept in ")
                              .arg(m_target);
    QVERIFY2(texts.first().startsWith(start), qPrintable(texts.first()));
    QCOMPARE(readFile(m_target), now);
    const QString kept = keptIn(texts.first());
    QCOMPARE(QFileInfo(kept).path(), KeptContent::folder());
    QCOMPARE(readFile(kept), old);
    QCOMPARE(modeOf(kept), QStringLiteral("600"));
    // Told once: neither the next start nor a put tells it again, and the
    // copy stays for the user to take.
    QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
    QCOMPARE(restore(), QStringList());
    QCOMPARE(readFile(m_target), now);
    QCOMPARE(entriesOf(KeptContent::folder()), QStringList(QFileInfo(kept).fileName()));
}

// On a file system that keeps whole seconds, a write cut off in the second
// the file was last written in leaves its times as they were: the file
// holds new content all the same, and its old content goes back.
void TestKeptContent::restoresWhereTimesAreCoarse()
{
    const QString image = m_place->filePath(QStringLiteral("seconds.img"));
    const QString mounted = m_place->filePath(QStringLiteral("seconds"));
    QVERIFY(QDir().mkpath(mounted));
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(16 << 20));
    file.close();
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    // Inodes of 128 bytes keep times in whole seconds.
    make.start(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"),
                                             QStringLiteral("-I"), QStringLiteral("128"), image});
    if (!make.waitForFinished() || make.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("no file system of whole seconds can be made here: ") +
                         QString::fromLocal8Bit(make.readAll())));
    QProcess mount;
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-o"), QStringLiteral("loop"), image, mounted});
    if (!mount.waitForFinished() || mount.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("no file system of whole seconds can be mounted here: ") +
                         QString::fromLocal8Bit(mount.readAll())));
    const auto unmount = qScopeGuard([&] {
        if (QProcess::execute(QStringLiteral("umount"), {mounted}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mounted});
    });
    const QString target = mounted + QStringLiteral("/report.bin");
    const QByteArray old(1 << 20, 'o');
    const QByteArray cut(1 << 20, 'n');
    constexpr int rounds = 5;
    int sameSecond = 0;
    for (int round = 0; round < rounds; ++round) {
        writeFile(target, old);
        struct stat before;
        struct stat after;
        QVERIFY(::stat(QFile::encodeName(target).constData(), &before) == 0);
        QVERIFY(cutWrite(target, cut));
        QVERIFY(::stat(QFile::encodeName(target).constData(), &after) == 0);
        sameSecond += before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
                      before.st_ctim.tv_sec == after.st_ctim.tv_sec;
        QCOMPARE(KeptContent::restoreUnfinished(),
                 QStringList(QStringLiteral("a put over %1 was cut off before: it has its old "
                                            "content again")
                                 .arg(target)));
        QCOMPARE(readFile(target), old);
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
    }
    qInfo("%d writes cut off on a file system of whole seconds, %d in the second the file was "
          "written before: each time its old content came back",
          rounds, sameSecond);
}

void TestKeptContent::cutStepKeepsNewerWork_data()
{
    QTest::addColumn<qint64>("at"); // where the user writes, or -1
    QTest::addColumn<bool>("atPut");
    for (bool atPut : {false, true}) {
        const char *when = atPut ? "next put" : "next start";
        QTest::addRow("nothing written since, %s", when) << qint64(-1) << atPut;
        QTest::addRow("written where the step wrote, %s", when) << StepStart + 100 << atPut;
        QTest::addRow("written where the step did not come, %s", when)
            << StepStart + (512 << 10) << atPut;
        QTest::addRow("written across where it was cut, %s", when)
            << StepStart + (12 << 10) - 4 << atPut;
    }
}

// A write cut off in the middle of a step leaves the file with the times of
// that step: bytes the user writes there a moment later, the size the same,
// are the user's and stay, and the old content is kept aside.
void TestKeptContent::cutStepKeepsNewerWork()
{
    QFETCH(qint64, at);
    QFETCH(bool, atPut);
    const QByteArray old(3 << 20, 'o');
    const QByteArray content(3 << 20, 'n');
    const qint64 limit = StepStart + (12 << 10);
    QVERIFY(cutInTheMiddleOfAStep(m_target, content, limit));
    QByteArray now = content.left(limit) + old.mid(limit);
    QCOMPARE(readFile(m_target), now);
    const QByteArray name = QFile::encodeName(m_target);
    if (at >= 0) {
        const int fd = ::open(name.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, "USERWORK", 8, at), ssize_t(8));
        ::close(fd);
        now.replace(at, 8, "USERWORK");
    }
    QStringList texts;
    if (atPut) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        texts.append(KeptContent::restoreInto(fd, m_target));
        ::close(fd);
    } else {
        texts = KeptContent::restoreUnfinished();
    }
    QCOMPARE(texts.size(), 1);
    if (at < 0) {
        QCOMPARE(texts.first(), QStringLiteral("a put over %1 was cut off before: it has its old "
                                               "content again")
                                    .arg(m_target));
        QCOMPARE(readFile(m_target), old);
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
        return;
    }
    QVERIFY2(texts.first().startsWith(QStringLiteral("a put over %1 was cut off before, and the "
                                                     "file has changed since: its old content is "
                                                     "kept in ")
                                          .arg(m_target)),
             qPrintable(texts.first()));
    QCOMPARE(readFile(m_target), now);
    QCOMPARE(readFile(keptIn(texts.first())), old);
    QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
    QCOMPARE(readFile(m_target), now);
}

void TestKeptContent::cutRestoreKeepsNewerWork_data()
{
    QTest::addColumn<qint64>("limit"); // where the restore is cut off
    QTest::addColumn<qint64>("at");    // where the user writes: -1 nowhere, -2 all anew
    QTest::addColumn<bool>("atPut");
    QTest::addColumn<qint64>("putSize"); // of the cut put's content
    const qint64 inItsStep = StepStart + (12 << 10);
    const qint64 inTheFirstStep = 12 << 10;
    const qint64 same = 3 << 20;
    // The restore makes the file longer first.
    const qint64 shorter = 2 << 20;
    for (bool atPut : {false, true}) {
        const char *when = atPut ? "next put" : "next start";
        QTest::addRow("nothing written since, %s", when)
            << inItsStep << qint64(-1) << atPut << same;
        QTest::addRow("nothing written since, the restore cut in its first step, %s", when)
            << inTheFirstStep << qint64(-1) << atPut << same;
        QTest::addRow("written where the step wrote, %s", when)
            << inItsStep << StepStart + 100 << atPut << same;
        QTest::addRow("written where the step did not come, %s", when)
            << inItsStep << StepStart + (512 << 10) << atPut << same;
        QTest::addRow("written across where it was cut, %s", when)
            << inItsStep << inItsStep - 4 << atPut << same;
        QTest::addRow("written where the restore did not come, %s", when)
            << inTheFirstStep << StepStart + 100 << atPut << same;
        QTest::addRow("written anew, the restore cut in its first step, %s", when)
            << inTheFirstStep << qint64(-2) << atPut << same;
        QTest::addRow("nothing written since, the restore making the file longer, %s", when)
            << inTheFirstStep << qint64(-1) << atPut << shorter;
        QTest::addRow("written anew, the restore making the file longer, %s", when)
            << inTheFirstStep << qint64(-2) << atPut << shorter;
        QTest::addRow("written at its end, the restore making the file longer, %s", when)
            << inTheFirstStep << shorter - 8 << atPut << shorter;
    }
}

// The old content going back after a cut write is itself cut off in the
// middle of a step, and the user writes the file a moment later: the next
// restore goes on only over what the cut restore left; else the file keeps
// the user's work and the old content is kept aside.
void TestKeptContent::cutRestoreKeepsNewerWork()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, at);
    QFETCH(bool, atPut);
    QFETCH(qint64, putSize);
    const QByteArray old(3 << 20, 'o');
    const QByteArray content(putSize, 'n');
    QVERIFY(cutWrite(m_target, content));
    QVERIFY(cutAtLimit(limit, [] { KeptContent::restoreUnfinished(); }));
    if (putSize == old.size())
        QCOMPARE(readFile(m_target), old.left(limit) + content.mid(limit));
    const QByteArray now = at == -1 ? readFile(m_target) : writtenByTheUser(m_target, at);
    const QStringList texts = restoreAgain(m_target, atPut);
    QCOMPARE(texts.size(), 1);
    if (at == -1) {
        QCOMPARE(texts.first(), QStringLiteral("a put over %1 was cut off before: it has its old "
                                               "content again")
                                    .arg(m_target));
        QCOMPARE(readFile(m_target), old);
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
        return;
    }
    QVERIFY2(texts.first().startsWith(QStringLiteral("a put over %1 was cut off before, and the "
                                                     "file has changed since: its old content is "
                                                     "kept in ")
                                          .arg(m_target)),
             qPrintable(texts.first()));
    QCOMPARE(readFile(m_target), now);
    QCOMPARE(readFile(keptIn(texts.first())), old);
    QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
    QCOMPARE(restoreAgain(m_target, true), QStringList());
    QCOMPARE(readFile(m_target), now);
}

// A restore killed (SIGKILL) as soon as the file begins to get its old
// content back, and the user's program writes the end of the file at once:
// the next start leaves the user's work, whenever the kill came.
void TestKeptContent::killedRestoreKeepsNewerWork()
{
    constexpr int rounds = 10;
    constexpr qint64 size = 32 << 20;
    const QByteArray old(size, 'o');
    const QByteArray content(size, 'n');
    const QByteArray name = QFile::encodeName(m_target);
    int inTheMiddle = 0;
    int afterTheEnd = 0;
    int overwritten = 0;
    for (int round = 0; round < rounds; ++round) {
        writeFile(m_target, old);
        QDir(KeptContent::folder()).removeRecursively();
        QVERIFY(cutWrite(m_target, content));
        const int watched = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(watched >= 0);
        char first = 'n';
        const bool killed =
            killedOnceSeen([] { KeptContent::restoreUnfinished(); },
                           [&] { return ::pread(watched, &first, 1, 0) == 1 && first == 'o'; });
        ::close(watched);
        QVERIFY(killed);
        const QByteArray now = writtenByTheUser(m_target, size - 8);
        const QStringList texts = KeptContent::restoreUnfinished();
        if (readFile(m_target) != now) {
            ++overwritten;
            continue;
        }
        if (texts.isEmpty()) {
            ++afterTheEnd;
            QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
            continue;
        }
        ++inTheMiddle;
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(QStringLiteral("a put over %1 was cut off before, and "
                                                         "the file has changed since: its old "
                                                         "content is kept in ")
                                              .arg(m_target)),
                 qPrintable(texts.first()));
        QCOMPARE(readFile(keptIn(texts.first())), old);
        QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
        QVERIFY(QFile::remove(keptIn(texts.first())));
    }
    qInfo("%d restores killed, the file written by the user at once: %d killed in the middle "
          "kept the user's work and the old content aside, %d had ended, %d wrote over the "
          "user's work",
          rounds, inTheMiddle, afterTheEnd, overwritten);
    QCOMPARE(overwritten, 0);
}

void TestKeptContent::writersCutRestoreKeepsNewerWork_data()
{
    QTest::addColumn<qint64>("at"); // where the user writes: -1 nowhere, -2 all anew
    QTest::newRow("nothing written since") << qint64(-1);
    QTest::newRow("written where the restore's step did not come") << StepStart + (512 << 10);
    QTest::newRow("written anew") << qint64(-2);
}

// A put in place (the file has two names) of content longer than the old
// one fails where the file reaches the size limit, and the writer's putting
// back the old content is cut off in the middle of a step: the next start
// goes on with it only over what the writer left.
void TestKeptContent::writersCutRestoreKeepsNewerWork()
{
    QFETCH(qint64, at);
    const QByteArray old(3 << 20, 'o');
    const QByteArray content(4 << 20, 'n');
    QVERIFY(::link(QFile::encodeName(m_target).constData(),
                   QFile::encodeName(m_place->filePath(QStringLiteral("docs/second.bin")))
                       .constData()) == 0);
    UserFileWriter writer;
    QVERIFY2(writer.open(m_target) && writer.write(content), qPrintable(writer.errorString()));
    QVERIFY(cutAtLimit(
        old.size() + (512 << 10), [&] { writer.commit(); }, StepStart + (12 << 10)));
    writer.discard();
    QVERIFY(readFile(m_target).startsWith(old.left(StepStart + (12 << 10))));
    const QByteArray now = at == -1 ? readFile(m_target) : writtenByTheUser(m_target, at);
    const QStringList texts = KeptContent::restoreUnfinished();
    QCOMPARE(texts.size(), 1);
    if (at == -1) {
        QCOMPARE(texts.first(), QStringLiteral("a put over %1 was cut off before: it has its old "
                                               "content again")
                                    .arg(m_target));
        QCOMPARE(readFile(m_target), old);
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
        return;
    }
    QVERIFY2(texts.first().startsWith(QStringLiteral("a put over %1 was cut off before, and the "
                                                     "file has changed since: its old content is "
                                                     "kept in ")
                                          .arg(m_target)),
             qPrintable(texts.first()));
    QCOMPARE(readFile(m_target), now);
    QCOMPARE(readFile(keptIn(texts.first())), old);
    QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
}

// A put of content longer than the old one, cut off where it makes the file
// longer: once the file was cut to a page boundary short of where the write
// came, it is not the file the write left, and it keeps what it holds.
void TestKeptContent::growingPutCutThenTruncated()
{
    const QByteArray old(3 << 20, 'o');
    const QByteArray content(5 << 20, 'n');
    constexpr qint64 page = 4096;
    // Not cut to a page boundary since: the old content again.
    QVERIFY(cutInTheMiddleOfAStep(m_target, content, old.size() + 10 * page));
    const QStringList texts = KeptContent::restoreUnfinished();
    QVERIFY2(texts.isEmpty() || texts == QStringList(QStringLiteral("a put over %1 was cut off "
                                                                    "before: it has its old "
                                                                    "content again")
                                                         .arg(m_target)),
             qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(readFile(m_target), old);
    QCOMPARE(entriesOf(KeptContent::folder()), QStringList());

    constexpr int rounds = 20;
    int keptBoth = 0;
    int restoredOver = 0;
    for (int round = 0; round < rounds; ++round) {
        writeFile(m_target, old);
        QDir(KeptContent::folder()).removeRecursively();
        const qint64 cutTo = old.size() + (round + 1) * page;
        QVERIFY(cutInTheMiddleOfAStep(m_target, content, cutTo + page));
        QVERIFY(::truncate(QFile::encodeName(m_target).constData(), cutTo) == 0);
        const QByteArray now = readFile(m_target);
        const QStringList told = restoreAgain(m_target, round % 2);
        if (readFile(m_target) != now) {
            ++restoredOver;
            continue;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("a put over %1 was cut off before, and "
                                                        "the file has changed since: its old "
                                                        "content is kept in ")
                                             .arg(m_target)),
                 qPrintable(QStringLiteral("round %1: ").arg(round) + told.first()));
        QCOMPARE(readFile(m_target), now);
        QCOMPARE(readFile(keptIn(told.first())), old);
        QCOMPARE(KeptContent::restoreUnfinished(), QStringList());
        QVERIFY(QFile::remove(keptIn(told.first())));
        ++keptBoth;
    }
    qInfo("%d growing puts cut off, the file then cut to a page boundary short of the write: "
          "%d kept what the file held and the old content aside, %d put the old content over it",
          rounds, keptBoth, restoredOver);
    QCOMPARE(restoredOver, 0);
}

// A put of content longer than the old one killed (SIGKILL) once the file
// is longer, and the file then cut to a page boundary past its old end: it
// keeps what it holds, wherever the kill came.
void TestKeptContent::killedGrowingPutThenTruncated()
{
    constexpr int rounds = 20;
    constexpr qint64 page = 4096;
    const QByteArray old(3 << 20, 'o');
    const QByteArray content(32 << 20, 'n');
    const QByteArray name = QFile::encodeName(m_target);
    int keptBoth = 0;
    int untouched = 0;
    int restoredOver = 0;
    for (int round = 0; round < rounds; ++round) {
        writeFile(m_target, old);
        QDir(KeptContent::folder()).removeRecursively();
        const int folder =
            HeldFolder::open(AT_FDCWD, QFile::encodeName(QFileInfo(m_target).path()));
        const int file = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        const int from = folder < 0 ? -1 : HeldFolder::openNameless(folder, 0600, nullptr);
        const auto closeAll = qScopeGuard([&] {
            for (int fd : {from, file, folder}) {
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QVERIFY(folder >= 0 && file >= 0 && from >= 0);
        QCOMPARE(::write(from, content.constData(), size_t(content.size())),
                 ssize_t(content.size()));
        const qint64 cutTo = old.size() + (round % 10 + 1) * page;
        struct stat status;
        {
            KeptContent kept;
            QVERIFY(kept.keep(folder, "report.bin", file));
            QVERIFY(killedOnceSeen(
                [&] { kept.writeOver(file, from); },
                [&] { return ::fstat(file, &status) == 0 && status.st_size > old.size(); }));
            QVERIFY(::fstat(file, &status) == 0);
            if (status.st_size <= cutTo)
                kept.drop();
            // Else left as the kill left it, the record no longer held.
        }
        if (status.st_size <= cutTo) {
            // Killed before the file was any longer than that.
            ++untouched;
            continue;
        }
        QVERIFY(::ftruncate(file, cutTo) == 0);
        const QByteArray now = readFile(m_target);
        const QStringList told = restoreAgain(m_target, round % 2);
        if (readFile(m_target) != now) {
            ++restoredOver;
            continue;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("a put over %1 was cut off before, and "
                                                        "the file has changed since: its old "
                                                        "content is kept in ")
                                             .arg(m_target)),
                 qPrintable(QStringLiteral("round %1: ").arg(round) + told.first()));
        QCOMPARE(readFile(m_target), now);
        QCOMPARE(readFile(keptIn(told.first())), old);
        QVERIFY(QFile::remove(keptIn(told.first())));
        ++keptBoth;
    }
    qInfo("%d growing puts killed, the file then cut to a page boundary: %d kept what the file "
          "held and the old content aside, %d put the old content over it, %d were killed "
          "before the file was that long",
          rounds, keptBoth, restoredOver, untouched);
    QCOMPARE(restoredOver, 0);
}

// The copy the record names by its identity goes back, and no other file
// that came under its name.
void TestKeptContent::keptCopyIsCheckedAgainstItsRecord()
{
    QVERIFY(cutWrite(m_target, QByteArray(2 << 20, 'n')));
    const QString folder = KeptContent::folder();
    const QStringList copies = QDir(folder).entryList({QStringLiteral("*.kept")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = folder + QLatin1Char('/') + copies.first();
    // A file of the user's, of the copy's size, in the copy's place.
    const QString other = folder + QStringLiteral("/other");
    writeFile(other, QByteArray(3 << 20, 's'));
    QVERIFY(::chmod(QFile::encodeName(other).constData(), 0600) == 0);
    QVERIFY(QFile::remove(copy));
    QVERIFY(QFile::rename(other, copy));
    QCOMPARE(KeptContent::restoreUnfinished(),
             QStringList(QStringLiteral("a put over %1 was cut off before, and its old content "
                                        "could not be put back (%2)")
                             .arg(m_target, QString::fromLocal8Bit(std::strerror(ENOENT)))));
    QCOMPARE(readFile(m_target), QByteArray(2 << 20, 'n'));
    QCOMPARE(readFile(copy), QByteArray(3 << 20, 's'));
}

// Done with, the copy and its record go by what they are, not by their
// names: a file that took the copy's name stays.
void TestKeptContent::dropRemovesOnlyWhatItKept()
{
    const QString folder = KeptContent::folder();
    const int folderFd = HeldFolder::open(AT_FDCWD, QFile::encodeName(QFileInfo(m_target).path()));
    const int file = ::open(QFile::encodeName(m_target).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(folderFd >= 0 && file >= 0);
    const auto closeAll = qScopeGuard([&] {
        ::close(file);
        ::close(folderFd);
    });
    KeptContent kept;
    QVERIFY(kept.keep(folderFd, "report.bin", file));
    const QString copy = kept.where();
    QVERIFY(QFile::rename(copy, folder + QStringLiteral("/moved")));
    writeFile(copy, "another file");
    kept.drop();
    QCOMPARE(readFile(copy), QByteArray("another file"));
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files), QStringList());
}

// A put of root's over a file of nobody's was cut off; at the next start
// nobody swaps the file's folder with a link to a folder holding a pipe of
// the file's name, as fast as it can. The restore opens nothing there for
// writing, and either puts the old content back into the file or keeps it
// and says where.
void TestKeptContent::restoreAgainstASwappingNeighbour()
{
    if (::geteuid() != 0)
        QSKIP("a process of another user needs root");
    QTemporaryDir place;
    QVERIFY(::chmod(QFile::encodeName(place.path()).constData(), 0755) == 0);
    QVERIFY(::chown(QFile::encodeName(place.path()).constData(), 65534, 65534) == 0);
    const QString docs = place.filePath(QStringLiteral("docs"));
    const QString pipes = place.filePath(QStringLiteral("pipes"));
    const QString link = place.filePath(QStringLiteral("link"));
    const QString target = docs + QStringLiteral("/data.bin");
    const QString pipe = pipes + QStringLiteral("/data.bin");
    QVERIFY(QDir().mkpath(docs) && QDir().mkpath(pipes) && QFile::link(pipes, link));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0666) == 0);
    for (const QString &path : {docs, pipes, link, pipe})
        QVERIFY(::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    const QByteArray old(256 << 10, 'o');
    const QByteArray cut(128 << 10, 'n');

    constexpr int rounds = 200;
    int restored = 0;
    int keptAside = 0;
    qint64 swaps = 0;
    for (int round = 0; round < rounds; ++round) {
        // The folder in its place again.
        if (QFileInfo(docs).isSymLink())
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(docs).constData(), AT_FDCWD,
                                QFile::encodeName(link).constData(), RENAME_EXCHANGE) == 0);
        writeFile(target, old);
        QVERIFY(::lchown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
        QVERIFY(cutWrite(target, cut));
        NobodySwapping neighbour(docs, link);
        QVERIFY(neighbour.isRunning());
        // Running before the restore begins.
        const QDeadlineTimer deadline(10000);
        while (neighbour.swaps() < 2 && !deadline.hasExpired())
            ::sched_yield();
        const QStringList texts = KeptContent::restoreUnfinished();
        swaps += neighbour.stop();
        pollfd watched{reader, POLLIN, 0};
        QVERIFY2(
            ::poll(&watched, 1, 0) == 0,
            qPrintable(QStringLiteral("round %1: the pipe was opened for writing").arg(round)));
        if (QFileInfo(docs).isSymLink())
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(docs).constData(), AT_FDCWD,
                                QFile::encodeName(link).constData(), RENAME_EXCHANGE) == 0);
        QCOMPARE(texts.size(), 1);
        if (texts.first().endsWith(QLatin1String("it has its old content again"))) {
            ++restored;
            QCOMPARE(readFile(target), old);
        } else {
            ++keptAside;
            const QString kept = keptIn(texts.first());
            QVERIFY2(!kept.isEmpty(), qPrintable(texts.first()));
            QCOMPARE(readFile(kept), old);
            QCOMPARE(readFile(target), cut);
            QVERIFY(QFile::remove(kept));
        }
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
        QCOMPARE(entriesOf(docs), QStringList(QStringLiteral("data.bin")));
        QCOMPARE(entriesOf(pipes), QStringList(QStringLiteral("data.bin")));
    }
    qInfo("%d restores against %lld swaps of the file's folder: %d put the old content back, "
          "%d kept it aside; the pipe was never opened for writing",
          rounds, swaps, restored, keptAside);
}

// Two starts restore at once: the old content goes back once, whole.
void TestKeptContent::twoRestoresAtOnce()
{
    constexpr int rounds = 100;
    int once = 0;
    for (int round = 0; round < rounds; ++round) {
        writeFile(m_target, QByteArray(3 << 20, 'o'));
        QVERIFY(cutWrite(m_target, QByteArray(2 << 20, 'n')));
        QStringList texts[2];
        std::atomic<int> ready{0};
        const auto restore = [&](int which) {
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
            texts[which] = KeptContent::restoreUnfinished();
        };
        std::thread first(restore, 0);
        std::thread second(restore, 1);
        first.join();
        second.join();
        const QStringList all = texts[0] + texts[1];
        QCOMPARE(all, QStringList(QStringLiteral("a put over %1 was cut off before: it has its "
                                                 "old content again")
                                      .arg(m_target)));
        once += texts[0].isEmpty() != texts[1].isEmpty();
        QCOMPARE(readFile(m_target), QByteArray(3 << 20, 'o'));
        QCOMPARE(entriesOf(KeptContent::folder()), QStringList());
    }
    qInfo("%d pairs of restores at once: each put the old content back once", once);
}

MOX_ISOLATED_GUILESS_MAIN(TestKeptContent)
#include "tst_keptcontent.moc"
