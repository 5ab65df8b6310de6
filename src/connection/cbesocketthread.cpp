#include "connection/cbesocketthread.h"

#include "connection/cbesocket.h"
#include "connection/cbesocketthreadprivate.h"
#include "connection/connectionlimits.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUrl>

CBESocketThread::CBESocketThread(CBESocket *backEnd, qintptr socketDescriptor)
    : ConnectionBackEndThread(backEnd)
    , m_socketDescriptor(socketDescriptor)
{}

ConnectionBackEndThreadPrivate *CBESocketThread::createPrivate()
{
    auto *p = new CBESocketThreadPrivate(this);
    auto *socket = new QTcpSocket(p);
    // The runtime is reached directly, never through a proxy.
    socket->setProxy(QNetworkProxy::NoProxy);
    // Unread bytes stay in the kernel, so a peer that outruns the client is
    // held back by TCP itself; a hello must fit whole.
    socket->setReadBufferSize(ConnectionLimits::MaxHelloBytes);
    if (m_socketDescriptor != -1) {
        socket->setSocketDescriptor(m_socketDescriptor, QAbstractSocket::ConnectedState,
                                    QIODevice::ReadWrite);
        // Each message is written whole and flushed, and the runtime answers
        // it: held back by Nagle's algorithm, a second small message (a file
        // transfer's status after its data) waits for the peer's delayed ACK.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    p->setSocket(socket, m_socketDescriptor == -1);

    auto *be = static_cast<CBESocket *>(backEnd());
    QUrl peerUrl;
    peerUrl.setScheme(QStringLiteral("http"));
    peerUrl.setHost(socket->peerName().isEmpty() ? socket->peerAddress().toString()
                                                 : socket->peerName());
    be->setSocketInfo(socket->localAddress().toString(), peerUrl,
                      {socket->localAddress(), socket->peerAddress(), socket->peerName(),
                       socket->localPort(), socket->peerPort()});
    connect(be, &CBESocket::closeSocket, p, &CBESocketThreadPrivate::closeSocket);
    connect(be, &CBESocket::evict, p, &CBESocketThreadPrivate::evict);
    return p;
}
