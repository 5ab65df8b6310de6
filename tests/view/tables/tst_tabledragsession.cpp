// Drag and drop between a table and the runtime stand-in over loopback.
// Drags over the table are Qt's drag events with hand-built mime data sent
// to the real viewport; drags from the table start from a real press and
// move, and the Qt drag loop is replaced by one that ends at once. The
// DragDropEvents the stand-in receives are compared with texts written by
// hand.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "dragsessiontest.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtabledrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFocusFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Qt's names on Windows for the native clipboard formats of dropped virtual files. mailItems()
// stores its data under them and appends ";index=N" to the second one for the contents of item N.
const QByteArray groupDescriptor = "application/x-qt-windows-mime;value=\"FileGroupDescriptorW\"";
const QByteArray fileContents = "application/x-qt-windows-mime;value=\"FileContents\"";

// Table 20 (one column 21, Values 100 + row) and the DragDropInfo 95; the
// table holds size rows in a buffer of five.
QByteArray dragTree(int size, const QByteArray &extra = QByteArray())
{
    // Five Values are written whatever size says. With size 4 the Value 104 still exists beyond
    // the last row, and belowTheLastRowTargetsTheNewRow() relies on that.
    QByteArray values;
    for (int i = 0; i < 5; ++i)
        values += "{Value " + QByteArray::number(100 + i) + " {{value \"r" + QByteArray::number(i) +
                  "\"}} {}}";
    // The braces have to balance, as the runtime's text is one nested list. extra stands behind
    // the fixed attributes, so a test can name one of them again: inputArrayFollowsThePointer()
    // passes a second dialogType and needs the later one to count. The procId "host:77" comes back
    // in the folder name that mailItems() expects.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}"
           "{procId \"host:77\"}} {{DragDropInfo 95 {} {}}"
           "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"30\"}{gridHeight \"8\"}{size \"" +
           QByteArray::number(size) +
           "\"}{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}{currentRow \"0\"}"
           "{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}" +
           extra +
           "} {{TableColumn 21 {{colName \"a\"}{text \"A\"}} {{Edit 22 {{width \"8\"}} {}}"
           "{ValueList 23 {} {" +
           values + "}}}}}}}}}}}}}}}\n";
}

// Builds the expected text of one event. The tests mostly compare it as a whole string, so the
// order of the attributes in pairs matters. dnd(20, "dragLeave") gives {DragDropEvent 0{{idRef
// "20"}{dndEventType "dragLeave"}}}.
QString dnd(int id, const char *type, const QString &pairs = QString())
{
    // The type and the pairs go through one arg() call with two arguments, which replaces both in
    // a single pass. A percent sign followed by a digit inside the type would otherwise be taken
    // for a place to fill.
    return QStringLiteral("{DragDropEvent 0{{idRef \"%1\"}{dndEventType \"%2\"}%3}}")
        .arg(id)
        .arg(QLatin1String(type), pairs);
}

// Lays out a file group descriptor: a little-endian count of four bytes, then one record of 592
// bytes for each name. The count is passed apart from the names so that a test can let the two
// disagree. Two names give 4 + 2 * 592 = 1188 bytes.
QByteArray descriptor(quint32 declared, const QStringList &names)
{
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(declared, data.data());
    for (const QString &name : names) {
        // The name is UTF-16 from byte 72 on, so "a.msg" fills bytes 72 to 81 and the zeros behind
        // it end the name. The record has room for (592 - 72) / 2 = 260 units. The loop does not
        // check this, so a name may have 259 at most if a zero is to follow it.
        QByteArray record(592, '\0');
        for (qsizetype i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name.at(i).unicode(), record.data() + 72 + 2 * i);
        data += record;
    }
    return data;
}

// Gives null for a missing view, for a view without node 20 and for a node 20 of another type. The
// raw pointer does not keep the node alive: once the runtime removes the table it must not be
// used.
NTable *tableOf(View *view)
{
    return view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
}

} // namespace

// Each test starts its own peer, builds the table with startTable() and then plays the platform's
// part with enter(), move(), leave() and drop(). nextEvent() reads what the client reported and
// sends the runtime's answer, and answerApplied() is checked before a further step that depends on
// this answer. m_session, m_table and m_seen are inherited.
class TestTableDragSession : public DragSessionTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enterMoveAndDrop();
    void modelDropGoesToTheView();
    void newOffsetHidesTheIndicators();
    void leaveAndReenterWithin150Ms();
    void refusedRowIgnoresTheDrag();
    void feedbackAllFramesTheTable();
    void belowTheLastRowTargetsTheNewRow();
    void pointerAtTheBottomEdgeScrolls();
    void dropBuffers_data();
    void dropBuffers();
    void mailItems_data();
    void mailItems();
    void oldRuntimeHearsNothing();
    void runtimeRemovesDuringTheDrag();
    void dragFromTheTable_data();
    void dragFromTheTable();
    void releaseBeforeTheAnswerEndsTheDrag();
    void releaseAfterTheDragBelongsToIt();
    void inputArrayFollowsThePointer();

