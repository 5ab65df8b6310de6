// Round trips through the HTTP back end: an event posted by the front end
// reaches the application-server stand-in, whose answer comes back in the
// reply to the front end; once through the runtime stand-in behind the
// server, once answered by the server at once. The floor is a plain
// QNetworkAccessManager posting the same event to the same server, answered
// at once with the same body.
// And a reply of 60 MB through an HTTP session, from the post to the front
// end's last byte, beside a plain socket posting to the same server and
// reading the same reply (the floor), curl doing the same, and a plain
// QNetworkAccessManager reading it whole.
#include "../benchmain.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/connection.h"
#include "connection/connectionbackendthreadprivate.h"
#include "testfrontend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int rounds = 300;
constexpr int roundSpacingMs = ConnectionBackEndThreadPrivate::ThrottleWindowMs /
                                   ConnectionBackEndThreadPrivate::ThrottleCount +
                               2;
constexpr qsizetype largeReplyBytes = 60 * 1000 * 1000;
constexpr int largeRounds = 10;
const QByteArray event = "event _om 0{}{{ActionEvent 0{{idRef \"14\"}}}}\n";
const QByteArray answer = "om 9 {{un 13 {{text \"Customer saved.\"}}} {un 0 {{focus \"8\"}}}}\n";

// The server's answer to every data post, as the floor has it.
void answerAtOnce(AppServer &server, const QByteArray &path)
{
    AppServer::Rule rule;
    rule.method = "POST";
    rule.pathContains = path;
    rule.times = -1;
    rule.response.body = answer;
    server.addRule(rule);
}

// A round trip at a time, as the user's events come: a hundred deliveries
// within a second make the worker thread yield 80 ms, which would be most of
// what this measures. The floor waits the same between its rounds, its
// threads as idle as the session's when the next one starts.
void spaceRounds(benchmark::State &state)
{
    state.PauseTiming();
    // An event loop of its own sleeps meanwhile; processing events for a
    // time would keep this thread busy.
    QEventLoop pause;
    QTimer::singleShot(roundSpacingMs, &pause, &QEventLoop::quit);
    pause.exec();
    state.ResumeTiming();
}

