#include "platform/accountlock.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

AccountLock::AccountLock(const QString &name)
    : m_Name(name)
{}

AccountLock::~AccountLock()
{
    unlock();
}

QString AccountLock::fileName() const
{
    // Qt makes the folder the user's alone, or gives none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + m_Name + QStringLiteral(".lock");
}

AccountLock::Result AccountLock::tryLock()
{
    if (m_Fd >= 0)
        return Taken;
    const QString file = fileName();
    if (file.isEmpty()) {
        m_Error = QStringLiteral("there is no runtime folder for this user");
        return Failed;
    }
    // Not inherited by the programs this one starts: they would hold the
    // lock for as long as they run.
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_Error = QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno)));
        return Failed;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Busy;
        m_Error = QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(error)));
        return Failed;
    }
    m_Fd = fd;
    return Taken;
}

void AccountLock::unlock()
{
    if (m_Fd < 0)
        return;
    ::flock(m_Fd, LOCK_UN);
    ::close(m_Fd);
    m_Fd = -1;
}
