// The grid widgets on real layouts: the inert base, the block that WGrid2
// records and the spacer it keeps past it with stretch 255, the reports and
// properties that the test tools read, the cells of a widget or rectangle,
// drops, and the cell markers painted for debugging.
#include "view/node.h"
#include "view/nodefactory.h"
#include "view/view.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wformgrid.h"
#include "view/widget/wgrid.h"
#include "view/widget/wgrid2.h"
#include "view/widget/wgroupframe.h"

#include <QDragEnterEvent>
#include <QGraphicsEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSpacerItem>
#include <QtTest>

namespace {

// Row, column and spans of an item as the layout holds it.
QRect cellsOf(QGridLayout *layout, QLayoutItem *item)
{
    // The index is -1 for an item that is not in this layout, which becomes a null rectangle; no
    // laid out item can give one, since spans are at least 1.
    const int index = layout->indexOf(item);
    if (index < 0)
        return QRect();
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Columns map to x and rows to y, so an item at row 2, column 1 that spans three rows and
    // three columns reads as QRect(1, 2, 3, 3).
    return QRect(column, row, columnSpan, rowSpan);
}

// Finds the layout item that wraps the widget and leaves the rest to the other overload; itemAt()
// is asked only with a valid index.
QRect cellsOf(QGridLayout *layout, QWidget *widget)
{
    const int index = layout->indexOf(widget);
    return index < 0 ? QRect() : cellsOf(layout, layout->itemAt(index));
}

QWidget *fixedWidget(QWidget *parent, int width, int height)
{
    auto *widget = new QWidget(parent);
    // A fixed size sets minimum and maximum alike, so the cell sizes in the tests follow from
    // these numbers and not from fonts or the style.
    widget->setFixedSize(width, height);
    return widget;
}

// A grid of three columns 40, 60 and 20 pixels wide and two rows 10 and 30
// high, without gaps, laid out at its size hint.
void fillMeasuredGrid(WGrid &grid)
{
    QGridLayout *layout = grid.getGridLayout();
    layout->setSpacing(0);
    grid.addWidget(fixedWidget(&grid, 40, 10), 0, 0);
    grid.addWidget(fixedWidget(&grid, 60, 10), 0, 1);
    grid.addWidget(fixedWidget(&grid, 20, 30), 1, 2);
    // The hint is 40 + 60 + 20 = 120 wide and 10 + 30 = 40 high. At exactly this size there is no
    // surplus for the layout to spread over the cells, which would change the measured widths.
    grid.resize(grid.sizeHint());
    // Lays the grid out at once, so that cell geometry can be read without showing a window.
    grid.activate();
}

bool hasGreen(const QImage &image, const QRect &area)
{
    // QRect::bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // bounds. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Only opaque pure green counts; a blended or antialiased pixel does not match.
            if (image.pixelColor(x, y) == QColor(Qt::green))
                return true;
        }
    }
    return false;
}

} // namespace

class TestGridWidgets : public QObject
{
    Q_OBJECT

private slots:
    void baseGridAnswersInertly();
    void gridLayoutFindsItsWidgets();
    void newGrid2AndItsBlock();
    void spacerMovesPastTheBlock();
    void emptyRowsKeepTheirHeight();
    void spacerStretchFollowsItsDirections_data();
    void spacerStretchFollowsItsDirections();
    void stretchBeyondTheLayout();
    void reports();
    void properties();
    void cellsOfAWidget();
    void cellsOfARectangle_data();
    void cellsOfARectangle();
    void rowColSpacing();
    void dragsOfTextOnly_data();
    void dragsOfTextOnly();
    void cellMarkers();
    void toggleZ();
    void formGridAndGroupFrame();
};