private:
    // Null means that the table did not show in time, so a test wraps the call in QVERIFY and ends
    // there.
    View *startTable(RuntimePeer &peer, int size, const QByteArray &extra = QByteArray());
    // In the coordinates of the viewport, which is also where the events are sent.
    QPoint rowPoint(int row) const;
    bool enter(QMimeData *data, int row, Qt::DropAction action = Qt::CopyAction);
    // The move's drop action after the view handled it.
    Qt::DropAction move(QMimeData *data, const QPoint &at, Qt::DropAction action = Qt::CopyAction);
    void leave();
    bool drop(QMimeData *data, int row);

    QTemporaryDir m_temp;
    // Not owned. It is the widget of m_table and goes with it when the runtime removes the table.
    QAbstractItemView *m_view = nullptr;
};

void TestTableDragSession::initTestCase()
{
    CFEAui::install();
    // Dropped mail items go below the temporary folder of this test only.
    QVERIFY(m_temp.isValid());
    // On Unix QDir::tempPath() follows TMPDIR. The check below matters because mailItems() removes
    // a folder below that path with all its contents, which must not happen in the real temporary
    // folder.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
}

// Qt Test runs this before each data row as well, so no row sees the table or the event count of
// the one before it.
void TestTableDragSession::init()
{
    QVERIFY(m_session.listen());
    resetCase();
    m_view = nullptr;
}

void TestTableDragSession::cleanup()
{
    // Qt Test calls cleanup() after a failed check too. The replaced drag loops capture local
    // variables of their test by reference, so they must not stay installed once the test function
    // has returned.
    restoreDragLoop();
    QVERIFY(m_session.close());
}

// Starts the session, finds the table and waits up to five seconds for its widget. It returns only
// when the events of the start have been read, so that the first event a test sees belongs to its
// drag.
View *TestTableDragSession::startTable(RuntimePeer &peer, int size, const QByteArray &extra)
{
    View *view = StandInSession::start(peer, dragTree(size, extra), 20);
    m_table = tableOf(view);
    if (!m_table || !waitUntil([this] { return m_table->widget()->isVisible(); }, 5000))
        return nullptr;
    m_view = qobject_cast<QAbstractItemView *>(m_table->widget());
    // The page negotiation: the page stays five rows.
    while (waitUntil([&] { return peer.received().size() > m_seen; }, 200))
        nextEvent(peer, "{un 20 {{pageSize \"5\"}{bufferSize \"5\"}}}");
    return view;
}

QPoint TestTableDragSession::rowPoint(int row) const
{
    // The row must exist in the model: an invalid index has an empty rectangle, whose centre would
    // be the viewport's corner.
    return m_view->visualRect(m_view->model()->index(row, 0)).center();
}

