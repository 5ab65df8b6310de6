// Focus requests of nodes, the focus routine's line-edit rules, display-array
// keys, debug clicks, test-automation names and accessible texts, on real
// widgets.
#include "../../common/isolatedhome.h"
#include "../timedconnection.h"
#include "common/logmessage.h"
#include "common/timermanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/debugtools.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/core/widgetfocus.h"
#include "view/fields/formelement.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace aui;

namespace {

// One application: a View found through its procId, its UserInterface node
// and the top-level widget that stands for the UserInterface's widget. The
// View deletes the nodes' widgets when it goes; everything else hangs below
// the top-level widget.
struct App
{
    // The order matters: the root node exists before the View is told about it, and only then does
    // it get a widget. The top-level widget accepts the focus itself, since some rows expect
    // requests to end on "top".
    explicit App(const QString &procId)
    {
        view.setProcId(procId);
        ui = make(nullptr, 0, u"UserInterface");
        view.setUserInterface(ui);
        top = new QWidget;
        top->setObjectName(QStringLiteral("top"));
        top->setFocusPolicy(Qt::StrongFocus);
        top->resize(400, 300);
        attach(ui, top);
    }

    // This body runs before the members are destroyed, so the top-level widget and its children go
    // while the View and the nodes still exist. If the widget is already gone, the guard yields
    // null and the delete does nothing.
    ~App() { delete top.data(); }

    NodePointer make(const NodePointer &parent, int id, QStringView tag)
    {
        return NodePointer(createNode(&view, parent, id, tag));
    }
    // Links both ways: the node learns its widget, and the View learns which node a widget belongs
    // to. The focus routine and the debug clicks start from a widget, so they depend on the second
    // half.
    void attach(const NodePointer &node, QWidget *widget)
    {
        node->setWidget(widget);
        view.addQWidget(widget, node);
    }
    // A plain QWidget has the policy Qt::NoFocus by default, so it is changed here. The object
    // name matters as much, because the tests identify the focused widget by name.
    QWidget *focusable(QWidget *parent, const QString &name)
    {
        auto *w = new QWidget(parent);
        w->setObjectName(name);
        w->setFocusPolicy(Qt::StrongFocus);
        return w;
    }
    // QApplication::focusWidget() reports a widget only within the active window, so tests that
    // compare the focus wait here first. The result is returned for the caller to QVERIFY, because
    // a QVERIFY in a helper would leave only the helper.
    bool showActive()
    {
        top->show();
        top->activateWindow();
        return QTest::qWaitForWindowActive(top);
    }

    // Declared first and therefore destroyed last: the root's NodePointer below is released while
    // the View it was created for still exists.
    View view{nullptr};
    NodePointer ui;
    // A guarded pointer, so that the destructor does not delete the widget a second time if
    // something else has already deleted it.
    QPointer<QWidget> top;
};

// Returns "none" when nothing has the focus, which keeps that case apart from a focused widget
// without an object name, whose result is an empty string.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("none");
}

// Records what the debug click opens.
class RecordingDebugTools : public DebugTools
{
public:
    void showModelTreeViewer(View *, int nodeId) override
    {
        calls.append(QStringLiteral("tree:%1").arg(nodeId));
    }
    void showWidgetTreeView(View *, QWidget *widget) override
    {
        // A null widget is recorded as "widgets:" with nothing after the colon, so such a call
        // would still appear in the list.
        calls.append(QStringLiteral("widgets:%1").arg(widget ? widget->objectName() : QString()));
    }
    QStringList calls;
};

// Keeps the log records and warning boxes that would reach the Monitor.
class RecordingHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &record) override { records.append(record); }
    // Title and text are joined into one string, so that a single comparison covers both, as in
    // "Error|NULL focus in view/form.cpp,7!!".
    void showWarning(const QString &title, const QString &text) override
    {
        warnings.append(title + QLatin1Char('|') + text);
    }
    QList<LogMessage> records;
    QStringList warnings;
};

// Counts the queued calls the timer registry delivers.
class CallCounter : public QObject
{
public:
    // A negative timer id tells a delivered queued call from Qt's own timers, whose ids are
    // positive. The event is still passed on to QObject, so counting changes nothing in how it is
    // handled.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Timer && static_cast<QTimerEvent *>(event)->timerId() < 0)
            ++calls;
        return QObject::event(event);
    }
    int calls = 0;
};

// Notes the order in which focus events reach the watched object. Because the order is kept,
// giving the focus up and taking it again ("out", "in") can be told from merely receiving it.
class FocusEventLog : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            events.append(QStringLiteral("in"));
        else if (event->type() == QEvent::FocusOut)
            events.append(QStringLiteral("out"));
        // Returning false lets the event through; a filter that swallowed it would alter the focus
        // handling under test.
        return false;
    }
    QStringList events;
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH; the column types
// must match exactly.
class TestNodeFocus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each row, also when a failed check has left the test early. The
    // recorders are locals of the tests, so a pointer left installed would dangle in the next one.
    void cleanup()
    {
        DebugTools::install(nullptr);
        ConnectionHost::install(nullptr);
    }

    // --- focus requests of nodes ---
    void takeFocusTarget_data();
    void takeFocusTarget();
    void takeFocusRaisesMdiSubWindow_data();
    void takeFocusRaisesMdiSubWindow();
    void updateLocalActionsAndRemoval();
    void localActionUpdateReleasesCallQueue();
    void raiseAndActivate_data();
    void raiseAndActivate();

    // --- the focus routine ---
    void lineEditRules_data();
    void lineEditRules();
    void comboBoxLineEditRules_data();
    void comboBoxLineEditRules();
    void lineEditOutsideAnyField();
    void renderPassClearsFocusGivenMark();
    void remoteControlWindowKeepsItsFocus();
    void lastFocusRequest();
    void nullTargetReportedToActiveMainWindowsView();
    void nullTargetWithoutMainWindowShowsWarning();

    // --- keys, names, debug clicks, accessibility ---
    void displayArrayKey_data();
    void displayArrayKey();
    void qaObjectName_data();
    void qaObjectName();
    void debugClick_data();
    void debugClick();
    void debugClickWithoutToolsDoesNothing();
    void widgetDebugClick_data();
    void widgetDebugClick();
    void accessibility_data();
    void accessibility();
    void accessibilityWithoutWidget();
};