void TestGridWidgets::baseGridAnswersInertly()
{
    // The base grid has no layout of its own, so every query has to answer with a neutral value:
    // -1 for numbers, null for pointers and rectangles, an empty string for reports.
    WBaseGrid grid(nullptr, QStringLiteral("base"), QStringLiteral("baseLayout"));
    QCOMPARE(grid.objectName(), QStringLiteral("base"));
    QVERIFY(!grid.getDebug());
    QVERIFY(!grid.getGridLayout());
    QCOMPARE(grid.getNumCols(), -1);
    QCOMPARE(grid.getNumRows(), -1);
    QCOMPARE(grid.spacing(), -1);
    QCOMPARE(grid.rowStretch(0), -1);
    QCOMPARE(grid.columnMinimumWidth(0), -1);
    QVERIFY(!grid.hasSpacer());
    QVERIFY(grid.cellRect(0, 0).isNull());
    QLabel label(&grid);
    int row = 7;
    int column = 7;
    QVERIFY(!grid.findWidget(&label, row, column));
    int toRow = 0;
    int toCol = 0;
    QVERIFY(!grid.getGridInfo(&label, row, toRow, column, toCol));
    QVERIFY(!grid.getGridInfo(QRect(0, 0, 10, 10), row, toRow, column, toCol));
    QCOMPARE(grid.getColWidths(), QString());
    QCOMPARE(grid.property("numCols").toInt(), -1);
    QCOMPARE(grid.property("contentsMargins").toString(), QString());
    QCOMPARE(grid.property("spacer").toBool(), false);
    // Colours are reported by name and compared with the widget's own palette, so the result does
    // not depend on the desktop's colours.
    QCOMPARE(grid.property("paletteBackgroundColor").toString(),
             grid.palette().color(grid.backgroundRole()).name());
    // A spacer handed to a grid without a layout is not kept.
    grid.addSpacerItem(new QSpacerItem(0, 0), 0, 0);
    // A caller cannot count on the base grid holding the spacer it was handed; asking for it gives
    // null.
    QVERIFY(!grid.getSpacerItem());
    QCOMPARE(grid.lastUsedRow(), -1);
}

void TestGridWidgets::gridLayoutFindsItsWidgets()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    QCOMPARE(grid.getGridLayout()->objectName(), QStringLiteral("gLayout"));
    QCOMPARE(grid.getContentsMarginsQStr(), QStringLiteral("left=0 top=0 right=0 bottom=0"));
    auto *inside = new QLabel(&grid);
    QLabel outside;
    // The arguments are first row, last row, first column, last column, so this widget fills rows
    // 1 to 2 and columns 3 to 5.
    grid.addMultiCellWidget(inside, 1, 2, 3, 5);
    int row = -1;
    int column = -1;
    QVERIFY(grid.findWidget(inside, row, column));
    // For a widget that spans cells, findWidget() gives the top left one: row 1, column 3, written
    // here as a point with the column first.
    QCOMPARE(QPoint(column, row), QPoint(3, 1));
    QVERIFY(!grid.findWidget(&outside, row, column));
    QVERIFY(!grid.findWidget(nullptr, row, column));
    grid.remove(inside);
    // The label is still a child of the grid after its removal, so the lookup has to go by the
    // layout and not by parentage.
    QVERIFY(!grid.findWidget(inside, row, column));
}

void TestGridWidgets::newGrid2AndItsBlock()
{
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    // An empty block starts with its minimum far above its maximum, so the first widget narrows it
    // from both sides: rows 2 to 4 bring the minimum down to 2 and the maximum up to 4. Code that
    // reads the block must expect this inverted state.
    QCOMPARE(grid.getMinRow(), 16777215);
    QCOMPARE(grid.getMaxRow(), 0);
    QCOMPARE(grid.getMinCol(), 16777215);
    QCOMPARE(grid.getMaxCol(), 0);
    QCOMPARE(grid.getSpacerRow(), -1);
    QCOMPARE(grid.getSpacerCol(), -1);
    QVERIFY(!grid.hasSpacer());
    QCOMPARE(grid.getSpacerItemControlTypes(), -1);
    QVERIFY(grid.acceptDrops());

    auto *w = new QLabel(&grid);
    grid.addMultiCellWidget(w, 2, 4, 1, 3);
    QCOMPARE(grid.getMinRow(), 2);
    QCOMPARE(grid.getMaxRow(), 4);
    QCOMPARE(grid.getMinCol(), 1);
    QCOMPARE(grid.getMaxCol(), 3);
    QCOMPARE(cellsOf(grid.getGridLayout(), w), QRect(1, 2, 3, 3));

    // Items count as well; taking widgets out never shrinks the block.
    grid.addItem(new QSpacerItem(1, 1), 6, 0);
    grid.remove(w);
    // The item at row 6, column 0 raised the last row from 4 to 6 and lowered the first column
    // from 1 to 0. Column 3 came from the widget that is now gone, yet it is still recorded.
    QCOMPARE(grid.getMaxRow(), 6);
    QCOMPARE(grid.getMinCol(), 0);
    QCOMPARE(grid.getMaxCol(), 3);
    // The last used row and column follow the recorded block, so they too may point to cells that
    // have been emptied.
    QCOMPARE(grid.lastUsedRow(), 6);
    QCOMPARE(grid.lastUsedColumn(), 3);
}

