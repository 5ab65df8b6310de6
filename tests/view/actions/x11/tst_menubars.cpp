// Tool bars, menu bars and the start-menu dock in shown windows under a
// real window manager: the dock stands at the left of the window's content,
// the menu bar above it, a bottom tool bar below it, and the pop-up tree
// window comes and goes on its keys.
#include "../../../common/isolatedhome.h"
#include "../../panelapp.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/ntoolbar.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wstartmenutree.h"
#include "view/widget/wtoolbar.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QtTest>

// Shows real windows and checks where start menus and tool bars end up in them, and that keys open
// and close the pop-up tree. Each test sets startMenuPosition as a window style, builds the nodes
// under app.ui, and shows the window before looking at visibility or geometry. Visibility is
// polled, because a real window manager answers with a delay.
class TestMenuBars : public QObject
{
    Q_OBJECT

private slots:
    void dockMenuBarAndToolBarInAShownWindow();
    void popupTreeOnItsKeys();
};

void TestMenuBars::dockMenuBarAndToolBarInAShownWindow()
{
    PanelApp app;
    NWindow *tree = app.styledWindow(1, QStringLiteral("w1"),
                                     {{StyleAttribute::startMenuPosition, QStringLiteral("tree")},
                                      {StyleAttribute::toolBarPosition, QStringLiteral("bottom")}});
    // The second window takes the same start menu as a menu bar, so one StartMenu node serves two
    // kinds of display at once.
    NWindow *menuHost = app.styledWindow(
        2, QStringLiteral("w2"), {{StyleAttribute::startMenuPosition, QStringLiteral("menu")}});
    const NodePointer bar =
        app.make(app.ui, 5, u"ToolBar", {{aui::attr::name, QStringLiteral("main")}});
    app.make(
        bar, 6, u"ToolBarItem",
        {{aui::attr::name, QStringLiteral("save")}, {aui::attr::text, QStringLiteral("Save")}});
    PanelApp::build(bar);
    const NodePointer menu = app.make(app.ui, 10, u"StartMenu");
    const NodePointer file =
        app.make(menu, 11, u"StartMenuGroup", {{aui::attr::text, QStringLiteral("File")}});
    app.make(file, 12, u"StartMenuCommand", {{aui::attr::text, QStringLiteral("Open")}});
    PanelApp::build(menu);
    // Runs after the menu is built and before the windows are shown, so the dock is part of the
    // layout when sizes are first worked out.
    app.view->installStartMenus();
    auto *main = qobject_cast<WMainWindow *>(tree->widget());
    auto *other = qobject_cast<WMainWindow *>(menuHost->widget());
    main->resize(500, 400);
    main->show();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QVERIFY(QTest::qWaitForWindowExposed(other));
    auto *start = dynamic_cast<NStartMenu *>(app.view->startMenu().get());
    WStartMenuTree *dockTree = start->treeOf(NodePointer(tree));
    // The dock is reached through the tree's parent widget, so the tree has to sit directly in it.
    auto *dock = qobject_cast<QDockWidget *>(dockTree->parentWidget());
    QCOMPARE(main->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    QTRY_VERIFY(dock->isVisible());
    QTRY_VERIFY(dock->minimumHeight() <= 120);
    WToolBar *bottom = static_cast<NToolBar *>(bar.get())->toolBarOf(NodePointer(tree));
    QCOMPARE(main->toolBarArea(bottom), Qt::BottomToolBarArea);
    QTRY_VERIFY(bottom->isVisible());
    // QRect::bottom() is top + height - 1, so a dock from 0 with height 300 ends at 299. The bar
    // may start at 298 or lower, which leaves one pixel of overlap as tolerance.
    QVERIFY(bottom->geometry().top() >= dock->geometry().bottom() - 1);
    QMenuBar *menus = other->menuBar();
    QTRY_VERIFY(menus->isVisible());
    QCOMPARE(menus->actions().first()->text(), QStringLiteral("&File"));
}

void TestMenuBars::popupTreeOnItsKeys()
{
    PanelApp app;
    NWindow *host = app.styledWindow(
        1, QStringLiteral("w1"), {{StyleAttribute::startMenuPosition, QStringLiteral("poptree")}});
    app.makeCurrent(1);
    const NodePointer menu = app.make(app.ui, 10, u"StartMenu");
    PanelApp::build(menu);
    auto *main = qobject_cast<WMainWindow *>(host->widget());
    main->show();
    // Waits for the active state and not just for exposure, since the key handling under test
    // belongs to the active window.
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Ctrl+Shift+F12 opens the tree window; below, Alt+F4 sent to that window hides it again.
    QTest::keyClick(main, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    auto *start = dynamic_cast<NStartMenu *>(app.view->startMenu().get());
    WMainWindow *popup = start->popupWindow();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(popup));
    QTest::keyClick(popup, Qt::Key_F4, Qt::AltModifier);
    // The pointer is still used after closing, so the window must be hidden and not deleted.
    QTRY_VERIFY(!popup->isVisible());
}

MOX_ISOLATED_TEST_MAIN(TestMenuBars, QApplication)
#include "tst_menubars.moc"
