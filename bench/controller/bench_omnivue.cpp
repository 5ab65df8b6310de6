// The web client's start: a runtime stand-in at 4.00 connects, its web
// client (the stand-in's page with 300 more scripts) loads through the
// "ostrand-ft" scheme and file transfer from the runtime, first with an empty
// file cache, then from the cache, until the page reports ready; beside the
// same folder loaded from file:// (the floor: the engine's own loading of
// local files). And 1,000 runtime orders parsed and relayed to the page's
// receive, beside the same messages emitted straight on a bare channel to a
// page over a loopback web socket (the floor).
#include "../benchmain.h"
#include "../common/isolatedhome.h"
#include "common/filecachemanager.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/cfeovaui.h"
#include "exe-monitor/startup.h"
#include "runtimepeer.h"
#include "runtimescript.h"
#include "sessionfixture.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

namespace {

// The web client benchmarks follow one path: a RuntimePeer connects to the listener, a CFEOVAui
// with the procId BENCH appears, and its window loads the page. They then ask the page itself,
// through evaluate, how many scripts ran or messages came in, so a figure stands for work that
// reached the page. WebClientSession must listen before start, and a successful start is ended by
// stop before the next, as the front end is found by its procId. The floors repeat the page-side
// checks without a session.
constexpr int scriptCount = 300;
constexpr int orderCount = 1000;

// One chain of nodes, from UserInterface 0 down to Edit 5. FormField 4 is the one that the later
// orders update.
const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{name \"bench\"}{text \"Bench\"}"
                        "{runtimeStatus \"interactive\"}{currentWindow \"1\"}} {"
                        "{Window 1 {{name \"bench\"}} {{Form 2 {} {{Grid 3 {} {"
                        "{FormField 4 {{name \"b.code\"}{active \"1\"}{value \"\"}} "
                        "{{Edit 5 {{width \"10\"}} {}}}}}}}}}}}}}\n";

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Accepts and answers as the tests' host does, but keeps no records.
class QuietHost : public RecordingHost
{
public:
    void writeLog(const LogMessage &) override {}
};

// Runs the event loop until done, waiting for events rather than spinning:
// the engine shares the core.
template<typename Condition>
bool spin(Condition done, qint64 msec = 60000)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass sleeps in a nested loop until its 1 ms timer fires, so a wait can overshoot by
    // about that much. The clock is read only between calls of done; a condition that itself
    // waits, as those calling evaluate do, can carry the total past msec.
    while (!done() && clock.elapsed() < msec) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    // Shared with the callback because the answer may come after spin has given up and this
    // function has returned. On a timeout the invalid QVariant goes back, which callers read as 0
    // or false.
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page->runJavaScript(script, [result](const QVariant &value) {
        result->first = true;
        result->second = value;
    });
    spin([result] { return result->first; });
    return result->second;
}

// The stand-in web client with 300 more scripts in its main page.
QTemporaryDir &webClientFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (made)
        return dir;
    made = true;
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), dir.filePath(name));
    QFile index(dir.filePath(QStringLiteral("index.html")));
    index.open(QIODevice::ReadOnly);
    QByteArray page = index.readAll();
    index.close();
    QByteArray scripts;
    for (int i = 0; i < scriptCount; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".js";
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        // Each script adds one to window.loaded, so a page that ran all of them reads 300. The 200
        // letters only pad the file.
        file.write("window.loaded = (window.loaded || 0) + 1; // " + QByteArray(200, 'x') + "\n");
        scripts += "<script src=\"" + name + "\"></script>\n";
    }
    // Plain script tags run in document order, so all 300 have run by the time webclient.js
    // starts. If the tag is not found nothing is inserted, and the later check of window.loaded
    // fails.
    page.replace("<script src=\"webclient.js\"></script>",
                 scripts + "<script src=\"webclient.js\"></script>");
    QFile out(dir.filePath(QStringLiteral("index.html")));
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(page);
    return dir;
}

struct WebClientSession
{
    QuietHost host;
    Listener listener;