// Rows that no widget covers, above the last covered one, keep the
// empty-row height; a covered row, also one a widget only spans, has no
// minimum of the grid's, so that the spanning widget can take its height.
void TestGridWidgets::emptyRowsKeepTheirHeight()
{
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    QGridLayout *layout = grid.getGridLayout();
    // Joins the minimum height of every row into one string, so that a single comparison covers
    // them all. QGridLayout never drops rows, so four entries remain even after the widgets in the
    // lower rows are taken out.
    const auto minimums = [layout] {
        QString text;
        for (int row = 0; row < layout->rowCount(); ++row)
            text += QStringLiteral("%1 ").arg(layout->rowMinimumHeight(row));
        return text.trimmed();
    };
    auto *top = new QLabel(&grid);
    auto *bottom = new QLabel(&grid);
    auto *tall = new QLabel(&grid);
    // Off by default: the rows between collapse.
    grid.addWidget(top, 0, 0);
    grid.addWidget(bottom, 3, 0);
    QCOMPARE(minimums(), QStringLiteral("0 0 0 0"));
    grid.remove(top);
    grid.remove(bottom);

    // The height is set before the widgets are added again; the minimums asserted below appear as
    // the grid's contents change.
    grid.setEmptyRowHeight(12);
    grid.addWidget(top, 0, 0);
    grid.addWidget(bottom, 3, 0);
    // Rows 1 and 2 lie between the widgets in rows 0 and 3, so both get 12. The covered rows
    // themselves stay at 0.
    QCOMPARE(minimums(), QStringLiteral("0 12 12 0"));
    // Rows 1 and 2 now count as covered, although the widget stands in column 1 and their cells in
    // column 0 are still empty.
    grid.addMultiCellWidget(tall, 1, 2, 1, 1);
    QCOMPARE(minimums(), QStringLiteral("0 0 0 0"));
    // Added again elsewhere, it moves: it covers its new rows alone.
    grid.addMultiCellWidget(tall, 2, 2, 1, 1);
    // The widget now covers row 2 alone, so row 1 is empty again and gets its 12 back.
    QCOMPARE(minimums(), QStringLiteral("0 12 0 0"));
    grid.remove(tall);
    QCOMPARE(minimums(), QStringLiteral("0 12 12 0"));
    // Nothing below the gap: the rows are no longer between widgets.
    grid.remove(bottom);
    // Only the widget in row 0 is left, which makes row 0 the last covered one; rows 1 to 3 lie
    // below it and lose their minimum.
    QCOMPARE(minimums(), QStringLiteral("0 0 0 0"));
    grid.addWidget(bottom, 3, 0);
    QCOMPARE(minimums(), QStringLiteral("0 12 12 0"));
    // A widget that is not in the grid changes nothing.
    QLabel stranger;
    grid.remove(&stranger);
    QCOMPARE(minimums(), QStringLiteral("0 12 12 0"));
}

