#include "connection/cbesocket.h"

#include "connection/cbesocketthread.h"
#include "connection/cbesocketthreadprivate.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
#include "connection/frontendid.h"

#include <QTcpSocket>

CBESocket::CBESocket(Connection *connection, qintptr socketDescriptor)
    : ConnectionBackEnd(connection)
    , m_socketDescriptor(socketDescriptor)
{}

CBESocket::~CBESocket() = default;

Connection *CBESocket::createConnection(qintptr socketDescriptor)
{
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

void CBESocket::setSocketInfo(const QString &localAddressText, const QUrl &peerUrl)
{
    m_localAddressText = localAddressText;
    m_peerUrl = peerUrl;
}

QString CBESocket::clientAddress()
{
    return m_localAddressText;
}

QUrl CBESocket::url()
{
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

void CBESocket::connectThread()
{
    auto *p = static_cast<CBESocketThreadPrivate *>(threadPrivate());
    if (p && p->socket()) {
        const QTcpSocket *socket = p->socket();
        m_addresses = std::make_unique<Addresses>(
            Addresses{socket->localAddress(), socket->peerAddress(), socket->peerName()});
    }
    ConnectionBackEnd::connectThread();
}

bool CBESocket::isConnectionAllowed(const QString &key)
{
    ConnectionHost *host = ConnectionHost::instance();
    const int level = host->securityLevel();
    connection()->writeDebugRecord(
        QStringLiteral("Start of isConnectionAllowed, securityLevel is %1").arg(level));
    const Addresses none;
    const Addresses &a = m_addresses ? *m_addresses : none;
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