bool TestTableDragSession::enter(QMimeData *data, int row, Qt::DropAction action)
{
    // Drop events start out ignored in Qt, so a true result means that the drag was really
    // accepted. sendEvent() returns after the handling, which is why the mime data may live on the
    // caller's stack.
    QDragEnterEvent event(rowPoint(row), action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted();
}

// IgnoreAction stands for an event that was not accepted, so one comparison covers both the
// acceptance and the action chosen.
Qt::DropAction TestTableDragSession::move(QMimeData *data, const QPoint &at, Qt::DropAction action)
{
    // Copy and move are both possible here; action is only the one set beforehand, which the view
    // may change.
    QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(action);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// The event carries neither a position nor data. The view waits 150 ms before it believes it, so a
// test that needs the drag to be over waits for leaveState() to become 0.
void TestTableDragSession::leave()
{
    QDragLeaveEvent event;
    QApplication::sendEvent(m_view->viewport(), &event);
}

bool TestTableDragSession::drop(QMimeData *data, int row)
{
    // The drop lands in the middle of the row. A test that expects a certain target has moved over
    // the same row before.
    QDropEvent event(QPointF(rowPoint(row)), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    return event.isAccepted();
}

void TestTableDragSession::enterMoveAndDrop()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-1")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("hello"));
    QVERIFY(enter(&data, 1));
    // The enter names the table, not the row under the pointer. Rows are named only by the
    // dragOver events that follow.
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}"),
             dnd(20, "dragEnter",
                 QStringLiteral("{dndMimeTypes \"text/plain\"}{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    // The row has not been answered for yet, and the move is accepted all the same. Only a refusal
    // turns it into an ignored one, as refusedRowIgnoresTheDrag() shows.
    QCOMPARE(move(&data, rowPoint(1)), Qt::CopyAction);
    // The id 101 is the Value of row 1, 100 + 1, as the offset is 0.
    QCOMPARE(
        nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"1\"}{dndOperation \"copy\"}}}"),
        dnd(101, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    // The runtime took the row: a line over its top edge.
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // The indicators may be null until a drag has needed them, so the pointer is checked before it
    // is used.
    QVERIFY(own.indicators());
    QTRY_VERIFY(own.indicators()->indicator(0)->isVisible());
    // A height of two pixels tells the line from a frame around the row. The other seven
    // indicators have to stay hidden, as a single line needs only the first.
    QCOMPARE(own.indicators()->indicator(0)->height(), 2);
    for (int i = 1; i < 8; ++i)
        QVERIFY(!own.indicators()->indicator(i)->isVisible());
    // The line of row 1 starts on the last pixel of row 0. rowRect() counts from the top of the
    // viewport and the indicator from the top of the view, so the viewport's own y is added: a row
    // ending at 19 in a viewport at 20 puts the line at 39.
    const int line = m_table->strategy()->itemView()->rowRect(0).bottom() + m_view->viewport()->y();
    QCOMPARE(own.indicators()->indicator(0)->y(), line);
    // The same target again asks nothing.
    QCOMPARE(move(&data, rowPoint(1) + QPoint(2, 0)), Qt::CopyAction);
    QVERIFY(quiet(peer));
    QVERIFY(drop(&data, 1));
    // The drop carries the buffer with it and names the row that the runtime accepted last.
    QCOMPARE(nextEvent(peer), dnd(101, "drop", QStringLiteral("{dndBuffer \"hello\"}")));
    // Checked without waiting: the line has to go while the drop is handled, not with a later
    // answer.
    QVERIFY(!own.indicators()->indicator(0)->isVisible());
    QVERIFY(StandInSession::stop(peer));
}

// A drop handed to the table's model is the view's drop with the runtime.
void TestTableDragSession::modelDropGoesToTheView()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-model")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("hello"));
    QVERIFY(enter(&data, 1));
    // The enter and the move come first even though the drop below bypasses the viewport. The
    // view's drop needs the target and the runtime's consent that they leave behind.
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    QCOMPARE(move(&data, rowPoint(1)), Qt::CopyAction);
    nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"1\"}{dndOperation \"copy\"}}}");
    QVERIFY(answerApplied());
    // Row 1 and column 0 agree with the target of the last move, so the event is the same one that
    // a drop on the viewport gives in enterMoveAndDrop().
    QVERIFY(m_view->model()->dropMimeData(&data, Qt::CopyAction, 1, 0, QModelIndex()));
    QCOMPARE(nextEvent(peer), dnd(101, "drop", QStringLiteral("{dndBuffer \"hello\"}")));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime moves the page under a shown drop line: the line goes.
void TestTableDragSession::newOffsetHidesTheIndicators()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-offset")));
    // Twenty rows with a page of five leave room for the offset 3 set below.
    QVERIFY(startTable(peer, 20));
    QMimeData data;
    data.setText(QStringLiteral("hello"));
    QVERIFY(enter(&data, 1));
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}"),
             dnd(20, "dragEnter",
                 QStringLiteral("{dndMimeTypes \"text/plain\"}{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    QCOMPARE(move(&data, rowPoint(1)), Qt::CopyAction);
    QCOMPARE(
        nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"1\"}{dndOperation \"copy\"}}}"),
        dnd(101, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    TableDrag &own = m_table->strategy()->itemView()->drag();
    QVERIFY(own.indicators());
    QTRY_VERIFY(own.indicators()->indicator(0)->isVisible());
    // Called on the strategy directly and checked without waiting, so the indicators have to be
    // hidden within the call. A line left standing would point between rows that have moved on.
    m_table->strategy()->setOffset(3);
    for (int i = 0; i < 8; ++i)
        QVERIFY(!own.indicators()->indicator(i)->isVisible());
    leave();
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::leaveAndReenterWithin150Ms()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-2")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 0));
    QVERIFY(nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}")
                .contains(QLatin1String("dragEnter")));
    QVERIFY(answerApplied());
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // Leaving and coming back at once (a cell editor, a frozen part) is
    // neither a leave nor a new enter.
    leave();
    // The state is 2 while a leave waits for its 150 ms, 1 while the drag is inside and 0 when the
    // leave has taken effect.
    QCOMPARE(own.leaveState(), 2);
    QVERIFY(enter(&data, 0));
    QCOMPARE(own.leaveState(), 1);
    QVERIFY(quiet(peer));
    // Longer than the 150 ms, to show that coming back really cancelled the waiting leave.
    // Checking at once would also pass if the leave were only late.
    QTest::qWait(200);
    QVERIFY(quiet(peer));
    // A real leave is told once its 150 ms are over.
    leave();
    QTRY_COMPARE(own.leaveState(), 0);
    // The leave names the table, although the drag was over a row.
    QCOMPARE(nextEvent(peer), dnd(20, "dragLeave"));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::refusedRowIgnoresTheDrag()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-3")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 2));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    // The first move over row 2 only asks and is still accepted. The refusal takes effect from the
    // next move on.
    QCOMPARE(move(&data, rowPoint(2)), Qt::CopyAction);
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"102\"}{dndAccepted \"0\"}}}"),
             dnd(102, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // Either no indicator was made at all or it stays hidden; both are right for a refused row.
    QVERIFY(!own.indicators() || !own.indicators()->indicator(0)->isVisible());
    // The runtime refused that row: Qt is told to ignore the drop there.
    QCOMPARE(move(&data, rowPoint(2)), Qt::IgnoreAction);
    QVERIFY(quiet(peer));
    // A drop there is refused without asking; the drag is over.
    QVERIFY(!drop(&data, 2));
    QVERIFY(quiet(peer));
    // The refused drop clears the target. Without this the next drag could take the old refusal
    // for its own.
    QVERIFY(!own.dropTarget().targetNode);
    // A new drag is reported from its start again.
    QVERIFY(enter(&data, 3));
    QVERIFY(nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}")
                .contains(QLatin1String("dragEnter")));
    QVERIFY(answerApplied());
    QCOMPARE(move(&data, rowPoint(3)), Qt::CopyAction);
    QCOMPARE(nextEvent(peer), dnd(103, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::feedbackAllFramesTheTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-4")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 3));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}{dndFeedback \"all\"}}}");
    QVERIFY(answerApplied());
    // The whole table is the target: its first shown row stands for it.
    QCOMPARE(move(&data, rowPoint(3)), Qt::CopyAction);
    // The pointer is over row 3 but the event names Value 100, the first row. The answer repeats
    // no dndAccepted, and the frame checked below still has to appear on the strength of the
    // earlier consent.
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"100\"}}}"),
             dnd(100, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QVERIFY(answerApplied());
    // The frame is reached through a static function and not through one table's drag. It has to
    // let go of this table when the drag leaves, which the check after the leave covers.
    QFocusFrame *frame = TableDrag::focusFrame(false);
    QVERIFY(frame);
    QCOMPARE(frame->widget(), m_table->widget());
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // The frame replaces the line; the two must not show together.
    QVERIFY(!own.indicators() || !own.indicators()->indicator(0)->isVisible());
    leave();
    QTRY_COMPARE(own.leaveState(), 0);
    QVERIFY(!frame->widget());
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::belowTheLastRowTargetsTheNewRow()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-5")));
    // Four rows in a buffer of five: the fifth Value is where a new row goes.
    QVERIFY(startTable(peer, 4));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 0));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    const QRect last = m_view->visualRect(m_view->model()->index(3, 0));
    // QRect::bottom() is still a pixel of the last row, so six more lie in the empty space below
    // it.
    QCOMPARE(move(&data, QPoint(last.center().x(), last.bottom() + 6)), Qt::CopyAction);
    QCOMPARE(nextEvent(peer), dnd(104, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // The target and the row next to the pointer differ here: position 4 is where the new row
    // would go, with Value 104, while the pointer's node is that of the last real row, 100 + 3.
    QCOMPARE(own.dropTarget().position, 4);
    QCOMPARE(own.dropTarget().pointerNode ? own.dropTarget().pointerNode->id() : -1, 103);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::pointerAtTheBottomEdgeScrolls()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-12")));
    // Forty rows, so that plenty remain below the page to be scrolled in.
    QVERIFY(startTable(peer, 40));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 0));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    // A first move inside the page gives the drag a target, so that the later move is one
    // downwards to the edge and not the first of the drag.
    move(&data, rowPoint(1));
    nextEvent(peer);
    QVERIFY(answerApplied());
    // Moving down onto the last pixels of the viewport: the rows below
    // scroll in, as a new offset asked of the runtime.
    // A window tall enough for rows down to the viewport's bottom edge.
    m_view->window()->resize(600, 600);
    QTRY_VERIFY(m_view->viewport()->height() > 200);
    // One pixel above the last: in a viewport 400 high, with pixels 0 to 399, this is 398. The
    // next check makes sure that a row is there, as the empty space below the rows would be the
    // case of the new row instead.
    const int bottom = m_view->viewport()->height() - 2;
    QVERIFY(m_view->indexAt(QPoint(rowPoint(1).x(), bottom)).isValid());
    move(&data, QPoint(rowPoint(1).x(), bottom));
    // Searches for an event with an offset and does not take the next one, as the resize and the
    // move can cause other events before it.
    QVERIFY(eventContaining(peer, QStringLiteral("offset")).contains(QLatin1String("offset")));
    // Leaving stops it.
    leave();
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // The drag has to be over before the session is stopped, or it could go on asking for offsets.
    QTRY_COMPARE(own.leaveState(), 0);
    QVERIFY(StandInSession::stop(peer));
}

// What the drop buffer holds: the formats offered, the runtime's required
// type, the buffer expected.
void TestTableDragSession::dropBuffers_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QByteArray>("required");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("mimeTypes");
    // The client puts this text into the buffer in place of data; the rows fill in the type that
    // was missing.
    const QString none =
        QStringLiteral("Error, no Drag and Drop data for mimeType '%1' available.");
    QTest::newRow("text") << QStringList{QStringLiteral("text/plain")}
                          << QByteArrayList{"plain words"} << QByteArray() << "plain words"
                          << "text/plain";
    // The list's lines end in CR LF, while the buffer joins the urls with a line feed and has none
    // at its end.
    QTest::newRow("uri list wanted: the urls, not the text")
        << QStringList{QStringLiteral("text/plain"), QStringLiteral("text/uri-list")}
        << QByteArrayList{"words", "file:///a\r\nfile:///b\r\n"} << QByteArray("text/uri-list")
        << "file:///a\nfile:///b"
        << "text/plain\ntext/uri-list";
    // The text is not passed off as a url list: a required type that is missing gives the error
    // even when other data is there.
    QTest::newRow("uri list wanted, text only: nothing")
        << QStringList{QStringLiteral("text/plain")} << QByteArrayList{"words"}
        << QByteArray("text/uri-list") << none.arg(QLatin1String("text/uri-list")) << "text/plain";
    // The bytes c3 a9 are one character in UTF-8, so this row also shows how the data of a
    // required type is decoded.
    QTest::newRow("required type found among the formats")
        << QStringList{QStringLiteral("application/x-a"), QStringLiteral("text/x-vcard")}
        << QByteArrayList{"a", "BEGIN:VCARD \xc3\xa9"} << QByteArray("text/x-vcard")
        << QStringLiteral("BEGIN:VCARD \u00e9") << "application/x-a\ntext/x-vcard";
    QTest::newRow("required type missing")
        << QStringList{QStringLiteral("application/x-a")} << QByteArrayList{"a"}
        << QByteArray("text/x-vcard") << none.arg(QLatin1String("text/x-vcard"))
        << "application/x-a";
}

