// The HTTP session's relay on the loopback: this program's connections go
// through it both ways, another process is refused, the server waits while
// the session has not taken what came, and closing it ends both sides.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "connection/sessiontunnel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

class tst_SessionTunnel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bytesGoBothWays();
    void anotherProcessIsRefused();
    void serverWaitsForTheSession();
    void windowCountsFromTheOldestHeadAwaited();
    void refusalsReadWholeAreNoHead();
    void closingEndsBothSides();
    void managerGoneWhileTheServerSends();
    void largeReplyThroughTheManager_data();
    void largeReplyThroughTheManager();
    void everyWayIsRelayed_data();
    void everyWayIsRelayed();

private:
    // A client of this program through the relay to the server; the
    // server's end of it.
    bool connectThrough(QTcpSocket *client, QTcpSocket **serverSide);

    std::unique_ptr<SessionTunnel> m_tunnel;
    std::unique_ptr<QTcpServer> m_server;
};

void tst_SessionTunnel::init()
{
    m_tunnel = std::make_unique<SessionTunnel>();
    QVERIFY(m_tunnel->isListening());
    m_server = std::make_unique<QTcpServer>();
    m_server->setProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
}

void tst_SessionTunnel::cleanup()
{
    m_tunnel.reset();
    m_server.reset();
}

bool tst_SessionTunnel::connectThrough(QTcpSocket *client, QTcpSocket **serverSide)
{
    client->setProxy(m_tunnel->proxy());
    client->connectToHost(QHostAddress(QHostAddress::LocalHost), m_server->serverPort());
    if (!waitUntil([&] { return client->state() == QAbstractSocket::ConnectedState; }, 10000) ||
        !waitUntil([&] { return m_server->hasPendingConnections(); }, 10000))
        return false;
    *serverSide = m_server->nextPendingConnection();
    return *serverSide != nullptr;
}

