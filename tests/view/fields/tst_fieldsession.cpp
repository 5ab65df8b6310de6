// Fields against the runtime stand-in over loopback: the events of a click
// into another field, the runtime granting or refusing the focus, the
// removal of a decoration alone, and the frame of an array's Edit cells.
#include "../../common/isolatedhome.h"
#include "../readyforkeys.h"
#include "../standinsession.h"
#include "controller/controllerui.h"
#include "controllerof.h"
#include "typing.h"
#include "view/core/view.h"
#include "view/fields/fnumericfields.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/nscrollarea.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wnumericfields.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QFocusFrame>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Plays a runtime to the client with literal protocol messages, acts the user with synthetic
// clicks and keys, and checks the widgets' state as well as the bytes that come back. Each test
// makes its own RuntimePeer from the shared session's options, hands a tree to
// StandInSession::start, waits with the QTRY macros until the View has caught up, and then sends
// updates or input. The tree is message "om 1", so updates count on from 2. Node ids tie it
// together: lookups, updates and expected events all go by them, so an id changed in a tree must
// change in the checks too.
const QByteArray twoFields =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
    "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"hello\"}} "
    "{{Edit 7 {} {}}}}}}}}}}}}}\n";

// Follows the chain from View to node to controller to line edit and gives null as soon as one
// link is absent: no View, no such node, a node that is no FormElement, or a field without a
// controller. Callers therefore check the result before use. It serves FormField nodes and the
// Value nodes of screen arrays alike, since both come through the same cast.
WLineEdit *editOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    FWidget *own = element ? element->controller() : nullptr;
    return own ? own->wLineEdit() : nullptr;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is no
// test of its own: it fills the table for the slot of the same name without the ending, which then
// runs once for each row. Both names have to change together, or the test runs without its table.
class TestFieldSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickSendsValueThenForcedCursor_data();
    void clickSendsValueThenForcedCursor();
    void refusedFocusShowsTheRuntimesValue();
    void decorationRemovedAloneEndsTheApplication();
    void fieldWithoutDecorationTakesTheFocus();
    void recordFieldTakingTheFocus_data();
    void recordFieldTakingTheFocus();
    void spinEditKeepsItsValidatorAndTouchesOnce();
    void spinEditValueBringsTheRuntimesCursorBack();
    void styleGradientOutlastsTheBatchEnd();
    void styleBackgroundImageReachesTheField_data();
    void styleBackgroundImageReachesTheField();
    void focusStyleReachesTheCurrentField_data();
    void focusStyleReachesTheCurrentField();
    void backwardSelectionEndsAtItsLength_data();
    void backwardSelectionEndsAtItsLength();
    void separateLineEditLogsBothWidgets_data();
    void separateLineEditLogsBothWidgets();
    void currentCellLeftToTheTablesHighlight_data();
    void currentCellLeftToTheTablesHighlight();
    void refreshStyleTakesTheStyleAsItIsNow();
    void fieldModeEditCellsHaveNoFrame();
    void formLayoutLabelClickAsksForItsField();
    void formLayoutRemovalsLeaveNoRow_data();
    void formLayoutRemovalsLeaveNoRow();
    void formLayoutRowTemplateTakesItsCells();
    void boxTakesAScreenArraysCellsInPlace_data();
    void boxTakesAScreenArraysCellsInPlace();
    void boxRowTemplateTakesItsCells_data();
    void boxRowTemplateTakesItsCells();

private:
    // Shared by all the tests of the class, opened in init() and closed in cleanup(). Every
    // RuntimePeer takes its options from here, so a peer can only be made between those two calls.
    // The log records read by the accessibility test also come from this session's host.
    StandInSession m_session;
};

void TestFieldSession::initTestCase()
{
    CFEAui::install();
}

// QtTest calls this before every test and, for a test with a table, before every row, so that each
// row starts with a session that has just begun to listen. A failed check here keeps the test
// function itself from running.
void TestFieldSession::init()
{
    QVERIFY(m_session.listen());
}

// Runs after a test that failed as well: a failing check only returns from the test function,
// whose local RuntimePeer is destroyed on the way out, before the session closes here.
void TestFieldSession::cleanup()
{
    QVERIFY(m_session.close());
}

// The user types into the current field and clicks the other one: the typed
// value and cursor of the first, then the forced cursor of the second, in one
// order. Cursors count characters, not the bytes the value travels in. The
// runtime grants the focus: the runtime's selection shows.
void TestFieldSession::clickSendsValueThenForcedCursor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sentValue");
    QTest::addColumn<QByteArray>("sentCursor");

    QTest::newRow("ASCII") << QStringLiteral("xy") << QByteArray("xy") << QByteArray("2");
    // The three characters take 2, 3 and 1 bytes, so the value travels in 6 bytes while the
    // expected cursor is 3; a cursor counted in bytes would come out as 6. In the byte literal,
    // the escape \xad ends at the x because x is no hexadecimal digit. A letter from a to f in its
    // place would be swallowed by the escape.
    QTest::newRow("two- and three-byte characters")
        << QStringLiteral("\u00e9\u4e2dx") << QByteArray("\xc3\xa9\xe4\xb8\xadx")
        << QByteArray("3");
}

void TestFieldSession::clickSendsValueThenForcedCursor()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sentValue);
    QFETCH(QByteArray, sentCursor);
    RuntimePeer peer(m_session.options(QStringLiteral("fields-1")));
    // In the trees, a node reads {type id {attributes} {children}}, with each attribute as {name
    // "value"}. The QPointer turns null by itself when the View is destroyed, so a View that has
    // gone shows up as a failed check rather than as a dangling pointer.
    QPointer<View> view = StandInSession::start(peer, twoFields, 4);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *first = editOf(view, 4);
    WLineEdit *second = editOf(view, 6);
    QVERIFY(first && second);
    QTRY_VERIFY(first->isVisible());
    // A widget reports hasFocus() only while its window is the active one, so the window is
    // activated first. The waits before and after matter too: the window must be shown to be
    // activated, and keys sent before the field is ready would not stand for a user's typing.
    QApplication::setActiveWindow(first->window());
    QTRY_VERIFY(first->hasFocus());
    QVERIFY(readyForKeys(first));
    // Counts the messages sent up to now, the start included, so that index "before" is the first
    // one caused by what follows. Comparing the size with before + 1 then also shows that the
    // click made a single message out of the two events.
    const qsizetype before = peer.received().size();

    type(first, typed);
    QCOMPARE(first->text(), typed);
    // Two pixels from the left edge lies ahead of the first letter of "hello", which goes with the
    // cursor 0 expected for node 6. Moving the point to the right would put the click inside the
    // text and change the expected event.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, second->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"" + sentValue +
                 "\"}{ cursor \"" + sentCursor + "\"}{ cursor2 \"" + sentCursor +
                 "\"}}}{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}{ cursor2 \"0\"}}}}\n");

    // The answer comes in one message: values and cursors first, the focus on node 0 last. It uses
    // the value "xy" for both rows of the table, which does no harm here because nothing after it
    // reads the first field.
    peer.send("om 2 {{un 4 {{value \"xy\"}{cursor \"2\"}{cursor2 \"2\"}}} {un 6 {{cursor \"4\"}"
              "{cursor2 \"1\"}}} {un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QTRY_VERIFY(second->hasFocus());
    // The runtime gave cursor 4 and cursor2 1, so the selection covers the characters at 1, 2 and
    // 3 of "hello", that is "ell". The cursor stands at its right end. Had the click's own cursor
    // 0 been kept, there would be no selection.
    QCOMPARE(second->selectedText(), QStringLiteral("ell"));
    QCOMPARE(second->cursorPosition(), 4);
    QVERIFY(StandInSession::stop(peer));
}

