#include "platform/accountlock.h"

#include "platform/runtimefolder.h"

#include <QFile>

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
    return fileIn(RuntimeFolder::path());
}

QString AccountLock::fileIn(const QString &folder) const
{
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + m_Name + QStringLiteral(".lock");
}

AccountLock::Result AccountLock::tryLock()
{
    if (m_Fd >= 0)
        return Taken;
    QString problem;
    const QString file = fileIn(RuntimeFolder::path(&problem));
    if (file.isEmpty()) {
        m_Error = QStringLiteral("there is no runtime folder for this user: ") + problem;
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
