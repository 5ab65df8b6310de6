// Mouse and key input of the table view against the runtime stand-in over
// loopback: presses ask the runtime for the cell and leave it with the View
// until the answer, a multi-row selection waits for the release, the empty
// areas have their own rules, row actions follow "rowActionTrigger", Left
// and Right scroll a display array; and the summary line's place under the
// rows and its "Copy Aggregate".
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fcombobox.h"
#include "view/fields/nvalue.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/wcombobox.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wsummaryline.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Describes one test window. The defaults give a display of three rows with the table itself as
// the current node and the cursor in its first column, so a test sets just the fields its case
// depends on before it calls start().
struct Tree
{
    // Spliced as it stands into the Table's attribute list after the fixed attributes, so it has
    // to be whole groups such as {dialogType "InputArray"}, with nothing between them.
    QByteArray tableAttributes;
    // Id of the node that has the focus: 10 is the table, 40 the field beside it. start() turns
    // this text into a number and waits until that node is current, so it must name a node of the
    // tree.
    QByteArray focus = "10";
    QByteArray styles; // Style children of the StyleList
    // The whole node that decorates the second column. A replacement should keep the id 31, and
    // its children need ids that the tree does not use yet, as the combo box items do with 33 and
    // 34.
    QByteArray secondDecoration = "Edit 31 {} {}";
    QByteArray currentColumn = "0";
    // Sets the "size" attribute and also the number of Value nodes in both columns. Value ids
    // start at 100 and 200, so up to 100 rows keep them apart; a row with index 100 in the first
    // column would get id 200, which the second column already uses.
    int size = 3;
    // Changes the "bufferSize" attribute alone: both ValueLists still carry as many values as size
    // says.
    int bufferSize = -1; // the size when negative
};

// Builds the children of a ValueList with consecutive ids and numbered texts. values(100, 'x', 3)
// gives Value 100 with "x0", 101 with "x1" and 102 with "x2"; a count of 0 gives an empty text.
QByteArray values(int first, char prefix, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(first + i) + " {{value \"" + prefix +
                QByteArray::number(i) + "\"}} {}}";
    return text;
}

// A window with an action "accept", a table of two columns and a field
// beside it.
QByteArray tableTree(const Tree &tree)
{
    const QByteArray size = QByteArray::number(tree.size);
    // The ids are a contract with the tests, which look nodes up and write expected events by
    // number: 10 is the table, 20 and 30 its columns, 40 the field. Row r has the values 100 + r
    // and 200 + r. The styles that tests add use 91 and 92, under StyleList 90.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" + tree.focus +
           "\"}} {{StyleList 90 {} {" + tree.styles +
           "}}{Window 1 {{name \"w\"}} {{Dialog 2 {{active \"1\"}} {{Action 3 {{name "
           "\"accept\"}{active \"1\"}} {}}}} {Form 4 {} {{Grid 5 {} {"
           "{Table 10 {{active \"1\"}{tabName \"t\"}{size \"" +
           size + "\"}{bufferSize \"" +
           QByteArray::number(tree.bufferSize < 0 ? tree.size : tree.bufferSize) +
           "\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"" + tree.currentColumn + "\"}" +
           tree.tableAttributes +
           "} {{TableColumn 20 {{colName \"x\"}} {{Edit 21 {} {}} {ValueList 22 {} {" +
           values(100, 'x', tree.size) + "}}}}{TableColumn 30 {{colName \"y\"}} {{" +
           tree.secondDecoration + "} {ValueList 32 {} {" + values(200, 'y', tree.size) +
           "}}}}}}{FormField 40 {{active \"1\"}{dialogType \"Input\"}{colName \"z\"}} {{Edit 41 "
           "{} {}}}}}}}}}}}}}\n";
}

NTable *tableOf(View *view)
{
    // A null view, a node that is gone and a node of another type all end as null here, because
    // dynamic_cast passes a null pointer through.
    return view ? dynamic_cast<NTable *>(view->nodeById(10).get()) : nullptr;
}

TablePrivateTableView *strategyOf(View *view)
{
    // Null as well when the table has a strategy of another class, so start() can treat a null
    // result as a table that did not come up as expected.
    NTable *table = tableOf(view);
    return table ? dynamic_cast<TablePrivateTableView *>(table->strategy()) : nullptr;
}

