// The web-socket server through which one page reaches its web channel. Any
// local process may connect to a loopback port, and any page or frame the
// engine shows may try: only a socket of this process (where the browser
// engine's network code runs) that carries the page's key and names the
// page's own origin gets through, one page at a time, and what it may send
// is bounded.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QWebEnginePage;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

class WebChannelServer : public QObject
{
    Q_OBJECT

public:
    // Far above what a page sends: a frame, a message, a handshake's head,
    // the handshakes under way at once and the time one may take.
    static constexpr quint64 maxFrameSize = 4 * 1024 * 1024;
    static constexpr quint64 maxMessageSize = 8 * 1024 * 1024;
    static constexpr qint64 maxHeadSize = 8192;
    static constexpr int maxHandshakes = 8;
    static constexpr int handshakeMsec = 5000;

    // serverName is the name the handshake's answer carries.
    WebChannelServer(const QString &serverName, QObject *parent);
    ~WebChannelServer() override;

    // The IPv4 loopback address, on a port the system chooses.
    bool listen();
    bool isListening() const;
    quint16 serverPort() const;
    QString errorString() const;
    void close();
    QWebSocketServer *webSocketServer() const { return m_webSockets; }

    // The page allowed in: only its origin is let through.
    void setPageUrl(std::function<QUrl()> pageUrl) { m_pageUrl = std::move(pageUrl); }
    // Every frame of every page sends the same origin from this process
    // ("null" for all opaque ones), so the origin alone cannot tell the
    // view's page from a sandboxed frame in it or from another view's page.
    // The key can: a script that the page runs in its main frame alone, at
    // the creation of each of its documents, adds it to the page's sockets
    // to this port, so the page's own scripts open the bare port as before.
    // A page guarded before gets this server's key instead; the document
    // the page shows now gets it at once.
    void guardPage(QWebEnginePage *page) const;
    // The query item of the socket's address that carries the key.
    static QString keyItemName() { return QStringLiteral("moxChannelKey"); }
    // For tests that play the page.
    const QByteArray &key() const { return m_key; }
    // The origin a browser names for a page of that URL: "null" for pages
    // of an opaque origin, such as those of the file-transfer scheme; none
    // without a page.
    static QString originOf(const QUrl &url);

    // The page's socket once it passed every check; null when none waits.
    // The server lets no other socket in while this one is connected.
    QWebSocket *nextPendingConnection();

signals:
    void newConnection();
    // A socket was refused or dropped; the text says why, for the owner's
    // log.
    void refused(const QString &reason);

private:
    void takeTcpConnections();
    void readHead(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, const QString &reason, bool answer);
    void takeWebSockets();
    bool pageHoldsChannel() const;

    QTcpServer *m_tcp = nullptr;
    QWebSocketServer *m_webSockets = nullptr;
    std::function<QUrl()> m_pageUrl;
    const QByteArray m_key;
    // Sockets whose handshake head is still being read.
    QSet<QTcpSocket *> m_reading;
    QList<QPointer<QWebSocket>> m_pending;
    QPointer<QWebSocket> m_holder;
};
