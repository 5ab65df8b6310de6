// Top menus on real menu bars: application and per-window copies, the
// mnemonic rule, shortcuts shown but not taken, entries performing in their
// window, and the "items" property as the oracle of every copy.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "view/actions/ntopmenu.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenugroup.h"
#include "view/widget/wtopmenugroup.h"

#include <QMenuBar>
#include <QtTest>

namespace {

struct MenuApp : PanelApp
{
    NodePointer topMenu(const NodePointer &parent, int id) { return make(parent, id, u"TopMenu"); }
    NodePointer group(const NodePointer &parent, int id, const QString &text)
    {
        return make(parent, id, u"TopMenuGroup", {{aui::attr::text, text}});
    }
    // The name is what ties an entry to an action, the text is what the menu shows. A null key
    // leaves acceleratorName off the node altogether, so such an entry has no accelerator
    // attribute to begin with.
    NodePointer command(const NodePointer &parent, int id, const QString &name, const QString &text,
                        const QString &key = QString())
    {
        QList<QPair<const char *, QString>> attributes{{aui::attr::name, name},
                                                       {aui::attr::text, text}};
        // Tests for null, not for empty: a caller passing an empty but non-null string still gets
        // the attribute, with an empty value.
        if (!key.isNull())
            attributes.append({aui::attr::acceleratorName, key});
        return make(parent, id, u"TopMenuCommand", attributes);
    }
    // Builds the top menu as the render pass does.
    void render(const NodePointer &menu)
    {
        // The nodes are built first, then both install steps run whatever the menu's parent is. A
        // test can therefore render an application menu and a window's own menu through the same
        // call.
        build(menu);
        view->installTopMenus();
        NTopMenu::installOwnTopMenus(view);
    }
};

// The cast is unchecked, so the node must come from group(); a command or separator node here
// would be undefined behaviour.
NTopMenuGroup *asGroup(const NodePointer &node)
{
    return static_cast<NTopMenuGroup *>(node.get());
}

// Reads the copy of a group's menu that belongs to one window. A missing copy gives "(none)",
// while a menu that exists but has lost its entries gives an empty string, so the tests can tell
// the two apart.
QString itemsOf(const NodePointer &group, NWindow *window)
{
    auto *menu = qobject_cast<WTopMenuGroup *>(asGroup(group)->menuOf(NodePointer(window)));
    return menu ? menu->property("items").toString() : QStringLiteral("(none)");
}

// Collects the titles in bar order with their mnemonic markers, for example "F&ormat". The
// window's widget must be a WMainWindow, because the result of the cast is used directly.
QStringList menuBarTitles(NWindow *window)
{
    QStringList titles;
    auto *main = qobject_cast<WMainWindow *>(window->widget());
    for (QAction *action : main->menuBar()->actions())
        titles << action->text();
    return titles;
}

} // namespace

class TestTopMenus : public QObject
{
    Q_OBJECT

private slots:
    void mnemonics_data();
    void mnemonics();
    void applicationMenusInEveryWindow();
    void shortcutShownNotTaken();
    void emptiedAcceleratorLeavesTheShortcut();
    void entryPerformsInItsWindow();
    void hiddenAndActive();
    void removedWhileBuilt();
    void formTopMenuIsTheWindowsOwn();
    void newOwnTopMenuDropsThePrevious();
    void removedNodesLeaveTheViewsLists();
    void removedWhileItsMenuIsOpen();
};

// Each row lists sibling group titles in tree order and the titles expected on the bar. Letters
// are handed out from left to right, so the order of the texts within a row matters.
void TestTopMenus::mnemonics_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    // "File" comes first and takes F; "Format" finds F gone and moves on to its second letter, o.
    QTest::newRow("File Format") << QStringList{"File", "Format"}
                                 << QStringList{"&File", "F&ormat"};
    // a goes to the first text and b to the second. "a b" then has nothing left but the space,
    // which is no candidate, so it stays unmarked.
    QTest::newRow("every letter taken")
        << QStringList{"ab", "ba", "a b"} << QStringList{"&ab", "&ba", "a b"};
    // A marker written in the text is kept even if it repeats a letter: both titles end up with F.
    QTest::newRow("own marker kept")
        << QStringList{"File", "&Fill"} << QStringList{"&File", "&Fill"};
    // A single letter that is already taken leaves the second title without a marker, as there is
    // no further letter to fall back on.
    QTest::newRow("one character") << QStringList{"X", "X"} << QStringList{"&X", "X"};
}