// --- focus requests of nodes ---

void TestNodeFocus::takeFocusTarget_data()
{
    // The setup text is parsed by the test: exact matches, the prefixes "own" and "outside
    // window", and the suffixes "window focused" and "top focused" choose the tree and the initial
    // focus. A new row has to fit these patterns.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<bool>("focusTaken");
    QTest::addColumn<bool>("toldLocalActions");

    // The node's own widget wins, and is enabled to take the focus.
    QTest::newRow("node widget") << "own"
                                 << "button" << true << true;
    QTest::newRow("node widget focused") << "own focused"
                                         << "button" << false << false;
    // Without a widget of its own, the node's window, else the root.
    QTest::newRow("window widget") << "no widget"
                                   << "window" << true << true;
    QTest::newRow("window widget focused") << "no widget, window focused"
                                           << "window" << false << false;
    QTest::newRow("UserInterface widget") << "outside window"
                                          << "top" << true << true;
    QTest::newRow("UserInterface widget focused") << "outside window, top focused"
                                                  << "top" << false << false;
    QTest::newRow("no widget anywhere") << "nothing"
                                        << "other" << false << false;
    // The remote control never takes the focus: the mark is left as it was.
    QTest::newRow("remote controller") << "remote"
                                       << "other" << true << false;
}

// Builds a root, a window and an Image node, each with or without a widget, and checks where the
// node's request lands. For example, in "no widget" the Image has none, so the focus moves from
// "other" to "window", and the local actions are still told about the Image.
void TestNodeFocus::takeFocusTarget()
{
    QFETCH(QString, setup);
    QFETCH(QString, focusAfter);
    QFETCH(bool, focusTaken);
    QFETCH(bool, toldLocalActions);

    App app(QStringLiteral("focus-target"));
    if (setup == QLatin1String("remote")) {
        // The parser hands the root to the View once its attributes are in.
        app.ui->setAttribute(attr::type, QStringLiteral("qa_remote_controller"));
        app.view.setUserInterface(app.ui);
    }
    const NodePointer window = app.make(app.ui, 1, u"Window");
    QWidget *windowWidget = app.focusable(app.top, QStringLiteral("window"));
    // In the "nothing" setup the window's widget exists on screen but belongs to no node, so the
    // request has no way to reach it.
    if (setup != QLatin1String("nothing"))
        app.attach(window, windowWidget);
    QWidget *other = app.focusable(app.top, QStringLiteral("other"));
    const bool outside = setup.startsWith(QLatin1String("outside window"));
    // A node without focus rules of its own (a Button tells whether its
    // widget took the focus).
    const NodePointer node = app.make(outside ? app.ui : window, 2, u"Image");
    if (setup.startsWith(QLatin1String("own")) || setup == QLatin1String("remote")) {
        auto *button = new QPushButton(windowWidget);
        button->setObjectName(QStringLiteral("button"));
        // Starts disabled, because takeFocus() is expected to enable the widget. Qt ignores
        // setFocus() on a disabled widget, so without the enabling the focus would stay on
        // "other".
        button->setEnabled(false);
        app.attach(node, button);
    }
    // Takes away the last fallback, the root's widget. The top-level widget itself stays alive and
    // visible, and the App still deletes it.
    if (setup == QLatin1String("nothing"))
        app.ui->setWidget(nullptr);
    QVERIFY(app.showActive());

    if (setup == QLatin1String("own focused")) {
        // The enabling has to come first here, since a disabled button would not accept the focus
        // this row starts with.
        node->widget()->setEnabled(true);
        node->widget()->setFocus();
    } else if (setup.endsWith(QLatin1String("window focused"))) {
        windowWidget->setFocus();
    } else if (setup.endsWith(QLatin1String("top focused"))) {
        app.top->setFocus();
    } else {
        // The remaining rows start on a widget no node owns, so finding "other" focused afterwards
        // means that the request moved nothing.
        other->setFocus();
    }
    // Set before the request so that the rows expecting false show that takeFocus() wrote the
    // mark, and the remote row shows that it left the mark alone.
    app.view.setFocusTaken(true);

    node->takeFocus();

    QCOMPARE(focusName(), focusAfter);
    QCOMPARE(app.view.focusTaken(), focusTaken);
    // The local actions are compared with the requesting node, not with the node whose widget
    // received the focus. In the row "window widget" these differ: the window's widget is focused,
    // yet the Image node is reported.
    QCOMPARE(app.view.localActionManager()->focusNode() == node, toldLocalActions);
    if (focusAfter == QLatin1String("button"))
        QVERIFY(node->widget()->isEnabled());
    // Checked only where the focus really moved; the remembered request must then be the very
    // widget that ended up focused.
    if (toldLocalActions)
        QCOMPARE(ViewText::lastFocusRequest().data(), QApplication::focusWidget());
}