void TestGridWidgets::spacerMovesPastTheBlock()
{
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    QGridLayout *layout = grid.getGridLayout();
    grid.addMultiCellWidget(new QLabel(&grid), 2, 4, 1, 3);

    auto *spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The spacer goes to the cell asked for or to the first one past the block, whichever is
    // further out, for row and column separately. The block ends at row 4 and column 3, so a
    // request for (0, 0) lands in row 5, column 4.
    grid.addSpacerItem(spacer, 0, 0);
    QVERIFY(grid.hasSpacer());
    QCOMPARE(grid.getSpacerItem(), spacer);
    QCOMPARE(QPoint(grid.getSpacerCol(), grid.getSpacerRow()), QPoint(4, 5));
    QCOMPARE(cellsOf(layout, spacer), QRect(4, 5, 1, 1));
    QCOMPARE(grid.rowStretch(5), 255);
    QCOMPARE(grid.colStretch(4), 255);
    // One entry per row of the layout, each followed by a colon: rows 0 to 4 have no stretch and
    // the spacer's row 5 has 255.
    QCOMPARE(grid.getRowStretch(), QStringLiteral("0:0:0:0:0:255:"));
    QCOMPARE(grid.getColStretch(), QStringLiteral("0:0:0:0:255:"));

    // A widget on the spacer's row pushes it down; the old row loses its
    // stretch.
    grid.addWidget(new QLabel(&grid), 6, 0);
    // The block now ends at row 6, so the spacer goes to row 7. Its last column is still 3, so the
    // spacer stays in column 4.
    QCOMPARE(QPoint(grid.getSpacerCol(), grid.getSpacerRow()), QPoint(4, 7));
    QCOMPARE(cellsOf(layout, spacer), QRect(4, 7, 1, 1));
    QCOMPARE(grid.rowStretch(5), 0);
    QCOMPARE(grid.rowStretch(7), 255);
    QCOMPARE(grid.colStretch(4), 255);

    // A block further right moves it right; a cell further in than asked
    // is never taken.
    grid.addWidget(new QLabel(&grid), 0, 9);
    // Column 9 is now the last one used, which puts the spacer in column 10, while row 7 is
    // unaffected by a widget in row 0.
    QCOMPARE(QPoint(grid.getSpacerCol(), grid.getSpacerRow()), QPoint(10, 7));
    QCOMPARE(grid.colStretch(4), 0);
    QCOMPARE(grid.colStretch(10), 255);
    QCOMPARE(grid.getMaxCol(), 9); // the spacer is no part of the block

    // A new spacer replaces the old one at its own cell when that lies
    // further out.
    auto *second = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid.addSpacerItem(second, 12, 11);
    // Past the block would be row 7, column 10; the request for row 12, column 11 lies further out
    // in both directions and is taken as it is.
    QCOMPARE(QPoint(grid.getSpacerCol(), grid.getSpacerRow()), QPoint(11, 12));
    // The pointer is only compared with the items in the layout and not dereferenced, so asking
    // after the deletion is allowed.
    QCOMPARE(layout->indexOf(spacer), -1); // deleted with its removal
    QCOMPARE(grid.rowStretch(7), 0);
    QCOMPARE(grid.colStretch(10), 0);
    QCOMPARE(grid.rowStretch(12), 255);
    // The second spacer does not expand vertically, so its column gets no stretch, while its row
    // gets 255 for the horizontal direction.
    QCOMPARE(grid.colStretch(11), 0);

    grid.removeSpacerItem();
    QVERIFY(!grid.hasSpacer());
    QCOMPARE(grid.getSpacerRow(), -1);
    QCOMPARE(grid.getSpacerCol(), -1);
    // Removal has to take the stretch back as well, or the emptied row would go on claiming the
    // spare height.
    QCOMPARE(grid.rowStretch(12), 0);
    QCOMPARE(layout->indexOf(second), -1);
    grid.removeSpacerItem(); // none left: nothing happens
}