void TestTopMenus::mnemonics()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    QList<NodePointer> groups;
    for (int i = 0; i < texts.size(); ++i)
        groups << app.group(menu, 11 + i, texts.at(i));
    // Rendering waits until the whole row of groups is in the tree, so the titles compete for
    // letters within one build.
    app.render(menu);
    QCOMPARE(menuBarTitles(w1), expected);
}

// Follows one application menu through two windows: equal copies at first, then an entry removed,
// a window removed, and an entry added to what is left.
void TestTopMenus::applicationMenusInEveryWindow()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    app.command(file, 12, QStringLiteral("open"), QStringLiteral("Open"));
    const NodePointer save =
        app.command(file, 13, QStringLiteral("save"), QStringLiteral("Save &As"));
    app.make(file, 14, u"TopMenuSeparator");
    app.command(file, 15, QStringLiteral("other"), QStringLiteral("Other"));
    app.render(menu);
    // Open takes O, "Save &As" keeps its own A, and Other skips the taken O for t. The separator
    // shows up as the word SEPARATOR between the bars.
    const QString expected = QStringLiteral("&Open|Save &As|SEPARATOR|O&ther");
    QCOMPARE(itemsOf(file, w1), expected);
    QCOMPARE(itemsOf(file, w2), expected);
    QCOMPARE(menuBarTitles(w1), QStringList{QStringLiteral("&File")});
    QCOMPARE(menuBarTitles(w2), QStringList{QStringLiteral("&File")});

    // The runtime removes one entry: gone from both copies.
    save->removeFromTree();
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Open|SEPARATOR|O&ther"));
    QCOMPARE(itemsOf(file, w2), QStringLiteral("&Open|SEPARATOR|O&ther"));
    // One window goes; the other keeps working.
    NodePointer(w1)->removeFromTree();
    QCOMPARE(itemsOf(file, w2), QStringLiteral("&Open|SEPARATOR|O&ther"));
    // A later entry is appended in the remaining window.
    const NodePointer late = app.command(file, 16, QStringLiteral("late"), QStringLiteral("Late"));
    // Builds just the new node, without another render(), so the menu that already exists has to
    // pick the entry up by itself.
    MenuApp::build(late);
    // Letters of existing entries are not dealt again: Other keeps its t, and Late gets the free
    // L.
    QCOMPARE(itemsOf(file, w2), QStringLiteral("&Open|SEPARATOR|O&ther|&Late"));
}

void TestTopMenus::shortcutShownNotTaken()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    const NodePointer save = app.command(file, 12, QStringLiteral("save"), QStringLiteral("Save"),
                                         QStringLiteral("control-s"));
    app.render(menu);
    // The action is looked up per window, since a command has a separate copy in each window that
    // shows it.
    QAction *entry = static_cast<NTopMenuCommand *>(save.get())->actionOf(NodePointer(w1));
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Qt fires a shortcut of this context only while a widget carrying the action has the focus.
    // The entry can thus display Ctrl+S without claiming the key for the whole window.
    QCOMPARE(entry->shortcutContext(), Qt::WidgetShortcut);
}

void TestTopMenus::emptiedAcceleratorLeavesTheShortcut()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    const NodePointer save =
        app.command(file, 12, QStringLiteral("save"), QStringLiteral("Save"), QStringLiteral("F5"));
    app.render(menu);
    QAction *entry = static_cast<NTopMenuCommand *>(save.get())->actionOf(NodePointer(w1));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
    // A null value is stored as the new accelerator name. The key shown before, F5, is expected to
    // stay rather than be cleared.
    MenuApp::change(save, aui::attr::acceleratorName, QString());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
    // A new name gives its key again.
    MenuApp::change(save, aui::attr::acceleratorName, QStringLiteral("f6"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F6));
}

