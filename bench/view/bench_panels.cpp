// A Dialog of 40 actions taking the window's action panel from another
// Dialog of 40: the old buttons leave, the new ones are made and placed in
// tree order. Beside it the floor: 40 push buttons made and put into a box
// layout directly, then deleted.
#include "../../tests/view/panelapp.h"
#include "../benchmain.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

constexpr int ActionCount = 40;

// As in mox outside a console session: the accessibility record of each
// button is dropped, not printed.
class QuietHost : public ConnectionHost
{
public:
    QuietHost() { ConnectionHost::install(this); }
    ~QuietHost() override { ConnectionHost::install(nullptr); }
    void writeLog(const LogMessage &) override {}
    bool wouldWriteLog(const LogMessage &) const override { return false; }
};

void BM_DialogTakesThePanel(benchmark::State &state)
{
    QuietHost host;
    SettingsManager::instance().setSettingsDisabled(true);
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), {});
    NodePointer dialogs[2];
    for (int d = 0; d < 2; ++d) {
        dialogs[d] = app.dialog(NodePointer(window), 2 + d * 100, d == 0);
        for (int i = 0; i < ActionCount; ++i)
            app.action(dialogs[d], 3 + d * 100 + i, QStringLiteral("a%1_%2").arg(d).arg(i));
        PanelApp::build(dialogs[d]);
    }
    app.refresh();
    int active = 0;
    for (auto _ : state) {
        PanelApp::change(dialogs[active], aui::attr::active, QStringLiteral("0"));
        active = 1 - active;
        PanelApp::change(dialogs[active], aui::attr::active, QStringLiteral("1"));
        app.refresh();
    }
    if (PanelApp::strip(window)->actions().size() != ActionCount)
        state.SkipWithError("the panel does not hold the new Dialog's buttons");
}
BENCHMARK(BM_DialogTakesThePanel)->Unit(benchmark::kMicrosecond);

void BM_PushButtonsIntoABoxLayout(benchmark::State &state)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    for (auto _ : state) {
        QList<QPushButton *> buttons;
        for (int i = 0; i < ActionCount; ++i) {
            auto *button = new QPushButton(QStringLiteral("a%1").arg(i), &host);
            layout->addWidget(button);
            buttons << button;
        }
        qDeleteAll(buttons);
    }
}
BENCHMARK(BM_PushButtonsIntoABoxLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
