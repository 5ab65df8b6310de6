// The table model and the table nodes on a real table view: the model
// stays a sound flat model through window moves, row-count changes and
// commits; bad row models from the runtime read nothing out of range;
// row info, drag-and-drop info, values and sizes follow the runtime.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "../modeltester.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/fields/nvalue.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Ids count up from firstId and texts from firstText, so the two can differ: values(200, 2, "b")
// gives Value 200 with text "b0" and Value 201 with text "b1".
QByteArray values(int firstId, int count, const QByteArray &prefix, int firstText = 0)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(firstId + i) + " {{value \"" + prefix +
                QByteArray::number(firstText + i) + "\"}} {}}";
    return text;
}

// Table 20 with two Edit columns (21, 31) holding count Values each, and
// a RowInfoList 50 with rowInfos entries.
QByteArray table(const QByteArray &attributes, int count, int rowInfos = 0,
                 const QByteArray &decoration = "{Edit 22 {{width \"8\"}} {}}")
{
    // Of the RowInfos, whose ids run from 500, only the third, id 502, starts out selected.
    QByteArray infos;
    for (int i = 0; i < rowInfos; ++i)
        infos += "{RowInfo " + QByteArray::number(500 + i) + " {{selected \"" +
                 (i == 2 ? "1" : "0") + "\"}} {}}";
    // The first column's Values have ids from 100 and the second's from 200, so count must stay at
    // 100 or less to keep the ids distinct. Texts start at 0 whatever the offset: with offset 20,
    // row 25 shows "a5".
    return "{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"20\"}"
           "{gridHeight \"5\"}" +
           attributes + "} {{TableColumn 21 {{colName \"a\"}{text \"A\"}} {" + decoration +
           "{ValueList 23 {} {" + values(100, count, "a") +
           "}}}}{TableColumn 31 {{colName \"b\"}{text \"B\"}} {{Edit 32 {{width \"8\"}} {}}"
           "{ValueList 33 {} {" +
           values(200, count, "b") + "}}}}" +
           (rowInfos > 0 ? "{RowInfoList 50 {} {" + infos + "}}" : QByteArray()) + "}}";
}

// Gives null when node 20 does not exist or is not an NTable. The raw pointer does not keep the
// node alive.
NTable *tableOf(FieldApp &app)
{
    return dynamic_cast<NTable *>(app.node(20).get());
}

