// Actions of one application: accelerator names against real key presses,
// filing and resolution at the ActionManager, performing for triggers, the
// context menu, local actions and idle actions.
#include "../../common/isolatedhome.h"
#include "../actionapp.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/actionnode.h"
#include "view/actions/nidleaction.h"
#include "view/actions/nlocalaction.h"
#include "view/nodes/nform.h"
#include "view/nodes/nuserinterface.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Joins the ids with spaces in list order, so one string comparison checks both which actions a
// list holds and their order. Actions 3 and 4 give "3 4"; an empty list gives an empty string.
QString ids(const QList<ActionNodePointer> &list)
{
    QStringList out;
    for (const ActionNodePointer &action : list)
        out << QString::number(action->id());
    return out.join(QLatin1Char(' '));
}

// Window 1 "w" and its active Dialog 2, where a test's actions go.
std::pair<NodePointer, NodePointer> windowAndDialog(ActionApp &app)
{
    const NodePointer window = app.window(1, QStringLiteral("w"));
    return {window, app.dialog(window, 2)};
}

} // namespace

// Each slot builds its own ActionApp, so no node, queue or timer is carried from one test to the
// next. A slot ending in _data fills the table for the slot of the same name, which Qt Test then
// runs once per row. The usual path is to make nodes, build them into widgets, drive the manager,
// a widget or a node, and then compare node state or the text that flushed() returns for the
// queued events.
class TestActions : public QObject
{
    Q_OBJECT

private slots:
    void canonicalNames_data();
    void canonicalNames();
    void keyPressesMatchDeclaredNames_data();
    void keyPressesMatchDeclaredNames();
    void keySequences_data();
    void keySequences();

    void findActionByWindow();
    void findActionByAccelerator();
    void registeringTwiceFilesOnce();
    void removedUnnamedActionIsNeverFound();
    void changeAccelerator();
    void perform_data();
    void perform();
    void updateViewActiveStates();
    void contextMenuOfALineEdit();

    void dialogGetsItsLocalActions();
    void availabilityInOneZeroPass();
    void updateReachesEveryFiledName();
    void nextFieldSendsTabWithoutNode();
    void localPerformAnswersWhetherItDid();
    void interruptRunsByNameOnly();
    void actionDefaultListsClearOnlyThemselves();
    void keptFormIsFoundAgain();
    void clipboardActionsActOnTheCurrentField();
    void autoNextSendsOneTab();

    void idleTimeout_data();
    void idleTimeout();
    void idleRestartsOnlyOnItsOwnViewsInput();
    void idleEveryInputRestartsTheCountdown();
    void idleNeverFiresWithEventsQueued();
    void heldBackWhileADialogIsOpen_data();
    void heldBackWhileADialogIsOpen();
    void timerActionIsPeriodicAndStopsAtZero();
};

// --- accelerator names ---

void TestActions::canonicalNames_data()
{
    // The column names and types have to match the QFETCH calls in canonicalNames(), since Qt Test
    // looks them up by name while running.
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("canonical");
    // The first three rows write the same key in different order and case and expect one result:
    // upper case, the words in alphabetical order, a dash after each word. "F5-SHIFT-CONTROL" thus
    // becomes CONTROL-, F5-, SHIFT-.
    QTest::newRow("lower case") << "control-shift-f5"
                                << "CONTROL-F5-SHIFT-";
    QTest::newRow("modifiers first") << "SHIFT-CONTROL-F5"
                                     << "CONTROL-F5-SHIFT-";
    QTest::newRow("key first") << "F5-SHIFT-CONTROL"
                               << "CONTROL-F5-SHIFT-";
    // The key word has no fixed place in the result: C sorts before CONTROL, while F5 in the rows
    // above sorts after it.
    QTest::newRow("letter") << "CONTROL-C"
                            << "C-CONTROL-";
    // The empty word between the two dashes is dropped, so this gives the same name as
    // "CONTROL-C".
    QTest::newRow("empty word") << "CONTROL--C"
                                << "C-CONTROL-";
    QTest::newRow("backtab") << "SHIFT-TAB"
                             << "SHIFT-TAB-";
    // RETURN and ENTER stay two different names, so an action declared for one does not answer to
    // the other.
    QTest::newRow("return") << "RETURN"
                            << "RETURN-";
    QTest::newRow("enter") << "enter"
                           << "ENTER-";
    QTest::newRow("escape") << "ESCAPE"
                            << "ESCAPE-";
    QTest::newRow("page down") << "CONTROL-NEXT"
                               << "CONTROL-NEXT-";
    QTest::newRow("minus") << "ALT-MINUS"
                           << "ALT-MINUS-";
    QTest::newRow("function key 12") << "f12"
                                     << "F12-";
    // Empty text means no accelerator and stays empty. Text that has dashes but no word is a
    // different case and gives the fixed name UNKNOWNACCELERATOR, as the next two rows show.
    QTest::newRow("empty text") << ""
                                << "";
    QTest::newRow("only a dash") << "-"
                                 << "UNKNOWNACCELERATOR";
    QTest::newRow("two dashes") << "--"
                                << "UNKNOWNACCELERATOR";
    // No function key 0: the word is read as Qt key-sequence text, which
    // knows none, so it stays as written.
    QTest::newRow("F0") << "F0"
                        << "F0-";
}

void TestActions::canonicalNames()
{
    QFETCH(QString, declared);
    QFETCH(QString, canonical);
    QCOMPARE(canonicalAcceleratorName(declared), canonical);
    // Cached: the same answer again.
    QCOMPARE(canonicalAcceleratorName(declared), canonical);
}