// The events of a payload with the attributes of each ConfigureEvent in
// name order: the runtime reads them as a set, and the client writes them
// in the order its table yields them.
QStringList normalised(const QByteArray &payload)
{
    // Works on received payloads and on the expected strings alike. A received one is first
    // stripped of its "event _om N{}{...}" envelope; a text without the envelope is taken as the
    // bare list of events, which is how the tests write what they expect.
    QString text = QString::fromUtf8(payload);
    static const QRegularExpression order(QStringLiteral("^event _om \\d+\\{\\}\\{(.*)\\}\\n$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch whole = order.match(text);
    if (whole.hasMatch())
        text = whole.captured(1);
    // Splits the text at its outermost braces: an event starts where the depth leaves 0 and ends
    // where it comes back to 0. Two events written one after the other thus become two entries,
    // whatever is nested in them.
    QStringList events;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A backslash escapes the character after it, so both are skipped. An escaped brace inside
        // a value would otherwise shift the depth and cut the event in the wrong place.
        if (text.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // The depth is raised only when the character is an opening brace, because && does not
        // evaluate its right side otherwise. The same holds for the closing brace and the
        // decrement below.
        if (text.at(i) == QLatin1Char('{') && depth++ == 0)
            start = i;
        else if (text.at(i) == QLatin1Char('}') && --depth == 0)
            events << text.mid(start, i - start + 1);
    }
    // The blank after the brace is part of the pattern: { currentRow "0"} matches, {idRef "10"}
    // does not. The idRef therefore stays in the head of the event and is not sorted with the
    // others.
    static const QRegularExpression attribute(QStringLiteral("\\{ (\\w+) \"([^\"]*)\"\\}"));
    for (QString &event : events) {
        // Other events stay as they were written, so the order of their attributes still counts in
        // a comparison.
        if (!event.startsWith(QLatin1String("{ConfigureEvent")))
            continue;
        QStringList pairs;
        auto it = attribute.globalMatch(event);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            pairs << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        pairs.sort();
        // The first closing brace ends the idRef group, and what precedes it is kept. A request
        // for row 0, column 1 of node 10 becomes {ConfigureEvent 0{{idRef "10"} currentColumn=1
        // currentRow=0. The closing braces at the end are dropped, which does no harm since both
        // sides of a comparison pass through here.
        const qsizetype head = event.indexOf(QLatin1String("}"));
        event = event.left(head + 1) + QLatin1Char(' ') + pairs.join(QLatin1Char(' '));
    }
    return events;
}

} // namespace

// Most tests share one course: fill a Tree, let start() bring the client to a settled state with
// its turn to send, note how many messages the peer has, make the gesture and compare what arrived
// after that mark. QtTest runs init() and cleanup() around every data row, so a row does not
// inherit the session of the one before.
class TestTableInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pressAsksTheRuntime_data();
    void pressAsksTheRuntime();
    void pressKeepsTheClickTarget_data();
    void pressKeepsTheClickTarget();
    void multiRowSelectionWaitsForTheRelease_data();
    void multiRowSelectionWaitsForTheRelease();
    void rowActions_data();
    void rowActions();
    void leftAndRightScrollADisplayArray_data();
    void leftAndRightScrollADisplayArray();
    void summaryLinePlacement_data();
    void summaryLinePlacement();
    void fittingRowsLeaveRoomForTheLine();
    void copyAggregateTakesTheClickedColumn();
    void aggregateChangeRepaintsTheLine_data();
    void aggregateChangeRepaintsTheLine();
    void tableRemovedWhileItsMenuIsOpen();
    void tableRemovedWhileItsSummaryMenuIsOpen();
    void openListOfTheCurrentCellKeepsItsInput();

private:
    // Starts the stand-in and answers the page-size negotiation; null when
    // the table never became what focus says.
    View *start(RuntimePeer &peer, const Tree &tree);
    // What the client sends after the gesture, normalised; empty when
    // nothing came within the wait.
    QStringList sentAfter(RuntimePeer &peer, View *view, qsizetype before);

    // Opened in init() and closed in cleanup(). Tests take the options for their peer from it, and
    // must stop the peer before they end.
    StandInSession m_session;
};

void TestTableInput::initTestCase()
{
    CFEAui::install();
}

void TestTableInput::init()
{
    QVERIFY(m_session.listen());
}

void TestTableInput::cleanup()
{
    // This index is static and would outlive the test that set it. It is cleared before the check
    // below, because a failing QVERIFY returns at once and would skip it.
    WItemDelegate::openEditorIndex = QPersistentModelIndex();
    QVERIFY(m_session.close());
}

// The waits build on each other, and the first one that runs out of its five seconds ends the
// start with null. Callers check the result before they use it, since strategyOf() and the table
// view can be relied on only after all of them have passed.
View *TestTableInput::start(RuntimePeer &peer, const Tree &tree)
{
    View *view = StandInSession::start(peer, tableTree(tree), 10);
    const int current = tree.focus.toInt();
    // The view is tested inside the condition, so a start that gave no view ends as a timeout and
    // not as a crash.
    if (!waitUntil(
            [view, current] { return view && view->currentNode() == view->nodeById(current); },
            5000))
        return nullptr;
    // Looks at the last message only: the answer below is meant for the page-size message, so that
    // has to be the newest one the client sent.
    if (!waitUntil(
            [&peer] {
                return !peer.received().isEmpty() &&
                       peer.received().last().data.contains("pageSize");
            },
            5000))
        return nullptr;
    // An empty answer changes nothing in the tree but gives the client its turn. Without the turn,
    // the events of a test's gesture would stay queued.
    peer.send("om 1 {}\n");
    if (!waitUntil([view] { return view->connection()->canSend(); }, 5000))
        return nullptr;
    TablePrivateTableView *strategy = strategyOf(view);
    if (!strategy || !waitUntil(
                         [strategy] {
                             // The tests work out their click points from cell rectangles, which
                             // takes a filled first cell and a table that is on the screen.
                             return strategy->model()->item(0, 0) && strategy->tableView() &&
                                    strategy->tableView()->isVisible();
                         },
                         5000))
        return nullptr;
    return view;
}

// Returns the events sent since the message count "before", without the marker. An empty list
// means that the marker came through with nothing before it. A marker or a turn that fails to come
// gives a text of its own, so that a test expecting silence cannot pass by a timeout.
QStringList TestTableInput::sentAfter(RuntimePeer &peer, View *view, qsizetype before)
{
    // A marker queued behind the gesture's events goes out with them or
    // after them: once it arrived, everything the gesture sent is there.
    // An action holds back what follows it until the runtime answers.
    view->controllerUI()->addQAEvent(QStringLiteral("{QAMarker 0{}}"));
    // The number of messages that have had an answer. It starts at "before", because what came
    // earlier is not this call's concern.
    qsizetype answered = before;
    int order = 100;
    for (int round = 0; round < 10; ++round) {
        // The search starts again from "before" in each round, so events that came in earlier
        // rounds, ahead of the marker, are part of the result.
        for (qsizetype i = before; i < peer.received().size(); ++i) {
            if (peer.received().at(i).data.contains("QAMarker")) {
                // The answer gives the client its turn again.
                peer.send("om " + QByteArray::number(order++) + " {}\n");
                if (!waitUntil([view] { return view->connection()->canSend(); }, 5000))
                    return {QStringLiteral("no turn")};
                QStringList events;
                // Includes message i itself, since the marker may share a message with events of
                // the gesture.
                for (qsizetype j = before; j <= i; ++j)
                    events += normalised(peer.received().at(j).data);
                events.removeAll(QStringLiteral("{QAMarker 0{}}"));
                return events;
            }
        }
        // Something came without the marker, so the client may be waiting. With an action, the
        // first message holds the ActionEvent, this answer releases the queue, and the marker
        // arrives in a later round. Several new messages get one answer together.
        if (peer.received().size() > answered) {
            answered = peer.received().size();
            peer.send("om " + QByteArray::number(order++) + " {}\n");
        }
        const qsizetype seen = peer.received().size();
        // Waits for growth over the count taken just before. If nothing more comes in time,
        // further rounds would not help, and the call ends with "no marker".
        if (!waitUntil([&peer, seen] { return peer.received().size() > seen; }, 5000))
            break;
    }
    return {QStringLiteral("no marker")};
}