void TestFieldSession::refusedFocusShowsTheRuntimesValue()
{
    RuntimePeer peer(m_session.options(QStringLiteral("fields-1")));
    QPointer<View> view = StandInSession::start(peer, twoFields, 4);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *second = editOf(view, 6);
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, second->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    // Text that got into the field meanwhile is dropped when the runtime
    // keeps the focus elsewhere.
    second->setText(QStringLiteral("typed"));
    // The refusal is an answer that does not mention the focus: it updates node 4 only. Nor does
    // it repeat the value of node 6, so the "hello" that returns is the one the client already
    // held for the field, not one sent again.
    peer.send("om 2 {{un 4 {{cursor \"0\"}}}}\n");
    QTRY_COMPARE(second->text(), QStringLiteral("hello"));
    QCOMPARE(view->currentNode(), view->nodeById(4));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime removes the Edit of a field and keeps the field: the client
// tells it at once and gives the application up.
void TestFieldSession::decorationRemovedAloneEndsTheApplication()
{
    RuntimePeer peer(m_session.options(QStringLiteral("fields-1")));
    QPointer<View> view = StandInSession::start(peer, twoFields, 4);
    QVERIFY(view);
    const qsizetype before = peer.received().size();
    // A whole field goes silently: the next message is the one for node 7.
    peer.send("om 2 {{rn 4}}\n");
    // Node 5 is the Edit inside field 4, so its absence shows that the removal took the children
    // along. Waiting for it also makes sure the first removal has been worked off before the
    // second one is sent, so that a message caused by it would be counted.
    QTRY_VERIFY(!view->nodeById(5));
    peer.send("om 3 {{rn 7}}\n");
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{DestroyEvent 0{{status \"-4\"}{message \"Decoration "
                        "with id 7 has been destroyed where it should not have\"}}}}\n"));
    // Either outcome counts: the View may have been destroyed by now, in which case the QPointer
    // is null, or it still exists and is marked as failed. The null test has to come first, as the
    // second half goes through the pointer.
    QVERIFY(!view || view->isFailed());
    // The application has been given up at this point, so the peer is closed directly. The other
    // tests end with StandInSession::stop and check its result, since their application is still
    // running.
    peer.close();
}

// The runtime makes current a field that has no decoration yet: it becomes
// the current field, and the View knows that no widget holds the keyboard
// focus for it.
void TestFieldSession::fieldWithoutDecorationTakesTheFocus()
{
    // Field 6 has an empty list of children where field 4 has its Edit. The tree is otherwise that
    // of twoFields, and because no decoration follows, node 6 is the last one.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}} {}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-1")));
    QPointer<View> view = StandInSession::start(peer, tree, 6);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *first = editOf(view, 4);
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    QApplication::setActiveWindow(first->window());
    QTRY_VERIFY(first->hasFocus());
    // Confirms that the View counts the focus as taken while field 4 is current. Without this, the
    // false expected at the end could be a value that had never been anything else.
    QTRY_VERIFY(view->focusTaken());

    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    auto *field = dynamic_cast<FormElement *>(view->nodeById(6).get());
    // The node exists and is a FormElement but has no controller, hence no widget to focus. For
    // the same reason editOf() cannot be used for it: it would return null without telling a
    // missing node from a missing controller.
    QVERIFY(field && !field->controller());
    QTRY_VERIFY(!view->isProcessing());
    QVERIFY(field->isFocusNode());
    // The two answers differ on purpose: the node is the focus node while the View's focus is not
    // taken. They are read after processing has ended, because in the middle of a batch the change
    // of the current field may be only half done.
    QVERIFY(!view->focusTaken());
    QVERIFY(StandInSession::stop(peer));
}

// A field of a screen record laid out as plain fields takes the focus: in an
// array dialog the record's thin bar shows; in a display array under the
// Windows style a focus frame goes round the field until it is left.
void TestFieldSession::recordFieldTakingTheFocus_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<bool>("windowsStyle");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<bool>("frame");
    // The bar depends on the dialog type alone: both array types show it, "Input" does not. The
    // frame needs two things at once, a display array and the Windows style, so just one row of
    // the five expects it. The rows with one of the two conditions show that neither is enough.
    QTest::newRow("input array") << QByteArray("InputArray") << false << true << false;
    QTest::newRow("display array") << QByteArray("DisplayArray") << false << true << false;
    QTest::newRow("display array, Windows style")
        << QByteArray("DisplayArray") << true << true << true;
    QTest::newRow("input array, Windows style")
        << QByteArray("InputArray") << true << true << false;
    QTest::newRow("input dialog") << QByteArray("Input") << true << false << false;
}

void TestFieldSession::recordFieldTakingTheFocus()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(bool, windowsStyle);
    QFETCH(bool, bar);
    QFETCH(bool, frame);
    // Fields 6 and 8 carry the same screenRecord name "rec" as the ScrollArea's own name, which is
    // what ties them to it. They stand at posY 0 and 1, one for each row of the page of 2, while
    // the size of 9 leaves rows beyond the page to scroll to. Field 4 has no record and is the
    // place the focus starts from and returns to.
    const QByteArray recordField =
        "{active \"1\"}{dialogType \"" + dialogType + "\"}{screenRecord \"rec\"}";
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} "
        "{{Edit 5 {{posY \"4\"}{width \"6\"}} {}}}}"
        "{FormField 6 {" +
        recordField +
        "{colName \"b\"}} {{Edit 7 {{posY \"0\"}{width \"6\"}} {}}}}"
        "{FormField 8 {" +
        recordField +
        "{colName \"c\"}} {{Edit 9 {{posY \"1\"}{width \"6\"}} {}}}}"
        "{ScrollArea 10 {{name \"rec\"}{posY \"0\"}{gridWidth \"6\"}{gridHeight \"2\"}"
        "{pageSize \"2\"}{size \"9\"}{active \"1\"}} {}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-1")));
    QPointer<View> view = StandInSession::start(peer, tree, 10);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *area = dynamic_cast<NScrollArea *>(view->nodeById(10).get());
    WLineEdit *field = editOf(view, 6);
    QVERIFY(area && area->scrollBar() && field);
    QTRY_VERIFY(field->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(field->window()));
    // The bar the record showed when it was built goes first.
    QTRY_COMPARE(area->positionTimerId(), 0);
    // The pointer is moved into the corner of the screen, and the expiry of the auto-hide timer is
    // then delivered by hand instead of being waited for. Starting with a hidden bar is what gives
    // the later check its meaning: a bar seen then was shown after the focus order.
    QCursor::setPos(QPoint(0, 0));
    if (area->autoHideTimerId() != 0) {
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack, and the bar can be checked right after the block. The id must be the timer's own,
        // since that is how a timer event tells the receiver which timer it is for.
        QTimerEvent expiry(area->autoHideTimerId());
        QCoreApplication::sendEvent(area, &expiry);
    }
    QVERIFY(!area->scrollBar()->isVisible());
    // setStyle() does not take ownership of a style, so the pointer here keeps it alive for as
    // long as the widget uses it. In the rows without the Windows style it stays null, and the
    // widget keeps the style it has.
    std::unique_ptr<QStyle> windows(windowsStyle ? QStyleFactory::create("Windows") : nullptr);
    QWidget *widget = dynamic_cast<FormElement *>(view->nodeById(6).get())->controller()->widget();
    if (windows)
        widget->setStyle(windows.get());
    // Searches the whole window and tells the frames apart by the widget they surround, because a
    // QFocusFrame is not a child of that widget but is placed under one of its ancestors. It is
    // called anew for each check, so no pointer to a frame that has gone is kept.
    const auto frameOf = [widget] {
        for (QFocusFrame *own : widget->window()->findChildren<QFocusFrame *>())
            if (own->widget() == widget)
                return own;
        // The cast gives this return the same type as the one in the loop. A bare nullptr has a
        // type of its own, and the lambda's return type could not be deduced from two different
        // ones.
        return static_cast<QFocusFrame *>(nullptr);
    };

    peer.send("om 2 {{un 0 {{focus \"6\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(6));
    QCOMPARE(area->isWantedVisible(), bar);
    if (bar)
        QTRY_VERIFY(area->scrollBar()->isVisible());
    // Whether a frame exists is checked at once after the change of the current node, and only its
    // becoming visible is waited for. In the rows without a frame this is the whole check, as
    // there is nothing to wait for.
    QCOMPARE(frameOf() != nullptr, frame);
    if (frame)
        QTRY_VERIFY(frameOf()->isVisible());

    // Leaving the field takes the frame away.
    peer.send("om 3 {{un 0 {{focus \"4\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    QVERIFY(!frameOf());
    // The widget goes back to the application's style before "windows" is destroyed at the end of
    // the function. Without this it would be left pointing at a deleted style while the session is
    // being stopped.
    widget->setStyle(nullptr);
    QVERIFY(StandInSession::stop(peer));
}

// An active SpinEdit field keeps the spin box's own validator: letters do
// not get in. A typed digit touches the dialog once: the spin box reports
// the change, its editor does not report it again.
void TestFieldSession::spinEditKeepsItsValidatorAndTouchesOnce()
{
    // The active action named "dialogtouched" is what makes the touch visible from outside: its
    // ActionEvent, with idRef 9, is what the test counts below. The field's value 5 leaves room
    // for a second digit.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{active \"1\"}{dialogType "
        "\"Input\"}{colName \"n\"}{value \"5\"}} {{SpinEdit 5 {} {}}}}}}{Dialog 8 {{active "
        "\"1\"}} {{Action 9 {{name \"dialogtouched\"}{active \"1\"}} {}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-spin")));
    QPointer<View> view = StandInSession::start(peer, tree, 9);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *spin = controllerOf<FSpinEdit>(view, 4);
    QVERIFY(spin && spin->spinEdit());
    WSpinEdit *box = spin->spinEdit();
    WLineEdit *edit = box->wLineEdit();
    QVERIFY(edit);
    QVERIFY(edit->keepsOwnValidator());
    QTRY_VERIFY(box->isVisible());
    QTRY_COMPARE(edit->text(), QStringLiteral("5"));
    QVERIFY(viewReadyForKeys(view));
    // End puts the cursor behind the 5, so that the 3 typed later makes 53; from the start of the
    // text it would make 35. It also drops a selection, which the first accepted key would
    // otherwise replace.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("ab"));
    QCOMPARE(edit->text(), QStringLiteral("5"));

    // The event is searched for as a piece of the message rather than compared as a whole, since
    // other events may travel in the same message. "before" is taken after the refused letters, so
    // that only messages from the digit onwards are looked at.
    const QByteArray touched("{ActionEvent 0{{idRef \"9\"}}}");
    const qsizetype before = peer.received().size();
    QTest::keyClick(box, Qt::Key_3);
    QCOMPARE(box->value(), 53);
    // Nothing more waits to be sent for the one key.
    int queued = 0;
    // Looks through the View's waiting events for an ActionEvent of node 9. Together with the
    // count in the sent message this covers both ways to touch twice: two events in one message,
    // or a second one left behind for a later message. It runs right after the key, with no wait
    // in between that could let such an event leave unnoticed.
    for (const ControllerUI::EventOrder &event : view->controllerUI()->eventsOrder())
        if (event.type == ControllerUI::ActionEvent && event.node && event.node->id() == 9)
            ++queued;
    QCOMPARE(queued, 0);
    QTRY_VERIFY(peer.received().size() > before);
    QVERIFY(peer.received().at(before).data.contains(touched));
    QCOMPARE(peer.received().at(before).data.count(touched), 1);
    QVERIFY(StandInSession::stop(peer));
}

