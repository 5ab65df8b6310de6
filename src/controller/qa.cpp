#include "controller/qa.h"

#include "controller/fcdispatcher.h"

#include <QMutex>

namespace {

QMutex qaModeMutex;
bool qaModeActive = false;

} // namespace

bool QA::hasFunction(const QString &) const
{
    return false;
}

void QA::callFunction(FCDispatcher *dispatcher)
{
    dispatcher->sendStatus(FCStatus::NoFunction, QString());
}

void QA::setQAModeActive(bool active)
{
    QMutexLocker lock(&qaModeMutex);
    qaModeActive = active;
}

bool QA::isQAModeActive()
{
    QMutexLocker lock(&qaModeMutex);
    return qaModeActive;
}