void TestNodeFocus::takeFocusRaisesMdiSubWindow_data()
{
    QTest::addColumn<bool>("mdiChild");
    QTest::addColumn<bool>("raised");
    QTest::newRow("MDI child") << true << true;
    QTest::newRow("ordinary window") << false << false;
}

// The widgets nest as area, sub1, window widget, button, with sub2 as sub1's sibling. The request
// is made on the button's node, and its effect is read two levels above the button's widget, in
// the order of the area's children.
void TestNodeFocus::takeFocusRaisesMdiSubWindow()
{
    QFETCH(bool, mdiChild);
    QFETCH(bool, raised);

    App app(QStringLiteral("focus-mdi"));
    auto *area = new QWidget(app.top);
    auto *sub1 = new QWidget(area);
    auto *sub2 = new QWidget(area); // created last: on top
    Q_UNUSED(sub2);
    const NodePointer window = app.make(app.ui, 1, u"Window");
    // Only the window's own class has this setter. The cast relies on the factory building an
    // NWindow for the tag "Window".
    static_cast<NWindow *>(window.get())->setMdiChild(mdiChild);
    app.attach(window, app.focusable(sub1, QStringLiteral("window")));
    const NodePointer field = app.make(window, 2, u"Button");
    app.attach(field, app.focusable(window->widget(), QStringLiteral("button")));
    QVERIFY(app.showActive());

    field->takeFocus();

    // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of its
    // parent's children. Being last therefore means being on top; in the ordinary window sub2
    // stays there.
    QCOMPARE(area->children().last() == sub1, raised);
    QCOMPARE(focusName(), QStringLiteral("button"));
}

void TestNodeFocus::updateLocalActionsAndRemoval()
{
    App app(QStringLiteral("focus-local-actions"));
    const NodePointer window = app.make(app.ui, 1, u"Window");
    const NodePointer button = app.make(window, 2, u"Button");
    // The button has neither a widget nor the focus, so registering a node with the local actions
    // depends on neither.
    button->updateLocalActions();
    QCOMPARE(app.view.localActionManager()->focusNode(), button);
    // A node that leaves the tree is forgotten.
    button->removeFromTree();
    QVERIFY(!app.view.localActionManager()->focusNode());
}

// Two update requests arrive before the event loop runs, then a call is queued through the same
// connection's timers. If the restarted update never released its hold, the queued call would not
// arrive and the final check would time out.
void TestNodeFocus::localActionUpdateReleasesCallQueue()
{
    // The local actions' 0 ms update holds the View's deferred calls back
    // until it ran; restarted by a second request, it must still end.
    TimedConnection connection;
    // This View gets a connection, unlike the one in App, because the call queue under test is
    // reached through it. The connection is declared first so that it outlives the View.
    View view(&connection);
    const NodePointer ui(createNode(&view, nullptr, 0, u"UserInterface"));
    view.setUserInterface(ui);
    const NodePointer button(createNode(&view, ui, 1, u"Button"));
    button->updateLocalActions();
    button->updateLocalActions();
    QCOMPARE(view.localActionManager()->focusNode(), button);

    CallCounter counter;
    TimerManager::queueCall(connection.timerManager(), &counter, __FILE__, __LINE__);
    // The macro runs the event loop until the count is 1 or its timeout expires. A plain
    // comparison would look before any timer had a chance to fire.
    QTRY_COMPARE(counter.calls, 1);
}

void TestNodeFocus::raiseAndActivate_data()
{
    QTest::addColumn<bool>("playerAttached");
    QTest::addColumn<bool>("raised");
    QTest::newRow("no player") << false << true;
    QTest::newRow("player drives the application") << true << false;
}

// Calls raiseAndActivate() on a child of the top-level widget and observes it twice: the order of
// the children shows whether it was raised, and an event filter shows what the root's activating
// mark was at that moment.
void TestNodeFocus::raiseAndActivate()
{
    QFETCH(bool, playerAttached);
    QFETCH(bool, raised);

    App app(QStringLiteral("focus-raise"));
    // The widget to be raised is created first and so lies beneath the unnamed one created next.
    // Without that sibling there would be no stacking order to change.
    auto *first = new QWidget(app.top);
    new QWidget(app.top);
    app.view.setQaPlayerAttached(playerAttached);
    auto *ui = static_cast<NUserInterface *>(app.ui.get());

    // The UserInterface's event filter sees the activating mark while the
    // widget is raised.
    struct MarkProbe : QObject
    {
        // A member, because a local struct cannot use the enclosing function's local variables. It
        // has to be set before the filter is installed, as the filter reads through it without a
        // check.
        NUserInterface *ui = nullptr;
        QList<bool> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                seen.append(ui->isActivating());
            return false;
        }
    } probe;
    probe.ui = ui;
    first->installEventFilter(&probe);

    const NodePointer window = app.make(app.ui, 1, u"Window");
    window->raiseAndActivate(first, app.top);

    QCOMPARE(app.top->children().last() == first, raised);
    // Exactly one entry, true, is expected when the widget is raised: one stacking change, seen
    // with the mark set. With a player attached the list stays empty, so no raise took place at
    // all.
    QCOMPARE(probe.seen, raised ? QList<bool>{true} : QList<bool>{});
    // The mark may last only for the duration of the call, so it has to be clear again in both
    // rows.
    QVERIFY(!ui->isActivating());
}

// --- the focus routine ---