// The runtime replaces the value of the current SpinEdit field: the batch
// ends with the runtime's cursor, not where the user had moved it.
void TestFieldSession::spinEditValueBringsTheRuntimesCursorBack()
{
    // The cursor 1 stands in the middle of "12345", away from both ends, so that it cannot be
    // mistaken for a default at the start or for the place End leads to.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{active \"1\"}{dialogType "
        "\"Input\"}{colName \"n\"}{value \"12345\"}{cursor \"1\"}{cursor2 \"1\"}} "
        "{{SpinEdit 5 {} {}}}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-spin")));
    QPointer<View> view = StandInSession::start(peer, tree, 5);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *spin = controllerOf<FSpinEdit>(view, 4);
    QVERIFY(spin && spin->spinEdit());
    WSpinEdit *box = spin->spinEdit();
    WLineEdit *edit = box->wLineEdit();
    QVERIFY(edit);
    QTRY_VERIFY(box->isVisible());
    QTRY_COMPARE(edit->text(), QStringLiteral("12345"));
    QVERIFY(viewReadyForKeys(view));
    QTRY_COMPARE(edit->cursorPosition(), 1);
    // Moves the cursor to 5, away from the runtime's 1. Otherwise the check at the end would pass
    // even if the new value left the cursor untouched.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(edit->cursorPosition(), 5);

    // Only the value is sent, no cursor. The 1 expected afterwards is therefore the cursor the
    // field got with the tree and which still holds for it. Both values have five characters, so a
    // cursor left at 5 would be a possible place in the new text and would show up as 5.
    peer.send("om 2 {{un 4 {{value \"67890\"}}}}\n");
    QTRY_COMPARE(edit->text(), QStringLiteral("67890"));
    // The text can change before the batch is finished, and the cursor is set at the end of the
    // batch, so the cursor is read only after processing is over.
    QTRY_VERIFY(!view->isProcessing());
    QCOMPARE(edit->cursorPosition(), 1);
    QVERIFY(!edit->hasSelectedText());
    QVERIFY(StandInSession::stop(peer));
}

// A field whose style paints a gradient keeps it once its first batch of
// attributes has ended: the end of the batch re-applies the style once and
// paints no plain colour over it.
void TestFieldSession::styleGradientOutlastsTheBatchEnd()
{
    // The style sets a plain colour along with the gradient. The plain red is the colour the
    // gradient starts with and blue the one it ends with, so painting the plain colour once more
    // would turn the background into solid red. The checks use field 6, which is not the current
    // one.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"Edit\"}} {"
        "{StyleAttribute 92 {{name \"backgroundColor\"}{value \"red\"}} {}}"
        "{StyleAttribute 93 {{name \"backgroundGradientType\"}{value \"linear|top|bottom\"}} {}}"
        "{StyleAttribute 94 {{name \"backgroundGradientColor\"}{value \"blue\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"x\"}} "
        "{{Edit 7 {} {}}}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-gradient")));
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *field = editOf(view, 6);
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    // Reads the brush of the role the widget really paints its background with, as the role can
    // differ between widgets. A plain colour would give a solid pattern here, and gradient()
    // returns null for such a brush, which is why it is checked before the stops are read.
    const QBrush brush = field->palette().brush(field->backgroundRole());
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    QVERIFY(brush.gradient());
    const QGradientStops stops = brush.gradient()->stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.first().second, QColor(Qt::red));
    QCOMPARE(stops.last().second, QColor(Qt::blue));
    QVERIFY(StandInSession::stop(peer));
}

