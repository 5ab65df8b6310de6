#include "connection/cbesocket.h"

#include "connection/cbesocketthread.h"
#include "connection/cbesocketthreadprivate.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
#include "connection/connectionlimits.h"
#include "connection/frontendid.h"

#include "common/logmessage.h"

#include <QTcpSocket>

namespace {

std::atomic<int> s_awaitingHello{0};
std::atomic<int> s_helloTimeout{ConnectionLimits::HelloTimeoutMs};

} // namespace

CBESocket::CBESocket(Connection *connection, qintptr socketDescriptor)
    : ConnectionBackEnd(connection)
    , m_socketDescriptor(socketDescriptor)
{
    s_awaitingHello.fetch_add(1);
}

CBESocket::~CBESocket()
{
    // The thread must be gone before the count is settled for good.
    deleteThread();
    leaveAwaitingHello();
}

int CBESocket::awaitingHelloCount()
{
    return s_awaitingHello.load();
}

void CBESocket::setHelloTimeout(int msec)
{
    s_helloTimeout.store(msec);
}

int CBESocket::helloTimeout()
{
    return s_helloTimeout.load();
}

void CBESocket::leaveAwaitingHello()
{
    if (m_awaitingHello.exchange(false))
        s_awaitingHello.fetch_sub(1);
}

Connection *CBESocket::createConnection(qintptr socketDescriptor)
{
    if (s_awaitingHello.load() >= ConnectionLimits::MaxAwaitingHello) {
        // Silent peers must not pile up threads; applications already running
        // are not limited.
        QTcpSocket refused;
        if (socketDescriptor != -1 && refused.setSocketDescriptor(socketDescriptor))
            refused.abort();
        ConnectionHost::instance()->writeLog(LogMessage(
            LogMessage::Error, LogMessage::Lowest, QString(),
            QStringLiteral("Connection refused: %1 accepted connections have not sent their "
                           "hello yet.")
                .arg(ConnectionLimits::MaxAwaitingHello)));
        return nullptr;
    }
    auto *connection = new Connection;
    auto *backEnd = new CBESocket(connection, socketDescriptor);
    auto *thread = new CBESocketThread(backEnd, socketDescriptor);
    backEnd->setThread(thread);
    connect(thread, &ConnectionBackEndThread::privateReady, backEnd,
            &ConnectionBackEnd::threadStarted);
    thread->start(QThread::LowestPriority);
    connection->setBackEnd(backEnd);
    return connection;
}

void CBESocket::setSocketInfo(const QString &localAddressText, const QUrl &peerUrl,
                              const Addresses &addresses)
{
    QMutexLocker lock(&m_infoMutex);
    m_localAddressText = localAddressText;
    m_peerUrl = peerUrl;
    m_addresses = addresses;
}

CBESocket::Addresses CBESocket::addresses() const
{
    QMutexLocker lock(&m_infoMutex);
    return m_addresses;
}

QString CBESocket::clientAddress()
{
    QMutexLocker lock(&m_infoMutex);
    return m_localAddressText;
}

QUrl CBESocket::url()
{
    QMutexLocker lock(&m_infoMutex);
    return m_peerUrl;
}

bool CBESocket::endsWithRuntimeStop()
{
    return true;
}

void CBESocket::stop()
{
    emit closeSocket();
}

bool CBESocket::isConnectionAllowed(const QString &key)
{
    ConnectionHost *host = ConnectionHost::instance();
    const int level = host->securityLevel();
    connection()->writeDebugRecord(
        QStringLiteral("Start of isConnectionAllowed, securityLevel is %1").arg(level));
    const Addresses a = addresses();
    switch (level) {
    case 0:
        return true;
    case 1:
        return host->askAuthorization(a.localAddress, a.peerAddress, a.peerName, false);
    case 2: {
        if (key == frontEndId())
            return true;
        connection()->writeDebugRecord(QStringLiteral("Before askAuthorization"));
        const bool allowed =
            host->askAuthorization(a.localAddress, a.peerAddress, a.peerName, true);
        connection()->writeDebugRecord(QStringLiteral("After askAuthorization"));
        return allowed;
    }
    case 3:
        return key == frontEndId();
    default:
        return false;
    }
}