namespace {

// A form field of an Edit (or ComboBox) decoration whose line edit the View
// maps to the field; a plain widget holds the focus at first.
struct FieldFixture
{
    // Builds the chain root, window (id 1), field (id 2) and decoration (id 3). No widget is
    // attached to the field here, because one test maps a line edit to it and another maps a combo
    // box.
    explicit FieldFixture(const QString &procId, QStringView decorationTag = u"Edit")
        : app(procId)
    {
        window = app.make(app.ui, 1, u"Window");
        field = app.make(window, 2, u"FormField");
        decoration = app.make(field, 3, decorationTag);
        other = app.focusable(app.top, QStringLiteral("other"));
    }
    // The cast relies on the field having been created with the tag "FormField". The pointer is
    // only borrowed; the NodePointer member remains the holder.
    FormElement *element() const { return static_cast<FormElement *>(field.get()); }

    // Has to stay the first member: the constructor uses it to create the nodes, and since members
    // are destroyed in reverse order, the node pointers are released before its View.
    App app;
    NodePointer window;
    NodePointer field;
    NodePointer decoration;
    QWidget *other = nullptr;
};

} // namespace

void TestNodeFocus::lineEditRules_data()
{
    QTest::addColumn<bool>("focusedBefore");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("focusedAfter");
    QTest::addColumn<bool>("givenAfter");
    QTest::addColumn<bool>("toldLocalActions");

    // The field asked for the focus: the line edit takes it.
    QTest::newRow("requested") << false << true << false << true << true << true;
    // Not asked for: the focus stays where it is, the mark is set anyway.
    QTest::newRow("not requested") << false << false << false << false << true << false;
    // The current field's edit actions follow it even without the focus.
    QTest::newRow("not requested, current") << false << false << true << false << true << true;
    // Already the focus widget: nothing to do, the mark stays clear.
    QTest::newRow("already focused") << true << false << false << true << false << false;
}

// The line edit is the field's own widget, so the routine can get from the edit to the field and
// its request flag. Each row makes the same call; only the earlier focus, the flag and the current
// node differ.
void TestNodeFocus::lineEditRules()
{
    QFETCH(bool, focusedBefore);
    QFETCH(bool, requested);
    QFETCH(bool, current);
    QFETCH(bool, focusedAfter);
    QFETCH(bool, givenAfter);
    QFETCH(bool, toldLocalActions);

    FieldFixture f(QStringLiteral("focus-line-edit"));
    auto *edit = new WLineEdit(f.app.top, QStringLiteral("edit"));
    f.app.attach(f.field, edit);
    // Has to be set before the routine runs, as the flag decides whether the edit may take the
    // focus. In "not requested" the edit is marked as given although "other" keeps the focus.
    f.element()->setFocusRequested(requested);
    if (current)
        f.app.view.setCurrentNode(f.field);
    QVERIFY(f.app.showActive());
    (focusedBefore ? static_cast<QWidget *>(edit) : f.other)->setFocus();

    setWidgetFocus(edit, Qt::ShortcutFocusReason, __FILE__, __LINE__);

    QCOMPARE(edit->hasFocus(), focusedAfter);
    QCOMPARE(edit->focusGiven(), givenAfter);
    QCOMPARE(f.app.view.localActionManager()->focusNode() == f.field, toldLocalActions);
    // Holds for each row: the routine remembers the edit as the last request even when it did not
    // move the focus, so this value says what was asked for and not what is focused.
    QCOMPARE(ViewText::lastFocusRequest().data(), edit);
}

void TestNodeFocus::comboBoxLineEditRules_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("focusedAfter");

    // The focus kept from before the pass is given up and taken again, so the
    // field sees it arrive.
    QTest::newRow("mark clear, requested") << false << true << QStringList{"out", "in"} << true;
    QTest::newRow("mark clear, not requested") << false << false << QStringList{"out"} << false;
    // Given by the routine already: left alone.
    QTest::newRow("mark set, requested") << true << true << QStringList{} << true;
}

// In an editable combo box the line edit has the combo as its focus proxy, so the focus and its
// events belong to the combo. That is why the rules are observed through the combo while the
// request names the edit.
void TestNodeFocus::comboBoxLineEditRules()
{
    QFETCH(bool, given);
    QFETCH(bool, requested);
    QFETCH(QStringList, events);
    QFETCH(bool, focusedAfter);

    FieldFixture f(QStringLiteral("focus-combo"), u"ComboBox");
    auto *combo = new QComboBox(f.app.top);
    combo->setObjectName(QStringLiteral("combo"));
    combo->setEditable(true);
    // Created without a parent because setLineEdit() takes ownership. It also replaces and deletes
    // the default line edit that setEditable() had created.
    auto *edit = new WLineEdit(nullptr, QStringLiteral("combo_Edit"));
    combo->setLineEdit(edit);
    f.app.attach(f.field, combo);
    f.element()->setFocusRequested(requested);
    edit->setFocusGiven(given);
    QVERIFY(f.app.showActive());
    combo->setFocus();
    // These two checks pin down the starting state: the application's focus widget is not the
    // edit, yet lineEditHasFocus() counts the edit as focused. A plain hasFocus-style comparison
    // with focusWidget() would miss this case.
    QVERIFY(QApplication::focusWidget() != edit);
    QVERIFY(lineEditHasFocus(edit));

    FocusEventLog log;
    // Installed after the initial setFocus(), so the log holds only what the routine causes.
    // Installed earlier, it would begin with an extra "in".
    combo->installEventFilter(&log);
    setWidgetFocus(edit, Qt::ShortcutFocusReason, __FILE__, __LINE__);

    QCOMPARE(log.events, events);
    QCOMPARE(lineEditHasFocus(edit), focusedAfter);
    // The mark is set at the end of each row, whichever way it began; in the middle row that is so
    // even though the focus was given up and not taken again.
    QVERIFY(edit->focusGiven());
}

