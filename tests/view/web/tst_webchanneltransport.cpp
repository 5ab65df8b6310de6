// The web-channel transport over a real web socket: raw frames from Python's
// websockets as an independent peer, and a method call from Qt's own
// qwebchannel.js running under node with its ws module.
#include "view/web/webchanneltransport.h"

#include "../../common/isolatedhome.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebChannel>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// The object a page reaches through the channel.
class Calculator : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, which is where QWebChannel finds what a
    // page may call.
    Q_INVOKABLE int add(int a, int b)
    {
        ++calls;
        return a + b;
    }
    // Lets the test tell one call from a repeated one, which the result alone would not show.
    int calls = 0;
};

// Sends its arguments as text frames, then prints each frame it gets and,
// once the peer is gone, the close code it saw.
const char framePeer[] = R"(
import asyncio, sys, websockets
async def main():
    ws = await websockets.connect(sys.argv[1])
    for frame in sys.argv[3:]:
        await ws.send(frame)
    print('open', flush=True)
    try:
        for _ in range(int(sys.argv[2])):
            message = await ws.recv()
            print(type(message).__name__, message, flush=True)
        await ws.close()
    except websockets.ConnectionClosed:
        pass
    await ws.wait_closed()
    print('closed', ws.close_code, flush=True)
asyncio.run(main())
)";

// Run with node -e, so there is no script name and process.argv[1] is the first extra argument:
// the path of qwebchannel.js, then the server's URL. QWebChannel wants an object with send() and
// sets onmessage itself; it reads the text from a data field, hence the wrapping. Closing the
// socket after the result ends the process.
const char channelClient[] = R"(
const WebSocket = require('ws');
const { QWebChannel } = require(process.argv[1]);
const ws = new WebSocket(process.argv[2]);
ws.on('open', () => {
    const transport = { send: (data) => ws.send(data), onmessage: null };
    ws.on('message', (data) => transport.onmessage({ data: data.toString() }));
    new QWebChannel(transport, (channel) => {
        channel.objects.calc.add(20, 22, (result) => {
            console.log('result ' + result);
            ws.close();
        });
    });
});
ws.on('close', () => process.exit(0));
)";

} // namespace

// One web-socket server serves every test, and each peer that connects replaces m_transport. A
// test therefore waits until m_transport is null before it ends; otherwise the next one could take
// the old transport for its own.
class TstWebChannelTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void framesFromPython_data();
    void framesFromPython();
    void sendsCompactObjects();
    void goneAfterDisconnect();
    void methodCallFromQwebchannelJs();

private:
    // Valid after initTestCase(), since the port is known once the server listens.
    QString url() const { return m_server.serverUrl().toString(); }
    QProcess *startPython(int replies, const QStringList &frames);

    QWebSocketServer m_server{QStringLiteral("test"), QWebSocketServer::NonSecureMode};
    // The transport goes by itself after its socket has disconnected, and the pointer then turns
    // null. The tests use that as the sign that it is gone.
    QPointer<WebChannelTransport> m_transport;
    QList<QJsonObject> m_received;
    QString m_python;
    QTemporaryDir m_dir;
};

void TstWebChannelTransport::initTestCase()
{
    // With a path list given, findExecutable() looks in /usr/bin alone and not in PATH. A missing
    // python3 fails the run instead of skipping it.
    m_python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    QVERIFY(!m_python.isEmpty());
    // Port 0 lets the system choose a free one, so parallel runs do not collide.
    QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_server.nextPendingConnection()) {
            m_transport = new WebChannelTransport(socket, this);
            connect(m_transport, &QWebChannelAbstractTransport::messageReceived, this,
                    [this](const QJsonObject &message, QWebChannelAbstractTransport *transport) {
                        // On a mismatch QCOMPARE returns from this lambda, not from the test: the
                        // failure is recorded and the message is left out of m_received.
                        QCOMPARE(transport, m_transport.data());
                        m_received << message;
                    });
        }
    });
}

