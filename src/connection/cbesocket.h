#pragma once

#include "connection/connectionbackend.h"

#include <QHostAddress>
#include <memory>

// The back end of a runtime that connected to the listener over TCP. The
// socket is made and used only in the worker thread.
class CBESocket : public ConnectionBackEnd
{
    Q_OBJECT
public:
    // The socket's addresses, recorded once for the host authorization.
    struct Addresses
    {
        QHostAddress localAddress;
        QHostAddress peerAddress;
        QString peerName;
    };

    CBESocket(Connection *connection, qintptr socketDescriptor);
    ~CBESocket() override;

    // What the listener does with an accepted descriptor: a connection with
    // this back end whose worker thread has been started.
    static Connection *createConnection(qintptr socketDescriptor);

    qintptr socketDescriptor() const { return m_socketDescriptor; }
    const Addresses *addresses() const { return m_addresses.get(); }
    // Written by the worker thread when it makes the socket.
    void setSocketInfo(const QString &localAddressText, const QUrl &peerUrl);

    QString clientAddress() override;
    QUrl url() override;
    bool isConnectionAllowed(const QString &key) override;
    bool endsWithRuntimeStop() override;
    void stop() override;
    void connectThread() override;

signals:
    void closeSocket();

private:
    qintptr m_socketDescriptor;
    QString m_localAddressText;
    QUrl m_peerUrl;
    std::unique_ptr<Addresses> m_addresses;
};