void TestNodeFocus::lineEditOutsideAnyField()
{
    // A line edit of no form element has nobody to ask for the focus.
    App app(QStringLiteral("focus-loose-edit"));
    QWidget *other = app.focusable(app.top, QStringLiteral("other"));
    // The edit is deliberately not attached to a node. It shares the window with "other", so only
    // the missing field can keep it from taking the focus.
    auto *edit = new WLineEdit(app.top, QStringLiteral("edit"));
    QVERIFY(app.showActive());
    other->setFocus();
    setWidgetFocus(edit, Qt::OtherFocusReason, __FILE__, __LINE__);
    QCOMPARE(focusName(), QStringLiteral("other"));
    QVERIFY(edit->focusGiven());
}

void TestNodeFocus::renderPassClearsFocusGivenMark()
{
    // The mark lives as long as its field stays current: the next pass that
    // moves the current node away clears it, so that a focus the edit kept is
    // given up and taken again only on the runtime's request.
    FieldFixture f(QStringLiteral("focus-render-mark"));
    auto *edit = new WLineEdit(f.app.top, QStringLiteral("edit"));
    f.app.attach(f.field, edit);
    f.element()->setFocusRequested(true);
    QVERIFY(f.app.showActive());
    f.other->setFocus();
    // Sets the mark that the two render passes below are about; the field's request flag set above
    // is what lets the edit take the focus here.
    setWidgetFocus(edit, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    QVERIFY(edit->focusGiven());

    // The root's focus attribute carries a node id as text, and the pass makes that node the
    // current one. First it is "2", the field, and the mark survives; then "1", the window, and
    // the mark is cleared.
    f.app.ui->setAttribute(attr::focus, QString::number(f.field->id()));
    f.app.view.render();
    QCOMPARE(f.app.view.currentNode(), f.field);
    QVERIFY(edit->focusGiven());

    f.app.ui->setAttribute(attr::focus, QString::number(f.window->id()));
    f.app.view.render();
    QCOMPARE(f.app.view.currentNode(), f.window);
    QVERIFY(!edit->focusGiven());
}

void TestNodeFocus::remoteControlWindowKeepsItsFocus()
{
    QWidget remote;
    // The object name is the only thing that marks this window as the remote control; no View and
    // no node take part in the test.
    remote.setObjectName(QStringLiteral("qa_remote_controller_Window"));
    auto *first = new QLineEdit(&remote);
    first->setObjectName(QStringLiteral("first"));
    auto *second = new QLineEdit(&remote);
    second->setObjectName(QStringLiteral("second"));
    remote.show();
    remote.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&remote));
    first->setFocus();
    QWidget marker;
    // Plants a known widget as the last request. Finding it there afterwards shows that the
    // refused call left the record untouched, which a null start value would show less clearly.
    ViewText::lastFocusRequest() = &marker;

    setWidgetFocus(second, Qt::ShortcutFocusReason, __FILE__, __LINE__);

    QCOMPARE(focusName(), QStringLiteral("first"));
    QCOMPARE(ViewText::lastFocusRequest().data(), &marker);
}

void TestNodeFocus::lastFocusRequest()
{
    App app(QStringLiteral("focus-last"));
    QWidget *a = app.focusable(app.top, QStringLiteral("a"));
    QVERIFY(app.showActive());
    setWidgetFocus(a, Qt::TabFocusReason, __FILE__, __LINE__);
    QCOMPARE(focusName(), QStringLiteral("a"));
    QCOMPARE(ViewText::lastFocusRequest().data(), a);
    // Asked again while it has the focus: still remembered.
    ViewText::lastFocusRequest() = nullptr;
    // The focus does not move this time, since the widget already has it. The record was emptied
    // just before, so finding the widget there again shows that a repeated request is noted as
    // well.
    setWidgetFocus(a, Qt::TabFocusReason, __FILE__, __LINE__);
    QCOMPARE(ViewText::lastFocusRequest().data(), a);
    // The guard forgets a widget that is gone.
    delete a;
    QVERIFY(ViewText::lastFocusRequest().isNull());
}

void TestNodeFocus::nullTargetReportedToActiveMainWindowsView()
{
    // Installed only to show that the warning box stays unused when a View can take the report. As
    // it is declared before the View, it outlives it.
    RecordingHost host;
    ConnectionHost::install(&host);
    View view(nullptr);
    view.setProcId(QStringLiteral("focus-null-main"));
    view.setQaChecks(true);
    const NodePointer window(createNode(&view, nullptr, 1, u"Window"));
    auto *main = new WMainWindow;
    auto *field = new QLineEdit(main);
    main->setCentralWidget(field);
    window->setWidget(main);
    // Ties the main window to its View. The null target offers no widget to start from, so the
    // report has to find its View by way of the active main window.
    view.addQWidget(main, window);
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    field->setFocus();
    QSignalSpy errors(&view, &View::raiseQAError);

    // A fixed file name and number are passed instead of the macros, so the message is
    // predictable: "view/form.cpp" and 42 become "NULL focus in view/form.cpp,42!!".
    setWidgetFocus(nullptr, Qt::ShortcutFocusReason, "view/form.cpp", 42);

    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("NULL focus in view/form.cpp,42!!"));
    QVERIFY(host.warnings.isEmpty());
    // A null request is reported but must not take the focus away from the widget that holds it.
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestNodeFocus::nullTargetWithoutMainWindowShowsWarning()
{
    RecordingHost host;
    ConnectionHost::install(&host);
    // An ordinary active window, not a WMainWindow, so there is no View to report to and the
    // message goes to the host's warning box instead.
    QWidget plain;
    plain.show();
    plain.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plain));

    setWidgetFocus(nullptr, Qt::ShortcutFocusReason, "view/form.cpp", 7);

    QCOMPARE(host.warnings, QStringList{QStringLiteral("Error|NULL focus in view/form.cpp,7!!")});
}

