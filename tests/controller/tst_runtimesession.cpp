// The runtime stand-in against the client over a real TCP connection: the
// hello, the handshake with framing and compression, orders applied to the
// View and the end of the session.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/controllerui.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wlineedit.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

namespace {

// Takes each accepted TCP connection as a raw descriptor and passes it to the client's own socket
// code, so the tests enter the client the way a network peer does.
class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The base implementation is not called, so Qt creates no QTcpSocket for the descriptor
        // and hasPendingConnections() stays false. The descriptor goes to createConnection()
        // alone.
        CBESocket::createConnection(descriptor);
    }
};

} // namespace

// Each test runs with a fresh host and listener from init() and ends only when cleanup() sees no
// front end left. That matters because the tests pick their session with
// CFEAui::frontEnds().first() after waiting for a count of 1; a front end left over from an
// earlier test would be taken for the new one.
class TestRuntimeSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void session_data();
    void session();
    void wrongKeyGetsNoAnswer();
    void gridPlacesLabelsAtTheirCells();
    void cursorReportReachesTheRuntime();
    void boundKeyReachesTheRuntimeAsItsAction();
    void windowAcceleratorWorksFromEveryKindOfField_data();
    void windowAcceleratorWorksFromEveryKindOfField();
    void keyTypedAsAWindowOpensReachesItsField();
    void closedWindowSendsItsCloseAction();
    void duplicateContainerIsTheRuntimesEnd();

private:
    RuntimePeer::Options peerOptions() const;

    // Declared before the listener, so on destruction the listener goes first, the same order that
    // cleanup() uses.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

// Runs once for the whole class, before any front end exists, while init() and cleanup() run
// around each test and each data row.
void TestRuntimeSession::initTestCase()
{
    CFEAui::install();
}

void TestRuntimeSession::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    // Port 0 lets the system choose a free port, so runs in parallel do not collide. The number is
    // known only after listen() succeeds, which is why it is copied to the host afterwards;
    // session() expects this same number in the client's answer.
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

