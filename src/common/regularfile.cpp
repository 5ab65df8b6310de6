#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes over a descriptor opened without waiting when it names a regular
// file (emptied first when asked), in blocking mode again; closes it
// otherwise.
bool adoptRegular(QFile &file, const QString &path, int fd, QIODevice::OpenMode mode, bool empty)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (empty && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return false;
    }
    // A regular file's reads and writes never wait; the flag goes for the
    // caller's sake.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

bool openRegularFile(QFile &file, const QString &path)
{
    // A name with a zero in it would be cut there: another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device may act already (a
    // tape rewinds), and opening a pipe waits for its writer.
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // Not blocking, should the name have been given to a pipe since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && adoptRegular(file, path, fd, QIODevice::ReadOnly, false);
}

bool openRegularFileForWriting(QFile &file, const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return false;
    // Not blocking: a pipe put at the name since would wait for a reader.
    // Emptied only once it is known to be a regular file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd >= 0 && adoptRegular(file, path, fd, QIODevice::WriteOnly, true);
}

QImage readRegularImage(const QString &path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return QImage();
    // The suffix is tried first, as for a picture loaded by its name.
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    return reader.read();
}