// The background image a presentation style names, fetched from the
// runtime, lands where each kind of field shows it: the widget of most
// fields, the editor's viewport of a text edit, and also every radio button
// of the two radio kinds.
void TestFieldSession::styleBackgroundImageReachesTheField_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("where");

    // This piece is left open on purpose: it ends inside the list of children, and each row adds a
    // decoration and the two braces that close the list and the field. The node always has id 6,
    // in the label's row too, so that the test can look it up without knowing its kind.
    const QByteArray field = "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}} {";
    QTest::newRow("Edit") << QByteArray("Edit") << field + "{Edit 7 {} {}}}}"
                          << QStringLiteral("widget");
    QTest::newRow("TextEdit") << QByteArray("TextEdit") << field + "{TextEdit 7 {} {}}}}"
                              << QStringLiteral("viewport");
    QTest::newRow("RadioGroup") << QByteArray("RadioGroup")
                                << field +
                                       "{RadioGroup 7 {} {{Item 20 {{name \"a\"}{text \"A\"}} {}}"
                                       "{Item 21 {{name \"b\"}{text \"B\"}} {}}}}}}"
                                << QStringLiteral("buttons");
    // The four words of the config make two buttons, as many as the two Items of the RadioGroup
    // above. The test counts on 2 for both kinds, so a longer config here needs another number
    // there.
    QTest::newRow("RipRADIO") << QByteArray("RipRADIO")
                              << field + "{RipRADIO 7 {{config \"1 One 2 Two\"}} {}}}}"
                              << QStringLiteral("buttons");
    QTest::newRow("RipBUTTON") << QByteArray("RipBUTTON")
                               << field + "{RipBUTTON 7 {{config \"Go\"}} {}}}}"
                               << QStringLiteral("widget");
    QTest::newRow("form label") << QByteArray("Label")
                                << QByteArray("{Label 6 {{posY \"1\"}{text \"Name\"}} {}}")
                                << QStringLiteral("widget");
}

void TestFieldSession::styleBackgroundImageReachesTheField()
{
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, node);
    QFETCH(QString, where);
    // Declared before the peer and so destroyed after it: the directory the peer serves files from
    // stays there as long as the peer does.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    // The size of 40 by 20 and the colour serve as the mark of this image. The size tells when it
    // has arrived, the pixel in the middle tells that its content came through as well.
    QImage background(40, 20, QImage::Format_ARGB32);
    background.fill(Qt::yellow);
    QVERIFY(background.save(files.filePath(QStringLiteral("bg.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("fields-bg"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // The style bears the name of the row's element, so it applies to the decoration under test.
    // In the Edit row that includes field 4, whose background is not checked.
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"" +
        element +
        "\"}} {{StyleAttribute 92 {{name \"backgroundImage\"}{value \"bg.png\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}" +
        node + "}}}}}}}}}\n";
    QPointer<View> view = StandInSession::start(peer, tree, 6);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    QWidget *widget = view->nodeById(6)->widget();
    QVERIFY(widget);
    QList<QWidget *> targets;
    if (where == QLatin1String("viewport")) {
        auto *text = controllerOf<FTextEdit>(view, 6);
        QVERIFY(text && text->editor());
        targets << text->editor()->viewport();
    } else {
        targets << widget;
    }
    // The buttons come in addition to the widget added above, so for the radio kinds three widgets
    // must show the image: the one that holds the buttons and each of the two.
    if (where == QLatin1String("buttons")) {
        const QList<QRadioButton *> buttons = widget->findChildren<QRadioButton *>();
        QCOMPARE(buttons.size(), 2);
        for (QRadioButton *button : buttons)
            targets << button;
    }
    for (QWidget *target : std::as_const(targets)) {
        // The image is fetched after the View has asked for it, so it can arrive well after the
        // widgets exist; hence the longer limit of ten seconds. Until then the brush has no
        // texture and the size differs from 40 by 20. The wait sits in the loop, so each target
        // gets its own time.
        QTRY_COMPARE_WITH_TIMEOUT(
            target->palette().brush(target->backgroundRole()).texture().size(), QSize(40, 20),
            10000);
        // The palette alone is not enough: a child widget paints the brush of its background role
        // only with autoFillBackground set. A target with the right brush but without this flag
        // would hold the image and not show it.
        QVERIFY2(target->autoFillBackground(), qPrintable(target->objectName()));
        const QImage drawn = target->palette().brush(target->backgroundRole()).texture().toImage();
        QCOMPARE(drawn.pixelColor(20, 10), QColor(Qt::yellow));
    }
    QVERIFY(StandInSession::stop(peer));
}

// A ":focus" style paints the field the runtime made current, and only it:
// a plain field, or the current cell of a screen array laid out as fields.
void TestFieldSession::focusStyleReachesTheCurrentField_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("other");

    QTest::newRow("form field")
        << QByteArray("{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}"
                      "{value \"x\"}} {{Edit 5 {} {}}}}"
                      "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}"
                      "{value \"y\"}} {{Edit 7 {{posY \"1\"}} {}}}}")
        << QByteArray("4") << 4 << 6;
    // The focus names the array, node 20, not a cell. With offset 0 and currentRow 1 the current
    // cell is the second Value, 100 + 1 = 101. The first Value, 100, serves as the one that must
    // stay unpainted, so a style applied to the whole array would be noticed.
    QTest::newRow("screen-array cell")
        << QByteArray("{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}"
                      "{dialogType \"InputArray\"}{size \"3\"}{pageSize \"3\"}"
                      "{bufferSize \"3\"}{offset \"0\"}{currentRow \"1\"}} "
                      "{{Edit 21 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
                      "{ValueList 22 {} {{Value 100 {{value \"v0\"}} {}}"
                      "{Value 101 {{value \"v1\"}} {}}{Value 102 {{value \"v2\"}} {}}}}}}")
        << QByteArray("20") << 101 << 100;
}

void TestFieldSession::focusStyleReachesTheCurrentField()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, focus);
    QFETCH(int, current);
    QFETCH(int, other);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" + focus +
        "\"}} {{StyleList 90 {} {{Style 91 {{name \"Edit:focus\"}} {"
        "{StyleAttribute 92 {{name \"textColor\"}{value \"#c01020\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {" +
        body + "}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-focus-style")));
    QPointer<View> view = StandInSession::start(peer, tree, other);
    QVERIFY(view);
    auto *element = dynamic_cast<FormElement *>(view->nodeById(current).get());
    QVERIFY(element);
    QTRY_VERIFY(element->focusRequested());
    WLineEdit *shown = editOf(view, current);
    WLineEdit *plain = editOf(view, other);
    QVERIFY(shown && plain);
    QTRY_VERIFY(shown->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    // Editable, in an input dialog, current: "input", "active" and "focus".
    QCOMPARE(element->controller()->stylePseudoState(), 145);
    // The two states differ by 128, the part that only the current element has. The rest, 17, is
    // shared: the other element is editable in the same input dialog as well.
    QCOMPARE(
        dynamic_cast<FormElement *>(view->nodeById(other).get())->controller()->stylePseudoState(),
        17);
    const QColor focused(QStringLiteral("#c01020"));
    // The colour of the current field is waited for first, so the other field is compared at a
    // time when the style has been applied. In the reverse order the second check could pass just
    // because nothing had been painted yet.
    QTRY_COMPARE(shown->palette().color(QPalette::Active, shown->foregroundRole()), focused);
    QVERIFY(plain->palette().color(QPalette::Active, plain->foregroundRole()) != focused);
    QVERIFY(StandInSession::stop(peer));
}