// --- presses ---

void TestTableInput::pressAsksTheRuntime_data()
{
    // Goes into Tree::tableAttributes; the dialog type in it decides which of the rules for
    // presses applies.
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("row");    // -1: below the rows
    QTest::addColumn<int>("column"); // -1: right of the columns
    // Becomes the second column's decoration, for the cases where the kind of widget in the cell
    // matters.
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QString>("expected");

    // Right of the text: the cursor goes after its two characters.
    QTest::newRow("input array, another column")
        << QByteArray("{dialogType \"InputArray\"}") << QByteArray("10") << 0 << 1
        << QByteArray("Edit 31 {} {}")
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"1\"}}}"
               "{ConfigureEvent 0{{idRef \"30\"}{ cursor \"2\"}{ cursor2 \"2\"}}}");
    // A press beyond the columns counts for the last one: the request names column 1 with the row
    // at that height, row 2. A display array sends no cursor position with it.
    QTest::newRow("display array, right of the columns")
        << QByteArray("{dialogType \"DisplayArray\"}") << QByteArray("10") << 2 << -1
        << QByteArray("Edit 31 {} {}")
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"2\"}{ currentColumn \"1\"}}}");
    // The cursor is in column 1: the node asks for nothing new when the
    // append row is asked for in the current column.
    QTest::newRow("current input array, under the rows: the append row")
        << QByteArray("{dialogType \"InputArray\"}") << QByteArray("10") << -1 << 0
        << QByteArray("Edit 31 {} {}")
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"3\"}{ currentColumn \"0\"}}}");
    // The focus is on the field 40 here. The same place that asks a current input array for row 3,
    // one past the last, asks for row 0 in this case.
    QTest::newRow("table not current, under the rows: its first row")
        << QByteArray("{dialogType \"DisplayArray\"}") << QByteArray("40") << -1 << 0
        << QByteArray("Edit 31 {} {}")
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"0\"}}}");
    // A combo box cell asks for the cursor only where its text can be typed;
    // 0 is where the cursor already is, which is not sent again.
    const QByteArray items = " {{Item 33 {{name \"y0\"}{text \"y0\"}} {}}}";
    // The + binds tighter than <<, so the combo box and its items are joined first and go into the
    // row as one value.
    QTest::newRow("construct, combo box")
        << QByteArray("{dialogType \"Construct\"}") << QByteArray("10") << 0 << 1
        << "ComboBox 31 {}" + items
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"1\"}}}");
    // Differs from the row above by queryEditable alone, and that brings the second event: the
    // text can be typed, and the press lies behind the two characters of "y0".
    QTest::newRow("construct, query-editable combo box")
        << QByteArray("{dialogType \"Construct\"}") << QByteArray("10") << 0 << 1
        << "ComboBox 31 {{queryEditable \"1\"}}" + items
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"1\"}}}"
               "{ConfigureEvent 0{{idRef \"30\"}{ cursor \"2\"}{ cursor2 \"2\"}}}");
    // The same combo box in an input array sends no cursor: queryEditable makes a difference in a
    // construct.
    QTest::newRow("input array, query-editable combo box")
        << QByteArray("{dialogType \"InputArray\"}") << QByteArray("10") << 0 << 1
        << "ComboBox 31 {{queryEditable \"1\"}}" + items
        << QStringLiteral(
               "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"1\"}}}");
}

// Finds the point for the gesture from row and column, where -1 stands for the empty area below or
// beside the cells, then compares the complete list of events, so an extra request fails the test
// as well as a missing one.
void TestTableInput::pressAsksTheRuntime()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, focus);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QByteArray, decoration);
    QFETCH(QString, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("input-press")));
    Tree tree;
    tree.secondDecoration = decoration;
    tree.tableAttributes = attributes;
    tree.focus = focus;
    // True only for the append row case. Its press is in column 0, so the cursor has to start in
    // the other column for the request to be a change.
    if (row == -1 && focus == "10")
        tree.currentColumn = "1";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    QPoint at;
    if (row == -1) {
        // Row 2 is the last of the default three rows. The point lies 8 pixels under it, and the
        // check below makes sure that it hits no cell.
        const QRect last = table->visualRect(strategy->model()->index(2, 0));
        at = QPoint(last.center().x(), last.bottom() + 8);
        QVERIFY(!table->indexAt(at).isValid());
    } else if (column == -1) {
        // A stretched last section would fill the viewport and leave no empty area to the right.
        // With the stretch off and both columns 10 pixels wide, there is room beside them.
        table->horizontalHeader()->setStretchLastSection(false);
        table->setColumnWidth(0, 10);
        table->setColumnWidth(1, 10);
        const QRect last = table->visualRect(strategy->model()->index(row, 1));
        at = QPoint(last.right() + 5, last.center().y());
        // A point outside the viewport would not test the empty area, so the width is checked
        // first, and both numbers are shown on failure.
        QVERIFY2(at.x() < table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 %2").arg(at.x()).arg(table->viewport()->width())));
        QVERIFY(!table->indexAt(at).isValid());
    } else {
        // Two pixels inside the right edge: still in the cell, but behind its short text, which
        // puts the cursor at position 2.
        const QRect cell = table->visualRect(strategy->model()->index(row, column));
        at = QPoint(cell.right() - 2, cell.center().y());
    }
    // Has to be read before the press. A request that goes out at once would otherwise fall
    // outside the range that sentAfter() looks at.
    const qsizetype before = peer.received().size();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QStringList sent = sentAfter(peer, view, before);
    QVERIFY2(sent == normalised(expected.toUtf8()), qPrintable(sent.join(QLatin1Char('|'))));
    QVERIFY(StandInSession::stop(peer));
}

