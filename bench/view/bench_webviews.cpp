// Twenty client views made, each loaded with a small page and destroyed,
// beside twenty plain engine views doing the same (the floor: the engine's
// own cost of a view, its page and a load).
#include "../benchmain.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "exe-monitor/startup.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int viewCount = 20;

class QuietHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &) override {}
};

const QString page = QStringLiteral("<html><head><title>small</title></head>"
                                    "<body><p>A small page.</p></body></html>");

// Makes the views, loads the page in each, waits for every load, destroys
// them; false when a load did not end well.
bool round(const std::function<QWebEngineView *()> &make)
{
    std::vector<std::unique_ptr<QWebEngineView>> views;
    QEventLoop loop;
    int pending = viewCount;
    bool ok = true;
    for (int i = 0; i < viewCount; ++i) {
        views.emplace_back(make());
        QObject::connect(views.back().get(), &QWebEngineView::loadFinished, &loop,
                         [&](bool success) {
                             ok = ok && success;
                             if (--pending == 0)
                                 loop.quit();
                         });
        views.back()->setHtml(page);
    }
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    views.clear();
    return ok && pending == 0;
}

void BM_ClientViews20(benchmark::State &state)
{
    for (auto _ : state)
        if (!round([] { return new WCommonWebView; })) {
            state.SkipWithError("a page did not load");
            break;
        }
}
BENCHMARK(BM_ClientViews20)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EngineViews20Floor(benchmark::State &state)
{
    for (auto _ : state)
        if (!round([] { return new QWebEngineView; })) {
            state.SkipWithError("a page did not load");
            break;
        }
}
BENCHMARK(BM_EngineViews20Floor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QuietHost host;
    ConnectionHost::install(&host);
    const int result = runBenchmarks(argc, argv);
    delete WWebEngineProfile::existingProfile();
    return result;
}
