#include "common/keptcontent.h"

#include "common/datafolders.h"
#include "common/heldfolder.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using HeldFolder::descriptorPath;

namespace {

constexpr char RecordStart[] = "mox kept content 2\n";
constexpr qsizetype RecordStartBytes = sizeof RecordStart - 1;
constexpr char RecordSuffix[] = ".record";
constexpr char KeptSuffix[] = ".kept";
// A kept copy whose user was told where it is: no record names it any more,
// and it stays until the user takes it.
constexpr char ToldSuffix[] = ".old";
// The numbers of the record's state, each of the same width, so that each
// step rewrites them in one write of their own.
constexpr int StateNumbers = 21;
constexpr qsizetype NumberBytes = 21;
constexpr qsizetype StateBytes = StateNumbers * NumberBytes;
// Far above what a record holds (a path and a name).
constexpr qint64 MaxRecordBytes = 64 * 1024;
constexpr qint64 StepBytes = 1024 * 1024;
// A write cut off leaves each page of its range with either the bytes it
// held or the new ones: the record keeps the print of each page of a step
// that is not the kept copy's (what new content writes there, or what the
// file held before old content goes back), so that what a cut step left is
// told from what came later.
constexpr qint64 UnitBytes = 4096;
constexpr qsizetype StepUnits = StepBytes / UnitBytes + 1;
constexpr qsizetype UnitChars = 17;
constexpr qsizetype UnitsBytes = StepUnits * UnitChars;
// A write gets its times when it begins: a little after the clock was read
// before it (should the thread wait), or a little before where the file
// system keeps coarser times than the clock's.
constexpr qint64 StepLateNs = 1000000000;
constexpr qint64 StepEarlyNs = 2000000000;

// What tells a file from any other, whatever its content: its device, its
// number and, where the file system keeps it, its birth, should the number
// be given to a new file once this one is gone. Where it keeps none, the
// owner at least: another account's new file is never taken for ours.
QByteArray identityOf(int fd)
{
    constexpr unsigned int wanted = STATX_INO | STATX_BTIME | STATX_UID | STATX_GID;
    struct statx status;
    if (::statx(fd, "", AT_EMPTY_PATH, wanted, &status) != 0)
        return QByteArray();
    const quint64 birth =
        (status.stx_mask & STATX_BTIME)
            ? quint64(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec
            : 0;
    return QByteArray::number(status.stx_dev_major, 36) + '.' +
           QByteArray::number(status.stx_dev_minor, 36) + '-' +
           QByteArray::number(quint64(status.stx_ino), 36) + '-' + QByteArray::number(birth, 36) +
           '-' + QByteArray::number(status.stx_uid, 36) + '.' +
           QByteArray::number(status.stx_gid, 36);
}

bool stateOf(int fd, KeptContent::State *state)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    *state = {status.st_size,
              {status.st_mtim.tv_sec, status.st_mtim.tv_nsec},
              {status.st_ctim.tv_sec, status.st_ctim.tv_nsec}};
    return true;
}

// The time is the step's, which began at began.
bool duringStep(const qint64 time[2], const qint64 began[2])
{
    const qint64 seconds = time[0] - began[0];
    if (seconds < -3 || seconds > 2)
        return false;
    const qint64 late = seconds * 1000000000 + (time[1] - began[1]);
    return late >= -StepEarlyNs && late <= StepLateNs;
}

// A print of content by where its bytes lie: the sum of its 8-byte words,
// each times a power of a base by its place, modulo a prime. Zeros add
// nothing, so that a hole and written zeros print alike, and pieces printed
// apart add up to the whole.
constexpr quint64 PrintPrime = (quint64(1) << 61) - 1;
constexpr quint64 PrintBase = 0x0b7e151628aed2a6ull;

quint64 addPrint(quint64 a, quint64 b)
{
    const quint64 sum = a + b;
    return sum >= PrintPrime ? sum - PrintPrime : sum;
}

quint64 subtractPrint(quint64 a, quint64 b)
{
    return a >= b ? a - b : a + (PrintPrime - b);
}

quint64 multiplyPrint(quint64 a, quint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    quint64 sum = (quint64(product) & PrintPrime) + quint64(product >> 61);
    sum = (sum & PrintPrime) + (sum >> 61);
    return sum >= PrintPrime ? sum - PrintPrime : sum;
}

quint64 powerOfBase(quint64 exponent)
{
    quint64 result = 1;
    for (quint64 base = PrintBase; exponent; exponent >>= 1) {
        if (exponent & 1)
            result = multiplyPrint(result, base);
        base = multiplyPrint(base, base);
    }
    return result;
}

// The print of length bytes that lie at offset.
quint64 printOf(qint64 offset, const char *data, qint64 length)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    quint64 sum = 0;
    const auto addByte = [&](qint64 at, uchar byte) {
        const quint64 word = (quint64(byte) << (8 * (at & 7))) % PrintPrime;
        sum = addPrint(sum, multiplyPrint(word, powerOfBase(quint64(at) >> 3)));
    };
    for (; length > 0 && (offset & 7); ++offset, ++bytes, --length)
        addByte(offset, *bytes);
    quint64 power = powerOfBase(quint64(offset) >> 3);
    for (; length >= 8; offset += 8, bytes += 8, length -= 8) {
        const quint64 word = qFromLittleEndian<quint64>(bytes);
        if (word)
            sum = addPrint(sum, multiplyPrint(word % PrintPrime, power));
        power = multiplyPrint(power, PrintBase);
    }
    for (; length > 0; ++offset, ++bytes, --length)
        addByte(offset, *bytes);
    return sum;
}