// A press that asks for another cell leaves that cell with the View until
// the runtime answers; the answer that makes the table current uses it up.
void TestTableInput::pressKeepsTheClickTarget_data()
{
    QTest::addColumn<QByteArray>("focus");
    // -1 leaves the buffer as large as the table. With 1 the buffer covers row 0 alone, and the
    // case that uses it presses row 1.
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("button");
    // 200 is the value in row 0 of the second column, the cell that the cases with a kept target
    // press.
    QTest::addColumn<int>("target");       // id of the kept Value; 0: none kept
    QTest::addColumn<QString>("expected"); // "*": not compared

    // The cursor goes before the first character, where it is already.
    const QString firstRow = QStringLiteral(
        "{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"0\"}{ currentColumn \"1\"}}}");
    QTest::newRow("left press, table not current")
        << QByteArray("40") << -1 << 0 << 1 << int(Qt::LeftButton) << 200 << firstRow;
    QTest::newRow("right press, table not current")
        << QByteArray("40") << -1 << 0 << 1 << int(Qt::RightButton) << 200 << firstRow;
    QTest::newRow("current table, another column")
        << QByteArray("10") << -1 << 0 << 1 << int(Qt::LeftButton) << 200 << firstRow;
    // Only rows the runtime sent are kept.
    QTest::newRow("a row past the buffer")
        << QByteArray("40") << 1 << 1 << 1 << int(Qt::LeftButton) << 0 << QStringLiteral("*");
    // Row 0, column 0 is where the cursor already is. The empty expected text becomes an empty
    // list of events, so the test demands that nothing is sent.
    QTest::newRow("the current cell: nothing to ask")
        << QByteArray("10") << -1 << 0 << 0 << int(Qt::LeftButton) << 0 << QString();
}

// Checks the kept node between press and release, before any answer can have used it up. After
// that the cases part: without a target the sent events are compared, with one the runtime's
// answer is played as well.
void TestTableInput::pressKeepsTheClickTarget()
{
    QFETCH(QByteArray, focus);
    QFETCH(int, bufferSize);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, button);
    QFETCH(int, target);
    QFETCH(QString, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("input-target")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"InputArray\"}";
    tree.focus = focus;
    tree.bufferSize = bufferSize;
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    const QRect cell = table->visualRect(strategy->model()->index(row, column));
    // At the text's left edge: the cursor goes before its first character.
    const QPoint at(cell.left() + 2, cell.center().y());
    const qsizetype before = peer.received().size();
    QTest::mousePress(table->viewport(), Qt::MouseButton(button), Qt::NoModifier, at);
    // An empty NodePointer is expected where no target is kept, so these cases fail if the press
    // leaves any node behind.
    QCOMPARE(view->pressedNode(), target ? view->nodeById(target) : NodePointer());
    // The number compared here is that of the mouse button, 1 for left and 2 for right. It is not
    // the table row, which is 0 in the cases that keep a target.
    if (target)
        QCOMPARE(view->pressedRow(), button);
    QTest::mouseRelease(table->viewport(), Qt::MouseButton(button), Qt::NoModifier, at);
    // sentAfter() is called for the "*" case too: it answers whatever the press sent, so the
    // client has its turn back before the peer is stopped.
    if (!target) {
        const QStringList sent = sentAfter(peer, view, before);
        if (expected != QLatin1String("*"))
            QVERIFY2(sent == normalised(expected.toUtf8()),
                     qPrintable(sent.join(QLatin1Char('|'))));
    } else {
        // The runtime's answer makes the asked cell current.
        qsizetype seen = before;
        int order = 300;
        // sentAfter() would not do here, because it gives empty answers. This answer has to move
        // the focus to the table and the cursor to column 1, which is what fulfils the request of
        // the press.
        const QString message = nextEventMessage(
            peer, seen, order, "{un 0 {{focus \"10\"}}}{un 10 {{currentColumn \"1\"}}}");
        QCOMPARE(message, normalizedEvents(expected.toUtf8()));
        QTRY_COMPARE(view->currentNode(), view->nodeById(10));
        QTRY_COMPARE(tableOf(view)->getCurrentColumn(), 1);
        // Checked last, after the table has become current with column 1, since that is the moment
        // when the target is given up.
        QVERIFY(!view->pressedNode());
    }
    QVERIFY(StandInSession::stop(peer));
}

void TestTableInput::multiRowSelectionWaitsForTheRelease_data()
{
    // The press is on row 1 in both cases. Release on row 1 makes the gesture a click; release on
    // row 2 must send nothing.
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<bool>("sends");
    QTest::newRow("release on the pressed row") << 1 << true;
    QTest::newRow("release on another row") << 2 << false;
}

