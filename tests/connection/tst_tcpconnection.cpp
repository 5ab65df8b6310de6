// Connections over real loopback sockets: the hello, buffering, framed and
// compressed traffic both ways, bad input and the end of a connection.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "connection/cbesocket.h"
#include "connection/cbesocketthreadprivate.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionlimits.h"
#include "testfrontend.h"
#include "wiretools.h"

#include <QTcpSocket>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

namespace {

const QByteArray plainHello = "meta Connection{{protocolVersion \"102\"}{interfaceVersion "
                              "\"110\"}{runtimeVersion \"3.20.05\"}{encapsulation \"0\"}}\n";
const QByteArray framedHello = "meta Connection{{protocolVersion \"102\"}{interfaceVersion "
                               "\"110\"}{runtimeVersion \"3.20.05\"}{encapsulation \"1\"}}\n";
const QByteArray zlibHello =
    "meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}{runtimeVersion "
    "\"3.20.05\"}{encapsulation \"1\"}{compression \"zlib\"}}\n";

} // namespace

class tst_TcpConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helloIsDeliveredAloneAndTheRestAfterIt();
    void exactChunkIsDeliveredOnce();
    void framesArrivingWithTheHelloAreStillDeframed();
    void framedTrafficBothWays_data();
    void framedTrafficBothWays();
    void badInputEndsOnlyThatConnection_data();
    void badInputEndsOnlyThatConnection();
    void peerClosingEndsTheConnection_data();
    void peerClosingEndsTheConnection();
    void peerClosingBeforeHelloReleasesTheConnection();
    void refusedRenderingReleasesTheConnection();
    void helloWithoutFrontEndReleasesTheConnection();
    void failedWriteEndsTheConnection();
    void stopBackEndActsOnce();
    void readerPausesWhileTheGuiThreadLagsBehind();

private:
    std::unique_ptr<QTcpSocket> connectPeer();
    // The front end of the next connection, made after the hello.
    TestFrontEnd *nextFrontEnd();
    // Sends the hello, reads the answer; the front end of that connection.
    TestFrontEnd *handshake(QTcpSocket *peer, const QByteArray &hello);

    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<TestListener> m_listener;
    qsizetype m_frontEndsSeen = 0;
};

void tst_TcpConnection::initTestCase()
{
    TestFrontEnd::install();
}

void tst_TcpConnection::init()
{
    m_host = std::make_unique<TestHost>();
    m_listener = std::make_unique<TestListener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_frontEndsSeen = TestFrontEnd::made().size();
}

void tst_TcpConnection::cleanup()
{
    m_listener->close();
    // Every connection ends and is deleted once its peer has gone.
    for (const QPointer<Connection> &c : std::as_const(m_listener->connections))
        QTRY_VERIFY_WITH_TIMEOUT(c.isNull(), 10000);
    m_listener.reset();
    m_host.reset();
}

std::unique_ptr<QTcpSocket> tst_TcpConnection::connectPeer()
{
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QHostAddress::LocalHost, m_listener->serverPort());
    if (!peer->waitForConnected(5000))
        return nullptr;
    return peer;
}

TestFrontEnd *tst_TcpConnection::nextFrontEnd()
{
    const qsizetype index = m_frontEndsSeen;
    if (!waitUntil([&] { return TestFrontEnd::made().size() > index; }, 5000))
        return nullptr;
    ++m_frontEndsSeen;
    return TestFrontEnd::made().at(index);
}

TestFrontEnd *tst_TcpConnection::handshake(QTcpSocket *peer, const QByteArray &hello)
{
    peer->write(hello);
    TestFrontEnd *fe = nextFrontEnd();
    if (!fe || !waitUntil([&] { return peer->canReadLine(); }, 5000))
        return nullptr;
    const QByteArray answer = peer->readLine();
    return answer.startsWith("meta Client{") ? fe : nullptr;
}

