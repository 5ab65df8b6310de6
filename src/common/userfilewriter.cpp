#include "common/userfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr qsizetype CopyBufferBytes = 1024 * 1024;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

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

// A name of our own in folder: short, so that it fits beside any name.
QByteArray scratchName(const QByteArray &folder)
{
    return folder + "/.mox-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// A file without a name in folder, for content that gets one at its end (or
// never). Where the file system makes none, one with a name of its own,
// handed out through name when asked for, else removed at once.
int openStaging(const QByteArray &folder, mode_t mode, QByteArray *name)
{
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = scratchName(folder);
        fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (name)
                *name = candidate;
            else
                ::unlink(candidate.constData());
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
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
    if (path.isEmpty() || path.contains(QChar(0)))
        return fail(QStringLiteral("cannot open \"%1\"").arg(path), ENOENT);
    const QByteArray name = QFile::encodeName(path);
    // Not waiting: a pipe that no one reads refuses at once (ENXIO).
    m_targetFd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_targetFd < 0) {
        if (errno != ENOENT)
            return fail(QStringLiteral("cannot open %1").arg(path), errno);
        // Nothing there yet, or a link to nothing: the file the link names.
        QFileInfo info(path);
        for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
            info.setFile(info.symLinkTarget());
        return openNew(QFile::encodeName(info.filePath()));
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
    // The new content waits beside the file when a new file can stand for
    // it: the only name of its file, not a file mounted on its own, and a
    // name known to be no link (a link would be replaced, not its file).
    m_target = pathOf(m_targetFd);
    m_replaceable = !m_target.isEmpty() && m_old.st_nlink == 1 && !isMountRoot(m_targetFd);
    if (m_target.isEmpty())
        m_target = name;
    const QByteArray folder = folderOf(m_target);
    if (m_replaceable)
        m_stagingFd = openStaging(folder, 0600, &m_stagingName);
    if (m_stagingFd < 0) {
        // Else anywhere, to be written over the old content at the end.
        m_replaceable = false;
        for (const QByteArray &place : {folder, QFile::encodeName(QDir::tempPath())}) {
            m_stagingFd = openStaging(place, 0600, nullptr);
            if (m_stagingFd >= 0)
                break;
        }
    }
    if (m_stagingFd < 0)
        return fail(QStringLiteral("no room for the new content of %1").arg(path), errno);
    m_open = true;
    return true;
}

bool UserFileWriter::openNew(const QByteArray &finalName)
{
    m_target = finalName;
    m_newFile = true;
    // The mode any new file gets: the umask's, or the folder's default ACL.
    m_stagingFd = openStaging(folderOf(finalName), 0666, &m_stagingName);
    if (m_stagingFd < 0)
        return fail(QStringLiteral("cannot create %1").arg(QFile::decodeName(finalName)), errno);
    m_open = true;
    return true;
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
    bool done = true;
    if (m_newFile) {
        done = linkIntoPlace();
        if (!done)
            return fail(QStringLiteral("cannot put %1 in place").arg(QFile::decodeName(m_target)),
                        errno);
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
        return fail(QStringLiteral("cannot read the state of %1").arg(QFile::decodeName(m_target)),
                    errno);
    if (m_replaceable && m_old.st_nlink == 1 && makeIdentical() && linkIntoPlace())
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

bool UserFileWriter::linkIntoPlace()
{
    if (!m_stagingName.isEmpty()) {
        if (::rename(m_stagingName.constData(), m_target.constData()) != 0)
            return false;
        m_stagingName.clear();
        return true;
    }
    // A nameless file gets a name of its own first: none can replace another.
    const QByteArray folder = folderOf(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = scratchName(folder);
        if (::linkat(AT_FDCWD, descriptorPath(m_stagingFd).constData(), AT_FDCWD, name.constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(name.constData(), m_target.constData()) == 0)
            return true;
        const int error = errno;
        ::unlink(name.constData());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

bool UserFileWriter::writeInPlace()
{
    const QString target = QFile::decodeName(m_target);
    // The old content aside first, to be put back should the new one not
    // go in whole.
    int backup = -1;
    int reason = 0;
    const int reader = ::open(descriptorPath(m_targetFd).constData(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) {
        reason = errno;
    } else {
        for (const QByteArray &place : {folderOf(m_target), QFile::encodeName(QDir::tempPath())}) {
            backup = openStaging(place, 0600, nullptr);
            if (backup >= 0)
                break;
        }
        if (backup < 0 || !copyContent(reader, backup)) {
            reason = errno;
            if (backup >= 0)
                ::close(backup);
            backup = -1;
        }
        ::close(reader);
    }
    if (backup < 0)
        m_warning =
            QStringLiteral("the old content of %1 could not be kept aside (%2): it is written over")
                .arg(target, QString::fromLocal8Bit(std::strerror(reason)));
    if (copyContent(m_stagingFd, m_targetFd)) {
        if (backup >= 0)
            ::close(backup);
        return true;
    }
    const int error = errno;
    const bool restored = backup >= 0 && copyContent(backup, m_targetFd);
    if (backup >= 0)
        ::close(backup);
    fail(QStringLiteral("cannot write %1").arg(target), error);
    m_error += restored ? QStringLiteral("; it has its old content again")
                        : QStringLiteral("; its old content could not be put back");
    return false;
}

void UserFileWriter::discard()
{
    closeAll();
}

void UserFileWriter::closeAll()
{
    if (!m_stagingName.isEmpty())
        ::unlink(m_stagingName.constData());
    m_stagingName.clear();
    for (int *fd : {&m_stagingFd, &m_targetFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_open = false;
    m_throughput = false;
    m_newFile = false;
    m_replaceable = false;
}