void tst_SessionTunnel::bytesGoBothWays()
{
    QTcpSocket client;
    QTcpSocket *server = nullptr;
    QVERIFY(connectThrough(&client, &server));
    QCOMPARE(m_tunnel->connectionCount(), 1);
    client.write("GET / HTTP/1.1\r\n\r\n");
    QByteArray request;
    QVERIFY(waitUntil([&] { return (request += server->readAll()).endsWith("\r\n\r\n"); }));
    QCOMPARE(request, QByteArray("GET / HTTP/1.1\r\n\r\n"));
    server->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    QByteArray reply;
    QVERIFY(waitUntil([&] { return (reply += client.readAll()).endsWith("ok"); }));
    QCOMPARE(reply, QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    // The server's close reaches the client after its last bytes.
    server->write("bye");
    server->disconnectFromHost();
    QByteArray last;
    QVERIFY(waitUntil([&] {
        last += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    last += client.readAll();
    QCOMPARE(last, QByteArray("bye"));
    QTRY_COMPARE(m_tunnel->connectionCount(), 0);
}

// Any local process can reach the relay's port: it would connect wherever
// that one asks as this user. Another process gets no answer, and its
// target no connection.
void tst_SessionTunnel::anotherProcessIsRefused()
{
    QProcess other;
    other.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import socket, struct, sys\n"
                                "data = b''\n"
                                "try:\n"
                                "    s = socket.create_connection(('127.0.0.1', %1))\n"
                                "    s.sendall(b'\\x05\\x01\\x00')\n"
                                "    s.sendall(b'\\x05\\x01\\x00\\x01\\x7f\\x00\\x00\\x01' + "
                                "struct.pack('>H', %2))\n"
                                "    while True:\n"
                                "        more = s.recv(100)\n"
                                "        if not more:\n"
                                "            break\n"
                                "        data += more\n"
                                "except OSError:\n"
                                "    pass\n"
                                "print(len(data))\n")
                     .arg(m_tunnel->proxy().port())
                     .arg(m_server->serverPort())});
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^The HTTP session's relay refused a connection from port \\d+")));
    QVERIFY(waitUntil([&] { return other.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("0"));
    QVERIFY(!m_server->hasPendingConnections());
    QCOMPARE(m_tunnel->connectionCount(), 0);
}

// What the session has not taken of its replies holds the server back: a
// reply, or a head, that never ends stays out of the network layer's
// buffers beyond a few megabytes.
void tst_SessionTunnel::serverWaitsForTheSession()
{
    QTcpSocket client;
    QTcpSocket *server = nullptr;
    QVERIFY(connectThrough(&client, &server));
    const QByteArray piece(1024 * 1024, 'a');
    qint64 sent = 0;
    qint64 received = 0;
    const auto feed = [&] {
        while (server->bytesToWrite() < 2 * piece.size()) {
            server->write(piece);
            sent += piece.size();
        }
        received += client.readAll().size();
    };
    // Fed far past the window, the client reading all it gets.
    QVERIFY(!waitUntil(
        [&] {
            feed();
            return received > 64 * 1024 * 1024;
        },
        2000));
    const qint64 held = received;
    QVERIFY2(held < 16 * 1024 * 1024, qPrintable(QString::number(held)));
    // The session takes what came: as much more may come.
    m_tunnel->taken(held);
    QVERIFY(waitUntil(
        [&] {
            feed();
            return received > held + 2 * 1024 * 1024;
        },
        10000));
    // The end of a reply opens the window again.
    m_tunnel->replyEnded();
    const qint64 before = received;
    QVERIFY(waitUntil(
        [&] {
            feed();
            return received > before + 2 * 1024 * 1024;
        },
        10000));
}

// A head awaited may come on any connection: while it is awaited, none
// passes more than the window since that head was asked for, whatever
// replies end beside it, and a body still going up on the same connection is
// no new request that opens it again.
void tst_SessionTunnel::windowCountsFromTheOldestHeadAwaited()
{
    quint64 oldest = 0;
    m_tunnel->setOldestHeadAwaited([&oldest] { return oldest; });
    const auto forget = qScopeGuard([this] { m_tunnel->setOldestHeadAwaited({}); });
    QSignalSpy tooLarge(m_tunnel.get(), &SessionTunnel::headTooLarge);
    QTcpSocket post;
    QTcpSocket ping;
    QTcpSocket *postServer = nullptr;
    QTcpSocket *pingServer = nullptr;
    QVERIFY(connectThrough(&post, &postServer));
    QVERIFY(connectThrough(&ping, &pingServer));

    oldest = m_tunnel->headAwaited();
    post.write("POST /ua/sua/S1 HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n");
    postServer->write("HTTP/1.1 200 OK\r\nX-Grows: ");
    const QByteArray head(64 * 1024, 'h');
    const QByteArray body(16 * 1024, 'u');
    const QByteArray pingAnswer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    qint64 received = 0;
    qint64 bodyRead = 0;
    int pings = 0;
    bool pingOut = false;
    QByteArray pingRequest;
    QByteArray pingReply;
    // The server sends the head and reads the body as it comes; the client
    // reads all it gets and sends on; a ping is made, answered and ended on
    // the other connection, one after the other.
    const auto step = [&] {
        while (postServer->bytesToWrite() < 2 * head.size())
            postServer->write(head);
        bodyRead += postServer->readAll().size();
        received += post.readAll().size();
        if (post.bytesToWrite() < body.size())
            post.write(body);
        if (!pingOut) {
            m_tunnel->headAwaited();
            ping.write("GET /ua/ping/S1 HTTP/1.1\r\n\r\n");
            pingOut = true;
        }
        pingRequest += pingServer->readAll();
        if (pingRequest.endsWith("\r\n\r\n")) {
            pingRequest.clear();
            pingServer->write(pingAnswer);
        }
        pingReply += ping.readAll();
        if (pingReply == pingAnswer) {
            pingReply.clear();
            pingOut = false;
            ++pings;
            m_tunnel->replyEnded();
        }
    };
    const qint64 window = SessionTunnel::WindowBytes;
    // The client has exactly so many bytes of the head while 40 more pings
    // ended and another megabyte of the body went up.
    const auto heldAt = [&](qint64 at) {
        const int until = pings + 40;
        const qint64 bodyUntil = bodyRead + 1024 * 1024;
        return waitUntil(
                   [&] {
                       step();
                       return received > at ||
                              (received == at && pings >= until && bodyRead >= bodyUntil);
                   },
                   30000) &&
               received == at;
    };
    const auto state = [&] {
        return QStringLiteral("%1 bytes, %2 pings, %3 bytes of the body")
            .arg(received)
            .arg(pings)
            .arg(bodyRead);
    };
    QVERIFY2(heldAt(window), qPrintable(state()));
    QVERIFY(waitUntil(
        [&] {
            step();
            return !tooLarge.isEmpty();
        },
        10000));
    QCOMPARE(tooLarge.first().first().toString(), QString());

    // That head came: the oldest one still awaited was asked for later, and
    // the window counts from there.
    oldest = m_tunnel->headAwaited();
    m_tunnel->resume();
    QVERIFY2(heldAt(2 * window), qPrintable(state()));
}

// A proxy that refuses a CONNECT is asked again on the same connection: the
// answers before it were read whole, and however many come while a head is
// awaited, they fill no window of a head.
void tst_SessionTunnel::refusalsReadWholeAreNoHead()
{
    quint64 oldest = 0;
    m_tunnel->setOldestHeadAwaited([&oldest] { return oldest; });
    const auto forget = qScopeGuard([this] { m_tunnel->setOldestHeadAwaited({}); });
    QSignalSpy tooLarge(m_tunnel.get(), &SessionTunnel::headTooLarge);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(
        QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server->serverPort()));
    const QList<QNetworkProxy> route =
        SessionProxyFactory(m_tunnel.get())
            .queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("https://server.example/"))));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(!route.isEmpty());
    oldest = m_tunnel->headAwaited();
    QTcpSocket client;
    client.setProxy(QNetworkProxy::NoProxy);
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), route.first().port());
    QVERIFY(waitUntil([&] { return m_server->hasPendingConnections(); }, 10000));
    QTcpSocket *proxy = m_server->nextPendingConnection();

    const QByteArray ask("CONNECT server.example:443 HTTP/1.1\r\nHost: server.example:443\r\n\r\n");
    const QByteArray refusal =
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\nX-Pad: " +
        QByteArray(32 * 1024, 'p') + "\r\nContent-Length: 0\r\n\r\n";
    // Twice the window in all.
    const int rounds = int(2 * SessionTunnel::WindowBytes / refusal.size()) + 1;
    int refused = 0;
    QByteArray asked;
    QByteArray answered;
    client.write(ask);
    QVERIFY2(waitUntil(
                 [&] {
                     asked += proxy->readAll();
                     if (asked.size() >= ask.size()) {
                         asked.remove(0, ask.size());
                         proxy->write(refusal);
                     }
                     answered += client.readAll();
                     if (answered.size() >= refusal.size()) {
                         answered.remove(0, refusal.size());
                         if (++refused < rounds)
                             client.write(ask);
                     }
                     return refused == rounds;
                 },
                 30000),
             qPrintable(QStringLiteral("%1 of %2 refusals").arg(refused).arg(rounds)));
    QCOMPARE(tooLarge.count(), 0);
}