void TestGridWidgets::spacerStretchFollowsItsDirections_data()
{
    // Covers the four combinations of directions, so that a mix-up of row and column shows in the
    // first two rows, where the two results differ.
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("rowStretch");
    QTest::addColumn<int>("columnStretch");
    // A horizontally expanding spacer stretches its row, a vertical one its
    // column, as the grids always did.
    QTest::newRow("horizontal") << true << false << 255 << 0;
    QTest::newRow("vertical") << false << true << 0 << 255;
    QTest::newRow("both") << true << true << 255 << 255;
    QTest::newRow("neither") << false << false << 0 << 0;
}

void TestGridWidgets::spacerStretchFollowsItsDirections()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(int, rowStretch);
    QFETCH(int, columnStretch);
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    // One widget in cell (1, 1) ends the block there, so the spacer asked for at (0, 0) lands in
    // row 2, column 2.
    grid.addWidget(new QLabel(&grid), 1, 1);
    grid.addSpacerItem(new QSpacerItem(0, 0,
                                       horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                       vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed),
                       0, 0);
    QCOMPARE(QPoint(grid.getSpacerCol(), grid.getSpacerRow()), QPoint(2, 2));
    QCOMPARE(grid.rowStretch(2), rowStretch);
    QCOMPARE(grid.colStretch(2), columnStretch);
    // The control type does not depend on the size policies: it is the default type in all four
    // rows. Without a spacer the same call gives -1.
    QCOMPARE(grid.getSpacerItemControlTypes(), int(QSizePolicy::DefaultType));
}

void TestGridWidgets::stretchBeyondTheLayout()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    // This widget makes the layout two rows high and three columns wide, so the last valid indexes
    // are row 1 and column 2.
    grid.addWidget(new QLabel(&grid), 1, 2);
    grid.setRowStretch(1, 4);
    grid.setColumnStretch(2, 6);
    QCOMPARE(grid.rowStretch(1), 4);
    QCOMPARE(grid.colStretch(2), 6);
    // An index past the layout gives -1, which a caller can tell apart from 0, the stretch of an
    // existing row without any.
    QCOMPARE(grid.rowStretch(2), -1);
    QCOMPARE(grid.colStretch(3), -1);
    grid.setRowMinimumHeight(0, 12);
    grid.setColumnMinimumWidth(1, 14);
    QCOMPARE(grid.rowMinimumHeight(0), 12);
    QCOMPARE(grid.columnMinimumWidth(1), 14);
}

void TestGridWidgets::reports()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    fillMeasuredGrid(grid);
    // Each entry ends with a space, also the last one, so a tool that splits the text gets an
    // empty part at the end. The widths are those of the laid out cells.
    QCOMPARE(grid.getColWidths(), QStringLiteral("c0=40 c1=60 c2=20 "));
    QCOMPARE(grid.getRowHeights(), QStringLiteral("r0=10 r1=30 "));
    grid.setColumnStretch(1, 5);
    grid.setRowStretch(0, 2);
    QCOMPARE(grid.getColWeights(), QStringLiteral("c0=0 c1=5 c2=0 "));
    QCOMPARE(grid.getRowWeights(), QStringLiteral("r0=2 r1=0 "));
    grid.setColumnMinimumWidth(2, 7);
    grid.setRowMinimumHeight(1, 9);
    QCOMPARE(grid.getColMinWidths(), QStringLiteral("c0=0 c1=0 c2=7 "));
    QCOMPARE(grid.getRowMinHeights(), QStringLiteral("r0=0 r1=9 "));
    // Four different numbers, so that two swapped sides would show in the text and in the values
    // read below.
    grid.getGridLayout()->setContentsMargins(1, 2, 3, 4);
    QCOMPARE(grid.getContentsMarginsQStr(), QStringLiteral("left=1 top=2 right=3 bottom=4"));
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    grid.getContentsMargins(left, top, right, bottom);
    QCOMPARE(QList<int>({left, top, right, bottom}), QList<int>({1, 2, 3, 4}));
}

