// The web-socket server of a page's channel against raw loopback clients of
// this process (as the engine's sockets are) and of another process: who is
// let in (the page's key and origin), one page at a time, and what too much
// input does.
#include "view/web/webchannelserver.h"

#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../channelattacker.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

// Builds a client's upgrade request as raw bytes. originLines goes in unchanged, so it must carry
// a CRLF after each header; that lets a test send no Origin, two of them, or other headers behind
// it. The last CRLF is the empty line that ends the head, and without it the server would go on
// waiting for more.
QByteArray handshake(quint16 port, const QByteArray &originLines, const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
           originLines + "\r\n";
}

// The head of a masked client frame announcing size bytes; the payload
// follows masked with the zero key.
QByteArray frameHead(quint8 opcode, bool fin, quint64 size)
{
    // The first byte holds the FIN bit (0x80) and the opcode, the second the mask bit (0x80) and
    // the length or a marker for it. A frame of 3 MiB is over 0xffff, so its head takes 1 + 1 + 8
    // + 4 = 14 bytes.
    QByteArray head;
    head.append(char((fin ? 0x80 : 0x00) | opcode));
    // A length below 126 fits in the second byte. 126 there announces a 16-bit length and 127 a
    // 64-bit one, both big-endian. 512 MiB is 0x20000000, so the byte is 0xff and the eight length
    // bytes are 00 00 00 00 20 00 00 00.
    if (size < 126) {
        head.append(char(0x80 | size));
    } else if (size <= 0xffff) {
        head.append(char(0x80 | 126));
        uchar length[2];
        qToBigEndian(quint16(size), length);
        head.append(reinterpret_cast<const char *>(length), 2);
    } else {
        head.append(char(0x80 | 127));
        uchar length[8];
        qToBigEndian(size, length);
        head.append(reinterpret_cast<const char *>(length), 8);
    }
    // The mask bit is set in every length form above, so the four key bytes have to follow the
    // length; without them the receiver would take the start of the payload for the key.
    head.append(QByteArray(4, '\0'));
    return head;
}

// Turns the first argument of each recorded signal into text. For the refused spy that is the
// reason, in the order the refusals came.
QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &arguments : spy)
        list << arguments.at(0).toString();
    return list;
}

// A raw client in this process.
struct Client
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    // Everything the server sent since connect(). It is not cleared, so an empty value at the end
    // of a test means that no byte came back at all.
    QByteArray received;

    bool connect(quint16 port)
    {
        // The lambda holds this, so a Client must stay where it is once connected.
        // handshakeFlood() keeps its clients behind unique_ptr for that reason: a growing vector
        // then moves the pointers and not the clients.
        QObject::connect(socket.get(), &QTcpSocket::readyRead,
                         [this] { received += socket->readAll(); });
        socket->connectToHost(QHostAddress::LocalHost, port);
        return waitUntil([this] { return socket->state() == QAbstractSocket::ConnectedState; },
                         10000);
    }
    // The status line of the answer; empty when the server closed without
    // one.
    QByteArray status()
    {
        (void)waitUntil(
            [this] {
                // The wait ends with the empty line after the head or with the close, whichever
                // comes first, so a connection dropped without an answer does not use up the whole
                // time-out.
                return received.contains("\r\n\r\n") ||
                       socket->state() == QAbstractSocket::UnconnectedState;
            },
            10000);
        // Without a CRLF indexOf() gives -1 and left(-1) is empty, so half a status line counts as
        // none.
        return received.left(received.indexOf("\r\n"));
    }
    // True once the socket is unconnected, which a test that has not closed its own end can take
    // as the server's doing.
    bool closed()
    {
        return waitUntil([this] { return socket->state() == QAbstractSocket::UnconnectedState; },
                         15000);
    }
};

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row gets a fresh server with
// its own key, an empty refused spy and an empty taken list. Counts such as taken.size() == 1 rest
// on that.
class TstWebChannelServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WebChannelServer> server;
    std::unique_ptr<QSignalSpy> refused;
    // The page the server is asked to believe in. The callback set in init() reads it when called,
    // so a test may change it after the server has started to listen.
    QUrl pageUrl;
    // The sockets the server let in. QPointer turns null when a socket is deleted elsewhere, so
    // cleanup() does not delete one twice; a null entry still counts in size().
    QList<QPointer<QWebSocket>> taken;

    // As the guarded page opens its socket: the bare port plus the key.
    QByteArray pageTarget() const { return "/?moxChannelKey=" + server->key(); }
    // The default Origin fits the page set in init(), whose scheme has the opaque origin "null". A
    // test with an http page has to pass its own line.
    QByteArray pageHandshake(const QByteArray &originLines = "Origin: null\r\n") const
    {
        return handshake(server->serverPort(), originLines, pageTarget());
    }

