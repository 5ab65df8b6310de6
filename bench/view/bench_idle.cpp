// A mouse move in an application while 20 idle actions in 3 Views watch the
// whole process's input through their event filters; beside it the floor:
// the same move past one empty application-wide event filter.
#include "../../tests/view/actionapp.h"
#include "../benchmain.h"
#include "view/actions/nidleaction.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Both benchmarks hand one reused QMouseEvent straight to a window's widget with sendEvent, so no
// event queue is part of the time. The first builds its Views before the loop and holds them in a
// vector until it returns. The second installs its filter on qApp before the loop and removes it
// afterwards. Both make widgets, so main has to create the QApplication before it runs them.
constexpr int ViewCount = 3;
constexpr int IdleCount = 20;

class EmptyFilter : public QObject
{
protected:
    // False lets the event travel on to its target, so the floor pays for the filter call as well
    // as the normal delivery.
    bool eventFilter(QObject *, QEvent *) override { return false; }
};

QMouseEvent move()
{
    return QMouseEvent(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
}

void BM_IdleFilterMouseMove(benchmark::State &state)
{
    std::vector<std::unique_ptr<ActionApp>> apps;
    std::vector<NodePointer> windows;
    for (int v = 0; v < ViewCount; ++v) {
        auto app = std::make_unique<ActionApp>();
        app->view->setProcId(QStringLiteral("bench-%1").arg(v));
        const NodePointer window = app->window(1, QStringLiteral("w%1").arg(v));
        const NodePointer dialog = app->dialog(window, 2);
        // Deals the actions out round the Views: v = 0 takes 0, 3 to 18 (7), v = 1 takes 1, 4 to
        // 19 (7), v = 2 takes 2, 5 to 17 (6). Ids start at 10, clear of window 1 and dialog 2.
        for (int i = v; i < IdleCount; i += ViewCount)
            app->make(dialog, 10 + i, u"IdleAction",
                      {{aui::attr::name, QStringLiteral("idle%1").arg(i)},
                       {aui::attr::timeout, QStringLiteral("600")}});
        ActionApp::build(app->ui);
        windows.push_back(window);
        apps.push_back(std::move(app));
    }
    QWidget *target = windows.front()->widget();
    QMouseEvent event = move();
    for (auto _ : state)
        QCoreApplication::sendEvent(target, &event);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleFilterMouseMove);

void BM_EmptyFilterMouseMove(benchmark::State &state)
{
    ActionApp app;
    const NodePointer window = app.window(1, QStringLiteral("w"));
    ActionApp::build(app.ui);
    EmptyFilter filter;
    qApp->installEventFilter(&filter);
    QWidget *target = window->widget();
    QMouseEvent event = move();
    for (auto _ : state)
        QCoreApplication::sendEvent(target, &event);
    qApp->removeEventFilter(&filter);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFilterMouseMove);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