void TestGridWidgets::properties()
{
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    fillMeasuredGrid(grid);
    grid.getGridLayout()->setHorizontalSpacing(2);
    grid.getGridLayout()->setVerticalSpacing(5);
    // The measured grid fills rows 0 to 1 and columns 0 to 2, so the spacer moves to row 2, column
    // 3. This is why four columns and three rows are reported below, while the block still ends at
    // row 1 and column 2.
    grid.addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed), 0, 0);
    QCOMPARE(grid.property("numCols").toInt(), 4);
    QCOMPARE(grid.property("numRows").toInt(), 3);
    QCOMPARE(grid.property("horizontalSpacing").toInt(), 2);
    QCOMPARE(grid.property("verticalSpacing").toInt(), 5);
    QCOMPARE(grid.property("spacer").toBool(), true);
    QCOMPARE(grid.property("minRow").toInt(), 0);
    QCOMPARE(grid.property("maxRow").toInt(), 1);
    QCOMPARE(grid.property("minCol").toInt(), 0);
    QCOMPARE(grid.property("maxCol").toInt(), 2);
    QCOMPARE(grid.property("spacerRow").toInt(), 2);
    QCOMPARE(grid.property("spacerCol").toInt(), 3);
    QCOMPARE(grid.property("spacerItemControlTypes").toInt(), int(QSizePolicy::DefaultType));
    // Property names are matched letter for letter, so a reader has to use exactly this spelling.
    // The spacer expands only horizontally, which stretches its row 2 and leaves all four columns
    // at 0.
    QCOMPARE(grid.property("rowStrech").toString(), QStringLiteral("0:0:255:"));
    QCOMPARE(grid.property("colStretch").toString(), QStringLiteral("0:0:0:0:"));
    // A palette of its own moves the grid away from the default colours, so a property that
    // reported those would fail the comparisons.
    grid.setPalette(QPalette(Qt::red, Qt::blue));
    QCOMPARE(grid.property("paletteForegroundColor").toString(),
             grid.palette().color(grid.foregroundRole()).name());
    QCOMPARE(grid.property("paletteBackgroundColor").toString(),
             grid.palette().color(grid.backgroundRole()).name());
    // The layout reports as properties are those of the base grid, which
    // has none; the tools read them through the reporter functions.
    QCOMPARE(grid.property("colWidths").toString(), QString());
    // The spacer's column counts as a fourth one, and with a spacer of size 0 it has no width.
    QCOMPARE(grid.getColWidths(), QStringLiteral("c0=40 c1=60 c2=20 c3=0 "));
}

void TestGridWidgets::cellsOfAWidget()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    grid.getGridLayout()->setSpacing(0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            grid.addWidget(fixedWidget(&grid, 20, 10), row, column);
    }
    // A plain QWidget has no size hint, so laying it over the filled cells leaves them at 20 x 10.
    // The grid layout permits such overlaps.
    auto *wide = new QWidget(&grid);
    grid.addMultiCellWidget(wide, 1, 2, 1, 3);
    grid.resize(grid.sizeHint());
    grid.activate();
    int fromRow = -1;
    int toRow = -1;
    int fromCol = -1;
    int toCol = -1;
    QVERIFY(grid.getGridInfo(wide, fromRow, toRow, fromCol, toCol));
    // The order is first row, last row, first column, last column, which matches the arguments the
    // widget was added with.
    QCOMPARE(QList<int>({fromRow, toRow, fromCol, toCol}), QList<int>({1, 2, 1, 3}));
    QLabel stranger;
    // A widget that was never added gives false, so the four numbers must not be used unless the
    // result has been checked.
    QVERIFY(!grid.getGridInfo(&stranger, fromRow, toRow, fromCol, toCol));
}

