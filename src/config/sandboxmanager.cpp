#include "config/sandboxmanager.h"

SandBoxManager &SandBoxManager::instance()
{
    static SandBoxManager manager;
    return manager;
}

void SandBoxManager::askAccess(const QString &path, const QString &mode)
{
    emit returnAccess(path, true);
}