qint64 unitStart(qint64 offset)
{
    return offset / UnitBytes * UnitBytes;
}

// The prints of the pages of length bytes at offset (none: zeros), as the
// record keeps them; their sum in print.
QByteArray unitsText(qint64 offset, const char *data, qint64 length, quint64 *print)
{
    QByteArray text;
    text.reserve(UnitsBytes);
    *print = 0;
    for (qsizetype i = 0; i < StepUnits; ++i) {
        const qint64 start = qMax(offset, unitStart(offset) + i * UnitBytes);
        const qint64 end = qMin(offset + length, unitStart(offset) + (i + 1) * UnitBytes);
        const quint64 unit =
            data && start < end ? printOf(start, data + (start - offset), end - start) : 0;
        *print = addPrint(*print, unit);
        text += QByteArray::number(unit, 16).rightJustified(UnitChars - 1, '0');
        text += i + 1 < StepUnits ? ' ' : '\n';
    }
    return text;
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const char *data, qint64 size, qint64 at)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
        at += written;
    }
    return true;
}

// length bytes at offset from one file into the other at the same offset:
// in the kernel where it can, else through a buffer.
bool copyRange(int from, int to, off_t offset, off_t length)
{
    off_t in = offset;
    off_t out = offset;
    while (length > 0) {
        const ssize_t copied =
            ::copy_file_range(from, &in, to, &out, size_t(qMin<off_t>(length, 1 << 30)), 0);
        if (copied > 0) {
            length -= copied;
            continue;
        }
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;
    }
    QByteArray buffer;
    while (length > 0) {
        if (buffer.isEmpty())
            buffer.resize(StepBytes);
        const ssize_t got =
            ::pread(from, buffer.data(), size_t(qMin<off_t>(length, buffer.size())), in);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, buffer.constData(), got, out))
            return false;
        in += got;
        out += got;
        length -= got;
    }
    return true;
}

// The data of a file, as [start, end) ranges; holes are left out, so that
// a sparse file of gigabytes costs what it holds.
template<typename Take>
bool forEachData(int fd, qint64 size, Take take, qint64 from = 0)
{
    for (off_t at = from; at < size;) {
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        if (data < 0)
            data = at;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (!take(qint64(data), qint64(hole)))
            return false;
        at = hole;
    }
    return true;
}

// The print of what the file holds from from up to to.
bool printOfRange(int fd, qint64 from, qint64 to, quint64 *print)
{
    QByteArray buffer;
    *print = 0;
    return forEachData(
        fd, to,
        [&](qint64 start, qint64 end) {
            if (buffer.isEmpty())
                buffer.resize(StepBytes);
            for (qint64 at = start; at < end;) {
                const ssize_t got =
                    ::pread(fd, buffer.data(), size_t(qMin(StepBytes, end - at)), at);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return false;
                *print = addPrint(*print, printOf(at, buffer.constData(), got));
                at += got;
            }
            return true;
        },
        from);
}

// length bytes of the file at offset, zeros past its end.
bool readPadded(int fd, char *data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, data, size_t(length), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0) {
            std::memset(data, 0, size_t(length));
            return true;
        }
        data += got;
        offset += got;
        length -= got;
    }
    return true;
}