    bool listen()
    {
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        host.port = listener.serverPort();
        return true;
    }
    // Returns the peer in either case, and the caller has to hold it to keep the connection. The
    // front end pointer becomes null if no ready CFEOVAui shows up in time.
    std::unique_ptr<RuntimePeer> start(CFEOVAui **frontEnd)
    {
        RuntimePeer::Options options;
        options.port = listener.serverPort();
        options.frontEndId = frontEndId();
        options.procId = QStringLiteral("BENCH");
        options.runtimeVersion = QStringLiteral("4.00.02");
        options.wpkDir = webClientFolder().path();
        options.fileTransfer = true;
        options.filesDir = webClientFolder().path();
        auto peer = std::make_unique<RuntimePeer>(options);
        peer->setScript(parseRuntimeScript(tree));
        peer->start();
        CFEOVAui *fe = nullptr;
        spin([&fe] {
            fe = qobject_cast<CFEOVAui *>(CFEAui::findByProcId(QStringLiteral("BENCH")));
            return fe && fe->isReady();
        });
        *frontEnd = fe && fe->isReady() ? fe : nullptr;
        return peer;
    }
    static void stop(std::unique_ptr<RuntimePeer> &peer)
    {
        // The order matters: the peer must still be connected to send Stop, the front end goes
        // next, then its windows. The waits come before another start, or findByProcId could
        // return the old front end.
        peer->send("meta Stop\n");
        spin([] { return CFEAui::frontEnds().isEmpty(); });
        for (OVWebEngineView *window : OVWebEngineView::windows())
            window->forceClose();
        spin([] { return OVWebEngineView::windows().isEmpty(); });
        peer.reset();
    }
};

void startWebClient(benchmark::State &state, bool cached)
{
    WebClientSession session;
    if (!session.listen()) {
        state.SkipWithError("no listener");
        return;
    }
    // One start fills the cache.
    CFEOVAui *fe = nullptr;
    // Untimed, so the web engine's first start-up is not counted in either variant.
    auto peer = session.start(&fe);
    if (!fe) {
        state.SkipWithError("the web client never came up");
        return;
    }
    WebClientSession::stop(peer);
    for (auto _ : state) {
        // Only the uncached variant needs this: the start before the loop and each earlier pass
        // have refilled the cache.
        if (!cached) {
            state.PauseTiming();
            FileCacheManager::instance()->clear();
            state.ResumeTiming();
        }
        peer = session.start(&fe);
        if (!fe) {
            state.SkipWithError("the web client never came up");
            break;
        }
        // Counting scripts and shutting down stay outside the figure. The count comes first, since
        // it needs the window that stop closes.
        state.PauseTiming();
        if (evaluate(fe->window()->page(), QStringLiteral("window.loaded")).toInt() != scriptCount)
            state.SkipWithError("scripts missing");
        WebClientSession::stop(peer);
        state.ResumeTiming();
    }
}