void TestGridWidgets::cellsOfARectangle_data()
{
    // A grid of 3 columns of 20 and 2 rows of 10 pixels, at (0, 0).
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QList<int>>("cells"); // fromRow, toRow, fromCol, toCol
    // Columns cover x 0 to 19, 20 to 39 and 40 to 59, rows y 0 to 9 and 10 to 19. This rectangle
    // covers x 25 to 29 and y 2 to 6, hence column 1 and row 0.
    QTest::newRow("one cell") << QRect(25, 2, 5, 5) << true << QList<int>{0, 0, 1, 1};
    // x 5 to 34 touches columns 0 and 1, y 5 to 14 touches rows 0 and 1; a cell that is only
    // partly covered counts in full.
    QTest::newRow("a block") << QRect(5, 5, 30, 10) << true << QList<int>{0, 1, 0, 1};
    // A rectangle that sticks out on every side but overlaps the grid is cut down to the cells
    // that exist.
    QTest::newRow("everything") << QRect(-5, -5, 100, 100) << true << QList<int>{0, 1, 0, 2};
    // Entirely past the last column the answer is the column count, here 3, one more than the last
    // valid index. The rectangle still counts as found, so callers must check the range before
    // they use the numbers as indexes.
    QTest::newRow("right of the last column")
        << QRect(200, 2, 10, 5) << true << QList<int>{0, 0, 3, 3};
    QTest::newRow("below the last row") << QRect(25, 50, 5, 5) << true << QList<int>{2, 2, 1, 1};
    // Entirely before the first column the answer is -1 for both ends, while the row is found as
    // usual: y 12 to 16 lies in row 1.
    QTest::newRow("left of the first column")
        << QRect(-50, 12, 10, 5) << true << QList<int>{1, 1, -1, -1};
    QTest::newRow("above the first row")
        << QRect(45, -30, 5, 5) << true << QList<int>{-1, -1, 2, 2};
    // The two directions are worked out separately, so both can lie outside at once: row 2 and
    // column 3 are each one past the end.
    QTest::newRow("below and right") << QRect(90, 90, 5, 5) << true << QList<int>{2, 2, 3, 3};
}

void TestGridWidgets::cellsOfARectangle()
{
    QFETCH(QRect, rect);
    QFETCH(bool, found);
    QFETCH(QList<int>, cells);
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    grid.getGridLayout()->setSpacing(0);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            grid.addWidget(fixedWidget(&grid, 20, 10), row, column);
    }
    grid.resize(grid.sizeHint());
    grid.activate();
    // cellRect() takes the row first, whereas the rectangle starts with x: column 2 begins at 40
    // and row 1 at 10. This also confirms the geometry that the data rows rely on.
    QCOMPARE(grid.cellRect(1, 2), QRect(40, 10, 20, 10));
    // 9 is not an expected result in any data row, so a number left unwritten would show.
    int fromRow = 9;
    int toRow = 9;
    int fromCol = 9;
    int toCol = 9;
    QCOMPARE(grid.getGridInfo(rect, fromRow, toRow, fromCol, toCol), found);
    QCOMPARE(QList<int>({fromRow, toRow, fromCol, toCol}), cells);
}

void TestGridWidgets::rowColSpacing()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    grid.addWidget(new QLabel(&grid), 2, 3);
    // The first number goes to the rows as minimum height, the second to the columns as minimum
    // width. The single widget at row 2, column 3 makes three rows and four columns, and the empty
    // ones are set as well.
    grid.setRowColSpacing(17, 11);
    QCOMPARE(grid.getRowMinHeights(), QStringLiteral("r0=17 r1=17 r2=17 "));
    QCOMPARE(grid.getColMinWidths(), QStringLiteral("c0=11 c1=11 c2=11 c3=11 "));
}

void TestGridWidgets::dragsOfTextOnly_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text") << true << true;
    QTest::newRow("an image only") << false << false;
}

