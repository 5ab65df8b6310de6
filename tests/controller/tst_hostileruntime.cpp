// Hostile runtimes over real loopback sockets: every attack ends only its own
// connection, with a logged reason, and a fresh runtime is served after it.
#include "../common/isolatedhome.h"
#include "../connection/wiretools.h"
#include "connection/cbesocket.h"
#include "connection/connectionlimits.h"
#include "controller/auimessageparser.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/view.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

const QByteArray helloStart = "meta Connection{{protocolVersion \"102\"}{interfaceVersion "
                              "\"110\"}{runtimeVersion \"3.20.05\"}";

enum class Mode { Lines, Framed, Compressed };

QByteArray helloFor(Mode mode)
{
    switch (mode) {
    case Mode::Lines:
        return helloStart + "{encapsulation \"0\"}}\n";
    case Mode::Framed:
        return helloStart + "{encapsulation \"1\"}}\n";
    case Mode::Compressed:
        break;
    }
    return helloStart + "{encapsulation \"1\"}{compression \"zlib\"}}\n";
}

// A UserInterface with a chain of Groups below it: depth nodes in all.
QByteArray nestedTree(int depth)
{
    QByteArray message = "om 0 {{an 0 UserInterface 0 {} {";
    for (int id = 1; id < depth; ++id)
        message += "{Group " + QByteArray::number(id) + " {} {";
    for (int id = 1; id < depth; ++id)
        message += "}}";
    return message + "}}}\n";
}

// The runtime's side written by hand, so that it can send what no real
// runtime would.
class RawRuntime
{
public:
    bool greet(quint16 port, Mode mode)
    {
        m_mode = mode;
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(5000))
            return false;
        m_socket.write(helloFor(mode));
        QElapsedTimer waited;
        waited.start();
        while (!m_socket.canReadLine() && waited.elapsed() < 10000)
            QTest::qWait(10);
        return m_socket.readLine().startsWith("meta Client{");
    }
    void send(const QByteArray &message, quint8 type = 1)
    {
        switch (m_mode) {
        case Mode::Lines:
            m_socket.write(message);
            break;
        case Mode::Framed:
            m_socket.write(wire::plainFrame(message, type));
            break;
        case Mode::Compressed:
            m_socket.write(m_deflater.frame(message, type));
            break;
        }
    }
    void sendRaw(const QByteArray &bytes) { m_socket.write(bytes); }
    QTcpSocket &socket() { return m_socket; }
    // The client closed its end.
    bool isClosed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }

private:
    QTcpSocket m_socket;
    Mode m_mode = Mode::Lines;
    wire::Deflater m_deflater;
};

enum class Attack {
    ContinuedFramesOverLimit,
    FrameAnnouncingTooMuch,
    LineOverLimit,
    NestingTooDeep,
    HelloTooLong,
    SilentPeer,
};

} // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Attack)

class TestHostileRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void attackEndsOnlyItsConnection_data();
    void attackEndsOnlyItsConnection();
    void deepestAllowedTreeIsBuiltAndTornDown();
    void helloSplitAcrossSegmentsIsReadWhole();
    void fileTransferFrameDoesNotJoinTheMessage_data();
    void fileTransferFrameDoesNotJoinTheMessage();
    void silentFloodMakesRoomForRuntimes();

private:
    // A runtime stand-in that must still complete its handshake and have its
    // first order applied.
    void verifyFreshRuntimeIsServed();
    bool logged(const QString &text) const;

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestHostileRuntime::initTestCase()
{
    CFEAui::install();
}

void TestHostileRuntime::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_host->level = 0;
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestHostileRuntime::cleanup()
{
    CBESocket::setHelloTimeout(ConnectionLimits::HelloTimeoutMs);
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(CBESocket::awaitingHelloCount(), 0, 10000);
    m_host.reset();
}

bool TestHostileRuntime::logged(const QString &text) const
{
    for (const LogMessage &record : m_host->records)
        if (record.text.contains(text))
            return true;
    return false;
}

void TestHostileRuntime::verifyFreshRuntimeIsServed()
{
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript("om 1 {{an 0 UserInterface 0 {{name \"fresh\"}} {}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(30000));
    QCOMPARE(handshake.first().first().toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            for (CFEAui *fe : CFEAui::frontEnds()) {
                View *view = fe->view();
                const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
                if (root && root->getName() == QLatin1String("fresh"))
                    return true;
            }
            return false;
        }(),
        10000);
    peer.close();
}

