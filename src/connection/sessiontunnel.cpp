#include "connection/sessiontunnel.h"

#include "platform/socketowner.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What either side may hold unread or unsent: the relay reads no more from
// one side while the other has that much to take.
constexpr qint64 tunnelBufferBytes = 256 * 1024;
// A SOCKS greeting and request are a few hundred bytes at most.
constexpr qsizetype tunnelHandshakeLimit = 600;

// The proxies of the application's choice by the port of the forwarder
// that stands for each, for the questions about their passwords, which the
// network layer asks in the forwarder's name.
QMutex upstreamsLock;
QHash<quint16, QNetworkProxy> upstreams;

QString nameOf(const QNetworkProxy &proxy)
{
    return proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
}

constexpr char socksVersion = 5;
constexpr char socksNoAuthentication = 0;
constexpr char socksNoAcceptableMethod = char(0xff);
constexpr char socksConnect = 1;
enum : char {
    socksSucceeded = 0,
    socksFailure = 1,
    socksNetworkUnreachable = 3,
    socksHostUnreachable = 4,
    socksConnectionRefused = 5,
    socksCommandNotSupported = 7,
    socksAddressTypeNotSupported = 8,
};

// The answer whose error Qt's SOCKS client reports as the error a direct
// connection would have had.
char socksReplyFor(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return socksHostUnreachable;
    case QAbstractSocket::ConnectionRefusedError:
        return socksConnectionRefused;
    case QAbstractSocket::NetworkError:
        return socksNetworkUnreachable;
    default:
        return socksFailure;
    }
}

} // namespace

// One connection of the session's manager: the SOCKS handshake, then the
// bytes both ways between the manager's socket and the server's. Once both
// ends are connected the bytes go through a kernel pipe (splice), never
// through this process's memory: a large reply costs the relay no copy.
class TunnelPipe : public QObject
{
public:
    // Forwards to the upstream proxy as it is, or takes a SOCKS request when
    // there is none.
    TunnelPipe(QTcpSocket *inner, SessionTunnel *parent, const QNetworkProxy &upstream);
    ~TunnelPipe() override;
    // Both sockets go at once, unsent bytes with them.
    void abortBoth();
    // Moves what the server sent to the manager, as far as that one takes
    // it and the session's window lets it.
    void pumpDown();
    // The session asked for the head of the mark: what the connection
    // passes from now on may be part of it. The marks before keepFrom are
    // of heads no longer awaited.
    void marked(quint64 mark, quint64 keepFrom);

private:
    enum class Stage { Greeting, Request, Connecting, Relaying, Done };

    // One way of a relayed connection: what comes from one socket waits in
    // the pipe until the other takes it.
    struct Flow
    {
        int from = -1;
        int to = -1;
        int pipeOut = -1;
        int pipeIn = -1;
        qint64 inPipe = 0;
        // Goes before what the pipe holds: what was read before the relay
        // took the sockets over, and proxies' answers watched on the way.
        QByteArray pending;
        QSocketNotifier *readable = nullptr;
        QSocketNotifier *writable = nullptr;
    };
    enum Moved : qint64 { WouldBlock = -1, Failed = -2 };

    void readHandshake();
    bool takeGreeting();
    void takeRequest();
    QByteArray answer(char reply) const;
    void refuse(char reply);
    void outerConnected();
    void outerFailed(QAbstractSocket::SocketError error);
    // Takes both connections from their sockets, with what those read and
    // what the manager is still to be told first.
    bool startRelaying(const QByteArray &toManager);
    bool openFlow(Flow &flow, int from, int to);
    void closeFlow(Flow &flow);
    // Moves what the manager sent to the server, as far as that one takes
    // it.
    void pumpUp();
    // Hands the receiver what the flow holds; false while it takes no more
    // (it is then watched) or once the relay ended.
    bool drain(Flow &flow);
    void waitForReceiver(Flow &flow);
    // At most so many bytes from the sender into the pipe: how many, 0 once
    // the sender closed, or WouldBlock or Failed.
    qint64 fill(Flow &flow, qint64 most);
    // A proxy's answer to a CONNECT is read here to see where its head ends.
    qint64 readAnswer(qint64 most);
    // One side closed or failed: the other gets what is on its way and both
    // close.
    void finish();