// The session ends on its own once told to: its front end goes with a
// deferred deletion, which no call to process events handles.
void endSession(QPointer<TestFrontEnd> &fe)
{
    if (fe)
        fe->endConnection();
    while (fe) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An HTTP session with the server, its front end keeping no messages.
QPointer<TestFrontEnd> startSession(const AppServer &server)
{
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/bench").arg(server.port())));
    const qsizetype before = TestFrontEnd::made().size();
    CBEHttpV2::startApplication(HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(),
                                shortcut.applicationName());
    while (TestFrontEnd::made().size() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QPointer<TestFrontEnd> fe = TestFrontEnd::made().last();
    fe->setKeepMessages(false);
    return fe;
}

// The floor's post of the event to the server, past any proxy.
QNetworkRequest plainPost(const AppServer &server, const char *path)
{
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + QLatin1String(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    return request;
}

void BM_HttpBackEndRoundTrip(benchmark::State &state)
{
    const bool throughRuntime = state.range(0) != 0;
    TestFrontEnd::install();
    TestHost host;
    AppServer server;
    server.options().runtime.encapsulation = false;
    QByteArray script = "om 1 {}\n";
    for (int i = 0; i < rounds + 1; ++i)
        script += "wait\n" + answer;
    server.options().script = parseRuntimeScript(throughRuntime ? script : "wait\n");
    if (!throughRuntime)
        answerAtOnce(server, "/ua/sua/");
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QPointer<TestFrontEnd> fe = startSession(server);
    int received = 0;
    QObject::connect(fe, &TestFrontEnd::messageArrived, [&received] { ++received; });
    while (received < 1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const int target = received + 1;
        fe->send(event, 1);
        while (received < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        spaceRounds(state);
    }
    state.SetItemsProcessed(state.iterations());
    endSession(fe);
}
BENCHMARK(BM_HttpBackEndRoundTrip)
    ->ArgName("throughRuntime")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(rounds)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PlainManagerRoundTrip(benchmark::State &state)
{
    AppServer server;
    answerAtOnce(server, "/echo");
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request = plainPost(server, "/echo");
    for (auto _ : state) {
        QNetworkReply *reply = manager.post(request, event);
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
        spaceRounds(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainManagerRoundTrip)
    ->Iterations(rounds)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same 60 MB to every data post.
void answerLarge(AppServer &server)
{
    AppServer::Rule rule;
    rule.method = "POST";
    rule.pathContains = "/ua/sua/";
    rule.times = -1;
    rule.response.body = QByteArray(largeReplyBytes, 'x');
    server.addRule(rule);
}

void BM_HttpBackEndLargeReply(benchmark::State &state)
{
    TestFrontEnd::install();
    TestHost host;
    AppServer server;
    server.options().runtime.encapsulation = false;
    server.options().script = parseRuntimeScript("wait\n");
    answerLarge(server);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QPointer<TestFrontEnd> fe = startSession(server);
    qint64 received = 0;
    QObject::connect(fe, &TestFrontEnd::messageArrived,
                     [&received](const QByteArray &bytes) { received += bytes.size(); });
    // The answer to the hello is the first post.
    while (fe && received < largeReplyBytes)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const qint64 target = received + largeReplyBytes;
        fe->send(event, 1);
        while (fe && received < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!fe)
        state.SkipWithError("the session ended");
    state.SetBytesProcessed(state.iterations() * largeReplyBytes);
    endSession(fe);
}
BENCHMARK(BM_HttpBackEndLargeReply)
    ->Iterations(largeRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlainManagerLargeReply(benchmark::State &state)
{
    AppServer server;
    answerLarge(server);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request = plainPost(server, "/srv/ua/sua/S1?appId=0");
    for (auto _ : state) {
        QNetworkReply *reply = manager.post(request, event);
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (reply->readAll().size() != largeReplyBytes)
            state.SkipWithError("short reply");
        delete reply;
    }
    state.SetBytesProcessed(state.iterations() * largeReplyBytes);
}
BENCHMARK(BM_PlainManagerLargeReply)
    ->Iterations(largeRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of the large reply: a plain socket posting the same event and
// reading the reply's bytes as they come, with no HTTP client at all.
void BM_PlainSocketLargeReply(benchmark::State &state)
{
    AppServer server;
    answerLarge(server);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    const QByteArray request = "POST /srv/ua/sua/S1?appId=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Type: application/octet-stream\r\nContent-Length: " +
                               QByteArray::number(event.size()) + "\r\n\r\n" + event;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    if (!socket.waitForConnected(10000)) {
        state.SkipWithError("cannot connect");
        return;
    }
    QByteArray head;
    for (auto _ : state) {
        socket.write(request);
        head.clear();
        qint64 body = -1;
        qint64 bodyLength = 0;
        while (body < bodyLength && socket.state() == QAbstractSocket::ConnectedState) {
            if (socket.bytesAvailable() == 0) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                continue;
            }
            if (body >= 0) {
                body += socket.skip(bodyLength - body);
                continue;
            }
            head += socket.read(4096);
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            const qsizetype at = head.indexOf("Content-Length: ");
            bodyLength =
                at < 0 ? 0 : head.mid(at + 16, head.indexOf('\r', at) - at - 16).toLongLong();
            body = head.size() - end - 4;
        }
        if (bodyLength != largeReplyBytes || body != bodyLength)
            state.SkipWithError("short reply");
    }
    state.SetBytesProcessed(state.iterations() * largeReplyBytes);
}
BENCHMARK(BM_PlainSocketLargeReply)
    ->Iterations(largeRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// curl posting the same event and writing the reply nowhere: a whole HTTP
// client of its own, its start included.
void BM_CurlLargeReply(benchmark::State &state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("no curl");
        return;
    }
    AppServer server;
    answerLarge(server);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    const QStringList arguments{
        QStringLiteral("--silent"),
        QStringLiteral("--noproxy"),
        QStringLiteral("*"),
        QStringLiteral("--output"),
        QStringLiteral("/dev/null"),
        QStringLiteral("--write-out"),
        QStringLiteral("%{size_download}"),
        QStringLiteral("--header"),
        QStringLiteral("Content-Type: application/octet-stream"),
        QStringLiteral("--data-binary"),
        QString::fromLatin1(event),
        QStringLiteral("http://127.0.0.1:%1/srv/ua/sua/S1?appId=0").arg(server.port())};
    for (auto _ : state) {
        QProcess process;
        process.start(curl, arguments);
        while (process.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (process.readAllStandardOutput().toLongLong() != largeReplyBytes)
            state.SkipWithError("short reply");
    }
    state.SetBytesProcessed(state.iterations() * largeReplyBytes);
}
BENCHMARK(BM_CurlLargeReply)->Iterations(largeRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
