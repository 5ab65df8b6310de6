// Screen arrays through the whole receiving path: the mode chosen from the
// tree, the cells placed in the real grid layout, and the row moves, keys,
// wheel turns and clicks compared with the event texts written by hand
// (the attributes of one ConfigureEvent compared as a set).
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../eventtext.h"
#include "../fields/fieldapp.h"
#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"
#include "view/fields/flabel.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/nodes/nscrollarea.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/offsetscroller.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wmatrix.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wworkspace.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The Values 100, 101, ... of a list with texts v0, v1, ...
QByteArray values(int count)
{
    // Each Value takes its id from its place in the list, which is how cellWidget finds it again.
    // A count of 2 gives Value 100 with text v0 and Value 101 with text v1; a count of 0 gives an
    // empty list. The fixed ids used elsewhere in the trees stay below 100, so a longer list does
    // not run into them.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(100 + i) + " {{value \"v" + QByteArray::number(i) +
                "\"}} {}}";
    return text;
}

// Matrix 10 with an Edit decoration 11 at column 2, row 1, and its list 12.
QByteArray matrix(const QByteArray &attributes, int valueCount, const QByteArray &edit = {})
{
    // The attributes are pasted into the open attribute list, so callers pass complete {name
    // "value"} groups and no outer braces. The same holds for edit, which lands inside the
    // decoration. Callers that append the array by an order cut the first brace with mid(1),
    // because the order brings its own.
    return "{Matrix 10 {{colName \"m\"}" + attributes +
           "} {{Edit 11 {{posX \"2\"}{posY \"1\"}{width \"8\"}{gridWidth \"8\"}" + edit +
           "} {}}{ValueList 12 {} {" + values(valueCount) + "}}}}";
}

// A field that keeps the marker value: queued last, it ends every message.
const QByteArray markerField =
    "{FormField 30 {{colName \"x\"}{active \"1\"}{dialogType \"Input\"}} {{Edit 31 "
    "{{posX \"40\"}{posY \"0\"}{width \"3\"}} {}}}}";

// This has to match the normalized text of the marker event letter for letter, the blank before
// "value" included, because nextMessage takes it out again by plain text removal.
const QString marker = QStringLiteral("{ConfigureEvent 0{{idRef \"30\"}{ value \"end\"}}}");

// Builds the expected text of one ConfigureEvent from pairs separated by '|'. For id 10 and the
// pairs currentRow "8"|offset "4" the result is {ConfigureEvent 0{{idRef "10"}{ currentRow "8"}{
// offset "4"}}}.
QString configure(int id, const QString &pairs)
{
    QStringList list = pairs.split(QLatin1Char('|'));
    for (QString &item : list)
        item = QStringLiteral("{ %1}").arg(item);
    // Sorting makes the result independent of the order in which a test writes its pairs, so that
    // two attributes changed together compare as a set.
    list.sort();
    return QStringLiteral("{ConfigureEvent 0{{idRef \"%1\"}%2}}").arg(id).arg(list.join(QString()));
}

// Queues the marker and waits for the message that carries it; the text
// before the marker is what was queued since the last message.
QString nextMessage(FieldApp &app)
{
    // The marker passes through the same queue as the events under test. A test that expects
    // nothing therefore does not have to sit out a timeout: the message arrives with the marker
    // alone and the result is an empty string.
    app.view()->controllerUI()->addConfigureEvent(app.node(30), "value", QStringLiteral("end"));
    // An ActionEvent ends a message: what is queued after it waits for the
    // runtime's answer.
    const auto arrived = [&app] {
        // The texts sent since the last clear are searched again at each poll, so it does not
        // matter how many separate texts the events are spread over.
        for (const QString &text : app.sentTexts()) {
            if (text.contains(QLatin1String("idRef \"30\"")) ||
                text.contains(QLatin1String("{ActionEvent ")))
                return true;
        }
        return false;
    };
    // A timeout returns "(nothing)" and not an empty string. Comparisons with QString() therefore
    // pass only when a message did arrive and held no event besides the marker.
    if (!waitUntil(arrived, 5000))
        return QStringLiteral("(nothing)");
    QString found;
    for (const QString &text : app.sentTexts()) {
        // Only texts that start with the event prefix count. Several of them are joined in the
        // order they were sent, and other traffic of the session is skipped.
        if (text.startsWith(QLatin1String("event _om")))
            found += normalizedEvents(text);
    }
    // The list is cleared before the answer goes out, because the answer may release further
    // events. Those then belong to the next call and are not lost.
    app.session.sent.clear();
    // The runtime answers, so that the next message may go.
    app.order(QByteArray());
    // When an ActionEvent ended the wait, the marker may not be in the text yet and the removal
    // changes nothing. The removal takes out each occurrence, so a marker left over from an
    // earlier call disappears here as well.
    found.remove(marker);
    return found;
}

// A missing node 10 and a node of another type both come back as null, so one QVERIFY in the
// caller covers both. The raw pointer keeps nothing alive: after an order that removes the array,
// tests ask app.node(10) again and do not touch the old pointer.
NMatrix *matrixOf(FieldApp &app)
{
    return dynamic_cast<NMatrix *>(app.node(10).get());
}

// The index counts Values in the list, not rows of the array. With offset 10, index 3 is the cell
// that shows row 13.
QWidget *cellWidget(FieldApp &app, int index)
{
    return app.node(100 + index) ? app.node(100 + index)->widget() : nullptr;
}

// One notch is 120 units, and a positive count turns the wheel up, towards lower rows. The event
// is sent directly to the widget, so its handler has run by the time this returns; only the
// message to the runtime is still to be waited for.
void wheel(QWidget *target, int notches)
{
    const QPoint inside = target->rect().center();
    QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Qt Test finds the slots by name: a slot ending in _data runs first and its partner then runs
// once per data row, so both names must change together. Each test builds its own FieldApp, which
// leaves no tree or session behind for the next one. Most tests that compare messages follow one
// pattern: build the tree, drain the events of the start with nextMessage, act once, then compare
// the next message with the text expected.
class TestMatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modeIsChosenOnce_data();
    void modeIsChosenOnce();
    void fieldModePlacesCellsInTheGrid_data();
    void fieldModePlacesCellsInTheGrid();
    void rowMoves_data();
    void rowMoves();
    void wheelTurnsTheOffset_data();
    void wheelTurnsTheOffset();
    void keysBringTheRowIntoViewFirst_data();
    void keysBringTheRowIntoViewFirst();
    void clickOnACellAsksForItsRow_data();
    void clickOnACellAsksForItsRow();
    void pointerHandOnlyOverAnImageWithAnAction_data();
    void pointerHandOnlyOverAnImageWithAnAction();
    void clickOnAFieldCellAsksForItsRow_data();
    void clickOnAFieldCellAsksForItsRow();
    void doubleClickInADisplayArrayAccepts();
    void workspaceShowsTheCurrentCell_data();
    void workspaceShowsTheCurrentCell();
    void focusedCellAsksForItsRow_data();
    void focusedCellAsksForItsRow();
    void scrollGridRemovedWhileItsRowActionWaits();
    void resizableGridPutsEachCellInItsRow_data();
    void resizableGridPutsEachCellInItsRow();
    void tableModeModelAndSizes();
    void offsetScrollerEdges();
    void templateValuesStayOutOfTheIdTable();
    void templateValueTakesTheArraysStyle_data();
    void templateValueTakesTheArraysStyle();
    void templateValueMeasuresAsAListedCell_data();
    void templateValueMeasuresAsAListedCell();
    void columnMeasuresAsItsBuiltCells_data();
    void columnMeasuresAsItsBuiltCells();
    void imageColumnIsSizedByItsImage();
    void badInput_data();
    void badInput();
    void wheelWaitsForTheScrollArea();
    void fieldModeHighlights_data();
    void fieldModeHighlights();
    void labelCellsFollowTheCurrentRow_data();
    void labelCellsFollowTheCurrentRow();
    void labelEditorShowsItsCell();
    void labelCellsAlignByTheArray_data();
    void labelCellsAlignByTheArray();
    void decorationColorsReachEveryCell();
};

void TestMatrix::initTestCase()
{
    // The expected offsets of the wheel tests count three rows a notch, for example from offset 0
    // to 3. Fixing the value here keeps them independent of the desktop settings of the machine.
    QApplication::setWheelScrollLines(3);
}

// --- modes ---

void TestMatrix::modeIsChosenOnce_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<bool>("fieldMode");
    // The page is the same in each data row, so only the steps or the style can decide the mode.
    // One step attribute is enough: stepX 5 gives fields even though stepY is not named.
    const QByteArray page = "{pageSize \"4\"}{size \"4\"}{bufferSize \"4\"}";
    QTest::newRow("vertical, consecutive rows: table") << page << QByteArray() << false;
    QTest::newRow("stepY 2: fields") << page + "{stepY \"2\"}" << QByteArray() << true;
    QTest::newRow("stepX 5: fields") << page + "{stepX \"5\"}" << QByteArray() << true;
    QTest::newRow("tableStyle none: fields")
        << page
        << QByteArray("{StyleList 90 {} {{Style 91 {{name \"Matrix\"}} {{StyleAttribute 92 "
                      "{{name \"tableStyle\"}{value \"none\"}} {}}}}}}")
        << true;
}