void TestTableDragSession::dropBuffers()
{
    QFETCH(QStringList, formats);
    QFETCH(QByteArrayList, contents);
    QFETCH(QByteArray, required);
    QFETCH(QString, buffer);
    QFETCH(QString, mimeTypes);
    RuntimePeer peer(m_session.options(QStringLiteral("drag-6")));
    QVERIFY(startTable(peer, 5));
    // The required type has to be in place before the drag enters, as the buffer is made then. The
    // wait below sees to it; without it the enter could still find the old type.
    answer(peer, "{un 95 {{dndRequiredMimeType \"" + required + "\"}}}");
    QTRY_COMPARE(dynamic_cast<NDragDropInfo *>(m_table->view()->dragDropInfoNode().get())
                     ->getDndRequiredMimeType(),
                 QString::fromLatin1(required));
    QMimeData data;
    for (qsizetype i = 0; i < formats.size(); ++i)
        data.setData(formats.at(i), contents.at(i));
    QVERIFY(enter(&data, 0));
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // Read right after the enter, before any answer of the runtime: the buffer is ready long
    // before the drop.
    QCOMPARE(own.dropBuffer(), buffer);
    // All offered formats are listed, one on each line in the order offered, whatever type the
    // runtime requires.
    QCOMPARE(own.mimeTypes(), mimeTypes);
    QVERIFY(nextEvent(peer).contains(QLatin1String("dragEnter")));
    QVERIFY(StandInSession::stop(peer));
}

