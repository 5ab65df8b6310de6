#include "connection/connectionbackendthread.h"

#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionlimits.h"

ConnectionBackEndThread::ConnectionBackEndThread(ConnectionBackEnd *backEnd)
    : m_backEnd(backEnd)
{}

ConnectionBackEndThread::~ConnectionBackEndThread()
{
    // The owner waits for the thread to finish before deleting it.
    if (isRunning()) {
        quit();
        wait();
    }
    delete m_private.exchange(nullptr);
}

namespace {

std::atomic<qint64> s_maxBytesInFlight{ConnectionLimits::MaxBytesInFlight};

} // namespace

void ConnectionBackEndThread::setMaxBytesInFlight(qint64 bytes)
{
    s_maxBytesInFlight.store(bytes);
}

qint64 ConnectionBackEndThread::maxBytesInFlight()
{
    return s_maxBytesInFlight.load();
}

bool ConnectionBackEndThread::takeBytesInFlight(qint64 count)
{
    const qint64 left = m_bytesInFlight.fetch_sub(count) - count;
    return left < maxBytesInFlight() && m_readingPaused.exchange(false);
}

bool ConnectionBackEndThread::mayRead()
{
    if (m_bytesInFlight.load() < maxBytesInFlight())
        return true;
    m_readingPaused.store(true);
    // The GUI thread may have taken bytes between the two looks; whoever
    // clears the mark resumes the reading.
    if (m_bytesInFlight.load() >= maxBytesInFlight())
        return false;
    return m_readingPaused.exchange(false);
}

void ConnectionBackEndThread::run()
{
    ConnectionBackEndThreadPrivate *p = createPrivate();
    m_private = p;
    ConnectionBackEnd *be = m_backEnd;
    Connection *connection = be->connection();

    using P = ConnectionBackEndThreadPrivate;
    connect(p, &P::writeLogBE, connection, &Connection::writeLogBE);
    connect(p, qOverload<QString, QString>(&P::messageBox), connection,
            qOverload<const QString &, const QString &>(&Connection::displayMessageBox));
    connect(p, qOverload<QString>(&P::messageBox), connection,
            qOverload<const QString &>(&Connection::displayMessageBox));
    connect(p, &P::messageBoxU, connection, &Connection::displayMessageBoxU);
    connect(be, &ConnectionBackEnd::writeData, p, &P::writeData);
    connect(p, &P::helloMessageRead, be, &ConnectionBackEnd::helloMessageToParse);
    connect(be, &ConnectionBackEnd::helloMessageParsingDone, p, &P::onHelloMessageParsed);
    connect(p, &P::dataRead, be, &ConnectionBackEnd::dataRead);
    connect(p, &P::connectionEnded, be, &ConnectionBackEnd::connectionEnded);
    connect(be, &ConnectionBackEnd::sendWaitForFTConf2Thread, p, &P::onWaitForFTConfT);

    p->start();
    emit privateReady();
    exec();
    // The transport objects are children of the private and must go in the
    // thread that used them.
    m_private = nullptr;
    delete p;
}
