/*
 * Opens folders and creates and names files in them through descriptors. A caller fills the file
 * from openNameless, then passes it to link with the same scratch name, which decides how the file
 * is reached.
 */
#include "common/heldfolder.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace HeldFolder {

QByteArray descriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

QByteArray pathOf(int fd)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(descriptorPath(fd).constData(), buffer, sizeof buffer);
    // A result that fills the buffer may be cut short, and one without a leading slash, such as
    // pipe:[123], is no path.
    if (length <= 0 || size_t(length) >= sizeof buffer || buffer[0] != '/')
        return QByteArray();
    return QByteArray(buffer, length);
}

int open(int at, const QByteArray &folder)
{
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    const int fd = int(::syscall(SYS_openat2, at, folder.constData(), &how, sizeof how));
    // Only ENOSYS leads to plain openat, which does not refuse magic links.
    if (fd >= 0 || errno != ENOSYS)
        return fd;
    return ::openat(at, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

QByteArray scratchName()
{
    return ".mox-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

int openNameless(int folderFd, mode_t mode, QByteArray *name)
{
    int fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // These errors can mean that O_TMPFILE is unsupported here; any other is final.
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

bool link(int folderFd, int fd, QByteArray *scratchName, const QByteArray &finalName)
{
    // A nameless file is reached through its /proc link, which must be followed to link the file
    // itself.
    if (scratchName->isEmpty())
        return ::linkat(AT_FDCWD, descriptorPath(fd).constData(), folderFd, finalName.constData(),
                        AT_SYMLINK_FOLLOW) == 0;
    // linkat fails on an existing name, where a plain rename would replace it.
    if (::linkat(folderFd, scratchName->constData(), folderFd, finalName.constData(), 0) != 0)
        return false;
    ::unlinkat(folderFd, scratchName->constData(), 0);
    scratchName->clear();
    return true;
}

} // namespace HeldFolder