void BM_WebClientStart300(benchmark::State &state)
{
    startWebClient(state, false);
}
BENCHMARK(BM_WebClientStart300)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_WebClientStart300Cached(benchmark::State &state)
{
    startWebClient(state, true);
}
BENCHMARK(BM_WebClientStart300Cached)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_FileFolder300Floor(benchmark::State &state)
{
    const QUrl url = QUrl::fromLocalFile(webClientFolder().filePath(QStringLiteral("index.html")));
    for (auto _ : state) {
        // A new view per pass; its construction and its destruction at the end of the body are
        // both timed.
        WCommonWebView view;
        bool finished = false;
        bool ok = false;
        QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
        view.load(url);
        if (!spin([&] { return finished; }) || !ok) {
            state.SkipWithError("page did not load");
            break;
        }
        state.PauseTiming();
        if (evaluate(view.page(), QStringLiteral("window.loaded")).toInt() != scriptCount)
            state.SkipWithError("scripts missing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileFolder300Floor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The number serves as message number and as new value: order(7) is om 7 {{un 4 {{value "7"}}}}.
// Successive orders thus always change field 4.
QByteArray order(int number)
{
    return "om " + QByteArray::number(number) + " {{un 4 {{value \"" + QByteArray::number(number) +
           "\"}}}}\n";
}

void BM_OrdersToReceive(benchmark::State &state)
{
    WebClientSession session;
    if (!session.listen()) {
        state.SkipWithError("no listener");
        return;
    }
    CFEOVAui *fe = nullptr;
    auto peer = session.start(&fe);
    if (!fe) {
        state.SkipWithError("the web client never came up");
        return;
    }
    QWebEnginePage *page = fe->window()->page();
    // The tree sent at start is itself a message to the page; waiting for it keeps it from being
    // counted among the timed orders.
    spin([page] { return evaluate(page, QStringLiteral("ovState.received.length")).toInt() >= 1; });
    // The stand-in web client writes every message into its page; the real
    // one renders it. Neither is the relay's work: the log goes.
    evaluate(page,
             QStringLiteral("var l = document.getElementById('log'); if (l) l.remove(); true"));
    // The tree was order 1, so numbering goes on from 2 and one message is already received.
    int next = 2;
    int expected = 1;
    for (auto _ : state) {
        for (int i = 0; i < orderCount; ++i)
            peer->send(order(next++));
        // The page's list is not emptied between passes, so the target grows: 1001 after the first
        // pass, 2001 after the second.
        expected += orderCount;
        // Each probe is a round trip into the page and part of the timed figure; the bare channel
        // floor polls the same way, so the two stay comparable.
        if (!spin([page, expected] {
                return evaluate(page, QStringLiteral("ovState.received.length")).toInt() >=
                       expected;
            })) {
            state.SkipWithError("the page got too little");
            break;
        }
    }
    WebClientSession::stop(peer);
}
BENCHMARK(BM_OrdersToReceive)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The bridge's receive signal alone, on a bare channel.
class BareBridge : public QObject
{
    Q_OBJECT

signals:
    void receive(const QVariant &message);
};

void BM_BareChannelReceiveFloor(benchmark::State &state)
{
    QWebSocketServer server(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no server");
        return;
    }
    QWebChannel channel;
    BareBridge bridge;
    channel.registerObject(QStringLiteral("bridge"), &bridge);
    // Declared after the channel and before the view, so teardown closes the page first, then the
    // transport, then bridge and channel.
    std::unique_ptr<WebChannelTransport> transport;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        transport = std::make_unique<WebChannelTransport>(server.nextPendingConnection(), nullptr);
        channel.connectTo(transport.get());
    });
    WCommonWebView view;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.setHtml(QStringLiteral("<html><body></body></html>"));
    spin([&] { return loaded; });
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    // Defines QWebChannel in the page, so it has to finish before the script below uses it.
    evaluate(view.page(), QString::fromLatin1(library.readAll()));
    evaluate(view.page(),
             QStringLiteral("window.received = []; var s = new WebSocket('ws://127.0.0.1:%1');"
                            " s.onopen = function () { new QWebChannel(s, function (c) {"
                            " c.objects.bridge.receive.connect(function (m) {"
                            " received.push(m); }); window.joined = true; }); }; true")
                 .arg(server.serverPort()));
    // The page sets joined only after it has connected to receive. The timed emits must wait for
    // that, since a signal sent earlier would be lost to the page.
    if (!spin([&] {
            return evaluate(view.page(), QStringLiteral("window.joined === true")).toBool();
        })) {
        state.SkipWithError("the page never joined");
        return;
    }
    int next = 2;
    // No tree is sent here, so the count starts at 0, while numbers still start at 2 to give the
    // same order texts.
    int expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < orderCount; ++i) {
            const int number = next++;
            emit bridge.receive(
                QVariantMap{{QStringLiteral("procId"), QStringLiteral("BENCH")},
                            {QStringLiteral("content"), QString::fromLatin1(order(number))}});
        }
        expected += orderCount;
        if (!spin([&] {
                return evaluate(view.page(), QStringLiteral("received.length")).toInt() >= expected;
            })) {
            state.SkipWithError("the page got too little");
            break;
        }
    }
}
BENCHMARK(BM_BareChannelReceiveFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    IsolatedHome home;
    // Custom URL schemes and shared OpenGL contexts both have to be set up before the application
    // object is created.
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxBench"));
    app.setApplicationName(QStringLiteral("mox"));
    CFEAui::install();
    CFEOVAui::install();
    return runBenchmarks(argc, argv);
}

#include "bench_omnivue.moc"