void TestActions::keyPressesMatchDeclaredNames_data()
{
    // Key and modifiers travel through the table as plain int; keyPressesMatchDeclaredNames()
    // turns the modifiers back into Qt flags when it builds the event.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("declared");
    QTest::newRow("Control+Shift+F5")
        << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier) << ""
        << "control-shift-f5";
    // Qt reports Shift+Tab with the key code Key_Backtab, so the name has to be brought back to
    // TAB plus SHIFT or a declared SHIFT-TAB would not match the key press.
    QTest::newRow("Shift+Tab arrives as Backtab")
        << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
        << "SHIFT-TAB";
    // With Control held the event's text is the control character 0x03 and not "c", so the text
    // cannot serve as the key's name as it stands.
    QTest::newRow("Control+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03"
                               << "CONTROL-C";
    QTest::newRow("a letter typed") << int(Qt::Key_A) << 0 << "a"
                                    << "A";
    // Return here and Enter in the next row both carry "\r" as text, so the key code has to tell
    // them apart.
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r"
                            << "RETURN";
    // The numeric pad's Enter arrives with KeypadModifier set. That flag must not add a word to
    // the name, because the declared side is just "ENTER-".
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r"
                           << "ENTER";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b"
                            << "ESCAPE";
    // Page Up is declared as PRIOR, the counterpart of NEXT for Page Down in the other tables.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << ""
                             << "PRIOR";
    QTest::newRow("Control+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << ""
                                    << "CONTROL-INSERT";
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << ""
                              << "alt-down";
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << " "
                           << "SPACE";
}

void TestActions::keyPressesMatchDeclaredNames()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, declared);
    const QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    // Both sides have to agree on word order and on the trailing dash, since they are compared as
    // whole strings. Upper-casing is applied to the key press alone; the canonical name has to be
    // in upper case already.
    QCOMPARE(ControllerUI::keyName(&press).toUpper(), canonicalAcceleratorName(declared));
}

void TestActions::keySequences_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QKeySequence>("sequence");
    // The words are translated one by one into Qt's own codes: CONTROL to Qt::CTRL, and in the
    // next row NEXT to Key_PageDown.
    QTest::newRow("Ctrl+Shift+Tab")
        << "CONTROL-SHIFT-TAB" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    QTest::newRow("Ctrl+PgDown") << "CONTROL-NEXT" << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
    QTest::newRow("Shift+Del") << "SHIFT-DELETE" << QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    QTest::newRow("F5") << "F5" << QKeySequence(Qt::Key_F5);
}

void TestActions::keySequences()
{
    QFETCH(QString, declared);
    QFETCH(QKeySequence, sequence);
    // The function takes the name as it was declared, not its canonical form.
    QCOMPARE(acceleratorKeySequence(declared), sequence);
}

// --- filing and resolution ---

void TestActions::findActionByWindow()
{
    // Three Dialogs are set up: one in each of two windows, both with an action named "accept",
    // and one directly under the user interface with "help". The equal names make the choice
    // depend on the window passed in.
    ActionApp app;
    const NodePointer w1 = app.window(1, QStringLiteral("w1"));
    const NodePointer d1 = app.dialog(w1, 2);
    const NodePointer a1 = app.action(d1, 3, QStringLiteral("accept"));
    const NodePointer w2 = app.window(4, QStringLiteral("w2"));
    const NodePointer d2 = app.dialog(w2, 5);
    const NodePointer a2 = app.action(d2, 6, QStringLiteral("accept"));
    const NodePointer outside = app.dialog(app.ui, 7);
    const NodePointer help = app.action(outside, 8, QStringLiteral("help"));
    ActionApp::build(app.ui);

    ActionManager *actions = app.actions();
    // A window finds the "accept" of its own Dialog, 3 for window 1 and 6 for window 4. With a
    // null window the action of the newer window is returned, so 6 again.
    QCOMPARE(NodePointer(actions->findAction(QStringLiteral("accept"), w1)), a1);
    QCOMPARE(NodePointer(actions->findAction(QStringLiteral("accept"), w2)), a2);
    QCOMPARE(NodePointer(actions->findAction(QStringLiteral("accept"), NodePointer())), a2);
    // Action 8 belongs to a Dialog outside any window, so it can be found from a window that has
    // no "help" of its own.
    QCOMPARE(NodePointer(actions->findAction(QStringLiteral("help"), w1)), help);
    QVERIFY(!actions->findAction(QStringLiteral("nothing"), w1));

    // The newer window goes: its action is no longer found.
    w2->removeFromTree();
    // With window 4 out of the tree, the lookup without a window falls back from action 6 to
    // action 3. A filing left behind would still return the removed node.
    QCOMPARE(NodePointer(actions->findAction(QStringLiteral("accept"), NodePointer())), a1);
}

void TestActions::findActionByAccelerator()
{
    ActionApp app;
    const NodePointer w1 = app.window(1, QStringLiteral("w1"));
    const NodePointer d1 = app.dialog(w1, 2);
    const NodePointer save = app.action(d1, 3, QStringLiteral("save"), QStringLiteral("F5"));
    // Second key of another action: acceleratorName wins over acceleratorName2.
    const NodePointer other = app.make(d1, 4, u"Action",
                                       {{aui::attr::name, QStringLiteral("other")},
                                        {aui::attr::active, QStringLiteral("1")},
                                        {aui::attr::acceleratorName2, QStringLiteral("f5")}});
    // This Dialog is made inactive, while the key F6 is still declared on its action.
    const NodePointer off = app.dialog(w1, 5, false);
    app.action(off, 6, QStringLiteral("hidden"), QStringLiteral("F6"));
    const NodePointer outside = app.dialog(app.ui, 7);
    const NodePointer global =
        app.action(outside, 8, QStringLiteral("global"), QStringLiteral("F7"));
    ActionApp::build(app.ui);

    ActionManager *actions = app.actions();
    // Lookups use the canonical name. Action 3 declared "F5" and action 4 declared "f5", and both
    // are reached through this one string.
    const QString f5 = canonicalAcceleratorName(QStringLiteral("F5"));
    QCOMPARE(NodePointer(actions->findActionByAccelerator(f5, w1)), save);
    // Inactive actions are passed over and do not block the key: once action 3 is off, the same F5
    // reaches action 4 through its second accelerator.
    save->setAttribute(aui::attr::active, QStringLiteral("0"));
    QCOMPARE(NodePointer(actions->findActionByAccelerator(f5, w1)), other);
    // An inactive Dialog hides its actions.
    QVERIFY(!actions->findActionByAccelerator(canonicalAcceleratorName(QStringLiteral("F6")), w1));
    // Outside any window: every window, and a null window matches only it.
    const QString f7 = canonicalAcceleratorName(QStringLiteral("F7"));
    QCOMPARE(NodePointer(actions->findActionByAccelerator(f7, w1)), global);
    QCOMPARE(NodePointer(actions->findActionByAccelerator(f7, NodePointer())), global);
    // Action 4 is still active on F5, yet a null window does not reach it because its Dialog sits
    // in window 1. This differs from findAction(), where a null window does match actions inside
    // windows.
    QVERIFY(!actions->findActionByAccelerator(f5, NodePointer()));
}