// --- keys, names, debug clicks, accessibility ---

void TestNodeFocus::displayArrayKey_data()
{
    // The last column is compared only when the key is handled; in the other rows its empty text
    // just fills the place. A quote is one character of input but is queued as two, a backslash
    // and the quote.
    QTest::addColumn<QString>("dialogType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("queued");

    QTest::newRow("letter") << "DisplayArray"
                            << "a" << true << "a";
    QTest::newRow("quote is escaped") << "DisplayArray"
                                      << "\"" << true << "\\\"";
    QTest::newRow("no text") << "DisplayArray"
                             << "" << false << "";
    QTest::newRow("two characters") << "DisplayArray"
                                    << "ab" << false << "";
    QTest::newRow("input dialog") << "Input"
                                  << "a" << false << "";
    QTest::newRow("input array") << "InputArray"
                                 << "a" << false << "";
    QTest::newRow("case counts") << "displayarray"
                                 << "a" << false << "";
}

void TestNodeFocus::displayArrayKey()
{
    QFETCH(QString, dialogType);
    QFETCH(QString, text);
    QFETCH(bool, handled);
    QFETCH(QString, queued);

    App app(QStringLiteral("focus-keys"));
    const NodePointer matrix = app.make(app.ui, 1, u"Matrix");
    matrix->setAttribute(attr::dialogType, dialogType);
    // The key code is the same in each row, so the outcome depends on the event's text and the
    // dialog type alone. "ab" is refused for its length, although the code still says Qt::Key_A.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);

    QCOMPARE(matrix->forwardDisplayArrayKey(&key), handled);

    const QList<ControllerUI::EventOrder> &events = app.view.controllerUI()->eventsOrder();
    // A refused key must leave nothing behind in the queue; returning false while still queueing
    // an event would fail here.
    QCOMPARE(events.size(), handled ? 1 : 0);
    if (handled) {
        // The event type is compared as qint32, because QCOMPARE needs both sides to have the same
        // type and the constant is an enumerator.
        QCOMPARE(events.at(0).type, qint32(ControllerUI::KeyEvent));
        QCOMPARE(events.at(0).text, queued);
        QVERIFY(!events.at(0).node); // identifier -1: no node
    }
}

void TestNodeFocus::qaObjectName_data()
{
    QTest::addColumn<QString>("windowName"); // no window when null
    QTest::addColumn<QString>("tagValue");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("containerIndex");
    QTest::addColumn<QString>("expected");

    // Null and empty differ in this table: a null string means that the attribute is not set at
    // all, while "" sets it to an empty value. The tests for isNull() below depend on this.
    const QString unset;
    QTest::newRow("name") << "main" << unset << "ok" << unset << 0 << "main_Group_name_ok";
    QTest::newRow("tag before name") << "main"
                                     << "t 1"
                                     << "ok"
                                     << "Save" << 0 << "main_Group_tag_t_1";
    // The first attribute that is set decides, in the order tag, name, text, even if it is empty.
    // Here the empty tag hides the name "ok", so nothing follows "main_Group".
    QTest::newRow("empty tag stops the search") << "main"
                                                << ""
                                                << "ok" << unset << 0 << "main_Group";
    QTest::newRow("text, spaces become _")
        << "main" << unset << unset << "Save all now" << 0 << "main_Group_txt_Save_all_now";
    QTest::newRow("empty name") << "main" << unset << ""
                                << "Save" << 0 << "main_Group";
    // Only a positive index is appended: 3 gives "_3", whereas 0 and -1 leave the name as it is.
    QTest::newRow("container index")
        << "main" << unset << "ok" << unset << 3 << "main_Group_name_ok_3";
    QTest::newRow("negative index")
        << "main" << unset << "ok" << unset << -1 << "main_Group_name_ok";
    // A window that exists but has an empty name still contributes its separator, hence the
    // leading underscore. Without a window there is no prefix at all.
    QTest::newRow("unnamed window") << "" << unset << "ok" << unset << 0 << "_Group_name_ok";
    QTest::newRow("no window, nothing set") << unset << unset << unset << unset << 0 << "Group";
}

void TestNodeFocus::qaObjectName()
{
    QFETCH(QString, windowName);
    QFETCH(QString, tagValue);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, containerIndex);
    QFETCH(QString, expected);

    App app(QStringLiteral("focus-qa-names"));
    // With a null window name the group hangs directly below the root, which is how the row
    // without a window prefix comes about.
    NodePointer parent = app.ui;
    if (!windowName.isNull()) {
        parent = app.make(app.ui, 1, u"Window");
        parent->setAttribute(attr::name, windowName);
    }
    // A Group: a Button names itself by its own rule.
    const NodePointer button = app.make(parent, 2, u"Group");
    if (!tagValue.isNull())
        button->setAttribute(attr::tag, tagValue);
    if (!name.isNull())
        button->setAttribute(attr::name, name);
    if (!text.isNull())
        button->setAttribute(attr::text, text);
    button->setContainerIndex(containerIndex);

    QCOMPARE(button->qaObjectName(), expected);
}