void TestTableInput::multiRowSelectionWaitsForTheRelease()
{
    QFETCH(int, releaseRow);
    QFETCH(bool, sends);
    RuntimePeer peer(m_session.options(QStringLiteral("input-multi")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{multiRowSelection \"1\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    // Two rows selected, as the runtime's selection shows them.
    strategy->setRowSelected(0, true);
    strategy->setRowSelected(2, true);
    // The selection is awaited before the press, as the rule for a multi-row selection would not
    // be tested with fewer than two selected rows.
    QTRY_COMPARE(table->selectionModel()->selectedRows(0).size(), 2);
    // Both points are taken before the press, so nothing that the gesture changes can move them.
    const QPoint press = table->visualRect(strategy->model()->index(1, 0)).center();
    const QPoint release = table->visualRect(strategy->model()->index(releaseRow, 0)).center();
    const qsizetype before = peer.received().size();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, press);
    // The press alone asks for nothing: it may start a drag of the selection.
    QCOMPARE(sentAfter(peer, view, before), QStringList());
    // A new mark is needed. The first call has put its marker into the received messages, and a
    // second search from the old mark would find that one and stop before the events of the
    // release.
    const qsizetype afterPress = peer.received().size();
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, release);
    // The click asks for row 1 and then sets the selection to rows 1 to 1. The order of the two
    // events counts, and so does the order of the attributes in the RowSelectionEvent, which is
    // compared as written.
    const QStringList expected =
        sends ? normalised("{ConfigureEvent 0{{idRef \"10\"}{ currentRow \"1\"}"
                           "{ currentColumn \"0\"}}}{RowSelectionEvent 0{{idRef \"10\"}"
                           "{selectionMode \"set\"}{startIndex \"1\"}{endIndex \"1\"}}}")
              : QStringList();
    const QStringList sent = sentAfter(peer, view, afterPress);
    QVERIFY2(sent == expected, qPrintable(sent.join(QLatin1Char('|'))));
    QVERIFY(StandInSession::stop(peer));
}

// --- row actions ---

void TestTableInput::rowActions_data()
{
    QTest::addColumn<QByteArray>("trigger"); // the style's rowActionTrigger, empty: none
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QByteArray>("doubleClick"); // the table's attribute, empty: unset
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("doubleClickGesture");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("actions"); // ActionEvents the whole gesture sends

    const QByteArray display = "DisplayArray";
    const QByteArray input = "InputArray";
    QTest::newRow("single click, no trigger")
        << QByteArray() << display << QByteArray() << "3.20.05" << false << 0 << 0;
    QTest::newRow("single click, singleClick")
        << QByteArray("singleClick") << display << QByteArray() << "3.20.05" << false << 0 << 1;
    // The first click of the pair already sends the action and the double click adds none, so the
    // total is 1 and not 2.
    QTest::newRow("double click, singleClick")
        << QByteArray("singleClick") << display << QByteArray() << "3.20.05" << true << 0 << 1;
    QTest::newRow("single click, doubleClick")
        << QByteArray("doubleClick") << display << QByteArray() << "3.20.05" << false << 0 << 0;
    // Without a trigger in the style, the double click is the gesture that sends the action, as
    // the single click with no trigger sends none.
    QTest::newRow("double click, no trigger")
        << QByteArray() << display << QByteArray() << "3.20.05" << true << 0 << 1;
    // Column 1's field is not the one being edited; column 0's is.
    QTest::newRow("input array, double click, runtime 3.2")
        << QByteArray() << input << QByteArray() << "3.20.05" << true << 1 << 1;
    QTest::newRow("input array, double click on the edited field")
        << QByteArray() << input << QByteArray() << "3.20.05" << true << 0 << 0;
    QTest::newRow("input array, double click, older runtime")
        << QByteArray() << input << QByteArray() << "3.10.00" << true << 1 << 0;
    // The attribute names the action "accept" of the window's dialog. It differs from the row
    // above in that alone, and brings the action back for the older runtime.
    QTest::newRow("input array, double click, older runtime with doubleClick")
        << QByteArray() << input << QByteArray("accept") << "3.10.00" << true << 1 << 1;
}

void TestTableInput::rowActions()
{
    QFETCH(QByteArray, trigger);
    QFETCH(QByteArray, dialogType);
    QFETCH(QByteArray, doubleClick);
    QFETCH(QString, version);
    QFETCH(bool, doubleClickGesture);
    QFETCH(int, column);
    QFETCH(int, actions);
    // The version goes into the options before the peer is made from them.
    RuntimePeer::Options options = m_session.options(QStringLiteral("input-action"));
    options.runtimeVersion = version;
    RuntimePeer peer(options);
    Tree tree;
    tree.tableAttributes = "{dialogType \"" + dialogType + "\"}{actionActive \"1\"}";
    if (!doubleClick.isEmpty())
        tree.tableAttributes += "{doubleClick \"" + doubleClick + "\"}";
    // Without a trigger the StyleList stays empty, which is not the same as a style whose value is
    // empty.
    if (!trigger.isEmpty())
        tree.styles = "{Style 91 {{name \"Table\"}} {{StyleAttribute 92 {{name "
                      "\"rowActionTrigger\"}{value \"" +
                      trigger + "\"}} {}}}}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    // For an input array, one case depends on column 0 being the field under edit, so its editor
    // has to exist before the click. A display array passes at once by the second half of the
    // condition.
    QTRY_VERIFY(strategy->editorWidgetAt(strategy->model()->index(0, 0)) ||
                dialogType == "DisplayArray");
    const QPoint at = table->visualRect(strategy->model()->index(0, column)).center();
    const qsizetype before = peer.received().size();
    // A double click comes as a click followed by the double-click event.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClickGesture) {
        // Built by hand to control the sequence: press, release, double click, release. Both the
        // button that caused the event and the buttons held down are the left one, as in a real
        // double click.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at),
                          QPointF(table->viewport()->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &click);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QStringList expected;
    for (int i = 0; i < actions; ++i)
        expected << QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}");
    // The current-cell requests of the presses are the press tests' subject.
    QStringList sent = sentAfter(peer, view, before);
    // The comparison after this covers everything but the current-cell requests, so an unexpected
    // event of another kind fails the test, not just a wrong number of actions.
    sent.removeIf(
        [](const QString &event) { return event.startsWith(QLatin1String("{ConfigureEvent")); });
    QCOMPARE(sent, expected);
    QVERIFY(StandInSession::stop(peer));
}

