#include "connection/connectionbackend.h"

#include "connection/connectionbackendthread.h"
#include "connection/connectionbackendthreadprivate.h"

#include <utility>

ConnectionBackEnd::ConnectionBackEnd(Connection *connection)
    : m_connection(connection)
{}

ConnectionBackEnd::~ConnectionBackEnd()
{
    deleteThread();
}

void ConnectionBackEnd::deleteThread()
{
    delete std::exchange(m_thread, nullptr);
}

void ConnectionBackEnd::setThread(ConnectionBackEndThread *thread)
{
    m_thread = thread;
}

ConnectionBackEndThreadPrivate *ConnectionBackEnd::threadPrivate()
{
    return m_thread ? m_thread->threadPrivate() : nullptr;
}

bool ConnectionBackEnd::isThreadFinished()
{
    return !m_thread || m_thread->isFinished();
}

bool ConnectionBackEnd::endsWithRuntimeStop()
{
    return true;
}

bool ConnectionBackEnd::isHttp()
{
    return false;
}

bool ConnectionBackEnd::isProcessing()
{
    return false;
}

void ConnectionBackEnd::setProcessing(bool) {}

void ConnectionBackEnd::connectThread()
{
    connect(m_thread, &QThread::finished, this, &ConnectionBackEnd::threadFinished);
    if (ConnectionBackEndThreadPrivate *p = threadPrivate()) {
        connect(this, &ConnectionBackEnd::mustStop, p,
                &ConnectionBackEndThreadPrivate::onStopThread);
        connect(this, &ConnectionBackEnd::resumeReading, p,
                &ConnectionBackEndThreadPrivate::onResumeReading);
    }
}

void ConnectionBackEnd::threadFinished()
{
    emit comThreadFinished();
}

void ConnectionBackEnd::threadStarted()
{
    connectThread();
}

void ConnectionBackEnd::helloMessageParsed()
{
    emit helloMessageParsingDone();
}

void ConnectionBackEnd::sendData(QByteArray bytes, int msgType)
{
    emit writeData(bytes, msgType);
}

void ConnectionBackEnd::dataRead(QByteArray bytes)
{
    emit incomingData(bytes);
    bytesTaken(bytes.size());
}

void ConnectionBackEnd::bytesHeld(qint64 count)
{
    if (m_thread)
        m_thread->addBytesInFlight(count);
}

void ConnectionBackEnd::bytesTaken(qint64 count)
{
    if (m_thread && m_thread->takeBytesInFlight(count))
        emit resumeReading();
}

void ConnectionBackEnd::helloMessageToParse(QByteArray bytes)
{
    emit incomingHelloMessage(bytes);
}

void ConnectionBackEnd::connectionEnded()
{
    emit endConnection();
}

void ConnectionBackEnd::stopBackEnd()
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    emit mustStop();
    stop();
}

void ConnectionBackEnd::keepConnectionAlive() {}