void TestNodeFocus::debugClick_data()
{
    QTest::addColumn<QString>("clicked"); // "mapped" (node 5's widget) or "loose"
    QTest::addColumn<int>("handlerId");   // the node whose handleDebugClick runs
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");

    // The enumerators are stored as int because the columns are declared as int. Streaming them in
    // with their own types would not match the columns.
    const int press = QEvent::MouseButtonPress;
    const int right = Qt::RightButton;
    const int control = Qt::ControlModifier;
    const int controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("control: the widget's node")
        << "mapped" << 7 << press << right << control << "tree:5";
    QTest::newRow("control, loose widget: the handler's node")
        << "loose" << 7 << press << right << control << "tree:7";
    QTest::newRow("control, loose widget, handler 0")
        << "loose" << 0 << press << right << control << "";
    QTest::newRow("control, loose widget, handler without widget")
        << "loose" << 8 << press << right << control << "";
    QTest::newRow("control and shift: the inspector")
        << "loose" << 0 << press << right << controlShift << "widgets:loose";
    QTest::newRow("control and alt")
        << "mapped" << 7 << press << right << int(Qt::ControlModifier | Qt::AltModifier) << "";
    QTest::newRow("shift") << "mapped" << 7 << press << right << int(Qt::ShiftModifier) << "";
    QTest::newRow("no modifier") << "mapped" << 7 << press << right << 0 << "";
    QTest::newRow("left button") << "mapped" << 7 << press << int(Qt::LeftButton) << control << "";
    QTest::newRow("release") << "mapped" << 7 << int(QEvent::MouseButtonRelease) << right << control
                             << "";
    QTest::newRow("double click") << "mapped" << 7 << int(QEvent::MouseButtonDblClick) << right
                                  << control << "";
}

// Node 5 owns the "mapped" widget, node 7 has a different widget, node 8 has none, and "loose"
// belongs to no node. A control click on "loose" handled by node 7 thus opens "tree:7", while the
// same click on "mapped" opens "tree:5".
void TestNodeFocus::debugClick()
{
    QFETCH(QString, clicked);
    QFETCH(int, handlerId);
    QFETCH(int, eventType);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);

    // Declared before the App, so the recorder outlives the View, the nodes and the widgets that
    // might call it.
    RecordingDebugTools tools;
    DebugTools::install(&tools);
    App app(QStringLiteral("focus-debug"));
    const NodePointer window = app.make(app.ui, 1, u"Window");
    const NodePointer field = app.make(window, 5, u"Button");
    app.attach(field, app.focusable(app.top, QStringLiteral("mapped")));
    const NodePointer handler7 = app.make(window, 7, u"Button");
    app.attach(handler7, app.focusable(app.top, QStringLiteral("seven")));
    const NodePointer handler8 = app.make(window, 8, u"Button");
    QWidget *loose = app.focusable(app.top, QStringLiteral("loose"));
    // Id 0 stands for the root, which the App created with that id; any other id is looked up in
    // the View.
    const NodePointer handler = handlerId == 0 ? app.ui : app.view.nodeById(handlerId);
    QWidget *target = clicked == QLatin1String("mapped") ? field->widget() : loose;

    QMouseEvent event(QEvent::Type(eventType), QPointF(3, 3), QPointF(3, 3),
                      Qt::MouseButton(button), Qt::MouseButtons(button),
                      Qt::KeyboardModifiers(modifiers));
    // Qt events start out accepted. Clearing the flag first means that it can be set afterwards
    // only if the handler accepted the click.
    event.ignore();
    const bool handled = handler->handleDebugClick(target, &event);

    // The "opened" column serves three checks: an empty text means that the click is not handled,
    // the event is not accepted and nothing is recorded.
    QCOMPARE(handled, !opened.isEmpty());
    QCOMPARE(event.isAccepted(), handled);
    QCOMPARE(tools.calls, opened.isEmpty() ? QStringList{} : QStringList{opened});
}

// Uses a widget that is mapped to a node and both modifier combinations that would open something,
// so the missing tools are the only reason for nothing to happen. The event has to stay unaccepted
// so that others can still use it.
void TestNodeFocus::debugClickWithoutToolsDoesNothing()
{
    App app(QStringLiteral("focus-debug-none"));
    const NodePointer window = app.make(app.ui, 1, u"Window");
    app.attach(window, app.focusable(app.top, QStringLiteral("window")));
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                          Qt::RightButton, modifiers);
        event.ignore();
        QVERIFY(!window->handleDebugClick(window->widget(), &event));
        QVERIFY(!Node::handleWidgetDebugClick(window->widget(), &event));
        QVERIFY(!event.isAccepted());
    }
}

void TestNodeFocus::widgetDebugClick_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");

    const int right = Qt::RightButton;
    // A status label inside the window: the window's node answers.
    QTest::newRow("control") << "status" << right << int(Qt::ControlModifier) << "tree:1";
    QTest::newRow("control and shift")
        << "status" << right << int(Qt::ControlModifier | Qt::ShiftModifier) << "widgets:status";
    QTest::newRow("left button") << "status" << int(Qt::LeftButton) << int(Qt::ControlModifier)
                                 << "";
    QTest::newRow("widget of no View") << "stray" << right << int(Qt::ControlModifier) << "";
}