void TestMatrix::modeIsChosenOnce()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, styles);
    QFETCH(bool, fieldMode);
    // The styles must be there before the array is built.
    FieldApp app{QByteArray()};
    // An order has the form "{an", the id of the node that receives the new tree, then the tree.
    // The opening brace of the order stands for the tree's own first brace, which mid(1) cuts off.
    // Here the style list goes under node 0, and the array goes under node 3 afterwards.
    if (!styles.isEmpty())
        app.order("{an 0 " + styles.mid(1));
    app.order("{an 3 " +
              matrix(attributes + "{active \"1\"}{dialogType \"InputArray\"}", 4).mid(1));
    NMatrix *node = matrixOf(app);
    QVERIFY(node);
    QCOMPARE(node->isFieldMode(), fieldMode);
    // A strategy exists in table mode only. Later tests rely on this and check strategy() before
    // they reach for the model, the viewport or the scroll bar.
    QCOMPARE(node->strategy() != nullptr, !fieldMode);
    if (!fieldMode) {
        auto *view = qobject_cast<WMatrix *>(node->widget());
        QVERIFY(view);
        // Shown as a table, the array still has to look like a plain group of rows in the form, so
        // it has neither a header nor a scroll bar of its own.
        QVERIFY(view->horizontalHeader()->isHidden());
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A layout may shrink a widget down to its minimumSizeHint. With both hints equal the view
        // is not squeezed below the rows of its page.
        QCOMPARE(view->minimumSizeHint(), view->sizeHint());
        QCOMPARE(view->property("numRows").toInt(), view->property("visiblePageSize").toInt());
    }
    // Changing the steps later leaves the mode as it was.
    app.order("{un 10 {{stepY \"3\"}}}");
    // This counts most for the first data row. A stepY above 1 that is present when the array is
    // built gives fields, as the second row shows, but stepY 3 arriving afterwards must not
    // rebuild a table that is already there.
    QCOMPARE(node->isFieldMode(), fieldMode);
}

void TestMatrix::fieldModePlacesCellsInTheGrid_data()
{
    // Cell i stands at column 2 + (i % columns) * stepX and row 1 + (i / columns) * stepY. With
    // two columns, stepX 10 and stepY 1, cell 3 is at (12, 2). The span reaches from the first
    // cell to the far edge of the last one: the width is 1 * 10 + 8 = 18, and six cells make three
    // rows. With one column, stepY 2 and three cells the height is 2 * 2 + 1 = 5.
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<QSize>("span");
    // The decoration is at column 2, row 1, eight columns wide.
    QTest::newRow("two across, stepX 10, stepY 1")
        << QByteArray("{columnCount \"2\"}{stepX \"10\"}{stepY \"1\"}{pageSize \"6\"}")
        << QList<QPoint>{{2, 1}, {12, 1}, {2, 2}, {12, 2}, {2, 3}, {12, 3}} << QSize(18, 3);
    QTest::newRow("one column, stepY 2") << QByteArray("{stepY \"2\"}{pageSize \"3\"}")
                                         << QList<QPoint>{{2, 1}, {2, 3}, {2, 5}} << QSize(8, 5);
    QTest::newRow("columnCount 0 counts as 1")
        << QByteArray("{columnCount \"0\"}{stepY \"2\"}{pageSize \"2\"}")
        << QList<QPoint>{{2, 1}, {2, 3}} << QSize(8, 3);
    // A count below 1 must not turn into a negative or empty span. One column is left, so stepX 4
    // has no effect: both cells stay at column 2 and the width remains the 8 of the decoration.
    QTest::newRow("columnCount -3 counts as 1")
        << QByteArray("{columnCount \"-3\"}{stepX \"4\"}{stepY \"1\"}{pageSize \"2\"}")
        << QList<QPoint>{{2, 1}, {2, 2}} << QSize(8, 2);
}

void TestMatrix::fieldModePlacesCellsInTheGrid()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QSize, span);
    // The number of expected cells also gives size, bufferSize and the number of Values, and it
    // agrees with the pageSize written in each data row. Whoever adds a row has to keep the two
    // equal.
    const QByteArray count = QByteArray::number(cells.size());
    FieldApp app(matrix(attributes + "{size \"" + count + "\"}{bufferSize \"" + count +
                            "\"}{active \"1\"}{dialogType \"InputArray\"}",
                        int(cells.size())));
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    // The array reports the room of the whole block to the grid around it, not that of a single
    // cell.
    QCOMPARE(node->getGridWidth(), span.width());
    QCOMPARE(node->getGridHeight(), span.height());
    // Read back from the layout the grid really holds.
    auto *grid = qobject_cast<WBaseGrid *>(app.node(3)->layoutWidget());
    QVERIFY(grid);
    auto *layout = qobject_cast<QGridLayout *>(grid->layout());
    QVERIFY(layout);
    QList<QPoint> placed;
    for (int i = 0; i < cells.size(); ++i) {
        QWidget *cell = cellWidget(app, i);
        QVERIFY(cell);
        // indexOf gives -1 for a widget the layout does not hold itself, so this also shows that
        // the cells are direct items of the form's grid and not wrapped in a container of the
        // array.
        const int at = layout->indexOf(cell);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("cell %1 not in the layout").arg(i)));
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        layout->getItemPosition(at, &row, &column, &rows, &columns);
        placed << QPoint(column, row);
    }
    // The layout may scale columns; the cells keep the order and the steps.
    QList<QPoint> expected;
    for (int i = 0; i < cells.size(); ++i)
        expected << QPoint(app.node(100 + i)->getPosX(), app.node(100 + i)->getPosY());
    // The positions the Values report are compared exactly. The positions read from the layout are
    // compared only relative to the first cell in the loop that follows.
    QCOMPARE(expected, cells);
    // Cell 0 is the reference, so the loop starts at 1. Row distances must be exact. For columns
    // it is only checked whether a cell lies to the right of cell 0: in the first data row cell 1
    // must, while cell 2, which begins the next line, must not.
    for (int i = 1; i < placed.size(); ++i) {
        QCOMPARE(placed.at(i).y() - placed.at(0).y(), cells.at(i).y() - cells.at(0).y());
        QCOMPARE(placed.at(i).x() > placed.at(0).x(), cells.at(i).x() > cells.at(0).x());
    }
}

// --- row moves of the local actions ---

void TestMatrix::rowMoves_data()
{
    // Each row gives the state of the array, the name of a local action and the one event it
    // should cause. An attribute appears in the event only if it changes, so a move inside the
    // page names currentRow alone, and a move that leads nowhere gives an empty string.
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    auto model = [](const char *type, int size, int page, int offset, int current) {
        return QByteArray("{dialogType \"") + type + "\"}{size \"" + QByteArray::number(size) +
               "\"}{pageSize \"" + QByteArray::number(page) + "\"}{bufferSize \"" +
               QByteArray::number(page) + "\"}{offset \"" + QByteArray::number(offset) +
               "\"}{currentRow \"" + QByteArray::number(current) + "\"}";
    };
    const auto c = [](const char *pairs) {
        return configure(10, QString::fromLatin1(pairs));
    };
    // A page step is pageSize - 1 rows, so one row stays in sight as a link between the pages.
    // From row 4 with page size 5 the target is 4 + 4 = 8, and the offset 8 - 5 + 1 = 4 makes it
    // the last row shown.
    QTest::newRow("nextpage from the last row of the page")
        << model("InputArray", 20, 5, 0, 4) << "nextpage" << c("currentRow \"8\"|offset \"4\"");
    // The first nextpage only goes to the edge of the page that is shown: offset 0 + 5 - 1 = 4.
    // The page itself does not move, hence no offset in the event.
    QTest::newRow("nextpage inside the page: last row of the page")
        << model("InputArray", 20, 5, 0, 1) << "nextpage" << c("currentRow \"4\"");
    // Row 17 is the last of the page 13 to 17. The full step would reach 21, which is cut to size
    // - 1 = 19, and the offset follows as 19 - 5 + 1 = 15. The append row 20 cannot be reached by
    // a page step.
    QTest::newRow("nextpage past the end of an input array stops on the last row")
        << model("InputArray", 20, 5, 13, 17) << "nextpage" << c("currentRow \"19\"|offset \"15\"");
    // An input array may stand one row behind its data, on row number size. From 19 of 20 rows
    // this is row 20, and the offset becomes 20 - 5 + 1 = 16, one more than size - pageSize.
    QTest::newRow("nextrow from the last row of an input array: the append row")
        << model("InputArray", 20, 5, 15, 19) << "nextrow" << c("currentRow \"20\"|offset \"16\"");
    QTest::newRow("nextrow on the append row inside the page keeps it in the page")
        << model("InputArray", 3, 5, 0, 2) << "nextrow" << c("currentRow \"3\"");
    QTest::newRow("nextrow from the last row of a display array: nothing")
        << model("DisplayArray", 20, 5, 15, 19) << "nextrow" << QString();
    // The mirror of nextpage: 10 - 4 = 6, and a target above the page becomes its first row, so
    // the offset is 6 too.
    QTest::newRow("prevpage from the first row of the page")
        << model("DisplayArray", 20, 5, 10, 10) << "prevpage" << c("currentRow \"6\"|offset \"6\"");
    QTest::newRow("prevpage inside the page: first row of the page")
        << model("DisplayArray", 20, 5, 10, 12) << "prevpage" << c("currentRow \"10\"");
    QTest::newRow("prevrow on row 0: nothing")
        << model("DisplayArray", 20, 5, 0, 0) << "prevrow" << QString();
    QTest::newRow("firstrow") << model("DisplayArray", 20, 5, 10, 12) << "firstrow"
                              << c("currentRow \"0\"|offset \"0\"");
    // Row 19 becomes the last of its page, hence the offset 19 - 5 + 1 = 15. The append row does
    // not count as the last row.
    QTest::newRow("lastrow goes to size - 1")
        << model("DisplayArray", 20, 5, 0, 2) << "lastrow" << c("currentRow \"19\"|offset \"15\"");
    QTest::newRow("lastrow of an empty array: nothing")
        << model("InputArray", 0, 5, 0, 0) << "lastrow" << QString();
    // With page size 1 a step of pageSize - 1 would be 0 and the key would have no effect. The
    // step is therefore at least one row.
    QTest::newRow("page size 1: nextpage is one row")
        << model("DisplayArray", 3, 1, 0, 0) << "nextpage" << c("currentRow \"1\"|offset \"1\"");
    QTest::newRow("an unknown name: nothing")
        << model("DisplayArray", 20, 5, 0, 2) << "selectall" << QString();
    // An empty display array has no row to move to, with or without a
    // current row: no row -1 and no offset -1 go out.
    for (const char *name : {"nextrow", "prevrow", "nextpage", "prevpage"}) {
        QTest::addRow("empty display array, no current row: %s", name)
            << model("DisplayArray", 0, 5, 0, -1) << name << QString();
        QTest::addRow("empty display array, current row 0: %s", name)
            << model("DisplayArray", 0, 5, 0, 0) << name << QString();
        // The only row is at once the first and the last of its page, so each of the four moves
        // lands where it started and sends nothing.
        QTest::addRow("display array of one row: %s", name)
            << model("DisplayArray", 1, 5, 0, 0) << name << QString();
    }
    // With size 0 the append row is row 0. It lies inside the page, so no offset goes out. This is
    // the one move of the four that an empty array can answer.
    QTest::newRow("empty input array: nextrow asks for the append row")
        << model("InputArray", 0, 5, 0, -1) << "nextrow" << c("currentRow \"0\"");
    QTest::newRow("empty input array: nextpage stops, there is no last row")
        << model("InputArray", 0, 5, 0, -1) << "nextpage" << QString();
    // A single row step moves the page by just as much as it needs: row 5 becomes the last row
    // with offset 5 - 5 + 1 = 1. Going up from row 5 at offset 5, row 4 becomes the first one with
    // offset 4.
    QTest::newRow("nextrow below the page scrolls one row")
        << model("DisplayArray", 20, 5, 0, 4) << "nextrow" << c("currentRow \"5\"|offset \"1\"");
    QTest::newRow("prevrow above the page scrolls one row")
        << model("DisplayArray", 20, 5, 5, 5) << "prevrow" << c("currentRow \"4\"|offset \"4\"");
    QTest::newRow("prevpage on the first page stops at row 0")
        << model("DisplayArray", 20, 5, 0, 3) << "prevpage" << c("currentRow \"0\"");
}