QProcess *TstWebChannelTransport::startPython(int replies, const QStringList &frames)
{
    auto *process = new QProcess(this);
    // After -c Python sets sys.argv[0] to "-c", so the URL is argv[1], the number of replies to
    // wait for argv[2] and the frames start at argv[3].
    process->start(m_python, QStringList{QStringLiteral("-c"), QString::fromUtf8(framePeer), url(),
                                         QString::number(replies)} +
                                 frames);
    return process;
}

void TstWebChannelTransport::framesFromPython_data()
{
    // An empty delivered column means that the frame must be dropped. Otherwise it holds the
    // compact JSON of the object, with its keys in order, since QJsonObject sorts them: "type",
    // "id" comes back as "id", "type".
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("delivered");
    QTest::newRow("object with one key") << "{\"type\": 3, \"id\": 1}"
                                         << "{\"id\":1,\"type\":3}";
    QTest::newRow("empty object") << "{}"
                                  << "{}";
    QTest::newRow("array") << "[1, 2, 3]" << QString();
    QTest::newRow("number") << "42" << QString();
    QTest::newRow("string") << "\"text\"" << QString();
    QTest::newRow("null") << "null" << QString();
    // The text begins with a valid object, but the frame as a whole is not one JSON document, so
    // nothing of it is delivered. The same goes for two objects in a row.
    QTest::newRow("trailing garbage") << "{\"a\": 1} x" << QString();
    QTest::newRow("two objects") << "{\"a\": 1}{\"b\": 2}" << QString();
    QTest::newRow("not JSON") << "hello" << QString();
    QTest::newRow("unicode") << "{\"t\": \"\u00e9\u4e2d\"}"
                             << "{\"t\":\"\u00e9\u4e2d\"}";
}

void TstWebChannelTransport::framesFromPython()
{
    QFETCH(QString, frame);
    QFETCH(QString, delivered);
    // m_received is shared by the rows, and an "end" left from the row before would satisfy the
    // wait below at once.
    m_received.clear();
    // Every frame is followed by one that is always delivered, so a dropped
    // frame is known to be dropped, not late.
    QProcess *peer = startPython(0, {frame, QStringLiteral("{\"end\": true}")});
    QTRY_VERIFY_WITH_TIMEOUT(!m_received.isEmpty() && m_received.last().contains("end"), 20000);
    QStringList got;
    for (const QJsonObject &o : std::as_const(m_received))
        if (!o.contains("end"))
            got << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    QCOMPARE(got, delivered.isEmpty() ? QStringList() : QStringList{delivered});
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QProcess::NotRunning, 20000);
    QTRY_VERIFY(!m_transport);
    delete peer;
}

void TstWebChannelTransport::sendsCompactObjects()
{
    QProcess *peer = startPython(2, {});
    // A transport alone is not enough here: isValid() makes sure that the socket is open before
    // something is written to it.
    QTRY_VERIFY_WITH_TIMEOUT(m_transport && m_transport->socket()->isValid(), 20000);
    m_transport->sendMessage(QJsonObject());
    m_transport->sendMessage(QJsonObject{{"type", 1}, {"data", QJsonObject{{"x", "a b"}}}});
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QProcess::NotRunning, 20000);
    const QList<QByteArray> lines = peer->readAllStandardOutput().split('\n');
    QCOMPARE(lines.value(0), QByteArray("open"));
    // The peer prints the Python type first. "str" stands for a text frame; a binary one would
    // come as "bytes".
    QCOMPARE(lines.value(1), QByteArray("str {}"));
    // The keys come out sorted, "data" before "type", and compact form drops the blanks between
    // tokens but not the one inside "a b".
    QCOMPARE(lines.value(2), QByteArray("str {\"data\":{\"x\":\"a b\"},\"type\":1}"));
    QVERIFY(lines.value(3).startsWith("closed "));
    QTRY_VERIFY(!m_transport);
    delete peer;
}

