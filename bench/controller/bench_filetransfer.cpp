// 10 MB put onto and got from the client by the runtime stand-in through the
// framed, compressed loopback connection, beside the same bytes sent as plain
// framed messages between two sockets (the floor: framing, zlib and TCP
// only); and 500 cached icons through the image factory beside
// QPixmap::loadFromData of the same bytes.
#include "../benchmain.h"
#include "../common/isolatedhome.h"
#include "../view/recordingnode.h"
#include "common/filecachemanager.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "runtimeframer.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/node.h"
#include "view/core/view.h"
#include "view/styles/pixmapfactory.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// The file and icon benchmarks each open a Session, which joins a listener, a runtime peer and a
// front end in one process and is ready once the user interface node exists. From there runStep
// turns one script line into one timed transfer, while the icon loop calls the view's factory
// directly. Session traffic needs the event loop pumped, so these waits go through spin. The two
// floors build their own data paths without a session.
constexpr qsizetype fileBytes = 10 * 1024 * 1024;

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Image data that compresses about as well as a real picture file.
QByteArray fileData()
{
    QByteArray bytes(fileBytes, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so the put, get and floor figures compress
    // equal data.
    QRandomGenerator generator(5);
    // Each seventh byte is random and the rest hold a value that changes every 64 bytes: offsets
    // 64 to 69 are all 1, offset 70 is random. Six predictable bytes in seven leave zlib something
    // to gain without collapsing the data.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 7 == 0 ? generator.bounded(256) : (i / 64) % 251);
    return bytes;
}

template<typename Condition>
bool spin(Condition done)
{
    // The limit counts passes, not time: processEvents returns as soon as nothing is pending, so
    // an idle pass takes far less than 5 ms.
    for (int i = 0; i < 600000 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Session
{
    RecordingHost host;
    Listener listener;
    QTemporaryDir runtimeDir;
    QTemporaryDir clientDir;
    std::unique_ptr<RuntimePeer> peer;
    CFEAui *frontEnd = nullptr;

    bool open()
    {
        CFEAui::install();
        // Port 0 lets the system choose a free port, which is known only after listen succeeds, so
        // host and peer are given it afterwards.
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        host.port = listener.serverPort();
        RuntimePeer::Options options;
        options.port = listener.serverPort();
        options.frontEndId = frontEndId();
        options.fileTransfer = true;
        options.filesDir = runtimeDir.path();
        peer = std::make_unique<RuntimePeer>(options);
        peer->setScript(parseRuntimeScript(
            "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {}}}\n"));
        peer->start();
        // Two waits, because a front end can be listed before its view and root node exist.
        if (!spin([] { return !CFEAui::frontEnds().isEmpty(); }))
            return false;
        frontEnd = CFEAui::frontEnds().first();
        return spin([this] { return frontEnd->view() && frontEnd->view()->userInterfaceNode(); });
    }
    ~Session()
    {
        // The peer goes first, while host and listener still exist. Waiting for the list to empty
        // matters to the next session: open() takes the first front end listed and could otherwise
        // pick up this one.
        peer.reset();
        spin([] { return CFEAui::frontEnds().isEmpty(); });
    }
};

void runStep(Session &session, const QByteArray &line, benchmark::State &state)
{
    bool ended = false;
    int status = -1;
    // Connected before the step is added so that a quick finish is not missed. The lambda holds
    // references to locals, so the connection must be cut before returning, also after a timeout.
    const auto connection =
        QObject::connect(session.peer.get(), &RuntimePeer::fileStepFinished, [&](int s) {
            ended = true;
            status = s;
        });
    session.peer->addSteps(parseRuntimeScript(line));
    if (!spin([&] { return ended; }) || status != 0)
        state.SkipWithError("the file step did not end well");
    QObject::disconnect(connection);
}

void BM_RuntimePutsFile(benchmark::State &state)
{
    Session session;
    if (!session.open()) {
        state.SkipWithError("no session");
        return;
    }
    QFile file(session.runtimeDir.filePath(QStringLiteral("big.bin")));
    file.open(QIODevice::WriteOnly);
    file.write(fileData());
    file.close();
    // The step names its source relative to filesDir but its target in full, so the two ends use
    // different folders.
    const QByteArray target = session.clientDir.filePath(QStringLiteral("big.bin")).toUtf8();
    for (auto _ : state)
        runStep(session, "putfile big.bin " + target + '\n', state);
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_RuntimePutsFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RuntimeGetsFile(benchmark::State &state)
{
    Session session;
    if (!session.open()) {
        state.SkipWithError("no session");
        return;
    }
    const QString source = session.clientDir.filePath(QStringLiteral("big.bin"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(fileData());
    file.close();
    for (auto _ : state)
        runStep(session, "getfile " + source.toUtf8() + " copy.bin\n", state);
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_RuntimeGetsFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same 10 MB as 32000-byte framed, compressed messages from one
// loopback socket to another, decoded at the far end.
void BM_FloorPlainMessages(benchmark::State &state)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QTcpSocket sender;
    sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!server.waitForNewConnection(5000) || !sender.waitForConnected(5000)) {
        state.SkipWithError("no loopback");
        return;
    }
    std::unique_ptr<QTcpSocket> receiver(server.nextPendingConnection());
    RuntimeFramer out(true);
    RuntimeFramer in(true);
    const QByteArray data = fileData();
    for (auto _ : state) {
        qsizetype got = 0;
        // 10485760 bytes make 328 messages: 327 of 32000 and a last one of 21760, which mid cuts
        // short by itself.
        for (qsizetype at = 0; at < data.size(); at += 32000)
            sender.write(out.encode(data.mid(at, 32000), 1));
        int idle = 0;
        while (got < data.size()) {
            // No event loop runs here, so bytes the kernel did not take at once stay in the
            // sender's buffer until flushed; without this the receiver could wait for data that is
            // never sent.
            sender.flush();
            if (!receiver->waitForReadyRead(20)) {
                // Gives up after 251 empty waits of 20 ms in a row, about five seconds; any
                // arrival starts the count again.
                if (++idle > 250) {
                    state.SkipWithError("stalled");
                    return;
                }
                continue;
            }
            idle = 0;
            QList<RuntimeFramer::Frame> frames;
            in.decode(receiver->readAll(), &frames);
            for (const RuntimeFramer::Frame &frame : frames)
                got += frame.data.size();
        }
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_FloorPlainMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

class IconNode : public RecordingNode
{
public:
    using RecordingNode::RecordingNode;
    bool setPixmap(const QPixmap &pixmap, const QString &, bool, pixmapType) override
    {
        // Adds 1 for a real pixmap and 0 for a null one, so a failed icon shows up in the count.
        delivered += !pixmap.isNull();
        return true;
    }
    int delivered = 0;
};

QByteArray iconBytes(int i)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(i % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 500 icons whose runtime references match their cached copies: read from the
// file cache and decoded, with no transfer.
void BM_CachedIconsThroughFactory(benchmark::State &state)
{
    Session session;
    if (!session.open()) {
        state.SkipWithError("no session");
        return;
    }
    FileCacheManager *cache = FileCacheManager::instance();
    QStringList names;
    for (int i = 0; i < 500; ++i) {
        const QString name = QStringLiteral("icons/i%1.png").arg(i);
        cache->storeFileWithTime(name, -1, 1700000000, iconBytes(i));
        // The size is read back from the cached file and the time repeats the one stored, which is
        // what makes the reference match.
        const QFileInfo info = cache->cachedFileInfo(name);
        names.append(QStringLiteral("__VM__/%1?s=%2&t=1700000000").arg(name).arg(info.size()));
    }
    View *view = session.frontEnd->view();
    PixMapFactory *factory = view->pixMapFactory();
    int id = 1000;
    for (auto _ : state) {
        auto *node = new IconNode(view, view->userInterfaceNode(), ++id, "Image");
        const NodePointer keep(node);
        for (const QString &name : names)
            factory->requestPixmap(keep, name, false, false);
        // Checked straight after the requests, with no event loop in between, so it holds only if
        // requestPixmap delivers before it returns.
        if (node->delivered != 500)
            state.SkipWithError("an icon was not served from the cache");
        keep->removeFromTree();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_CachedIconsThroughFactory)->Unit(benchmark::kMillisecond);

void BM_FloorLoadFromData(benchmark::State &state)
{
    QList<QByteArray> icons;
    for (int i = 0; i < 500; ++i)
        icons.append(iconBytes(i));
    for (auto _ : state) {
        int loaded = 0;
        for (const QByteArray &bytes : icons) {
            QPixmap pixmap;
            loaded += pixmap.loadFromData(bytes);
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FloorLoadFromData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    IsolatedHome home;
    // The QApplication constructor reads this, so it has to be set first. A platform the caller
    // chose is kept; an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