// All of one file's content into a new, empty one.
bool copyContent(int from, int to)
{
    struct stat status;
    if (::fstat(from, &status) != 0)
        return false;
    return forEachData(
               from, status.st_size,
               [&](qint64 start, qint64 end) { return copyRange(from, to, start, end - start); }) &&
           ::ftruncate(to, status.st_size) == 0;
}

// Whether the target's file system has room for the content of from in
// place of its own, as far as it tells: a write that would fill it is not
// begun.
bool hasRoom(int targetFd, int fromFd)
{
    struct statvfs system;
    struct stat target;
    struct stat from;
    if (::fstatvfs(targetFd, &system) != 0 || ::fstat(targetFd, &target) != 0 ||
        ::fstat(fromFd, &from) != 0)
        return true;
    const qint64 block = qint64(system.f_frsize ? system.f_frsize : system.f_bsize);
    // Some file systems (FUSE ones among them) tell no sizes at all.
    if (block <= 0 || system.f_blocks == 0)
        return true;
    qint64 needed = 0;
    forEachData(fromFd, from.st_size, [&](qint64 start, qint64 end) {
        needed += (end - start + block - 1) / block * block;
        return true;
    });
    // Root may take the blocks the system keeps back for it.
    const qint64 free = qint64(::geteuid() == 0 ? system.f_bfree : system.f_bavail) * block +
                        target.st_blocks * 512;
    if (needed <= free)
        return true;
    errno = ENOSPC;
    return false;
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value).rightJustified(NumberBytes - 1, ' ') + ' ';
}

