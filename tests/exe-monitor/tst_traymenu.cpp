// The tray menu's model (the offscreen platform has no tray to show it): the
// submenus filled by kind and name, the entries that start shortcuts, the
// clicks that show the windows, and the default parent of dialogs.
#include "../common/isolatedhome.h"
#include "config/shortcut.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

// Checks the tray menu through the one Monitor instance, calling its handlers directly where a
// real tray would send the signal. Qt Test runs the slots in declaration order, and they build on
// each other: initTestCase makes the icon, menuStructure needs submenus that are still empty, and
// entryStartsItsShortcut uses the shortcut that submenusByKindAndName added. The later tests open
// windows and must leave none behind, as defaultParent starts from an empty window list.
// TestShortcut takes the place of real shortcuts and only counts its starts.
class TestTrayMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuStructure();
    void submenusByKindAndName();
    void entryStartsItsShortcut();
    void clicksShowTheWindows();
    void hideOrShow();
    void defaultParent();
};

namespace {

class TestShortcut : public Shortcut
{
public:
    TestShortcut(int type, const QString &name, int *starts)
        : Shortcut(type)
        , m_Starts(starts)
    {
        setName(name);
    }

    // The copy keeps the same m_Starts pointer, so a start counts in the same place whether the
    // original or a clone is run.
    Shortcut *clone() const override { return new TestShortcut(*this); }
    bool start() override
    {
        ++*m_Starts;
        return true;
    }
    void saveProperties(ShortcutSerializer *) override {}

private:
    // Not owned; it must outlive the shortcut and every clone of it.
    int *m_Starts;
};

// Lists the entries in menu order. A submenu appears under its title, and a separator as "-", so
// that one comparison covers order and grouping.
QStringList titles(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// At file scope because the shortcuts stay in the monitor's list after the test that appends them
// has returned; a local counter would leave them a dangling pointer.
int starts = 0;

} // namespace

void TestTrayMenu::initTestCase()
{
    Monitor::instance().createTrayIcon();
    // A failure here makes Qt Test skip the test functions, which use the icon without checking
    // it.
    QVERIFY(Monitor::instance().trayIcon());
}

void TestTrayMenu::menuStructure()
{
    Monitor &monitor = Monitor::instance();
    QMenu *menu = monitor.trayMenu();
    QCOMPARE(monitor.trayIcon()->contextMenu(), menu);
    // Only both ends of the tool tip are compared, so the test holds for any version text between
    // them.
    QVERIFY(monitor.trayIcon()->toolTip().startsWith(
        QStringLiteral("Ostrand Desktop Client - version: ")));
    QVERIFY(monitor.trayIcon()->toolTip().endsWith(QStringLiteral(" - port: -1")));
    QCOMPARE(menu->objectName(), QStringLiteral("System_Tray_Menu"));
    QCOMPARE(menu->accessibleName(), QStringLiteral("System tray menu"));
    QCOMPARE(titles(menu), (QStringList{"Direct", "HTTP", "Local", "-", "Hide/Show", "-", "Quit"}));
    QCOMPARE(monitor.directSubMenu()->objectName(), QStringLiteral("System_Tray_Direct_SubMenu"));
    QCOMPARE(monitor.httpSubMenu()->accessibleName(), QStringLiteral("System Tray HTTP SubMenu"));
    QCOMPARE(monitor.localSubMenu()->parent(), menu);
    // No shortcut has been added yet, and a submenu without entries is disabled.
    for (QMenu *sub : {monitor.directSubMenu(), monitor.httpSubMenu(), monitor.localSubMenu()})
        QVERIFY(!sub->isEnabled());
    // Counting separators, index 3 is the first separator and 6 is Quit.
    QVERIFY(!menu->actions().at(6)->icon().isNull());
}

void TestTrayMenu::submenusByKindAndName()
{
    Monitor &monitor = Monitor::instance();
    // Added as b, a, B and expected as B, a, b: the order is by character code, where B (66) comes
    // before a (97) and b (98). Sorting without regard to case would put a first.
    monitor.shortcuts().append(new TestShortcut(Shortcut::Http, QStringLiteral("b"), &starts));
    monitor.shortcuts().append(new TestShortcut(Shortcut::Http, QStringLiteral("a"), &starts));
    monitor.shortcuts().append(new TestShortcut(Shortcut::Direct, QStringLiteral("Z"), &starts));
    monitor.shortcuts().append(new TestShortcut(Shortcut::Http, QStringLiteral("B"), &starts));
    // Refilled on the next turn of the event loop.
    QTRY_COMPARE(titles(monitor.httpSubMenu()), (QStringList{"B", "a", "b"}));
    QCOMPARE(titles(monitor.directSubMenu()), QStringList{"Z"});
    QVERIFY(monitor.directSubMenu()->isEnabled());
    QVERIFY(monitor.httpSubMenu()->isEnabled());
    QVERIFY(!monitor.localSubMenu()->isEnabled());
    QVERIFY(titles(monitor.localSubMenu()).isEmpty());
}

void TestTrayMenu::entryStartsItsShortcut()
{
    Monitor &monitor = Monitor::instance();
    QTRY_COMPARE(monitor.directSubMenu()->actions().size(), 1);
    QAction *entry = monitor.directSubMenu()->actions().first();
    QCOMPARE(monitor.trayShortcut(entry)->name(), QStringLiteral("Z"));
    // Reset so that the count of 1 below can come only from this trigger.
    starts = 0;
    entry->trigger();
    QCOMPARE(starts, 1);
    // Entries without a shortcut start nothing.
    monitor.on_m_SystemTrayMenu_triggered(monitor.trayMenu()->actions().at(3));
    QCOMPARE(starts, 1);
}

void TestTrayMenu::clicksShowTheWindows()
{
    Monitor &monitor = Monitor::instance();
    QVERIFY(monitor.windows().isEmpty());
    monitor.on_m_SystemTrayIcon_activated(QSystemTrayIcon::Context);
    QVERIFY(monitor.windows().isEmpty());
    monitor.on_m_SystemTrayIcon_activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(monitor.windows().size(), 1);
    QVERIFY(monitor.windows().first()->isVisible());
    // With one window open already, these reasons must not add a second.
    for (auto reason :
         {QSystemTrayIcon::Trigger, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        monitor.on_m_SystemTrayIcon_activated(reason);
    QCOMPARE(monitor.windows().size(), 1);
    // Leaves the window list empty for defaultParent.
    delete monitor.windows().first();
}

void TestTrayMenu::hideOrShow()
{
    Monitor &monitor = Monitor::instance();
    MOX first, second;
    first.show();
    second.showMinimized();
    QTRY_VERIFY(second.isMinimized());
    // One minimized window is enough for the call to bring up both. With both up the next call
    // hides them, and with both hidden the third shows them again.
    monitor.hideOrShowRegisteredMOX();
    QTRY_VERIFY(!second.isMinimized());
    QVERIFY(first.isVisible() && second.isVisible());
    monitor.hideOrShowRegisteredMOX();
    QVERIFY(!first.isVisible() && !second.isVisible());
    monitor.hideOrShowRegisteredMOX();
    QVERIFY(first.isVisible() && second.isVisible());
}

void TestTrayMenu::defaultParent()
{
    Monitor &monitor = Monitor::instance();
    QVERIFY(monitor.windows().isEmpty());
    QWidget *parent = monitor.currentParentWidget();
    QCOMPARE(parent->objectName(), QStringLiteral("MonitorDefaultParent"));
    // The second call must return the same widget, not make another.
    QCOMPARE(monitor.currentParentWidget(), parent);
    QVERIFY(!parent->isVisible());
}

MOX_ISOLATED_TEST_MAIN(TestTrayMenu, QApplication)

#include "tst_traymenu.moc"
