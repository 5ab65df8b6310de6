// A report stream relayed runtime to viewer through the report front end and
// its back-end thread, beside a plain loopback socket-to-socket copy of the
// same bytes (the floor, one hop) and beside the least relay (two hops: a
// plain thread reading 8192-byte pieces and writing and flushing each, as
// the relay must). The viewer is a server in this process; the program the
// manager starts only says that it listens.
#include "../benchmain.h"
#include "connection/cbesocket.h"
#include "connection/cfescr.h"
#include "connection/connectionhost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 streamSize = 4 * 1024 * 1024;

class BenchHost : public ConnectionHost
{
public:
    int port = 0;
    int listeningPort() const override { return port; }
    void writeLog(const LogMessage &) override {}
};

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

QByteArray chunkOf(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

// Writes the stream in 64 KB pieces while the reader takes it; false when it
// does not all arrive within ten seconds.
bool pump(QTcpSocket &writer, QTcpSocket &reader, const QByteArray &chunk)
{
    qint64 sent = 0;
    qint64 received = 0;
    QElapsedTimer timer;
    timer.start();
    // Wakes the wait below should nothing arrive.
    QTimer tick;
    tick.start(5);
    while (received < streamSize && timer.elapsed() < 10000) {
        if (sent < streamSize && writer.bytesToWrite() < 1024 * 1024) {
            writer.write(chunk);
            sent += chunk.size();
        }
        // Waits for the sockets rather than spinning: a spinning loop would
        // take the core from the relay's own thread.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        received += reader.readAll().size();
    }
    return received >= streamSize;
}

struct Relay
{
    QTemporaryDir dir;
    BenchHost host;
    Listener listener;
    QTcpServer viewer;
    std::unique_ptr<QTcpSocket> runtime;
    QTcpSocket *viewerSide = nullptr;

    bool setUp()
    {
        ConnectionHost::install(&host);
        CFEScr::install();
        if (!viewer.listen(QHostAddress::LocalHost) || viewer.serverPort() <= 300)
            return false;
        host.port = viewer.serverPort() - 300;
        const QString program = dir.filePath("viewer.sh");
        QFile script(program);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\necho 'INFO: listening'\nexec sleep 3600\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KMV_PLV_PATH", QFile::encodeName(program));
        if (!listener.listen(QHostAddress::LocalHost))
            return false;
        runtime = std::make_unique<QTcpSocket>();
        runtime->connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!runtime->waitForConnected(5000))
            return false;
        runtime->write("PLV report\n");
        QElapsedTimer timer;
        timer.start();
        while (!viewer.hasPendingConnections() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        viewerSide = viewer.nextPendingConnection();
        return viewerSide != nullptr;
    }
};

void BM_ReportRelay(benchmark::State &state)
{
    static Relay relay;
    static const bool ready = relay.setUp();
    if (!ready) {
        state.SkipWithError("The relay did not start.");
        return;
    }
    const QByteArray chunk = chunkOf(64 * 1024);
    for (auto _ : state) {
        if (!pump(*relay.runtime, *relay.viewerSide, chunk)) {
            state.SkipWithError("The stream did not arrive.");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * streamSize);
}

void BM_LoopbackCopyFloor(benchmark::State &state)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QTcpSocket writer;
    writer.connectToHost(QHostAddress::LocalHost, server.serverPort());
    writer.waitForConnected(5000);
    server.waitForNewConnection(5000);
    std::unique_ptr<QTcpSocket> reader(server.nextPendingConnection());
    if (!reader) {
        state.SkipWithError("No loopback connection.");
        return;
    }
    const QByteArray chunk = chunkOf(64 * 1024);
    for (auto _ : state) {
        if (!pump(writer, *reader, chunk)) {
            state.SkipWithError("The stream did not arrive.");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * streamSize);
}

// Two loopback hops with a plain thread between them, reading and writing
// as the relay's back end does, without the connection, its log lines or
// its plug-in.
struct PlainRelay
{
    QTcpServer entry;
    QTcpServer exit;
    QTcpSocket writer;
    std::unique_ptr<QTcpSocket> reader;
    QThread thread;
    QTcpSocket *in = nullptr;
    QTcpSocket *out = nullptr;

    bool setUp()
    {
        if (!entry.listen(QHostAddress::LocalHost) || !exit.listen(QHostAddress::LocalHost))
            return false;
        writer.connectToHost(QHostAddress::LocalHost, entry.serverPort());
        if (!writer.waitForConnected(5000) || !entry.waitForNewConnection(5000))
            return false;
        in = entry.nextPendingConnection();
        in->setParent(nullptr);
        out = new QTcpSocket;
        out->connectToHost(QHostAddress::LocalHost, exit.serverPort());
        if (!out->waitForConnected(5000) || !exit.waitForNewConnection(5000))
            return false;
        reader.reset(exit.nextPendingConnection());
        out->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        in->moveToThread(&thread);
        out->moveToThread(&thread);
        QObject::connect(in, &QTcpSocket::readyRead, in, [this] {
            char piece[8192];
            qint64 count;
            while ((count = in->read(piece, sizeof piece)) > 0) {
                out->write(piece, count);
                out->flush();
            }
        });
        thread.start();
        return true;
    }
    ~PlainRelay()
    {
        thread.quit();
        thread.wait();
        delete in;
        delete out;
    }
};

void BM_TwoHopRelayFloor(benchmark::State &state)
{
    PlainRelay relay;
    if (!relay.setUp()) {
        state.SkipWithError("No loopback connection.");
        return;
    }
    const QByteArray chunk = chunkOf(64 * 1024);
    for (auto _ : state) {
        if (!pump(relay.writer, *relay.reader, chunk)) {
            state.SkipWithError("The stream did not arrive.");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * streamSize);
}

} // namespace

BENCHMARK(BM_ReportRelay)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopbackCopyFloor)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoHopRelayFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
