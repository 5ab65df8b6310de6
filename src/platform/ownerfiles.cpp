#include "platform/ownerfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions ownerRights =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions othersRights = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

QFileDevice::Permissions ownerOnlyPermissions(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return info.permissions() & ownerRights;
}

bool sharedWithOthers(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & othersRights);
}

bool openOwnerOnly(QSaveFile &file)
{
    const QString path = file.fileName();
    const QFileDevice::Permissions mode = ownerOnlyPermissions(path);
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, mode);
        // Someone else's file keeps its mode: it is replaced, never written
        // in place.
        if (sharedWithOthers(path))
            file.setDirectWriteFallback(false);
    } else {
        QFile empty(path);
        if (empty.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode))
            empty.close();
    }
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The replacement of such a file took its mode, and is still empty.
    if (file.permissions() & othersRights)
        file.setPermissions(mode);
    if (file.permissions() & othersRights) {
        file.cancelWriting();
        return false;
    }
    return true;
}

bool commitWhole(QSaveFile &file, bool failed, QString *error)
{
    if (failed || file.error() != QFileDevice::NoError || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        if (error)
            *error = reason;
        return false;
    }
    if (file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
