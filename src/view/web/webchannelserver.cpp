#include "view/web/webchannelserver.h"

#include "platform/socketowner.h"

#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebSocket>
#include <QWebSocketServer>

#include <utility>

namespace {

const QByteArray headEnd = QByteArrayLiteral("\r\n\r\n");

// The value of the one header of that name in a request head; *count tells
// how many there were.
QByteArray headerValue(const QByteArray &head, const QByteArray &name, int *count)
{
    QByteArray value;
    *count = 0;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        ++*count;
        value = line.mid(colon + 1).trimmed();
    }
    return value;
}

QByteArray newKey()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words, 8);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

// In the same time whatever the bytes, so that a guess learns nothing from
// how long a refusal took.
bool sameKey(const QByteArray &given, const QByteArray &key)
{
    if (given.size() != key.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        difference |= static_cast<unsigned char>(given.at(i) ^ key.at(i));
    return difference == 0;
}

// The key of the request line "GET /?moxChannelKey=... HTTP/1.1"; empty
// without exactly one.
QByteArray keyOf(const QByteArray &head)
{
    const QList<QByteArray> words = head.left(head.indexOf('\n')).trimmed().split(' ');
    if (words.size() != 3)
        return QByteArray();
    const QUrlQuery query(QUrl::fromEncoded(words.at(1)));
    const QStringList values = query.allQueryItemValues(WebChannelServer::keyItemName());
    return values.size() == 1 ? values.first().toLatin1() : QByteArray();
}

const QString guardScriptName = QStringLiteral("mox-channel-key");

// Run before any script of each document of the page's main frame; the key
// stays in this closure, out of reach of the page's frames.
const char *const guardScript = R"((function () {
    var port = "%1", key = "%2", item = "%3", Native = window.WebSocket;
    if (typeof Native !== "function" || typeof Proxy !== "function")
        return;
    function withKey(address) {
        try {
            var url = new URL(String(address), window.location.href);
            if (url.protocol === "ws:" && url.port === port &&
                (url.hostname === "127.0.0.1" || url.hostname === "localhost")) {
                url.searchParams.set(item, key);
                return url.href;
            }
        } catch (e) {
        }
        return address;
    }
    window.WebSocket = new Proxy(Native, {
        construct: function (target, args, newTarget) {
            var given = Array.prototype.slice.call(args);
            if (given.length > 0)
                given[0] = withKey(given[0]);
            return Reflect.construct(target, given, newTarget);
        }
    });
})();
)";

} // namespace