// The listener goes first so that no new connection can arrive while the old ones wind down. The
// host stays until the last front end is gone and is released only then.
void TestRuntimeSession::cleanup()
{
    m_listener.reset();
    // Every front end, with its View and connection, goes once its session ended.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

// Gives the options common to the tests: the listener's port, the client's own front end id and a
// fixed procId. It reads m_listener, so it works only after init(). Tests change the returned copy
// where they need another id, another procId or another transport.
RuntimePeer::Options TestRuntimeSession::peerOptions() const
{
    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("e2e-1");
    return options;
}

// Crosses three transports (framed with compression, framed, plain lines) with two ways for the
// runtime to end: the "meta Stop" line and the removal of node 0. The removal is order 3 because
// the script in session() has already used the numbers 1 and 2.
void TestRuntimeSession::session_data()
{
    QTest::addColumn<bool>("encapsulation");
    QTest::addColumn<bool>("compression");
    QTest::addColumn<QByteArray>("stop");

    QTest::newRow("framed and compressed, meta Stop") << true << true << QByteArray("meta Stop\n");
    QTest::newRow("framed, meta Stop") << true << false << QByteArray("meta Stop\n");
    QTest::newRow("framed and compressed, removal")
        << true << true << QByteArray("om 3 {{rn 0}}\n");
    QTest::newRow("framed, removal of node 0") << true << false << QByteArray("om 3 {{rn 0}}\n");
    QTest::newRow("lines, removal of node 0") << false << false << QByteArray("om 3 {{rn 0}}\n");
    QTest::newRow("lines, meta Stop") << false << false << QByteArray("meta Stop\n");
}

void TestRuntimeSession::session()
{
    QFETCH(bool, encapsulation);
    QFETCH(bool, compression);
    QFETCH(QByteArray, stop);

    RuntimePeer::Options options = peerOptions();
    options.encapsulation = encapsulation;
    options.compression = compression;
    RuntimePeer peer(options);
    // The label text holds the UTF-8 bytes c3 a9 and escaped quotes, so the first order also takes
    // non-ASCII text and quoting through the parser. No "wait" stands between the two orders, so
    // the first text may be replaced at once and the test checks only the final one, "second".
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{name \"demo\"}{applicationName \"Orders\"}} {{Window 1 "
        "{{name \"main\"}} {{Form 2 {} {{Label 3 {{text \"caf\xc3\xa9 \\\"x\\\"\"}} {}}}}}}}}}\n"
        "om 2 {{un 3 {{text \"second\"}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    // wait() reports only a signal that arrives while it runs. Nothing that processes events may
    // therefore stand between start() and this line, or the handshake could be over already and
    // the wait would time out.
    QVERIFY(handshake.wait(5000));
    QCOMPARE(handshake.first().first().toBool(), true);
    QCOMPARE(peer.framing(), encapsulation);
    // Compression counts only together with framing: the row "framed" gives true && false, so
    // compressed() must be false there although framing() is true.
    QCOMPARE(peer.compressed(), encapsulation && compression);

    // value(0) yields a default message when nothing has arrived, so an empty list leads to a
    // failed comparison below and not to an out-of-range access.
    const QByteArray answer = peer.received().value(0).data;
    QCOMPARE(peer.received().value(0).type, 0);
    QVERIFY2(answer.startsWith("meta Client{{name \"MOX\"}"), answer.constData());
    QVERIFY(answer.contains(QByteArray("{port \"") + QByteArray::number(m_listener->serverPort()) +
                            "\"}"));
    QVERIFY(answer.contains(encapsulation ? "{encapsulation \"1\"}" : "{encapsulation \"0\"}"));
    // Compares in both directions: the zlib entry must be there when the peer asked for
    // compression and must be absent when it did not.
    QCOMPARE(answer.contains("{compression \"zlib\"}"), compression);
    QVERIFY(answer.contains("{filetransfer \"0\"}"));
    QVERIFY(answer.contains("cx-mode   =direct"));
    QVERIFY(answer.endsWith("}\n"));

    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    CFEAui *fe = CFEAui::frontEnds().first();
    // A QPointer turns null when the View is deleted, which lets the end of the test observe the
    // teardown without touching freed memory.
    QPointer<View> view = fe->view();
    QVERIFY(view);
    QTRY_VERIFY(view->nodeById(3));
    // Node 3 exists from the first order on with its old text, so its presence alone is not
    // enough; this waits for the second order to be applied.
    QTRY_COMPARE(view->nodeById(3)->getText(), QStringLiteral("second"));
    // The node's text is the applicationName "Orders", not the name "demo" that the same order
    // carries.
    QCOMPARE(view->userInterfaceNode()->getText(), QStringLiteral("Orders"));
    QCOMPARE(view->runtimeVersion(), QStringLiteral("3.20.05"));
    QCOMPARE(view->programName(), QStringLiteral("mox-runtime"));
    QCOMPARE(fe->procId(), QStringLiteral("e2e-1"));
    QVERIFY(fe->auiConnection()->canSend());

    // The runtime ends the session: the client closes the connection.
    peer.send(stop);
    // As with the handshake, only a signal during the wait counts, so the wait follows send()
    // directly. The other tests end their sessions in the same way.
    QVERIFY(finished.wait(5000));
    QVERIFY2(peer.errorText().isEmpty(), qPrintable(peer.errorText()));
    QTRY_VERIFY(view.isNull());
    // Only the handshake answer went back: no error.
    QCOMPARE(peer.received().size(), 1);
}

// The id from peerOptions() is replaced by another one. The connection must then end with no
// message at all, not even the "meta Client" answer that session() finds at index 0.
void TestRuntimeSession::wrongKeyGetsNoAnswer()
{
    m_host->level = 3;
    RuntimePeer::Options options = peerOptions();
    options.frontEndId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    RuntimePeer peer(options);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    QVERIFY(finished.wait(5000));
    QVERIFY(peer.received().isEmpty());
}

// A form's grid puts each label at the cell and span the runtime gave it,
// inside the window the tree describes.
void TestRuntimeSession::gridPlacesLabelsAtTheirCells()
{
    RuntimePeer peer(peerOptions());
    // The grid has 20 columns and 3 rows. Label 4 starts at column 0, row 0 and covers 10 columns;
    // it names no gridHeight, so one row is expected. Label 5 starts at column 12, row 1 and
    // covers columns 12 to 16 and rows 1 to 2, which just fits the height of 3.
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
        "\"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {{width \"20\"}{height \"3\"}} {"
        "{Label 4 {{text \"Customer\"}{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}} {}}"
        "{Label 5 {{text \"Notes\"}{posX \"12\"}{posY \"1\"}{gridWidth \"5\"}{gridHeight "
        "\"2\"}} {}}}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(5) && view->nodeById(5)->widget());
    QWidget *window = view->nodeById(1)->widget();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());

    auto *grid = dynamic_cast<NGrid *>(view->nodeById(3).get());
    QVERIFY(grid && grid->gridWidget());
    QVERIFY(window->isAncestorOf(grid->gridWidget()));
    QGridLayout *layout = grid->gridWidget()->getGridLayout();
    QVERIFY(layout);
    // Describes a label's place as "row,column rowSpanxcolumnSpan". The row comes first, the
    // reverse of posX and posY in the script: posX 12, posY 1, gridWidth 5 and gridHeight 2 become
    // "1,12 2x5". A label without a widget, or one that is not in this layout, gives an empty
    // string and so fails the comparison.
    const auto placement = [&](int id) {
        QWidget *label = view->nodeById(id)->widget();
        const int index = label ? layout->indexOf(label) : -1;
        if (index < 0)
            return QString();
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QStringLiteral("%1,%2 %3x%4").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
    };
    QCOMPARE(placement(4), QStringLiteral("0,0 1x10"));
    QCOMPARE(placement(5), QStringLiteral("1,12 2x5"));
    QWidget *customer = view->nodeById(4)->widget();
    QWidget *notes = view->nodeById(5)->widget();
    // Positions mean something only after the layout has run, so both labels must be visible
    // before their geometry is compared. Both sit in the same layout, so their coordinates share
    // one parent.
    QTRY_VERIFY(customer->isVisible() && notes->isVisible());
    // Laid out, the second label starts right of the first and below it.
    QVERIFY(notes->geometry().left() > customer->geometry().right());
    QVERIFY(notes->geometry().top() > customer->geometry().top());

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// The render pass makes the field the runtime names current; the cursor the
// user leaves there travels back as one configure event.
void TestRuntimeSession::cursorReportReachesTheRuntime()
{
    RuntimePeer peer(peerOptions());
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} {{Window 1 "
        "{} {{Form 2 {} {{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy received(&peer, &RuntimePeer::messageReceived);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(3));
    // The order's focus "3" has to take effect first, since the cursor is reported for the current
    // field.
    QTRY_COMPARE(view->currentNode(), view->nodeById(3));

    // The two positions come back in one ConfigureEvent, 2 as "cursor" and 5 as "cursor2".
    view->sendCursor(view->nodeById(3), 2, 5, false);
    view->controllerUI()->flush();
    // Message 0 is the handshake answer, so the first event order is message 1. The same offset
    // holds in the tests below.
    QTRY_COMPARE(peer.received().size(), 2);
    QCOMPARE(peer.received().at(1).data,
             QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"3\"}{ cursor \"2\"}{ cursor2 "
                        "\"5\"}}}}\n"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// A key queued for a field, bound to an action of the field's window, is the
// action for the runtime.
void TestRuntimeSession::boundKeyReachesTheRuntimeAsItsAction()
{
    RuntimePeer peer(peerOptions());
    // Action 7 is a child of the form and a sibling of the field, not part of it, so the key has
    // to be looked up beyond the field it was queued for.
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} {{Window 1 "
        "{} {{Form 2 {} {{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}}"
        "{Action 7 {{name \"find\"}{acceleratorName \"F3\"}{active \"1\"}} {}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(7));
    QTRY_COMPARE(view->currentNode(), view->nodeById(3));

    // The queued key name ends in a dash, "F3-", while the action's acceleratorName is plain "F3";
    // the two must still match.
    view->controllerUI()->addKeyEvent(QStringLiteral("F3-"), 3);
    QTRY_COMPARE(peer.received().size(), 2);
    // The id stands without quotes here, whereas the action events of the tests below carry it as
    // "7" or "6" in quotes. The comparison is byte for byte, so the two forms cannot be exchanged.
    QCOMPARE(peer.received().at(1).data, QByteArray("event _om 0{}{{ActionEvent 0{{idRef 7}}}}\n"));
    // Answered, a key the window does not bind stays a key.
    peer.send("om 2 {{un 0 {{runtimeStatus \"interactive\"}}}}\n");
    // The next key may go only when the queue is empty and the answer has given the right to send
    // back. Otherwise it would wait behind the first order and the numbering below, 0 and then 1,
    // would not be tested cleanly.
    QTRY_VERIFY(view->controllerUI()->eventsOrder().isEmpty() && view->connection()->canSend());
    view->controllerUI()->addKeyEvent(QStringLiteral("F4-"), 3);
    QTRY_COMPARE(peer.received().size(), 3);
    QCOMPARE(peer.received().at(2).data,
             QByteArray("event _om 1{}{{KeyEvent 0{{keyName \"F4-\"}{idRef \"3\"}}}}\n"));

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// Each row is the text of one child of Form 2, and node 3 is the field in all of them. The first
// three wrap their control as node 4 in a FormField; the Button is node 3 itself and has no
// wrapper.
void TestRuntimeSession::windowAcceleratorWorksFromEveryKindOfField_data()
{
    QTest::addColumn<QByteArray>("field");
    // The text ends after the attributes with a blank, so each row has to append its own list of
    // children. The value "0" equals the check box's valueUnchecked.
    const QByteArray formField = "FormField 3 {{active \"1\"}{dialogType \"Input\"}{value \"0\"}} ";
    const QByteArray item = "{Item 20 {{name \"a\"}{text \"A\"}} {}}";
    QTest::newRow("CheckBox")
        << formField + "{{CheckBox 4 {{valueChecked \"1\"}{valueUnchecked \"0\"}} {}}}";
    QTest::newRow("ComboBox") << formField + "{{ComboBox 4 {} {" + item + "}}}";
    QTest::newRow("RadioGroup") << formField + "{{RadioGroup 4 {} {" + item + "}}}";
    QTest::newRow("Button") << QByteArray("Button 3 {{name \"go\"}{text \"Go\"}{active \"1\"}} {}");
}

// The current field of a window, of whatever kind, has the focus: a key
// bound to an action of that window is that action for the runtime.
void TestRuntimeSession::windowAcceleratorWorksFromEveryKindOfField()
{
    QFETCH(QByteArray, field);
    RuntimePeer peer(peerOptions());
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{" +
        field + "}{Action 7 {{name \"find\"}{acceleratorName \"F3\"}{active \"1\"}} {}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(7) && view->nodeById(3) && view->nodeById(3)->widget());
    QTRY_COMPARE(view->currentNode(), view->nodeById(3));
    auto *element = dynamic_cast<FormElement *>(view->nodeById(3).get());
    // A field with a controller names the widget that takes its keys. When the node is no
    // FormElement or has no controller, its own widget is used.
    QWidget *target = element && element->controller() ? element->controller()->focusWidget()
                                                       : view->nodeById(3)->widget();
    QVERIFY(target);
    QTRY_VERIFY(target->isVisible());
    // The window may already have sent messages besides the handshake answer, so the checks look
    // only at what arrives from this index on.
    const qsizetype seen = peer.received().size();

    // The key is sent straight to the chosen widget, so the result does not depend on which window
    // the desktop has made active.
    QTest::keyClick(target, Qt::Key_F3);
    // Joins the later messages into one text, because the action may share an order with other
    // events or follow in a separate one. The check therefore searches the text and does not
    // compare whole orders.
    const auto sent = [&peer, seen] {
        QByteArray text;
        for (qsizetype i = seen; i < peer.received().size(); ++i)
            text += peer.received().at(i).data;
        return text;
    };
    QVERIFY2(waitUntil([&] { return sent().contains("{ActionEvent 0{{idRef \"7\"}}}"); }, 10000),
             sent().constData());
    // The key must be used up by the action: it may not reach the runtime a second time as a plain
    // key.
    QVERIFY2(!sent().contains("KeyEvent"), sent().constData());

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

namespace {

// Returns the line edit of a form field, or null when the node is no FormElement or has no
// controller, so callers verify the result before using it.
QLineEdit *sessionFieldEdit(View *view, int fieldId)
{
    auto *element = dynamic_cast<FormElement *>(view->nodeById(fieldId).get());
    return element && element->controller() ? element->controller()->wLineEdit() : nullptr;
}

} // namespace

// The runtime opens a second window and makes its field current: a key typed
// before the window's show pass placed the focus there, while the first
// window's field still has it, reaches the new field, once.
void TestRuntimeSession::keyTypedAsAWindowOpensReachesItsField()
{
    RuntimePeer peer(peerOptions());
    peer.setScript(parseRuntimeScript(
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} {{Window 1 "
        "{{name \"first\"}} {{Form 2 {} {{FormField 3 {{active \"1\"}{dialogType \"Input\"}} "
        "{{Edit 4 {} {}}}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    CFEAui *fe = CFEAui::frontEnds().first();
    QPointer<View> view = fe->view();
    QTRY_VERIFY(view && view->nodeById(3));
    QTRY_COMPARE(view->currentNode(), view->nodeById(3));
    QLineEdit *first = sessionFieldEdit(view, 3);
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    // A widget has the keyboard focus only in the active window, so without this call hasFocus()
    // below might never become true.
    QApplication::setActiveWindow(first->window());
    QTRY_VERIFY(first->hasFocus() && !view->showScheduler()->isBusy());

    // The key goes as soon as the order that opens the window is applied,
    // before its show pass.
    bool typed = false;
    // The handler only records what it sees, and the test checks it later: a QVERIFY inside a
    // lambda would leave just the lambda and let the test run on.
    bool showPending = false;
    bool newFieldCurrent = false;
    QMetaObject::Connection typing = connect(fe, &CFEAui::dataReceived, fe, [&] {
        // A zero timer fires when control is back in the event loop, after the handlers of
        // dataReceived have returned. With the view as its context it does not fire if the View
        // has gone in the meantime.
        QTimer::singleShot(0, view, [&] {
            typed = true;
            showPending = view->showScheduler()->isBusy();
            newFieldCurrent = view->currentNode() == view->nodeById(13);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        });
    });
    // One order both builds window 10 and makes field 13 current. The View therefore names the new
    // field while its window still waits to be shown, which is the gap this test is about.
    peer.send("om 2 {{an 0 Window 10 {{name \"second\"}} {{Form 11 {} {{FormField 13 "
              "{{active \"1\"}{dialogType \"Input\"}} {{Edit 14 {} {}}}}}}}} "
              "{un 0 {{currentWindow \"10\"}{focus \"13\"}}}}\n");
    QTRY_VERIFY(typed);
    // Another message would type another "x" and spoil the exact comparison below. The handler
    // also refers to local variables, so it must not outlive them.
    disconnect(typing);
    // These two checks prove that the key fell into the intended gap. Without them the test could
    // pass with a key typed after the focus had already moved.
    QVERIFY(showPending);
    QVERIFY(newFieldCurrent);
    QLineEdit *second = sessionFieldEdit(view, 13);
    QVERIFY(second);
    QTRY_COMPARE(second->text(), QStringLiteral("x"));
    // The text is compared again once no stored key is left and the show pass is over, so a key
    // delivered twice would show up as "xx".
    QTRY_VERIFY(view->controllerUI()->storedKeyCount() == 0 && !view->showScheduler()->isBusy());
    QCOMPARE(second->text(), QStringLiteral("x"));
    QCOMPARE(first->text(), QString());

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// The user closes windows: one whose dialog is not active sends nothing, the
// other sends its own close action; both windows stay until the runtime
// removes them.
void TestRuntimeSession::closedWindowSendsItsCloseAction()
{
    RuntimePeer peer(peerOptions());
    // Both windows have an active action named "close"; they differ in the dialog, inactive in
    // window 1 and active in window 4. Only that difference decides which window may send.
    peer.setScript(
        parseRuntimeScript("om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {"
                           "{Window 1 {{name \"list\"}} {{Dialog 2 {{active \"0\"}} "
                           "{{Action 3 {{name \"close\"}{active \"1\"}} {}}}}}}"
                           "{Window 4 {{name \"edit\"}} {{Dialog 5 {{active \"1\"}} "
                           "{{Action 6 {{name \"close\"}{active \"1\"}} {}}}}}}}}}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(4) && view->nodeById(4)->widget());
    QWidget *list = view->nodeById(1)->widget();
    QWidget *edit = view->nodeById(4)->widget();
    QVERIFY(list);
    // Shown, the edit window (its dialog active, not the current window)
    // asks the runtime to make it current.
    QTRY_VERIFY(list->isVisible() && edit->isVisible());
    QTRY_COMPARE(peer.received().size(), 2);
    QCOMPARE(
        peer.received().at(1).data,
        QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"0\"}{ currentWindow \"4\"}}}}\n"));
    // This order answers the request, so the connection may send again, and it makes window 4
    // current. Closing earlier could leave the action waiting behind the unanswered order.
    peer.send("om 2 {{un 0 {{currentWindow \"4\"}}}}\n");
    QTRY_VERIFY(
        dynamic_cast<NUserInterface *>(view->userInterfaceNode().get())->currentWindowNode() ==
        view->nodeById(4));

    // close() returns false when the window refuses the close event. The inactive window is closed
    // first, so an action of its own would show up in the message compared below, where only id 6
    // is expected.
    QVERIFY(!list->close());
    QVERIFY(!edit->close());
    QTRY_COMPARE(peer.received().size(), 3);
    QCOMPARE(peer.received().at(2).data,
             QByteArray("event _om 1{}{{ActionEvent 0{{idRef \"6\"}}}}\n"));
    QVERIFY(view->nodeById(1)->widget() && view->nodeById(4)->widget());

    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.send("meta Stop\n");
    QVERIFY(finished.wait(5000));
}

// A second application that claims a container name already taken is told
// to end; the first one goes on.
void TestRuntimeSession::duplicateContainerIsTheRuntimesEnd()
{
    BoxAnswers boxes;
    // Both applications send this same tree, so the second one claims the container name "desk"
    // while the first still holds it.
    const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}"
                            "{type \"container\"}{name \"desk\"}} {}}}\n";
    RuntimePeer first(peerOptions());
    first.setScript(parseRuntimeScript(tree));
    QSignalSpy firstReady(&first, &RuntimePeer::handshakeDone);
    first.start();
    QVERIFY(firstReady.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    // Taken while only one front end exists, so this is certain to be the View of the first
    // application.
    QPointer<View> firstView = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(firstView && firstView->userInterfaceNode());

    RuntimePeer::Options options = peerOptions();
    options.procId = QStringLiteral("e2e-2");
    RuntimePeer second(options);
    second.setScript(parseRuntimeScript(tree));
    second.start();
    // The second application still completes its handshake; the refusal follows as message 1, in
    // answer to its tree.
    QTRY_COMPARE_WITH_TIMEOUT(second.received().size(), 2, 5000);
    QCOMPARE(second.received().at(1).data,
             QByteArray("event _om 0{}{{DestroyEvent 0{{status \"-100\"}{message \"The "
                        "container 'desk' already exists\"}}}}\n"));
    QTRY_COMPARE(boxes.requests.size(), 1);
    QCOMPARE(boxes.requests.first().title, QStringLiteral("MDI Error"));
    QVERIFY(firstView && !firstView->isFailed());

    // The runtime ends on that order and closes; the client lets it go.
    second.close();
    // The count falls from 2 back to 1: the refused session goes and the first stays. The first is
    // then ended in the usual way, so that cleanup() finds no front end.
    QTRY_COMPARE_WITH_TIMEOUT(CFEAui::frontEnds().size(), 1, 5000);
    QSignalSpy firstDone(&first, &RuntimePeer::finished);
    first.send("meta Stop\n");
    QVERIFY(firstDone.wait(5000));
}

// The tests show real widgets and send them keys, which needs a QApplication and not just a core
// application.
MOX_ISOLATED_TEST_MAIN(TestRuntimeSession, QApplication)
#include "tst_runtimesession.moc"