// Replaces the Values of both columns by count new ones for a buffer that
// starts at offset; ids from firstId.
QByteArray newBuffer(int oldFirst, int oldCount, int firstId, int count, int offset)
{
    // Old Values are found by the ids that table() gave them, so only those can be removed this
    // way. newBuffer(0, 5, 1000, 5, 30) removes 100 to 104 and 200 to 204, then appends 1000 to
    // 1004 with "a30" to "a34" and 6000 to 6004 with "b30" to "b34".
    QByteArray orders;
    for (int i = 0; i < oldCount; ++i)
        orders += "{rn " + QByteArray::number(100 + oldFirst + i) + "}{rn " +
                  QByteArray::number(200 + oldFirst + i) + "}";
    for (int i = 0; i < count; ++i) {
        orders += "{an 23 Value " + QByteArray::number(firstId + i) + " {{value \"a" +
                  QByteArray::number(offset + i) + "\"}} {}}";
        orders += "{an 33 Value " + QByteArray::number(firstId + 5000 + i) + " {{value \"b" +
                  QByteArray::number(offset + i) + "\"}} {}}";
    }
    return orders;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table
// whose rows the slot of the same base name fetches, one run per row. Each test builds its own
// FieldApp, so no node tree passes from one test to the next. Because the Q_OBJECT class is
// declared in a .cpp file, its moc output has to be included at the end.
class TestTableModel : public QObject
{
    Q_OBJECT

private slots:
    void modelStaysSoundThroughWindowMoves();
    void modelIsFlat();
    void refreshNamesOnlyBufferedRows();
    void mimeDataAndTypes();
    void badRowModel_data();
    void badRowModel();
    void badColumns_data();
    void badColumns();
    void rowInfoCountsFromOffset();
    void bufferShrinksAndGrowsAgain();
    void columnAttributeReachesOnlyBufferedValues();
    void dragDropInfoRemovalKeepsNewerInfo();
    void passwordCellNeverReachesClipboard();
    void gridSizes_data();
    void gridSizes();
    void rowActionsFollowTheTable();
    void namesAndRemoval();
};

// One table is taken through a series of windows, and each step starts from the state the step
// before left behind, so the order of the steps matters to the row numbers and Value ids checked
// later.
void TestTableModel::modelStaysSoundThroughWindowMoves()
{
    FieldApp app(table("{size \"100\"}{offset \"20\"}{bufferSize \"10\"}{pageSize \"10\"}"
                       "{currentRow \"20\"}{active \"1\"}",
                       10));
    NTable *owner = tableOf(app);
    QVERIFY(owner && owner->strategy());
    WTableModel *model = owner->strategy()->model();
    // Attached before the first order, so that it checks the model at every signal the later steps
    // emit and reports a broken rule as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 100);
    QCOMPARE(model->columnCount(), 2);
    // The window covers rows 20 to 29: row 25 lies inside, while 19 and 30 are its nearest
    // neighbours outside and must have no cell although the model has 100 rows.
    QVERIFY(model->item(25, 0));
    QVERIFY(!model->item(19, 0));
    QVERIFY(!model->item(30, 0));
    QVERIFY(!model->data(model->index(19, 0), Qt::DisplayRole).isValid());
    // The text may reach the cell only once events are processed, so the check spins the event
    // loop until it matches or times out. Row 25 minus offset 20 is the sixth Value, "a5".
    QTRY_COMPARE(model->data(model->index(25, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("a5"));

    // 20 -> 25: the overlap keeps its cells, five go at the front, five come.
    WTableItem *kept = model->item(27, 1);
    app.order("{un 20 {{offset \"25\"}}}" + newBuffer(0, 5, 1000, 5, 30));
    // Comparing pointers shows that the cell object itself was carried over: row 27 is in both
    // windows, 20 to 29 and 25 to 34, so it must not be rebuilt.
    QCOMPARE(model->item(27, 1), kept);
    QVERIFY(!model->item(24, 0));
    QVERIFY(model->item(34, 0));
    QVERIFY(!model->item(35, 0));
    // 25 -> 20 and back again.
    app.order("{un 20 {{offset \"20\"}}}");
    // Row 27 is still in the overlap, so the same cell must survive the move back as well, while
    // row 30 falls out of the window again.
    QCOMPARE(model->item(27, 1), kept);
    QVERIFY(model->item(20, 0));
    QVERIFY(!model->item(30, 0));
    // 20 -> 500: no overlap, every cell new; the model grows.
    app.order("{un 20 {{offset \"500\"}{size \"1000\"}}}");
    QCOMPARE(model->rowCount(), 1000);
    QVERIFY(model->item(505, 0));
    QVERIFY(!model->item(27, 1));
    // Row-count changes both ways, then commits of changed cells.
    app.order("{un 20 {{size \"40\"}{offset \"0\"}}}");
    QCOMPARE(model->rowCount(), 40);
    // An empty model in the middle of the series: all rows go, and the next order has to build
    // them up again from nothing.
    app.order("{un 20 {{size \"0\"}{bufferSize \"0\"}}}");
    QCOMPARE(model->rowCount(), 0);
    app.order("{un 20 {{size \"12\"}{bufferSize \"10\"}}}");
    QCOMPARE(model->rowCount(), 12);
    // The spy is created only now, so the signals of the window moves and size changes above are
    // not among those checked below.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Value 108 is now in row 3: the first move removed 100 to 104, which leaves 105 at position 0
    // and 108 at position 3, and the offset is 0.
    app.order("{un 108 {{value \"changed\"}}}");
    QTRY_COMPARE(model->data(model->index(3, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("changed"));
    QVERIFY(!changed.isEmpty());
    // A dataChanged range that reaches past the last row would make a view ask for rows that do
    // not exist, so both corners of every signal are checked.
    for (const QList<QVariant> &signal : changed) {
        const QModelIndex first = signal.at(0).toModelIndex();
        const QModelIndex last = signal.at(1).toModelIndex();
        QVERIFY(first.isValid() && last.isValid());
        QVERIFY(last.row() < model->rowCount());
    }
}

// A valid parent has no rows, columns or children; a missing cell takes
// no data.
void TestTableModel::modelIsFlat()
{
    FieldApp app(table("{size \"30\"}{offset \"0\"}{bufferSize \"10\"}", 10));
    WTableModel *model = watchedModel(tableOf(app)->strategy()->model());
    const QModelIndex cell = model->index(2, 1);
    // The index must be valid first, since an invalid parent stands for the root and would make
    // the checks below ask about the whole table.
    QVERIFY(cell.isValid());
    QCOMPARE(model->rowCount(cell), 0);
    QCOMPARE(model->columnCount(cell), 0);
    QVERIFY(!model->hasChildren(cell));
    QVERIFY(!model->index(0, 0, cell).isValid());
    QVERIFY(model->hasChildren());
    // Row 20 is within the 30 rows but outside the buffered rows 0 to 9, so it has a valid index
    // but no cell to write to.
    QVERIFY(!model->setData(model->index(20, 0), QStringLiteral("x"), Qt::EditRole));
    QVERIFY(!model->setData(model->index(20, 0), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(model->setData(model->index(2, 0), QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(model->data(model->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("x"));
    // Here the cell exists, so the refusal comes from the role alone.
    QVERIFY(!model->setData(model->index(2, 0), 1, Qt::ToolTipRole));
}

// The last buffered row is offset + bufferSize - 1: the refresh names no
// row past it, nor past the model.
void TestTableModel::refreshNamesOnlyBufferedRows()
{
    FieldApp app(table("{size \"15\"}{offset \"5\"}{bufferSize \"10\"}", 10));
    WTableModel *model = watchedModel(tableOf(app)->strategy()->model());
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    model->refreshBufferedRows();
    QCOMPARE(changed.size(), 1);
    // The offset is 5 and the buffer 10, so the last buffered row is 5 + 10 - 1 = 14. That is also
    // the last of the 15 rows, so one row too many would break both limits at once.
    QCOMPARE(changed.first().at(0).toModelIndex(), model->index(5, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model->index(14, 1));
}

// Covers what the model offers for drags and copies: the list of types, the text built from a
// selection, and the refusal to remove rows.
void TestTableModel::mimeDataAndTypes()
{
    FieldApp app(table("{size \"3\"}{offset \"0\"}{bufferSize \"3\"}", 3));
    WTableModel *model = watchedModel(tableOf(app)->strategy()->model());
    // The drag text below is built from the cells' contents, so the test first waits until the
    // texts have arrived.
    QTRY_COMPARE(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("a1"));
    model->acceptedMimeTypes = {QStringLiteral("text/plain"), QStringLiteral("x/y")};
    // The accepted types come first, in their given order, and the two fixed types are added after
    // them.
    QCOMPARE(model->mimeTypes(),
             QStringList({QStringLiteral("text/plain"), QStringLiteral("x/y"),
                          QStringLiteral("text/uri-list"), QStringLiteral("text/x-vcard")}));
    // mimeData hands over a new object that the caller must delete, hence the unique_ptr. Cells of
    // one row are joined by a tab and rows by a line break, so the two cells of row 0 and the one
    // of row 1 give "a0", tab, "b0", line break, "a1".
    std::unique_ptr<QMimeData> data(
        model->mimeData({model->index(0, 0), model->index(0, 1), model->index(1, 0)}));
    QCOMPARE(data->text(), QStringLiteral("a0\tb0\na1"));
    // A drag that ends as a move removes nothing.
    QVERIFY(!model->removeRows(0, 1, QModelIndex()));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Vertical, Qt::DisplayRole), QVariant());
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("B"));
}

// Row models no runtime should send: nothing is read out of range, the
// model still has cells only where Values are, and the client proposes a
// sane offset.
void TestTableModel::badRowModel_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<int>("rows");

    // The rows column holds the expected row count. Here the model grows past the given size to
    // hold the buffer: 500 + 5 = 505 rows, not 10.
    QTest::newRow("offset beyond size")
        << QByteArray("{size \"10\"}{offset \"500\"}{bufferSize \"5\"}{pageSize \"5\"}") << 5
        << 505;
    // Buffer positions 3 to 14 have no Value behind them.
    QTest::newRow("bufferSize above the Values sent")
        << QByteArray("{size \"20\"}{offset \"0\"}{bufferSize \"15\"}{pageSize \"5\"}") << 3 << 20;
    QTest::newRow("bufferSize below the Values sent")
        << QByteArray("{size \"20\"}{offset \"0\"}{bufferSize \"2\"}{pageSize \"5\"}") << 8 << 20;
    // Only the current cell is out of range here, so the row count stays at the given size.
    QTest::newRow("currentRow beyond size")
        << QByteArray("{size \"5\"}{offset \"0\"}{bufferSize \"5\"}{currentRow \"900\"}"
                      "{currentColumn \"7\"}{active \"1\"}")
        << 5 << 5;
    // Negative numbers must end as an empty model, even though two Values were sent.
    QTest::newRow("negative size and pageSize")
        << QByteArray("{size \"-4\"}{offset \"-3\"}{bufferSize \"-2\"}{pageSize \"-9\"}") << 2 << 0;
    // Adding offset and bufferSize would overflow a 32-bit int here, and the row count is expected
    // to stop at MaxRows.
    QTest::newRow("huge numbers")
        << QByteArray("{size \"2147483647\"}{offset \"2147483000\"}{bufferSize \"2147483647\"}"
                      "{pageSize \"2147483647\"}{currentRow \"2147483646\"}")
        << 2 << WTableModel::MaxRows;
}

// Most calls below have no result to compare. They pass when they return without touching anything
// out of range, whatever row model was fetched.
void TestTableModel::badRowModel()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, valueCount);
    QFETCH(int, rows);
    FieldApp app(table(attributes, valueCount));
    NTable *owner = tableOf(app);
    QVERIFY(owner && owner->strategy());
    WTableModel *model = owner->strategy()->model();
    // Declared outside the condition so that the tester lives until the test ends. It visits the
    // model's rows, which would take far too long at MaxRows, so that case runs without it.
    std::unique_ptr<QAbstractItemModelTester> tester;
    if (rows < 10000)
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), rows);
    QVERIFY(model->bufferCount() <= WTableModel::MaxBufferRows);
    // Every cell the model has lies in its rows; every Value asked for
    // exists or is null.
    for (int row = std::max(0, model->bufferOffset() - 2);
         row < std::min(model->rowCount(), model->bufferOffset() + 40); ++row) {
        // Column 2 does not exist, so its index is invalid and data() and valueNodeAt() must cope
        // with that too. The rows start up to two before the window and end past it.
        for (int column = 0; column < 3; ++column) {
            model->data(model->index(row, column), Qt::DisplayRole);
            model->data(model->index(row, column), Qt::ToolTipRole);
            model->valueNodeAt(row, column, true);
        }
    }
    // Values are counted from 0, so valueCount is the first position past the last Value sent.
    QVERIFY(!owner->valueAt(valueCount, 0));
    QVERIFY(!owner->valueAt(-1, 0));
    QVERIFY(!owner->columnNode(5));
    owner->refresh();
    // The current row may itself be out of range here, and the scroll positions and the row that
    // follow lie outside most of the fetched models, or all of them.
    owner->sendRowSelection(owner->getCurrentRow(), Qt::ControlModifier);
    owner->scrollChanged(-5);
    owner->scrollChanged(std::numeric_limits<int>::max());
    owner->setCurrentCellFromView(1000, 0, -1);
    model->refreshBufferedRows();
}

// Each entry is a third column, with index 2, that lacks some or all of the usual children. Only
// the first carries a Value, id 300.
void TestTableModel::badColumns_data()
{
    QTest::addColumn<QByteArray>("column");
    QTest::newRow("column without decoration")
        << QByteArray("{TableColumn 41 {{colName \"c\"}{text \"C\"}} "
                      "{{ValueList 43 {} {{Value 300 {{value \"c0\"}} {}}}}}}");
    QTest::newRow("column without ValueList")
        << QByteArray("{TableColumn 41 {{colName \"c\"}{text \"C\"}} {{Edit 42 {} {}}}}");
    QTest::newRow("empty column") << QByteArray("{TableColumn 41 {{colName \"c\"}} {}}");
}

// A column the runtime sent without its decoration or its ValueList shows
// empty cells; its neighbours show theirs, and a current cell, copies, key
// walks and window moves over it read nothing that is not there.
void TestTableModel::badColumns()
{
    QFETCH(QByteArray, column);
    QByteArray tree = table("{size \"10\"}{offset \"0\"}{bufferSize \"3\"}{pageSize \"3\"}"
                            "{currentRow \"0\"}{currentColumn \"2\"}{active \"1\"}"
                            "{dialogType \"InputArray\"}",
                            3);
    // The tree ends in two braces, which close the table's child list and the table itself.
    // Inserting before them makes the column the table's last child.
    tree.insert(tree.size() - 2, column);
    FieldApp app(tree, "{focus \"20\"}");
    NTable *owner = tableOf(app);
    QVERIFY(owner && owner->strategy());
    WTableModel *model = watchedModel(owner->strategy()->model());
    QCOMPARE(model->columnCount(), 3);
    QTRY_COMPARE(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("b1"));
    // Row 3 lies just past the three buffered rows. Only row 0 may show text in this column,
    // because the one Value any variant has is "c0".
    for (int row = 0; row < 4; ++row) {
        QVERIFY(model->data(model->index(row, 2), Qt::DisplayRole).toString().isEmpty() ||
                row == 0);
        model->data(model->index(row, 2), Qt::ToolTipRole);
        model->valueNodeAt(row, 2, false);
    }
    model->headerData(2, Qt::Horizontal, Qt::ToolTipRole);
    model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole);
    QVERIFY(!owner->valueAt(1, 2));
    // The current cell is row 0 of the incomplete column, so its value is either Value 300 or
    // null, depending on the variant.
    QVERIFY(!owner->currentCellValue() || owner->currentCellValue() == app.node(300));
    owner->editCopy();
    owner->refresh();
    app.order("{un 20 {{currentColumn \"1\"}{currentRow \"1\"}}}");
    // Moves the window and puts the current cell back on the incomplete column in one update. The
    // Values are not exchanged, so row 2 now shows the first of them, "a0".
    app.order("{un 20 {{offset \"2\"}{currentRow \"2\"}{currentColumn \"2\"}}}");
    model->refreshBufferedRows();
    QTRY_COMPARE(model->data(model->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("a0"));
    // With the third column gone, the columns are 0 and 1, so the next order names a current
    // column that no longer exists.
    app.order("{rn 41}");
    app.order("{un 20 {{currentColumn \"2\"}}}");
}

// The third RowInfo of a table at offset 20 selects program row 22.
void TestTableModel::rowInfoCountsFromOffset()
{
    FieldApp app(table("{size \"100\"}{offset \"20\"}{bufferSize \"5\"}{multiRowSelection \"1\"}"
                       "{active \"1\"}",
                       5, 5));
    NTable *owner = tableOf(app);
    QItemSelectionModel *selection = owner->strategy()->selectionModel();
    QVERIFY(selection);
    // The selection model counts program rows, so RowInfo 502 at position 2 selects row 20 + 2 =
    // 22. The table's own isRowSelected below counts from the start of the buffer and takes 2 for
    // the same row.
    QTRY_VERIFY(selection->isRowSelected(22, QModelIndex()));
    QVERIFY(!selection->isRowSelected(2, QModelIndex()));
    QVERIFY(owner->isRowSelected(2));
    QVERIFY(!owner->isRowSelected(3));
    // A short list: rows past it are not selected, nothing is read.
    QVERIFY(!owner->isRowSelected(7));
    // The selection moves from RowInfo 502 to 503, that is from row 22 to row 23, and the old row
    // must be given up as well.
    app.order("{un 502 {{selected \"0\"}}}{un 503 {{selected \"1\"}}}");
    QTRY_VERIFY(selection->isRowSelected(23, QModelIndex()));
    QVERIFY(!selection->isRowSelected(22, QModelIndex()));
}

// The buffer shrinks to 3 and grows to 6 again: the new Values are rows 3
// to 5 of the buffer and show in those rows.
void TestTableModel::bufferShrinksAndGrowsAgain()
{
    FieldApp app(table("{size \"20\"}{offset \"0\"}{bufferSize \"6\"}", 6));
    NTable *owner = tableOf(app);
    WTableModel *model = watchedModel(owner->strategy()->model());
    QTRY_COMPARE(model->data(model->index(5, 0), Qt::DisplayRole).toString(), QStringLiteral("a5"));
    // The removed Values are positions 3 to 5 of both columns. The smaller bufferSize comes first,
    // so the window has already shrunk when they go.
    app.order("{un 20 {{bufferSize \"3\"}}}{rn 103}{rn 104}{rn 105}{rn 203}{rn 204}{rn 205}");
    QVERIFY(!model->item(4, 0));
    app.order("{un 20 {{bufferSize \"6\"}}}{an 23 Value 110 {{value \"new3\"}} {}}"
              "{an 23 Value 111 {{value \"new4\"}} {}}{an 23 Value 112 {{value \"new5\"}} {}}");
    auto *value = dynamic_cast<NValue *>(app.node(111).get());
    QVERIFY(value);
    // Value 111 is the second one added after the three that stayed, so its index is 3 + 1 = 4.
    // With offset 0 its program row is the same number.
    QCOMPARE(value->index(), 4);
    QCOMPARE(value->programRow(), 4);
    QTRY_COMPARE(model->data(model->index(4, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("new4"));
    QCOMPARE(model->data(model->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("a2"));
}

// A column attribute that the cells take reaches the first bufferSize
// Values only, however many the list holds.
void TestTableModel::columnAttributeReachesOnlyBufferedValues()
{
    FieldApp app(table("{size \"10\"}{offset \"0\"}{bufferSize \"2\"}{dialogType \"InputArray\"}"
                       "{active \"1\"}{currentRow \"0\"}",
                       4));
    auto *column = dynamic_cast<NTableColumn *>(app.node(21).get());
    QVERIFY(column);
    QCOMPARE(column->getBufferSize(), 2);
    // The ValueList holds four Values, but only the first bufferSize = 2 count as buffered.
    QCOMPARE(column->bufferedValueCount(), 2);
    // The column's dialog type goes to its cells after the update: to the
    // first two rows only.
    app.order("{un 21 {{dialogType \"Construct\"}}}");
    // Gives null both for a node that is not a FormElement and for an element without a
    // controller.
    auto controllerOf = [&app](int id) {
        auto *element = dynamic_cast<FormElement *>(app.node(id).get());
        return element ? element->controller() : nullptr;
    };
    // All four Values must have a controller, buffered or not. This also keeps the isConstruct()
    // calls below from running on null.
    for (int id : {100, 101, 102, 103})
        QVERIFY(controllerOf(id));
    QVERIFY(controllerOf(100)->isConstruct());
    QVERIFY(controllerOf(101)->isConstruct());
    QVERIFY(!controllerOf(102)->isConstruct());
    QVERIFY(!controllerOf(103)->isConstruct());
}

// The view refers to a single DragDropInfo node, the one added last. Removing an older one must
// not clear that reference; removing the current one must.
void TestTableModel::dragDropInfoRemovalKeepsNewerInfo()
{
    FieldApp app(table("{size \"2\"}{bufferSize \"2\"}", 2));
    app.order("{an 0 DragDropInfo 60 {{dndIdRef \"20\"}} {}}");
    auto *first = dynamic_cast<NDragDropInfo *>(app.node(60).get());
    QVERIFY(first);
    QCOMPARE(app.view()->dragDropInfoNode().get(), first);
    QCOMPARE(first->referencedNode(), app.node(20));
    app.order("{an 0 DragDropInfo 61 {} {}}");
    QCOMPARE(app.view()->dragDropInfoNode(), app.node(61));
    app.order("{rn 60}");
    QCOMPARE(app.view()->dragDropInfoNode(), app.node(61));
    // No node has the id 9999, so the reference must come out as null instead of keeping an
    // earlier target.
    app.order("{un 61 {{dndIdRef \"9999\"}}}");
    QVERIFY(!dynamic_cast<NDragDropInfo *>(app.node(61).get())->referencedNode());
    app.order("{rn 61}");
    QVERIFY(!app.view()->dragDropInfoNode());
}

// The decoration of the first column is a password Edit, and every way to copy or cut its cell has
// to leave the clipboard as it was.
void TestTableModel::passwordCellNeverReachesClipboard()
{
    FieldApp app(table("{size \"2\"}{offset \"0\"}{bufferSize \"2\"}{currentRow \"0\"}"
                       "{currentColumn \"0\"}{active \"1\"}",
                       2, 0, "{Edit 22 {{isPassword \"1\"}} {}}"),
                 "{focus \"20\"}");
    // A known text goes in first, so that any write to the clipboard, even of an empty text, would
    // show in the comparisons.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    NTable *owner = tableOf(app);
    QCOMPARE(owner->currentCellValue(), app.node(100));
    owner->editCopy();
    owner->editCut();
    app.node(100)->editCopy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    auto *element = dynamic_cast<FormElement *>(app.node(100).get());
    QVERIFY(element && element->controller());
    // Calls the controller directly, so the refusal must hold there too and not only in the edit
    // commands of the table and the node.
    element->controller()->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestTableModel::gridSizes_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");

    // Two visible columns of grid width 8: 16 + 3 + 0.4, truncated.
    QTest::newRow("no width: all columns") << QByteArray("{pageSize \"7\"}") << 19 << 7;
    // One column of 8 less than in the case above: 19 - 8 = 11. Without a height attribute, the
    // height is the pageSize.
    QTest::newRow("width in columns") << QByteArray("{width \"1co\"}{pageSize \"4\"}") << 11 << 4;
    QTest::newRow("height in lines") << QByteArray("{height \"6ln\"}") << 19 << 6;
    // A number without a unit counts as rows, just as "6ln" does.
    QTest::newRow("plain height") << QByteArray("{height \"9\"}") << 19 << 9;
    QTest::newRow("height too small in pixels: one row")
        << QByteArray("{height \"10px\"}") << 19 << 1;
}

void TestTableModel::gridSizes()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    FieldApp app(table("{size \"10\"}{bufferSize \"2\"}" + attributes, 2));
    NTable *owner = tableOf(app);
    // table() sets gridWidth 20 and gridHeight 5, and no expected pair matches those, so the sizes
    // must come from the columns and from the height or pageSize.
    QCOMPARE(owner->effectiveGridWidth(), gridWidth);
    QCOMPARE(owner->effectiveGridHeight(), gridHeight);
    QVERIFY(owner->rowHeight() >= 7);
    QVERIFY(owner->pixelWidth() > 0);
}

// The row actions follow the table: on the first row of a display array
// "firstrow" and "prevpage" are off, "lastrow" and "nextpage" on; in an
// input array "firstrow" takes CONTROL-HOME and gives it back.
void TestTableModel::rowActionsFollowTheTable()
{
    FieldApp app(table("{size \"50\"}{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}"
                       "{currentRow \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}",
                       5),
                 "{focus \"20\"}", "UTF-8", "{Dialog 10 {{active \"1\"}} {}}");
    LocalActionManager *actions = app.view()->localActionManager();
    // A missing action also reads as inactive, so a negated check alone does not prove that the
    // action exists.
    auto active = [actions](const char *name) {
        const NodePointer action = actions->findLocalAction(QLatin1String(name));
        return action && action->getActive();
    };
    // The states are brought up to date before each group of checks, so that they reflect the
    // order just applied.
    actions->updateAllLocalActions();
    QVERIFY(!active("firstrow"));
    QVERIFY(!active("prevpage"));
    QVERIFY(!active("prevrow"));
    QVERIFY(active("lastrow"));
    QVERIFY(active("nextpage"));
    QVERIFY(active("nextrow"));
    // Row 49 is the last of 50, and offset 45 with a buffer of 5 is the last window, so the
    // actions that lead further down must go off.
    app.order("{un 20 {{currentRow \"49\"}{offset \"45\"}}}");
    actions->updateAllLocalActions();
    QVERIFY(active("firstrow"));
    QVERIFY(!active("lastrow"));
    QVERIFY(!active("nextrow"));
    app.order("{un 20 {{dialogType \"InputArray\"}}}");
    actions->updateAllLocalActions();
    // The current row is still the last one, where the display array had this action off: in an
    // input array it stays on.
    QVERIFY(active("nextrow"));
    QString key;
    actions->findLocalAction(QStringLiteral("firstrow"))
        ->getAttribute(key, aui::attr::acceleratorName);
    QCOMPARE(key, QStringLiteral("CONTROL-HOME"));
    app.order("{un 20 {{dialogType \"DisplayArray\"}}}");
    actions->updateAllLocalActions();
    actions->findLocalAction(QStringLiteral("firstrow"))
        ->getAttribute(key, aui::attr::acceleratorName);
    QCOMPARE(key, QStringLiteral("HOME"));
    // "selectall" on a multi-row table sends one selection of every row.
    app.order("{un 20 {{multiRowSelection \"1\"}}}");
    actions->updateAllLocalActions();
    QVERIFY(active("selectall"));
    // Drops what was sent earlier, so that the count of one below covers the "selectall" action
    // alone.
    app.session.sent.clear();
    auto *selectAll =
        dynamic_cast<ActionNode *>(actions->findLocalAction(QStringLiteral("selectall")).get());
    QVERIFY(selectAll && selectAll->perform());
    QTRY_COMPARE(app.sentTexts().size(), 1);
    // The range runs to size - 1 = 49, so it covers the rows that are not buffered as well as the
    // five that are.
    QVERIFY2(app.sentTexts().first().contains(QLatin1String(
                 "{RowSelectionEvent 0{{idRef \"20\"}{selectionMode \"set\"}{startIndex \"0\"}"
                 "{endIndex \"49\"}}}")),
             qPrintable(app.sentTexts().first()));
}

// The test-automation names of the table and its widgets; a removed table
// takes its strategy along and its widget no longer takes input.
void TestTableModel::namesAndRemoval()
{
    FieldApp app(table("{size \"4\"}{bufferSize \"4\"}{tag \"my list\"}", 4));
    NTable *owner = tableOf(app);
    // The name is built from the tabName "t" and the tag, with the blank in the tag turned into an
    // underscore. The names of the model and the scroll bar add a suffix to it.
    QCOMPARE(owner->qaObjectName(), QStringLiteral("w_Table_t_tag_my_list"));
    // The QPointer turns null if the widget is deleted, so the check after the removal accepts
    // either a deleted widget or a disabled one.
    QPointer<QWidget> widget = owner->widget();
    QCOMPARE(widget->objectName(), owner->qaObjectName());
    QCOMPARE(owner->strategy()->model()->objectName(),
             QStringLiteral("w_Table_t_tag_my_list_model"));
    QVERIFY(owner->strategy()->scrollBar());
    QCOMPARE(owner->strategy()->scrollBar()->objectName(),
             QStringLiteral("w_Table_t_tag_my_list_ScrollBar"));
    QCOMPARE(owner->identifierName(), QStringLiteral("accept"));
    // Holds a reference to the node past its removal from the tree. Without it, owner could dangle
    // when its strategy is checked below.
    const NodePointer keep = app.node(20);
    app.order("{rn 20}");
    QVERIFY(!owner->strategy());
    QVERIFY(!widget || !widget->isEnabled());
    // What the runtime sends next still works.
    app.order("{un 0 {{runtimeStatus \"interactive\"}}}");
}

MOX_ISOLATED_TEST_MAIN(TestTableModel, QApplication)
#include "tst_tablemodel.moc"
