// The container widgets on real widgets offscreen: the workspace with its
// sub-windows, keys and Window menu, the tabbed container with its close
// buttons, and the windows the modern strategy puts into them.
#include "../../common/isolatedhome.h"
#include "../windowfixture.h"
#include "view/styles/styleregistry.h"
#include "view/widget/windowmenucontainer.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wtabbedmdi.h"
#include "view/widget/wworkspace.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTabBar>
#include <QtTest>

#include <algorithm>

namespace {

// A container application: its root builds the main window and its
// workspace or tabs.
struct Container : App
{
    // The styles go to the App base first. The root must be typed as a container and known to the
    // view before buildView() runs, as that call creates the workspace or the tabs the tests ask
    // for.
    explicit Container(const Styles &styles)
        : App(QStringLiteral("orders"), styles)
    {
        ui->setAttribute(aui::attr::type, QStringLiteral("container"));
        view->setUserInterface(ui);
        ui->buildView();
    }
    // Null if the root's widget is not a WMainWindow.
    WMainWindow *main() const { return qobject_cast<WMainWindow *>(ui->widget()); }
    // A window with a Form, built and shown as the render pass does it.
    NWindow *formWindow(int id, const QString &name, const Styles &styles = {})
    {
        // The window is left unfinished until its Form is in, and is scheduled to show only after
        // that. The Form's id is ten times the window's, 20 for window 2, so no other node may use
        // that number. The show is only scheduled: callers poll for whatever depends on it.
        NWindow *node = window(id, name, styles, false);
        child(NodePointer(node), id * 10, u"Form");
        finish(node);
        node->scheduleShow();
        return node;
    }
};

// A main window with no node behind it, for tests that call the area functions directly. Its title
// starts as the name given here, and a Window-menu entry shows that title, not the name passed to
// addToMdiArea().
WMainWindow *plainWindow(const QString &name, Qt::WindowFlags flags = {})
{
    auto *window = new WMainWindow(name, nullptr, nullptr, flags);
    window->setWindowTitle(name);
    return window;
}

} // namespace

class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void switchKeysNeedTwoSubWindows();
    void newWindowFollowsAMaximizedArea();
    void removingTheMaximizedOneHandsOverItsState_data();
    void removingTheMaximizedOneHandsOverItsState();
    void propertiesOfAnEmptyArea();
    void scrollMargin_data();
    void scrollMargin();
    void subWindowNeverClosesByItself();
    void windowMenuListsAndForgetsWindows();
    void tabLabelsAndCloseButtons();
    void tabCloseButtonFollowsTheMouse();
    void cornerButtonFollowsWindowOptionClose_data();
    void cornerButtonFollowsWindowOptionClose();
    void tabbedWindowMenuHasNoCascade();
    void windowMenuEntryFollowsTheWindow();
    void tabbedWindowIsATabFromItsCreation();
    void modalWindowOutlivesTheWindowItWasMadeOn();
};