WebChannelServer::WebChannelServer(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_tcp(new QTcpServer(this))
    , m_webSockets(new QWebSocketServer(serverName, QWebSocketServer::NonSecureMode, this))
    , m_key(newKey())
{
    m_tcp->setProxy(QNetworkProxy::NoProxy);
    m_webSockets->setHandshakeTimeout(handshakeMsec);
    connect(m_tcp, &QTcpServer::newConnection, this, &WebChannelServer::takeTcpConnections);
    connect(m_webSockets, &QWebSocketServer::newConnection, this,
            &WebChannelServer::takeWebSockets);
}

WebChannelServer::~WebChannelServer()
{
    // Sockets let through and never taken are the server's.
    for (const QPointer<QWebSocket> &socket : std::as_const(m_pending))
        delete socket.data();
}

bool WebChannelServer::listen()
{
    return m_tcp->listen(QHostAddress::LocalHost, 0);
}

bool WebChannelServer::isListening() const
{
    return m_tcp->isListening();
}

quint16 WebChannelServer::serverPort() const
{
    return m_tcp->serverPort();
}

QString WebChannelServer::errorString() const
{
    return m_tcp->errorString();
}

void WebChannelServer::close()
{
    m_tcp->close();
    // Aborting reports the disconnection, which changes the set.
    const QSet<QTcpSocket *> reading = std::exchange(m_reading, {});
    for (QTcpSocket *socket : reading) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void WebChannelServer::guardPage(QWebEnginePage *page) const
{
    if (!page)
        return;
    QWebEngineScriptCollection &scripts = page->scripts();
    for (const QWebEngineScript &old : scripts.find(guardScriptName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(guardScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own world: its scripts open the sockets.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromLatin1(guardScript)
                             .arg(serverPort())
                             .arg(QString::fromLatin1(m_key), keyItemName()));
    scripts.insert(script);
    // A channel may be set up for a page already shown (the test runner's):
    // its document gets the guard now, before the bootstrap that follows.
    page->runJavaScript(script.sourceCode(), QWebEngineScript::MainWorld);
}

QString WebChannelServer::originOf(const QUrl &url)
{
    // No page yet: no origin is its.
    if (url.isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QStringLiteral("null");
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    return scheme + QLatin1String("://") + host +
           (port == defaultPort ? QString() : QLatin1Char(':') + QString::number(port));
}

bool WebChannelServer::pageHoldsChannel() const
{
    return m_holder && m_holder->state() == QAbstractSocket::ConnectedState;
}

void WebChannelServer::refuse(QTcpSocket *socket, const QString &reason, bool answer)
{
    m_reading.remove(socket);
    socket->disconnect(this);
    emit refused(reason);
    if (!answer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A page is told; the socket goes once the answer is out, or soon.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(handshakeMsec, socket, &QObject::deleteLater);
    socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

void WebChannelServer::takeTcpConnections()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        const SocketOwner::Ends ends = SocketOwner::endsOf(*socket);
        const QString peer = QStringLiteral("%1:%2").arg(ends.peer.toString()).arg(ends.peerPort);
        // The cheap checks first: a flood costs no look-up.
        if (m_reading.size() >= maxHandshakes) {
            refuse(socket, QStringLiteral("too many handshakes under way, %1 refused").arg(peer),
                   false);
            continue;
        }
        if (pageHoldsChannel()) {
            refuse(socket, QStringLiteral("the page holds the channel, %1 refused").arg(peer),
                   false);
            continue;
        }
        if (!SocketOwner::isOwnConnection(ends)) {
            refuse(socket, QStringLiteral("%1 is no socket of this process's pages").arg(peer),
                   false);
            continue;
        }
        m_reading.insert(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_reading.remove(socket))
                socket->deleteLater();
        });
        QTimer::singleShot(handshakeMsec, socket, [this, socket, peer] {
            if (m_reading.contains(socket))
                refuse(socket, QStringLiteral("%1 did not finish its handshake").arg(peer), false);
        });
        if (socket->bytesAvailable() > 0)
            readHead(socket);
    }
}

void WebChannelServer::readHead(QTcpSocket *socket)
{
    if (!m_reading.contains(socket))
        return;
    // Only looked at: the web-socket server reads the head itself.
    const QByteArray head = socket->peek(maxHeadSize + 1);
    const qsizetype end = head.indexOf(headEnd);
    if (end < 0) {
        if (head.size() > maxHeadSize)
            refuse(socket, QStringLiteral("a handshake longer than %1 bytes").arg(maxHeadSize),
                   true);
        return;
    }
    // Never logged: the key is the page's alone.
    if (!sameKey(keyOf(head), m_key)) {
        refuse(socket, QStringLiteral("the socket does not carry the page's key"), true);
        return;
    }
    int origins = 0;
    const QString origin =
        QString::fromLatin1(headerValue(head.left(end + 2), QByteArrayLiteral("Origin"), &origins));
    const QString expected = m_pageUrl ? originOf(m_pageUrl()) : QString();
    if (origins != 1 || expected.isEmpty() || origin != expected) {
        refuse(socket, QStringLiteral("the origin \"%1\" is not the page's").arg(origin.left(200)),
               true);
        return;
    }
    if (pageHoldsChannel()) {
        refuse(socket, QStringLiteral("the page holds the channel"), true);
        return;
    }
    m_reading.remove(socket);
    socket->disconnect(this);
    m_webSockets->handleConnection(socket);
}

void WebChannelServer::takeWebSockets()
{
    while (QWebSocket *socket = m_webSockets->nextPendingConnection()) {
        if (pageHoldsChannel() || !m_pending.isEmpty()) {
            emit refused(QStringLiteral("a second page socket, closed"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(maxFrameSize);
        socket->setMaxAllowedIncomingMessageSize(maxMessageSize);
        // Going over a limit closes the socket; the owner's log says why.
        connect(socket, &QWebSocket::aboutToClose, this, [this, socket] {
            if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
                emit refused(QStringLiteral("the page's socket sent too much and was dropped: %1")
                                 .arg(socket->closeReason()));
        });
        m_pending.append(socket);
        emit newConnection();
    }
}

QWebSocket *WebChannelServer::nextPendingConnection()
{
    while (!m_pending.isEmpty()) {
        QWebSocket *socket = m_pending.takeFirst();
        if (!socket)
            continue;
        m_holder = socket;
        return socket;
    }
    return nullptr;
}