void TestActions::registeringTwiceFilesOnce()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer a = app.action(d, 3, QStringLiteral("accept"), QStringLiteral("F1"));
    // The spy is connected before the build, so it also records the signals the build may cause.
    // The test compares against that count instead of a fixed number.
    QSignalSpy added(app.actions(), &ActionManager::actionAdded);
    ActionApp::build(app.ui);
    const qsizetype afterBuild = added.size();
    // The second registration of a named action must neither emit actionAdded again nor add a
    // second entry to actions(). The cast holds because the node was made as an Action.
    app.actions()->registerAction(ActionNodePointer(static_cast<ActionNode *>(a.get())));
    QCOMPARE(added.size(), afterBuild);
    QCOMPARE(app.actions()->actions().count(ActionNodePointer(static_cast<ActionNode *>(a.get()))),
             1);
}

// An action without name is filed again by every registration; its removal
// must unfile all of them.
void TestActions::removedUnnamedActionIsNeverFound()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer unnamed = app.make(d, 3, u"Action",
                                         {{aui::attr::active, QStringLiteral("1")},
                                          {aui::attr::acceleratorName, QStringLiteral("F9")}});
    ActionApp::build(app.ui);
    const ActionNodePointer action(static_cast<ActionNode *>(unnamed.get()));
    app.actions()->registerAction(action);
    const QString f9 = canonicalAcceleratorName(QStringLiteral("F9"));
    // The first argument picks the index: 1 holds the names from acceleratorName, 2 those from
    // acceleratorName2. The same node stands in the list twice here, once from the build and once
    // from the explicit registration.
    QCOMPARE(app.actions()->actionsByAccelerator(1, f9).size(), 2);
    QCOMPARE(NodePointer(app.actions()->findActionByAccelerator(f9, w)), unnamed);

    unnamed->removeFromTree();
    // One removal has to take out both entries. If it stopped after the first match, F9 would
    // still resolve to a node that is no longer in the tree.
    QVERIFY(app.actions()->actionsByAccelerator(1, f9).isEmpty());
    QVERIFY(!app.actions()->findActionByAccelerator(f9, w));
}

void TestActions::changeAccelerator()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    // Both actions start without a key and get one through an attribute change after the build, so
    // the filing under the key comes from the change and not from the registration.
    const NodePointer first = app.action(d, 3, QStringLiteral("first"));
    const NodePointer second = app.action(d, 4, QStringLiteral("second"));
    ActionApp::build(app.ui);
    ActionManager *actions = app.actions();
    const QString key = canonicalAcceleratorName(QStringLiteral("CONTROL-K"));

    // The later sibling first, then the earlier one: sibling order is kept.
    second->setAttribute(aui::attr::acceleratorName, QStringLiteral("CONTROL-K"));
    first->setAttribute(aui::attr::acceleratorName, QStringLiteral("control-k"));
    // Action 4 was filed first, but the list reads "3 4": an entry is placed by its position among
    // the siblings and not by the time it was filed.
    QCOMPARE(ids(actions->actionsByAccelerator(1, key)), QStringLiteral("3 4"));
    // The same canonical name changes nothing.
    first->setAttribute(aui::attr::acceleratorName, QStringLiteral("CONTROL-K"));
    QCOMPARE(ids(actions->actionsByAccelerator(1, key)), QStringLiteral("3 4"));
    // An empty name unfiles from that index only.
    second->setAttribute(aui::attr::acceleratorName2, QStringLiteral("F2"));
    second->setAttribute(aui::attr::acceleratorName, QString());
    // Action 4 leaves index 1 when its first name becomes empty, while its entry for F2 in index 2
    // stays.
    QCOMPARE(ids(actions->actionsByAccelerator(1, key)), QStringLiteral("3"));
    QCOMPARE(ids(actions->actionsByAccelerator(2, canonicalAcceleratorName(QStringLiteral("F2")))),
             QStringLiteral("4"));
}

void TestActions::perform_data()
{
    QTest::addColumn<double>("version");
    QTest::addColumn<QString>("actionActive");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sent");
    // The two possible results differ in the id they carry: 10 is the button that triggers, 3 is
    // the Action named "accept". The id in the sent text therefore shows which of them was
    // performed.
    const QString own = QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}");
    const QString action = QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}");
    QTest::newRow("3.x, actionActive 1: the trigger's own event") << 3.2 << "1"
                                                                  << "accept" << own;
    // No Action is called "nothing", yet the event is sent, because with actionActive 1 the
    // trigger sends its own event and needs no match.
    QTest::newRow("3.x, actionActive 1 without action") << 3.2 << "1"
                                                        << "nothing" << own;
    QTest::newRow("3.x, actionActive 0: nothing runs") << 3.2 << "0"
                                                       << "accept"
                                                       << "";
    // The same button with actionActive 0 sends nothing at 3.2 but resolves its name at 2.5. The
    // unknown version, given as -1, behaves like 2.x.
    QTest::newRow("2.x, actionActive 0: by name") << 2.5 << "0"
                                                  << "accept" << action;
    QTest::newRow("unknown version: by name") << -1.0 << "0"
                                              << "accept" << action;
}

void TestActions::perform()
{
    QFETCH(double, version);
    QFETCH(QString, actionActive);
    QFETCH(QString, name);
    QFETCH(QString, sent);
    ActionApp app;
    // The version decides between the trigger's own event and a lookup by name, so it is set on
    // the View before the trigger is performed.
    app.view->setRuntimeVersion(QString(), version);
    const auto [w, d] = windowAndDialog(app);
    app.action(d, 3, QStringLiteral("accept"));
    const NodePointer form = app.make(w, 4, u"Form");
    const NodePointer grid = app.make(form, 5, u"Grid");
    const NodePointer button = app.make(
        grid, 10, u"Button", {{aui::attr::name, name}, {aui::attr::actionActive, actionActive}});
    ActionApp::build(app.ui);
    app.actions()->performAction(button);
    const QString expected =
        sent.isEmpty() ? QString() : QStringLiteral("") + sent + QStringLiteral("");
    // flushed() returns the queued events as text, so a trigger that performs nothing shows up as
    // an empty string.
    QCOMPARE(app.flushed(), expected);
}

