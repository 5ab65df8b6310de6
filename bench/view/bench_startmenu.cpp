// A start menu of 1,000 commands in 50 groups built with its pop-up tree, one
// menu host and one dock tree, then removed. Beside it the floor: a
// QTreeWidget (twice, for the two trees) and QMenus with the same entries
// built directly, then deleted.
#include "../../tests/view/panelapp.h"
#include "../benchmain.h"
#include "config/settingsmanager.h"
#include "view/actions/nstartmenu.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int GroupCount = 50;
constexpr int CommandsPerGroup = 20;

void BM_StartMenuInThreeForms(benchmark::State &state)
{
    SettingsManager::instance().setSettingsDisabled(true);
    PanelApp app;
    app.styledWindow(1, QStringLiteral("menuHost"),
                     {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    app.styledWindow(2, QStringLiteral("treeHost"),
                     {{StyleAttribute::startMenuPosition, QStringLiteral("tree")}});
    int id = 1000;
    for (auto _ : state) {
        const NodePointer menu = app.make(app.ui, id++, u"StartMenu");
        for (int g = 0; g < GroupCount; ++g) {
            const NodePointer group =
                app.make(menu, id++, u"StartMenuGroup",
                         {{aui::attr::text, QStringLiteral("Group %1").arg(g)}});
            for (int c = 0; c < CommandsPerGroup; ++c)
                app.make(group, id++, u"StartMenuCommand",
                         {{aui::attr::text, QStringLiteral("Command %1").arg(c)}});
        }
        PanelApp::build(menu);
        app.view->installStartMenus();
        auto *start = dynamic_cast<NStartMenu *>(app.view->startMenu().get());
        if (!start || start->commandItems().size() != 2 * GroupCount * CommandsPerGroup) {
            state.SkipWithError("the start menu is not in its three forms");
            break;
        }
        menu->removeFromTree();
        // The menus go with deleteLater, as in mox once control is back in the
        // event loop; the floor deletes its menus in the loop too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_StartMenuInThreeForms)->Unit(benchmark::kMillisecond);

void BM_TreeWidgetsAndMenusDirectly(benchmark::State &state)
{
    QMainWindow host;
    for (auto _ : state) {
        QList<QTreeWidget *> trees{new QTreeWidget(&host), new QTreeWidget(&host)};
        QList<QMenu *> menus;
        for (int g = 0; g < GroupCount; ++g) {
            const QString title = QStringLiteral("Group %1").arg(g);
            QList<QTreeWidgetItem *> groupItems;
            for (QTreeWidget *tree : trees)
                groupItems << new QTreeWidgetItem(tree, {title});
            auto *menu = host.menuBar()->addMenu(title);
            menus << menu;
            for (int c = 0; c < CommandsPerGroup; ++c) {
                const QString text = QStringLiteral("Command %1").arg(c);
                for (QTreeWidgetItem *item : groupItems)
                    new QTreeWidgetItem(item, {text});
                menu->addAction(text);
            }
        }
        qDeleteAll(menus);
        qDeleteAll(trees);
    }
}
BENCHMARK(BM_TreeWidgetsAndMenusDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