// The user selects the end of the text from right to left and leaves with
// Tab: the cursor stands at the start of the selection, and the other end is
// the cursor plus the selection's length as the runtime counts it (bytes of
// its character set, or characters).
void TestFieldSession::backwardSelectionEndsAtItsLength_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("rootAttributes");
    QTest::addColumn<QByteArray>("cursor2");

    QTest::newRow("ASCII") << QStringLiteral("xab") << QByteArray() << QByteArray("3");
    // The cursor stands at 1 and two characters are selected. They take two bytes each, which
    // makes 1 + 2 * 2 = 5. With the attribute of the next row on the root node the same text
    // counts 1 + 2 = 3, as in the ASCII row.
    QTest::newRow("two-byte characters, bytes")
        << QStringLiteral("x\u00e4\u00f6") << QByteArray() << QByteArray("5");
    QTest::newRow("two-byte characters, characters")
        << QStringLiteral("x\u00e4\u00f6") << QByteArray("{charLengthSemantics \"1\"}")
        << QByteArray("3");
}

void TestFieldSession::backwardSelectionEndsAtItsLength()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, rootAttributes);
    QFETCH(QByteArray, cursor2);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}" +
        rootAttributes +
        "} {{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{value \"" +
        value.toUtf8() +
        "\"}{cursor \"0\"}{cursor2 \"0\"}} {{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}} "
        "{{Edit 7 {{posY \"1\"}} {}}}}}}}}{Dialog 8 {{active \"1\"}} {{Action 9 "
        "{{name \"nextfield\"}{active \"1\"}} {}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-selection")));
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    WLineEdit *field = editOf(view, 4);
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible());
    QTRY_COMPARE(field->text(), value);
    QVERIFY(viewReadyForKeys(view));
    const qsizetype before = peer.received().size();
    // End brings the cursor to 3, and the two steps to the left with Shift take it to 1 with the
    // last two characters selected. The cursor is then at the left end of the selection, which is
    // the case under test; a selection made from left to right would leave it at 3.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(field->selectedText(), value.mid(1));
    QCOMPARE(field->cursorPosition(), 1);

    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(peer.received().size() > before);
    // Only the beginning of the message is compared, so the cursor's event has to be the first
    // one, while whatever else the Tab key sends after it is left open.
    const QString sent = normalizedEvents(peer.received().at(before).data);
    QVERIFY2(sent.startsWith("{ConfigureEvent 0{{idRef \"4\"}{ cursor \"1\"}{ cursor2 \"" +
                             QString::fromLatin1(cursor2) + "\"}}}"),
             qPrintable(sent));
    QVERIFY(StandInSession::stop(peer));
}

// A field whose line edit sits inside its widget: the line edit takes the
// accessible texts, the widget a blank each, and the session log has a
// record of each.
void TestFieldSession::separateLineEditLogsBothWidgets_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("spin edit") << QByteArray("{SpinEdit 7 {{comment \"How many\"}} {}}");
    QTest::newRow("rip field with picture")
        << QByteArray("{RipFIELD_BMP 7 {{config \"k\"}{comment \"How many\"}} {}}");
}

void TestFieldSession::separateLineEditLogsBothWidgets()
{
    QFETCH(QByteArray, decoration);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{text \"Count\"}} "
        "{" +
        decoration + "}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-accessibility")));
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    auto *element = dynamic_cast<FormElement *>(view->nodeById(6).get());
    FWidget *field = element ? element->controller() : nullptr;
    QVERIFY(field && field->widget() && field->lineEdit());
    // The whole test rests on this: were the widget its own line edit, the texts and the blanks
    // would be expected of the same object. A new row in the table must therefore be a decoration
    // with an inner line edit.
    QVERIFY(field->widget() != field->lineEdit());
    QTRY_VERIFY(field->widget()->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    // The name comes from the field's text attribute and the description from the decoration's
    // comment, that is, from two different nodes, 6 and 7. The widget around the line edit has a
    // single space for both, not an empty string.
    QCOMPARE(field->lineEdit()->accessibleName(), QStringLiteral("Count"));
    QCOMPARE(field->lineEdit()->accessibleDescription(), QStringLiteral("How many"));
    QCOMPARE(field->widget()->accessibleName(), QStringLiteral(" "));
    QCOMPARE(field->widget()->accessibleDescription(), QStringLiteral(" "));

    // Picks the accessibility records of one widget by the object name in the head of the text,
    // and keeps the part from the names onwards. The number after the source file's name may be
    // anything, so edits to that file do not break the test. The object name is escaped because it
    // is data, not part of the pattern.
    const auto recordsOf = [&](const QWidget *w) {
        QStringList texts;
        const QRegularExpression head(QStringLiteral("^ fwidget\\.cpp:\\d+ - ") +
                                      QRegularExpression::escape(w->objectName()) +
                                      QStringLiteral(" - "));
        for (const LogMessage &record : std::as_const(m_session.host()->records))
            if (record.type == LogMessage::Accessibility && record.id == QLatin1String("-1") &&
                head.match(record.text).hasMatch())
                texts << record.text.mid(record.text.indexOf(QLatin1String(" - accessibleName")));
        // The same texts logged several times count as one record. A record with different texts
        // stays in the list and fails the comparison below, so the test also shows that no other
        // texts were logged for the widget.
        texts.removeDuplicates();
        return texts;
    };
    QCOMPARE(recordsOf(field->lineEdit()),
             QStringList(" - accessibleName: 'Count' - accessibleDescription: 'How many'"));
    QCOMPARE(recordsOf(field->widget()),
             QStringList(" - accessibleName: ' ' - accessibleDescription: ' '"));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime colours the current cell of an input array blue. Once some
// style names both highlight rules, a cell for which neither is false is
// left to the table's own highlight: with the rules set for other tables
// only, its editor does not take the Value's colour.
void TestFieldSession::currentCellLeftToTheTablesHighlight_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<bool>("painted");

    // Builds a style list with both rules under one style name. Its braces close completely, so
    // the result, or nothing at all in the first row, can be put in front of the Window node in
    // the tree.
    const auto rules = [](const QByteArray &name, const QByteArray &cell, const QByteArray &row) {
        return "{StyleList 90 {} {{Style 91 {{name \"" + name +
               "\"}} {{StyleAttribute 92 {{name \"highlightCurrentCell\"}{value \"" + cell +
               "\"}} {}}{StyleAttribute 93 {{name \"highlightCurrentRow\"}{value \"" + row +
               "\"}} {}}}}}}";
    };
    QTest::newRow("no rules") << QByteArray() << true;
    // The rules bear the name "Table.other", while the table in the tree has no style attribute.
    // Neither rule is false for it, so its highlight takes over and the colour must not appear.
    // The two rows below set one rule each to a false value, once spelled "no" and once "false",
    // and get the colour back.
    QTest::newRow("rules of other tables") << rules("Table.other", "yes", "yes") << false;
    QTest::newRow("cell rule false") << rules("Table", "no", "yes") << true;
    QTest::newRow("row rule false") << rules("Table", "yes", "false") << true;
}