// --- keys ---

void TestTableInput::leftAndRightScrollADisplayArray_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("display array") << QByteArray("DisplayArray") << true;
    QTest::newRow("input array") << QByteArray("InputArray") << false;
}

void TestTableInput::leftAndRightScrollADisplayArray()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(bool, scrolls);
    // Declared before the peer and therefore destroyed after it, since the handler connected to
    // the peer below holds a reference to this counter. It starts at 1, the number start() used in
    // its own answer, so the next answer is 2.
    int order = 1;
    RuntimePeer peer(m_session.options(QStringLiteral("input-keys")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"" + dialogType + "\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    // The bar takes room from the rows: the client tells the runtime its page
    // size again, and holds back the keys typed until the answer. This
    // runtime answers every event at once, from the first one start() left.
    const auto isEvent = [](const RuntimePeer::Message &m) {
        return m.data.startsWith("event _om");
    };
    qsizetype unanswered = std::count_if(peer.received().cbegin(), peer.received().cend(), isEvent);
    // Counts down before it compares, which leaves out the one event that start() has answered.
    // With three events received, two answers go out, numbered 2 and 3; with one, none does.
    while (--unanswered > 0)
        peer.send("om " + QByteArray::number(++order) + " {}\n");
    // Connected after the backlog is answered, so those events are not answered twice. From here
    // on each new event message gets its own answer with the next number.
    connect(&peer, &RuntimePeer::messageReceived, &peer,
            [&peer, &order](int, const QByteArray &data) {
                if (data.startsWith("event _om"))
                    peer.send("om " + QByteArray::number(++order) + " {}\n");
            });
    WTableView *table = strategyOf(view)->tableView();
    // Makes the columns far wider than the viewport. The scroll bar has a range only after the
    // layout has followed, hence the wait for its maximum.
    table->setColumnWidth(0, 3000);
    QScrollBar *bar = table->horizontalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    const int step = bar->singleStep();
    // Three steps from the left end leave room in both directions: with a step of 20 the bar goes
    // from 60 to 80 and back to 60. The value is read back below because setValue() clamps to the
    // range.
    bar->setValue(bar->minimum() + 3 * step);
    const int before = bar->value();
    ControllerUI *events = view->controllerUI();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &right);
    // Taken at once, or replayed once the runtime answered.
    QVERIFY(waitUntil([events] { return events->storedKeyCount() == 0; }));
    // In an input array the bar must not move. The keys have to be gone from the store first, or
    // an unchanged value would just mean that the key is still waiting.
    QCOMPARE(bar->value(), scrolls ? before + step : before);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &left);
    QVERIFY(waitUntil([events] { return events->storedKeyCount() == 0; }));
    // The same value holds for both types: the display array has gone one step right and one left,
    // the input array has not moved.
    QCOMPARE(bar->value(), before);
    QVERIFY(StandInSession::stop(peer));
}

// --- summary line ---

void TestTableInput::summaryLinePlacement_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<bool>("atBottom");
    QTest::newRow("3 rows: under the third") << 3 << QByteArray() << false;
    QTest::newRow("30 rows: at the bottom") << 30 << QByteArray() << true;
    QTest::newRow("3 rows, always at the bottom")
        << 3
        << QByteArray("{Style 91 {{name \"Table\"}} {{StyleAttribute 92 {{name "
                      "\"summaryLineAlwaysAtBottom\"}{value \"yes\"}} {}}}}")
        << true;
}

