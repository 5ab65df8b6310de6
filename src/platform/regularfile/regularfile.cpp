#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cerrno>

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

QString notRegular(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return qt_error_string(EISDIR);
    return QCoreApplication::translate("RegularFile", "Not a regular file");
}

} // namespace

bool openRegularFile(QFile &file, const QString &path, QString *error, QIODevice::OpenMode mode)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // A name with a zero in it would be cut there: another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return fail(qt_error_string(ENOENT));
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device may act already (a
    // tape rewinds), and opening a pipe waits for its writer.
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return fail(qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return fail(notRegular(status));
    // Not blocking, should the name have been given to a pipe since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(qt_error_string(errno));
    if (!adoptRegular(file, path, fd, mode, false))
        return fail(QCoreApplication::translate("RegularFile", "Not a regular file"));
    return true;
}

bool reopenRegularFile(QFile &copy, const QFile &original, QString *error)
{
    const int handle = original.handle();
    if (handle < 0) {
        if (error)
            *error = qt_error_string(EBADF);
        return false;
    }
    // A new opening of what the descriptor names, not a copy of the
    // descriptor: that would share its position.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(handle);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    if (!adoptRegular(copy, original.fileName(), fd, QIODevice::ReadOnly, false)) {
        if (error)
            *error = QCoreApplication::translate("RegularFile", "Not a regular file");
        return false;
    }
    return true;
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