// Mail items: the descriptor, the contents offered (by item index, -1 for
// the single item's plain format) and the files expected in the folder.
void TestTableDragSession::mailItems_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("contents");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    QTest::newRow("two items, each by its index")
        << descriptor(2, {QStringLiteral("a.msg"), QStringLiteral("b.msg")}) << 2
        << QStringList{QStringLiteral("a.msg"), QStringLiteral("b.msg")} << QString();
    QTest::newRow("one item without index") << descriptor(1, {QStringLiteral("one.msg")}) << -1
                                            << QStringList{QStringLiteral("one.msg")} << QString();
    QTest::newRow("no item") << descriptor(0, {}) << 0 << QStringList()
                             << QStringLiteral("Error, no Outlook file dropped!");
    // One byte is too short for the four-byte count, so it is treated like a descriptor without
    // items.
    QTest::newRow("truncated count") << QByteArray("\x01", 1) << 0 << QStringList()
                                     << QStringLiteral("Error, no Outlook file dropped!");
    // The count says 70000 but the data ends after two records. The length of the data has to
    // bound the reading, or it would run past the end.
    QTest::newRow("lying count: only the records there")
        << descriptor(70000, {QStringLiteral("a.msg"), QStringLiteral("b.msg")}) << 2
        << QStringList{QStringLiteral("a.msg"), QStringLiteral("b.msg")} << QString();
    // Only the last part of a name is kept, with slash and backslash both dividing it:
    // "../../evil" becomes "evil", "a/b" becomes "b" and "..\x" becomes "x". The fourth item, "b",
    // then meets the file of the second and becomes "b (2)".
    QTest::newRow("names reaching out stay inside; duplicates kept apart")
        << descriptor(4, {QStringLiteral("../../evil"), QStringLiteral("a/b"),
                          QStringLiteral("..\\x"), QStringLiteral("b")})
        << 4
        << QStringList{QStringLiteral("evil"), QStringLiteral("b"), QStringLiteral("x"),
                       QStringLiteral("b (2)")}
        << QString();
    // Contents are offered for all three items, so it is the names alone that prevent the files:
    // an empty one and the two that mean a folder.
    QTest::newRow("refused names write nothing")
        << descriptor(3, {QString(), QStringLiteral(".."), QStringLiteral(".")}) << 3
        << QStringList()
        << QStringLiteral("Error, no Drag and Drop data for mimeType '' available.");
}

