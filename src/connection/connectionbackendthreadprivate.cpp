#include "connection/connectionbackendthreadprivate.h"

#include "connection/cbeplugin.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionfrontend.h"

#include <QThread>

ConnectionBackEndThreadPrivate::ConnectionBackEndThreadPrivate(ConnectionBackEndThread *thread)
    : m_thread(thread)
{
    m_window.start();
}

ConnectionBackEndThreadPrivate::~ConnectionBackEndThreadPrivate()
{
    delete m_plugin;
}

void ConnectionBackEndThreadPrivate::setPlugin(CBEPlugin *plugin)
{
    if (plugin == m_plugin)
        return;
    delete m_plugin;
    m_plugin = plugin;
}

void ConnectionBackEndThreadPrivate::writeRawData(const QByteArray &bytes, int msgType)
{
    writeToPeer(bytes, msgType);
}

qint64 ConnectionBackEndThreadPrivate::bytesToWrite() const
{
    return 0;
}

void ConnectionBackEndThreadPrivate::stopThread()
{
    if (ConnectionFrontEnd *fe = frontEnd())
        fe->deleteThreadedObjects(this);
}

void ConnectionBackEndThreadPrivate::keepConnectionAlive() {}

void ConnectionBackEndThreadPrivate::resumeReading() {}

void ConnectionBackEndThreadPrivate::limitReadBuffer(qint64) {}

void ConnectionBackEndThreadPrivate::askForChanges() {}

void ConnectionBackEndThreadPrivate::sendCloseApp() {}

bool ConnectionBackEndThreadPrivate::mayRead()
{
    // Asked first: the thread marks itself paused when it answers no.
    if (m_plugin && !m_waitForFTConfirmation && !m_plugin->mayTakeMore())
        return false;
    return !m_thread || m_thread->mayRead();
}

void ConnectionBackEndThreadPrivate::emitDataRead(const QByteArray &bytes)
{
    if (m_thread)
        m_thread->addBytesInFlight(bytes.size());
    emit dataRead(bytes);
    if (m_window.elapsed() < ThrottleWindowMs) {
        if (++m_emitCount == ThrottleCount) {
            m_emitCount = 0;
            m_window.restart();
            // Only the worker thread sleeps: the GUI thread's queue cannot be
            // flooded by a fast runtime.
            QThread::msleep(ThrottleSleepMs);
        }
    } else {
        m_emitCount = 0;
        m_window.restart();
    }
}

void ConnectionBackEndThreadPrivate::deliver(const QByteArray &bytes)
{
    if (m_plugin && !m_waitForFTConfirmation)
        m_plugin->dataRead(bytes);
    else
        emitDataRead(bytes);
}

void ConnectionBackEndThreadPrivate::reportFailure(const QString &text)
{
    emit writeLogBE(true, true, text);
    emit connectionEnded();
}

void ConnectionBackEndThreadPrivate::writeData(QByteArray bytes, int msgType)
{
    if (m_plugin)
        m_plugin->writeData(bytes, CBEPlugin::MsgType(msgType));
    else
        writeToPeer(bytes, msgType);
}

void ConnectionBackEndThreadPrivate::createThreadedObjects()
{
    if (ConnectionFrontEnd *fe = frontEnd())
        fe->createThreadedObjects(this);
}

void ConnectionBackEndThreadPrivate::createPluginInThread()
{
    // Runs twice in the normal flow: first from onHelloMessageParsed, so that
    // bytes that followed the hello go through the plug-in, then from the
    // front end's blocking request, which then has nothing left to do.
    if (m_pluginRequested)
        return;
    m_pluginRequested = true;
    if (ConnectionFrontEnd *fe = frontEnd())
        fe->createPlugin(this);
}

void ConnectionBackEndThreadPrivate::onHelloMessageParsed()
{
    createPluginInThread();
    helloMessageParsed();
}

void ConnectionBackEndThreadPrivate::onStopThread()
{
    stopThread();
}

void ConnectionBackEndThreadPrivate::onKeepConnectionAlive()
{
    keepConnectionAlive();
}

void ConnectionBackEndThreadPrivate::onWaitForFTConfT(bool wait)
{
    m_waitForFTConfirmation = wait;
}

void ConnectionBackEndThreadPrivate::onResumeReading()
{
    resumeReading();
}
