// Throughput of the TCP back end with framing and zlib: a runtime-side client
// deflates AUI orders and writes them to a loopback connection whose worker
// thread inflates and delivers them to the GUI thread. The floor is plain zlib
// deflating and inflating the same bytes, with no sockets or threads.
#include "../benchmain.h"
#include "testfrontend.h"
#include "wiretools.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Orders per iteration. Both benchmarks multiply their iterations by it for the item count, so
// their rates compare only while they share it.
constexpr int batch = 50;

// An order of about `size` bytes that compresses like real ones.
QByteArray order(int size, int serial)
{
    QByteArray text = "om " + QByteArray::number(serial) + " {";
    int id = serial * 31;
    while (text.size() < size - 3) {
        ++id;
        text += "{un " + QByteArray::number(id % 9973) + " {{text \"Customer " +
                QByteArray::number(id * 7 % 1000) + "\"}{active \"1\"}{width \"" +
                QByteArray::number(id % 80) + "\"}}}";
    }
    // The last three bytes are kept for the closing text: for size 256 the loop stops at 253 or
    // more, the cut leaves 253 and "}}\n" makes it exactly 256. The cut can fall inside a node, so
    // the length is exact but the nesting need not be.
    text.truncate(size - 3);
    return text + "}}\n";
}

QList<QByteArray> orders(int size)
{
    QList<QByteArray> list;
    for (int i = 0; i < batch; ++i)
        list.append(order(size, i));
    return list;
}

struct LoopbackConnection
{
    TestHost host;
    TestListener listener;
    std::unique_ptr<QTcpSocket> peer;
    QPointer<TestFrontEnd> frontEnd;
    qint64 received = 0;

    bool open()
    {
        TestFrontEnd::install();
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        // The list keeps front ends of earlier runs, so a new one shows only as growth past this
        // count.
        const qsizetype before = TestFrontEnd::made().size();
        peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!peer->waitForConnected(5000))
            return false;
        peer->write("meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}"
                    "{runtimeVersion \"3.20.05\"}{encapsulation \"1\"}{compression \"zlib\"}}\n");
        // Both must have happened: the front end exists, and the answer to the handshake is a
        // whole line.
        while (TestFrontEnd::made().size() == before || !peer->canReadLine())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        peer->readLine();
        frontEnd = TestFrontEnd::made().last();
        frontEnd->setKeepMessages(false);
        // The lambda holds this object's address, so the object must stay where it is while the
        // front end lives.
        QObject::connect(frontEnd, &TestFrontEnd::messageArrived,
                         [this](const QByteArray &) { ++received; });
        // Without compression agreed, the run is skipped instead of timing plain text.
        return frontEnd->compressed();
    }

    ~LoopbackConnection()
    {
        // Still null when listening failed.
        if (peer)
            peer->disconnectFromHost();
        while (frontEnd)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

void BM_LoopbackFramedZlib(benchmark::State &state)
{
    const int size = int(state.range(0));
    const QList<QByteArray> messages = orders(size);
    LoopbackConnection connection;
    if (!connection.open()) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    wire::Deflater deflater(3);
    qint64 bytes = 0;
    for (auto _ : state) {
        // The counter is never reset: after two iterations it stands at 100 and the next target is
        // 150.
        const qint64 target = connection.received + batch;
        QByteArray stream;
        for (const QByteArray &m : messages) {
            stream += deflater.frame(m);
            // Counts the bytes before deflating, as the floor does, so both throughputs refer to
            // the same text.
            bytes += m.size();
        }
        connection.peer->write(stream);
        while (connection.received < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_ZlibFloor(benchmark::State &state)
{
    const int size = int(state.range(0));
    const QList<QByteArray> messages = orders(size);
    wire::Deflater deflater(3);
    wire::Reader reader(true);
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &m : messages) {
            // Deflater and reader outlive the iterations and take every frame in the same order,
            // as the two ends of one connection would.
            const QList<wire::Frame> frames = reader.feed(deflater.frame(m));
            benchmark::DoNotOptimize(frames.constFirst().payload.constData());
            bytes += m.size();
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * batch);
}

} // namespace

// Wall time, because the worker thread's share is missing from the main thread's CPU time; the
// floor has one thread and keeps the default.
BENCHMARK(BM_LoopbackFramedZlib)->Arg(256)->Arg(8192)->Arg(65536)->UseRealTime();
BENCHMARK(BM_ZlibFloor)->Arg(256)->Arg(8192)->Arg(65536);

int main(int argc, char **argv)
{
    // Sockets and event processing need the application object, so it comes before the benchmarks
    // and outlives them.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