void TestFieldSession::currentCellLeftToTheTablesHighlight()
{
    QFETCH(QByteArray, styles);
    QFETCH(bool, painted);
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} {" + styles +
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{Table 10 {{active \"1\"}{tabName \"t\"}{dialogType \"InputArray\"}{size \"2\"}"
        "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}} {"
        "{TableColumn 20 {{colName \"x\"}} {{Edit 21 {} {}} {ValueList 22 {} {"
        "{Value 23 {{value \"x0\"}} {}}{Value 24 {{value \"x1\"}} {}}}}}}}}"
        "}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-cell-highlight")));
    QPointer<View> view = StandInSession::start(peer, tree, 24);
    QVERIFY(view);
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value);
    QTRY_VERIFY(value->focusRequested());
    // With currentRow 0 and currentColumn 0 the current cell is the first Value, node 23. Its
    // editor is made later than the node, so both the editor and its line edit are waited for
    // before the pointer is taken.
    QTRY_VERIFY(value->cellEditor() && value->cellEditor()->lineEdit());
    QLineEdit *edit = value->cellEditor()->lineEdit();
    QTRY_VERIFY(edit->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    // The new value travels with the colour so that there is something to wait for in every row.
    // In the row that expects no colour, waiting for the colour itself would be impossible.
    peer.send("om 2 {{un 23 {{value \"x0b\"}{color \"blue\"}}}}\n");
    QTRY_COMPARE(edit->text(), QStringLiteral("x0b"));
    QTRY_VERIFY(!view->isProcessing());
    const QColor text = edit->palette().color(QPalette::Active, QPalette::Text);
    // Blue has the hue 240. A colour without a hue, such as black or grey, gives -1, so the
    // comparison is false for a plain text colour, and one line serves both outcomes.
    QCOMPARE(text.hue() == 240, painted);
    QVERIFY(StandInSession::stop(peer));
}

// A style the runtime changed after the field was built: the field's style
// applied again shows the style as it is now.
void TestFieldSession::refreshStyleTakesTheStyleAsItIsNow()
{
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"Edit\"}} {"
        "{StyleAttribute 92 {{name \"textColor\"}{value \"#c01020\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"x\"}} "
        "{{Edit 7 {{posY \"1\"}} {}}}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("fields-refresh-style")));
    QPointer<View> view = StandInSession::start(peer, tree, 7);
    QVERIFY(view);
    WLineEdit *field = editOf(view, 6);
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Text), QColor("#c01020"));
    // The old attribute stays and a second one of the same name is added behind it in the same
    // style, so the later one has to win. Waiting for node 95 shows that the message has arrived.
    peer.send("om 2 {{an 91 StyleAttribute 95 {{name \"textColor\"}{value \"#203040\"}} {}}}\n");
    QTRY_VERIFY(view->nodeById(95));
    QTRY_VERIFY(!view->isProcessing());
    // The new colour is compared directly after the call, without a wait: the refresh has to read
    // the style and repaint the palette before it returns.
    view->nodeById(6)->refreshStyle();
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Text), QColor("#203040"));
    QVERIFY(StandInSession::stop(peer));
}

// A screen array shown as field widgets: its Edit cells are drawn without
// the line edit's frame, the FormField beside it with one.
void TestFieldSession::fieldModeEditCellsHaveNoFrame()
{
    RuntimePeer peer(m_session.options(QStringLiteral("fields-frame")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"30\"}} {"
        "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
        "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
        "{size \"2\"}{pageSize \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}} {"
        "{Edit 21 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
        "{ValueList 22 {} {{Value 100 {{value \"a\"}} {}}{Value 101 {{value \"b\"}} {}}}}}}"
        "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
        "{{posX \"20\"}{posY \"0\"}{width \"8\"}} {}}}}"
        "}}}}}}}}}\n",
        31);
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    // Confirms that the array is laid out as fields and not as a table. Only then does each Value
    // have a line edit of its own that editOf() can find.
    QVERIFY(matrix && matrix->isFieldMode());
    for (int id : {100, 101, 30})
        QTRY_VERIFY(editOf(view, id) && editOf(view, id)->isVisible());
    // The FormField beside the array is the counterpart: without it, a style that draws no frames
    // anywhere would let the checks on the two cells pass.
    QVERIFY(!editOf(view, 100)->hasFrame());
    QVERIFY(!editOf(view, 101)->hasFrame());
    QVERIFY(editOf(view, 30)->hasFrame());
    QVERIFY(StandInSession::stop(peer));
}

// In a grid laid out as a form, a click on the label the layout made beside
// a field asks the runtime for that field, as a click into it does.
void TestFieldSession::formLayoutLabelClickAsksForItsField()
{
    RuntimePeer peer(m_session.options(QStringLiteral("fields-form-label")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"Grid\"}} {{StyleAttribute 92 "
        "{{name \"layoutType\"}{value \"form\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{text \"Name\"}} "
        "{{Edit 5 {} {}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{text \"City\"}"
        "{value \"hello\"}} {{Edit 7 {} {}}}}}}}}}}}}}\n",
        4);
    QVERIFY(view);
    WLineEdit *second = editOf(view, 6);
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    // The label is found by its object name, which is the line edit's name with "_Buddy" added,
    // among the children of the widget that holds both. Renaming either one breaks this lookup,
    // not the click.
    QWidget *label = second->parentWidget()->findChild<QWidget *>(second->objectName() +
                                                                  QStringLiteral("_Buddy"));
    QVERIFY(label);
    QTRY_VERIFY(label->isVisible());
    QTRY_VERIFY(!view->isProcessing());
    const qsizetype before = peer.received().size();
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, label->height() / 2));
    QTRY_COMPARE(peer.received().size(), before + 1);
    // Just one event is expected, unlike in the first test: nothing was typed into field 4, so it
    // has no value or cursor to report. The cursor 0 does not depend on the text "hello" of the
    // field whose label was clicked.
    QCOMPARE(peer.received().at(before).data,
             "event _om 0{}{{ConfigureEvent 0{{idRef \"6\"}{ cursor \"0\"}{ cursor2 "
             "\"0\"}}}}\n");
    QVERIFY(StandInSession::stop(peer));
}