void TestActions::updateViewActiveStates()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer accept = app.action(d, 3, QStringLiteral("accept"));
    const NodePointer form = app.make(w, 4, u"Form");
    const NodePointer grid = app.make(form, 5, u"Grid");
    const NodePointer button =
        app.make(grid, 6, u"Button", {{aui::attr::name, QStringLiteral("accept")}});
    const NodePointer orphan =
        app.make(grid, 7, u"Button", {{aui::attr::name, QStringLiteral("none")}});
    ActionApp::build(app.ui);
    ActionManager *actions = app.actions();
    // Both buttons are filed as action views, also the one whose name has no Action. It has to be
    // known to be disabled in the next step.
    QCOMPARE(actions->actionViews().size(), 2);
    actions->updateViewActiveStates();
    QVERIFY(button->widget()->isEnabled());
    QVERIFY(!orphan->widget()->isEnabled());
    // The Action itself stays active; switching off its Dialog is enough to disable the button
    // named after it.
    d->setAttribute(aui::attr::active, QStringLiteral("0"));
    actions->updateViewActiveStates();
    QVERIFY(!button->widget()->isEnabled());
    button->removeFromTree();
    // Removing a button has to clear it from the overall list and from the lookup by key. The
    // other button is untouched and remains the one entry.
    QCOMPARE(actions->actionViews().size(), 1);
    QVERIFY(actions->actionViewsByKey(QStringLiteral("1.accept")).isEmpty());
}

void TestActions::contextMenuOfALineEdit()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    // Four actions cover the cases for a menu entry: this one has a text and is visible, the next
    // is hidden, the last has no text. The first alone is expected in the menu.
    const NodePointer save = app.make(d, 3, u"Action",
                                      {{aui::attr::name, QStringLiteral("save")},
                                       {aui::attr::text, QStringLiteral("Save")},
                                       {aui::attr::acceleratorName, QStringLiteral("CONTROL-S")},
                                       {aui::attr::active, QStringLiteral("1")}});
    app.make(d, 4, u"Action",
             {{aui::attr::name, QStringLiteral("quiet")},
              {aui::attr::text, QStringLiteral("Quiet")},
              {aui::attr::hidden, QStringLiteral("1")},
              {aui::attr::active, QStringLiteral("1")}});
    app.make(
        d, 5, u"Action",
        {{aui::attr::name, QStringLiteral("textless")}, {aui::attr::active, QStringLiteral("1")}});
    ActionApp::build(app.ui);
    // Window 1 is made current before the menu is filled, because the QLineEdit below is a
    // free-standing widget that belongs to no node of the application.
    app.makeCurrent(1);

    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    // Qt hands the ownership of a standard context menu to the caller, so the unique_ptr deletes
    // it at the end of the test.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    app.actions()->populateContextMenu(menu.get());
    QCOMPARE(menu->objectName(), QStringLiteral("ostrand_popup"));
    QAction *paste = nullptr;
    QAction *copy = nullptr;
    QStringList texts;
    for (QAction *entry : menu->actions()) {
        texts << entry->text();
        // The entries are matched by the start of their text because a shortcut, and for Copy the
        // added " (Native)", may follow. Qt's own translation is used so that the match does not
        // depend on the language.
        if (entry->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = entry;
        if (entry->text().startsWith(QCoreApplication::translate("QLineEdit", "&Copy")))
            copy = entry;
    }
    QVERIFY(paste && copy);
    // The application's editpaste is not available: the entry is disabled.
    QVERIFY(!paste->isEnabled());
    QVERIFY2(copy->text().contains(QStringLiteral(" (Native)")), qPrintable(copy->text()));
    // Qt shows what follows a tab in a menu text as the shortcut, so the suffix has to stand
    // before the tab. The second half of the condition covers a text without a shortcut part.
    QVERIFY(copy->text().indexOf(QStringLiteral(" (Native)")) <
                copy->text().indexOf(QLatin1Char('\t')) ||
            copy->text().indexOf(QLatin1Char('\t')) < 0);
    QAction *last = menu->actions().last();
    QCOMPARE(last->text(), QStringLiteral("Save"));
    QCOMPARE(last->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(!texts.contains(QStringLiteral("Quiet")));
    // The separator directly before "Save" also shows that the action without text got no entry:
    // placed before "Save" it would stand here, and placed after it "Save" would not be last.
    QVERIFY(menu->actions().at(menu->actions().size() - 2)->isSeparator());
    // Triggering the entry performs the Action behind it, and the queued event carries id 3
    // without any pass through the event loop.
    last->trigger();
    QCOMPARE(app.flushed(), QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}"));
    Q_UNUSED(save)

    // An empty menu gets no separator.
    QMenu empty;
    app.actions()->populateContextMenu(&empty);
    // The single entry is "Save". With no entries before it there is nothing to separate.
    QCOMPARE(empty.actions().size(), 1);
}

// --- local actions ---

void TestActions::dialogGetsItsLocalActions()
{
    ActionApp app;
    // The interrupt action exists before any Dialog does and hangs directly under the user
    // interface. The other local actions come as children of each Dialog.
    const NodePointer interrupt = app.locals()->findLocalAction(QStringLiteral("interrupt"));
    QVERIFY(interrupt);
    QCOMPARE(interrupt->parentNode(), app.ui);
    const NodePointer w = app.window(1, QStringLiteral("w"));
    const NodePointer first = app.dialog(w, 2);
    const QList<NodePointer> locals = first->childrenByTag(aui::tag::LocalAction, false);
    QCOMPARE(locals.size(), 27);
    QCOMPARE(locals.first()->getName(), QStringLiteral("editcopy"));
    // Local actions take negative ids counting down from interrupt's -1000, which keeps them apart
    // from the positive ids the nodes get here. The first of the 27 is -1001 and the last -1027.
    QCOMPARE(locals.first()->id(), interrupt->id() - 1);
    QCOMPARE(locals.last()->getName(), QStringLiteral("prevtab"));
    QCOMPARE(locals.last()->id(), interrupt->id() - 27);
    QCOMPARE(interrupt->id(), -1000);
    // Being created does not make a local action available; they start inactive and wait for an
    // update.
    for (const NodePointer &local : locals)
        QVERIFY(!local->getActive());

    const NodePointer second = app.dialog(w, 3);
    // Both Dialogs own a node named "editcopy", and the name resolves to the one filed last. When
    // that Dialog goes, the name falls back to the node of the earlier Dialog.
    QCOMPARE(app.locals()->findLocalAction(QStringLiteral("editcopy"))->parentNode(), second);
    second->removeFromTree();
    QCOMPARE(app.locals()->findLocalAction(QStringLiteral("editcopy"))->parentNode(), first);

    // A name may carry a prefix before the dot, as in "orders.nextrow", and the part after the dot
    // is what counts. Case matters: "EditCopy" is refused, and so is "selectall.x", where the
    // local name stands before the dot.
    for (const char *name : {"editcopy", "orders.selectall", "orders.nextrow", "interrupt"})
        QVERIFY2(LocalActionManager::isLocalActionName(QString::fromLatin1(name)), name);
    for (const char *name : {"EditCopy", "copy", "selectall.x"})
        QVERIFY2(!LocalActionManager::isLocalActionName(QString::fromLatin1(name)), name);
}

void TestActions::availabilityInOneZeroPass()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    const NodePointer field = app.make(grid, 5, u"FormField",
                                       {{aui::attr::active, QStringLiteral("1")},
                                        {aui::attr::dialogType, QStringLiteral("Input")}});
    app.make(field, 6, u"Edit");
    // The button has the name of a local action and no Action node of that name exists, so its
    // enabled state has to come from the local action.
    const NodePointer button =
        app.make(grid, 7, u"Button", {{aui::attr::name, QStringLiteral("nextfield")}});
    ActionApp::build(app.ui);
    app.view->setCurrentNode(field);
    const NodePointer next = app.locals()->findLocalAction(QStringLiteral("nextfield"));
    const NodePointer copy = app.locals()->findLocalAction(QStringLiteral("editcopy"));
    QVERIFY(!next->getActive());

    // Calling the update directly takes effect at once, while the changes of selection and focus
    // below go through a timer.
    app.locals()->updateAllLocalActions();
    QVERIFY(next->getActive());
    app.locals()->hasSelection = true;
    // Two focus changes in a row leave one pending pass. The checks show that the pass is
    // scheduled and that "editcopy" has not been touched yet.
    app.locals()->setFocusNode(field);
    app.locals()->setFocusNode(field);
    QVERIFY(app.locals()->updateTimerId() != 0);
    // Nothing changes before the pass.
    QVERIFY(!copy->getActive());
    // The macro runs the event loop until the timer id is back to 0, which marks the pass as done.
    QTRY_COMPARE(app.locals()->updateTimerId(), 0);
    QVERIFY(copy->getActive());
    QVERIFY(next->getActive());
    // The button named like the local action follows it.
    QVERIFY(button->widget()->isEnabled());
    // The Form holds one plain Edit field and no array, so moving by rows and rich text formatting
    // stay unavailable even though a field is current.
    QVERIFY(!app.locals()->findLocalAction(QStringLiteral("nextrow"))->getActive());
    QVERIFY(!app.locals()->findLocalAction(QStringLiteral("richtextbold"))->getActive());
    // An inactive Dialog takes its local actions with it at the next pass, although field and
    // selection are unchanged.
    d->setAttribute(aui::attr::active, QStringLiteral("0"));
    app.locals()->updateAllLocalActions();
    QVERIFY(!next->getActive());
    QVERIFY(!copy->getActive());
}