void tst_SessionTunnel::closingEndsBothSides()
{
    QTcpSocket client;
    QTcpSocket *server = nullptr;
    QVERIFY(connectThrough(&client, &server));
    m_tunnel->closeAll();
    QCOMPARE(m_tunnel->connectionCount(), 0);
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(server->state(), QAbstractSocket::UnconnectedState);
    // Later connections are refused.
    QTcpSocket late;
    late.setProxy(m_tunnel->proxy());
    late.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server->serverPort());
    QTRY_COMPARE(late.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!m_server->hasPendingConnections());
}

// The manager's side goes while the relay still has bytes for it: the relay
// ends that connection, the server sees it close, and the program lives on
// (writing into a closed connection raises SIGPIPE).
void tst_SessionTunnel::managerGoneWhileTheServerSends()
{
    auto client = std::make_unique<QTcpSocket>();
    QTcpSocket *server = nullptr;
    QVERIFY(connectThrough(client.get(), &server));
    const QByteArray piece(256 * 1024, 'r');
    qint64 received = 0;
    QVERIFY(waitUntil([&] {
        if (server->bytesToWrite() < 2 * piece.size())
            server->write(piece);
        received += client->readAll().size();
        return received > 1024 * 1024;
    }));
    client->abort();
    client.reset();
    QVERIFY(waitUntil(
        [&] {
            if (server->state() == QAbstractSocket::ConnectedState &&
                server->bytesToWrite() < 2 * piece.size())
                server->write(piece);
            return server->state() == QAbstractSocket::UnconnectedState &&
                   m_tunnel->connectionCount() == 0;
        },
        20000));
}

void tst_SessionTunnel::largeReplyThroughTheManager_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::newRow("1 MB") << 1;
    // Ten times what the server may send ahead of what the session took.
    QTest::newRow("40 MB") << 40;
}