    bool forwards() const { return m_upstream.type() != QNetworkProxy::NoProxy; }
    // Passed down since the head of the mark was asked for (all the
    // connection passed when it came later), or since the proxy was last
    // asked again.
    qint64 passedSince(quint64 mark);
    // What the manager sends next starts so: a new request maybe.
    void upstreamStarts(QByteArrayView start);
    // Follows the proxy's answer to a CONNECT through the bytes passed down.
    void watchAnswer(const QByteArray &chunk);
    void countDown(qint64 bytes);

    QTcpSocket *m_inner;
    QTcpSocket *m_outer;
    QNetworkProxy m_upstream;
    Stage m_stage = Stage::Greeting;
    QByteArray m_handshake;
    // The connections once the relay took them over.
    int m_innerSocket = -1;
    int m_outerSocket = -1;
    Flow m_up;
    Flow m_down;
    // Passed down since the manager's last request on this connection, and
    // the replies ended by then.
    qint64 m_sinceRequest = 0;
    quint64 m_endsAtRequest = 0;
    // Passed down since the connection was made, and by the time the proxy
    // was last asked again.
    qint64 m_passedInAll = 0;
    qint64 m_countedFrom = 0;
    // What had passed down when each head that may still be awaited was
    // asked for, by its mark, oldest first.
    QList<std::pair<quint64, qint64>> m_passedAtMarks;
    // A CONNECT went up and the head of the proxy's answer has not ended.
    bool m_answerPending = false;
    QByteArray m_answerTail;
};