// A pass updates the last node filed under each name, whatever was filed
// and removed before it.
void TestActions::updateReachesEveryFiledName()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    const NodePointer field = app.make(grid, 5, u"FormField",
                                       {{aui::attr::active, QStringLiteral("1")},
                                        {aui::attr::dialogType, QStringLiteral("Input")}});
    app.make(field, 6, u"Edit");
    ActionApp::build(app.ui);
    app.view->setCurrentNode(field);
    LocalActionManager *locals = app.locals();
    const QString next = QStringLiteral("nextfield");
    const NodePointer filed = locals->findLocalAction(next);
    const NodePointer previous = locals->findLocalAction(QStringLiteral("prevfield"));
    QVERIFY(filed && previous && !filed->getActive() && !previous->getActive());

    // Gone, filed again, then a second one on top of it.
    locals->removeLocalAction(filed);
    QVERIFY(!locals->findLocalAction(next));
    // The pass must skip the removed node and still reach the other names: "nextfield" stays
    // inactive while "prevfield" becomes active.
    locals->updateAllLocalActions();
    QVERIFY(!filed->getActive());
    QVERIFY(previous->getActive());
    // Two nodes are filed under one name. The later one answers to it and is updated; the earlier
    // one is left as it is until it takes the name back.
    const NodePointer again = locals->addLocalAction(next, d, QString(), QString());
    const NodePointer top = locals->addLocalAction(next, d, QString(), QString());
    QCOMPARE(locals->findLocalAction(next), top);
    locals->updateAllLocalActions();
    QVERIFY(top->getActive());
    QVERIFY(!again->getActive());
    // The one below takes the name back; with both gone the name is gone.
    locals->removeLocalAction(top);
    locals->updateAllLocalActions();
    QVERIFY(again->getActive());
    locals->removeLocalAction(again);
    QVERIFY(!locals->findLocalAction(next));
    d->setAttribute(aui::attr::active, QStringLiteral("0"));
    // The removed node keeps its last state. This pass switches "prevfield" off with its Dialog,
    // but "again" is no longer filed and still reads active.
    locals->updateAllLocalActions();
    QVERIFY(!previous->getActive());
    QVERIFY(again->getActive());
}

void TestActions::nextFieldSendsTabWithoutNode()
{
    ActionApp app;
    const NodePointer w = app.window(1, QStringLiteral("w"));
    app.dialog(w, 2);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    const NodePointer field = app.make(grid, 5, u"FormField",
                                       {{aui::attr::active, QStringLiteral("1")},
                                        {aui::attr::dialogType, QStringLiteral("Input")}});
    app.make(field, 6, u"Edit");
    ActionApp::build(app.ui);
    app.view->setCurrentNode(field);
    // The local actions are updated first, because one that is inactive does nothing when
    // performed.
    app.locals()->updateAllLocalActions();
    app.view->controllerUI()->performAction(QStringLiteral("nextfield"), w);
    // The event carries the key name and no idRef, so the runtime is told of a Tab and not of an
    // action node.
    QCOMPARE(app.flushed(), QStringLiteral("{KeyEvent 0{{keyName \"Tab\"}}}"));
    app.view->controllerUI()->performAction(QStringLiteral("prevfield"), w);
    // Reading the queue with flushed() also empties it, which is why the Tab from the step before
    // does not appear here.
    QCOMPARE(app.flushed(), QStringLiteral("{KeyEvent 0{{keyName \"Shift-Tab\"}}}"));
}