private slots:
    void init()
    {
        pageUrl = QUrl(QStringLiteral("ostrand-ft://127.0.0.1:4000/index.html"));
        server = std::make_unique<WebChannelServer>(QStringLiteral("test server"), nullptr);
        server->setPageUrl([this] { return pageUrl; });
        refused = std::make_unique<QSignalSpy>(server.get(), &WebChannelServer::refused);
        // One signal may stand for several waiting connections, so the loop takes them until
        // nextPendingConnection() returns null. Sockets left in the queue would be missing from
        // taken.
        connect(server.get(), &WebChannelServer::newConnection, this, [this] {
            while (QWebSocket *socket = server->nextPendingConnection())
                taken << socket;
        });
        // A failed check in init() makes Qt Test skip the test function, so no test runs against a
        // server without a port.
        QVERIFY(server->listen());
    }
    void cleanup()
    {
        // The spy watches the server and goes first; the sockets handed out are deleted after the
        // server.
        refused.reset();
        server.reset();
        // What the server lets through is its taker's.
        for (const QPointer<QWebSocket> &socket : std::as_const(taken))
            delete socket.data();
        taken.clear();
    }

    void originOf_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("origin");
        QTest::newRow("file-transfer scheme") << "ostrand-ft://127.0.0.1:4000/a/b.html?x=1"
                                              << "null";
        QTest::newRow("local file") << "file:///tmp/page.html"
                                    << "null";
        // The host comes out in lower case, the port stays and the path is dropped, as in the
        // Origin header a browser sends.
        QTest::newRow("http, its own port") << "http://Server.Example:8080/ua/w/index.html"
                                            << "http://server.example:8080";
        // 80 is the default port of http and is left out, while the row with https on port 80
        // keeps it: what counts as default depends on the scheme.
        QTest::newRow("http, default port") << "http://host:80/x"
                                            << "http://host";
        QTest::newRow("https, default port") << "https://host/x"
                                             << "https://host";
        QTest::newRow("https, other port") << "https://host:80/x"
                                           << "https://host:80";
        QTest::newRow("IPv6") << "http://[::1]:81/x"
                              << "http://[::1]:81";
        // An empty URL gives an empty origin, which differs from the text "null" of an opaque one.
        // A client that sends "Origin: null" therefore does not match a page that is not there.
        QTest::newRow("no page") << ""
                                 << "";
    }
    void originOf()
    {
        QFETCH(QString, url);
        QFETCH(QString, origin);
        QCOMPARE(WebChannelServer::originOf(QUrl(url)), origin);
    }

    // Only the page's own origin, named once, is let in.
    void handshakes_data()
    {
        // The page column has two special values: empty takes the callback away from the server,
        // and "-" keeps the callback but lets it return an empty URL. Both must end in a refusal.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("origins");
        QTest::addColumn<QByteArray>("status");

        const QString ft = QStringLiteral("ostrand-ft://127.0.0.1:4000/index.html");
        const QString http = QStringLiteral("http://127.0.0.1:8080/ua/w/index.html");
        QTest::newRow("the page's opaque origin")
            << ft << QByteArray("Origin: null\r\n") << QByteArray("HTTP/1.1 101");
        QTest::newRow("a foreign origin") << ft << QByteArray("Origin: https://evil.example\r\n")
                                          << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("no origin") << ft << QByteArray() << QByteArray("HTTP/1.1 403 Forbidden");
        // Both lines name the right origin and the handshake is still refused, so a repeated
        // header is not settled by picking one of the two.
        QTest::newRow("two origins") << ft << QByteArray("Origin: null\r\nOrigin: null\r\n")
                                     << QByteArray("HTTP/1.1 403 Forbidden");
        // The header name is in lower case here on purpose: HTTP header names have no case, and
        // the server must find it all the same.
        QTest::newRow("the server's page")
            << http << QByteArray("origin: http://127.0.0.1:8080\r\n")
            << QByteArray("HTTP/1.1 101");
        // The port is part of an origin, so 8081 is foreign to a page from 8080 although the host
        // is the same.
        QTest::newRow("the server's host, another port")
            << http << QByteArray("Origin: http://127.0.0.1:8081\r\n")
            << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("an opaque origin beside a server's page")
            << http << QByteArray("Origin: null\r\n") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("no page yet")
            << QString() << QByteArray("Origin: null\r\n") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("a page not loaded yet")
            << QStringLiteral("-") << QByteArray("Origin: null\r\n")
            << QByteArray("HTTP/1.1 403 Forbidden");
    }
    void handshakes()
    {
        QFETCH(QString, page);
        QFETCH(QByteArray, origins);
        QFETCH(QByteArray, status);
        pageUrl = page == QLatin1String("-") ? QUrl() : QUrl(page);
        if (page.isEmpty())
            server->setPageUrl({});
        Client client;
        QVERIFY(client.connect(server->serverPort()));
        client.socket->write(pageHandshake(origins));
        QVERIFY2(client.status().startsWith(status), client.received.constData());
        // Admission shows twice: in the 101 answer and in a socket handed over through
        // newConnection, which may come a little later, hence the retry. A refusal is checked
        // after the close, when nothing more can follow on that connection.
        if (status.startsWith("HTTP/1.1 101")) {
            QTRY_COMPARE(taken.size(), 1);
            QVERIFY(refused->isEmpty());
        } else {
            QVERIFY(client.closed());
            QVERIFY(taken.isEmpty());
            QCOMPARE(refused->size(), 1);
        }
    }

    // Only a socket that carries this server's key, once, in its address
    // gets in; the key is never in a refusal's reason.
    void keys_data()
    {
        // KEY, OTHER and CUT are placeholders that keys() fills in. Qt Test calls this function
        // before init(), when the row's server and its key do not exist yet.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("the page's key")
            << QByteArray("/?moxChannelKey=KEY") << QByteArray() << true;
        QTest::newRow("among other items")
            << QByteArray("/path?a=1&moxChannelKey=KEY&b=2") << QByteArray() << true;
        QTest::newRow("the bare port") << QByteArray("/") << QByteArray() << false;
        QTest::newRow("an empty key") << QByteArray("/?moxChannelKey=") << QByteArray() << false;
        QTest::newRow("another server's key")
            << QByteArray("/?moxChannelKey=OTHER") << QByteArray() << false;
        // This row and the next guard the comparison from both sides: a key cut by one character
        // must not pass as a prefix, nor a longer one because it starts with the right key.
        QTest::newRow("the key but its last digit")
            << QByteArray("/?moxChannelKey=CUT") << QByteArray() << false;
        QTest::newRow("the key and one digit more")
            << QByteArray("/?moxChannelKey=KEY0") << QByteArray() << false;
        QTest::newRow("the key twice")
            << QByteArray("/?moxChannelKey=KEY&moxChannelKey=KEY") << QByteArray() << false;
        QTest::newRow("the key in a header")
            << QByteArray("/") << QByteArray("moxChannelKey: KEY\r\n") << false;
        QTest::newRow("the key in a cookie")
            << QByteArray("/") << QByteArray("Cookie: moxChannelKey=KEY\r\n") << false;
    }
    void keys()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, headers);
        QFETCH(bool, admitted);
        // This server never listens; it is here for its key, which shows that keys differ between
        // servers of one process.
        const WebChannelServer other(QStringLiteral("other server"), nullptr);
        QVERIFY(other.key() != server->key());
        const QByteArray key = server->key();
        // replace() changes target in place and minds the case, so "KEY" does not touch the item
        // name moxChannelKey. "KEY0" becomes the full key with a 0 behind it.
        target.replace("OTHER", other.key()).replace("CUT", key.chopped(1)).replace("KEY", key);
        headers.replace("KEY", key);
        Client client;
        QVERIFY(client.connect(server->serverPort()));
        client.socket->write(handshake(server->serverPort(), "Origin: null\r\n" + headers, target));
        QVERIFY2(client.status().startsWith(admitted ? "HTTP/1.1 101" : "HTTP/1.1 403"),
                 client.received.constData());
        if (admitted) {
            QTRY_COMPARE(taken.size(), 1);
            return;
        }
        QVERIFY(client.closed());
        QVERIFY(taken.isEmpty());
        // The whole list is compared: exactly one refusal, with a fixed text, which leaves no room
        // for the key in it.
        QCOMPARE(texts(*refused),
                 QStringList{QStringLiteral("the socket does not carry the page's key")});
    }

    // While the page's socket is connected no other gets in; once it has
    // gone, the page (reloaded) connects again.
    void onePageAtATime()
    {
        Client first;
        QVERIFY(first.connect(server->serverPort()));
        first.socket->write(pageHandshake());
        QVERIFY(first.status().startsWith("HTTP/1.1 101"));
        QTRY_COMPARE(taken.size(), 1);

        Client second;
        QVERIFY(second.connect(server->serverPort()));
        second.socket->write(pageHandshake());
        // The second client gets no status line, unlike a wrong origin or key, which is answered
        // with 403. Its handshake is valid, so the connected page is the one ground for turning it
        // away.
        QVERIFY(second.closed());
        QVERIFY(second.received.isEmpty());
        QCOMPARE(taken.size(), 1);
        QVERIFY(texts(*refused).join('\n').contains(QStringLiteral("the page holds the channel")));

        // abort() drops the connection without a closing handshake, as a page that vanishes would.
        // The next client must wait until the server's end has noticed, or it would still find the
        // channel held.
        first.socket->abort();
        QTRY_VERIFY(!taken.first() || taken.first()->state() == QAbstractSocket::UnconnectedState);
        Client again;
        QVERIFY(again.connect(server->serverPort()));
        again.socket->write(pageHandshake());
        QVERIFY(again.status().startsWith("HTTP/1.1 101"));
        // The first socket's entry stays in the list, so the second admission makes two.
        QTRY_COMPARE(taken.size(), 2);
    }

    // Another process never gets an answer, whatever origin it names.
    void otherProcess()
    {
        QProcess attacker;
        QVERIFY(ChannelAttacker::start(attacker, server->serverPort(), 1));
        // The server answers from this event loop.
        QTRY_COMPARE_WITH_TIMEOUT(attacker.state(), QProcess::NotRunning, 30000);
        // The closing "done attempts=" line shows that the child ran to its end. Without that
        // check, a child that failed at once would also print no "HTTP/1.1" and the test would
        // pass for nothing.
        const QString output = QString::fromUtf8(attacker.readAllStandardOutput());
        QVERIFY2(output.contains(QStringLiteral("done attempts=")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("HTTP/1.1")), qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("taken=0")));
        QVERIFY(taken.isEmpty());
        QVERIFY(!refused->isEmpty());
        QVERIFY(texts(*refused).first().contains(QStringLiteral("no socket of this process")));
    }

    // A frame or a message over the limit drops the socket, with its reason,
    // before its bytes are read.
    void tooMuch_data()
    {
        QTest::addColumn<QByteArray>("frames");
        constexpr quint64 mib = 1024 * 1024;
        // The head announces 512 MiB but 64 KiB follow, so the drop has to come from the announced
        // size and not from bytes that arrived.
        QTest::newRow("one frame of 512 MiB")
            << (frameHead(0x1, true, 512 * mib) + QByteArray(64 * 1024, '\0'));
        // One message in three parts: opcode 0x1 opens it, 0x0 continues it, and FIN is set on the
        // last. 3 + 3 + 3 MiB make the 9, so the parts have to be added up.
        const QByteArray part(3 * mib, '\0');
        QTest::newRow("a message of 9 MiB in three frames")
            << (frameHead(0x1, false, part.size()) + part + frameHead(0x0, false, part.size()) +
                part + frameHead(0x0, true, part.size()) + part);
    }
    void tooMuch()
    {
        QFETCH(QByteArray, frames);
        Client client;
        QVERIFY(client.connect(server->serverPort()));
        client.socket->write(pageHandshake());
        QVERIFY(client.status().startsWith("HTTP/1.1 101"));
        QTRY_COMPARE(taken.size(), 1);
        // The spy must be in place before the frames are written, or a message that got through
        // could be missed.
        QSignalSpy messages(taken.first().data(), &QWebSocket::textMessageReceived);
        client.socket->write(frames);
        QVERIFY(client.closed());
        QVERIFY(messages.isEmpty());
        QTRY_VERIFY(texts(*refused).join('\n').contains(
            QStringLiteral("the page's socket sent too much and was dropped")));
    }

    // A head that never ends within its limit is answered and closed.
    void longHead()
    {
        Client client;
        QVERIFY(client.connect(server->serverPort()));
        // The filler alone is as long as the limit, so with the lines before it the head is over,
        // and no empty line ever ends it. The key is missing too and would also give 403, which is
        // why the reason is checked below.
        client.socket->write("GET / HTTP/1.1\r\nOrigin: null\r\nX-Long: " +
                             QByteArray(WebChannelServer::maxHeadSize, 'x'));
        QVERIFY(client.status().startsWith("HTTP/1.1 403"));
        QVERIFY(client.closed());
        QVERIFY(texts(*refused).join('\n').contains(QStringLiteral("a handshake longer than")));
    }

    // Handshakes that never end: only a few at once, each for a while; then
    // the page still gets in.
    void handshakeFlood()
    {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 20; ++i) {
            clients.push_back(std::make_unique<Client>());
            QVERIFY(clients.back()->connect(server->serverPort()));
            clients.back()->socket->write("GET / HTTP/1.1\r\n");
        }
        const auto count = [this](const QString &text) {
            return texts(*refused).filter(text).size();
        };
        // All 20 clients stay unfinished, so those beyond maxHandshakes are turned away at once
        // and the rest hold their places. The sum works as long as maxHandshakes is not above 20.
        QTRY_COMPARE(count(QStringLiteral("too many handshakes under way")),
                     20 - WebChannelServer::maxHandshakes);
        // The clients that were let wait now run into the handshake time limit. Three times that
        // limit leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("did not finish its handshake")),
                                  WebChannelServer::maxHandshakes,
                                  WebChannelServer::handshakeMsec * 3);
        for (const auto &client : clients)
            QVERIFY(client->closed());
        // A valid handshake after the flood shows that the timed-out ones gave their places back.
        Client page;
        QVERIFY(page.connect(server->serverPort()));
        page.socket->write(pageHandshake());
        QVERIFY(page.status().startsWith("HTTP/1.1 101"));
    }
};

MOX_ISOLATED_GUILESS_MAIN(TstWebChannelServer)

#include "tst_webchannelserver.moc"