void TestMatrix::rowMoves()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    // Five Values are built whatever the size in the data row. The moves are worked out from the
    // attributes of the array, so size 0 and size 20 can share the same list.
    FieldApp app(matrix(attributes + "{active \"1\"}", 5) + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node);
    // Building the tree may queue events by itself. This call drains them and answers as the
    // runtime does, so that the next call holds nothing but the effect of the action. Most tests
    // below start in the same way.
    QCOMPARE(nextMessage(app), QString());
    node->applyScrollAction(action);
    QCOMPARE(nextMessage(app), expected);
}

// --- wheel ---

void TestMatrix::wheelTurnsTheOffset_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("expected");
    // The largest offset is size - pageSize = 15. From 14 a notch down would reach 17 and is cut
    // to 15; from 1 a notch up would reach -2 and is cut to 0. The current row is set to 2 and
    // does not appear in the expected events: the wheel moves the page and leaves the row.
    const QByteArray page = "{size \"20\"}{pageSize \"5\"}{bufferSize \"5\"}{currentRow \"2\"}";
    for (const char *mode : {"table", "fields"}) {
        const QByteArray steps = qstrcmp(mode, "fields") == 0 ? "{stepY \"2\"}" : "";
        const QByteArray name(mode);
        QTest::newRow(name + ": one notch down moves three rows")
            << steps + page + "{offset \"0\"}" << -1 << configure(10, "offset \"3\"");
        QTest::newRow(name + ": clamped at size - pageSize")
            << steps + page + "{offset \"14\"}" << -1 << configure(10, "offset \"15\"");
        QTest::newRow(name + ": clamped at 0")
            << steps + page + "{offset \"1\"}" << 1 << configure(10, "offset \"0\"");
        // Three rows in a page of five leave no offset but 0, which is the one already set, so no
        // event is due.
        QTest::newRow(name + ": smaller than its page: nothing")
            << steps + "{size \"3\"}{pageSize \"5\"}{bufferSize \"3\"}{offset \"0\"}" << -1
            << QString();
    }
}

void TestMatrix::wheelTurnsTheOffset()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, notches);
    QFETCH(QString, expected);
    FieldApp app(matrix(attributes + "{active \"1\"}{dialogType \"DisplayArray\"}", 5) +
                 markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node);
    QCOMPARE(nextMessage(app), QString());
    // The two modes receive the wheel at different widgets: a table at the viewport of its view,
    // an array of fields at the cell under the pointer. The expected event names the array, node
    // 10, in both cases.
    QWidget *target = node->isFieldMode() ? cellWidget(app, 1) : node->strategy()->viewport();
    QVERIFY(target);
    wheel(target, notches);
    QCOMPARE(nextMessage(app), expected);
}

// --- keys ---

void TestMatrix::keysBringTheRowIntoViewFirst_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("expected");
    // The offset moves by the shortest way. Row 12 below the page becomes its last row, 12 - 5 + 1
    // = 8; row 3 above the page becomes its first, offset 3. The current row stays, so the event
    // carries the offset alone.
    const QByteArray page = "{size \"30\"}{pageSize \"5\"}{bufferSize \"5\"}";
    QTest::newRow("no current row: consumed, nothing")
        << page + "{offset \"0\"}{currentRow \"-1\"}" << QString();
    QTest::newRow("row below the page")
        << page + "{offset \"0\"}{currentRow \"12\"}" << configure(10, "offset \"8\"");
    QTest::newRow("row above the page")
        << page + "{offset \"10\"}{currentRow \"3\"}" << configure(10, "offset \"3\"");
    QTest::newRow("row inside the page: nothing")
        << page + "{offset \"0\"}{currentRow \"2\"}" << QString();
}

void TestMatrix::keysBringTheRowIntoViewFirst()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, expected);
    FieldApp app(matrix(attributes + "{active \"1\"}{dialogType \"InputArray\"}", 5) + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->widget());
    QCOMPARE(nextMessage(app), QString());
    // The window is shown and its current field has taken the focus: keys
    // go on at once.
    QVERIFY(app.shown());
    app.view()->setFocusTaken(true);
    // The key goes to the widget of the array itself, not to an editor. The expected texts hold no
    // trace of the letter, only the change of the offset where one is needed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(node->widget(), &press);
    QCOMPARE(nextMessage(app), expected);
}

// --- clicks ---

void TestMatrix::clickOnACellAsksForItsRow_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("expected");
    // The row asked for is offset + cell: cell 3 gives 10 + 3 = 13. Cell 1 gives 11, which is
    // current already, and the event still goes out, unlike the focus request in
    // focusedCellAsksForItsRow.
    const QByteArray page = "{size \"30\"}{pageSize \"5\"}{bufferSize \"5\"}{offset \"10\"}"
                            "{currentRow \"11\"}{dialogType \"DisplayArray\"}";
    QTest::newRow("table: another row, forced") << page << 3 << configure(10, "currentRow \"13\"");
    QTest::newRow("table: the current row again, forced too")
        << page << 1 << configure(10, "currentRow \"11\"");
}

void TestMatrix::clickOnACellAsksForItsRow()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, cell);
    QFETCH(QString, expected);
    FieldApp app(matrix(attributes + "{active \"1\"}", 5) + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->strategy());
    QCOMPARE(nextMessage(app), QString());
    auto *view = qobject_cast<WMatrix *>(node->widget());
    QVERIFY(view);
    // The view is never shown here. A fixed size is what gives its rows a place, so that
    // visualRect has something to return.
    view->resize(200, 200);
    // The model counts the rows of the whole array and not those of the page, so the offset 10 has
    // to be added to the cell.
    const QModelIndex index = view->model()->index(10 + cell, 0);
    const QRect rect = view->visualRect(index);
    QVERIFY2(rect.isValid(), "the row is not shown");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(nextMessage(app), expected);
}

void TestMatrix::pointerHandOnlyOverAnImageWithAnAction_data()
{
    // Each text opens a decoration and leaves its attribute list open. The test appends the
    // position and width and closes the braces, so a new row has to end in the same state: after a
    // complete attribute, or after the opening brace.
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<int>("shape");
    QTest::newRow("image with an action")
        << QByteArray("Image 11 {{action \"go\"}{actionIdRef \"9\"}")
        << int(Qt::PointingHandCursor);
    QTest::newRow("image without an action") << QByteArray("Image 11 {") << int(Qt::ArrowCursor);
    QTest::newRow("rip button") << QByteArray("RipBUTTON 11 {{config \"Save\"}")
                                << int(Qt::ArrowCursor);
    QTest::newRow("rip picture") << QByteArray("RipBMP 11 {") << int(Qt::ArrowCursor);
}

