#include "common/userfilewriter.h"

#include "common/heldfolder.h"
#include "common/keptcontent.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// As many links as the system follows in one name.
constexpr int MaxLinks = 40;

void splitName(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0    ? QByteArrayLiteral(".")
              : slash == 0 ? QByteArrayLiteral("/")
                           : path.left(slash);
    *name = path.mid(slash + 1);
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
        const QByteArray name = HeldFolder::scratchName();
        if (::linkat(AT_FDCWD, HeldFolder::descriptorPath(fd).constData(), folderFd,
                     name.constData(), AT_SYMLINK_FOLLOW) != 0) {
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
    m_path = path;
    if (path.isEmpty() || path.contains(QChar(0)))
        return fail(QStringLiteral("cannot open \"%1\"").arg(path), ENOENT);
    if (!resolve(QFile::encodeName(path)))
        return false;
    if (m_newFile) {
        // The mode any new file gets: the umask's, or the folder's default
        // ACL.
        m_stagingFd = HeldFolder::openNameless(m_folderFd, 0666, &m_stagingName);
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
    m_warning = KeptContent::restoreInto(m_targetFd, path);
    // The new content waits beside the file when a new file can stand for
    // it: the only name of its file, and not a file mounted on its own.
    m_replaceable = m_old.st_nlink == 1 && !isMountRoot(m_targetFd);
    if (m_replaceable)
        m_stagingFd = HeldFolder::openNameless(m_folderFd, 0600, &m_stagingName);
    if (m_stagingFd < 0) {
        // Else anywhere, to be written over the old content at the end.
        m_replaceable = false;
        m_stagingFd = HeldFolder::openNameless(m_folderFd, 0600, nullptr);
        if (m_stagingFd < 0) {
            const int temporary = HeldFolder::open(AT_FDCWD, QFile::encodeName(QDir::tempPath()));
            if (temporary >= 0) {
                m_stagingFd = HeldFolder::openNameless(temporary, 0600, nullptr);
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
    m_folderFd = HeldFolder::open(AT_FDCWD, folder);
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
        const int next = HeldFolder::open(m_folderFd, linkFolder);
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
    // The old content aside first, whole: put back should the new one not
    // go in whole, or at the next start (or put) should the program be
    // killed meanwhile. Without it the file is not written over.
    KeptContent kept;
    if (!kept.keep(m_folderFd, m_name, m_targetFd)) {
        const int reason = errno;
        if (reason == EBUSY)
            return fail(QStringLiteral("another put writes %1 now").arg(m_path), reason);
        fail(QStringLiteral("the old content of %1 could not be kept aside").arg(m_path), reason);
        m_error += QStringLiteral("; the file is left as it was");
        return false;
    }
    const KeptContent::Outcome outcome = kept.writeOver(m_targetFd, m_stagingFd);
    if (outcome == KeptContent::Outcome::Done) {
        kept.drop();
        return true;
    }
    const int error = errno;
    if (outcome == KeptContent::Outcome::Refused) {
        kept.drop();
        fail(QStringLiteral("no room for the new content of %1").arg(m_path), error);
        m_error += QStringLiteral("; the file is left as it was");
        return false;
    }
    const bool restored = kept.putBack(m_targetFd) == KeptContent::Outcome::Done;
    if (restored)
        kept.drop();
    fail(QStringLiteral("cannot write %1").arg(m_path), error);
    if (restored)
        m_error += QStringLiteral("; it has its old content again");
    else
        m_error += QStringLiteral("; its old content could not be put back: it is kept in %1")
                       .arg(kept.where());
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