void tst_TcpConnection::helloIsDeliveredAloneAndTheRestAfterIt()
{
    auto peer = connectPeer();
    QVERIFY(peer);
    // The hello and two orders in one segment.
    peer->write(plainHello + "om 1 {}\nom 2 {}\n");
    TestFrontEnd *fe = nextFrontEnd();
    QVERIFY(fe);
    QCOMPARE(fe->hello(), QString::fromLatin1(plainHello));
    QCOMPARE(fe->kind(), ConnectionFrontEnd::Aui);
    QTRY_COMPARE(fe->messages().size(), 1);
    QCOMPARE(fe->messages().first(), QByteArray("om 1 {}\nom 2 {}\n"));
    QVERIFY(fe->workerThread());
    QVERIFY(fe->workerThread() != QThread::currentThread());
    // The answer went out raw, before any framing.
    QTRY_VERIFY(peer->canReadLine());
    QVERIFY(peer->readLine().startsWith("meta Client{"));
    QCOMPARE(fe->connection()->backEnd()->clientAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(fe->connection()->backEnd()->url().scheme(), QStringLiteral("http"));
}

void tst_TcpConnection::exactChunkIsDeliveredOnce()
{
    auto peer = connectPeer();
    QVERIFY(peer);
    TestFrontEnd *fe = handshake(peer.get(), plainHello);
    QVERIFY(fe);
    const QByteArray block(8192, 'a');
    peer->write(block);
    QTRY_COMPARE(fe->messages().join().size(), 8192);
    QCOMPARE(fe->messages().join(), block);
}

void tst_TcpConnection::framesArrivingWithTheHelloAreStillDeframed()
{
    // Frames sent in one write with the hello arrive before the front end has
    // parsed it; they wait with it and are still deframed and inflated.
    auto peer = connectPeer();
    QVERIFY(peer);
    wire::Deflater deflater;
    peer->write(zlibHello + deflater.frame("om 1 {}\n"));
    TestFrontEnd *fe = nextFrontEnd();
    QVERIFY(fe);
    QTRY_COMPARE(fe->messages(), QList<QByteArray>{"om 1 {}\n"});
}

void tst_TcpConnection::framedTrafficBothWays_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("framed") << false;
    QTest::newRow("framed and compressed") << true;
}

void tst_TcpConnection::framedTrafficBothWays()
{
    QFETCH(bool, compressed);
    auto peer = connectPeer();
    QVERIFY(peer);
    TestFrontEnd *fe = handshake(peer.get(), compressed ? zlibHello : framedHello);
    QVERIFY(fe);
    QVERIFY(fe->framing());
    QCOMPARE(fe->compressed(), compressed);

    wire::Deflater deflater(9);
    auto frame = [&](const QByteArray &m) {
        return compressed ? deflater.frame(m) : wire::plainFrame(m);
    };
    QByteArray big;
    for (int i = 0; i < 5000; ++i)
        big += "om " + QByteArray::number(i) + " {{un " + QByteArray::number(i % 97) + "}}\n";
    // Two frames in one write, a continued message, a large one over many
    // 8 KB reads.
    QByteArray two = frame("om 1 {}\n");
    two += frame("om 2 {}\n");
    peer->write(two);
    peer->write(frame("om 3 {{text \"a\\\n"));
    peer->write(frame("b\"}}\n"));
    peer->write(frame(big));
    const QList<QByteArray> expected = {"om 1 {}\n", "om 2 {}\n", "om 3 {{text \"a\\\nb\"}}\n",
                                        big};
    QTRY_COMPARE(fe->messages().size(), expected.size());
    QCOMPARE(fe->messages(), expected);
    QVERIFY(fe->emptyDeliveries() > 0);

    // And back: the runtime inflates everything with one stream.
    fe->send("event _om 0{}\n", 1);
    fe->send("event _om 1{}\n", 6);
    fe->send(QByteArray(), 2);
    fe->send(big, 1);
    wire::Reader reader(compressed);
    QList<wire::Frame> frames;
    QTRY_VERIFY((frames += reader.feed(peer->readAll())).size() >= 4);
    QVERIFY(reader.inflateOk());
    QCOMPARE(frames.size(), 4);
    QCOMPARE(frames.at(0).payload, QByteArray("event _om 0{}\n"));
    QCOMPARE(frames.at(1).type, 1);
    QCOMPARE(frames.at(1).payload, QByteArray("event _om 1{}\n"));
    QCOMPARE(frames.at(2).type, 2);
    QCOMPARE(frames.at(2).plainLength, 0u);
    QCOMPARE(frames.at(3).payload, big);
}

void tst_TcpConnection::badInputEndsOnlyThatConnection_data()
{
    QTest::addColumn<QByteArray>("hello");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<QString>("reason");

    const QString corrupt = "The protocol header has been corrupted";
    QTest::newRow("header above the maximum")
        << framedHello << wire::header(0x10000001, 0x10000001, 1) << false << corrupt;
    QTest::newRow("unequal lengths")
        << framedHello << wire::header(4, 5, 1) + "om 1" << false << corrupt;
    QTest::newRow("corrupt deflate stream")
        << zlibHello << wire::header(12, 40, 1) + QByteArray(12, '\x7f') << false
        << "Zlib inflate error";
    wire::Deflater deflater;
    const QByteArray payload = deflater.compress("om 1 {}\n");
    QTest::newRow("compressed length mismatch")
        << zlibHello << wire::header(quint32(payload.size()), 1000, 1) + payload << false
        << "Zlib inflate error";
    QTest::newRow("peer vanishes mid-frame")
        << framedHello << wire::header(100, 100, 1) + "om 1 {" << true
        << "closed the connection in the middle of a message";
}