// Both windows have a dialog with an action named "save", under ids 6 and 8, so the name alone
// does not say which one has to run. The window that shows the entry decides.
void TestTopMenus::entryPerformsInItsWindow()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    for (auto [window, dialogId, actionId] : {std::tuple{w1, 5, 6}, std::tuple{w2, 7, 8}}) {
        const NodePointer dialog = app.dialog(NodePointer(window), dialogId, true);
        app.action(dialog, actionId, QStringLiteral("save"));
        MenuApp::build(dialog);
    }
    const NodePointer own = app.topMenu(NodePointer(w1), 10);
    const NodePointer file = app.group(own, 11, QStringLiteral("File"));
    const NodePointer save = app.command(file, 12, QStringLiteral("save"), QStringLiteral("Save"));
    app.render(own);
    // The result is dropped on purpose: what the next call returns should come from trigger()
    // alone.
    app.taken();
    static_cast<NTopMenuCommand *>(save.get())->actionOf(NodePointer(w1))->trigger();
    // idRef 6 is the action in the dialog of w1; an 8 here would mean that the entry had reached
    // into w2.
    QCOMPARE(app.taken(), QStringLiteral("{ActionEvent 0{{idRef \"6\"}}}"));
    QVERIFY(!asGroup(file)->actionOf(NodePointer(w2)));
}

// Steps through the combinations of hidden and active. The order of the changes matters, because
// an active value that arrives while the entry is hidden does not enable it.
void TestTopMenus::hiddenAndActive()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    const NodePointer save = app.command(file, 12, QStringLiteral("save"), QStringLiteral("Save"));
    app.render(menu);
    MenuApp::change(save, aui::attr::uActive, QStringLiteral("0"));
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Save!disabled"));
    MenuApp::change(save, aui::attr::hidden, QStringLiteral("1"));
    // Active goes back to 1 while the entry is hidden, and the expected text still carries
    // "!disabled" next to "!hidden".
    MenuApp::change(save, aui::attr::uActive, QStringLiteral("1"));
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Save!hidden!disabled"));
    MenuApp::change(save, aui::attr::hidden, QStringLiteral("0"));
    // Stays disabled until the next active value.
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Save!disabled"));
    MenuApp::change(save, aui::attr::uActive, QStringLiteral("1"));
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Save"));
    // The mnemonic follows the new text. S can be used again because the entry's own earlier
    // letter does not count against it.
    MenuApp::change(save, aui::attr::text, QStringLiteral("Store"));
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Store"));
}

void TestTopMenus::removedWhileBuilt()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    const NodePointer sub = app.group(file, 12, QStringLiteral("Sub"));
    app.command(sub, 13, QStringLiteral("deep"), QStringLiteral("Deep"));
    app.render(menu);
    // A nested group appears in its parent's list by title only; its own entries are read through
    // the nested menu.
    QCOMPARE(itemsOf(file, w1), QStringLiteral("&Sub"));
    QCOMPARE(itemsOf(sub, w1), QStringLiteral("&Deep"));
    sub->removeFromTree();
    // An empty string and not "(none)": the File menu stays in place after its last entry is gone.
    QCOMPARE(itemsOf(file, w1), QString());
    menu->removeFromTree();
    // Polled, because the titles may leave the bar only once the event loop has run.
    QTRY_VERIFY(qobject_cast<WMainWindow *>(w1->widget())->menuBar()->actions().isEmpty());
}

// A TopMenu inside a Form of a window is that window's own.
void TestTopMenus::formTopMenuIsTheWindowsOwn()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    // The Form sits between the window and the menu, so the owning window has to be found further
    // up than the direct parent.
    const NodePointer form =
        app.make(NodePointer(w1), 5, u"Form", {{aui::attr::name, QStringLiteral("f")}});
    const NodePointer menu = app.topMenu(form, 10);
    const NodePointer edit = app.group(menu, 11, QStringLiteral("Edit"));
    app.command(edit, 12, QStringLiteral("copy"), QStringLiteral("Copy"));
    app.render(menu);
    QCOMPARE(menuBarTitles(w1), QStringList{QStringLiteral("&Edit")});
    QCOMPARE(itemsOf(edit, w1), QStringLiteral("&Copy"));
    QCOMPARE(menuBarTitles(w2), QStringList());
    QVERIFY(NTopMenu::ownTopMenuOf(NodePointer(w1)) == menu.get());
}