void TestGridWidgets::dragsOfTextOnly()
{
    QFETCH(bool, text);
    QFETCH(bool, accepted);
    WGrid2 grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    QMimeData data;
    if (text)
        data.setText(QStringLiteral("dragged"));
    else
        data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    // The event only points to the mime data, so the data has to live until the event has been
    // handled.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as refused, so that an accepted state afterwards can only come from the
    // grid.
    enter.setAccepted(false);
    QApplication::sendEvent(&grid, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (accepted)
        QCOMPARE(enter.dropAction(), Qt::CopyAction);

    if (!accepted)
        return; // no drop follows a refused drag
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // As with the drag, acceptance has to come from the grid's own handling of the drop.
    drop.setAccepted(false);
    QApplication::sendEvent(&grid, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}

void TestGridWidgets::cellMarkers()
{
    QWidget top;
    // The grid is a child inside a shown window, so that the refresh done when the markers are
    // switched can be checked on the window too.
    auto *grid = new WGrid(&top, QStringLiteral("g"), QStringLiteral("gLayout"));
    grid->getGridLayout()->setSpacing(4);
    grid->addWidget(fixedWidget(grid, 20, 20), 0, 0);
    grid->addWidget(fixedWidget(grid, 20, 20), 1, 1);
    grid->resize(grid->sizeHint());
    top.resize(grid->size());
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The empty cell (0, 1) shows the marker's fill while markers are on.
    const QRect empty = grid->cellRect(0, 1).adjusted(2, 2, -2, -2);
    // With cells of 20 and a gap of 4, cell (0, 1) starts at x = 24; two pixels off each side
    // leave (26, 2) sized 16 x 16. The check before switching on makes sure that the green seen
    // later comes from the markers.
    QVERIFY(!hasGreen(grid->grab().toImage(), empty));
    grid->doDebugOn();
    QVERIFY(grid->getDebug());
    QVERIFY(top.isVisible()); // shown again after the refresh
    QVERIFY(hasGreen(grid->grab().toImage(), empty));
    grid->doDebugOff();
    QVERIFY(!grid->getDebug());
    // Switching off has to repaint as well, or the old markers would stay on the screen.
    QVERIFY(!hasGreen(grid->grab().toImage(), empty));
}

void TestGridWidgets::toggleZ()
{
    WGrid grid(nullptr, QStringLiteral("g"), QStringLiteral("gLayout"));
    auto *child = new QLabel(&grid);
    auto *styled = new QLabel(&grid);
    auto *own = new QGraphicsBlurEffect(styled);
    // The widget takes ownership of its effect, and installing another one deletes it. A widget
    // that brings its own effect therefore has to be left out of the fading.
    styled->setGraphicsEffect(own);
    grid.addWidget(child, 0, 0);
    grid.addWidget(styled, 0, 1);
    grid.toggleZ();
    QVERIFY(grid.getDebug());
    // The first toggle turns the markers on and fades each child without an effect to half, so
    // that what lies beneath it can be seen.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(child->graphicsEffect());
    QVERIFY(fade);
    QCOMPARE(fade->opacity(), 0.5);
    QCOMPARE(styled->graphicsEffect(), own);
    grid.toggleZ();
    // The second toggle takes away the fading but leaves the markers on; the two are switched
    // separately.
    QVERIFY(grid.getDebug());
    QVERIFY(!child->graphicsEffect());
    QCOMPARE(styled->graphicsEffect(), own);
}

void TestGridWidgets::formGridAndGroupFrame()
{
    View view(nullptr);
    NodePointer form(createNode(&view, nullptr, 1, u"Form"));
    {
        // The inner scope destroys the grid while the view and the form it was given still exist.
        WFormGrid grid(nullptr, QStringLiteral("f"), QStringLiteral("fLayout"), form);
        QCOMPARE(grid.form(), form);
        QVERIFY(grid.acceptDrops());
        QCOMPARE(grid.getGridLayout()->objectName(), QStringLiteral("fLayout"));
    }
    WGroupFrame frame(nullptr, QStringLiteral("frame"), QStringLiteral("frame_WGrid"));
    QCOMPARE(frame.getGridLayout()->objectName(), QStringLiteral("frame_WGrid"));
    {
        // Created on the heap so that it can be deleted by hand while the frame that refers to it
        // lives on.
        auto *box = new QGroupBox(&frame);
        frame.setGroupBox(box);
        frame.addWidget(box, 1, 1);
        QCOMPARE(frame.groupBox(), box);
        delete box;
    }
    // The frame must not hold on to a deleted box: the getter gives null, so callers have to check
    // it.
    QVERIFY(!frame.groupBox());
}

// The test needs an application object before the first widget is constructed; QTEST_MAIN creates
// it ahead of all slots.
QTEST_MAIN(TestGridWidgets)
#include "tst_gridwidgets.moc"
