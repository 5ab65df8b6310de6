#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why other users could rename or replace an entry of the folder that holds
// path; empty when only its owner (root or this user) can, or when the
// folder is sticky, as /tmp is.
QString openContainer(const QString &path)
{
    const QString container = QFileInfo(path).absolutePath();
    struct stat info;
    if (::stat(QFile::encodeName(container).constData(), &info) != 0)
        return QStringLiteral("lies in %1, which cannot be read: %2")
            .arg(container, systemError(errno));
    if (info.st_uid != 0 && info.st_uid != ::getuid())
        return QStringLiteral("lies in %1, a folder of another user").arg(container);
    if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0)
        return QStringLiteral("lies in %1, which other users can change").arg(container);
    return QString();
}

// Why the folder is not one of this user's that only this user may enter;
// empty when it is. Made owner-only when missing (make); one of this user's
// that others may only look into is closed to them. The folder opened is the
// one checked: a link is never followed.
QString ownFolder(const QString &path, bool make)
{
    const QByteArray native = QFile::encodeName(path);
    if (make && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot be made: %1").arg(systemError(errno));
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat entry;
        if (::lstat(native.constData(), &entry) == 0 && S_ISLNK(entry.st_mode))
            return QStringLiteral("is a link");
        if (error == ENOTDIR)
            return QStringLiteral("is not a folder");
        return QStringLiteral("cannot be opened: %1").arg(systemError(error));
    }
    struct stat info;
    QString why;
    if (::fstat(fd, &info) != 0)
        why = QStringLiteral("cannot be read: %1").arg(systemError(errno));
    else if (info.st_uid != ::getuid())
        why = QStringLiteral("belongs to another user");
    else if ((info.st_mode & 022) != 0)
        // Others may have put their own entries in it.
        why = QStringLiteral("is open to other users");
    else if ((info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0)
        why = QStringLiteral("cannot be made owner-only: %1").arg(systemError(errno));
    ::close(fd);
    return why;
}

// Makes the folder and its missing parents owner-only; why not, empty when
// the folder is there.
QString makeFolders(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return QString();
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder) {
        const QString why = makeFolders(parent);
        if (!why.isEmpty())
            return why;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot be made: %1: %2").arg(folder, systemError(errno));
    return QString();
}

QString loginName()
{
    struct passwd entry = {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found ||
        !found->pw_name)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace

namespace RuntimeFolder {

QString path(QString *problem)
{
    QStringList passedOver;
    const auto chosen = [&](const QString &folder) {
        if (problem)
            *problem = passedOver.join(QStringLiteral("; "));
        return folder;
    };

    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty()) {
        const QString why = ownFolder(session, false);
        if (why.isEmpty())
            return chosen(session);
        passedOver << session + QLatin1Char(' ') + why;
    }

    const QString name = loginName();
    if (!name.isEmpty()) {
        const QString temporary = QDir::tempPath() + QStringLiteral("/runtime-") + name;
        QString why = openContainer(temporary);
        if (why.isEmpty())
            why = ownFolder(temporary, true);
        if (why.isEmpty())
            return chosen(temporary);
        passedOver << temporary + QLatin1Char(' ') + why;
    }

    // The settings folder is the user's own: no other account can make
    // anything in it first. A folder per machine, where the home is shared.
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (settings.isEmpty()) {
        passedOver << QStringLiteral("there is no settings folder");
        return chosen(QString());
    }
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString own = settings + QStringLiteral("/mox-runtime-") +
                        (host.isEmpty() ? QStringLiteral("localhost") : host);
    QString why = makeFolders(settings);
    if (why.isEmpty())
        why = openContainer(own);
    if (why.isEmpty())
        why = ownFolder(own, true);
    if (why.isEmpty())
        return chosen(own);
    passedOver << own + QLatin1Char(' ') + why;
    return chosen(QString());
}

} // namespace RuntimeFolder