void TestActions::localPerformAnswersWhetherItDid()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    ActionApp::build(app.ui);
    auto *row = dynamic_cast<NLocalAction *>(
        app.locals()->findLocalAction(QStringLiteral("nextrow")).get());
    auto *copy = dynamic_cast<NLocalAction *>(
        app.locals()->findLocalAction(QStringLiteral("editcopy")).get());
    QVERIFY(row && copy);
    // Inactive: nothing done.
    QVERIFY(!copy->perform());
    // The active attribute is written directly, so this test does not depend on what an
    // availability pass would decide for a Form with no nodes in it.
    row->setAttributeWithoutCheck(aui::attr::active, QStringLiteral("1"), true);
    copy->setAttributeWithoutCheck(aui::attr::active, QStringLiteral("1"), true);
    // Performed, though no array is there to move.
    QVERIFY(row->perform());
    QVERIFY(copy->perform());
    // The action's own active attribute is still 1, but an inactive Dialog is enough to make
    // perform() refuse.
    d->setAttribute(aui::attr::active, QStringLiteral("0"));
    QVERIFY(!copy->perform());
}

void TestActions::interruptRunsByNameOnly()
{
    ActionApp app;
    const NodePointer w = app.window(1, QStringLiteral("w"));
    app.dialog(w, 2);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    const NodePointer button = app.make(grid, 5, u"Button",
                                        {{aui::attr::name, QStringLiteral("Interrupt")},
                                         {aui::attr::actionActive, QStringLiteral("0")}});
    ActionApp::build(app.ui);
    // The runtime is busy: the interrupt action is available.
    app.ui->setAttribute(aui::attr::runtimeStatus, QStringLiteral("processing"));
    // The name is passed explicitly and in lower case. The button's own name is "Interrupt", which
    // differs from the local action's name by its capital letter.
    app.actions()->performAction(button, QStringLiteral("interrupt"));
    // The interrupt is counted at the connection itself, and it arrives once.
    QCOMPARE(app.connection.interrupts, 1);
}

// A newer list replaced the first: removing the first keeps the newer one.
void TestActions::actionDefaultListsClearOnlyThemselves()
{
    ActionApp app;
    const NodePointer first = app.make(app.ui, 1, u"ActionDefaultList");
    // A list directly under the user interface becomes the View's list, and a later one takes its
    // place. Removing a list may clear the reference only while it still points to that list.
    QCOMPARE(app.view->actionDefaultList(), first);
    const NodePointer second = app.make(app.ui, 2, u"ActionDefaultList");
    QCOMPARE(app.view->actionDefaultList(), second);
    first->removeFromTree();
    QCOMPARE(app.view->actionDefaultList(), second);
    second->removeFromTree();
    QVERIFY(!app.view->actionDefaultList());

    const NodePointer w = app.window(3, QStringLiteral("w"));
    const NodePointer form = app.make(w, 4, u"Form");
    const NodePointer own = app.make(form, 5, u"ActionDefaultList");
    app.make(own, 6, u"ActionDefault",
             {{aui::attr::name, QStringLiteral("editcopy")},
              {aui::attr::acceleratorName, QStringLiteral("control-k")}});
    auto *nform = dynamic_cast<NForm *>(form.get());
    QCOMPARE(nform->actionDefaultList(), own);
    // A list inside a Form is kept by the Form. The View's own reference stays empty, so the two
    // levels do not mix.
    QVERIFY(!app.view->actionDefaultList());
    QCOMPARE(app.view->findActionDefault(QStringLiteral("editcopy"), form)->id(), 6);
    // An ActionDefault gives the local action its key.
    const NodePointer d = app.dialog(w, 7);
    ActionApp::build(app.ui);
    auto *copy = dynamic_cast<NLocalAction *>(
        app.locals()->findLocalAction(QStringLiteral("editcopy")).get());
    // getAcceleratorName() returns the name as the ActionDefault wrote it, while
    // defaultAccelerator() gives it in upper case. The ActionDefault sets no second key, so
    // "CONTROL-INSERT" remains from the local action's own defaults.
    QCOMPARE(copy->getAcceleratorName(), QStringLiteral("control-k"));
    QCOMPARE(copy->defaultAccelerator(), QStringLiteral("CONTROL-K"));
    QCOMPARE(copy->getAcceleratorName2(), QStringLiteral("CONTROL-INSERT"));
    Q_UNUSED(d)
}

// The Form an action keeps is found again once it left the tree.
void TestActions::keptFormIsFoundAgain()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer a = app.action(d, 3, QStringLiteral("accept"));
    const NodePointer oldForm = app.make(w, 4, u"Form");
    ActionApp::build(app.ui);
    // The first lookup matters for the test: it gives the action a Form to keep, which the
    // following removal then makes outdated.
    QCOMPARE(a->form(), oldForm);
    oldForm->removeFromTree();
    const NodePointer newForm = app.make(w, 5, u"Form");
    ActionApp::build(newForm);
    QCOMPARE(a->form(), newForm);
}

// Makes a FormField open for input with an Edit inside it. The Edit takes id + 1, so a caller must
// leave that id free: field 5 uses 5 and 6. Further attributes for the Edit come in through the
// last parameter, and the FormField is what is returned.
NodePointer inputField(ActionApp &app, const NodePointer &grid, int id,
                       const QList<QPair<const char *, QString>> &edit = {})
{
    const NodePointer field = app.make(grid, id, u"FormField",
                                       {{aui::attr::active, QStringLiteral("1")},
                                        {aui::attr::dialogType, QStringLiteral("Input")},
                                        {aui::attr::varType, QStringLiteral("CHAR(3)")}});
    app.make(field, id + 1, u"Edit", edit);
    return field;
}

