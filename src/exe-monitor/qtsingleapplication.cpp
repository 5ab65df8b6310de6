#include "exe-monitor/qtsingleapplication.h"

#include "controller/qa.h"
#include "exe-monitor/monitor.h"
#include "platform/localpeer.h"

#include <QFileOpenEvent>
#include <QThread>
#include <QtTest/qtestspontaneevent.h>

QtSingleApplication::QtSingleApplication(int &argc, char **argv, const QString &identifier)
    : QApplication(argc, argv)
{
    // Created here: delivering its ChildAdded event needs the members above.
    m_Peer = new LocalPeer(identifier, this);
    connect(m_Peer, &LocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
    m_Peer->holdMessages();
}

QtSingleApplication::~QtSingleApplication()
{
    qDeleteAll(m_QAEventPairs);
}

bool QtSingleApplication::isRunning()
{
    return m_Peer->isClient();
}

void QtSingleApplication::serveMessages()
{
    m_Peer->serveMessages();
}

void QtSingleApplication::releaseInstance()
{
    m_Peer->release();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    return m_Peer->sendMessage(message, timeout);
}

bool QtSingleApplication::notify(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return true;
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);

    // Pairs are registered only by the test-automation player, in QA mode.
    const bool qaMode = !m_QAEventPairs.isEmpty() && QA::isQAModeActive();
    for (qsizetype i = 0; qaMode && i < m_QAEventPairs.size(); ++i) {
        QAEventPair *pair = m_QAEventPairs.at(i);
        if (pair->receiver != receiver || pair->event != event)
            continue;
        // The toolkit's spontaneous send is not public; its only effect that
        // matters here is the mark on the event.
        QSpontaneKeyEvent::setSpontaneous(event);
        m_QAEventPairs.removeAt(i);
        delete pair;
        break;
    }

    const int type = int(event->type());
    const bool result = QApplication::notify(receiver, event);
    m_LastEventType = type;
    return result;
}

bool QtSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen)
        Monitor::instance().handleFileOpen(static_cast<QFileOpenEvent *>(event)->file());
    return QApplication::event(event);
}

void QtSingleApplication::addQAEventPair(QObject *receiver, QEvent *event)
{
    m_QAEventPairs.append(new QAEventPair{receiver, event});
}