void TestWorkspace::switchKeysNeedTwoSubWindows()
{
    // No styles means a plain workspace instead of tabs.
    Container app({});
    WWorkspace *area = app.root()->workspace();
    QVERIFY(area);
    app.main()->resize(600, 400);
    app.main()->show();
    app.main()->activateWindow();
    // Key events reach the sub-windows reliably only in an active main window.
    QVERIFY(QTest::qWaitForWindowActive(app.main()));

    QMdiSubWindow *first = addToMdiArea({}, plainWindow(QStringLiteral("a")), area,
                                        QStringLiteral("a"), {}, false, false, true);
    first->show();
    QTRY_VERIFY(!area->nextWindowAction()->isEnabled());
    area->setActiveSubWindow(first);
    // With a single sub-window there is nowhere to go, so the key must leave it active instead of
    // clearing the active window.
    QTest::keyClick(area->activeSubWindow(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(area->activeSubWindow(), first);

    QMdiSubWindow *second = addToMdiArea({}, plainWindow(QStringLiteral("b")), area,
                                         QStringLiteral("b"), {}, false, false, true);
    second->show();
    QTRY_VERIFY(area->nextWindowAction()->isEnabled());
    QVERIFY(area->previousWindowAction()->isEnabled());
    // Showing the second may have activated it. Setting the first makes the starting point
    // certain, so Ctrl+F6 has to move to the second and Ctrl+Shift+F6 back.
    area->setActiveSubWindow(first);
    QTest::keyClick(first, Qt::Key_F6, Qt::ControlModifier);
    QTRY_COMPARE(area->activeSubWindow(), second);
    // The string is the name given to addToMdiArea() with a suffix, so "b" becomes
    // "b_MDISubWindow".
    QCOMPARE(area->activeSubWindowStr(), QStringLiteral("b_MDISubWindow"));
    QTest::keyClick(second, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(area->activeSubWindow(), first);

    // Taking a sub-window out does not delete it; the caller does that afterwards. With one left,
    // the switch action must be disabled again.
    removeFromMdiArea(area, second);
    delete second;
    QTRY_VERIFY(!area->nextWindowAction()->isEnabled());
}

void TestWorkspace::newWindowFollowsAMaximizedArea()
{
    Container app({});
    WWorkspace *area = app.root()->workspace();
    app.main()->show();
    WMainWindow *first = plainWindow(QStringLiteral("a"));
    QMdiSubWindow *sub = addToMdiArea({}, first, area, QStringLiteral("a"),
                                      Qt::WindowMaximizeButtonHint, true, false, true);
    QVERIFY(first->mustMaximize());
    sub->showMaximized();
    // The state has to be in place before the next window is added, since the new window takes its
    // own from the area at that moment.
    QTRY_VERIFY(sub->isMaximized());
    WMainWindow *second = plainWindow(QStringLiteral("b"));
    // The two flags are the reverse of those given for the first window. The maximized area wins
    // over them: the window must maximize and must not minimize.
    addToMdiArea({}, second, area, QStringLiteral("b"), {}, false, true, true);
    QVERIFY(second->mustMaximize());
    QVERIFY(!second->mustMinimize());
}

void TestWorkspace::removingTheMaximizedOneHandsOverItsState_data()
{
    QTest::addColumn<bool>("maximizeButton");
    QTest::newRow("with maximize button") << true;
    QTest::newRow("without") << false;
}

void TestWorkspace::removingTheMaximizedOneHandsOverItsState()
{
    QFETCH(bool, maximizeButton);
    Container app({});
    WWorkspace *area = app.root()->workspace();
    app.main()->show();
    // The maximize button is the only difference between the two rows. The empty WindowFlags()
    // gives both branches of the conditional a common type.
    const Qt::WindowFlags lastFlags =
        Qt::SubWindow | Qt::WindowTitleHint |
        (maximizeButton ? Qt::WindowMaximizeButtonHint : Qt::WindowFlags());
    QMdiSubWindow *last = addToMdiArea({}, plainWindow(QStringLiteral("a")), area,
                                       QStringLiteral("a"), lastFlags, false, false, true);
    last->show();
    QMdiSubWindow *top = addToMdiArea({}, plainWindow(QStringLiteral("b")), area,
                                      QStringLiteral("b"), {}, false, false, true);
    top->showMaximized();
    QTRY_VERIFY(top->isMaximized());
    // Puts the lower window in the normal state first, so that a maximized state found at the end
    // can only come from the removal.
    last->showNormal();
    removeFromMdiArea(area, top);
    delete top;
    // Checked without waiting, so the state has to be handed over by the time the removed window
    // is deleted. A window without a maximize button stays normal, as its user could not restore
    // it from there.
    QCOMPARE(last->isMaximized(), maximizeButton);
}

void TestWorkspace::propertiesOfAnEmptyArea()
{
    Container app({});
    WWorkspace *area = app.root()->workspace();
    // Read through property() by name, so these have to remain Qt properties. With no sub-windows
    // both give an empty string.
    QCOMPARE(area->property("stackingOrderList").toString(), QString());
    QCOMPARE(area->property("activeSubWindowStr").toString(), QString());
    QCOMPARE(area->objectName(), QStringLiteral("USERINTERFACE__WORKSPACE"));
    QVERIFY(currentSubWindow(area) == nullptr);
    // Null and strangers are nothing to do.
    area->showWindow(nullptr);
    area->subWindowActivation(nullptr);
    removeFromMdiArea(area, nullptr);
}

// A rectangle crossing an edge ends 50 pixels inside it; one larger than the
// view starts 50 pixels from the start.
void TestWorkspace::scrollMargin_data()
{
    // The view is length pixels long, and the rectangle starts at position and is extent long. The
    // delta is added to position: 390 - 60 = 330, so a 20 pixel rectangle ends at 350, 50 inside a
    // view of 400. At the top -30 + 80 = 50, and the oversized one goes from 100 to 50. One
    // already inside does not move.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("delta");
    QTest::newRow("inside") << 400 << 100 << 20 << 0;
    QTest::newRow("below the bottom") << 400 << 390 << 20 << 400 - 20 - 390 - 50;
    QTest::newRow("above the top") << 400 << -30 << 20 << 80;
    QTest::newRow("larger than the view") << 400 << 100 << 500 << -50;
}

void TestWorkspace::scrollMargin()
{
    QFETCH(int, length);
    QFETCH(int, position);
    QFETCH(int, extent);
    QFETCH(int, delta);
    // A static function of three numbers, so the rule is tested without building a container.
    QCOMPARE(WWorkspace::scrollDelta(length, position, extent), delta);
}

// The close of a sub-window of a window without a dialog sends nothing and
// the window stays; Ctrl+W goes the same way.
void TestWorkspace::subWindowNeverClosesByItself()
{
    Container app({});
    WWorkspace *area = app.root()->workspace();
    app.main()->show();
    NWindow *node = app.window(1, QStringLiteral("w"));
    // Built by hand instead of through addToMdiArea(), because the sub-window needs a node to ask
    // when it is closed. It gets its widget before it joins the area.
    auto *sub = new WMdiSubWindow(NodePointer(node), nullptr, {});
    sub->setWidget(plainWindow(QStringLiteral("w")));
    area->addSubWindow(sub);
    sub->show();
    // close() returns false when the close event is refused. The sub-window must then still be
    // visible and, at the end, still listed in the area.
    QVERIFY(!sub->close());
    QVERIFY(sub->isVisible());
    const QList<QAction *> menu = sub->systemMenu()->actions();
    // Text and shortcut must belong to the same action, wherever it stands in the menu.
    QVERIFY(std::any_of(menu.cbegin(), menu.cend(), [](const QAction *action) {
        return action->text() == QLatin1String("&HardCopy") &&
               action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Alt+P"));
    }));
    sub->activateWindow();
    QTest::keyClick(sub, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(sub->isVisible());
    QCOMPARE(area->subWindowList().size(), 1);
}

void TestWorkspace::windowMenuListsAndForgetsWindows()
{
    Container app({{StyleAttribute::windowMenu, QStringLiteral("yes")}});
    WWorkspace *area = app.root()->workspace();
    WindowMenu *menu = area->windowMenu();
    QVERIFY(menu);
    QCOMPARE(menu->menu()->title(), QStringLiteral("&Window"));
    QCOMPARE(menu->menu()->objectName(), QStringLiteral("WindowMenu"));
    QVERIFY(app.main()->menuBar()->actions().contains(menu->menu()->menuAction()));
    QStringList texts;
    // A separator has no text of its own, so it is written as "-" to make its place visible in the
    // comparison.
    for (const QAction *action : menu->menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, QStringList({QStringLiteral("&Cascade"), QStringLiteral("&Tile"),
                                 QStringLiteral("-")}));

    app.main()->show();
    QMdiSubWindow *sub = addToMdiArea({}, plainWindow(QStringLiteral("Orders")), area,
                                      QStringLiteral("a"), {}, false, false, true);
    sub->show();
    menu->addWindow(sub);
    // Adding the same window twice must leave one entry: three fixed actions and one window make
    // 4.
    menu->addWindow(sub);
    QCOMPARE(menu->menu()->actions().size(), 4);
    QAction *entry = menu->entry(sub);
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Orders"));
    // Triggering the entry is the same as choosing it in the menu, and it must activate the
    // sub-window it stands for.
    entry->trigger();
    QCOMPARE(area->activeSubWindow(), sub);

    // The entry leaves with its window.
    removeFromMdiArea(area, sub);
    delete sub;
    // Back to Cascade, Tile and the separator.
    QCOMPARE(menu->menu()->actions().size(), 3);
    QVERIFY(!menu->entry(sub));
}

void TestWorkspace::tabLabelsAndCloseButtons()
{
    // The method "page" puts a close button on each tab and none in the corner, which is why the
    // corner button must be null.
    Container app({{StyleAttribute::tabbedContainer, QStringLiteral("1")},
                   {StyleAttribute::tabbedContainerCloseMethod, QStringLiteral("page")}});
    auto *tabs = qobject_cast<WTabbedMdi *>(app.root()->tabWidget());
    QVERIFY(tabs);
    QVERIFY(!tabs->cornerCloseButton());
    NWindow *first = app.window(1, QStringLiteral("first"));
    NWindow *second = app.window(2, QStringLiteral("second"));
    tabs->addWindow(NodePointer(first));
    tabs->addWindow(NodePointer(second));
    QCOMPARE(tabs->count(), 2);
    // The label has four spaces on either side of the title.
    QCOMPARE(tabs->tabText(0), QStringLiteral("    first    "));
    QCOMPARE(tabs->closeButtons().size(), 2);
    QCOMPARE(tabs->closeButtons().at(1)->objectName(), QStringLiteral("second_Window_CLOSE"));
    app.main()->resize(700, 500);
    app.main()->show();

    // Tells whether each close button sits in its own tab. It returns a bool instead of using
    // QCOMPARE, so that QTRY_VERIFY can call it again until the tab bar has laid itself out.
    const auto checkPlaces = [tabs] {
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabBar()->tabRect(i);
            const QRect button = tabs->closeButtons().at(i)->geometry();
            // QRect::bottom() is top + height - 1, so the last term is the gap above a 16 pixel
            // button. In a tab 30 high it is (29 - 15) / 2 = 7, and the button keeps the same 7
            // pixels from the right edge. The centres may differ by one pixel, as an odd height
            // cannot be halved evenly.
            if (button.size() != QSize(16, 16) || !tab.contains(button) ||
                button.right() != tab.right() - (tab.bottom() - tab.top() - 15) / 2 ||
                qAbs((button.center().y() - tab.center().y())) > 1)
                return false;
        }
        return true;
    };
    QTRY_VERIFY(checkPlaces());
    // A longer label moves the second tab: its button moves with it.
    first->setAttribute(aui::attr::text, QStringLiteral("a much longer first title"));
    tabs->setWindowTitle(NodePointer(first), QStringLiteral("a much longer first title"));
    app.main()->resize(900, 500);
    QTRY_VERIFY(checkPlaces());

    tabs->removeWindow(NodePointer(first));
    QCOMPARE(tabs->count(), 1);
    // The button has to go with its tab, since checkPlaces() pairs buttons and tabs by index.
    QCOMPARE(tabs->closeButtons().size(), 1);
    QTRY_VERIFY(checkPlaces());
    // Removing a window that is no longer a tab changes nothing; the other tab stays.
    tabs->removeWindow(NodePointer(first));
    QCOMPARE(tabs->count(), 1);
}

void TestWorkspace::tabCloseButtonFollowsTheMouse()
{
    Container app({{StyleAttribute::tabbedContainer, QStringLiteral("1")},
                   {StyleAttribute::tabbedContainerCloseMethod, QStringLiteral("both")}});
    auto *tabs = qobject_cast<WTabbedMdi *>(app.root()->tabWidget());
    NWindow *open = app.window(1, QStringLiteral("open"));
    NWindow *locked = app.window(2, QStringLiteral("locked"),
                                 {{StyleAttribute::windowOptionClose, QStringLiteral("no")}});
    tabs->addWindow(NodePointer(open));
    tabs->addWindow(NodePointer(locked));
    app.main()->show();
    WCloseTabButton *openButton = tabs->closeButtons().at(0);
    WCloseTabButton *lockedButton = tabs->closeButtons().at(1);
    // A close button is disabled until the mouse is over it.
    QVERIFY(!openButton->isEnabled());
    // The events are sent by hand, which needs no real pointer. sendEvent() delivers at once, so
    // the state can be checked on the next line, and it does not take the event over, so one
    // object serves several sends.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(openButton, &enter);
    QVERIFY(openButton->isEnabled());
    // windowOptionClose "no" keeps the button disabled even under the mouse.
    QApplication::sendEvent(lockedButton, &enter);
    QVERIFY(!lockedButton->isEnabled());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(openButton, &leave);
    QVERIFY(!openButton->isEnabled());
    // Clicking a close button keeps the tab: the runtime removes windows.
    QApplication::sendEvent(openButton, &enter);
    // The Enter event before this is needed: a disabled button ignores clicks, and the check on
    // the count would then show nothing.
    QTest::mouseClick(openButton, Qt::LeftButton);
    QCOMPARE(tabs->count(), 2);
}

void TestWorkspace::cornerButtonFollowsWindowOptionClose_data()
{
    // Both methods have a corner button and must treat it alike; "both" adds the buttons on the
    // tabs.
    QTest::addColumn<QString>("method");
    QTest::newRow("corner") << QStringLiteral("corner");
    QTest::newRow("both") << QStringLiteral("both");
}

void TestWorkspace::cornerButtonFollowsWindowOptionClose()
{
    QFETCH(QString, method);
    Container app({{StyleAttribute::tabbedContainer, QStringLiteral("1")},
                   {StyleAttribute::tabbedContainerCloseMethod, method}});
    auto *tabs = qobject_cast<WTabbedMdi *>(app.root()->tabWidget());
    QToolButton *corner = tabs->cornerCloseButton();
    QVERIFY(corner);
    QCOMPARE(corner->objectName(), QStringLiteral("USERINTERFACE__TabWidget_CloseButton"));
    // With no tab there is nothing to close, so the button starts disabled.
    QVERIFY(!corner->isEnabled());
    NWindow *open = app.window(1, QStringLiteral("open"));
    NWindow *locked = app.window(2, QStringLiteral("locked"),
                                 {{StyleAttribute::windowOptionClose, QStringLiteral("no")}});
    tabs->addWindow(NodePointer(open));
    QVERIFY(corner->isEnabled());
    tabs->addWindow(NodePointer(locked));
    // The button follows the current tab, and a newly added window becomes current. The locked
    // window therefore disables it, and going back to tab 0 enables it again.
    QVERIFY(!corner->isEnabled());
    tabs->setCurrentIndex(0);
    QVERIFY(corner->isEnabled());
    tabs->removeWindow(NodePointer(locked));
    tabs->removeWindow(NodePointer(open));
    QVERIFY(!corner->isEnabled());
    // Called with no tab left: it must cope with having no current window.
    tabs->closeClicked();
}

void TestWorkspace::tabbedWindowMenuHasNoCascade()
{
    Container app({{StyleAttribute::tabbedContainer, QStringLiteral("1")},
                   {StyleAttribute::windowMenu, QStringLiteral("1")}});
    auto *tabs = qobject_cast<WTabbedMdi *>(app.root()->tabWidget());
    NWindow *first = app.window(1, QStringLiteral("first"));
    NWindow *second = app.window(2, QStringLiteral("second"));
    tabs->addWindow(NodePointer(first));
    tabs->addWindow(NodePointer(second));
    WindowMenu *menu = tabs->windowMenu();
    QVERIFY(menu);
    // Entries are filed under the windows' own widgets, which is how entry() finds them below.
    for (QWidget *window : tabs->windows())
        menu->addWindow(window);
    QStringList texts;
    for (const QAction *action : menu->menu()->actions())
        texts.append(action->text());
    // The whole list is compared, so a Cascade, a Tile or a separator in front of the windows
    // would fail here.
    QCOMPARE(texts, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    // A title change reaches the tab and the entry.
    tabs->setWindowTitle(NodePointer(second), QStringLiteral("renamed"));
    // No spaces around the title here, unlike the labels under the "page" close method.
    QCOMPARE(tabs->tabText(1), QStringLiteral("renamed"));
    QCOMPARE(menu->entry(second->widget())->text(), QStringLiteral("renamed"));
    // The second window was added last and is current, so the move to index 0 has to come from the
    // entry.
    menu->entry(first->widget())->trigger();
    QCOMPARE(tabs->currentIndex(), 0);
}

// The Window-menu entry of a window in the workspace is filed under the
// window's own widget: a new title and icon reach it, and it shows the
// window's sub-window.
void TestWorkspace::windowMenuEntryFollowsTheWindow()
{
    Container app({{StyleAttribute::windowMenu, QStringLiteral("yes")}});
    app.main()->show();
    WWorkspace *area = app.root()->workspace();
    WindowMenu *menu = area->windowMenu();
    QVERIFY(menu);
    NWindow *first = app.formWindow(1, QStringLiteral("first"));
    NWindow *second = app.formWindow(2, QStringLiteral("second"));
    // formWindow() only schedules the show, and the entries may appear with it, so this polls
    // until both are there.
    QTRY_VERIFY(menu->entry(first->widget()) && menu->entry(second->widget()));
    first->setAttribute(aui::attr::text, QStringLiteral("Orders"));
    // The new title must reach the entry within the setAttribute() call; nothing is waited for.
    QCOMPARE(menu->entry(first->widget())->text(), QStringLiteral("Orders"));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    first->setPixmap(red, QStringLiteral("red"), false, Node::PIXMAPTYPEFOUND);
    QVERIFY(!menu->entry(first->widget())->icon().isNull());
    // In the workspace the parent of a window's widget is its sub-window. The casts give null for
    // another parent, and the check after them stops the test before either pointer is used.
    auto *firstSub = qobject_cast<QMdiSubWindow *>(first->widget()->parentWidget());
    auto *secondSub = qobject_cast<QMdiSubWindow *>(second->widget()->parentWidget());
    QVERIFY(firstSub && secondSub);
    QTRY_VERIFY(firstSub->isVisible() && secondSub->isVisible());
    // The second is made active first, so that triggering the first window's entry has something
    // to change.
    area->setActiveSubWindow(secondSub);
    QCOMPARE(area->activeSubWindow(), secondSub);
    menu->entry(first->widget())->trigger();
    QCOMPARE(area->activeSubWindow(), firstSub);
}

void TestWorkspace::tabbedWindowIsATabFromItsCreation()
{
    Container app({{StyleAttribute::tabbedContainer, QStringLiteral("1")}});
    auto *tabs = qobject_cast<WTabbedMdi *>(app.root()->tabWidget());
    QVERIFY(tabs);
    // Built, not yet shown: no form has gone into it.
    NWindow *window = app.window(1, QStringLiteral("first"), {}, false);
    // The Form is added before finish(), so the window becomes a tab while it is being built,
    // without scheduleShow().
    app.child(NodePointer(window), 10, u"Form");
    app.finish(window);
    QCOMPARE(tabs->indexOf(window->widget()), 0);
    // A window without a form waits for its first form.
    NWindow *bare = app.window(2, QStringLiteral("bare"));
    // indexOf() gives -1 for a widget that is no page. The bare window has a widget but is not in
    // the tabs, so the count stays at 1.
    QCOMPARE(tabs->indexOf(bare->widget()), -1);
    QCOMPARE(tabs->count(), 1);
}

// A modal window opens on the widget of the window current before it; when
// that window goes, the modal one stays, on its own.
void TestWorkspace::modalWindowOutlivesTheWindowItWasMadeOn()
{
    Container app({});
    NWindow *below = app.formWindow(1, QStringLiteral("below"));
    // Has to come before the modal window is made, as its parent is taken from the window current
    // at that time.
    app.makeCurrent(1);
    NWindow *modal = app.formWindow(2, QStringLiteral("modal"),
                                    {{StyleAttribute::windowType, QStringLiteral("modal")}});
    // A QPointer turns null if the widget is destroyed, which a plain pointer could not show. Qt
    // deletes child widgets with their parent, so the modal widget survives only if it is detached
    // before the lower one goes.
    const QPointer<QWidget> modalWidget = modal->widget();
    QVERIFY(modalWidget);
    QCOMPARE(modalWidget->parentWidget(), below->widget());
    NodePointer(below)->removeFromTree();
    QVERIFY(modalWidget);
    QVERIFY(!modalWidget->parentWidget());
    QVERIFY(modalWidget->isWindow());
    // Changing a widget's parent hides it in Qt, so the window has to be shown again after it is
    // detached.
    QVERIFY(modalWidget->isVisible());
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it, at the end.
MOX_ISOLATED_TEST_MAIN(TestWorkspace, QApplication)
#include "tst_workspace.moc"