void TestActions::clipboardActionsActOnTheCurrentField()
{
    ActionApp app;
    const NodePointer w = app.window(1, QStringLiteral("w"));
    app.dialog(w, 2);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    const NodePointer field = inputField(app, grid, 5);
    ActionApp::build(app.ui);
    // The field's widget may be the line edit itself or a container around it, so a child is
    // looked for first and the widget itself is the fallback.
    auto *edit = qobject_cast<QLineEdit *>(field->widget()->findChild<QLineEdit *>()
                                               ? field->widget()->findChild<QLineEdit *>()
                                               : field->widget());
    QVERIFY(edit);
    edit->setText(QStringLiteral("copied"));
    edit->selectAll();
    // The selection is read back from the widget instead of assuming "copied", as the field is
    // declared CHAR(3) and might not keep the whole text. The final comparison holds in either
    // case.
    const QString selected = edit->selectedText();
    QVERIFY(!selected.isEmpty());
    app.view->setCurrentNode(field);
    app.locals()->hasSelection = true;
    app.locals()->updateAllLocalActions();
    // The clipboard is shared with the whole desktop session. Clearing it first makes sure that a
    // text found there afterwards was put there by the copy.
    QGuiApplication::clipboard()->clear();
    app.view->controllerUI()->performAction(QStringLiteral("editcopy"), w);
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

void TestActions::autoNextSendsOneTab()
{
    ActionApp app;
    const NodePointer w = app.window(1, QStringLiteral("w"));
    app.dialog(w, 2);
    const NodePointer form = app.make(w, 3, u"Form");
    const NodePointer grid = app.make(form, 4, u"Grid");
    // The width is 3, so the third character typed fills the field and triggers the move to the
    // next one.
    const NodePointer field = inputField(app, grid, 5,
                                         {{aui::attr::autoNext, QStringLiteral("1")},
                                          {aui::attr::width, QStringLiteral("3")},
                                          {aui::attr::gridWidth, QStringLiteral("3")}});
    ActionApp::build(app.ui);
    app.view->setCurrentNode(field);
    app.locals()->updateAllLocalActions();
    QWidget *widget = field->widget();
    auto *edit = widget->findChild<QLineEdit *>() ? widget->findChild<QLineEdit *>()
                                                  : qobject_cast<QLineEdit *>(widget);
    QVERIFY(edit);
    // The window is shown and activated and the line edit focused before typing, so the keys go to
    // a widget in the state it has for a real user.
    widget->window()->show();
    QApplication::setActiveWindow(widget->window());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // The queue may send the Tab in the round of events that queued it:
    // what counts is what the runtime gets.
    QTRY_COMPARE(app.connection.sent.size(), 1);
    // The Tab has to be the last event of what was sent; other events may stand before it, so the
    // start of the text is not compared.
    QVERIFY2(
        app.connection.sent.first().endsWith(QStringLiteral("{KeyEvent 0{{keyName \"Tab\"}}}")),
        qPrintable(app.connection.sent.first()));
    // One KeyEvent in all means that the Tab is not sent twice and that the three typed letters
    // are not sent as key events.
    QCOMPARE(app.connection.sent.first().count(QStringLiteral("KeyEvent")), 1);
}

// --- idle actions ---

void TestActions::idleTimeout_data()
{
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    // The timeout is declared in seconds and kept in milliseconds, so "5" becomes 5000.
    QTest::newRow("5 seconds") << "5" << 5000 << true;
    QTest::newRow("0") << "0" << 0 << false;
    // The negative interval is kept as -5000, but no timer is started for it; a running timer
    // needs a value above zero.
    QTest::newRow("negative") << "-5" << -5000 << false;
    QTest::newRow("not a number") << "x" << 0 << false;
    // 99999999999 does not fit a 32-bit int. The result is 0 and no timer, the same as for text
    // that is not a number.
    QTest::newRow("far too large") << "99999999999" << 0 << false;
}

void TestActions::idleTimeout()
{
    QFETCH(QString, timeout);
    QFETCH(int, interval);
    QFETCH(bool, running);
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer idle =
        app.make(d, 3, u"IdleAction",
                 {{aui::attr::name, QStringLiteral("idle")}, {aui::attr::timeout, timeout}});
    ActionApp::build(app.ui);
    auto *node = dynamic_cast<NIdleAction *>(idle.get());
    QCOMPARE(node->interval(), interval);
    // A timer id of 0 stands for no running timer.
    QCOMPARE(node->timerId() != 0, running);
}

void TestActions::idleRestartsOnlyOnItsOwnViewsInput()
{
    ActionApp own;
    ActionApp other;
    // Each View gets its own process id, so that a widget can be traced back to the View it
    // belongs to, as the ofWidget() check below confirms.
    own.view->setProcId(QStringLiteral("own"));
    other.view->setProcId(QStringLiteral("other"));
    const NodePointer w = own.window(1, QStringLiteral("w"));
    const NodePointer d = own.dialog(w, 2);
    const NodePointer idle = own.make(
        d, 3, u"IdleAction",
        {{aui::attr::name, QStringLiteral("idle")}, {aui::attr::timeout, QStringLiteral("1")}});
    ActionApp::build(own.ui);
    const NodePointer ow = other.window(1, QStringLiteral("o"));
    ActionApp::build(other.ui);
    auto *node = dynamic_cast<NIdleAction *>(idle.get());
    QWidget *mine = w->widget();
    QWidget *theirs = ow->widget();
    QVERIFY(mine && theirs);

    QVERIFY(node->timerId() != 0);
    auto *dispatcher = QAbstractEventDispatcher::instance();
    // The countdown has run a while: a restart shows as a full second again.
    QTRY_VERIFY(dispatcher->remainingTime(node->timerId()) < 700);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Mouse movement in the other application's window must not count as activity here, so the
    // remaining time stays below 700.
    QCoreApplication::sendEvent(theirs, &move);
    QVERIFY(dispatcher->remainingTime(node->timerId()) < 700);
    QEvent enter(QEvent::Enter);
    // An Enter event reaches the right View but is not user input, so it does not restart the
    // countdown either.
    QCoreApplication::sendEvent(mine, &enter);
    QVERIFY(dispatcher->remainingTime(node->timerId()) < 700);
    QVERIFY(View::ofWidget(mine) == own.view);
    QCoreApplication::sendEvent(mine, &move);
    // A restart puts the full 1000 ms back. The limit of 800 leaves 200 ms for a slow machine and
    // still lies clearly above the 700 from before.
    QVERIFY(dispatcher->remainingTime(node->timerId()) > 800);
    // While the runtime works no countdown runs.
    own.ui->setAttribute(aui::attr::runtimeStatus, QStringLiteral("processing"));
    QCOMPARE(node->timerId(), 0);
    own.ui->setAttribute(aui::attr::runtimeStatus, QStringLiteral("interactive"));
    // Back at "interactive" the countdown is started again without any input from the user.
    QVERIFY(node->timerId() != 0);
}

// Every input of its own View starts the countdown again, also one that
// comes right after a restart.
void TestActions::idleEveryInputRestartsTheCountdown()
{
    ActionApp app;
    // Registered, so that its widgets are known as its own.
    app.view->setProcId(QStringLiteral("stream"));
    const auto [w, d] = windowAndDialog(app);
    // With 100 seconds the countdown cannot run out during the test, so a drop in its age can come
    // from a restart alone.
    const NodePointer idle = app.make(
        d, 3, u"IdleAction",
        {{aui::attr::name, QStringLiteral("idle")}, {aui::attr::timeout, QStringLiteral("100")}});
    ActionApp::build(app.ui);
    auto *node = dynamic_cast<NIdleAction *>(idle.get());
    QVERIFY(node->countdownAge() >= 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Mouse move and key press are two different event classes; the casts give the list one common
    // type.
    for (QEvent *input : {static_cast<QEvent *>(&move), static_cast<QEvent *>(&key)}) {
        // Well within a twentieth of the 100 s interval.
        QTRY_VERIFY(node->countdownAge() >= 20);
        // The age is at least 20 at this point. A restart sets it back, so a smaller value after
        // the input proves that this very event was counted.
        const qint64 before = node->countdownAge();
        QCoreApplication::sendEvent(w->widget(), input);
        QVERIFY(node->countdownAge() < before);
    }
    // Input that is not of the counted kinds restarts nothing.
    QTRY_VERIFY(node->countdownAge() >= 20);
    const qint64 before = node->countdownAge();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w->widget(), &enter);
    QVERIFY(node->countdownAge() >= before);
}

void TestActions::idleNeverFiresWithEventsQueued()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer other = app.action(d, 4, QStringLiteral("other"));
    const NodePointer idle = app.make(
        d, 3, u"IdleAction",
        {{aui::attr::name, QStringLiteral("idle")}, {aui::attr::timeout, QStringLiteral("60")}});
    ActionApp::build(app.ui);
    auto *node = dynamic_cast<NIdleAction *>(idle.get());
    // An event that is already waiting means the user has done something, so the idle action must
    // not add its own behind it.
    app.queue()->addKeyEvent(QStringLiteral("F3-"), -1);
    // The timer event is built by hand with the node's current timer id, so the test does not wait
    // for the 60 seconds to pass.
    QTimerEvent fire(node->timerId());
    QCoreApplication::sendEvent(node, &fire);
    QCOMPARE(app.queue()->eventsOrder().size(), 1);
    // Skipped: the countdown starts again.
    QVERIFY(node->timerId() != 0);
    // Reading the queue empties it and so removes the reason for holding the idle action back.
    app.flushed();
    // The id is read again because the countdown was restarted and may run under a new timer. With
    // the queue empty, the same event now performs the action.
    QTimerEvent again(node->timerId());
    QCoreApplication::sendEvent(node, &again);
    QCOMPARE(app.flushed(), QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}"));
    Q_UNUSED(other)
}