// A screen array shown as a table shows the pointing hand only over an
// image cell that has an action; buttons and pictures keep the arrow.
void TestMatrix::pointerHandOnlyOverAnImageWithAnAction()
{
    QFETCH(QByteArray, decoration);
    QFETCH(int, shape);
    const QByteArray tree =
        "{Matrix 10 {{colName \"m\"}{size \"30\"}{pageSize \"5\"}{bufferSize \"5\"}"
        "{offset \"0\"}{currentRow \"0\"}{dialogType \"DisplayArray\"}{active \"1\"}} {{" +
        decoration +
        "{posX \"2\"}{posY \"1\"}{width \"8\"}{gridWidth \"8\"}} {}}{ValueList 12 {} {" +
        values(5) + "}}}}";
    FieldApp app(tree + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->strategy());
    auto *view = qobject_cast<WMatrix *>(node->widget());
    QVERIFY(view);
    view->resize(200, 200);
    const QRect rect = view->visualRect(view->model()->index(1, 0));
    QVERIFY2(rect.isValid(), "the row is not shown");
    // The cursor is set to a cross first because an arrow is what a widget shows anyway. Only with
    // a different start does finding an arrow prove that the move set it.
    view->viewport()->setCursor(Qt::CrossCursor);
    view->setCursor(Qt::CrossCursor);
    // A move with no button pressed is sent by hand at the centre of the cell, so the test does
    // not depend on where the real pointer stands.
    QMouseEvent move(QEvent::MouseMove, QPointF(rect.center()),
                     view->viewport()->mapToGlobal(QPointF(rect.center())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QCOMPARE(int(view->cursor().shape()), shape);
    // Within the same cell the cursor is left as it is.
    view->setCursor(Qt::CrossCursor);
    // The second move is one pixel to the right, still in the same cell. The cursor is chosen on
    // entering a cell, so the cross set just before must survive.
    QMouseEvent again(QEvent::MouseMove, QPointF(rect.center() + QPoint(1, 0)),
                      view->viewport()->mapToGlobal(QPointF(rect.center() + QPoint(1, 0))),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &again);
    QCOMPARE(view->cursor().shape(), Qt::CrossCursor);
}

// A screen array laid out as fields: a press on another row's cell asks the
// runtime for that row while the array is active, and asks nothing while it
// is not, whatever the cell's widget.
void TestMatrix::clickOnAFieldCellAsksForItsRow_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QByteArray>("active");
    QTest::addColumn<QString>("expected");
    // The offset is 0 and the test clicks cell 1, so the row asked for is 1 while row 0 is
    // current.
    const QString row = configure(10, QStringLiteral("currentRow \"1\""));
    const QList<QByteArray> kinds = {"Edit", "Label", "Image", "DateEdit", "TimeEdit"};
    for (const QByteArray &kind : kinds) {
        QTest::addRow("%s, active", kind.constData()) << kind << QByteArray("1") << row;
        QTest::addRow("%s, inactive", kind.constData()) << kind << QByteArray("0") << QString();
    }
}

void TestMatrix::clickOnAFieldCellAsksForItsRow()
{
    QFETCH(QByteArray, decoration);
    QFETCH(QByteArray, active);
    // The focus is given to the marker field, so the array is not the current node when the click
    // comes. The varType is a time so that the date and time decorations have a fitting type; the
    // other kinds share the same tree.
    FieldApp app("{Matrix 10 {{colName \"m\"}{varType \"DATETIME HOUR TO SECOND\"}{stepY \"2\"}"
                 "{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}{offset \"0\"}"
                 "{currentRow \"0\"}{active \"" +
                     active + "\"}{dialogType \"DisplayArray\"}} {{" + decoration +
                     " 11 {{posX \"2\"}{posY \"1\"}{width \"8\"}{gridWidth \"8\"}} {}}"
                     "{ValueList 12 {} {" +
                     values(3) + "}}}}" + markerField,
                 "{focus \"30\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    QCOMPARE(nextMessage(app), QString());
    QWidget *cell = cellWidget(app, 1);
    QVERIFY(cell);
    // The widget that takes the press: a picture's label, a time's text.
    QWidget *target = cell;
    // Some cells are made of several widgets and the press has to hit the inner one. findChild
    // looks only at children, so a cell that is itself a line edit or a label normally remains the
    // target. The line edit is tried before the label because it is the part that takes the press
    // in a composed field.
    if (auto *picker = cell->findChild<QLineEdit *>())
        target = picker;
    else if (auto *label = cell->findChild<QLabel *>())
        target = label;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // QTEST fetches the column "expected" by itself, which is why there is no QFETCH for it above.
    QTEST(nextMessage(app), "expected");
}

void TestMatrix::doubleClickInADisplayArrayAccepts()
{
    // The action named accept is the one a double click in a display array runs. It has id 9, and
    // the sent ActionEvent is recognised by that id.
    const QByteArray accept = "{Action 9 {{name \"accept\"}{active \"1\"}} {}}";
    FieldApp app(matrix("{stepY \"2\"}{size \"5\"}{pageSize \"5\"}{bufferSize \"5\"}{offset \"0\"}"
                        "{currentRow \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}",
                        5) +
                     markerField,
                 QByteArray(), QByteArray("UTF-8"), accept);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    QCOMPARE(nextMessage(app), QString());
    QWidget *cell = cellWidget(app, 2);
    QVERIFY(cell);
    // A single click runs nothing.
    QTest::mouseClick(cell, Qt::LeftButton);
    // The single click may well ask for its row, since cell 2 is not the current one, so only the
    // absence of an ActionEvent is required. The call also lets the runtime answer, which frees
    // the way for the next message.
    QVERIFY(!nextMessage(app).contains(QLatin1String("ActionEvent")));
    QTest::mouseDClick(cell, Qt::LeftButton);
    // The marker can be held back behind an ActionEvent until the runtime answers. This call
    // returns because nextMessage also stops at the ActionEvent.
    const QString sent = nextMessage(app);
    QVERIFY2(sent.contains(QLatin1String("{ActionEvent 0{{idRef \"9\"}")), qPrintable(sent));
}

// A click into a cell of a field-mode array that is the current node.
void TestMatrix::workspaceShowsTheCurrentCell_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("fields: the current cell comes into view")
        << QByteArray("{stepY \"2\"}") << true;
    QTest::newRow("table: nothing is scrolled") << QByteArray("{stepY \"1\"}") << false;
}

// A workspace whose window holds the current screen array brings the
// current cell into view, 50 pixels inside the edge it crossed.
void TestMatrix::workspaceShowsTheCurrentCell()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, scrolls);
    // The focus order makes the array the current node, which is what the workspace looks for. Row
    // 4 is the last of five and lies far down in the window, so it starts outside the small area.
    FieldApp app(matrix(mode + "{size \"5\"}{pageSize \"5\"}{bufferSize \"5\"}{offset \"0\"}"
                               "{currentRow \"4\"}{active \"1\"}{dialogType \"InputArray\"}",
                        5),
                 "{focus \"10\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node);
    QCOMPARE(node->isFieldMode(), scrolls);
    QCOMPARE(app.view()->currentNode().get(), node);
    QWidget *window = app.node(1)->widget();
    QVERIFY(window);
    WWorkspace area(nullptr, QStringLiteral("area"), app.view());
    // An area 80 pixels high holding a sub window 900 pixels high is certain to need its vertical
    // scroll bar, and the test waits for that bar before it reads a value.
    area.resize(300, 80);
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->setGeometry(0, 0, 400, 900);
    area.show();
    QScrollBar *vertical = area.verticalScrollBar();
    QTRY_VERIFY(vertical->isVisible());
    vertical->setValue(0);
    const int before = vertical->value();
    int expected = before;
    if (scrolls) {
        QWidget *cell = cellWidget(app, 4);
        QVERIFY(cell);
        // The rectangle is taken in the coordinates of the area while the bar stands at 0, the
        // same state in which ensureVisible will find it. Measured after the scroll it would give
        // another delta.
        const QRect rect(cell->mapTo(&area, QPoint(0, 0)), cell->size());
        // A precondition, not a result: if the cell were in view already there would be nothing to
        // scroll and the comparison would say nothing.
        QVERIFY(rect.bottom() > vertical->height());
        // The distance comes from the same scrollDelta the workspace offers. What is tested is
        // that ensureVisible picks the right cell and applies the delta with this sign, not the
        // arithmetic of the delta.
        expected = before - WWorkspace::scrollDelta(vertical->height(), rect.y(), rect.height());
        QVERIFY(expected != before);
    }
    area.ensureVisible();
    QCOMPARE(vertical->value(), expected);
    // The window goes back to its node before the area goes.
    sub->setWidget(nullptr);
    // A parent widget deletes its children. The area is declared after the app and so is destroyed
    // first; a window still attached to it would be deleted there while its node goes on pointing
    // to it.
    window->setParent(nullptr);
}

void TestMatrix::focusedCellAsksForItsRow_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("sends");
    QTest::newRow("another row") << 3 << true;
    QTest::newRow("the current row, offset 10: nothing") << 1 << false;
}