void tst_TcpConnection::badInputEndsOnlyThatConnection()
{
    QFETCH(QByteArray, hello);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closeAfter);
    QFETCH(QString, reason);

    auto healthy = connectPeer();
    QVERIFY(healthy);
    TestFrontEnd *good = handshake(healthy.get(), zlibHello);
    QVERIFY(good);

    auto peer = connectPeer();
    QVERIFY(peer);
    QPointer<TestFrontEnd> bad = handshake(peer.get(), hello);
    QVERIFY(bad);
    peer->write(bytes);
    if (closeAfter) {
        QVERIFY(peer->waitForBytesWritten(5000));
        peer->disconnectFromHost();
    }
    // The connection ends, is deleted, and says why.
    QTRY_VERIFY(bad.isNull());
    QVERIFY2(m_host->logged(8, reason), qPrintable(reason));
    if (!closeAfter)
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);

    // The other connection goes on.
    wire::Deflater deflater;
    healthy->write(deflater.frame("om 9 {}\n"));
    QTRY_COMPARE(good->messages(), QList<QByteArray>{"om 9 {}\n"});
}

void tst_TcpConnection::peerClosingEndsTheConnection_data()
{
    QTest::addColumn<bool>("withHelloOnly");
    QTest::newRow("after traffic") << false;
    QTest::newRow("right after the hello") << true;
}

void tst_TcpConnection::peerClosingEndsTheConnection()
{
    QFETCH(bool, withHelloOnly);
    auto peer = connectPeer();
    QVERIFY(peer);
    if (withHelloOnly) {
        // Gone before the front end has even parsed the hello.
        peer->write(plainHello + "om 1 {}\n");
        QVERIFY(peer->waitForBytesWritten(5000));
        peer->disconnectFromHost();
    }
    QPointer<TestFrontEnd> fe = withHelloOnly ? nextFrontEnd() : handshake(peer.get(), plainHello);
    QVERIFY(fe);
    QSignalSpy ended(fe.data(), &TestFrontEnd::ended);
    QSignalSpy arrived(fe.data(), &TestFrontEnd::messageArrived);
    if (!withHelloOnly) {
        peer->write("om 1 {}\n");
        QVERIFY(peer->waitForBytesWritten(5000));
        peer->disconnectFromHost();
    }
    // What was sent before the close is still delivered.
    QTRY_VERIFY(!ended.isEmpty() || fe.isNull());
    QTRY_VERIFY(fe.isNull());
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.first().first().toByteArray(), QByteArray("om 1 {}\n"));
    // Right after the hello, the answer's write may be the first to notice.
    QVERIFY(m_host->logged(1, "The runtime system closed the connection.") ||
            (withHelloOnly && m_host->logged(8, "a write failed")));
}

void tst_TcpConnection::peerClosingBeforeHelloReleasesTheConnection()
{
    auto peer = connectPeer();
    QVERIFY(peer);
    QTRY_COMPARE(m_listener->connections.size(), 1);
    QPointer<Connection> connection = m_listener->connections.first();
    peer->disconnectFromHost();
    QTRY_VERIFY(connection.isNull());
    QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);
}

void tst_TcpConnection::refusedRenderingReleasesTheConnection()
{
    auto peer = connectPeer();
    QVERIFY(peer);
    peer->write("meta Connection{{runtimeVersion \"4.01\"}{rendering \"native\"}}\n");
    QTRY_COMPARE(m_listener->connections.size(), 1);
    QPointer<Connection> connection = m_listener->connections.first();
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(connection.isNull());
    QCOMPARE(m_host->warnings,
             QStringList{"Ostrand Desktop Client: Rendering 'native' not allowed."});
    QVERIFY(m_host->logged(8, "Rendering 'native' not allowed."));
    QCOMPARE(TestFrontEnd::made().size(), m_frontEndsSeen);
}

void tst_TcpConnection::helloWithoutFrontEndReleasesTheConnection()
{
    // No report-viewer relay is registered in this test program.
    auto peer = connectPeer();
    QVERIFY(peer);
    peer->write("PLV 1.0\n");
    QTRY_COMPARE(m_listener->connections.size(), 1);
    QPointer<Connection> connection = m_listener->connections.first();
    QTRY_VERIFY(connection.isNull());
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(m_host->logged(8, "No front end"));
}