void TestTableDragSession::mailItems()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, contents);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    RuntimePeer peer(m_session.options(QStringLiteral("drag-7")));
    QVERIFY(startTable(peer, 5));
    // The folder's name comes from the procId "host:77" of the tree, with an underscore for the
    // colon.
    const QString folder = QDir::tempPath() + QStringLiteral("/mox_out_host_77");
    // The data rows share this folder, so files left by an earlier, failed row would spoil the
    // list compared below.
    QDir(folder).removeRecursively();
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(groupDescriptor), descriptor);
    // The client offers the contents as one format; each item is asked for
    // with its index.
    data->setData(QString::fromLatin1(fileContents), contents < 0 ? "only" : "item 0");
    for (int i = 0; i < contents; ++i)
        data->setData(QString::fromLatin1(fileContents) + QStringLiteral(";index=%1").arg(i),
                      "item " + QByteArray::number(i));
    QVERIFY(enter(data.get(), 0));
    TableDrag &own = m_table->strategy()->itemView()->drag();
    // The runtime is told of a url list, not of the two formats really offered, because the items
    // have become files by now.
    QCOMPARE(own.mimeTypes(), QStringLiteral("text/uri-list"));
    QStringList lines;
    for (const QString &file : files)
        lines << QStringLiteral("file://") + folder + QLatin1Char('/') + file;
    QCOMPARE(own.dropBuffer(), error.isEmpty() ? lines.join(QLatin1Char('\n')) : error);
    // Every file written is in the folder, and the folder is the user's own.
    const QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList expected = files;
    // entryList() sorts by name, so the expected files are sorted as well. The copy leaves files
    // in its own order, whose first entry is needed below.
    expected.sort();
    QCOMPARE(written, expected);
    // No file may lie beside the folder, where a name that was not cut down could have put it.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), QStringList());
    // Without files the folder need not exist, so its permissions are checked only when something
    // was written.
    if (!files.isEmpty()) {
        QCOMPARE(QFileInfo(folder).permissions() &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QFile first(folder + QLatin1Char('/') + files.first());
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), contents < 0 ? QByteArray("only") : QByteArray("item 0"));
    }
    QVERIFY(nextEvent(peer).contains(QLatin1String("dndMimeTypes \"text/uri-list\"")));
    // The files go with the view, and then their folder.
    answer(peer, "{rn 1}");
    QTRY_VERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    QTRY_VERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::oldRuntimeHearsNothing()
{
    RuntimePeer::Options options = m_session.options(QStringLiteral("drag-8"));
    // This version is too old for drag events. The table itself starts as usual, and the test
    // looks only at the silence: what the move and the drop return is left unchecked.
    options.runtimeVersion = QStringLiteral("2.2");
    RuntimePeer peer(options);
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 0));
    move(&data, rowPoint(1));
    drop(&data, 1);
    QVERIFY(quiet(peer));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::runtimeRemovesDuringTheDrag()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-9")));
    QVERIFY(startTable(peer, 5));
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(enter(&data, 1));
    nextEvent(peer, "{un 95 {{dndIdRef \"20\"}{dndAccepted \"1\"}}}");
    QVERIFY(answerApplied());
    move(&data, rowPoint(1));
    // The answer names a Value the runtime removes in the same breath.
    QCOMPARE(nextEvent(peer, "{un 95 {{dndIdRef \"101\"}{dndAccepted \"1\"}}}{rn 101}"),
             dnd(101, "dragOver", QStringLiteral("{dndOperation \"copy\"}")));
    QTRY_VERIFY(!m_table->view()->nodeById(101));
    // The results are not compared. The point is that a further move and a drop get by without the
    // removed Value.
    move(&data, rowPoint(2));
    drop(&data, 2);
    // Then the table goes while the drag is over it.
    const QPointer<QWidget> port = m_view->viewport();
    // Starts the 150 ms of the leave, and the table is removed while they may still run. The wait
    // of 200 ms further down lets them pass with the view gone, so a timer that outlived it would
    // show.
    leave();
    answer(peer, "{rn 20}");
    QTRY_VERIFY(!port);
    QTest::qWait(200);
    QVERIFY(StandInSession::stop(peer));
}