void TestMatrix::focusedCellAsksForItsRow()
{
    QFETCH(int, cell);
    QFETCH(bool, sends);
    // With offset 10 and current row 11, cell 3 stands for row 13 and cell 1 for the current row.
    FieldApp app(matrix("{stepY \"2\"}{size \"30\"}{pageSize \"5\"}{bufferSize \"5\"}"
                        "{offset \"10\"}{currentRow \"11\"}{active \"1\"}"
                        "{dialogType \"InputArray\"}",
                        5) +
                     markerField,
                 "{focus \"10\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    QCOMPARE(app.view()->currentNode().get(), node);
    QCOMPARE(nextMessage(app), QString());
    auto *element = dynamic_cast<NValue *>(app.node(100 + cell).get());
    QVERIFY(element);
    // What a click into the cell's line edit asks for.
    element->requestFocus(1);
    const QString sent = nextMessage(app);
    // When a row is due only its attribute is looked for, so other events may stand beside it.
    // When none is due the whole message must be empty.
    QCOMPARE(sent.contains(QLatin1String("{ currentRow \"") + QString::number(10 + cell) +
                           QLatin1String("\"}")),
             sends);
    if (!sends)
        QCOMPARE(sent, QString());
}

// The grid goes before the row action's timer fires: nothing runs.
void TestMatrix::scrollGridRemovedWhileItsRowActionWaits()
{
    FieldApp app("{ScrollGrid 50 {{wantFixedPageSize \"1\"}{pageSize \"3\"}{size \"3\"}"
                 "{actionActive \"1\"}{active \"1\"}{dialogType \"DisplayArray\"}} {" +
                 matrix("{stepY \"2\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}"
                        "{currentRow \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}",
                        3) +
                 "}}" + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    QCOMPARE(nextMessage(app), QString());
    QWidget *cell = cellWidget(app, 2);
    QVERIFY(cell);
    const QPointF at = QPointF(cell->rect().center());
    // The double click event is sent alone, without the presses and releases a real one brings. It
    // starts the timer of the row action, and sendEvent returns before that timer can fire.
    QMouseEvent press(QEvent::MouseButtonDblClick, at, cell->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &press);
    // Without a running timer the removal below would have nothing to cancel and the test would
    // pass for the wrong reason.
    QVERIFY(node->rowActionTimer() != 0);
    // Removing the grid takes the array inside it along. The pointers node and cell must not be
    // used from here on, so the next check asks for the array by its id.
    app.order("{rn 50}");
    QVERIFY(!app.node(10));
    QVERIFY(!nextMessage(app).contains(QLatin1String("ActionEvent")));
}

// A screen array in a resizable scroll grid, directly or inside a box of
// its row template: each Value is the cell of its own page row and shows in
// that row's frame.
void TestMatrix::resizableGridPutsEachCellInItsRow_data()
{
    // The text in before opens a box with a label and leaves its child list open; the array comes
    // next, and after closes the box. Both are empty when the array stands directly in the grid.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("directly in the grid") << QByteArray() << QByteArray();
    QTest::newRow("in a box of the template")
        << QByteArray("{HBox 40 {} {{Label 41 {{text \"x\"}} {}}") << QByteArray("}}");
}

void TestMatrix::resizableGridPutsEachCellInItsRow()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FieldApp app("{ScrollGrid 50 {{wantFixedPageSize \"0\"}{pageSize \"3\"}{size \"3\"}"
                 "{offset \"0\"}} {" +
                 before +
                 matrix("{stepY \"2\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}"
                        "{currentRow \"0\"}{active \"1\"}{dialogType \"InputArray\"}",
                        3) +
                 after + "}}" + markerField);
    auto *grid = dynamic_cast<NScrollGrid *>(app.node(50).get());
    QVERIFY(grid && grid->isResizable());
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    // The grid makes its row frames later, not while the tree is read, so the test waits for all
    // three before it looks into them.
    QTRY_COMPARE(grid->rowsMade(), 3);
    for (int row = 0; row < 3; ++row) {
        QWidget *cell = cellWidget(app, row);
        QVERIFY(cell);
        QFrame *frame = grid->rowFrame(row);
        // isAncestorOf accepts a cell at any depth, which covers the array inside a box as well as
        // the direct case. The message on failure names the row.
        QVERIFY2(frame && frame->isAncestorOf(cell), qPrintable(QString::number(row)));
        QVERIFY(app.node(100 + row)->flags().laidOut);
    }
    QTRY_VERIFY(cellWidget(app, 2)->isVisible());
    // The array shrinks to one row: the rows beyond it go, the first stays.
    app.order("{un 50 {{size \"1\"}}}");
    // The frames of rows 1 and 2 are hidden and not deleted, since they can still be asked for.
    // Row 0 is checked first because isVisible is false for everything in a hidden window; only
    // its true makes the two negative checks mean something.
    QVERIFY(grid->rowFrame(0)->isVisible());
    QVERIFY(!grid->rowFrame(1)->isVisible());
    QVERIFY(!grid->rowFrame(2)->isVisible());
}

// --- table mode ---

void TestMatrix::tableModeModelAndSizes()
{
    FieldApp app(matrix("{size \"30\"}{pageSize \"5\"}{bufferSize \"5\"}{offset \"10\"}"
                        "{currentRow \"11\"}{active \"1\"}{dialogType \"DisplayArray\"}",
                        5));
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->strategy());
    WTableModel *model = node->strategy()->model();
    QVERIFY(model);
    // The tester stays connected to the model for the rest of the test, so the orders below that
    // grow the array and move its buffer are also checked for well-formed model signals.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The model has a row for each row of the array, 30, although only the five of the buffer have
    // a Value.
    QCOMPARE(model->rowCount(), 30);
    QCOMPARE(model->columnCount(), 1);
    // A row finds its Value by row - offset: 12 - 10 = 2, hence v2. The text is filled in later,
    // so the test waits for it.
    QTRY_COMPARE(model->data(model->index(12, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("v2"));
    QVERIFY(node->rowHeight() >= 10);
    // The runtime grows the array and moves the buffer.
    app.order("{un 10 {{size \"40\"}{offset \"35\"}}}");
    QCOMPARE(model->rowCount(), 40);
    // The same five Values now stand for the rows 35 to 39, and row 36 shows Value 1. The list was
    // not resent, only the offset moved.
    QTRY_COMPARE(model->data(model->index(36, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("v1"));
    // A size below offset + bufferSize keeps the buffer's rows.
    app.order("{un 10 {{size \"2\"}}}");
    // The buffer reaches up to 35 + 5 = 40, which is more than the size of 2. The larger number
    // wins, so the Values that are present keep a model row to stand in.
    QCOMPARE(model->rowCount(), 40);
    // The view's scroll bar is released after a relayout.
    auto *view = qobject_cast<WMatrix *>(node->widget());
    view->resize(150, 120);
    view->show();
    QTRY_VERIFY(view->isVisible());
    // The qualified call asks the base class for the bar the view really scrolls with. If its
    // signals stayed blocked after a relayout, turning it would no longer reach the view.
    QScrollBar *bar = view->QTableView::verticalScrollBar();
    QVERIFY(!bar->signalsBlocked());
    if (auto *own = qobject_cast<WScrollBar *>(bar))
        QVERIFY(!own->isOwnerUpdating());
}

// --- offset scroller ---

void TestMatrix::offsetScrollerEdges()
{
    FieldApp app("{ScrollArea 40 {{pageSize \"10\"}{size \"100\"}{offset \"0\"}} {}}" +
                 markerField);
    const NodePointer node = app.node(40);
    QVERIFY(node);
    QCOMPARE(nextMessage(app), QString());
    WScrollBar bar(Qt::Vertical);
    // The scroller needs only a node with pageSize, size and offset, and a bar. A scroll area node
    // and a bar without a view are enough to test it alone.
    OffsetScroller scroller(node.get(), &bar);
    QSignalSpy moved(&bar, &QScrollBar::valueChanged);
    scroller.updateRange();
    // The range runs to size - pageSize = 100 - 10 = 90, the last offset that still fills the
    // page.
    QCOMPARE(bar.maximum(), 90);
    QCOMPARE(bar.pageStep(), 10);
    // Setting up the range must be silent. A valueChanged from here would look like a scroll by
    // the user and could be sent back to the runtime.
    QVERIFY(moved.isEmpty());
    // 95 lies behind the last offset and is sent as 90. From now on an answer is awaited, and it
    // ends once the node has its new offset and flushPending has run.
    scroller.scrollChanged(95);
    QCOMPARE(nextMessage(app), configure(40, "offset \"90\""));
    QVERIFY(scroller.isAnswerPending());
    app.order("{un 40 {{offset \"90\"}}}");
    scroller.flushPending();
    QVERIFY(!scroller.isAnswerPending());
    scroller.scrollChanged(-3);
    QCOMPARE(nextMessage(app), configure(40, "offset \"0\""));
    // The maximum never falls below the offset.
    app.order("{un 40 {{offset \"50\"}{size \"20\"}}}");
    scroller.updateRange();
    // size - pageSize would be 20 - 10 = 10, less than the offset 50 the runtime has set. The
    // maximum is raised to 50, because the bar would otherwise clamp its value and show another
    // place than the array has.
    QCOMPARE(bar.maximum(), 50);
    QCOMPARE(bar.value(), 50);
    QVERIFY(moved.isEmpty());
    // Smaller than the page: every value sends 0.
    app.order("{un 40 {{offset \"0\"}{size \"4\"}}}");
    scroller.scrollChanged(7);
    // The 7 is cut to 0, which is the offset the node already has, so no event goes out.
    QCOMPARE(nextMessage(app), QString());
    // Nothing pending: flushPending without force leaves the bar alone.
    app.order("{un 40 {{size \"100\"}}}");
    scroller.flushPending(true);
    bar.setValue(3);
    moved.clear();
    // The 3 set by hand stays, as no answer is pending. With force the bar is brought back to the
    // node's offset, 0, in any case.
    scroller.flushPending();
    QCOMPARE(bar.value(), 3);
    scroller.flushPending(true);
    QCOMPARE(bar.value(), 0);

    // Scrolls made while the runtime holds the turn: the latest is kept and
    // sent again once the runtime answered.
    app.session.sent.clear();
    scroller.scrollChanged(30);
    QTRY_COMPARE(app.sentTexts().size(), 1);
    QCOMPARE(normalizedEvents(app.sentTexts().first()), configure(40, "offset \"30\""));
    // The first scroll took the turn, so the two that follow cannot be sent. Nothing may be lost
    // and nothing queued up either: 40 is dropped in favour of 50.
    QVERIFY(!app.session.aui()->canSend());
    scroller.scrollChanged(40);
    scroller.scrollChanged(50);
    QCOMPARE(scroller.rememberedOffset(), 50);
    app.session.sent.clear();
    app.order("{un 40 {{offset \"30\"}}}");
    scroller.flushPending();
    // The answer carries the old offset 30, yet the bar goes to 50, where the user left it. The
    // remembered offset is then given up, shown as -1, and the 50 goes out as a scroll of its own.
    QCOMPARE(bar.value(), 50);
    QCOMPARE(scroller.rememberedOffset(), -1);
    QCOMPARE(nextMessage(app), configure(40, "offset \"50\""));
}

// --- template values ---

void TestMatrix::templateValuesStayOutOfTheIdTable()
{
    // Two arrays without Values measure on template values.
    FieldApp app("{Matrix 10 {{stepY \"2\"}{pageSize \"2\"}} {{Edit 11 {{posX \"0\"}{posY \"0\"}"
                 "{width \"4\"}} {}}{ValueList 12 {} {}}}}"
                 "{Matrix 20 {{pageSize \"2\"}} {{Edit 21 {{posX \"0\"}{posY \"6\"}"
                 "{width \"4\"}} {}}{ValueList 22 {} {}}}}");
    // Array 10 has stepY 2 and is laid out as fields, array 20 is a table, so both ways of
    // measuring on an empty list are covered.
    auto *first = dynamic_cast<NMatrix *>(app.node(10).get());
    auto *second = dynamic_cast<NMatrix *>(app.node(20).get());
    QVERIFY(first && second);
    first->updateCellSize();
    second->updateCellSize();
    second->rowHeight();
    QVERIFY(!app.view()->nodeById(-5000));
    QVERIFY(first->templateValue() || first->cellHeight() >= 0);
    QVERIFY(second->templateValue());
    // The array holds its template Value beside the tree. As a listed child it would count as a
    // row of the array.
    QVERIFY(!second->childNodes().contains(second->templateValue()));
    QVERIFY(second->cellHeight() > 0);
    // A further order does not remove them behind the arrays' backs.
    app.order("{un 20 {{offset \"0\"}}}");
    // The handling of an order may clear away nodes that were marked as removed. The template
    // Value must survive that unmarked, since the array goes on using it.
    QVERIFY(second->templateValue());
    QVERIFY(!second->templateValue()->flags().removed);
}

// A template Value measures as a real one would: it stands under the array
// or column, which is its container, so the array's (or the table's) style
// font sizes the cells of an array whose list is still empty.
void TestMatrix::templateValueTakesTheArraysStyle_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("withValue");
    QTest::addColumn<QByteArray>("withoutValue");
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("empty");
    // Field mode: nothing measures the arrays before the test does.
    const auto array = [](int id, const QByteArray &list) {
        // The row of the decoration is id / 5, so array 10 stands in row 2 and array 20 in row 4
        // and they do not overlap in the form's grid.
        const QByteArray n = QByteArray::number(id);
        return "{Matrix " + n + " {{style \"big\"}{stepY \"2\"}{pageSize \"1\"}} {{Edit " +
               QByteArray::number(id + 1) + " {{posX \"0\"}{posY \"" + QByteArray::number(id / 5) +
               "\"}{width \"4\"}} {}}{ValueList " + QByteArray::number(id + 2) + " {} {" + list +
               "}}}}";
    };
    QTest::newRow("screen array") << QByteArray("Matrix.big")
                                  << array(10, "{Value 13 {{value \"x\"}} {}}")
                                  << array(20, QByteArray()) << 10 << 20;
    // In a table the style belongs to the table while the measuring is done by its column. That is
    // why the ids to compare are 41 and 51, the columns, and not 40 and 50.
    const auto column = [](int id, const QByteArray &list) {
        const QByteArray n = QByteArray::number(id);
        return "{Table " + n + " {{style \"big\"}{tabName \"t" + n + "\"}{size \"1\"}" +
               "{pageSize \"1\"}" + "{bufferSize \"1\"}} {{TableColumn " +
               QByteArray::number(id + 1) + " {{colName \"a\"}} {{Edit " +
               QByteArray::number(id + 2) + " {{width \"4\"}} {}}{ValueList " +
               QByteArray::number(id + 3) + " {} {" + list + "}}}}}}";
    };
    QTest::newRow("table column") << QByteArray("Table.big")
                                  << column(40, "{Value 44 {{value \"x\"}} {}}")
                                  << column(50, QByteArray()) << 41 << 51;
}

void TestMatrix::templateValueTakesTheArraysStyle()
{
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, withValue);
    QFETCH(QByteArray, withoutValue);
    QFETCH(int, full);
    QFETCH(int, empty);
    FieldApp app{QByteArray()};
    // The style goes in before the arrays, so its font is in force when their cells are measured
    // for the first time.
    app.order("{an 0 StyleList 90 {} {{Style 91 {{name \"" + style +
              "\"}} {{StyleAttribute 92 {{name \"fontSize\"}{value \"30pt\"}} {}}}}}}");
    app.order("{an 3 " + withValue.mid(1));
    app.order("{an 3 " + withoutValue.mid(1));
    // Arrays and table columns share this base class, which does the measuring, so one test body
    // serves both data rows.
    auto *real = dynamic_cast<ValueContainerNode *>(app.node(full).get());
    auto *sampled = dynamic_cast<ValueContainerNode *>(app.node(empty).get());
    QVERIFY(real && sampled);
    real->updateCellSize();
    sampled->updateCellSize();
    QVERIFY(sampled->templateValue());
    const auto *sample = dynamic_cast<NValue *>(sampled->templateValue().get());
    QVERIFY(sample);
    // The style is looked up through the container and the parent. Both must point to the array or
    // column although that node does not list the sample among its children.
    QCOMPARE(sample->container(), sampled);
    QCOMPARE(sample->parentNode().get(), sampled);
    QVERIFY(!sampled->childNodes().contains(sampled->templateValue()));
    // Equal sizes alone would also come out if both sides ignored the style. A height above 30
    // shows that the 30pt font was really used.
    QVERIFY(real->cellHeight() > 30);
    QCOMPARE(sampled->cellWidth(), real->cellWidth());
    QCOMPARE(sampled->cellHeight(), real->cellHeight());
}

void TestMatrix::templateValueMeasuresAsAListedCell_data()
{
    // The first placeholder takes the id of the decoration, the second its row, so that one text
    // serves both arrays.
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("edit") << QByteArray("Edit %1 {{posX \"0\"}{posY \"%2\"}{width \"4\"}} {}");
    QTest::newRow("combo box") << QByteArray("ComboBox %1 {{posX \"0\"}{posY \"%2\"}{width \"4\"}} "
                                             "{}");
    QTest::newRow("button edit") << QByteArray(
        "ButtonEdit %1 {{posX \"0\"}{posY \"%2\"}{width \"4\"}} {}");
}

// A screen array shown as fields whose list is empty measures its cells on
// a sample Value, drawn as a listed cell is: without the frame of a field of
// its own.
void TestMatrix::templateValueMeasuresAsAListedCell()
{
    QFETCH(QByteArray, decoration);
    const auto array = [&decoration](int id, const QByteArray &list) {
        // The text passes through QString only for arg, which a byte array does not have. The ids
        // become 11 and 21, the rows 2 and 4.
        const QByteArray own = QString::fromLatin1(decoration).arg(id + 1).arg(id / 5).toLatin1();
        return "{an 3 Matrix " + QByteArray::number(id) + " {{stepY \"2\"}{pageSize \"1\"}} {{" +
               own + "}{ValueList " + QByteArray::number(id + 2) + " {} {" + list + "}}}}";
    };
    FieldApp app{QByteArray()};
    app.order(array(10, "{Value 13 {{value \"x\"}} {}}"));
    app.order(array(20, QByteArray()));
    auto *real = dynamic_cast<NMatrix *>(app.node(10).get());
    auto *sampled = dynamic_cast<NMatrix *>(app.node(20).get());
    // Both arrays must be in field mode, otherwise the comparison would measure table cells and
    // miss the question of the frame.
    QVERIFY(real && sampled && real->isFieldMode() && sampled->isFieldMode());
    real->updateCellSize();
    sampled->updateCellSize();
    QVERIFY(sampled->templateValue());
    QVERIFY(real->cellHeight() > 0);
    // The widths and heights must agree to the pixel. If the sample were drawn with the frame of a
    // single field, the empty array would come out larger than the filled one.
    QCOMPARE(sampled->cellWidth(), real->cellWidth());
    QCOMPARE(sampled->cellHeight(), real->cellHeight());
}

// A table column or a screen array shown as a table measures its cells
// once, before its Values are built: a listed Value is a table cell from the
// start, so the measure is the one its built cells give.
void TestMatrix::columnMeasuresAsItsBuiltCells_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<int>("container");
    QTest::newRow("table column")
        << QByteArray("{an 3 Table 40 {{tabName \"t\"}{size \"1\"}{pageSize \"1\"}"
                      "{bufferSize \"1\"}} {{TableColumn 41 {{colName \"a\"}} {{Edit 42 "
                      "{{width \"4\"}} {}}{ValueList 43 {} {{Value 44 {{value \"x\"}} {}}}}}}}}")
        << 41;
    QTest::newRow("screen array shown as a table")
        << QByteArray("{an 3 Matrix 41 {{colName \"m\"}{pageSize \"1\"}{size \"1\"}"
                      "{bufferSize \"1\"}} {{Edit 42 {{posX \"0\"}{posY \"0\"}{width \"4\"}} "
                      "{}}{ValueList 43 {} {{Value 44 {{value \"x\"}} {}}}}}}")
        << 41;
}

void TestMatrix::columnMeasuresAsItsBuiltCells()
{
    QFETCH(QByteArray, tree);
    QFETCH(int, container);
    FieldApp app{QByteArray()};
    app.order(tree);
    auto *column = dynamic_cast<ValueContainerNode *>(app.node(container).get());
    auto *value = dynamic_cast<NValue *>(app.node(44).get());
    auto *decoration = column ? dynamic_cast<Decoration *>(column->decoration().get()) : nullptr;
    QVERIFY(column && value && decoration);
    // This has to hold before the first measuring. A Value that became a table cell only later
    // would be measured in another form than the one it is shown in.
    QVERIFY(value->isArrayCell());
    column->updateCellSize();
    // The test builds the same kind of controller a cell gets and compares its width with the
    // column's. The unique_ptr owns the controller only; its widget has no parent here and is
    // deleted by hand below, after the width has been read.
    std::unique_ptr<FWidget> built(
        decoration->createFieldController(Shared<FormElement>(value), nullptr));
    QVERIFY(built && built->widget());
    // The wider of the two counts: the width the controller works out from its attributes, or the
    // hint of the finished widget.
    const int width = std::max(built->getPixelWidth(), built->widget()->sizeHint().width());
    delete built->widget();
    QCOMPARE(column->cellWidth(), width);
}

// An image column asks for its image while it measures; an image that is
// not found answers at once and lets the sample controller go, sizing the
// cells from the controller with the image margins.
void TestMatrix::imageColumnIsSizedByItsImage()
{
    // Field mode: nothing measures the cells before the test does.
    FieldApp app("{Matrix 10 {{stepY \"2\"}{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}} "
                 "{{ButtonEdit 11 {{posX \"0\"}{posY \"0\"}{width \"4\"}{image \"pic\"}} {}}"
                 "{ValueList 12 {} {" +
                 values(3) + "}}}}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    // A height of -1 means not measured yet. It shows that the call below does the first
    // measuring.
    QCOMPARE(node->cellHeight(), -1);
    node->updateCellSize();
    // The sample controller lives until the answer about the image has come, because the size is
    // settled only then. Its going is the sign that the measuring is finished.
    QTRY_VERIFY(!node->imageController());
    QVERIFY(node->cellHeight() > 3);
    QVERIFY(node->cellWidth() > 0);
    // A late answer without a sample controller changes nothing.
    const int height = node->cellHeight();
    // A picture 200 pixels high would change the height visibly if it were taken. Without a sample
    // controller there is nothing left to measure on, so the size must stay.
    node->setPixmap(QPixmap(30, 200), QStringLiteral("pic"), false, Node::PIXMAPTYPEFOUND);
    QCOMPARE(node->cellHeight(), height);
}

// --- bad input ---

void TestMatrix::badInput_data()
{
    // Each row is a tree that already breaks an assumption, and an order that strains it further.
    // The test asks only that the array goes on working, so the rows carry no expected values.
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QByteArray>("order");
    QTest::newRow("no decoration, no list")
        << QByteArray("{Matrix 10 {{pageSize \"3\"}{size \"3\"}{currentRow \"1\"}{active \"1\"}} "
                      "{}}")
        << QByteArray("{un 10 {{currentRow \"2\"}{dialogType \"DisplayArray\"}}}");
    QTest::newRow("no list in field mode")
        << QByteArray("{Matrix 10 {{stepY \"2\"}{pageSize \"3\"}} {{Edit 11 {} {}}}}")
        << QByteArray("{un 10 {{hidden \"1\"}}}{un 10 {{hidden \"0\"}}}");
    // Row 4 and then row 5 are current, but only the cells 0 and 1 exist. Code that goes from the
    // current row to its cell has to cope with finding none.
    QTest::newRow("fewer Values than the page")
        << matrix("{stepY \"2\"}{pageSize \"6\"}{size \"20\"}{bufferSize \"6\"}{currentRow \"4\"}"
                  "{active \"1\"}",
                  2)
        << QByteArray("{un 10 {{currentRow \"5\"}}}");
    // The offset is the largest int, so a sum such as offset + bufferSize does not fit into an int
    // any more.
    QTest::newRow("currentRow beyond size")
        << matrix("{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}{currentRow \"900\"}"
                  "{active \"1\"}",
                  3)
        << QByteArray("{un 10 {{currentRow \"2147483647\"}{offset \"2147483647\"}}}");
    QTest::newRow("columnCount 0 in a table")
        << matrix("{columnCount \"0\"}{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}", 3)
        << QByteArray("{un 10 {{pageSize \"-4\"}}}");
    // Page and size stand at the largest int and the offset goes to the smallest, which puts sums
    // and differences of them at or beyond both ends of the range.
    QTest::newRow("huge sizes")
        << matrix("{pageSize \"2147483647\"}{size \"2147483647\"}{bufferSize \"3\"}", 3)
        << QByteArray("{un 10 {{offset \"-2147483648\"}}}");
}

void TestMatrix::badInput()
{
    QFETCH(QByteArray, tree);
    QFETCH(QByteArray, order);
    FieldApp app(tree + markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node);
    app.order(order);
    // Each action runs on whatever state the order has left. The events they cause are not
    // compared.
    for (const char *name : {"nextrow", "nextpage", "prevpage", "lastrow", "firstrow"})
        node->applyScrollAction(QLatin1String(name));
    node->takeFocus();
    // An array without a decoration may have no widget, so the wheel and the key are sent only
    // where there is one.
    if (QWidget *own = node->widget()) {
        wheel(own, -1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(own, &press);
    }
    // Still served afterwards.
    QVERIFY(nextMessage(app) != QLatin1String("(nothing)"));
    app.order("{rn 10}");
    // Taking the broken array out again is part of the test, since its cells and timers have to go
    // with it.
    QVERIFY(!app.node(10));
}

// A screen array with a scroll area that is not placed yet leaves the
// turn unaccepted: the scroll area takes it.
void TestMatrix::wheelWaitsForTheScrollArea()
{
    // The array and the scroll area belong together by the name sr, and the area comes later in
    // the tree than the array that refers to it.
    FieldApp app(matrix("{size \"20\"}{pageSize \"5\"}{bufferSize \"5\"}{currentRow \"2\"}"
                        "{offset \"0\"}{screenRecord \"sr\"}{active \"1\"}{dialogType "
                        "\"DisplayArray\"}",
                        5) +
                 "{ScrollArea 40 {{name \"sr\"}{pageSize \"5\"}{size \"20\"}{offset \"0\"}} "
                 "{}}" +
                 markerField);
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->strategy());
    auto *view = qobject_cast<WMatrix *>(node->widget());
    QVERIFY(view);
    auto *area = dynamic_cast<NScrollArea *>(app.node(40).get());
    // The precondition of the test: the area is known but has no place yet.
    QVERIFY(area && !area->isPositioned());
    // The cells answer for their array's screen record.
    QVERIFY(app.node(100)->isSetScreenRecord() && app.node(100)->hasScreenRecord());
    // The bar must be there and enabled, so that the turn is left alone because of the scroll area
    // and not for want of a bar to move.
    QTRY_VERIFY(node->strategy()->scrollBar() && node->strategy()->scrollBar()->isEnabled());
    QCOMPARE(nextMessage(app), QString());
    const QPoint at = view->viewport()->rect().center();
    QWheelEvent down(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // A new event starts out as accepted. Clearing the flag first makes the check below tell
    // whether handleWheel took the turn.
    down.setAccepted(false);
    view->handleWheel(&down, view->horizontalScrollBar(), node->strategy()->scrollBar());
    QVERIFY(!down.isAccepted());
    QCOMPARE(nextMessage(app), QString());
}

// A field-mode input array: the row rule colours the current row's cell
// whether or not the array has the focus; the cell rule only while it has.
void TestMatrix::fieldModeHighlights_data()
{
    // The two rules complement each other on the current cell: with the focus elsewhere only the
    // row rule colours it, with the focus in the array only the cell rule does.
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("row rule, elsewhere") << QByteArray("highlightCurrentRow") << false << true;
    // The current cell itself takes only the cell rule.
    QTest::newRow("row rule, focused") << QByteArray("highlightCurrentRow") << true << false;
    QTest::newRow("cell rule, elsewhere") << QByteArray("highlightCurrentCell") << false << false;
    QTest::newRow("cell rule, focused") << QByteArray("highlightCurrentCell") << true << true;
}

void TestMatrix::fieldModeHighlights()
{
    QFETCH(QByteArray, rule);
    QFETCH(bool, focused);
    QFETCH(bool, coloured);
    // The app starts with the marker field alone, so that the style can be added before the array
    // that it applies to.
    FieldApp app{markerField};
    app.order("{an 0 StyleList 90 {} {{Style 91 {{name \"Matrix\"}} {{StyleAttribute 92 "
              "{{name \"" +
              rule +
              "\"}{value \"yes\"}} {}}{StyleAttribute 93 {{name \"highlightColor\"}"
              "{value \"#102030\"}} {}}{StyleAttribute 94 {{name \"highlightTextColor\"}"
              "{value \"#f0e0d0\"}} {}}}}}}");
    app.order("{an 3 " +
              matrix("{stepY \"2\"}{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}{offset "
                     "\"0\"}{currentRow \"1\"}{active \"1\"}{dialogType \"InputArray\"}",
                     3)
                  .mid(1));
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    // The focus goes to the array or to the marker field. The test waits for the current node to
    // change before the cells are updated, because the cell rule depends on it.
    app.order("{un 0 {{focus \"" + QByteArray(focused ? "10" : "30") + "\"}}}");
    QTRY_COMPARE(app.view()->currentNode().get(), app.node(focused ? 10 : 30).get());
    // The next update styles the cells again.
    app.order("{un 101 {{value \"w1\"}}}{un 100 {{value \"w0\"}}}");
    // Widgets differ in the palette role they paint their background with, so the role is asked
    // from the widget. A missing cell gives an invalid colour, which equals no highlight.
    const auto background = [&app](int index) {
        QWidget *cell = cellWidget(app, index);
        return cell ? cell->palette().color(cell->backgroundRole()) : QColor();
    };
    const QColor highlight(QStringLiteral("#102030"));
    QTRY_COMPARE(background(1) == highlight, coloured);
    // The rows before and after the current one must stay plain, whichever rule is set.
    QVERIFY(background(0) != highlight);
    QVERIFY(background(2) != highlight);
}

// A display array laid out as fields shows its Label cells in the colours
// of the current row at once: the row the runtime moves to takes them, the
// row it leaves gives them back.
void TestMatrix::labelCellsFollowTheCurrentRow_data()
{
    // The array starts on row 0. Only a display array marks its Label cells, so the change of
    // dialogType alone has to colour row 0 or make it plain again, without a change of row.
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<int>("current"); // the row shown current after the change; -1 none
    QTest::newRow("the runtime moves the row")
        << QByteArray("DisplayArray") << QByteArray("{un 10 {{currentRow \"1\"}}}") << 1;
    QTest::newRow("an input array becomes a display array")
        << QByteArray("InputArray") << QByteArray("{un 10 {{dialogType \"DisplayArray\"}}}") << 0;
    QTest::newRow("a display array becomes an input array")
        << QByteArray("DisplayArray") << QByteArray("{un 10 {{dialogType \"InputArray\"}}}") << -1;
}

void TestMatrix::labelCellsFollowTheCurrentRow()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(QByteArray, change);
    QFETCH(int, current);
    FieldApp app("{Matrix 10 {{colName \"m\"}{stepY \"2\"}{pageSize \"3\"}{size \"3\"}"
                 "{bufferSize \"3\"}{offset \"0\"}{currentRow \"0\"}{active \"1\"}"
                 "{dialogType \"" +
                     dialogType +
                     "\"}} {{Label 11 {{posX \"2\"}{posY \"1\"}{width \"8\"}"
                     "{gridWidth \"8\"}} {}}{ValueList 12 {} {" +
                     values(3) + "}}}}" + markerField,
                 "{focus \"30\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    QWidget *window = cellWidget(app, 0) ? cellWidget(app, 0)->window() : nullptr;
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // What the window shows at the right end of each cell, away from its text.
    const auto shown = [&app, window](int index) {
        QWidget *cell = cellWidget(app, index);
        if (!cell || !cell->isVisible())
            return QColor();
        // The whole window is grabbed and not the cell alone, so the colour is the one finally
        // seen there, whichever widget paints it.
        const QImage image = window->grab().toImage();
        const QPoint at = cell->mapTo(window, QPoint(cell->width() - 2, cell->height() / 2));
        // The grabbed image is in device pixels. At a ratio of 2 the point (100, 10) of the window
        // is the pixel (200, 20).
        return image.pixelColor(at * image.devicePixelRatio());
    };
    QTRY_VERIFY(shown(2).isValid());
    // Row 2 is current in none of the data rows, neither before nor after the change, so its
    // colour can serve as the plain one.
    const QColor plain = shown(2);
    app.order(change);
    if (current >= 0)
        QTRY_VERIFY2(shown(current) != plain, qPrintable(shown(current).name()));
    // Rows that are not current must show the plain colour. This includes row 0 after the row has
    // moved to 1; with current at -1 it covers all three.
    for (int index = 0; index < 3; ++index) {
        if (index != current)
            QTRY_COMPARE(shown(index), plain);
    }
}

// The Label cells of a screen array laid out as fields align by the
// array's numAlign when their decoration names no justify.
void TestMatrix::labelCellsAlignByTheArray_data()
{
    // The decoration's justify is the stronger of the two: with numAlign 1 and justify center the
    // text is centred, not set to the right. With neither given it stands left.
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<int>("alignment");
    QTest::newRow("numAlign") << QByteArray("{numAlign \"1\"}") << QByteArray()
                              << int(Qt::AlignRight);
    QTest::newRow("no numAlign") << QByteArray() << QByteArray() << int(Qt::AlignLeft);
    QTest::newRow("justify before numAlign")
        << QByteArray("{numAlign \"1\"}") << QByteArray("{justify \"center\"}")
        << int(Qt::AlignHCenter);
}

void TestMatrix::labelCellsAlignByTheArray()
{
    QFETCH(QByteArray, array);
    QFETCH(QByteArray, label);
    QFETCH(int, alignment);
    FieldApp app("{Matrix 10 {{colName \"m\"}{stepY \"2\"}{pageSize \"2\"}{size \"2\"}"
                 "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}{active \"1\"}"
                 "{dialogType \"DisplayArray\"}" +
                     array +
                     "} {{Label 11 {{posX \"2\"}{posY \"1\"}{width \"8\"}{gridWidth \"8\"}" +
                     label + "} {}}{ValueList 12 {} {" + values(2) + "}}}}" + markerField,
                 "{focus \"30\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    for (int index = 0; index < 2; ++index) {
        auto *cell = qobject_cast<QLabel *>(cellWidget(app, index));
        QVERIFY(cell);
        // The mask leaves only the horizontal flags, so the vertical centring, checked on its own
        // in the next line, does not disturb the comparison.
        QCOMPARE(int(cell->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(cell->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    }
}

// The Label that edits the current cell of an input array in a table view
// shows that cell: test automation reads the cell's item through it, and
// what the runtime gives the cell reaches the item through it too.
void TestMatrix::labelEditorShowsItsCell()
{
    FieldApp app("{Matrix 10 {{colName \"m\"}{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}"
                 "{offset \"0\"}{currentRow \"0\"}{active \"1\"}{dialogType \"InputArray\"}} "
                 "{{Label 11 {{posX \"2\"}{posY \"1\"}{width \"8\"}{gridWidth \"8\"}} {}}"
                 "{ValueList 12 {} {" +
                     values(3) + "}}}}" + markerField,
                 "{focus \"10\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->strategy() && node->strategy()->model());
    auto *cell = dynamic_cast<NValue *>(app.node(100).get());
    QVERIFY(cell);
    // The editor is put over the cell after the array has taken the focus, so it has to be waited
    // for.
    QTRY_VERIFY(qobject_cast<FLabel *>(cell->cellEditor()));
    FWidget *editor = cell->cellEditor();
    WTableItem *item = node->strategy()->model()->item(0, 0);
    QVERIFY(item);
    QCOMPARE(editor->getTableItemDebug(), item);
    // A wrong text is written into the item first. That the item reads w0 afterwards can then only
    // come from the update given to the editor.
    item->setText(QStringLiteral("stale"));
    editor->updateAttribute(aui::attr::value, QStringLiteral("w0"));
    QCOMPARE(item->text, QStringLiteral("w0"));
    // The item keeps the text it shows and the last value given to it. Both have to follow, or a
    // later comparison with lastValue would work on an old text.
    QCOMPARE(item->lastValue, QStringLiteral("w0"));
    // The edited cell shows its colours as the others do: the label over it
    // keeps them, the item keeps the cell's own.
    QWidget *window = node->widget()->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    app.order("{un 100 {{color \"red\"}{reverse \"1\"}}}{un 101 {{color \"red\"}"
              "{reverse \"1\"}}}");
    auto *matrixView = qobject_cast<WMatrix *>(node->widget());
    QVERIFY(matrixView);
    // Takes the colour near the right end of a row, clear of its short text. visualRect is
    // relative to the viewport, so the point is mapped to the window from there.
    const auto shown = [matrixView, window](int row) {
        const QRect cell = matrixView->visualRect(matrixView->model()->index(row, 0));
        const QImage image = window->grab().toImage();
        const QPoint at =
            matrixView->viewport()->mapTo(window, QPoint(cell.right() - 2, cell.center().y()));
        return image.pixelColor(at * image.devicePixelRatio());
    };
    // This wait comes first on purpose. Before the colours arrive the rows 0 and 1 are equally
    // plain, and the comparison below would pass too early.
    QTRY_VERIFY(shown(1) != shown(2));
    QTRY_COMPARE(shown(0), shown(1));
    // The editor moves from row 0 to row 1, so the two swap their parts: row 0 is now drawn by the
    // view alone and row 1 lies under the label. They must still look alike.
    app.order("{un 10 {{currentRow \"1\"}}}");
    auto *next = dynamic_cast<NValue *>(app.node(101).get());
    QVERIFY(next);
    QTRY_VERIFY(qobject_cast<FLabel *>(next->cellEditor()));
    QTRY_COMPARE(shown(0), shown(1));
    // Row 2 was given no colours. The difference shows that the rows 0 and 1 are equal because
    // both kept theirs, not because both lost them.
    QVERIFY(shown(0) != shown(2));
}

// Colours given to the decoration of a screen array laid out as fields go
// to the widget of every cell, not to the array's first field alone.
void TestMatrix::decorationColorsReachEveryCell()
{
    FieldApp app(matrix("{stepY \"2\"}{pageSize \"3\"}{size \"3\"}{bufferSize \"3\"}"
                        "{offset \"0\"}{currentRow \"0\"}{active \"1\"}"
                        "{dialogType \"InputArray\"}",
                        3) +
                     markerField,
                 "{focus \"30\"}");
    NMatrix *node = matrixOf(app);
    QVERIFY(node && node->isFieldMode());
    const QColor red(Qt::red);
    // The colours are given to the decoration, node 11, which has no cell of its own in the list.
    // It has to pass them on to the widgets of the Values 100 to 102.
    app.node(11)->applyColors(red, QColor(Qt::yellow));
    for (int index = 0; index < 3; ++index) {
        QWidget *cell = cellWidget(app, index);
        QVERIFY(cell);
        // The text colour is read from the palette of each cell, so a missing cell or one that
        // kept its old colour fails at its own turn of the loop.
        QCOMPARE(cell->palette().color(QPalette::Text), red);
    }
}

MOX_TEST_MAIN(TestMatrix)
#include "tst_matrix.moc"