void TestTableInput::summaryLinePlacement()
{
    QFETCH(int, size);
    QFETCH(QByteArray, styles);
    QFETCH(bool, atBottom);
    RuntimePeer peer(m_session.options(QStringLiteral("input-summary")));
    Tree tree;
    // At most ten rows are built, the page size used here. For the case of 30 rows the tree starts
    // with 10, and the real size follows as an update below.
    tree.size = std::min(size, 10);
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{pageSize \"10\"}{aggregateText \"Sum\"}";
    tree.styles = styles;
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    if (size > tree.size)
        peer.send("om 2 {{un 10 {{size \"" + QByteArray::number(size) + "\"}}}}\n");
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    QTRY_COMPARE(tableOf(view)->getSize(), size);
    QWidget *line = table->summaryLine;
    QVERIFY(line);
    QCOMPARE(line->objectName(), table->objectName() + QLatin1String("_summaryLine"));
    QTRY_VERIFY(line->isVisible());
    QWidget *viewport = table->viewport();
    // Row index 2 exists in all the cases, the smallest table having three rows. Its rectangle is
    // in viewport coordinates.
    const QRect third = table->visualRect(strategy->model()->index(2, 0));
    if (atBottom) {
        QTRY_COMPARE(line->geometry().bottom(), viewport->geometry().bottom());
    } else {
        // The line is placed in the table's coordinates, so the viewport's offset is added.
        // QRect::bottom() is the last pixel inside, hence the 1: with the viewport at 25 and a
        // third row from 40 to 59, the line starts at 85.
        QTRY_COMPARE(line->y(), viewport->y() + third.bottom() + 1);
    }
    QCOMPARE(line->width(), viewport->width());
    QVERIFY(StandInSession::stop(peer));
}

void TestTableInput::fittingRowsLeaveRoomForTheLine()
{
    RuntimePeer peer(m_session.options(QStringLiteral("input-fitting")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{pageSize \"3\"}{aggregateText \"Sum\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    TablePrivateTableView *strategy = strategyOf(view);
    WTableView *table = strategy->tableView();
    auto *line = qobject_cast<WSummaryLine *>(table->summaryLine);
    QVERIFY(line);
    // The calculation below takes a row as exactly 20 pixels high, so the grid must be off.
    QVERIFY(!strategy->showGrid());
    // Line and rows are both 20 pixels high and the viewport gets 95. The line leaves 75, which
    // holds three whole rows with 15 pixels over. Without the line taken off, 95 would hold four,
    // so the result tells the two apart.
    line->lineHeight = 20;
    table->verticalHeader()->setDefaultSectionSize(20);
    // The height limits are lifted first, as resize() would otherwise be clamped to them and the
    // viewport would miss its 95 pixels.
    table->setMinimumHeight(0);
    table->setMaximumHeight(QWIDGETSIZE_MAX);
    // Table height minus viewport height is what header, frame and bars take. Adding 95 to that
    // gives the viewport this height: a table of 200 with a viewport of 170 is resized to 125.
    table->resize(table->width(), table->height() - table->viewport()->height() + 95);
    QTRY_COMPARE(table->viewport()->height(), 95);
    QTRY_COMPARE(line->height(), 20);
    QCOMPARE(strategy->fittingRowCount(), 3);
    QVERIFY(StandInSession::stop(peer));
}

// A new total or label alone repaints the line: no other refresh comes
// with it.
void TestTableInput::aggregateChangeRepaintsTheLine_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("aggregateValue") << QByteArray("aggregateValue");
    QTest::newRow("aggregateText") << QByteArray("aggregateText");
}

void TestTableInput::aggregateChangeRepaintsTheLine()
{
    QFETCH(QByteArray, attribute);
    // The line keeps what it painted last while test automation runs.
    m_session.host()->qaMode = true;
    RuntimePeer peer(m_session.options(QStringLiteral("input-aggregate")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{pageSize \"10\"}{aggregateText \"Sum\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    WTableView *table = strategyOf(view)->tableView();
    QWidget *line = table->summaryLine;
    QVERIFY(line);
    // Reads the texts of the last painting from the line's properties, which are numbered from 1:
    // sumText1, sumText2 and so on up to sumItemCount. Before the first painting the count reads
    // as 0 and the list is empty.
    const auto painted = [line] {
        QStringList texts;
        const int count = line->property("sumItemCount").toInt();
        for (int k = 1; k <= count; ++k)
            texts << line->property(qPrintable(QStringLiteral("sumText%1").arg(k))).toString();
        return texts;
    };
    // The first painting must be over before the totals change, or it could show the new text by
    // itself and the test would prove nothing about repainting.
    QTRY_VERIFY(painted().contains(QStringLiteral("Sum")));
    const char *name =
        attribute == "aggregateValue" ? aui::attr::aggregateValue : aui::attr::aggregateText;
    // Changes one attribute of the second column and waits until the node has it. A failure thus
    // shows whether the update did not arrive or the line was not repainted.
    const auto sent = [&](const QByteArray &text) {
        peer.send("om 2 {{un 30 {{" + attribute + " \"" + text + "\"}}}}\n");
        return waitUntil(
            [&] {
                QString value;
                view->nodeById(30)->getAttribute(value, name);
                return value == QLatin1String(text);
            },
            5000);
    };
    QVERIFY(sent("456"));
    QTRY_VERIFY2(painted().contains(QStringLiteral("456")), qPrintable(painted().join('|')));
    // The first update sets an attribute that the column did not have; this one replaces a value.
    // Both have to lead to a new painting.
    QVERIFY(sent("789"));
    QTRY_VERIFY2(painted().contains(QStringLiteral("789")), qPrintable(painted().join('|')));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableInput::copyAggregateTakesTheClickedColumn()
{
    RuntimePeer peer(m_session.options(QStringLiteral("input-copy")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{pageSize \"10\"}{aggregateText \"Sum\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    // The two columns get different totals, so the clipboard shows which column was taken. Column
    // 30 stands last in the message, and its value is the one waited for.
    peer.send("om 2 {{un 20 {{aggregateValue \"123\"}}}{un 30 {{aggregateValue \"456\"}}}}\n");
    QTRY_VERIFY(view->nodeById(30)->isAttributeSet(aui::attr::aggregateValue));
    WTableView *table = strategyOf(view)->tableView();
    QWidget *line = table->summaryLine;
    QVERIFY(line);
    QTRY_VERIFY(line->isVisible());
    // A known text that is neither of the totals: if the entry copies nothing, the comparison at
    // the end finds "before" and fails.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Three pixels into the second column, at half the height of the line. The column's viewport
    // position serves as x in the line, which starts at the same left edge.
    const QPoint at(table->columnViewportPosition(1) + 3, line->height() / 2);
    // The menu runs its own loop: a timer inside it picks the entry.
    QStringList entries;
    QTimer picker;
    // Fires every 10 milliseconds until a menu is open. It is stopped before the key is sent, so
    // the entry is chosen once.
    connect(&picker, &QTimer::timeout, &picker, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        picker.stop();
        for (QAction *action : menu->actions()) {
            // All the texts are collected, so a failure can show what the menu did offer.
            entries << action->text();
            if (action->text() == QLatin1String("Copy Aggregate"))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    picker.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
    // Comes back after the menu has closed, so the list of entries and the clipboard are final
    // when they are checked.
    QApplication::sendEvent(line, &event);
    QVERIFY2(entries.contains(QStringLiteral("Copy Aggregate")),
             qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("456"));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime takes the table away while its context menu runs: the menu
// ends, and the client goes on serving the window.
void TestTableInput::tableRemovedWhileItsMenuIsOpen()
{
    RuntimePeer peer(m_session.options(QStringLiteral("input-menu")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    WTableView *table = strategyOf(view)->tableView();
    // A guarded pointer, because the viewport is deleted during the test: it turns null by itself,
    // and that is what the test waits for.
    const QPointer<QWidget> port = table->viewport();
    // On the current cell the menu opens at once.
    const QPoint at = table->visualRect(table->model()->index(0, 0)).center();
    bool shown = false;
    bool removed = false;
    QTimer inside;
    connect(&inside, &QTimer::timeout, &inside, [&] {
        // Guarded too: the wait below runs the event loop, in which the menu can be deleted along
        // with its table.
        const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the wait, whose event loop would otherwise fire this timer again and send
        // the removal a second time.
        inside.stop();
        shown = true;
        peer.send("om 2 {{rn 10}}\n");
        // Ends when node 10 is gone, or the whole view. The view is tested first, as nodeById()
        // cannot be called on a null one.
        removed = waitUntil([&] { return !view || !view->nodeById(10); }, 5000);
        // The menu may have gone with the table.
        if (menu)
            menu->close();
    });
    inside.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
    QApplication::sendEvent(port, &event);
    QTRY_VERIFY(shown);
    QVERIFY(removed);
    // Waited for and not checked at once, since the widget may be deleted later than its node.
    QTRY_VERIFY(!port);
    // Node 40 lies outside the table and survives its removal. An update that reaches it shows
    // that the client still takes messages after the menu's loop has ended.
    peer.send("om 3 {{un 40 {{value \"still here\"}}}}\n");
    QTRY_COMPARE(view->nodeById(40)->getValue(), QStringLiteral("still here"));
    QVERIFY(StandInSession::stop(peer));
}

// The same under the summary line's own menu: the line goes with the table
// while its menu runs, and the menu is deleted once.
void TestTableInput::tableRemovedWhileItsSummaryMenuIsOpen()
{
    RuntimePeer peer(m_session.options(QStringLiteral("input-summary-menu")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"DisplayArray\"}{pageSize \"10\"}{aggregateText \"Sum\"}";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    // Gives the clicked column a total before the menu is opened over it, the same state as in the
    // copy test.
    peer.send("om 2 {{un 30 {{aggregateValue \"456\"}}}}\n");
    QTRY_VERIFY(view->nodeById(30)->isAttributeSet(aui::attr::aggregateValue));
    WTableView *table = strategyOf(view)->tableView();
    // Guarded like the viewport in the test before: here the widget that owns the running menu is
    // the one that disappears.
    const QPointer<QWidget> line = table->summaryLine;
    QVERIFY(line);
    QTRY_VERIFY(line->isVisible());
    const QPoint at(table->columnViewportPosition(1) + 3, line->height() / 2);
    bool shown = false;
    bool removed = false;
    QTimer inside;
    connect(&inside, &QTimer::timeout, &inside, [&] {
        const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The same order as before: first stop the timer, then remove the table and wait, because
        // the wait runs events inside the menu's own loop.
        inside.stop();
        shown = true;
        peer.send("om 3 {{rn 10}}\n");
        removed = waitUntil([&] { return !view || !view->nodeById(10); }, 5000);
        // The guarded pointer is read again after the wait; a menu that went with the line must
        // not be closed through a dangling pointer.
        if (menu)
            menu->close();
    });
    inside.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
    QApplication::sendEvent(line, &event);
    QTRY_VERIFY(shown);
    QVERIFY(removed);
    // The line has to be gone as well, not just its node, before the field's update is used to
    // show that the client goes on.
    QTRY_VERIFY(!line);
    peer.send("om 4 {{un 40 {{value \"still here\"}}}}\n");
    QTRY_COMPARE(view->nodeById(40)->getValue(), QStringLiteral("still here"));
    QVERIFY(StandInSession::stop(peer));
}

// While the current cell's combo box shows its list, the table keeps the
// cell's input from an idle action; once the list is closed it does not.
void TestTableInput::openListOfTheCurrentCellKeepsItsInput()
{
    RuntimePeer peer(m_session.options(QStringLiteral("input-idle")));
    Tree tree;
    tree.tableAttributes = "{dialogType \"InputArray\"}";
    tree.secondDecoration =
        "ComboBox 31 {} {{Item 33 {{name \"y0\"}{text \"y0\"}} {}}{Item 34 {{name \"y1\"}"
        "{text \"y1\"}} {}}}";
    // Puts the cursor into the second column, so the combo box cell, value 200 in row 0, is the
    // current one.
    tree.currentColumn = "1";
    QPointer<View> view = start(peer, tree);
    QVERIFY(view);
    auto *value = dynamic_cast<NValue *>(view->nodeById(200).get());
    QVERIFY(value);
    FComboBox *cell = nullptr;
    // The editor may be made later than the node, so it is looked up again in each try. The
    // assignment stands inside the condition for that reason, and the combo box is asked for only
    // once the cell exists.
    QTRY_VERIFY((cell = qobject_cast<FComboBox *>(value->cellEditor())) && cell->combo());
    NodePointer table = view->nodeById(10);
    // The starting point: being the current cell is not enough to keep the input, as long as the
    // list is closed.
    QVERIFY(!table->keepsInputForIdleAction());
    cell->combo()->showPopup();
    // The list must be visible before the table is asked, since the open list is what makes the
    // answer change.
    QTRY_VERIFY(cell->combo()->view()->isVisible());
    QVERIFY(table->keepsInputForIdleAction());
    cell->combo()->hidePopup();
    // Retried, so the answer may change a little after hidePopup() has returned.
    QTRY_VERIFY(!table->keepsInputForIdleAction());
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_MAIN(TestTableInput)
#include "tst_tableinput.moc"