// Drags from the table: the action the drag loop ends with and the
// "dragFinished" expected.
void TestTableDragSession::dragFromTheTable_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("finished");
    // Only a move is named in the event, as the source has to remove its data then. A copy and a
    // drag that ended nowhere send the same event without an operation.
    QTest::newRow("move") << int(Qt::MoveAction)
                          << dnd(20, "dragFinished", QStringLiteral("{dndOperation \"move\"}"));
    QTest::newRow("copy") << int(Qt::CopyAction) << dnd(20, "dragFinished");
    QTest::newRow("nothing") << int(Qt::IgnoreAction) << dnd(20, "dragFinished");
}

void TestTableDragSession::dragFromTheTable()
{
    QFETCH(int, result);
    QFETCH(QString, finished);
    RuntimePeer peer(m_session.options(QStringLiteral("drag-10")));
    QVERIFY(startTable(peer, 5));
    int runs = 0;
    QStringList carried;
    Qt::DropActions offered;
    Qt::DropAction proposed = Qt::IgnoreAction;
    // dragLoop() gives a reference to the function that runs the drag, so assigning to it replaces
    // the loop. The replacement takes over the mime data and has to delete it, after copying out
    // what the test compares later.
    TableDrag::dragLoop() = [&](QAbstractItemView *, QMimeData *data, Qt::DropActions actions,
                                Qt::DropAction defaultAction) {
        ++runs;
        carried = data->formats();
        carried << data->text();
        offered = actions;
        proposed = defaultAction;
        delete data;
        return Qt::DropAction(result);
    };
    QWidget *port = m_view->viewport();
    const QPoint from = rowPoint(2);
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    // Two pixels more than Qt's drag distance, so that the movement counts as the start of a drag.
    const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 2);
    // A move event names no button of its own; the held left button is in the set of buttons.
    // Without it there this would be plain hovering.
    QMouseEvent motion(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(port, &motion);
    // The press can report other changes in the same text ahead of the drag. section() cuts
    // everything up to the first DragDropEvent and prepend() puts the cut marker back, so what
    // follows must be exactly the one event.
    QCOMPARE(eventContaining(peer, QStringLiteral("dragStart"),
                             "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"payload\"}"
                             "{dndOperation \"move\"}{dndCanCopy \"1\"}{dndCanMove \"1\"}}}")
                 .section(QLatin1String("{DragDropEvent"), 1)
                 .prepend(QLatin1String("{DragDropEvent")),
             dnd(20, "dragStart"));
    // The table counts as the source from the start of the drag, and until the loop has returned;
    // after dragFinished the id is -1 again.
    QCOMPARE(View::dragSourceId(), 20);
    QCOMPARE(eventContaining(peer, QStringLiteral("dragFinished")), finished);
    QCOMPARE(runs, 1);
    QCOMPARE(carried, (QStringList{QStringLiteral("text/plain"), QStringLiteral("payload")}));
    // The two actions come from dndCanCopy and dndCanMove in the answer, the proposed one below
    // from dndOperation.
    QCOMPARE(offered, Qt::CopyAction | Qt::MoveAction);
    QCOMPARE(proposed, Qt::MoveAction);
    QCOMPARE(View::dragSourceId(), -1);
    QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
    // The release after the finished drag must neither report anything nor start a second loop.
    QVERIFY(quiet(peer));
    QCOMPARE(runs, 1);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableDragSession::releaseBeforeTheAnswerEndsTheDrag()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-11")));
    QVERIFY(startTable(peer, 5));
    int runs = 0;
    TableDrag::dragLoop() = [&](QAbstractItemView *, QMimeData *data, Qt::DropActions,
                                Qt::DropAction) {
        ++runs;
        delete data;
        return Qt::MoveAction;
    };
    QWidget *port = m_view->viewport();
    const QPoint from = rowPoint(1);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 2, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent motion(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(port, &motion);
    // Press, move and release are all sent without returning to the event loop, so the runtime's
    // answer cannot arrive before the button is up.
    QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
    // The start and its end go together; the runtime's late answer runs no
    // drag.
    const QString event = eventContaining(
        peer, QStringLiteral("dragFinished"),
        "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"p\"}{dndOperation \"move\"}}}");
    // Both events have to stand side by side in one text, the start first. The answer is sent only
    // after this text was found.
    QVERIFY2(event.contains(dnd(20, "dragStart") + dnd(20, "dragFinished")), qPrintable(event));
    QVERIFY(quiet(peer));
    // The quiet check before it has given the late answer time to arrive; a loop that ran with no
    // button held would have nothing to end it.
    QCOMPARE(runs, 0);
    QVERIFY(StandInSession::stop(peer));
}

// A drag of a multi-row selection: the press waits for its release, but the
// release that ends the drag is the drag's, not a click on the row.
void TestTableDragSession::releaseAfterTheDragBelongsToIt()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-12")));
    // Multi-row selection is what makes a press on a selected row wait: it may begin a drag of all
    // selected rows, so it cannot change the selection yet.
    QVERIFY(startTable(peer, 5, "{multiRowSelection \"1\"}"));
    int runs = 0;
    QWidget *port = m_view->viewport();
    const QPoint from = rowPoint(2);
    // The platform hands the view the release of the gesture once the
    // drag's loop is over.
    TableDrag::dragLoop() = [&](QAbstractItemView *, QMimeData *data, Qt::DropActions,
                                Qt::DropAction) {
        ++runs;
        delete data;
        // Posted and not sent, so that the release is delivered after this loop has returned, as
        // on a real platform. The event queue takes over the new event and deletes it.
        QCoreApplication::postEvent(port, new QMouseEvent(QEvent::MouseButtonRelease, from,
                                                          port->mapToGlobal(from), Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
        return Qt::CopyAction;
    };
    auto *strategy = dynamic_cast<TablePrivateItemView *>(m_table->strategy());
    QVERIFY(strategy);
    // Rows 1 and 2 are selected directly, and the press then hits row 2, which is part of the
    // selection. Waiting for both makes sure that the press finds them selected.
    strategy->setRowSelected(1, true);
    strategy->setRowSelected(2, true);
    QTRY_COMPARE(m_view->selectionModel()->selectedRows(0).size(), 2);
    const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 2);
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent motion(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(port, &motion);
    QVERIFY(eventContaining(peer, QStringLiteral("dragStart"),
                            "{un 95 {{dndMimeTypes \"text/plain\"}{dndBuffer \"rows\"}"
                            "{dndOperation \"copy\"}{dndCanCopy \"1\"}}}")
                .contains(dnd(20, "dragStart")));
    QCOMPARE(eventContaining(peer, QStringLiteral("dragFinished")), dnd(20, "dragFinished"));
    QCOMPARE(runs, 1);
    // The release asked for no row.
    QVERIFY(quiet(peer));
    QVERIFY(StandInSession::stop(peer));
}

// A drag over an input array moves the current row under the pointer, so
// that the row's field opens there and takes the drop.
void TestTableDragSession::inputArrayFollowsThePointer()
{
    RuntimePeer peer(m_session.options(QStringLiteral("drag-13")));
    // The second dialogType follows the DisplayArray of the tree and turns the table into an input
    // array.
    QVERIFY(startTable(peer, 5, "{dialogType \"InputArray\"}"));
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QVERIFY(enter(&data, 2));
    // The enter asks for row 2 as the current row where a display array would report a dragEnter.
    // The answer grants it, which the later checks depend on.
    const QString asked = nextEvent(peer, "{un 20 {{currentRow \"2\"}}}");
    QVERIFY2(asked.contains(QLatin1String("{ currentRow \"2\"}")) &&
                 !asked.contains(QLatin1String("DragDropEvent")),
             qPrintable(asked));
    auto *strategy = dynamic_cast<TablePrivateItemView *>(m_table->strategy());
    QVERIFY(strategy);
    QTRY_COMPARE(strategy->currentIndex().row(), 2);
    // Over the row that is current now nothing more is asked.
    QCOMPARE(move(&data, rowPoint(2)), Qt::CopyAction);
    QVERIFY(quiet(peer));
    // The row's field lies under the pointer: it is the runtime's current
    // field now and takes the drag, so the platform drops into it.
    QWidget *editor = nullptr;
    // The editor is created only once the new current row has been taken over, so the lookup is
    // repeated, and the assignment inside the condition keeps the widget found last.
    QTRY_VERIFY((editor = m_view->indexWidget(m_view->model()->index(2, 0))) != nullptr);
    // The cell's widget may be the line edit itself or hold it as a child; both are accepted.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    QVERIFY(line);
    // Value 102 is the one of row 2, 100 + 2. It has to have asked for the focus before the field
    // is tried as a drop target.
    auto *cell = dynamic_cast<FormElement *>(m_table->view()->nodeById(102).get());
    QVERIFY(cell);
    QTRY_VERIFY(cell->focusRequested());
    const QPoint inside = line->rect().center();
    // These events go to the line edit in its own coordinates and not to the viewport, just as the
    // platform addresses the widget under the pointer.
    QDragEnterEvent lineEnter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &lineEnter);
    QVERIFY(lineEnter.isAccepted());
    QDragMoveEvent lineMove(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &lineMove);
    QVERIFY(lineMove.isAccepted());
    QCOMPARE(lineMove.dropAction(), Qt::CopyAction);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestTableDragSession, QApplication)
#include "tst_tabledragsession.moc"