// A window shows one own top menu: the latest one created.
void TestTopMenus::newOwnTopMenuDropsThePrevious()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer first = app.topMenu(NodePointer(w1), 10);
    const NodePointer file = app.group(first, 11, QStringLiteral("File"));
    app.render(first);
    QCOMPARE(menuBarTitles(w1), QStringList{QStringLiteral("&File")});
    const NodePointer second = app.topMenu(NodePointer(w1), 20);
    app.group(second, 21, QStringLiteral("Edit"));
    app.render(second);
    // The old title may go after the new one has come, so the bar is polled until it shows Edit
    // alone.
    QTRY_COMPARE(menuBarTitles(w1), QStringList{QStringLiteral("&Edit")});
    // The first menu is still in the tree at this point, yet its group no longer has an action in
    // the window.
    QVERIFY(!asGroup(file)->actionOf(NodePointer(w1)));
    // The dropped one going later leaves the new one alone.
    first->removeFromTree();
    QCOMPARE(menuBarTitles(w1), QStringList{QStringLiteral("&Edit")});
    QVERIFY(NTopMenu::ownTopMenuOf(NodePointer(w1)) == second.get());
    second->removeFromTree();
    QTRY_COMPARE(menuBarTitles(w1), QStringList());
    QVERIFY(!NTopMenu::ownTopMenuOf(NodePointer(w1)));
}

// Nothing of the View keeps a removed window or top menu alive.
void TestTopMenus::removedNodesLeaveTheViewsLists()
{
    MenuApp app;
    app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    // A QPointer turns null when its object is destroyed and holds no reference itself, so it can
    // show that a node is really gone.
    QPointer<QObject> window = w2;
    QPointer<QObject> shared;
    QPointer<QObject> own;
    {
        // menu and ownMenu are references too. The inner block ends their lifetime before the
        // checks for null, which could not succeed while they exist.
        const NodePointer menu = app.topMenu(app.ui, 10);
        app.group(menu, 11, QStringLiteral("File"));
        app.render(menu);
        const NodePointer ownMenu = app.topMenu(NodePointer(w2), 20);
        app.group(ownMenu, 21, QStringLiteral("Edit"));
        app.render(ownMenu);
        // The application menu stands before the window's own menu on the bar.
        QCOMPARE(menuBarTitles(w2),
                 (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit")}));
        shared = menu.get();
        own = ownMenu.get();
        // The own menu is a child of w2 and leaves together with it; the application menu has to
        // remain in the view's list.
        NodePointer(w2)->removeFromTree();
        QCOMPARE(app.view->topMenus(), QList<NodePointer>{menu});
        menu->removeFromTree();
        QVERIFY(app.view->topMenus().isEmpty());
    }
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(own.isNull());
    QTRY_VERIFY(shared.isNull());
    // A window made afterwards gets nothing of the removed menu.
    NWindow *w3 = app.styledWindow(3, QStringLiteral("w3"), {});
    app.view->installTopMenus();
    QCOMPARE(menuBarTitles(w3), QStringList());
}

// The runtime takes entries and groups away while their menu is open.
void TestTopMenus::removedWhileItsMenuIsOpen()
{
    MenuApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer menu = app.topMenu(app.ui, 10);
    const NodePointer file = app.group(menu, 11, QStringLiteral("File"));
    const NodePointer sub = app.group(file, 12, QStringLiteral("Sub"));
    const NodePointer deep = app.command(sub, 13, QStringLiteral("deep"), QStringLiteral("Deep"));
    app.command(file, 14, QStringLiteral("save"), QStringLiteral("Save"));
    app.render(menu);
    QPointer<QMenu> open = asGroup(file)->menuOf(NodePointer(w1));
    QPointer<QMenu> nested = asGroup(sub)->menuOf(NodePointer(w1));
    // popup() returns at once, unlike exec(), so the test can go on changing the tree while the
    // menu is on screen.
    open->popup(QPoint(10, 10));
    QTRY_VERIFY(open->isVisible());
    nested->popup(QPoint(40, 40));
    QTRY_VERIFY(nested->isVisible());
    deep->removeFromTree();
    // Removing the last entry empties the open submenu but does not delete it; that happens when
    // its group is removed.
    QCOMPARE(itemsOf(sub, w1), QString());
    sub->removeFromTree();
    QTRY_VERIFY(nested.isNull());
    // The entry keeps the letter it took beside Sub.
    QCOMPARE(itemsOf(file, w1), QStringLiteral("S&ave"));
    menu->removeFromTree();
    QTRY_VERIFY(open.isNull());
    QTRY_COMPARE(menuBarTitles(w1), QStringList());
}

// Menus and main windows are widgets, so the tests need a QApplication.
MOX_ISOLATED_TEST_MAIN(TestTopMenus, QApplication)
#include "tst_topmenus.moc"