void TestActions::heldBackWhileADialogIsOpen_data()
{
    QTest::addColumn<bool>("timer");
    QTest::addColumn<bool>("frontCallDialog");
    QTest::addColumn<bool>("serverPrompt");
    QTest::addColumn<bool>("fires");
    // A prompt of the server holds back both kinds of action, while a front call's file dialog
    // holds back the idle kind and lets the timer kind fire.
    QTest::newRow("idle, front call's file dialog") << false << true << false << false;
    QTest::newRow("idle, server's prompt") << false << false << true << false;
    QTest::newRow("timer, server's prompt") << true << false << true << false;
    // A timer action keeps its period through a front call's dialog.
    QTest::newRow("timer, front call's file dialog") << true << true << false << true;
}

void TestActions::heldBackWhileADialogIsOpen()
{
    QFETCH(bool, timer);
    QFETCH(bool, frontCallDialog);
    QFETCH(bool, serverPrompt);
    QFETCH(bool, fires);
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer idle =
        app.make(d, 3, u"IdleAction",
                 {{aui::attr::name, QStringLiteral("idle")},
                  {aui::attr::isTimer, timer ? QStringLiteral("1") : QStringLiteral("0")},
                  {aui::attr::timeout, QStringLiteral("60")}});
    ActionApp::build(app.ui);
    auto *node = dynamic_cast<NIdleAction *>(idle.get());
    auto *root = dynamic_cast<NUserInterface *>(app.ui.get());
    QVERIFY(node && root);
    root->setFrontCallDialogOpen(frontCallDialog);
    app.view->setServerPromptShown(serverPrompt);
    QTimerEvent fire(node->timerId());
    QCoreApplication::sendEvent(node, &fire);
    const QString event = QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}");
    // A row with fires set to false expects an empty queue after the first timer event.
    QCOMPARE(app.flushed(), fires ? event : QString());
    // The countdown goes on, and fires once the dialog has gone.
    QVERIFY(node->timerId() != 0);
    root->setFrontCallDialogOpen(false);
    app.view->setServerPromptShown(false);
    QTimerEvent again(node->timerId());
    // With both flags cleared, all four rows fire. In the row that had fired before, this is a
    // second event, since the first was taken out by flushed().
    QCoreApplication::sendEvent(node, &again);
    QCOMPARE(app.flushed(), event);
}

void TestActions::timerActionIsPeriodicAndStopsAtZero()
{
    ActionApp app;
    const auto [w, d] = windowAndDialog(app);
    const NodePointer timer = app.make(d, 3, u"IdleAction",
                                       {{aui::attr::name, QStringLiteral("tick")},
                                        {aui::attr::isTimer, QStringLiteral("1")},
                                        {aui::attr::timeout, QStringLiteral("60")}});
    ActionApp::build(app.ui);
    auto *node = dynamic_cast<NIdleAction *>(timer.get());
    // The id is remembered because a restarted timer would normally get another one; an unchanged
    // id is the sign that the period was left alone.
    const int started = node->timerId();
    QVERIFY(started != 0);
    // Input does not touch a timer action.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(w->widget(), &key);
    QCOMPARE(node->timerId(), started);
    // Two rounds show that the timer goes on after firing. Each round sends one event, and the id
    // stays the same, unlike a countdown that is started anew.
    for (int i = 0; i < 2; ++i) {
        QTimerEvent fire(node->timerId());
        QCoreApplication::sendEvent(node, &fire);
        QCOMPARE(node->timerId(), started);
        QCOMPARE(app.flushed(), QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}"));
    }
    // An inactive Dialog: the timer fires, nothing is queued.
    d->setAttribute(aui::attr::active, QStringLiteral("0"));
    // The inactive Dialog is checked at the moment of firing, so the event reaches the node and
    // ends there without an entry in the queue.
    QTimerEvent fire(node->timerId());
    QCoreApplication::sendEvent(node, &fire);
    QVERIFY(app.queue()->eventsOrder().isEmpty());
    // The period drops to nothing: the timer stops.
    timer->setAttribute(aui::attr::timeout, QStringLiteral("0"));
    // The change of the attribute alone stops the timer, with no further firing needed.
    QCOMPARE(node->timerId(), 0);
}

// The class with Q_OBJECT is defined in this .cpp file, so the code that moc generates for it has
// to be included after the class, as the line below does.
MOX_TEST_MAIN(TestActions)
#include "tst_actions.moc"
