// One runtime order that changes 2,000 Property nodes of a web component,
// parsed, rendered and carried to the page's onProperty over the channel and
// a loopback web socket, beside the same JSON emitted straight on a bare
// channel over the same kind of socket (the floor).
#include "controller/auiconnection.h"
#include "controller/auimessageparser.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/fields/nwebcomponent.h"
#include "view/web/webchannelserver.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/jscriptreceiver.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebChannel>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Properties = 2000;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    static int argc = 1;
    static char name[] = "bench_webproperties";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

QString treeMessage()
{
    QString text = QStringLiteral(
        "om 1 {{an 0 UserInterface 0 {{name \"b\"}{runtimeStatus \"interactive\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{name \"formonly.chart\"}} "
        "{{WebComponent 5 {{componentType \"bench\"}} {{PropertyDict 6 {} {");
    for (int i = 0; i < Properties; ++i)
        text +=
            QStringLiteral("{Property %1 {{name \"p%2\"}{value \"0\"}} {}}").arg(100 + i).arg(i);
    text += QStringLiteral("}}}}}}}}}}}}}}}\n");
    return text;
}

QString changeMessage(int round)
{
    QString text = QStringLiteral("om %1 {").arg(round + 2);
    for (int i = 0; i < Properties; ++i)
        text += QStringLiteral("{un %1 {{value \"%2\"}}}").arg(100 + i).arg(round);
    text += QStringLiteral("}\n");
    return text;
}

// The page's end of the socket: a channel client that asked for one signal
// and counts the frames it gets.
struct PageSocket
{
    // The origin the pages of the client's file-transfer scheme name.
    QWebSocket socket{QStringLiteral("null")};
    qint64 frames = 0;
    qint64 bytes = 0;

    bool connectTo(quint16 port, const QByteArray &key, const QString &object, int signal)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            if (text.contains(QLatin1String("\"type\":1"))) {
                ++frames;
                bytes += text.size();
            }
        });
        // With the page's key, as the guard of the page's main frame adds it.
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/?%2=%3")
                             .arg(port)
                             .arg(WebChannelServer::keyItemName(), QString::fromLatin1(key))));
        for (int i = 0; i < 1000 && socket.state() != QAbstractSocket::ConnectedState; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
        socket.sendTextMessage(QStringLiteral("{\"type\":3,\"id\":0}"));
        socket.sendTextMessage(
            QStringLiteral("{\"type\":7,\"object\":\"%1\",\"signal\":%2}").arg(object).arg(signal));
        socket.flush();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return true;
    }

    bool waitFor(qint64 count)
    {
        for (int i = 0; i < 100000 && frames < count; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return frames >= count;
    }
};

void BM_PropertyOrderToPage(benchmark::State &state)
{
    ensureApplication();
    AUIConnection connection;
    auto view = std::make_unique<View>(&connection);
    AuiMessageParser parser(&connection, view.get());
    if (!parser.parse(treeMessage())) {
        state.SkipWithError("tree refused");
        return;
    }
    view->render();
    auto *element = dynamic_cast<FormElement *>(view->nodeById(4).get());
    auto *controller = element ? qobject_cast<FWebContainer *>(element->controller()) : nullptr;
    if (!controller || controller->socketPort() <= 0) {
        state.SkipWithError("no web component");
        return;
    }
    // The channel takes a socket of its page's origin only: the component
    // has no page of its own here, so it gets a blank one, of an opaque
    // origin as the file-transfer scheme's pages.
    WWebContainer *container = controller->webContainer();
    container->loadUrl(QUrl(QStringLiteral("data:text/html,<html></html>")));
    QElapsedTimer waited;
    waited.start();
    while (container->view()->url().isEmpty() && waited.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    PageSocket page;
    const int signal =
        controller->receiver()->metaObject()->indexOfSignal("propertyChanged(QString)");
    if (!page.connectTo(quint16(controller->socketPort()), controller->socketServer()->key(),
                        controller->componentId(), signal)) {
        state.SkipWithError("no socket");
        return;
    }
    // The handshake's end, as the page's OnICHostReadyCalled gives it.
    controller->setPageReady(true);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = changeMessage(round++);
        state.ResumeTiming();
        parser.parse(text);
        view->render();
        if (!page.waitFor(round)) {
            state.SkipWithError("the page got nothing");
            break;
        }
    }
    state.counters["bytes/frame"] = double(page.bytes) / double(std::max<qint64>(1, page.frames));
}
BENCHMARK(BM_PropertyOrderToPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareChannelFloor(benchmark::State &state)
{
    ensureApplication();
    QWebSocketServer server(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    QWebChannel channel;
    // The page object's own signal, without tree, parse or render.
    JScriptReceiver object(nullptr, nullptr);
    channel.registerObject(QStringLiteral("bare"), &object);
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        channel.connectTo(new WebChannelTransport(server.nextPendingConnection(), &server));
    });
    PageSocket page;
    if (!page.connectTo(server.serverPort(), QByteArray(), QStringLiteral("bare"),
                        object.metaObject()->indexOfSignal("propertyChanged(QString)"))) {
        state.SkipWithError("no socket");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // The same object the component's tree gives, made and written.
        QJsonObject json;
        for (int i = 0; i < Properties; ++i)
            json.insert(QStringLiteral("p%1").arg(i), QString::number(round));
        ++round;
        emit object.propertyChanged(
            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        if (!page.waitFor(round)) {
            state.SkipWithError("the page got nothing");
            break;
        }
    }
    state.counters["bytes/frame"] = double(page.bytes) / double(std::max<qint64>(1, page.frames));
}
BENCHMARK(BM_BareChannelFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
