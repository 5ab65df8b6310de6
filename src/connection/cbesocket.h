#pragma once

#include "connection/connectionbackend.h"

#include <QHostAddress>
#include <QMutex>
#include <QUrl>
#include <atomic>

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
        quint16 localPort = 0;
        quint16 peerPort = 0;
    };

    CBESocket(Connection *connection, qintptr socketDescriptor);
    ~CBESocket() override;

    // What the listener does with an accepted descriptor: a connection with
    // this back end whose worker thread has been started. When too many
    // accepted peers have not sent their hello, the oldest of them is closed
    // to make room, so that a flood of silent sockets cannot lock runtimes out.
    static Connection *createConnection(qintptr socketDescriptor);
    // Accepted connections whose hello has not arrived yet.
    static int awaitingHelloCount();
    // Time a peer has to send its hello; tests shorten it.
    static void setHelloTimeout(int msec);
    static int helloTimeout();

    qintptr socketDescriptor() const { return m_socketDescriptor; }
    Addresses addresses() const;
    // Written by the worker thread when it takes the socket over, so that the
    // GUI thread never touches the socket.
    void setSocketInfo(const QString &localAddressText, const QUrl &peerUrl,
                       const Addresses &addresses);
    // The hello arrived, or the peer went without one. Any thread; counts once.
    void leaveAwaitingHello();
    // Closed to make room for a newer peer before its hello came. Any thread.
    bool isEvicted() const { return m_evicted.load(); }
    // The logged reason of such a close.
    static QString evictionReason();

    QString clientAddress() override;
    QUrl url() override;
    bool isConnectionAllowed(const QString &key) override;
    // 127.0.0.0/8 and ::1, also written as IPv4-mapped IPv6.
    static bool isLoopbackAddress(const QHostAddress &address);
    bool endsWithRuntimeStop() override;
    void stop() override;

signals:
    void closeSocket();
    // The worker thread ends the connection before its hello, for the reason.
    void evict(const QString &reason);

private:
    // Closes the oldest peer still without a hello; GUI thread.
    static void evictOldestSilent();
    // The key check of authentication mode 0 for a peer that is no runtime
    // of this account: from another host, of another user, or one whose user
    // the system cannot tell. why is the log's account of it; a host the
    // user allowed for good answers for a peer of another host alone.
    bool askAtModeZero(const Addresses &addresses, const QString &why, bool otherHost);
    // Whether a loopback peer's socket is this account's, and else why not.
    static bool isOwnAccount(const Addresses &addresses, QString *why);

    qintptr m_socketDescriptor;
    mutable QMutex m_infoMutex;
    QString m_localAddressText;
    QUrl m_peerUrl;
    Addresses m_addresses;
    std::atomic<bool> m_awaitingHello{true};
    std::atomic<bool> m_evicted{false};
};