// The static entry point is given no node and has to find one from the clicked widget. From
// "status" the search passes the unmapped status bar and reaches the window's widget, hence
// "tree:1".
void TestNodeFocus::widgetDebugClick()
{
    QFETCH(QString, clicked);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);

    RecordingDebugTools tools;
    DebugTools::install(&tools);
    App app(QStringLiteral("focus-widget-debug"));
    const NodePointer window = app.make(app.ui, 1, u"Window");
    QWidget *windowWidget = app.focusable(app.top, QStringLiteral("window"));
    app.attach(window, windowWidget);
    auto *statusBar = new QWidget(windowWidget);
    QWidget *status = app.focusable(statusBar, QStringLiteral("status"));
    // A top-level widget with no parent, so there is no mapped ancestor for the search to end on.
    QWidget stray;
    stray.setObjectName(QStringLiteral("stray"));
    QWidget *target = clicked == QLatin1String("status") ? status : &stray;

    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                      Qt::MouseButton(button), Qt::MouseButtons(button),
                      Qt::KeyboardModifiers(modifiers));
    event.ignore();
    const bool handled = Node::handleWidgetDebugClick(target, &event);

    QCOMPARE(handled, !opened.isEmpty());
    QCOMPARE(event.isAccepted(), handled);
    QCOMPARE(tools.calls, opened.isEmpty() ? QStringList{} : QStringList{opened});
}

void TestNodeFocus::accessibility_data()
{
    // The name is the text, else the comment, else a single blank; the description is the comment,
    // else a single blank. So "comment=Tip" alone gives "Tip" twice, and empty attributes count
    // the same as missing ones.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("attributes"); // name=value pairs, in order
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("text and comment")
        << "Button" << QStringList{"text=Save", "comment=Stores the order"} << "Save"
        << "Stores the order";
    QTest::newRow("neither") << "Button" << QStringList{} << " "
                             << " ";
    QTest::newRow("comment only") << "Button" << QStringList{"comment=Tip"} << "Tip"
                                  << "Tip";
    QTest::newRow("text only") << "Button" << QStringList{"text=Save"} << "Save"
                               << " ";
    QTest::newRow("empty texts") << "Button" << QStringList{"text=", "comment="} << " "
                                 << " ";
    // A password field is named after its label text, never its value.
    QTest::newRow("password field")
        << "FormField" << QStringList{"isPassword=1", "text=Password", "value=s3cret"} << "Password"
        << " ";
    QTest::newRow("password field without text")
        << "FormField" << QStringList{"isPassword=1", "value=s3cret"} << " "
        << " ";
}

// Creates the node with the listed attributes, updates its accessible texts and checks them both
// on the widget and in the one log record written about them.
void TestNodeFocus::accessibility()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, attributes);
    QFETCH(QString, name);
    QFETCH(QString, description);

    RecordingHost host;
    ConnectionHost::install(&host);
    App app(QStringLiteral("focus-accessibility"));
    const NodePointer window = app.make(app.ui, 1, u"Window");
    window->setAttribute(attr::name, QStringLiteral("main"));
    const NodePointer node = app.make(window, 2, tag);
    NodePointer decoration;
    // Needed before the attributes are applied, since isPassword is set on the decoration. For
    // other tags the pointer stays null, so a row with isPassword works only with a FormField.
    if (tag == QLatin1String("FormField"))
        decoration = app.make(node, 3, u"Edit");
    for (const QString &pair : std::as_const(attributes)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so a value may itself contain one. For
        // "text=" the result is empty, and the attribute is still set.
        const QString value = pair.section(QLatin1Char('='), 1);
        // The password flag belongs to the field's decoration.
        const NodePointer &target = key == QLatin1String("isPassword") ? decoration : node;
        target->setAttribute(internAttributeName(key), value);
    }
    // The object name is derived from the node and its window, so it is asked for only after the
    // attributes are set. The log record is matched against this name below.
    QWidget *widget = app.focusable(app.top, node->qaObjectName());
    app.attach(node, widget);

    node->updateAccessibility();

    QCOMPARE(widget->accessibleName(), name);
    QCOMPARE(widget->accessibleDescription(), description);
    // Exactly one record is allowed. The host was installed before the App was built, so any other
    // message logged along the way would be counted too.
    QCOMPARE(host.records.size(), 1);
    const LogMessage &record = host.records.first();
    QCOMPARE(record.type, LogMessage::Accessibility);
    QCOMPARE(record.level, LogMessage::Lowest);
    QCOMPARE(record.id, QStringLiteral("-1"));
    // The number after the source name is matched only as digits, so moving the logging statement
    // does not break the test. The inserted texts are escaped because they are to be matched
    // literally.
    const QRegularExpression shape(
        QStringLiteral("^ nodefocus\\.cpp:\\d+ - %1 - accessibleName: '%2' - "
                       "accessibleDescription: '%3'$")
            .arg(QRegularExpression::escape(widget->objectName()), QRegularExpression::escape(name),
                 QRegularExpression::escape(description)));
    QVERIFY2(shape.match(record.text).hasMatch(), qPrintable(record.text));
    // The field's value must not leak into the log either, which the checks on the widget's two
    // texts alone would not show.
    QVERIFY(!record.text.contains(QLatin1String("s3cret")));
}

// The button has a text to announce but no widget to put it on; the update then has to do without
// one and log nothing.
void TestNodeFocus::accessibilityWithoutWidget()
{
    RecordingHost host;
    ConnectionHost::install(&host);
    App app(QStringLiteral("focus-accessibility-none"));
    const NodePointer button = app.make(app.ui, 1, u"Button");
    button->setAttribute(attr::text, QStringLiteral("Save"));
    button->updateAccessibility();
    QVERIFY(host.records.isEmpty());
}

// The test class is declared with Q_OBJECT in a source file, so the output of moc has to be
// included at the end, where the class is already known.
MOX_TEST_MAIN(TestNodeFocus)
#include "tst_nodefocus.moc"
