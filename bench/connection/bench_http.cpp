// Round trips through the HTTP back end: an event posted by the front end
// reaches the runtime stand-in behind the application-server stand-in, whose
// answer comes back in the reply. The floor is a plain QNetworkAccessManager
// posting the same event to the same server, answered at once with a body of
// the same size.
#include "../benchmain.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "connection/cbehttpv2.h"
#include "connection/connection.h"
#include "testfrontend.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <benchmark/benchmark.h>

namespace {

constexpr int rounds = 300;
const QByteArray event = "event _om 0{}{{ActionEvent 0{{idRef \"14\"}}}}\n";
const QByteArray answer = "om 9 {{un 13 {{text \"Customer saved.\"}}} {un 0 {{focus \"8\"}}}}\n";

void BM_HttpBackEndRoundTrip(benchmark::State &state)
{
    TestFrontEnd::install();
    TestHost host;
    AppServer server;
    server.options().runtime.encapsulation = false;
    QByteArray script = "om 1 {}\n";
    for (int i = 0; i < rounds + 1; ++i)
        script += "wait\n" + answer;
    server.options().script = parseRuntimeScript(script);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/bench").arg(server.port())));
    const qsizetype before = TestFrontEnd::made().size();
    CBEHttpV2::startApplication(HTTPShortcutRef(shortcut), shortcut.applicationServerUrl(),
                                shortcut.applicationName());
    while (TestFrontEnd::made().size() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QPointer<TestFrontEnd> fe = TestFrontEnd::made().last();
    fe->setKeepMessages(false);
    int received = 0;
    QObject::connect(fe, &TestFrontEnd::messageArrived, [&received] { ++received; });
    while (received < 1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const int target = received + 1;
        fe->send(event, 1);
        while (received < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetItemsProcessed(state.iterations());
    fe->endConnection();
    while (fe)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}
BENCHMARK(BM_HttpBackEndRoundTrip)
    ->Iterations(rounds)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PlainManagerRoundTrip(benchmark::State &state)
{
    AppServer server;
    AppServer::Rule rule;
    rule.method = "POST";
    rule.pathContains = "/echo";
    rule.times = -1;
    rule.response.body = answer;
    server.addRule(rule);
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/echo").arg(server.port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    for (auto _ : state) {
        QNetworkReply *reply = manager.post(request, event);
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainManagerRoundTrip)
    ->Iterations(rounds)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