namespace {

// A grid laid out as a form with a field, a group, a screen array laid out
// as fields and another field. Each row reads as its label's text, or the
// cell's value where the layout made no label; "?" is a row of nothing.
const QByteArray formWithAnArray =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
    "{StyleList 90 {} {{Style 91 {{name \"Grid\"}} {{StyleAttribute 92 "
    "{{name \"layoutType\"}{value \"form\"}} {}}}}}}"
    "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
    "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{text \"Name\"}} "
    "{{Edit 5 {} {}}}}"
    "{Group 50 {{text \"G\"}} {{Label 51 {{text \"inside\"}{posX \"0\"}{posY \"0\"}} {}}}}"
    "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
    "{size \"2\"}{pageSize \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}} {"
    "{Edit 21 {{posX \"0\"}{posY \"1\"}{width \"8\"}} {}}"
    "{ValueList 22 {} {{Value 100 {{value \"m0\"}} {}}{Value 101 {{value \"m1\"}} {}}}}}}"
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{text \"City\"}} "
    "{{Edit 7 {} {}}}}}}}}}}}}}\n";

// Goes by the layout's row count, not by its widgets, so a row that was emptied but not taken out
// still appears, as "?". That makes a single string comparison enough to check order, content and
// leftover rows. A missing item and an item without a widget both end in a null pointer and fall
// through to the next case.
QString formRows(QFormLayout *form)
{
    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
        const QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
        if (const auto *text = label ? qobject_cast<QLabel *>(label->widget()) : nullptr)
            rows.append(text->text());
        else if (const auto *edit = field ? qobject_cast<QLineEdit *>(field->widget()) : nullptr)
            rows.append(edit->text());
        else
            rows.append(QStringLiteral("?"));
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

// Whatever the runtime removes from a grid laid out as a form gives its rows
// and labels back, and the field shown again after it takes its row in child
// order. A screen array's cells stand where the array does.
void TestFieldSession::formLayoutRemovalsLeaveNoRow_data()
{
    QTest::addColumn<QByteArray>("removed");
    QTest::addColumn<QString>("rows");
    QTest::newRow("a field") << QByteArray("4") << QStringLiteral("G m0 m1 City");
    QTest::newRow("a group") << QByteArray("50") << QStringLiteral("Name m0 m1 City");
    QTest::newRow("a cell") << QByteArray("101") << QStringLiteral("Name G m0 City");
    // Removing the list of cells leaves the array's node in place, while the last row removes the
    // array with all below it. The form has to look the same in both cases, as only the cells had
    // rows.
    QTest::newRow("the cell list") << QByteArray("22") << QStringLiteral("Name G City");
    QTest::newRow("the array") << QByteArray("20") << QStringLiteral("Name G City");
}

void TestFieldSession::formLayoutRemovalsLeaveNoRow()
{
    QFETCH(QByteArray, removed);
    RuntimePeer peer(m_session.options(QStringLiteral("fields-form-removals")));
    QPointer<View> view = StandInSession::start(peer, formWithAnArray, 7);
    QVERIFY(view);
    auto *grid = dynamic_cast<NGrid *>(view->nodeById(3).get());
    QVERIFY(grid && grid->formLayout());
    QFormLayout *form = grid->formLayout();
    QTRY_COMPARE(formRows(form), QStringLiteral("Name G m0 m1 City"));
    // The id is kept as bytes because it goes straight into the message; below, the same bytes are
    // turned into a number to wait for the node to go. The rows are checked before the last field
    // is hidden, so a leftover row shows up at the step that caused it.
    peer.send("om 2 {{rn " + removed + "}}\n");
    QFETCH(QString, rows);
    QTRY_VERIFY(!view->nodeById(removed.toInt()));
    QTRY_COMPARE(formRows(form), rows);
    // The last field hidden and shown again comes back last.
    peer.send("om 3 {{un 6 {{hidden \"1\"}}}}\n");
    // Waits until the row has really gone before the field is shown again. Otherwise the next wait
    // could be satisfied by the old row and nothing would have been tested. No row loses "City"
    // through its own removal, so this step works for the whole table.
    QTRY_VERIFY(!formRows(form).endsWith(QLatin1String("City")));
    peer.send("om 4 {{un 6 {{hidden \"0\"}}}}\n");
    QTRY_VERIFY(formRows(form).endsWith(QLatin1String("City")));
    QCOMPARE(formRows(form), rows);
    QVERIFY(!view->isFailed());
    QVERIFY(StandInSession::stop(peer));
}

// A grid laid out as a form is the row template of a resizable scroll grid:
// in every row, the screen array's cell of that row stands between the
// fields before and after the array.
void TestFieldSession::formLayoutRowTemplateTakesItsCells()
{
    RuntimePeer peer(m_session.options(QStringLiteral("fields-form-template")));
    // The form layout is asked for by the style "Grid.rows", which only the inner Grid 40 takes
    // with its style attribute; the outer Grid 3 keeps its usual layout. The fields 4 and 6 occur
    // once in the tree but appear in every row, while the array brings one Value for each of the
    // three rows.
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
        "{StyleList 90 {} {{Style 91 {{name \"Grid.rows\"}} {{StyleAttribute 92 "
        "{{name \"layoutType\"}{value \"form\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {"
        "{ScrollGrid 30 {{wantFixedPageSize \"0\"}{pageSize \"3\"}{size \"3\"}{offset \"0\"}} {"
        "{Grid 40 {{style \"rows\"}} {"
        "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{text \"Name\"}} "
        "{{Edit 5 {} {}}}}"
        "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
        "{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}{offset \"0\"}{currentRow \"0\"}} {"
        "{Edit 21 {{posX \"0\"}{posY \"1\"}{width \"8\"}} {}}"
        "{ValueList 22 {} {{Value 100 {{value \"m0\"}} {}}{Value 101 {{value \"m1\"}} {}}"
        "{Value 102 {{value \"m2\"}} {}}}}}}"
        "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{text \"City\"}} "
        "{{Edit 7 {} {}}}}}}}}}}}}}}}}\n",
        7);
    QVERIFY(view);
    auto *grid = dynamic_cast<NScrollGrid *>(view->nodeById(30).get());
    QVERIFY(grid && grid->isResizable());
    QTRY_COMPARE(grid->rowsMade(), 3);
    QList<QPointer<QFormLayout>> forms;
    for (int row = 0; row < 3; ++row) {
        // The cells have the ids 100 to 102, so 100 + row is the cell that belongs into this row.
        // It leads on to the form of the row through its parent's layout, and the frame check
        // makes sure that this form stands in the right row and not merely in some row.
        WLineEdit *cell = editOf(view, 100 + row);
        QFrame *frame = grid->rowFrame(row);
        QVERIFY(cell && frame);
        auto *form = qobject_cast<QFormLayout *>(cell->parentWidget()->layout());
        QVERIFY2(form && frame->isAncestorOf(cell), qPrintable(QString::number(row)));
        QTRY_COMPARE(formRows(form), QStringLiteral("Name m%1 City").arg(row));
        forms.append(form);
    }
    // The first row's field after the array, hidden and shown again, counts
    // only the cell of its own row.
    auto *first = qobject_cast<QFormLayout *>(editOf(view, 100)->parentWidget()->layout());
    // The place of the field follows from what stands before it in its own form: one field and one
    // cell, so it comes third. Counting all three cells of the array would give a place that this
    // form does not have.
    QVERIFY(first);
    peer.send("om 2 {{un 6 {{hidden \"1\"}}}}\n");
    QTRY_COMPARE(formRows(first), QStringLiteral("Name m0"));
    peer.send("om 3 {{un 6 {{hidden \"0\"}}}}\n");
    QTRY_COMPARE(formRows(first), QStringLiteral("Name m0 City"));
    // The cells' list goes: every row gives its cell's row back.
    peer.send("om 4 {{rn 22}}\n");
    QTRY_VERIFY(!view->nodeById(22));
    // The forms were stored as QPointers before the list of cells was removed, so a form that was
    // destroyed along with its cell shows up as null. The rows themselves are expected to stay,
    // each with its two fields.
    for (const QPointer<QFormLayout> &form : std::as_const(forms)) {
        QVERIFY(form);
        QTRY_COMPARE(formRows(form), QStringLiteral("Name City"));
    }
    QVERIFY(!view->isFailed());
    QVERIFY(StandInSession::stop(peer));
}

namespace {

// The texts of the line edits a layout holds, in its order.
QString layoutTexts(const QLayout *layout)
{
    QStringList texts;
    for (int i = 0; i < layout->count(); ++i) {
        // Items without a widget, such as spacers, and widgets that are no line edits are passed
        // over. The result thus shows the order of the fields only and says nothing about gaps or
        // other content between them.
        if (const auto *edit = qobject_cast<QLineEdit *>(layout->itemAt(i)->widget()))
            texts.append(edit->text());
    }
    return texts.join(QLatin1Char(' '));
}

// Builds a box with id 3 that holds field "a", the array and field "b". The cells get the ids from
// 100 and the values "m0", "m1" and so on, and their number is also the array's size, page size
// and buffer size, so that all are shown. The ids 3 to 7, 20 to 22 and those from 100 are taken,
// so nodes wrapped around or added to the box need others.
QByteArray boxWithAnArray(const QByteArray &box, const QByteArray &arrayAttributes, int cells)
{
    QByteArray values;
    for (int i = 0; i < cells; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"m" + QByteArray::number(i) +
                  "\"}} {}}";
    const QByteArray count = QByteArray::number(cells);
    return "{" + box +
           " 3 {} {"
           "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"a\"}{value \"a\"}} "
           "{{Edit 5 {} {}}}}"
           "{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}{dialogType \"InputArray\"}"
           "{size \"" +
           count + "\"}{pageSize \"" + count + "\"}{bufferSize \"" + count +
           "\"}{offset \"0\"}{currentRow \"0\"}" + arrayAttributes +
           "} {{Edit 21 {{posX \"0\"}{posY \"1\"}{width \"8\"}} {}}"
           "{ValueList 22 {} {" +
           values +
           "}}}}"
           "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{value \"b\"}} "
           "{{Edit 7 {} {}}}}}}";
}

// Wraps the content in nodes 0, 1 and 2 with the focus on node 4, so the content must have a node
// with that id. The content comes with all its own braces closed, as boxWithAnArray returns it.
QByteArray inWindow(const QByteArray &content)
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {"
           "{Window 1 {{name \"w\"}} {{Form 2 {} {" +
           content + "}}}}}}\n";
}

} // namespace

void TestFieldSession::boxTakesAScreenArraysCellsInPlace_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<QByteArrayList>("orders");
    QTest::addColumn<QString>("shown");
    const QByteArrayList none;
    // Appended as the last child of box 3, so it belongs behind "b" whatever the state of the
    // array. Two groups of rows use it: while the array is hidden, where the array must still come
    // back before "b", and after the array has gone for good.
    const QByteArray fieldC = "{an 3 FormField 8 {{active \"1\"}{dialogType \"Input\"}"
                              "{colName \"c\"}{value \"c\"}} {{Edit 9 {} {}}}}";
    const QString inOrder = QStringLiteral("a m0 m1 b");
    const QByteArrayList hideAndShow{"{un 20 {{hidden \"1\"}}}", "{un 20 {{hidden \"0\"}}}"};
    const QByteArrayList fieldAgain{"{un 6 {{hidden \"1\"}}}", "{un 6 {{hidden \"0\"}}}"};
    // Here the neighbour goes and returns while the array is hidden. Field 4 then comes back into
    // a box that holds only "b", and the array must still find its place behind "a" and ahead of
    // "b". A place remembered as a number from before the hiding would not be reliable here.
    const QByteArrayList bothAgain{"{un 20 {{hidden \"1\"}}}", "{un 4 {{hidden \"1\"}}}",
                                   "{un 4 {{hidden \"0\"}}}", "{un 20 {{hidden \"0\"}}}"};
    for (const char *box : {"VBox", "HBox"}) {
        const QByteArray name(box);
        QTest::addRow("%s", box) << name << QByteArray() << none << inOrder;
        QTest::addRow("%s, the array hidden and shown again", box)
            << name << QByteArray() << hideAndShow << inOrder;
        // The array starts out hidden by its attribute and gets only the second of the two orders.
        // Its cells are thus put into the box for the first time after the fields on both sides
        // are already there.
        QTest::addRow("%s, the array shown after the start", box)
            << name << QByteArray("{hidden \"1\"}") << QByteArrayList{hideAndShow.last()}
            << inOrder;
        QTest::addRow("%s, the last field hidden and shown again", box)
            << name << QByteArray() << fieldAgain << inOrder;
        QTest::addRow("%s, the first field shown again before the array", box)
            << name << QByteArray() << bothAgain << inOrder;
        QTest::addRow("%s, a field appended while the array is hidden", box)
            << name << QByteArray()
            << QByteArrayList{hideAndShow.first(), fieldC, hideAndShow.last()}
            << QStringLiteral("a m0 m1 b c");
        QTest::addRow("%s, a field appended after the array went", box)
            << name << QByteArray() << QByteArrayList{"{rn 20}", fieldC} << QStringLiteral("a b c");
    }
}

// A box holding a field, a screen array laid out as fields and another
// field shows the array's cells in order where the array stands, however
// the runtime hides and shows them.
void TestFieldSession::boxTakesAScreenArraysCellsInPlace()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, array);
    QFETCH(QByteArrayList, orders);
    QFETCH(QString, shown);
    RuntimePeer peer(m_session.options(QStringLiteral("fields-box-array")));
    QPointer<View> view = StandInSession::start(peer, inWindow(boxWithAnArray(box, array, 2)), 7);
    QVERIFY(view);
    // Node 3 is the box itself, so its widget's layout is the one that holds the fields and the
    // cells. The lookup is tested for null because the node has to exist before its widget can be
    // asked for.
    QWidget *own = view->nodeById(3) ? view->nodeById(3)->widget() : nullptr;
    QVERIFY(own && own->layout());
    // The tree was message 1, so the orders go on from 2. Each order is sent as a message of its
    // own, which makes the client lay out every stage in between and not just the final state.
    int order = 2;
    for (const QByteArray &update : std::as_const(orders)) {
        peer.send("om " + QByteArray::number(order++) + " {" + update + "}\n");
        QTRY_VERIFY(!view->isProcessing());
    }
    QTRY_COMPARE(layoutTexts(own->layout()), shown);
    QVERIFY(!view->isFailed());
    QVERIFY(StandInSession::stop(peer));
}