// The held folder the old content is kept in: made owner-only where it is
// missing, and only used when it is the user's own and no other account can
// write it. Nothing in it is followed as a link.
int openKeptFolder(bool make)
{
    const QString path = KeptContent::folder();
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    if (make && !makePrivateFolder(path))
        return -1;
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    const int parent = HeldFolder::open(AT_FDCWD, native.left(qMax<qsizetype>(slash, 1)));
    if (parent < 0)
        return -1;
    const int fd = ::openat(parent, native.mid(slash + 1).constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(parent);
    struct stat status;
    if (fd < 0) {
        errno = error;
        return -1;
    }
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 022) ||
        ((status.st_mode & 077) && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// Removes the name only while it still names the file fd holds.
void unlinkSame(int folderFd, const QByteArray &name, int fd)
{
    struct stat named;
    struct stat held;
    if (::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlinkat(folderFd, name.constData(), 0);
}

QByteArray toldName(const QByteArray &keptName)
{
    if (!keptName.endsWith(KeptSuffix))
        return keptName;
    return keptName.left(keptName.size() - qsizetype(sizeof KeptSuffix - 1)) + ToldSuffix;
}

} // namespace

bool KeptContent::State::operator==(const State &other) const
{
    return size == other.size && written[0] == other.written[0] && written[1] == other.written[1] &&
           changed[0] == other.changed[0] && changed[1] == other.changed[1];
}

KeptContent::~KeptContent()
{
    close();
}

QString KeptContent::folder()
{
    // None where the system gives the user no data folder.
    if (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).isEmpty())
        return QString();
    return versionDataPath() + QStringLiteral("/unfinishedPuts");
}

QString KeptContent::where() const
{
    return folder() + QLatin1Char('/') + shown(m_keptName);
}

void KeptContent::close()
{
    for (int *fd : {&m_fd, &m_recordFd, &m_recordsFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool KeptContent::keep(int folderFd, const QByteArray &name, int targetFd)
{
    close();
    QByteArray keptScratch;
    QByteArray recordScratch;
    const auto failed = [&](int error) {
        for (const QByteArray *scratch : {&keptScratch, &recordScratch}) {
            if (!scratch->isEmpty())
                ::unlinkat(m_recordsFd, scratch->constData(), 0);
        }
        close();
        errno = error;
        return false;
    };
    m_identity = identityOf(targetFd);
    if (m_identity.isEmpty())
        return failed(EINVAL);
    m_recordsFd = openKeptFolder(true);
    if (m_recordsFd < 0)
        return failed(errno);
    m_folder = HeldFolder::pathOf(folderFd);
    m_name = name;
    m_recordName = m_identity + RecordSuffix;
    m_keptName = m_identity + '-' +
                 QByteArray::number(QRandomGenerator::global()->generate64(), 36) + KeptSuffix;

    // The copy, whole and on the disk before the file is touched.
    const int reader = ::open(descriptorPath(targetFd).constData(), O_RDONLY | O_CLOEXEC);
    if (reader < 0)
        return failed(errno);
    State before;
    State after;
    m_fd = HeldFolder::openNameless(m_recordsFd, 0600, &keptScratch);
    const bool copied = m_fd >= 0 && stateOf(targetFd, &before) && copyContent(reader, m_fd) &&
                        ::fdatasync(m_fd) == 0;
    int error = errno;
    ::close(reader);
    if (!copied)
        return failed(error);
    struct stat kept;
    if (!stateOf(targetFd, &after) || ::fstat(m_fd, &kept) != 0)
        return failed(errno);
    // Another program wrote the file meanwhile: the copy may be torn.
    if (!(after == before) || kept.st_size != before.size)
        return failed(EAGAIN);
    m_keptIdentity = identityOf(m_fd);
    m_keptSize = kept.st_size;
    m_newContent = true;
    m_untouched = m_current = before;
    m_pending = false;
    m_done = m_end = 0;
    m_print = 0;
    m_rest = 0;
    m_finished = false;

    // The record, locked before it has its name: a restore that finds it
    // finds it whole, and held while the write runs. It gets its name
    // before the copy does, so that a copy with a name but no record is
    // one left over after its write was done.
    m_recordFd = HeldFolder::openNameless(m_recordsFd, 0600, &recordScratch);
    if (m_recordFd < 0 || ::flock(m_recordFd, LOCK_EX) != 0)
        return failed(errno);
    const QByteArray fields = m_folder + '\0' + m_name + '\0' + m_identity + '\0' + m_keptName +
                              '\0' + m_keptIdentity + '\0' + QByteArray::number(m_keptSize) + '\0';
    quint64 none;
    const QByteArray units = unitsText(0, nullptr, 0, &none);
    m_unitsAt = RecordStartBytes + StateBytes + fields.size();
    if (!writeAll(m_recordFd, RecordStart, RecordStartBytes, 0) || !note() ||
        !writeAll(m_recordFd, fields.constData(), fields.size(), RecordStartBytes + StateBytes) ||
        !writeAll(m_recordFd, units.constData(), units.size(), m_unitsAt) ||
        ::fdatasync(m_recordFd) != 0)
        return failed(errno);
    if (!HeldFolder::link(m_recordsFd, m_recordFd, &recordScratch, m_recordName)) {
        error = errno;
        if (error == EEXIST) {
            // Held by another put that writes the file now, or left by one
            // cut off whose old content could not go back yet.
            const int other =
                ::openat(m_recordsFd, m_recordName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0)
                error = EBUSY;
            if (other >= 0)
                ::close(other);
        }
        return failed(error);
    }
    if (!HeldFolder::link(m_recordsFd, m_fd, &keptScratch, m_keptName) ||
        ::fsync(m_recordsFd) != 0) {
        error = errno;
        dropRecord();
        return failed(error);
    }
    return true;
}

bool KeptContent::note()
{
    const qint64 numbers[StateNumbers] = {m_newContent,
                                          m_untouched.size,
                                          m_untouched.written[0],
                                          m_untouched.written[1],
                                          m_untouched.changed[0],
                                          m_untouched.changed[1],
                                          m_current.size,
                                          m_current.written[0],
                                          m_current.written[1],
                                          m_current.changed[0],
                                          m_current.changed[1],
                                          m_pending,
                                          m_lowest,
                                          m_highest,
                                          m_began[0],
                                          m_began[1],
                                          m_done,
                                          m_end,
                                          qint64(m_print),
                                          m_finished,
                                          qint64(m_rest)};
    QByteArray text;
    text.reserve(StateBytes);
    for (qint64 value : numbers)
        text += number(value);
    text[StateBytes - 1] = '\n';
    return writeAll(m_recordFd, text.constData(), text.size(), RecordStartBytes);
}

template<typename Change>
bool KeptContent::step(int targetFd, int readerFd, qint64 lowest, qint64 highest, qint64 end,
                       const char *data, Change change)
{
    quint64 print;
    QByteArray units = unitsText(m_done, data, end - m_done, &print);
    quint64 rest = m_rest;
    if (!m_newContent) {
        // Old content going back: the pages the file holds there now, and
        // the print of what it holds past them.
        QByteArray held(end - m_done, Qt::Uninitialized);
        quint64 heldPrint;
        if (!readPadded(readerFd, held.data(), held.size(), m_done))
            return false;
        units = unitsText(m_done, held.constData(), held.size(), &heldPrint);
        rest = subtractPrint(rest, heldPrint);
    }
    // Noted before the step's state: a record that says it is under way
    // has its pages.
    if (!writeAll(m_recordFd, units.constData(), units.size(), m_unitsAt))
        return false;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    m_pending = true;
    m_lowest = lowest;
    m_highest = highest;
    m_began[0] = now.tv_sec;
    m_began[1] = now.tv_nsec;
    m_end = end;
    m_rest = rest;
    if (!note())
        return false;
    const bool done = change();
    const int error = errno;
    if (!stateOf(targetFd, &m_current))
        return false;
    m_pending = false;
    if (done) {
        m_done = end;
        m_print = addPrint(m_print, print);
    }
    if (!note())
        return false;
    errno = error;
    return done;
}

bool KeptContent::clear(int targetFd, int readerFd, qint64 from, qint64 to)
{
    const qint64 end = qMin(to, m_current.size);
    QByteArray zeros;
    for (qint64 at = from; at < end;) {
        // Only where the file holds data: a hole holds zeros already.
        off_t data = ::lseek(targetFd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        if (data < 0)
            data = at;
        if (data >= end)
            break;
        off_t hole = ::lseek(targetFd, data, SEEK_HOLE);
        if (hole < 0 || hole > end)
            hole = end;
        // A piece at a time, so that the record has the print of each page.
        const qint64 length = qMin<qint64>(hole, unitStart(data) + StepBytes) - data;
        const qint64 size = m_current.size;
        m_done = m_end = data;
        if (zeros.isEmpty() && step(targetFd, readerFd, size, size, data + length, nullptr, [&] {
                return ::fallocate(targetFd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, data,
                                   length) == 0;
            })) {
            at = data + length;
            continue;
        }
        if (zeros.isEmpty() && errno != EOPNOTSUPP && errno != ENOSYS)
            return false;
        // The file system makes no holes: zeros written.
        if (zeros.isEmpty())
            zeros = QByteArray(StepBytes, '\0');
        if (!step(targetFd, readerFd, size, size, data + length, nullptr,
                  [&] { return writeAll(targetFd, zeros.constData(), length, data); }))
            return false;
        at = data + length;
    }
    m_done = m_end = qMax(m_done, to);
    return true;
}

KeptContent::Outcome KeptContent::write(int targetFd, int fromFd, bool newContent)
{
    struct stat from;
    if (m_recordFd < 0 || m_unitsAt < 0 || fromFd < 0 || ::fstat(fromFd, &from) != 0) {
        errno = EBADF;
        return Outcome::Refused;
    }
    if (!hasRoom(targetFd, fromFd))
        return Outcome::Refused;
    // Old content going back is told from what the file held before by
    // prints of what it holds: a write cut off leaves some of each.
    const int reader = newContent ? -1
                                  : ::open(descriptorPath(targetFd).constData(),
                                           O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const auto closeReader = qScopeGuard([reader] {
        if (reader >= 0)
            ::close(reader);
    });
    if (!newContent && reader < 0)
        return Outcome::Refused;
    if (!stateOf(targetFd, &m_current))
        return Outcome::Refused;
    m_rest = 0;
    if (!newContent && !printOfRange(reader, 0, m_current.size, &m_rest))
        return Outcome::Refused;
    // New content: the file holds its old one until the first step. Old
    // content going back: it holds neither until the last.
    m_newContent = newContent;
    if (newContent)
        m_untouched = m_current;
    m_pending = false;
    m_done = m_end = 0;
    m_print = 0;
    if (!note())
        return Outcome::Refused;
    const qint64 size = from.st_size;
    // Made longer first, in one step, and shorter last: a write cut off
    // leaves the file at one size or the other, never between (which a file
    // cut short since may have).
    if (m_current.size < size && !step(targetFd, reader, m_current.size, size, m_done, nullptr,
                                       [&] { return ::ftruncate(targetFd, size) == 0; }))
        return Outcome::Failed;
    // In order from the start, each hole of the content cleared of the
    // file's bytes and each piece of data written.
    QByteArray buffer;
    for (qint64 at = 0; at < size;) {
        off_t data = ::lseek(fromFd, at, SEEK_DATA);
        if (data < 0)
            data = errno == ENXIO ? size : at;
        if (!clear(targetFd, reader, at, data))
            return Outcome::Failed;
        if (data >= size)
            break;
        off_t hole = ::lseek(fromFd, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (buffer.isEmpty())
            buffer.resize(StepBytes);
        for (qint64 offset = data; offset < hole;) {
            ssize_t got;
            do {
                got =
                    ::pread(fromFd, buffer.data(), size_t(qMin(StepBytes, hole - offset)), offset);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) {
                if (got == 0)
                    errno = EIO;
                return Outcome::Failed;
            }
            const qint64 current = m_current.size;
            if (!step(targetFd, reader, current, current, offset + got, buffer.constData(),
                      [&] { return writeAll(targetFd, buffer.constData(), got, offset); }))
                return Outcome::Failed;
            offset += got;
        }
        at = hole;
    }
    if (m_current.size != size &&
        !step(targetFd, reader, qMin(m_current.size, size), qMax(m_current.size, size), size,
              nullptr, [&] { return ::ftruncate(targetFd, size) == 0; }))
        return Outcome::Failed;
    return Outcome::Done;
}

void KeptContent::dropRecord()
{
    if (m_recordFd < 0)
        return;
    unlinkSame(m_recordsFd, m_recordName, m_recordFd);
    ::close(m_recordFd);
    m_recordFd = -1;
}

void KeptContent::drop()
{
    // Noted first: should the program end before both are gone, the next
    // start takes away what the record names.
    if (m_recordFd >= 0) {
        m_finished = true;
        note();
    }
    if (m_fd >= 0)
        unlinkSame(m_recordsFd, m_keptName, m_fd);
    dropRecord();
    close();
}

bool KeptContent::adopt(int recordsFd, const QByteArray &recordName, QString *problem)
{
    close();
    m_recordsFd = ::fcntl(recordsFd, F_DUPFD_CLOEXEC, 0);
    m_recordName = recordName;
    m_recordFd =
        ::openat(recordsFd, recordName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    // One of ours, that no write holds now and that is still in its place.
    if (m_recordsFd < 0 || m_recordFd < 0 || ::fstat(m_recordFd, &status) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        ::flock(m_recordFd, LOCK_EX | LOCK_NB) != 0 || ::fstat(m_recordFd, &status) != 0 ||
        status.st_nlink != 1) {
        close();
        return false;
    }
    QByteArray text(qMin<qint64>(status.st_size, MaxRecordBytes), Qt::Uninitialized);
    const bool read = ::pread(m_recordFd, text.data(), size_t(text.size()), 0) == text.size();
    const QList<QByteArray> fields = text.mid(RecordStartBytes + StateBytes).split('\0');
    const QList<QByteArray> numbers =
        text.mid(RecordStartBytes, StateBytes).simplified().split(' ');
    qint64 values[StateNumbers] = {};
    bool valid = read && text.startsWith(RecordStart) && fields.size() == 7 &&
                 fields.at(6).size() == UnitsBytes && numbers.size() == StateNumbers &&
                 status.st_size <= MaxRecordBytes;
    for (int i = 0; valid && i < StateNumbers; ++i)
        values[i] = numbers.at(i).toLongLong(&valid);
    m_unitsAt = -1;
    m_units.clear();
    if (valid) {
        m_unitsAt = text.size() - UnitsBytes;
        const QList<QByteArray> units = fields.at(6).simplified().split(' ');
        valid = units.size() == StepUnits;
        for (qsizetype i = 0; valid && i < StepUnits; ++i)
            m_units.append(units.at(i).toULongLong(&valid, 16));
    }
    if (!valid) {
        *problem = QStringLiteral("a put was cut off before, and its record %1 could not be read: "
                                  "it is removed")
                       .arg(folder() + QLatin1Char('/') + shown(recordName));
        dropRecord();
        close();
        return false;
    }
    m_folder = fields.at(0);
    m_name = fields.at(1);
    m_identity = fields.at(2);
    m_keptName = fields.at(3);
    m_keptIdentity = fields.at(4);
    m_keptSize = fields.at(5).toLongLong();
    m_newContent = values[0];
    m_untouched = {values[1], {values[2], values[3]}, {values[4], values[5]}};
    m_current = {values[6], {values[7], values[8]}, {values[9], values[10]}};
    m_pending = values[11];
    m_lowest = values[12];
    m_highest = values[13];
    m_began[0] = values[14];
    m_began[1] = values[15];
    m_done = values[16];
    m_end = values[17];
    m_print = quint64(values[18]);
    m_finished = values[19];
    m_rest = quint64(values[20]);
    // The copy the record names, and no other file of that name; under the
    // name it gets once the user was told, should the program have ended
    // before the record went.
    m_fd =
        ::openat(recordsFd, m_keptName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 && errno == ENOENT && m_keptName.endsWith(KeptSuffix)) {
        const QByteArray told = toldName(m_keptName);
        m_fd =
            ::openat(recordsFd, told.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0)
            m_keptName = told;
    }
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode) ||
                      status.st_uid != ::geteuid() || status.st_nlink != 1 ||
                      status.st_size != m_keptSize || identityOf(m_fd) != m_keptIdentity)) {
        ::close(m_fd);
        m_fd = -1;
    }
    return true;
}

bool KeptContent::holdsSteps(const State &state, int readerFd) const
{
    if (readerFd < 0)
        return false;
    // Up to where the steps came: what they wrote.
    quint64 print;
    if (!printOfRange(readerFd, 0, qMin(m_done, state.size), &print) || print != m_print)
        return false;
    if ((m_pending || m_end > m_done) && !holdsStep(state, readerFd))
        return false;
    // From the last step's end on, the file holds what it held before the
    // write: its old content while new content comes (zeros past its end,
    // where the file was made longer), else what the record has the print
    // of.
    if (m_newContent)
        return m_fd < 0 || holdsOld(readerFd, m_end, state.size);
    quint64 rest;
    return printOfRange(readerFd, m_end, state.size, &rest) &&
           rest == (state.size > m_end ? m_rest : 0);
}

bool KeptContent::holdsStep(const State &state, int readerFd) const
{
    // Page by page, the kept copy's bytes (zeros past its end) or those the
    // record has the print of: what new content writes there (zeros where
    // it clears), or what the file held before old content goes back.
    const qint64 to = qMin(m_end, state.size);
    QByteArray buffer(StepBytes, Qt::Uninitialized);
    QByteArray old(StepBytes, '\0');
    for (qint64 at = m_done; at < to;) {
        // Pieces that end where pages do.
        const qint64 length = qMin(unitStart(at) + StepBytes, to) - at;
        if ((m_fd >= 0 && !readPadded(m_fd, old.data(), length, at)) ||
            ::pread(readerFd, buffer.data(), size_t(length), at) != length)
            return false;
        for (qint64 start = at; start < at + length;) {
            const qint64 end = qMin(at + length, unitStart(start) + UnitBytes);
            const char *bytes = buffer.constData() + (start - at);
            const bool isOld =
                std::memcmp(bytes, old.constData() + (start - at), size_t(end - start)) == 0;
            const qint64 unit = (unitStart(start) - unitStart(m_done)) / UnitBytes;
            if (!isOld && printOf(start, bytes, end - start) !=
                              (unit < m_units.size() ? m_units.at(unit) : 0))
                return false;
            start = end;
        }
        at += length;
    }
    return true;
}

bool KeptContent::holdsOld(int readerFd, qint64 from, qint64 to) const
{
    QByteArray buffer(StepBytes, Qt::Uninitialized);
    QByteArray old(StepBytes, Qt::Uninitialized);
    for (qint64 at = from; at < to;) {
        const qint64 length = qMin(StepBytes, to - at);
        if (::pread(readerFd, buffer.data(), size_t(length), at) != length ||
            !readPadded(m_fd, old.data(), length, at) ||
            std::memcmp(buffer.constData(), old.constData(), size_t(length)) != 0)
            return false;
        at += length;
    }
    return true;
}

KeptContent::Match KeptContent::match(const State &state, int readerFd) const
{
    // Where the file system keeps coarse times, a first step may leave them
    // as they were: untouched only with the old content whole.
    if (m_newContent && state == m_untouched && m_fd >= 0 && readerFd >= 0 &&
        state.size == m_keptSize && holdsOld(readerFd, 0, state.size))
        return Match::Untouched;
    // As the last step left it, or cut off in the middle of a step: the
    // size before it or after it, with the times it got when it began. And
    // what the steps wrote where they wrote it, the rest as it was.
    const bool stepped = state == m_current ||
                         (m_pending && (state.size == m_lowest || state.size == m_highest) &&
                          duringStep(state.written, m_began) && duringStep(state.changed, m_began));
    return stepped && holdsSteps(state, readerFd) ? Match::Ours : Match::Changed;
}

QString KeptContent::tellKept(const QString &path)
{
    if (m_fd < 0) {
        dropRecord();
        return QStringLiteral("a put over %1 was cut off before, and its old content could not "
                              "be put back (%2)")
            .arg(path, reason(ENOENT));
    }
    // Named as told, the copy stays when the record goes.
    const QByteArray told = toldName(m_keptName);
    if (m_keptName == told || ::renameat2(m_recordsFd, m_keptName.constData(), m_recordsFd,
                                          told.constData(), RENAME_NOREPLACE) == 0) {
        m_keptName = told;
        dropRecord();
    }
    return QStringLiteral("a put over %1 was cut off before, and the file has changed since: its "
                          "old content is kept in %2")
        .arg(path, where());
}

QString KeptContent::settle(int targetFd, const QString &path)
{
    if (m_finished) {
        // The write was done, and what it kept not yet taken away.
        drop();
        return QString();
    }
    State state;
    const int reader = stateOf(targetFd, &state) ? ::open(descriptorPath(targetFd).constData(),
                                                          O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                                 : -1;
    const Match found = match(state, reader);
    if (reader >= 0)
        ::close(reader);
    switch (found) {
    case Match::Untouched:
        // Cut off before its first step: the file holds its old content.
        drop();
        return QString();
    case Match::Changed:
        return tellKept(path);
    case Match::Ours:
        break;
    }
    if (m_fd < 0) {
        dropRecord();
        return QStringLiteral("a put over %1 was cut off before, and its old content could not "
                              "be put back (%2)")
            .arg(path, reason(ENOENT));
    }
    if (putBack(targetFd) == Outcome::Done) {
        drop();
        return QStringLiteral("a put over %1 was cut off before: it has its old content again")
            .arg(path);
    }
    // The record notes what the attempt left: the next start tries again.
    return QStringLiteral("a put over %1 was cut off before, and its old content could not be put "
                          "back (%2): it is kept in %3")
        .arg(path, reason(errno), where());
}

QString KeptContent::restoreInto(int targetFd, const QString &path)
{
    const int recordsFd = openKeptFolder(false);
    if (recordsFd < 0)
        return QString();
    const QByteArray identity = identityOf(targetFd);
    KeptContent kept;
    QString text;
    if (!identity.isEmpty() && kept.adopt(recordsFd, identity + RecordSuffix, &text))
        text = kept.settle(targetFd, path);
    ::close(recordsFd);
    return text;
}

QStringList KeptContent::restoreUnfinished()
{
    QStringList texts;
    const int recordsFd = openKeptFolder(false);
    if (recordsFd < 0)
        return texts;
    QList<QByteArray> records;
    if (DIR *listing = ::fdopendir(::fcntl(recordsFd, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name.endsWith(RecordSuffix))
                records.append(name);
        }
        ::closedir(listing);
    }
    for (const QByteArray &recordName : std::as_const(records)) {
        KeptContent kept;
        QString text;
        if (!kept.adopt(recordsFd, recordName, &text)) {
            if (!text.isEmpty())
                texts.append(text);
            continue;
        }
        if (kept.m_finished) {
            kept.drop();
            continue;
        }
        const QString path = shown(kept.m_folder + '/' + kept.m_name);
        // The file the record names, looked at (never opened for writing)
        // through the folder held open: a folder on the way may be
        // another's now, and lead anywhere.
        const int folderFd =
            kept.m_folder.isEmpty() ? -1 : HeldFolder::open(AT_FDCWD, kept.m_folder);
        const int pathFd = folderFd < 0 ? -1
                                        : ::openat(folderFd, kept.m_name.constData(),
                                                   O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat status;
        int targetFd = -1;
        if (pathFd < 0 || ::fstat(pathFd, &status) != 0 || !S_ISREG(status.st_mode) ||
            identityOf(pathFd) != kept.m_identity) {
            // The file is gone or another now: what was kept stays, for the
            // user to take.
            text = kept.tellKept(path);
        } else {
            // That very file reopened for writing.
            targetFd = ::open(descriptorPath(pathFd).constData(),
                              O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (targetFd >= 0)
                text = kept.settle(targetFd, path);
            else
                text = QStringLiteral("a put over %1 was cut off before, and its old content "
                                      "could not be put back (%2): it is kept in %3")
                           .arg(path, reason(errno), kept.where());
        }
        if (!text.isEmpty())
            texts.append(text);
        for (int fd : {targetFd, pathFd, folderFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    ::close(recordsFd);
    return texts;
}
