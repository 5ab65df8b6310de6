#include "controller/qa.h"

#include "controller/auiconnection.h"
#include "controller/fcdispatcher.h"
#include "controller/qaeventplayer.h"
#include "view/core/view.h"

#include <QMutex>

namespace {

QMutex qaModeMutex;
bool qaModeActive = false;

bool isServed(const QString &lowerName)
{
    return lowerName == QLatin1String("startqa") || lowerName == QLatin1String("playeventlist");
}

} // namespace

bool QA::hasFunction(const QString &name) const
{
    return isServed(name.toLower());
}

void QA::callFunction(FCDispatcher *dispatcher)
{
    View *own = view();
    if (!own || own->isClosed()) {
        dispatcher->sendStatus(FCStatus::NoFunction, QString());
        return;
    }
    const QString name = dispatcher->name.toLower();
    if (name == QLatin1String("startqa"))
        startQA(dispatcher);
    else if (name == QLatin1String("playeventlist"))
        playEventList(dispatcher);
    else
        dispatcher->sendStatus(FCStatus::NoFunction, QString());
}

void QA::startQA(FCDispatcher *dispatcher)
{
    {
        QMutexLocker lock(&qaModeMutex);
        qaModeActive = true;
        View::setQaFlag(true);
        if (View *own = view())
            own->setQaChecks(true);
    }
    dispatcher->sendStatus(FCStatus::Ok, QString());
}

void QA::playEventList(FCDispatcher *dispatcher)
{
    if (paramCount() != 3) {
        dispatcher->sendStatus(FCStatus::WrongCall, QString());
        return;
    }
    const QString script = paramValue(0);
    const int delay = paramValue(1).toInt();
    const int stepDelay = paramValue(2).toInt();
    View *own = view();
    int queued = 0;
    if (own && own->userInterfaceNode()) {
        QWidget *root = own->userInterfaceNode()->widget();
        queued = QAEventPlayer::instance()->addEventList(script, own, delay, stepDelay, root);
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, queued);
    sendResult();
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