// A box is the row template of a resizable scroll grid: each row's copy
// shows that row's cell between the copy's fields.
void TestFieldSession::boxRowTemplateTakesItsCells_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("vertical box") << QByteArray("VBox");
    QTest::newRow("horizontal box") << QByteArray("HBox");
}

void TestFieldSession::boxRowTemplateTakesItsCells()
{
    QFETCH(QByteArray, box);
    RuntimePeer peer(m_session.options(QStringLiteral("fields-box-template")));
    // The box, with ids 3 to 7, 20 to 22 and 100 to 102, is wrapped in Grid 9 and ScrollGrid 30,
    // whose ids do not clash with those. The three cells match the grid's page size of 3, so every
    // row has a cell to show.
    QPointer<View> view = StandInSession::start(
        peer,
        inWindow("{Grid 9 {} {{ScrollGrid 30 {{wantFixedPageSize \"0\"}{pageSize \"3\"}"
                 "{size \"3\"}{offset \"0\"}} {" +
                 boxWithAnArray(box, QByteArray(), 3) + "}}}}"),
        7);
    QVERIFY(view);
    auto *grid = dynamic_cast<NScrollGrid *>(view->nodeById(30).get());
    QVERIFY(grid && grid->isResizable());
    QTRY_COMPARE(grid->rowsMade(), 3);
    for (int row = 0; row < 3; ++row) {
        // The layout is reached from the cell and not from node 3, since every row has a copy of
        // the box with a layout of its own. For row 1 the cell is node 101 and the copy reads "a
        // m1 b"; a cell put into the wrong copy would be missing in one row and surplus in
        // another.
        WLineEdit *cell = editOf(view, 100 + row);
        QVERIFY(cell && cell->parentWidget() && cell->parentWidget()->layout());
        QTRY_COMPARE(layoutTexts(cell->parentWidget()->layout()),
                     QStringLiteral("a m%1 b").arg(row));
    }
    QVERIFY(!view->isFailed());
    QVERIFY(StandInSession::stop(peer));
}

// The include that follows is needed because a class with Q_OBJECT is declared in a source file
// and not in a header: the generated code has to be compiled after the class definition. Its name
// must match the name of this source file.
MOX_ISOLATED_TEST_MAIN(TestFieldSession, QApplication)
#include "tst_fieldsession.moc"