void TestHostileRuntime::attackEndsOnlyItsConnection_data()
{
    QTest::addColumn<Attack>("attack");
    QTest::addColumn<QString>("reason");

    const QString tooLong = QStringLiteral("sent a message of more than %1 bytes")
                                .arg(ConnectionLimits::MaxMessageBytes);
    QTest::newRow("continued frames add up past the limit")
        << Attack::ContinuedFramesOverLimit << tooLong;
    QTest::newRow("one frame announces more than the limit")
        << Attack::FrameAnnouncingTooMuch << tooLong;
    QTest::newRow("one line past the limit") << Attack::LineOverLimit << tooLong;
    QTest::newRow("nodes nested too deep")
        << Attack::NestingTooDeep
        << QStringLiteral("nested more than %1 deep").arg(AuiMessageParser::MaxNodeDepth);
    QTest::newRow("hello without end")
        << Attack::HelloTooLong
        << QStringLiteral("first line of more than %1 bytes").arg(ConnectionLimits::MaxHelloBytes);
    QTest::newRow("no hello at all") << Attack::SilentPeer << QStringLiteral("sent no hello");
}

void TestHostileRuntime::attackEndsOnlyItsConnection()
{
    QFETCH(Attack, attack);
    QFETCH(QString, reason);

    // A well-behaved application runs beside the attacker and must survive.
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    RuntimePeer bystander(options);
    bystander.setScript(
        parseRuntimeScript("om 1 {{an 0 UserInterface 0 {{name \"bystander\"}} {}}}\n"));
    QSignalSpy bystanderReady(&bystander, &RuntimePeer::handshakeDone);
    bystander.start();
    // A loaded machine may take long over the handshake; every row of the
    // function waits within the time the function has.
    QVERIFY(bystanderReady.wait(30000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<CFEAui> bystanderFrontEnd = CFEAui::frontEnds().first();

    RawRuntime attacker;
    const qint64 limit = ConnectionLimits::MaxMessageBytes;
    switch (attack) {
    case Attack::ContinuedFramesOverLimit: {
        QVERIFY(attacker.greet(m_listener->serverPort(), Mode::Compressed));
        // No line feed: every frame continues the same message.
        const QByteArray block(16 * 1024 * 1024, 'x');
        for (qint64 sent = 0; sent <= limit; sent += block.size())
            attacker.send(block);
        break;
    }
    case Attack::FrameAnnouncingTooMuch:
        QVERIFY(attacker.greet(m_listener->serverPort(), Mode::Compressed));
        attacker.sendRaw(wire::header(16, quint32(limit + 1), 1) + QByteArray(16, 'x'));
        break;
    case Attack::LineOverLimit:
        QVERIFY(attacker.greet(m_listener->serverPort(), Mode::Lines));
        attacker.send(QByteArray(limit + 1024, 'x'));
        break;
    case Attack::NestingTooDeep:
        QVERIFY(attacker.greet(m_listener->serverPort(), Mode::Lines));
        attacker.send(nestedTree(AuiMessageParser::MaxNodeDepth + 1));
        break;
    case Attack::HelloTooLong:
        attacker.socket().connectToHost(QHostAddress::LocalHost, m_listener->serverPort());
        QVERIFY(attacker.socket().waitForConnected(5000));
        attacker.sendRaw(QByteArray(ConnectionLimits::MaxHelloBytes + 1, 'x'));
        break;
    case Attack::SilentPeer:
        CBESocket::setHelloTimeout(300);
        attacker.socket().connectToHost(QHostAddress::LocalHost, m_listener->serverPort());
        QVERIFY(attacker.socket().waitForConnected(5000));
        break;
    }

    QTRY_VERIFY_WITH_TIMEOUT(attacker.isClosed(), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(logged(reason), qPrintable(reason), 10000);
    QVERIFY(bystanderFrontEnd);
    QCOMPARE(bystander.state(), RuntimePeer::State::Running);
    verifyFreshRuntimeIsServed();
    bystander.close();
}

void TestHostileRuntime::deepestAllowedTreeIsBuiltAndTornDown()
{
    RawRuntime runtime;
    QVERIFY(runtime.greet(m_listener->serverPort(), Mode::Compressed));
    runtime.send(nestedTree(AuiMessageParser::MaxNodeDepth));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY_WITH_TIMEOUT(view && view->nodeById(AuiMessageParser::MaxNodeDepth - 1), 10000);
    // The runtime goes: the whole tree is torn down with its View.
    runtime.socket().close();
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 10000);
    verifyFreshRuntimeIsServed();
}

void TestHostileRuntime::helloSplitAcrossSegmentsIsReadWhole()
{
    QTcpSocket runtime;
    runtime.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    runtime.connectToHost(QHostAddress::LocalHost, m_listener->serverPort());
    QVERIFY(runtime.waitForConnected(5000));
    const QByteArray hello = helloFor(Mode::Lines);
    runtime.write(hello.left(20));
    QVERIFY(runtime.waitForBytesWritten(5000));
    // Stands for the network's delay between the two segments.
    QTest::qWait(200);
    QCOMPARE(CFEAui::frontEnds().size(), 0);
    runtime.write(hello.mid(20));
    QTRY_VERIFY_WITH_TIMEOUT(runtime.canReadLine(), 10000);
    QVERIFY(runtime.readLine().startsWith("meta Client{"));
}

void TestHostileRuntime::fileTransferFrameDoesNotJoinTheMessage_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("framed") << Mode::Framed;
    QTest::newRow("framed and compressed") << Mode::Compressed;
}

void TestHostileRuntime::fileTransferFrameDoesNotJoinTheMessage()
{
    QFETCH(Mode, mode);
    RawRuntime runtime;
    QVERIFY(runtime.greet(m_listener->serverPort(), mode));
    runtime.send("om 0 {{an 0 UserInterface 0 {} {}}}\n");
    // The first frame ends in an escaped line feed: the message goes on in the
    // next AUI frame, whatever file-transfer frame comes between.
    runtime.send("om 1 {{un 0 {{text \"abc\\\n");
    runtime.send("FILE-TRANSFER-PAYLOAD", 5);
    runtime.send("def\"}}}}\n");
    runtime.send("om 2 {{un 0 {{name \"done\"}}}}\n");
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    const QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->userInterfaceNode() &&
                view->userInterfaceNode()->getName() == QLatin1String("done"));
    QCOMPARE(view->userInterfaceNode()->getText(), QStringLiteral("abc\ndef"));
    runtime.socket().close();
}