// Qt's network layer through the relay, read as the session reads a reply
// that goes through it: in pieces of half a megabyte, the rest when it
// finished, without a buffer limit of Qt's own (the relay's window is the
// limit). What the session takes lets the server send more, and the reply
// comes whole.
void tst_SessionTunnel::largeReplyThroughTheManager()
{
    QFETCH(int, megabytes);
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    QTcpSocket *server = nullptr;
    qint64 served = 0;
    QByteArray request;
    const QByteArray piece(256 * 1024, 'b');
    connect(m_server.get(), &QTcpServer::newConnection, this, [&] {
        server = m_server->nextPendingConnection();
        connect(server, &QIODevice::readyRead, this, [&] {
            request += server->readAll();
            if (!request.contains("\r\n\r\n") || served > 0)
                return;
            server->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) +
                          "\r\n\r\n");
            served = 1;
            emit server->bytesWritten(0);
        });
        connect(server, &QIODevice::bytesWritten, this, [&] {
            while (served > 0 && served - 1 < size && server->bytesToWrite() < 2 * piece.size()) {
                const QByteArray part = piece.left(qMin<qint64>(piece.size(), size - served + 1));
                server->write(part);
                served += part.size();
            }
        });
    });

    QNetworkAccessManager manager;
    manager.setProxyFactory(new SessionProxyFactory(m_tunnel.get()));
    QNetworkReply *reply = manager.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1/ua/sua/S1").arg(m_server->serverPort()))));
    qint64 taken = 0;
    bool intact = true;
    const auto take = [&] {
        const QByteArray bytes = reply->readAll();
        intact = intact && bytes.count('b') == bytes.size();
        taken += bytes.size();
        m_tunnel->taken(bytes.size());
    };
    connect(reply, &QIODevice::readyRead, this, [&] {
        if (reply->bytesAvailable() >= 512 * 1024)
            take();
    });
    bool finished = false;
    connect(reply, &QNetworkReply::finished, this, [&] {
        take();
        m_tunnel->replyEnded();
        finished = true;
    });
    QVERIFY2(waitUntil([&] { return finished; }, 60000),
             qPrintable(QStringLiteral("%1 of %2 bytes").arg(taken).arg(size)));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(taken, size);
    QVERIFY(intact);
    QCOMPARE(m_tunnel->connectionCount(), 1);
    delete reply;
}

void tst_SessionTunnel::everyWayIsRelayed_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("proxyType"); // the application's choice
    QTest::newRow("http, direct") << QStringLiteral("http://server.example/ua/r/app")
                                  << int(QNetworkProxy::NoProxy);
    QTest::newRow("https, direct")
        << QStringLiteral("https://server.example/ua/r/app") << int(QNetworkProxy::NoProxy);
    QTest::newRow("http, HTTP proxy")
        << QStringLiteral("http://server.example/ua/r/app") << int(QNetworkProxy::HttpProxy);
    QTest::newRow("https, HTTP proxy")
        << QStringLiteral("https://server.example/ua/r/app") << int(QNetworkProxy::HttpProxy);
    QTest::newRow("https, SOCKS proxy")
        << QStringLiteral("https://server.example/ua/r/app") << int(QNetworkProxy::Socks5Proxy);
}

// Whatever the route, the network layer reads the session's replies from
// the relay, which passes on only so much more than the session took: the
// direct way through its SOCKS relay, a proxy through a forwarder that
// stands for it and is known by its name when a password is asked.
void tst_SessionTunnel::everyWayIsRelayed()
{
    QFETCH(QString, url);
    QFETCH(int, proxyType);
    const auto type = QNetworkProxy::ProxyType(proxyType);
    const QNetworkProxy chosen(type, QStringLiteral("proxy.example"), 3128, QStringLiteral("user"),
                               QStringLiteral("secret"));
    if (type != QNetworkProxy::NoProxy)
        QNetworkProxy::setApplicationProxy(chosen);
    SessionProxyFactory factory(m_tunnel.get());
    const QList<QNetworkProxy> proxies = factory.queryProxy(QNetworkProxyQuery(QUrl(url)));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(!proxies.isEmpty());
    const QNetworkProxy &route = proxies.first();
    QVERIFY(m_tunnel->relays(QUrl(url)));
    if (type == QNetworkProxy::NoProxy) {
        for (const QNetworkProxy &proxy : proxies)
            QCOMPARE(proxy, m_tunnel->proxy());
        QCOMPARE(SessionTunnel::upstreamOf(route), route);
        return;
    }
    QCOMPARE(proxies.size(), 1);
    QCOMPARE(route.type(), type);
    QCOMPARE(route.hostName(), QStringLiteral("127.0.0.1"));
    QVERIFY(route.port() != m_tunnel->proxy().port());
    QCOMPARE(route.user(), chosen.user());
    QCOMPARE(route.password(), chosen.password());
    const QNetworkProxy upstream = SessionTunnel::upstreamOf(route);
    QCOMPARE(upstream.hostName(), chosen.hostName());
    QCOMPARE(upstream.port(), chosen.port());
    // One forwarder for each proxy, known no more once the session ends.
    QNetworkProxy::setApplicationProxy(chosen);
    const QNetworkProxy again = factory.queryProxy(QNetworkProxyQuery(QUrl(url))).first();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QCOMPARE(again.port(), route.port());
    m_tunnel->closeAll();
    QCOMPARE(SessionTunnel::upstreamOf(route).hostName(), QStringLiteral("127.0.0.1"));
}

MOX_TEST_MAIN(tst_SessionTunnel)
#include "tst_sessiontunnel.moc"