void tst_TcpConnection::failedWriteEndsTheConnection()
{
    // A back end whose socket cannot be written to.
    QPointer<Connection> connection = CBESocket::createConnection(-1);
    ConnectionBackEnd *be = connection->backEnd();
    QTRY_VERIFY(be->threadPrivate());
    QSignalSpy ended(be, &ConnectionBackEnd::endConnection);
    be->sendData("event _om 0{}\n", 1);
    QVERIFY(ended.wait(5000));
    be->sendData("event _om 1{}\n", 1);
    QVERIFY(m_host->logged(1, "Socket write failed: "));
    QVERIFY(m_host->logged(8, "a write failed"));
    // Without a front end the connection releases itself; later writes are
    // dropped without a second end.
    QTRY_VERIFY(connection.isNull());
    QCOMPARE(ended.size(), 1);
}

void tst_TcpConnection::stopBackEndActsOnce()
{
    auto peer = connectPeer();
    QVERIFY(peer);
    QPointer<TestFrontEnd> fe = handshake(peer.get(), plainHello);
    QVERIFY(fe);
    ConnectionBackEnd *be = fe->connection()->backEnd();
    QSignalSpy mustStop(be, &ConnectionBackEnd::mustStop);
    QSignalSpy finished(be, &ConnectionBackEnd::comThreadFinished);
    be->stopBackEnd();
    be->stopBackEnd();
    QCOMPARE(mustStop.size(), 1);
    QVERIFY(finished.wait(5000));
    QVERIFY(be->isThreadFinished());
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    delete fe.data();
}

// A runtime that writes faster than the GUI thread takes its data must not
// fill the memory: the worker stops reading at the bound and goes on when the
// GUI thread has caught up, losing nothing.
void tst_TcpConnection::readerPausesWhileTheGuiThreadLagsBehind()
{
    constexpr qint64 bound = 1024 * 1024;
    constexpr qint64 total = 12 * bound;
    ConnectionBackEndThread::setMaxBytesInFlight(bound);
    auto peer = connectPeer();
    QVERIFY(peer);
    TestFrontEnd *fe = handshake(peer.get(), plainHello);
    QVERIFY(fe);
    fe->setKeepMessages(false);
    ConnectionBackEndThread *thread = fe->connection()->backEnd()->backEndThread();
    const auto pattern = [](qint64 i) {
        return char('a' + i % 23);
    };

    qint64 received = 0;
    qint64 peak = 0;
    bool intact = true;
    connect(fe, &TestFrontEnd::messageArrived, this, [&](const QByteArray &bytes) {
        peak = std::max(peak, thread->bytesInFlight());
        for (qsizetype i = 0; i < bytes.size() && intact; ++i)
            intact = bytes.at(i) == pattern(received + i);
        received += bytes.size();
    });

    // The runtime writes from a thread of its own while this thread, the GUI
    // thread, runs no event loop.
    const int descriptor = int(peer->socketDescriptor());
    std::atomic<qint64> written{0};
    std::thread writer([&] {
        QByteArray block(64 * 1024, Qt::Uninitialized);
        while (written < total) {
            const qint64 start = written;
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = pattern(start + i);
            qsizetype off = 0;
            while (off < block.size()) {
                pollfd p{descriptor, POLLOUT, 0};
                ::poll(&p, 1, 1000);
                const ssize_t n = ::send(descriptor, block.constData() + off,
                                         size_t(block.size() - off), MSG_NOSIGNAL);
                if (n > 0)
                    off += n;
                else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    return;
            }
            written += block.size();
        }
    });
    QElapsedTimer waited;
    waited.start();
    while (thread->bytesInFlight() < bound && waited.elapsed() < 60000)
        QThread::msleep(5);
    QVERIFY(thread->bytesInFlight() >= bound);
    // Paused: far less than the whole was taken from the runtime.
    QVERIFY(written < total);

    QTRY_COMPARE_WITH_TIMEOUT(received, total, 120000);
    writer.join();
    ConnectionBackEndThread::setMaxBytesInFlight(ConnectionLimits::MaxBytesInFlight);
    QVERIFY(intact);
    QVERIFY2(peak <= bound + CBESocketThreadPrivate::ChunkSize, qPrintable(QString::number(peak)));
    QCOMPARE(thread->bytesInFlight(), 0);
}

MOX_TEST_GUILESS_MAIN(tst_TcpConnection)
#include "tst_tcpconnection.moc"
