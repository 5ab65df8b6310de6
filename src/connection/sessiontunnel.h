// The HTTP back end's connections to its application server, carried
// through a relay of the session's own on the loopback that only this
// process may use: a SOCKS 5 proxy for the direct way, and a plain
// forwarder to each proxy the application's choice names. Qt 6.4 reads a
// reply head (a proxy's answer to CONNECT, a head out of TLS too) into a
// buffer of its own without bound, and its network thread reads a plain
// head a byte at a time, handling nothing else meanwhile, an abort of the
// reply included: only a socket that closes under it lets go of the server.
// The relay passes on only so much more than the session took of its
// replies, holds every connection to its window from the moment the
// oldest head still awaited was asked for, and closes every connection when
// the session ends.
#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class TunnelPipe;

class SessionTunnel : public QObject
{
    Q_OBJECT
public:
    // What the server may send beyond what the session took of its replies:
    // the network layer's own buffers and a head fit in it.
    static constexpr qint64 WindowBytes = 4 * 1024 * 1024;

    explicit SessionTunnel(QObject *parent = nullptr);
    ~SessionTunnel() override;

    // Whether the relay listens; without it connections go as the
    // application's proxy choice says.
    bool isListening() const { return m_server.isListening(); }
    // The proxy that reaches the relay.
    QNetworkProxy proxy() const;
    // The application's proxy choice for a request, each way replaced by the
    // relay's.
    QList<QNetworkProxy> route(const QNetworkProxyQuery &query);
    // The proxy of the application's choice that a relay's forwarder stands
    // for (the proxy itself when it is none): what a question about its
    // password names. Any thread.
    static QNetworkProxy upstreamOf(const QNetworkProxy &proxy);
    // Whether the requests to the URL go through the relay.
    bool relays(const QUrl &url) const;
    // Ends every connection at once (the server's side and the manager's);
    // later ones are refused.
    void closeAll();
    // The connections being relayed or set up.
    int connectionCount() const { return int(m_pipes.size()); }

    // The session made a reply whose head it awaits: the mark that reply
    // goes by (growing, from 1). Every connection counts what it passes
    // from now on against the window until that head came.
    quint64 headAwaited();
    // The mark of the oldest reply whose head the session still awaits, 0
    // for none (the session answers; none without it).
    void setOldestHeadAwaited(std::function<quint64()> oldest);
    quint64 oldestHeadAwaited() const;
    // The session took so many bytes of its replies' bodies: the server may
    // send as much more. Its replies are read in Qt's buffers without bound
    // otherwise, their heads included.
    void taken(qint64 bytes);
    // A reply ended: what came for it is out of the network layer, unless a
    // head is still awaited, which may be any part of it.
    void replyEnded();
    // Something the connections wait for changed (a head came): they pass
    // on what they may now.
    void resume();

    // For a relayed connection that passed so many bytes since its last
    // request, and since the oldest head awaited was asked for (negative
    // while none is): what the server may still send on it. While a head is
    // awaited, no connection passes more than the window since then;
    // otherwise each has a window of its own from its last request, and
    // beyond it passes what the session took.
    qint64 downstreamLeft(qint64 sinceRequest, qint64 sinceHeadAwaited) const;
    void passedDown(qint64 bytes);
    // The replies ended so far: a connection's next request ends the window
    // of the one before it only once a reply ended since.
    quint64 repliesEnded() const { return m_repliesEnded; }
    // A connection has passed the window since the oldest head awaited was
    // asked for: through the proxy named (host:port), or direct.
    void windowFull(const QString &proxyName);
    // A forwarder could not reach its proxy.
    void upstreamFailed(const QString &proxyName, const QString &error);
    // What the last forwarder that could not reach its proxy was told, once.
    QString takeUpstreamFailure();

signals:
    // The server, or the proxy named, has sent more than the window on one
    // connection while a head is awaited: a head that does not end.
    void headTooLarge(const QString &proxyName);

private:
    void takeConnections(QTcpServer *server, const QNetworkProxy &upstream);
    // The relay's stand-in for a proxy of the application's choice.
    QNetworkProxy forwarderFor(const QNetworkProxy &upstream);
    void forget(TunnelPipe *pipe);
    static QString originOf(const QUrl &url);
    bool isRelayed(const QUrl &url) const;

    QTcpServer m_server;
    QList<QTcpServer *> m_forwarders;
    QString m_upstreamFailure;
    // The window's filling was told and has not opened again since.
    bool m_toldFull = false;
    QList<TunnelPipe *> m_pipes;
    QSet<QString> m_relayedOrigins;
    bool m_closed = false;
    qint64 m_taken = 0;
    qint64 m_passed = 0;
    quint64 m_repliesEnded = 0;
    quint64 m_marks = 0;
    std::function<quint64()> m_oldestHeadAwaited;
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