void TstWebChannelTransport::goneAfterDisconnect()
{
    QProcess *peer = startPython(1, {});
    QTRY_VERIFY_WITH_TIMEOUT(m_transport, 20000);
    // Fetched while the transport still exists, as it is the way to the socket; the QPointer then
    // shows whether the socket went too.
    QPointer<QWebSocket> socket = m_transport->socket();
    // The peer closes once it has this.
    m_transport->sendMessage(QJsonObject());
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QProcess::NotRunning, 20000);
    // The transport, and its socket with it, go after the next pass of the
    // event loop.
    QTRY_VERIFY(!m_transport);
    QTRY_VERIFY(!socket);
    delete peer;

    // A peer killed without any close frame.
    QProcess *killed = startPython(1, {});
    QTRY_VERIFY_WITH_TIMEOUT(m_transport, 20000);
    QByteArray said;
    // Each read empties the pipe, so the pieces are added up until "open" is whole. Only then has
    // the peer finished its handshake, and killing it earlier would test something else.
    QTRY_VERIFY_WITH_TIMEOUT((said += killed->readAllStandardOutput()).contains("open"), 20000);
    socket = m_transport->socket();
    killed->kill();
    QTRY_COMPARE_WITH_TIMEOUT(killed->state(), QProcess::NotRunning, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_transport, 20000);
    QTRY_VERIFY(!socket);
    delete killed;

    // Aborted from our side: the peer gets no closing handshake.
    QProcess *aborted = startPython(1, {});
    QTRY_VERIFY_WITH_TIMEOUT(m_transport, 20000);
    // Without this the "open" of the killed peer would end the next wait before the new one is
    // connected.
    said.clear();
    QTRY_VERIFY_WITH_TIMEOUT((said += aborted->readAllStandardOutput()).contains("open"), 20000);
    m_transport->abortSocket();
    QTRY_COMPARE_WITH_TIMEOUT(aborted->state(), QProcess::NotRunning, 20000);
    said += aborted->readAllStandardOutput();
    // 1006 is the code a web-socket library reports itself when the connection ended without a
    // close frame; it is not sent over the wire.
    QVERIFY2(said.contains("closed 1006"), said.constData());
    QTRY_VERIFY(!m_transport);
    delete aborted;
}

void TstWebChannelTransport::methodCallFromQwebchannelJs()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY(!node.isEmpty());
    // Qt's own client script, as the library carries it.
    QFile resource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QString script = m_dir.filePath(QStringLiteral("qwebchannel.js"));
    QFile copy(script);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(resource.readAll());
    // Closing flushes the file, which node reads from another process.
    copy.close();

    Calculator calc;
    QWebChannel channel;
    // The name must match channel.objects.calc in the client script.
    channel.registerObject(QStringLiteral("calc"), &calc);
    // Qt calls slots in the order they were connected, so the one from initTestCase() has already
    // set m_transport. The lambdas use the local channel by reference, which is why the connection
    // is cut before this function returns.
    auto connection = connect(&m_server, &QWebSocketServer::newConnection, this, [&] {
        QTimer::singleShot(0, this, [&] {
            if (m_transport)
                channel.connectTo(m_transport);
        });
    });

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets require('ws') find the module where the system's packages install it, as a script given
    // with -e has no node_modules folder beside it.
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs:/usr/lib/nodejs"));
    client.setProcessEnvironment(env);
    client.start(node, {QStringLiteral("-e"), QString::fromUtf8(channelClient), script, url()});
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 30000);
    disconnect(connection);
    QCOMPARE(client.readAllStandardOutput().trimmed(), QByteArray("result 42"));
    QCOMPARE(calc.calls, 1);
    QTRY_VERIFY(!m_transport);
}

MOX_ISOLATED_GUILESS_MAIN(TstWebChannelTransport)

#include "tst_webchanneltransport.moc"
