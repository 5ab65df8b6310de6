// The HTTP back end's direct connections to its application server, carried
// through a relay of the session's own on the loopback (a SOCKS 5 proxy that
// only this process may use). Qt 6.4's network thread reads a reply head a
// byte at a time for as long as the server goes on sending, and handles
// nothing else meanwhile, an abort of the reply included: only a socket that
// closes under it lets go of the server. The session holds the other end of
// each of its connections here and closes them all when it ends.
#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

class TunnelPipe;

class SessionTunnel : public QObject
{
    Q_OBJECT
public:
    explicit SessionTunnel(QObject *parent = nullptr);
    ~SessionTunnel() override;

    // Whether the relay listens; without it connections go as the
    // application's proxy choice says.
    bool isListening() const { return m_server.isListening(); }
    // The proxy that reaches the relay.
    QNetworkProxy proxy() const;
    // The application's proxy choice for a request, the direct way of plain
    // HTTP replaced by the relay.
    QList<QNetworkProxy> route(const QNetworkProxyQuery &query);
    // Whether the requests to the URL go through the relay.
    bool relays(const QUrl &url) const;
    // Ends every connection at once (the server's side and the manager's);
    // later ones are refused.
    void closeAll();
    // The connections being relayed or set up.
    int connectionCount() const { return int(m_pipes.size()); }

    // The session took so many bytes of its replies' bodies: the server may
    // send as much more. Its replies are read in Qt's buffers without bound
    // otherwise, their heads included.
    void taken(qint64 bytes);
    // A reply ended: what came for it is out of the network layer.
    void replyEnded();

    // For the relayed connections: what the server may still send.
    qint64 downstreamLeft() const;
    void passedDown(qint64 bytes);

private:
    void takeConnections();
    void forget(TunnelPipe *pipe);
    void resume();
    static QString originOf(const QUrl &url);
    bool isDirectHttp(const QUrl &url, const QList<QNetworkProxy> &proxies) const;

    QTcpServer m_server;
    QList<TunnelPipe *> m_pipes;
    QSet<QString> m_relayedOrigins;
    bool m_closed = false;
    qint64 m_taken = 0;
    qint64 m_passed = 0;
};

// The session's routes for the manager it is set on (asked in that
// manager's thread).
class SessionProxyFactory : public QNetworkProxyFactory
{
public:
    explicit SessionProxyFactory(SessionTunnel *tunnel);

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

private:
    QPointer<SessionTunnel> m_tunnel;
};
