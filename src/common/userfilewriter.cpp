#include "common/userfilewriter.h"

#include "common/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr qsizetype CopyBufferBytes = 1024 * 1024;
// As many links as the system follows in one name.
constexpr int MaxLinks = 40;
// The old content of a file written over in place, until the new one is
// whole; followed by the file's identity.
constexpr char KeptPrefix[] = ".mox-keep-";

QByteArray descriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// The name the descriptor's file is reached by now, links resolved.
QByteArray pathOf(int fd)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(descriptorPath(fd).constData(), buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer || buffer[0] != '/')
        return QByteArray();
    return QByteArray(buffer, length);
}

void splitName(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0    ? QByteArrayLiteral(".")
              : slash == 0 ? QByteArrayLiteral("/")
                           : path.left(slash);
    *name = path.mid(slash + 1);
}

// A folder held open to take steps in. The links on the way are the user's
// and followed, but not those of /proc that lead to what a process holds
// open.
int openFolder(int at, const QByteArray &folder)
{
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    const int fd = int(::syscall(SYS_openat2, at, folder.constData(), &how, sizeof how));
    if (fd >= 0 || errno != ENOSYS)
        return fd;
    return ::openat(at, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A name of our own: short, so that it fits beside any name.
QByteArray scratchName()
{
    return ".mox-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// A file without a name in the folder, for content that gets one at its end
// (or never). Where the file system makes none, one with a name of its own,
// handed out through name when asked for, else removed at once.
int openStaging(int folderFd, mode_t mode, QByteArray *name)
{
    int fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = scratchName();
        fd = ::openat(folderFd, candidate.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (name)
                *name = candidate;
            else
                ::unlinkat(folderFd, candidate.constData(), 0);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The staging file fd (of the name stagingName, or of none) takes finalName
// in the folder, in one step: a nameless one gets a name of its own first,
// as none can replace another.
bool placeStaging(int folderFd, int fd, QByteArray *stagingName, const QByteArray &finalName)
{
    if (!stagingName->isEmpty()) {
        if (::renameat(folderFd, stagingName->constData(), folderFd, finalName.constData()) != 0)
            return false;
        stagingName->clear();
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = scratchName();
        if (::linkat(AT_FDCWD, descriptorPath(fd).constData(), folderFd, name.constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::renameat(folderFd, name.constData(), folderFd, finalName.constData()) == 0)
            return true;
        const int error = errno;
        ::unlinkat(folderFd, name.constData(), 0);
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

// What tells a file from any other, whatever its content: its device, its
// number and, where the file system keeps it, its birth, should the number
// be given to a new file once this one is gone.
QByteArray identityOf(int fd)
{
    struct statx status;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0)
        return QByteArray();
    const quint64 birth =
        (status.stx_mask & STATX_BTIME)
            ? quint64(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec
            : 0;
    return QByteArray::number(status.stx_dev_major, 36) + '.' +
           QByteArray::number(status.stx_dev_minor, 36) + '-' +
           QByteArray::number(quint64(status.stx_ino), 36) + '-' + QByteArray::number(birth, 36);
}

// Where a write in place notes the old content it kept, so that the next
// start finds it: one record per file, named by its identity, holding the
// file's folder, its name and where the old content is when not beside it.
QString recordsFolder()
{
    return versionDataPath() + QStringLiteral("/unfinishedPuts");
}

QByteArray recordPath(const QByteArray &identity)
{
    return QFile::encodeName(recordsFolder()) + '/' + identity;
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

bool isMountRoot(int fd)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx status;
    if (::statx(fd, "", AT_EMPTY_PATH, 0, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return status.stx_attributes & STATX_ATTR_MOUNT_ROOT;
#else
    Q_UNUSED(fd);
#endif
    return false;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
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
            buffer.resize(CopyBufferBytes);
        const ssize_t got =
            ::pread(from, buffer.data(), size_t(qMin<off_t>(length, buffer.size())), in);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written =
                ::pwrite(to, buffer.constData() + done, size_t(got - done), out);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += written;
            out += written;
        }
        in += got;
        length -= got;
    }
    return true;
}

// All of one file's content into the other, emptied first; holes stay holes,
// so a sparse file of gigabytes costs what it holds.
bool copyContent(int from, int to)
{
    struct stat status;
    if (::fstat(from, &status) != 0 || ::ftruncate(to, 0) != 0)
        return false;
    const off_t size = status.st_size;
    for (off_t at = 0; at < size;) {
        off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        if (data < 0)
            data = at;
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        if (!copyRange(from, to, data, hole - data))
            return false;
        at = hole;
    }
    return ::ftruncate(to, size) == 0;
}

// The extended attributes' names (the ACL's among them).
bool attributeNames(int fd, QList<QByteArray> *names)
{
    names->clear();
    QByteArray list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        list.resize(size);
        const ssize_t got = size ? ::flistxattr(fd, list.data(), size_t(size)) : 0;
        if (got >= 0) {
            list.resize(got);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : list.split('\0')) {
        if (!name.isEmpty())
            names->append(name);
    }
    return true;
}

bool attributeValue(int fd, const QByteArray &name, QByteArray *value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value->resize(size);
        const ssize_t got =
            size ? ::fgetxattr(fd, name.constData(), value->data(), size_t(size)) : 0;
        if (got >= 0) {
            value->resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// Puts back into target (the file of that identity in the folder, shown as
// path) the old content that a write in place cut off kept; the text for the
// user, empty when nothing was kept (or a write keeps it now).
QString restoreKept(int folderFd, int targetFd, const QByteArray &identity, const QString &path)
{
    if (identity.isEmpty())
        return QString();
    const QByteArray record = recordPath(identity);
    const int recordFd = ::open(record.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const auto closeRecord = qScopeGuard([recordFd] {
        if (recordFd >= 0)
            ::close(recordFd);
    });
    // A write that holds it runs now.
    if (recordFd >= 0 && ::flock(recordFd, LOCK_EX | LOCK_NB) != 0)
        return QString();
    // Where the record says, else beside the file.
    QByteArray kept;
    if (recordFd >= 0) {
        QFile file;
        if (file.open(recordFd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            const QList<QByteArray> fields = file.readAll().split('\0');
            if (fields.size() >= 3)
                kept = !fields.at(2).isEmpty() ? fields.at(2)
                                               : fields.at(0) + '/' + KeptPrefix + identity;
        }
    }
    int keptFd = kept.isEmpty()
                     ? -1
                     : ::open(kept.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    int keptFolder = AT_FDCWD;
    if (keptFd < 0) {
        kept = KeptPrefix + identity;
        keptFolder = folderFd;
        keptFd =
            ::openat(folderFd, kept.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    QString text;
    bool done = keptFd < 0;
    struct stat status;
    // Only a file of ours as a write leaves it, and none another write
    // holds now.
    if (keptFd >= 0 && ::flock(keptFd, LOCK_EX | LOCK_NB) == 0 && ::fstat(keptFd, &status) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
        (status.st_mode & 07777) == 0600) {
        done = copyContent(keptFd, targetFd);
        if (done) {
            ::unlinkat(keptFolder, kept.constData(), 0);
            text = QStringLiteral("a put over %1 was cut off before: it has its old content again")
                       .arg(path);
        } else {
            const QByteArray at = keptFolder == AT_FDCWD ? kept : pathOf(folderFd) + '/' + kept;
            text = QStringLiteral("a put over %1 was cut off before, and its old content could "
                                  "not be put back (%2): it is kept in %3")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno)), shown(at));
        }
    }
    if (keptFd >= 0)
        ::close(keptFd);
    if (done && recordFd >= 0)
        ::unlink(record.constData());
    return text;
}

// The old content of a file written over in place, kept under a name until
// the new content is whole: beside the file, else with the records, and a
// record of where, so that the next start puts it back should the program be
// killed meanwhile. Both are held locked while the write runs.
class KeptContent
{
public:
    KeptContent() = default;
    KeptContent(const KeptContent &) = delete;
    KeptContent &operator=(const KeptContent &) = delete;
    ~KeptContent()
    {
        for (int fd : {m_fd, m_recordFd, m_placeFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool isValid() const { return m_fd >= 0; }
    QString where() const { return shown(m_shownAt); }

    // False with the reason in errno.
    bool keep(int folderFd, const QByteArray &name, int reader, const QByteArray &identity)
    {
        if (identity.isEmpty()) {
            errno = EINVAL;
            return false;
        }
        m_identity = identity;
        const QByteArray folder = pathOf(folderFd);
        const QString records = recordsFolder();
        if (!folder.isEmpty() && makePrivateFolder(records)) {
            m_recordFd = ::open(recordPath(identity).constData(),
                                O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_recordFd >= 0 && ::flock(m_recordFd, LOCK_EX | LOCK_NB) != 0) {
                // Another put writes this file now.
                errno = EBUSY;
                return false;
            }
        }
        const QByteArray keptName = KeptPrefix + identity;
        for (int place = 0; place < 2; ++place) {
            const bool beside = place == 0;
            if (!beside && m_recordFd < 0)
                break;
            m_placeFd = beside ? ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0)
                               : openFolder(AT_FDCWD, QFile::encodeName(records));
            m_name = beside ? keptName : identity + ".old";
            m_shownAt = (beside ? folder : QFile::encodeName(records)) + '/' + m_name;
            QByteArray stagingName;
            m_fd = m_placeFd < 0 ? -1 : openStaging(m_placeFd, 0600, &stagingName);
            if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0 && copyContent(reader, m_fd) &&
                note(folder, name, beside ? QByteArray() : m_shownAt) &&
                placeStaging(m_placeFd, m_fd, &stagingName, m_name))
                return true;
            const int error = errno;
            if (!stagingName.isEmpty())
                ::unlinkat(m_placeFd, stagingName.constData(), 0);
            for (int *fd : {&m_fd, &m_placeFd}) {
                if (*fd >= 0)
                    ::close(*fd);
                *fd = -1;
            }
            errno = error;
        }
        dropRecord();
        return false;
    }
    bool restore(int targetFd) { return copyContent(m_fd, targetFd); }
    // The write is done: the old content goes.
    void drop()
    {
        if (m_fd < 0)
            return;
        ::unlinkat(m_placeFd, m_name.constData(), 0);
        dropRecord();
    }

private:
    bool note(const QByteArray &folder, const QByteArray &name, const QByteArray &keptAt)
    {
        if (m_recordFd < 0)
            return true;
        const QByteArray text = folder + '\0' + name + '\0' + keptAt;
        return ::ftruncate(m_recordFd, 0) == 0 &&
               ::pwrite(m_recordFd, text.constData(), size_t(text.size()), 0) == text.size();
    }
    void dropRecord()
    {
        if (m_recordFd < 0)
            return;
        ::unlink(recordPath(m_identity).constData());
        ::close(m_recordFd);
        m_recordFd = -1;
    }

    int m_fd = -1;
    int m_recordFd = -1;
    // Where the kept file is, and its name there.
    int m_placeFd = -1;
    QByteArray m_name;
    QByteArray m_shownAt;
    QByteArray m_identity;
};

} // namespace

UserFileWriter::~UserFileWriter()
{
    discard();
}

bool UserFileWriter::fail(const QString &what, int error)
{
    m_error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
    closeAll();
    return false;
}

bool UserFileWriter::open(const QString &path)
{
    discard();
    m_error.clear();
    m_warning.clear();
    m_path = path;
    if (path.isEmpty() || path.contains(QChar(0)))
        return fail(QStringLiteral("cannot open \"%1\"").arg(path), ENOENT);
    if (!resolve(QFile::encodeName(path)))
        return false;
    if (m_newFile) {
        // The mode any new file gets: the umask's, or the folder's default
        // ACL.
        m_stagingFd = openStaging(m_folderFd, 0666, &m_stagingName);
        if (m_stagingFd < 0)
            return fail(QStringLiteral("cannot create %1").arg(path), errno);
        m_open = true;
        return true;
    }
    if (::fstat(m_targetFd, &m_old) != 0)
        return fail(QStringLiteral("cannot read the state of %1").arg(path), errno);
    if (!S_ISREG(m_old.st_mode)) {
        // A pipe with its reader, or a device: written through, waiting as
        // writes to it always did.
        const int flags = ::fcntl(m_targetFd, F_GETFL);
        if (flags != -1)
            ::fcntl(m_targetFd, F_SETFL, flags & ~O_NONBLOCK);
        m_throughput = true;
        m_open = true;
        return true;
    }
    // A put before that was cut off in the middle of writing this file.
    m_warning = restoreKept(m_folderFd, m_targetFd, identityOf(m_targetFd), path);
    // The new content waits beside the file when a new file can stand for
    // it: the only name of its file, and not a file mounted on its own.
    m_replaceable = m_old.st_nlink == 1 && !isMountRoot(m_targetFd);
    if (m_replaceable)
        m_stagingFd = openStaging(m_folderFd, 0600, &m_stagingName);
    if (m_stagingFd < 0) {
        // Else anywhere, to be written over the old content at the end.
        m_replaceable = false;
        m_stagingFd = openStaging(m_folderFd, 0600, nullptr);
        if (m_stagingFd < 0) {
            const int temporary = openFolder(AT_FDCWD, QFile::encodeName(QDir::tempPath()));
            if (temporary >= 0) {
                m_stagingFd = openStaging(temporary, 0600, nullptr);
                ::close(temporary);
            }
        }
    }
    if (m_stagingFd < 0)
        return fail(QStringLiteral("no room for the new content of %1").arg(path), errno);
    m_open = true;
    return true;
}

bool UserFileWriter::resolve(const QByteArray &path)
{
    QByteArray folder;
    splitName(path, &folder, &m_name);
    m_folderFd = openFolder(AT_FDCWD, folder);
    if (m_folderFd < 0)
        return fail(QStringLiteral("cannot open %1").arg(m_path), errno);
    for (int links = 0; links <= MaxLinks; ++links) {
        if (m_name.isEmpty() || m_name == "." || m_name == "..")
            return fail(QStringLiteral("cannot open %1").arg(m_path), EISDIR);
        // Not waiting: a pipe that no one reads refuses at once (ENXIO).
        m_targetFd = ::openat(m_folderFd, m_name.constData(),
                              O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (m_targetFd >= 0)
            return true;
        if (errno == ENOENT) {
            // Nothing there yet: a new file of that name.
            m_newFile = true;
            return true;
        }
        if (errno != ELOOP)
            return fail(QStringLiteral("cannot open %1").arg(m_path), errno);
        // A link: the file it names, in the folder its text leads to from
        // this one (where a link to nothing makes the file).
        char text[PATH_MAX];
        const ssize_t length = ::readlinkat(m_folderFd, m_name.constData(), text, sizeof text);
        if (length <= 0 || size_t(length) >= sizeof text)
            return fail(QStringLiteral("cannot open %1").arg(m_path), length < 0 ? errno : ELOOP);
        QByteArray linkFolder;
        splitName(QByteArray(text, length), &linkFolder, &m_name);
        const int next = openFolder(m_folderFd, linkFolder);
        const int error = errno;
        ::close(m_folderFd);
        m_folderFd = next;
        if (m_folderFd < 0)
            return fail(QStringLiteral("cannot open %1").arg(m_path), error);
    }
    return fail(QStringLiteral("cannot open %1").arg(m_path), ELOOP);
}

bool UserFileWriter::write(const QByteArray &data)
{
    if (!m_open)
        return false;
    if (!writeAll(m_throughput ? m_targetFd : m_stagingFd, data.constData(), data.size()))
        return fail(QStringLiteral("cannot write the new content"), errno);
    return true;
}

bool UserFileWriter::commit()
{
    if (!m_open)
        return false;
    m_warning.clear();
    bool done = true;
    if (m_newFile) {
        // Whatever came to the name since is replaced, as by any later
        // write.
        if (!placeStaging(m_folderFd, m_stagingFd, &m_stagingName, m_name))
            return fail(QStringLiteral("cannot put %1 in place").arg(m_path), errno);
    } else if (!m_throughput) {
        done = replace();
    }
    closeAll();
    return done;
}

bool UserFileWriter::replace()
{
    // What the file is now, should it have changed since it was opened.
    if (::fstat(m_targetFd, &m_old) != 0)
        return fail(QStringLiteral("cannot read the state of %1").arg(m_path), errno);
    // Replaced only while its name still leads to it: the file written is
    // the one whose owner and mode the new one takes.
    struct stat named;
    if (m_replaceable && m_old.st_nlink == 1 &&
        ::fstatat(m_folderFd, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == m_old.st_dev && named.st_ino == m_old.st_ino && makeIdentical() &&
        placeStaging(m_folderFd, m_stagingFd, &m_stagingName, m_name))
        return true;
    // Written over in place: the same file, whatever a new one could not be.
    return writeInPlace();
}
bool UserFileWriter::makeIdentical()
{
    // The owner first: a change of owner clears the set-id bits and the
    // file capabilities.
    if (::fchown(m_stagingFd, m_old.st_uid, m_old.st_gid) != 0)
        return false;
    QList<QByteArray> names;
    if (!attributeNames(m_targetFd, &names))
        return false;
    for (const QByteArray &name : std::as_const(names)) {
        QByteArray value;
        if (!attributeValue(m_targetFd, name, &value) ||
            ::fsetxattr(m_stagingFd, name.constData(), value.constData(), size_t(value.size()),
                        0) != 0)
            return false;
    }
    // What the new file took from its folder (a default ACL) and the old one
    // has not.
    QList<QByteArray> own;
    if (!attributeNames(m_stagingFd, &own))
        return false;
    for (const QByteArray &name : std::as_const(own)) {
        if (!names.contains(name) && ::fremovexattr(m_stagingFd, name.constData()) != 0)
            return false;
    }
    // The mode last: it sets the ACL's mask as the old file's mode has it. The
    // system may drop a set-group-id bit it does not allow: then the new file
    // is not the old one.
    struct stat now;
    return ::fchmod(m_stagingFd, m_old.st_mode & 07777) == 0 && ::fstat(m_stagingFd, &now) == 0 &&
           now.st_uid == m_old.st_uid && now.st_gid == m_old.st_gid && now.st_mode == m_old.st_mode;
}

bool UserFileWriter::writeInPlace()
{
    // The old content aside first, under a name until the new one is whole:
    // put back should the new one not go in whole, or at the next start (or
    // put) should the program be killed meanwhile.
    KeptContent kept;
    int reason = 0;
    const int reader = ::open(descriptorPath(m_targetFd).constData(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) {
        reason = errno;
    } else {
        if (!kept.keep(m_folderFd, m_name, reader, identityOf(m_targetFd)))
            reason = errno;
        ::close(reader);
    }
    if (reason == EBUSY)
        return fail(QStringLiteral("another put writes %1 now").arg(m_path), reason);
    if (!kept.isValid())
        m_warning =
            QStringLiteral("the old content of %1 could not be kept aside (%2): it is written over")
                .arg(m_path, QString::fromLocal8Bit(std::strerror(reason)));
    if (copyContent(m_stagingFd, m_targetFd)) {
        kept.drop();
        return true;
    }
    const int error = errno;
    const bool restored = kept.isValid() && kept.restore(m_targetFd);
    if (restored)
        kept.drop();
    fail(QStringLiteral("cannot write %1").arg(m_path), error);
    if (restored)
        m_error += QStringLiteral("; it has its old content again");
    else if (kept.isValid())
        m_error += QStringLiteral("; its old content could not be put back: it is kept in %1")
                       .arg(kept.where());
    else
        m_error += QStringLiteral("; its old content could not be put back");
    return false;
}

void UserFileWriter::discard()
{
    closeAll();
}

void UserFileWriter::closeAll()
{
    if (!m_stagingName.isEmpty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_stagingName.constData(), 0);
    m_stagingName.clear();
    for (int *fd : {&m_stagingFd, &m_targetFd, &m_folderFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_open = false;
    m_throughput = false;
    m_newFile = false;
    m_replaceable = false;
}

QStringList UserFileWriter::restoreUnfinished()
{
    QStringList texts;
    const QDir records(recordsFolder());
    for (const QString &entry : records.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.endsWith(QLatin1String(".old")))
            continue;
        const QByteArray identity = QFile::encodeName(entry);
        QFile file(records.filePath(entry));
        const QList<QByteArray> fields =
            file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QList<QByteArray>();
        file.close();
        const QByteArray path =
            fields.size() >= 3 ? fields.at(0) + '/' + fields.at(1) : QByteArray();
        const int folderFd = path.isEmpty() ? -1 : openFolder(AT_FDCWD, fields.at(0));
        const int targetFd =
            folderFd < 0 ? -1
                         : ::openat(folderFd, fields.at(1).constData(),
                                    O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        struct stat status;
        if (targetFd >= 0 && ::fstat(targetFd, &status) == 0 && S_ISREG(status.st_mode) &&
            identityOf(targetFd) == identity) {
            const QString text = restoreKept(folderFd, targetFd, identity, shown(path));
            if (!text.isEmpty())
                texts.append(text);
        } else if (fields.size() >= 3) {
            // The file is gone or another now: what was kept stays where it
            // is, for the user to take.
            const QByteArray kept =
                !fields.at(2).isEmpty() ? fields.at(2) : fields.at(0) + '/' + KeptPrefix + identity;
            if (QFileInfo::exists(shown(kept)))
                texts.append(QStringLiteral("a put over %1 was cut off before, and the file has "
                                            "changed since: its old content is kept in %2")
                                 .arg(shown(path), shown(kept)));
            file.remove();
        } else {
            file.remove();
        }
        for (int fd : {targetFd, folderFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    return texts;
}