// Peers that never send a hello cannot pile up threads, nor lock runtimes
// out: beyond the bound the oldest silent socket is closed, with a log line
// each, and a runtime arriving behind the flood is served at once.
void TestHostileRuntime::silentFloodMakesRoomForRuntimes()
{
    constexpr int flood = ConnectionLimits::MaxAwaitingHello + 18;
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < flood; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_listener->serverPort());
        QVERIFY(socket->waitForConnected(5000));
        silent.push_back(std::move(socket));
        // Taken one by one, so that the oldest are known.
        QTRY_COMPARE(CBESocket::awaitingHelloCount(),
                     std::min(i + 1, ConnectionLimits::MaxAwaitingHello));
    }
    const int evicted = flood - ConnectionLimits::MaxAwaitingHello;
    for (int i = 0; i < flood; ++i) {
        if (i < evicted)
            QTRY_COMPARE_WITH_TIMEOUT(silent[i]->state(), QAbstractSocket::UnconnectedState, 10000);
        else
            QCOMPARE(silent[i]->state(), QAbstractSocket::ConnectedState);
    }
    const QString reason = QStringLiteral("the oldest is closed to make room for a newer one.");
    QTRY_COMPARE(
        int(std::count_if(m_host->records.cbegin(), m_host->records.cend(),
                          [&reason](const LogMessage &r) { return r.text.endsWith(reason); })),
        evicted);
    QCOMPARE(CBESocket::awaitingHelloCount(), ConnectionLimits::MaxAwaitingHello);

    // A runtime behind the flood takes the place of the oldest silent one.
    verifyFreshRuntimeIsServed();
    QTRY_COMPARE(silent[evicted]->state(), QAbstractSocket::UnconnectedState);
    for (int i = evicted + 1; i < flood; ++i)
        QCOMPARE(silent[i]->state(), QAbstractSocket::ConnectedState);

    silent.clear();
    QTRY_COMPARE_WITH_TIMEOUT(CBESocket::awaitingHelloCount(), 0, 10000);
}

MOX_TEST_MAIN(TestHostileRuntime)
#include "tst_hostileruntime.moc"