namespace {

// Splicing into a socket whose peer went raises SIGPIPE, which would end the
// program: the signal is held for the call and taken back if it came of it.
ssize_t spliceQuietly(int from, int to, qint64 length)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &mask);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const ssize_t moved =
        splice(from, nullptr, to, nullptr, size_t(length), SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    const int error = errno;
    if (moved < 0 && error == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    errno = error;
    return moved;
}

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// A descriptor of the socket's connection of the relay's own, which stays
// open when the socket closes its one.
int takeDescriptor(const QTcpSocket *socket)
{
    return fcntl(int(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
}

} // namespace

TunnelPipe::TunnelPipe(QTcpSocket *inner, SessionTunnel *parent, const QNetworkProxy &upstream)
    : QObject(parent)
    , m_inner(inner)
    , m_outer(new QTcpSocket(this))
    , m_upstream(upstream)
    , m_endsAtRequest(parent->repliesEnded())
{
    m_inner->setParent(this);
    m_inner->setReadBufferSize(tunnelBufferBytes);
    m_outer->setReadBufferSize(tunnelBufferBytes);
    // The application chose the direct way for this connection.
    m_outer->setProxy(QNetworkProxy::NoProxy);
    connect(m_inner, &QIODevice::readyRead, this, [this] {
        if (m_stage < Stage::Connecting)
            readHandshake();
    });
    connect(m_outer, &QAbstractSocket::connected, this, &TunnelPipe::outerConnected);
    connect(m_outer, &QAbstractSocket::errorOccurred, this, &TunnelPipe::outerFailed);
    // Before the relay took the connections over, a side that closes ends
    // both.
    connect(m_inner, &QAbstractSocket::disconnected, this, [this] {
        if (m_stage == Stage::Done)
            deleteLater();
        else
            abortBoth();
    });
    if (forwards()) {
        // What the manager sends waits in its socket until the proxy is
        // reached.
        m_stage = Stage::Connecting;
        m_outer->connectToHost(m_upstream.hostName(), m_upstream.port());
    } else if (m_inner->bytesAvailable() > 0) {
        readHandshake();
    }
}

TunnelPipe::~TunnelPipe()
{
    closeFlow(m_up);
    closeFlow(m_down);
    for (const int socket : {m_innerSocket, m_outerSocket})
        if (socket >= 0)
            ::close(socket);
}

void TunnelPipe::abortBoth()
{
    if (m_stage == Stage::Done)
        return;
    m_stage = Stage::Done;
    if (m_inner) {
        m_inner->disconnect(this);
        m_inner->abort();
    }
    if (m_outer) {
        m_outer->disconnect(this);
        m_outer->abort();
    }
    closeFlow(m_up);
    closeFlow(m_down);
    for (int *socket : {&m_innerSocket, &m_outerSocket}) {
        if (*socket >= 0)
            ::close(std::exchange(*socket, -1));
    }
    deleteLater();
}

void TunnelPipe::readHandshake()
{
    m_handshake += m_inner->readAll();
    if (m_handshake.size() > tunnelHandshakeLimit) {
        abortBoth();
        return;
    }
    if (m_stage == Stage::Greeting && !takeGreeting())
        return;
    if (m_stage == Stage::Request)
        takeRequest();
}

bool TunnelPipe::takeGreeting()
{
    if (m_handshake.size() < 2)
        return false;
    if (m_handshake.at(0) != socksVersion) {
        abortBoth();
        return false;
    }
    const qsizetype length = 2 + uchar(m_handshake.at(1));
    if (m_handshake.size() < length)
        return false;
    const bool plain = m_handshake.mid(2, length - 2).contains(socksNoAuthentication);
    m_handshake.remove(0, length);
    m_inner->write(QByteArray(1, socksVersion) +
                   (plain ? socksNoAuthentication : socksNoAcceptableMethod));
    if (!plain) {
        m_stage = Stage::Done;
        m_inner->disconnectFromHost();
        return false;
    }
    m_stage = Stage::Request;
    return true;
}

void TunnelPipe::takeRequest()
{
    // Version, command, a reserved byte, the address's type, the address,
    // the port in two bytes, most significant first.
    if (m_handshake.size() < 5)
        return;
    if (m_handshake.at(0) != socksVersion) {
        abortBoth();
        return;
    }
    const char command = m_handshake.at(1);
    const char type = m_handshake.at(3);
    const auto *bytes = reinterpret_cast<const uchar *>(m_handshake.constData());
    qsizetype addressLength = 0;
    qsizetype addressStart = 4;
    if (type == 1) {
        addressLength = 4;
    } else if (type == 4) {
        addressLength = 16;
    } else if (type == 3) {
        addressLength = bytes[4];
        addressStart = 5;
    } else {
        refuse(socksAddressTypeNotSupported);
        return;
    }
    const qsizetype length = addressStart + addressLength + 2;
    if (m_handshake.size() < length)
        return;
    QString host;
    if (type == 1) {
        host = QHostAddress(qFromBigEndian<quint32>(bytes + addressStart)).toString();
    } else if (type == 4) {
        Q_IPV6ADDR address;
        for (int i = 0; i < 16; ++i)
            address.c[i] = bytes[addressStart + i];
        host = QHostAddress(address).toString();
    } else {
        host = QString::fromLatin1(m_handshake.mid(addressStart, addressLength));
    }
    const quint16 port = qFromBigEndian<quint16>(bytes + addressStart + addressLength);
    m_handshake.remove(0, length);
    if (command != socksConnect) {
        refuse(socksCommandNotSupported);
        return;
    }
    m_stage = Stage::Connecting;
    m_outer->connectToHost(host, port);
}

QByteArray TunnelPipe::answer(char reply) const
{
    // The bound address is not told: IPv4 0.0.0.0, port 0.
    QByteArray text(1, socksVersion);
    text += reply;
    text += QByteArray("\x00\x01\x00\x00\x00\x00\x00\x00", 8);
    return text;
}

void TunnelPipe::refuse(char reply)
{
    m_inner->write(answer(reply));
    m_stage = Stage::Done;
    m_inner->disconnectFromHost();
}

void TunnelPipe::outerConnected()
{
    if (m_stage != Stage::Connecting)
        return;
    if (!startRelaying(forwards() ? QByteArray() : answer(socksSucceeded))) {
        abortBoth();
        return;
    }
    pumpUp();
    pumpDown();
}

void TunnelPipe::outerFailed(QAbstractSocket::SocketError error)
{
    if (m_stage != Stage::Connecting)
        return;
    if (!forwards()) {
        refuse(socksReplyFor(error));
        return;
    }
    // The network layer sees its proxy close, which it would retry: the
    // session is told what happened instead.
    static_cast<SessionTunnel *>(parent())->upstreamFailed(nameOf(m_upstream),
                                                           m_outer->errorString());
    abortBoth();
}

bool TunnelPipe::startRelaying(const QByteArray &toManager)
{
    // The greeting's answer went long before the manager sent its request.
    if (m_inner->bytesToWrite() > 0 && !m_inner->flush())
        return false;
    if (m_inner->bytesToWrite() > 0)
        return false;
    m_innerSocket = takeDescriptor(m_inner);
    m_outerSocket = takeDescriptor(m_outer);
    if (m_innerSocket < 0 || m_outerSocket < 0 || !openFlow(m_up, m_innerSocket, m_outerSocket) ||
        !openFlow(m_down, m_outerSocket, m_innerSocket))
        return false;
    // Whatever the manager sent behind its request, or before the proxy
    // was reached, and anything the server sent already.
    m_up.pending = std::exchange(m_handshake, QByteArray()) + m_inner->readAll();
    if (!m_up.pending.isEmpty())
        upstreamStarts(QByteArrayView(m_up.pending).first(qMin<qsizetype>(8, m_up.pending.size())));
    const QByteArray early = m_outer->readAll();
    m_down.pending = toManager + early;
    for (QTcpSocket *socket : {m_inner, m_outer}) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_inner = nullptr;
    m_outer = nullptr;
    m_stage = Stage::Relaying;
    if (!early.isEmpty()) {
        if (m_answerPending)
            watchAnswer(early);
        countDown(early.size());
    }
    return true;
}

bool TunnelPipe::openFlow(Flow &flow, int from, int to)
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    flow.from = from;
    flow.to = to;
    flow.pipeOut = ends[0];
    flow.pipeIn = ends[1];
    // A larger pipe moves more per call; where the system allows none, the
    // default one does.
    fcntl(flow.pipeIn, F_SETPIPE_SZ, int(tunnelBufferBytes));
    flow.readable = new QSocketNotifier(from, QSocketNotifier::Read, this);
    flow.writable = new QSocketNotifier(to, QSocketNotifier::Write, this);
    flow.writable->setEnabled(false);
    const bool up = &flow == &m_up;
    const auto pump = [this, up] {
        up ? pumpUp() : pumpDown();
    };
    connect(flow.readable, &QSocketNotifier::activated, this, pump);
    connect(flow.writable, &QSocketNotifier::activated, this, pump);
    return true;
}

void TunnelPipe::closeFlow(Flow &flow)
{
    // Maybe from inside their own signal.
    for (QSocketNotifier *notifier :
         {std::exchange(flow.readable, nullptr), std::exchange(flow.writable, nullptr)}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    for (int *end : {&flow.pipeOut, &flow.pipeIn})
        if (*end >= 0)
            ::close(std::exchange(*end, -1));
    flow.inPipe = 0;
}

void TunnelPipe::waitForReceiver(Flow &flow)
{
    // Nothing more is read meanwhile: a sender that closed stays readable.
    flow.readable->setEnabled(false);
    flow.writable->setEnabled(true);
}

bool TunnelPipe::drain(Flow &flow)
{
    while (!flow.pending.isEmpty()) {
        const ssize_t sent = ::send(flow.to, flow.pending.constData(), size_t(flow.pending.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && wouldBlock(errno)) {
            waitForReceiver(flow);
            return false;
        }
        if (sent < 0) {
            finish();
            return false;
        }
        flow.pending.remove(0, sent);
    }
    while (flow.inPipe > 0) {
        const ssize_t moved = spliceQuietly(flow.pipeOut, flow.to, flow.inPipe);
        if (moved < 0 && wouldBlock(errno)) {
            waitForReceiver(flow);
            return false;
        }
        if (moved <= 0) {
            finish();
            return false;
        }
        flow.inPipe -= moved;
    }
    flow.writable->setEnabled(false);
    return true;
}

qint64 TunnelPipe::fill(Flow &flow, qint64 most)
{
    const ssize_t moved = spliceQuietly(flow.from, flow.pipeIn, qMin(most, tunnelBufferBytes));
    if (moved < 0)
        return wouldBlock(errno) ? WouldBlock : Failed;
    flow.inPipe += moved;
    return moved;
}

qint64 TunnelPipe::readAnswer(qint64 most)
{
    QByteArray chunk(qMin<qint64>(most, 64 * 1024), Qt::Uninitialized);
    const ssize_t read = ::recv(m_outerSocket, chunk.data(), size_t(chunk.size()), MSG_DONTWAIT);
    if (read < 0)
        return wouldBlock(errno) ? WouldBlock : Failed;
    chunk.truncate(read);
    watchAnswer(chunk);
    m_down.pending += chunk;
    return read;
}

void TunnelPipe::finish()
{
    if (m_stage != Stage::Relaying)
        return;
    m_stage = Stage::Done;
    closeFlow(m_up);
    closeFlow(m_down);
    for (int *socket : {&m_innerSocket, &m_outerSocket})
        ::close(std::exchange(*socket, -1));
    deleteLater();
}

// The sockets' reads are bounded per call, so that one fast connection
// leaves the thread to the others and to the session.
constexpr int pumpRounds = 8;

void TunnelPipe::pumpUp()
{
    for (int round = 0; round < pumpRounds; ++round) {
        if (m_stage != Stage::Relaying || !drain(m_up))
            return;
        char start[8];
        const ssize_t peeked = ::recv(m_innerSocket, start, sizeof start, MSG_PEEK | MSG_DONTWAIT);
        if (peeked < 0 && wouldBlock(errno)) {
            m_up.readable->setEnabled(true);
            return;
        }
        if (peeked <= 0) {
            // The manager closed: the server gets what is on its way.
            finish();
            return;
        }
        upstreamStarts(QByteArrayView(start, peeked));
        const qint64 moved = fill(m_up, std::numeric_limits<qint64>::max());
        if (moved == Failed) {
            finish();
            return;
        }
        if (moved == WouldBlock) {
            m_up.readable->setEnabled(true);
            return;
        }
    }
    // More another time.
    m_up.readable->setEnabled(true);
}

void TunnelPipe::upstreamStarts(QByteArrayView start)
{
    auto *tunnel = static_cast<SessionTunnel *>(parent());
    // The manager sends on a connection only once the reply before ended
    // there (it does not pipeline): what came before was that reply's. A
    // body still going up while a head comes is no new request, so a reply
    // must have ended since, somewhere; or the proxy answered a CONNECT
    // whole (a refusal) and is asked again on the same connection.
    const bool connect = forwards() && !m_answerPending && start.startsWith("CONNECT ");
    if (connect || (m_sinceRequest > 0 && tunnel->repliesEnded() > m_endsAtRequest)) {
        m_sinceRequest = 0;
        m_endsAtRequest = tunnel->repliesEnded();
    }
    if (connect) {
        // What came before was an answer the network layer read whole: no
        // part of a head it still awaits.
        m_countedFrom = m_passedInAll;
        m_answerPending = true;
        m_answerTail.clear();
    }
}

void TunnelPipe::watchAnswer(const QByteArray &chunk)
{
    const QByteArray seen = m_answerTail + chunk.left(qsizetype(64) * 1024);
    if (seen.contains("\r\n\r\n") || seen.contains("\n\n")) {
        m_answerPending = false;
        return;
    }
    m_answerTail = seen.right(3);
}

void TunnelPipe::countDown(qint64 bytes)
{
    m_sinceRequest += bytes;
    m_passedInAll += bytes;
    static_cast<SessionTunnel *>(parent())->passedDown(bytes);
}

void TunnelPipe::pumpDown()
{
    auto *tunnel = static_cast<SessionTunnel *>(parent());
    for (int round = 0; round < pumpRounds; ++round) {
        if (m_stage != Stage::Relaying || !drain(m_down))
            return;
        const quint64 oldest = tunnel->oldestHeadAwaited();
        const qint64 left =
            tunnel->downstreamLeft(m_sinceRequest, oldest != 0 ? passedSince(oldest) : -1);
        if (left <= 0) {
            // Until the session takes more, or a head came.
            m_down.readable->setEnabled(false);
            int waiting = 0;
            if (oldest != 0 && passedSince(oldest) >= SessionTunnel::WindowBytes &&
                ioctl(m_outerSocket, FIONREAD, &waiting) == 0 && waiting > 0)
                tunnel->windowFull(m_answerPending ? nameOf(m_upstream) : QString());
            return;
        }
        const qint64 moved = m_answerPending ? readAnswer(left) : fill(m_down, left);
        if (moved == WouldBlock) {
            m_down.readable->setEnabled(true);
            return;
        }
        if (moved == Failed) {
            finish();
            return;
        }
        if (moved == 0) {
            // The server closed: the manager sees that once it has all the
            // server sent.
            if (drain(m_down))
                finish();
            return;
        }
        countDown(moved);
    }
    m_down.readable->setEnabled(true);
}

void TunnelPipe::marked(quint64 mark, quint64 keepFrom)
{
    while (!m_passedAtMarks.isEmpty() && m_passedAtMarks.constFirst().first < keepFrom)
        m_passedAtMarks.removeFirst();
    m_passedAtMarks.append({mark, m_passedInAll});
}

qint64 TunnelPipe::passedSince(quint64 mark)
{
    // The oldest head awaited only gets younger: the marks before it are of
    // no more use. Were one asked for again, its connection would count all
    // it passed.
    while (!m_passedAtMarks.isEmpty() && m_passedAtMarks.constFirst().first < mark)
        m_passedAtMarks.removeFirst();
    qint64 from = m_countedFrom;
    if (!m_passedAtMarks.isEmpty() && m_passedAtMarks.constFirst().first == mark)
        from = qMax(from, m_passedAtMarks.constFirst().second);
    return m_passedInAll - from;
}

SessionTunnel::SessionTunnel(QObject *parent)
    : QObject(parent)
{
    m_server.setProxy(QNetworkProxy::NoProxy);
    connect(&m_server, &QTcpServer::newConnection, this,
            [this] { takeConnections(&m_server, QNetworkProxy(QNetworkProxy::NoProxy)); });
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qWarning("The HTTP session's relay cannot listen (%s): its connections go without it.",
                 qPrintable(m_server.errorString()));
}

SessionTunnel::~SessionTunnel()
{
    closeAll();
}

QNetworkProxy SessionTunnel::proxy() const
{
    return QNetworkProxy(QNetworkProxy::Socks5Proxy,
                         QHostAddress(QHostAddress::LocalHost).toString(), m_server.serverPort());
}

QString SessionTunnel::originOf(const QUrl &url)
{
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return url.scheme().toLower() + QLatin1Char(':') + url.host(QUrl::FullyEncoded) +
           QLatin1Char(':') + QString::number(url.port(secure ? 443 : 80));
}

bool SessionTunnel::isRelayed(const QUrl &url) const
{
    return m_server.isListening() &&
           (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
            url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
}

QList<QNetworkProxy> SessionTunnel::route(const QNetworkProxyQuery &query)
{
    QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
    if (!isRelayed(query.url()))
        return proxies;
    m_relayedOrigins.insert(originOf(query.url()));
    if (proxies.isEmpty())
        proxies.append(QNetworkProxy(QNetworkProxy::NoProxy));
    for (QNetworkProxy &proxy : proxies) {
        switch (proxy.type()) {
        case QNetworkProxy::NoProxy:
            proxy = this->proxy();
            break;
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
        case QNetworkProxy::Socks5Proxy:
            proxy = forwarderFor(proxy);
            break;
        default:
            break;
        }
    }
    return proxies;
}

QNetworkProxy SessionTunnel::forwarderFor(const QNetworkProxy &upstream)
{
    QNetworkProxy forwarder = upstream;
    forwarder.setHostName(QHostAddress(QHostAddress::LocalHost).toString());
    for (QTcpServer *server : std::as_const(m_forwarders)) {
        const QNetworkProxy known = upstreamOf(
            QNetworkProxy(QNetworkProxy::HttpProxy, forwarder.hostName(), server->serverPort()));
        if (known.type() == upstream.type() && known.hostName() == upstream.hostName() &&
            known.port() == upstream.port()) {
            forwarder.setPort(server->serverPort());
            return forwarder;
        }
    }
    auto *server = new QTcpServer(this);
    server->setProxy(QNetworkProxy::NoProxy);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        return upstream;
    }
    m_forwarders.append(server);
    {
        const QMutexLocker locked(&upstreamsLock);
        upstreams.insert(server->serverPort(), upstream);
    }
    connect(server, &QTcpServer::newConnection, this,
            [this, server, upstream] { takeConnections(server, upstream); });
    forwarder.setPort(server->serverPort());
    return forwarder;
}

QNetworkProxy SessionTunnel::upstreamOf(const QNetworkProxy &proxy)
{
    if (QHostAddress(proxy.hostName()) != QHostAddress(QHostAddress::LocalHost))
        return proxy;
    const QMutexLocker locked(&upstreamsLock);
    return upstreams.value(proxy.port(), proxy);
}

bool SessionTunnel::relays(const QUrl &url) const
{
    // The manager may ask for the route of a post only once it starts it.
    return m_relayedOrigins.contains(originOf(url)) || isRelayed(url);
}

void SessionTunnel::closeAll()
{
    m_closed = true;
    m_server.close();
    for (QTcpServer *server : std::exchange(m_forwarders, {})) {
        {
            const QMutexLocker locked(&upstreamsLock);
            upstreams.remove(server->serverPort());
        }
        server->close();
        server->deleteLater();
    }
    const QList<TunnelPipe *> pipes = std::exchange(m_pipes, {});
    for (TunnelPipe *pipe : pipes) {
        pipe->abortBoth();
        delete pipe;
    }
}

quint64 SessionTunnel::headAwaited()
{
    const quint64 mark = ++m_marks;
    const quint64 oldest = oldestHeadAwaited();
    for (TunnelPipe *pipe : std::as_const(m_pipes))
        pipe->marked(mark, oldest != 0 ? oldest : mark);
    return mark;
}

void SessionTunnel::setOldestHeadAwaited(std::function<quint64()> oldest)
{
    m_oldestHeadAwaited = std::move(oldest);
}

quint64 SessionTunnel::oldestHeadAwaited() const
{
    return m_oldestHeadAwaited ? m_oldestHeadAwaited() : 0;
}

qint64 SessionTunnel::downstreamLeft(qint64 sinceRequest, qint64 sinceHeadAwaited) const
{
    // The network layer reads a head whole, and the head awaited may come
    // on any connection: none passes more than the window since it was
    // asked for, whatever the others finish and whatever still goes up.
    if (sinceHeadAwaited >= 0)
        return qMax<qint64>(0, WindowBytes - sinceHeadAwaited);
    return std::max<qint64>({0, WindowBytes - sinceRequest, m_taken + WindowBytes - m_passed});
}

void SessionTunnel::passedDown(qint64 bytes)
{
    m_passed += bytes;
}

void SessionTunnel::windowFull(const QString &proxyName)
{
    if (std::exchange(m_toldFull, true))
        return;
    // Told from inside a pipe's own reading: what it leads to may close
    // every pipe.
    QMetaObject::invokeMethod(
        this, [this, proxyName] { emit headTooLarge(proxyName); }, Qt::QueuedConnection);
}

void SessionTunnel::upstreamFailed(const QString &proxyName, const QString &error)
{
    m_upstreamFailure = tr("The proxy %1 could not be reached: %2").arg(proxyName, error);
}

QString SessionTunnel::takeUpstreamFailure()
{
    return std::exchange(m_upstreamFailure, QString());
}

void SessionTunnel::taken(qint64 bytes)
{
    m_taken += bytes;
    resume();
}

void SessionTunnel::replyEnded()
{
    ++m_repliesEnded;
    // Heads, chunk sizes and what was read past this count: whatever came
    // for the reply that ended is out of the network layer now, but not a
    // head still awaited on another connection.
    if (oldestHeadAwaited() == 0)
        m_passed = m_taken;
    resume();
}

void SessionTunnel::resume()
{
    m_toldFull = false;
    const QList<TunnelPipe *> pipes = m_pipes;
    for (TunnelPipe *pipe : pipes)
        pipe->pumpDown();
}

void SessionTunnel::takeConnections(QTcpServer *server, const QNetworkProxy &upstream)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        // Any local process can reach the port; the relay would make its
        // connections as this user.
        if (m_closed || !SocketOwner::isOwnConnection(SocketOwner::endsOf(*socket))) {
            if (!m_closed)
                qWarning("The HTTP session's relay refused a connection from port %u: it is no "
                         "connection of this program.",
                         uint(socket->peerPort()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *pipe = new TunnelPipe(socket, this, upstream);
        m_pipes.append(pipe);
        connect(pipe, &QObject::destroyed, this, [this, pipe] { forget(pipe); });
    }
}

void SessionTunnel::forget(TunnelPipe *pipe)
{
    m_pipes.removeOne(pipe);
}

SessionProxyFactory::SessionProxyFactory(SessionTunnel *tunnel)
    : m_tunnel(tunnel)
{}

QList<QNetworkProxy> SessionProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    return m_tunnel ? m_tunnel->route(query) : QNetworkProxyFactory::proxyForQuery(query);
}
