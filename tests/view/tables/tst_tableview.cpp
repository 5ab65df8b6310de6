// The table view widget, its header, its delegate and the table strategies
// on tables built through the real receiving path: clipboard texts read
// back from the clipboard, header presses and resizes through QTest on the
// real header, a grab of the viewport, strategy metrics, object names and
// test-automation properties.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../eventtext.h"
#include "../fields/fieldapp.h"
#include "../modeltester.h"
#include "common/qarecordingflag.h"
#include "config/settingsmanager.h"
#include "view/core/auivocabulary.h"
#include "view/fields/nvalue.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivatematrix.h"
#include "view/tables/tableprivatetableview.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wheaderview.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"

#include <QClipboard>
#include <QDrag>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>

namespace {

QByteArray values(int firstId, int first, int count, const QByteArray &prefix)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(firstId + i) + " {{value \"" + prefix +
                QByteArray::number(first + i) + "\"}} {}}";
    return text;
}

// Table 20 with three Edit columns A (21), B (31) and C (41) whose Values
// hold their program row: "a12" is row 12 of column A.
QByteArray table(const QByteArray &attributes, int first, int count,
                 const QByteArray &secondDecoration = "{Edit 32 {{width \"6\"}} {}}",
                 const QByteArray &firstColumn = QByteArray())
{
    return "{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"30\"}"
           "{gridHeight \"12\"}" +
           attributes + "} {{TableColumn 21 {{colName \"a\"}{text \"A\"}" + firstColumn +
           "} {{Edit 22 {{width \"6\"}} {}}{ValueList 23 {} {" + values(100, first, count, "a") +
           "}}}}{TableColumn 31 {{colName \"b\"}{text \"B\"}} {" + secondDecoration +
           "{ValueList 33 {} {" + values(200, first, count, "b") +
           "}}}}{TableColumn 41 {{colName \"c\"}{text \"C\"}} {{Edit 42 {{width \"6\"}} {}}"
           "{ValueList 43 {} {" +
           values(300, first, count, "c") + "}}}}}}";
}

QByteArray rowModel(int size, int offset, int buffer, const QByteArray &type = "DisplayArray")
{
    return "{size \"" + QByteArray::number(size) + "\"}{offset \"" + QByteArray::number(offset) +
           "\"}{bufferSize \"" + QByteArray::number(buffer) + "\"}{pageSize \"" +
           QByteArray::number(buffer) + "\"}{currentRow \"" + QByteArray::number(offset) +
           "\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"" + type + "\"}";
}

NTable *tableOf(FieldApp &app)
{
    return dynamic_cast<NTable *>(app.node(20).get());
}

// The table view strategy, its model watched by the model tester.
TablePrivateTableView *strategyOf(FieldApp &app)
{
    NTable *owner = tableOf(app);
    auto *strategy = owner ? dynamic_cast<TablePrivateTableView *>(owner->strategy()) : nullptr;
    if (strategy)
        watchedModel(strategy->model());
    return strategy;
}

// The viewport holds 5.5 rows: the copy of the visible table takes the
// partly visible sixth row too.
// The view's own height is set so that its viewport gets height; the
// layout above takes it back only on its next pass.
void setViewportHeight(TablePrivateTableView *strategy, int height)
{
    QWidget *view = strategy->widget();
    view->resize(view->width(), view->height() + height - strategy->viewport()->height());
}

void showFiveAndAHalfRows(TablePrivateTableView *strategy)
{
    const int row = strategy->rowHeight();
    setViewportHeight(strategy, row * 5 + row / 2);
}

// The shown table tells the runtime its page; the runtime answers, and
// what was sent is forgotten.
void settle(FieldApp &app)
{
    // Hidden tables send nothing: the wait may end empty.
    const bool sent = waitUntil([&app] { return !app.session.sent.isEmpty(); }, 2000);
    Q_UNUSED(sent);
    app.order(QByteArray());
    QTest::qWait(0);
    app.session.sent.clear();
}

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void copyTexts_data();
    void copyTexts();
    void passwordColumnOffersNoCellCopies();
    void objectNamesAndQaProperties();
    void strategyMetrics();
    void rowHeightIsTheRowsOnScreen_data();
    void rowHeightIsTheRowsOnScreen();
    void currentRowRules();
    void focusOnFieldSelectsCells();
    void isCurrentCellActive_data();
    void isCurrentCellActive();
    void rowSectionsFollowTheSize();
    void runtimeOffsetMovesTheViewSilently();
    void headerDragsFollowUnmovable_data();
    void headerDragsFollowUnmovable();
    void headerResizeGoesIntoTheColumn();
    void cornerButtonCoversTheRest();
    void delegatePaintsOnlyTheBuffer();
    void imageAndTextOffsets_data();
    void imageAndTextOffsets();
    void checkBoxCellsShowTheirMark();
    void plainCellsDrawNoCheckMark();
    void svgCellAnswersItsPicture();
    void comboCellsShowTheItemText();
    void columnWalks();
    void wheelTurnsTheTablesScrollBar();
    void panGestureScrollsNothing();
    void matrixStrategy();
    void inheritedFontFollowsTheParent();
    void imageColumnSizesTheRows();
    void currentInputCellSelectionIsReversed_data();
    void currentInputCellSelectionIsReversed();
    void displayArrayEditorKeepsEachGroupsHighlight();
    void enteredCellSetsTheCursor_data();
    void enteredCellSetsTheCursor();
    void draggingEditorIsNotClosed();
};

void TestTableView::cleanup()
{
    setQARecordingFlag(false);
    WItemDelegate::openEditorIndex = QPersistentModelIndex();
    // Each case starts from the program's columns, not from the widths and
    // order an earlier case left in the settings store.
    SettingsManager::instance().remove(QStringLiteral("Forms"));
}

void TestTableView::copyTexts_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<bool>("hideSecond");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");

    const auto rows = [](int first, int end, bool hideSecond) {
        QString text;
        for (int i = first; i < end; ++i)
            text += hideSecond ? QStringLiteral("a%1\tc%1\n").arg(i)
                               : QStringLiteral("a%1\tb%1\tc%1\n").arg(i);
        return text;
    };
    QTest::newRow("visible table at offset 10: rows 10 to 15")
        << 10 << 10 << false << "table" << rows(10, 16, false);
    QTest::newRow("visible table at offset 97: rows 97 to 99")
        << 97 << 3 << false << "table" << rows(97, 100, false);
    QTest::newRow("visible table without the hidden column")
        << 10 << 10 << true << "table" << rows(10, 16, true);
    QTest::newRow("row without the hidden column, no line end")
        << 10 << 10 << true << "row" << QStringLiteral("a12\tc12");
    QTest::newRow("cell, no line end") << 10 << 10 << false << "cell" << QStringLiteral("b12");
    // Every row of the model, those outside the buffer as empty lines.
    const auto column = [](int first, int end) {
        QString text;
        for (int i = 0; i < 100; ++i)
            text += (i >= first && i < end ? QStringLiteral("b%1").arg(i) : QString()) +
                    QLatin1Char('\n');
        return text;
    };
    QTest::newRow("visible column: every row of the model")
        << 10 << 10 << false << "column" << column(10, 20);
    QTest::newRow("visible column at offset 97") << 97 << 3 << false << "column" << column(97, 100);
}

void TestTableView::copyTexts()
{
    QFETCH(int, offset);
    QFETCH(int, buffer);
    QFETCH(bool, hideSecond);
    QFETCH(QString, entry);
    QFETCH(QString, expected);

    FieldApp app(table(rowModel(100, offset, buffer), offset, buffer));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->widget()->isVisible());
    if (hideSecond) {
        app.order("{un 31 {{hidden \"1\"}}}");
        QTRY_VERIFY(strategy->isColumnHidden(1));
    }
    QTRY_COMPARE(
        strategy->model()->data(strategy->model()->index(offset, 0), Qt::DisplayRole).toString(),
        QStringLiteral("a%1").arg(offset));
    showFiveAndAHalfRows(strategy);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Through the menu entries, as the user picks them.
    QMenu menu;
    strategy->contextIndexField = strategy->model()->index(std::min(offset + 2, 99), 1);
    strategy->addCopyActions(&menu);
    const QList<QAction *> actions = menu.actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Copy Cell"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Copy Visible Column"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Copy Row"));
    QCOMPARE(actions.at(3)->text(), QStringLiteral("Copy Visible Table"));
    const int pick = entry == QLatin1String("cell")     ? 0
                     : entry == QLatin1String("column") ? 1
                     : entry == QLatin1String("row")    ? 2
                                                        : 3;
    strategy->handleCopyAction(actions.at(pick));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // The entries and the context cell are gone after the choice.
    QVERIFY(!strategy->copyCellAction());
    QVERIFY(!strategy->contextIndex().isValid());
}

void TestTableView::passwordColumnOffersNoCellCopies()
{
    FieldApp app(table(rowModel(20, 0, 5), 0, 5, "{Edit 32 {{isPassword \"1\"}} {}}"));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QVERIFY(strategy->isPasswordColumn(1));
    QVERIFY(!strategy->isPasswordColumn(0));
    // A column that does not exist counts as a password column.
    QVERIFY(strategy->isPasswordColumn(7));
    for (int column : {0, 1, 7}) {
        QMenu menu;
        menu.addAction(QStringLiteral("accept"));
        strategy->contextIndexField = strategy->model()->index(1, column);
        strategy->addCopyActions(&menu);
        // A separator after the dialog's entries, then the four copies.
        QCOMPARE(menu.actions().size(), 6);
        QVERIFY(menu.actions().at(1)->isSeparator());
        const bool allowed = column == 0;
        QCOMPARE(menu.actions().at(2)->isEnabled(), allowed);
        QCOMPARE(menu.actions().at(3)->isEnabled(), allowed);
        QVERIFY(menu.actions().at(4)->isEnabled());
        QVERIFY(menu.actions().at(5)->isEnabled());
        strategy->handleCopyAction(nullptr);
    }
}

void TestTableView::objectNamesAndQaProperties()
{
    FieldApp app(table(rowModel(100, 10, 10), 10, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    const QString name = view->objectName();
    QVERIFY(!name.isEmpty());
    QCOMPARE(strategy->model()->objectName(), name + QLatin1String("_model"));
    QCOMPARE(strategy->scrollBar()->objectName(), name + QLatin1String("_ScrollBar"));
    QCOMPARE(strategy->headerView()->objectName(), name + QLatin1String("_HHEADER"));
    QCOMPARE(view->verticalHeader()->objectName(), name + QLatin1String("_VHEADER"));
    QCOMPARE(view->viewport()->objectName(), name + QLatin1String("_VIEWPORT"));
    QCOMPARE(view->horizontalScrollBar()->objectName(), name + QLatin1String("_HSCROLL"));
    auto *header = qobject_cast<WHeaderView *>(strategy->headerView());
    QVERIFY(header);
    QCOMPARE(header->cornerButton()->objectName(), name + QLatin1String("_HHEADER_RIGHTCORNER"));
    auto *proxy = view->findChild<QWidget *>(name + QLatin1String("_View"));
    QVERIFY(proxy && proxy->isHidden());
    QCOMPARE(proxy->property("width").toInt(), view->width());
    QCOMPARE(proxy->property("height").toInt(), view->height());
    QVERIFY(view->findChild<QWidget *>(name + QLatin1String("_HBox")));
    QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    QVERIFY(qobject_cast<WScrollBar *>(view->QTableView::verticalScrollBar()));
    QCOMPARE(view->QTableView::verticalScrollBar(), strategy->scrollBar());
    QVERIFY(qobject_cast<WBlockedItemSelectionModel *>(view->selectionModel()));
    // The widgets mapped to the node: view, own scroll bar, header.
    QCOMPARE(strategy->widgets(),
             (QList<QWidget *>{view, strategy->scrollBar(), strategy->headerView()}));

    // The sixteen read-only properties, read back by name.
    QTRY_COMPARE(view->property("currRow").toInt(), 11);
    QCOMPARE(view->property("currCol").toInt(), 1);
    QCOMPARE(view->property("visiblePageSize").toInt(), strategy->fittingRowCount());
    QCOMPARE(view->property("numRows").toInt(), strategy->fittingRowCount() + 1);
    QCOMPARE(view->property("showGrid").toBool(), view->showGrid());
    QCOMPARE(view->property("paletteForegroundColor").toString(),
             view->palette().color(view->foregroundRole()).name());
    QCOMPARE(view->property("paletteBackgroundColor").toString(),
             view->palette().color(view->backgroundRole()).name());
    QCOMPARE(view->property("paletteHighLightColor").toString(),
             view->palette().color(QPalette::Highlight).name());
    QCOMPARE(view->property("sortIndicatorSection").toInt(), header->sortIndicatorSection());
    QCOMPARE(view->property("sortIndicatorOrder").toInt(), int(header->sortIndicatorOrder()));
    QCOMPARE(view->property("sortIndicatorShown").toBool(), header->isSortIndicatorShown());
    QCOMPARE(view->property("verticalOffset").toInt(), view->verticalHeader()->offset());
    QCOMPARE(view->property("rowHeight0").toInt(), view->rowHeight(0));
    QCOMPARE(view->property("defaultVerticalSectionSize").toInt(), strategy->rowHeight());
    QCOMPARE(view->property("postedMouseReleaseEventsCount").toInt(), 0);
    QCOMPARE(view->property("gridColor").toString(), view->gridLineColor().name());
    QCOMPARE(view->property("gridColor").toString().size(), 7);
    // Test automation reads them and writes none.
    const QMetaObject *meta = &WTableView::staticMetaObject;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        QVERIFY2(!meta->property(i).isWritable(), meta->property(i).name());
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 16);
    QVERIFY(!view->setProperty("postedMouseReleaseEventsCount", 5));
    QCOMPARE(view->property("postedMouseReleaseEventsCount").toInt(), 0);
}

// The row height the table counts with (for its minimum, its pixel height
// and the page it asks for) is the height of the rows it shows: once built,
// with a column whose cells are taller than the others, and after the
// runtime changes its font or style.
void TestTableView::rowHeightIsTheRowsOnScreen_data()
{
    QTest::addColumn<QByteArray>("secondDecoration");
    QTest::addColumn<QByteArray>("update");

    const QByteArray edit = "{Edit 32 {{width \"6\"}} {}}";
    QTest::newRow("built") << edit << QByteArray();
    QTest::newRow("a taller column among lower ones")
        << QByteArray("{TextEdit 32 {{width \"6\"}{height \"2\"}} {}}") << QByteArray();
    QTest::newRow("font pitch changed") << edit << QByteArray("{un 20 {{fontPitch \"fixed\"}}}");
    QTest::newRow("style with a larger font")
        << edit
        << QByteArray("{an 0 StyleList 90 {} {{Style 91 {{name \"Table.big\"}} {{StyleAttribute "
                      "92 {{name \"fontSize\"}{value \"20pt\"}} {}}}}}}{un 20 {{style \"big\"}}}");
}

void TestTableView::rowHeightIsTheRowsOnScreen()
{
    QFETCH(QByteArray, secondDecoration);
    QFETCH(QByteArray, update);
    FieldApp app(table(rowModel(100, 0, 10), 0, 10, secondDecoration));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->widget()->isVisible());
    settle(app);
    if (!update.isEmpty()) {
        app.order(update);
        settle(app);
    }
    NTable *owner = tableOf(app);
    WTableView *view = strategy->tableView();
    const int shown = view->visualRect(strategy->model()->index(0, 0)).height();
    QVERIFY2(shown > NTable::MinimumRowHeight, qPrintable(QString::number(shown)));
    QCOMPARE(view->rowHeight(0), shown);
    QCOMPARE(owner->rowHeight(), shown);
    QCOMPARE(owner->pixelHeight(), strategy->extraHeight() + 10 * shown);
}

void TestTableView::strategyMetrics()
{
    FieldApp app(table(rowModel(100, 0, 10), 0, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->widget()->isVisible());
    QCOMPARE(strategy->viewKind(), 0);
    QVERIFY(strategy->isItemView() && strategy->hasColumns() && !strategy->isMatrix());
    // 95 pixels of 20-pixel rows: four whole rows.
    strategy->tableView()->verticalHeader()->setDefaultSectionSize(20);
    setViewportHeight(strategy, 95);
    QCOMPARE(strategy->viewportHeight(), 95);
    QCOMPARE(strategy->fittingRowCount(), 4);
    // The default row height is only raised.
    strategy->setMinimumRowHeight(15);
    QCOMPARE(strategy->rowHeight(), 20);
    strategy->setMinimumRowHeight(24);
    QCOMPARE(strategy->rowHeight(), 24);
    // A hidden own scroll bar: the width is the frame alone.
    strategy->scrollBar()->hide();
    QCOMPARE(strategy->verticalScrollBarWidth(), 0);
    QCOMPARE(strategy->extraWidth(), 2 * strategy->frameWidth());
    strategy->scrollBar()->show();
    QVERIFY(strategy->verticalScrollBarWidth() > 0);
    // The minimum: ten pixels wide, one row plus header, frame and
    // horizontal scroll bar high.
    NTable *owner = tableOf(app);
    const QSize minimum = strategy->minimumSize();
    QCOMPARE(minimum.width(), 10);
    QCOMPARE(minimum.height(),
             strategy->extraHeight() + strategy->horizontalScrollBarHeight() + owner->rowHeight());
    QCOMPARE(strategy->tableView()->minimumSizeHint(), minimum);
    // The preferred sizes are cached until the columns are applied again.
    const int width = strategy->preferredWidth();
    strategy->cachedPreferredWidth = 4321;
    QCOMPARE(strategy->preferredWidth(), 4321);
    QCOMPARE(strategy->tableView()->sizeHint().width(), 4321);
    strategy->applyColumns();
    QCOMPARE(strategy->preferredWidth(), width);
}

void TestTableView::currentRowRules()
{
    for (const char *type : {"DisplayArray", "InputArray"}) {
        FieldApp app(table(rowModel(100, 10, 10, type), 10, 10));
        TablePrivateTableView *strategy = strategyOf(app);
        QVERIFY(strategy);
        QTRY_VERIFY(strategy->widget()->isVisible());
        strategy->setCurrentRow(13);
        strategy->tableView()->makeCurrent(strategy->model()->index(13, 0));
        QTRY_COMPARE(strategy->currentViewRow(), 13);
        QCOMPARE(strategy->currentPageRow(), 3);
        const QModelIndexList selected = strategy->selectionModel()->selectedIndexes();
        strategy->setCurrentRow(-1);
        if (QByteArray(type) == "InputArray") {
            // An input array keeps its selection and current cell.
            QCOMPARE(strategy->currentViewRow(), 13);
            QCOMPARE(strategy->selectionModel()->selectedIndexes(), selected);
        } else {
            QVERIFY(!strategy->currentIndex().isValid());
        }
    }
    // Current row 3 at offset 10 is clamped to -1; at offset 2 it is 1.
    FieldApp app(table(rowModel(100, 10, 10), 10, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    strategy->tableView()->makeCurrent(strategy->model()->index(3, 0));
    QCOMPARE(strategy->currentPageRow(), -1);
    app.order("{un 20 {{offset \"2\"}}}");
    QTRY_COMPARE(tableOf(app)->getOffset(), 2);
    strategy->tableView()->makeCurrent(strategy->model()->index(3, 0));
    QCOMPARE(strategy->currentPageRow(), 1);
}

void TestTableView::focusOnFieldSelectsCells()
{
    FieldApp app(table(rowModel(100, 0, 10), 0, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    view->makeCurrent(strategy->model()->index(2, 1));
    app.order("{un 20 {{focusOnField \"1\"}}}");
    strategy->setSelectionMode(QAbstractItemView::SingleSelection);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectItems);
    // The current cell alone is selected again.
    QCOMPARE(strategy->selectionModel()->selectedIndexes(),
             QModelIndexList{strategy->model()->index(2, 1)});
    app.order("{un 20 {{focusOnField \"0\"}}}");
    strategy->setSelectionMode(QAbstractItemView::SingleSelection);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestTableView::isCurrentCellActive_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("noEntry");
    QTest::addColumn<bool>("expected");

    QTest::newRow("display array, current row, any column")
        << QByteArray("DisplayArray") << true << 12 << 2 << QByteArray() << true;
    QTest::newRow("display array, other row")
        << QByteArray("DisplayArray") << true << 13 << 0 << QByteArray() << false;
    QTest::newRow("table not current")
        << QByteArray("DisplayArray") << false << 12 << 0 << QByteArray() << false;
    QTest::newRow("input, current column")
        << QByteArray("Input") << true << 12 << 0 << QByteArray() << true;
    QTest::newRow("input, other column")
        << QByteArray("Input") << true << 12 << 1 << QByteArray() << false;
    QTest::newRow("input, other column with noEntry")
        << QByteArray("Input") << true << 12 << 1 << QByteArray("{noEntry \"1\"}") << true;
    QTest::newRow("construct, other column with noEntry")
        << QByteArray("Construct") << true << 12 << 1 << QByteArray("{noEntry \"1\"}") << false;
}

void TestTableView::isCurrentCellActive()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, current);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QByteArray, noEntry);
    QFETCH(bool, expected);

    QByteArray attributes = rowModel(100, 10, 10, type);
    attributes.replace("{currentRow \"10\"}", "{currentRow \"12\"}");
    FieldApp app(table(attributes, 10, 10), current ? "{focus \"20\"}" : QByteArray());
    if (!noEntry.isEmpty())
        app.order("{un 31 {" + noEntry + "}}");
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QTRY_COMPARE(app.view()->currentNode().get() == tableOf(app), current);
    strategy->contextIndexField = strategy->model()->index(row, column);
    QCOMPARE(strategy->isCurrentCellActive(), expected);
    strategy->clearCurrent();
    QVERIFY(!strategy->isCurrentCellActive());
}

void TestTableView::rowSectionsFollowTheSize()
{
    // Buffer and page larger than the array: the rows past its end are
    // hidden sections, and show again when the array grows.
    FieldApp app(table(rowModel(5, 0, 10), 0, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    view->syncRowSections();
    QHeaderView *rows = view->verticalHeader();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rows->isSectionHidden(i), i >= 5);
    app.order("{un 20 {{size \"8\"}}}");
    QTRY_COMPARE(tableOf(app)->getSize(), 8);
    view->syncRowSections();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(rows->isSectionHidden(i), i >= 8);
}

void TestTableView::runtimeOffsetMovesTheViewSilently()
{
    FieldApp app(table(rowModel(1000, 0, 10), 0, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    settle(app);
    view->horizontalScrollBar()->setValue(0);
    strategy->setOffset(500);
    QCOMPARE(strategy->scrollBar()->value(), 500);
    QCOMPARE(view->rowAt(0), 500);
    // The view does not ask the runtime for the offset it was given.
    QTest::qWait(0);
    for (const QString &text : app.sentTexts())
        QVERIFY2(!text.contains(QLatin1String("offset")), qPrintable(text));
}

void TestTableView::headerDragsFollowUnmovable_data()
{
    QTest::addColumn<QByteArray>("tableAttribute");
    QTest::addColumn<QByteArray>("columnAttribute");
    QTest::addColumn<bool>("moves");

    QTest::newRow("movable") << QByteArray() << QByteArray() << true;
    QTest::newRow("unmovable column") << QByteArray() << QByteArray("{unmovable \"1\"}") << false;
    QTest::newRow("unmovableColumns")
        << QByteArray("{unmovableColumns \"1\"}") << QByteArray() << false;
}

void TestTableView::headerDragsFollowUnmovable()
{
    QFETCH(QByteArray, tableAttribute);
    QFETCH(QByteArray, columnAttribute);
    QFETCH(bool, moves);

    FieldApp app(table(rowModel(20, 0, 5) + tableAttribute, 0, 5, "{Edit 32 {{width \"6\"}} {}}",
                       columnAttribute));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QHeaderView *header = strategy->headerView();
    QTRY_VERIFY(header->isVisible());
    for (int i = 0; i < 3; ++i)
        header->resizeSection(i, 60);
    // Drag the first section's middle past the third.
    const int y = header->height() / 2;
    const QPoint from(30, y);
    const QPoint to(header->sectionViewportPosition(2) + 50, y);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    for (int x = from.x(); x <= to.x(); x += 10)
        QTest::mouseMove(header->viewport(), QPoint(x, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(header->visualIndex(0) != 0, moves);
    // Resizes stay the user's in every case: a press on a border.
    const int first = header->logicalIndex(0);
    const int border = header->sectionViewportPosition(header->logicalIndex(1)) - 1;
    header->viewport()->setCursor(Qt::SplitHCursor);
    header->setCursor(Qt::SplitHCursor);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(header->viewport(), QPoint(border + 25, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border + 25, y));
    QTRY_VERIFY(header->sectionSize(first) != 60);
}

void TestTableView::headerResizeGoesIntoTheColumn()
{
    FieldApp app(table(rowModel(20, 0, 5), 0, 5));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    auto *header = qobject_cast<WHeaderView *>(strategy->headerView());
    QVERIFY(header);
    QTRY_VERIFY(header->isVisible());
    settle(app);
    header->resizeSection(1, 77);
    auto *column = dynamic_cast<NTableColumn *>(app.node(31).get());
    QVERIFY(column);
    QCOMPARE(column->effectiveWidth, 77);
    QTest::qWait(0);
    // The width goes nowhere. The wider columns may bring the horizontal
    // scroll bar, on the view's next layout pass, and a row less fits: the
    // runtime hears that page size and nothing else.
    for (const QString &text : app.sentTexts())
        QVERIFY2(tellsOnlyPageSize(text.toUtf8()), qPrintable(text));
    // A silent swap reaches no slot: the columns keep their tab order.
    header->swapSectionsSilently(0, 2);
    QCOMPARE(header->visualIndex(0), 2);
}

void TestTableView::cornerButtonCoversTheRest()
{
    FieldApp app(table(rowModel(20, 0, 5), 0, 5));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    auto *header = qobject_cast<WHeaderView *>(strategy->headerView());
    QTRY_VERIFY(header && header->isVisible());
    header->window()->resize(900, 400);
    for (int i = 0; i < 3; ++i)
        header->resizeSection(i, 40);
    header->repaint();
    QVERIFY(header->width() > 120);
    QVERIFY(header->cornerButton()->isVisible());
    QCOMPARE(header->cornerButton()->geometry().left(), 120);
    QCOMPARE(header->cornerButton()->geometry().right(), header->width() + 1);
    header->setStretchLastSection(true);
    QVERIFY(header->cornerButton()->isHidden());
}

void TestTableView::delegatePaintsOnlyTheBuffer()
{
    FieldApp app(table(rowModel(100, 10, 3), 10, 3));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    QTRY_COMPARE(
        strategy->model()->data(strategy->model()->index(12, 2), Qt::DisplayRole).toString(),
        QStringLiteral("c12"));
    // What was painted is kept only while a QA recording runs.
    setQARecordingFlag(false);
    view->viewport()->grab();
    WTableModel *model = strategy->model();
    const WTableItem *shown = model->item(10, 0);
    QVERIFY(shown && shown->paintCount > 0);
    QVERIFY(shown->paintedText.isEmpty());
    setQARecordingFlag(true);
    view->viewport()->grab();
    QCOMPARE(shown->paintedText, QStringLiteral("a10"));
    // Selected cells of every row, painted into a clear picture: the rows
    // outside the buffer draw nothing at all, not even their background.
    auto *delegate = qobject_cast<WItemDelegate *>(view->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, 60, 18);
    option.state |= QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active;
    option.showDecorationSelected = true;
    option.palette.setColor(QPalette::Highlight, Qt::green);
    for (int row : {9, 11, 13, 99}) {
        QImage picture(60, 18, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        delegate->paint(&painter, option, model->index(row, 1));
        painter.end();
        const bool buffered = row >= 10 && row < 13;
        QCOMPARE(picture.pixelColor(2, 9) == QColor(Qt::green), buffered);
        QCOMPARE(picture.pixelColor(58, 2).alpha() != 0, buffered);
        if (buffered)
            QCOMPARE(model->item(row, 1)->paintedText, QStringLiteral("b%1").arg(row));
    }
}

void TestTableView::imageAndTextOffsets_data()
{
    QTest::addColumn<bool>("grid");
    QTest::newRow("without grid") << false;
    QTest::newRow("with grid") << true;
}

void TestTableView::imageAndTextOffsets()
{
    // What was painted is kept while a QA recording runs.
    setQARecordingFlag(true);
    QFETCH(bool, grid);
    FieldApp app(table(rowModel(20, 0, 3), 0, 3));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY(strategy->model()->item(1, 0));
    strategy->setShowGrid(grid);
    WTableItem *cell = strategy->model()->item(1, 0);
    QPixmap picture(10, 10);
    picture.fill(Qt::red);
    cell->pixmap = picture;
    cell->setFlag(WTableItem::hasPixmap, true);
    view->viewport()->grab();
    const QRect rect = view->visualRect(strategy->model()->index(1, 0));
    const int w = std::max(rect.height() - 2, 22);
    // The image starts 1 pixel in (6 with the grid); the text w + 3 after it.
    const int image = rect.left() + 1 + (grid ? 5 : 0);
    QCOMPARE(cell->paintedTextRect.left(), image + w + 3);
    QCOMPARE(cell->paintedTextRect.top(), rect.top() + 1);
    // The picture lies in the image's box, nothing of it left of the box.
    const QImage shot = view->viewport()->grab().toImage();
    const int y = rect.top() + rect.height() / 2;
    bool red = false;
    for (int x = image; x < image + w; ++x)
        red = red || shot.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY(red);
    for (int x = rect.left(); x < image; ++x)
        QVERIFY(shot.pixelColor(x, y) != QColor(Qt::red));
}

// A check-box column paints its state's mark before its text: checked,
// unchecked and neither each leave their own mark in the cell.
void TestTableView::checkBoxCellsShowTheirMark()
{
    // What was painted is kept while a QA recording runs.
    setQARecordingFlag(true);
    FieldApp app(table(rowModel(20, 0, 3), 0, 3,
                       "{CheckBox 32 {{valueChecked \"b2\"}{valueUnchecked \"b1\"}} {}}"));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    WTableModel *model = strategy->model();
    QTRY_COMPARE(model->data(model->index(2, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(),
             int(Qt::PartiallyChecked));
    const QImage shot = view->viewport()->grab().toImage();
    // The pixels of the mark: the column's check-box picture, centred in
    // the cell, against the cell's background at its right end.
    const auto markPixels = [&](int row) {
        const QRect rect = view->visualRect(model->index(row, 1));
        const QColor back = shot.pixelColor(rect.right() - 1, rect.center().y());
        int count = 0;
        for (int x = rect.left() + 1; x < rect.right() - 1; ++x)
            for (int y = rect.top() + 1; y < rect.bottom(); ++y)
                count += shot.pixelColor(x, y) != back ? 1 : 0;
        return count;
    };
    const int unchecked = markPixels(1);
    const int checked = markPixels(2);
    QVERIFY(unchecked > 0);
    QVERIFY(checked > unchecked);
    QVERIFY(markPixels(0) > 0);
    // Text columns keep their text at the cell's left.
    QCOMPARE(model->item(1, 2)->paintedTextRect.left(),
             view->visualRect(model->index(1, 2)).left());
}

// The plain delegate never draws a check mark, whatever state the cell
// holds: check-box columns have a delegate of their own.
void TestTableView::plainCellsDrawNoCheckMark()
{
    setQARecordingFlag(true);
    FieldApp app(table(rowModel(20, 0, 3), 0, 3));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY(strategy->model()->item(1, 0));
    WTableItem *cell = strategy->model()->item(1, 0);
    cell->checkState = int(Qt::Checked);
    const QRect rect = view->visualRect(strategy->model()->index(1, 0));
    view->viewport()->grab();
    QCOMPARE(cell->paintedTextRect.left(), rect.left());
}

// A cell's SVG image reaches the model's readers as a picture of the
// document's own size.
void TestTableView::svgCellAnswersItsPicture()
{
    FieldApp app(table(rowModel(20, 0, 3), 0, 3));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    QTRY_VERIFY(strategy->model()->item(1, 0));
    WTableItem *cell = strategy->model()->item(1, 0);
    auto *renderer = new QSvgRenderer(
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"12\">"
                   "<rect width=\"30\" height=\"12\" fill=\"red\"/></svg>"));
    QVERIFY(renderer->isValid());
    cell->setSvg(renderer, QStringLiteral("pic.svg"), Node::PIXMAPTYPEFOUND);
    const QVariant shown =
        strategy->model()->data(strategy->model()->index(1, 0), Qt::DecorationRole);
    QCOMPARE(shown.userType(), QMetaType::QPixmap);
    const QPixmap picture = shown.value<QPixmap>();
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(30, 12));
    QCOMPARE(picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2),
             QColor(Qt::red));
}

// A combo-box column paints the text of the item its Value names.
void TestTableView::comboCellsShowTheItemText()
{
    // What was painted is kept while a QA recording runs.
    setQARecordingFlag(true);
    FieldApp app(table(rowModel(20, 0, 3), 0, 3,
                       "{ComboBox 32 {{width \"6\"}} {{Item 34 {{name \"b1\"}{text \"One\"}} "
                       "{}}{Item 35 {{name \"b2\"}{text \"Two\"}} {}}}}"));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    WTableModel *model = strategy->model();
    QTRY_VERIFY(model->item(2, 1));
    view->viewport()->grab();
    QCOMPARE(model->item(1, 1)->paintedText, QStringLiteral("One"));
    QCOMPARE(model->item(2, 1)->paintedText, QStringLiteral("Two"));
    QVERIFY(!model->data(model->index(1, 1), Qt::CheckStateRole).isValid());
}

void TestTableView::columnWalks()
{
    FieldApp app(table(rowModel(20, 0, 5), 0, 5));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    view->window()->resize(300, 300);
    QHeaderView *header = strategy->headerView();
    header->setStretchLastSection(false);
    for (int i = 0; i < 3; ++i)
        header->resizeSection(i, 200);
    header->moveSection(2, 0);
    // Visual order C, A, B.
    QCOMPARE(view->firstVisibleColumn(false), 2);
    QCOMPARE(view->lastVisibleColumn(), 1);
    QCOMPARE(view->nextVisibleColumn(2, false), 0);
    QCOMPARE(view->nextVisibleColumn(-1, false), -1);
    // The next one exists but lies beyond the viewport.
    QVERIFY(view->viewport()->width() < 400);
    QCOMPARE(view->nextVisibleColumn(0, true), -1);
    strategy->setColumnHidden(0, true);
    QCOMPARE(view->nextVisibleColumn(2, false), 1);
    // A row rectangle reaches the viewport's right edge; none without
    // visible columns.
    const QRect row = view->rowRect(1);
    QCOMPARE(row.right(), view->viewport()->width() + (strategy->showGrid() ? 1 : 0));
    for (int i = 0; i < 3; ++i)
        strategy->setColumnHidden(i, true);
    QVERIFY(view->rowRect(1).isNull());
    QCOMPARE(view->firstVisibleColumn(false), -1);
    QCOMPARE(view->lastVisibleColumn(), -1);
}

void TestTableView::wheelTurnsTheTablesScrollBar()
{
    FieldApp app(table(rowModel(1000, 0, 10), 0, 10));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY(strategy->scrollBar()->maximum() > 10);
    settle(app);
    const QPoint at = view->viewport()->rect().center();
    // Only a horizontal turn: the rows stay.
    QWheelEvent sideways(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(-120, 0),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &sideways);
    QVERIFY(sideways.isAccepted());
    QCOMPARE(strategy->scrollBar()->value(), 0);
    QWheelEvent down(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &down);
    QTRY_VERIFY(!app.sentTexts().isEmpty());
    QVERIFY2(app.sentTexts().constLast().contains(
                 QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"%1\"}}}")
                     .arg(strategy->scrollBar()->value())),
             qPrintable(app.sentTexts().constLast()));
    // A disabled bar leaves the turn unaccepted.
    strategy->scrollBar()->setEnabled(false);
    QWheelEvent again(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    again.setAccepted(false);
    view->handleWheel(&again, view->horizontalScrollBar(), strategy->scrollBar());
    QVERIFY(!again.isAccepted());
}

// A pan on the viewport is taken by the table and moves no bar.
void TestTableView::panGestureScrollsNothing()
{
    FieldApp app(table(rowModel(20, 0, 3), 0, 3));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    QScrollBar *bar = view->horizontalScrollBar();
    bar->setRange(0, 100);
    bar->setValue(50);
    QPanGesture pan;
    pan.setLastOffset(QPointF(0, 0));
    pan.setOffset(QPointF(20, 0));
    QGestureEvent event({&pan});
    QVERIFY(QCoreApplication::sendEvent(view->viewport(), &event));
    QCOMPARE(bar->value(), 50);
}

void TestTableView::matrixStrategy()
{
    FieldApp app("{Matrix 60 {{colName \"m\"}{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}"
                 "{gridHeight \"1\"}{pageSize \"4\"}{currentRow \"1\"}} {{Edit 61 {{width \"8\"}"
                 "{isPassword \"1\"}} {}}{ValueList 62 {} {" +
                 values(600, 0, 4, "m") + "}}}}");
    const NodePointer matrix = app.node(60);
    QVERIFY(matrix);
    QWidget parent;
    TablePrivateMatrix strategy(matrix);
    QWidget *own = strategy.createWidget(&parent);
    QVERIFY(own);
    QCOMPARE(strategy.viewKind(), 3);
    QVERIFY(strategy.isMatrix());
    QCOMPARE(strategy.model()->columnCount(), 1);
    strategy.model()->setRowCount(4);
    QCOMPARE(strategy.model()->objectName(), own->objectName() + QLatin1String("_model"));
    QVERIFY(strategy.headerView()->isHidden());
    QVERIFY(strategy.scrollBar()->isHidden());
    QVERIFY(!strategy.tableView()->dragEnabled());
    QVERIFY(!strategy.tableView()->acceptDrops());
    // The field is a password: no cell or column copies.
    QVERIFY(strategy.isPasswordColumn(0));
    strategy.tableView()->verticalHeader()->setDefaultSectionSize(20);
    strategy.viewport()->resize(100, 95);
    QCOMPARE(strategy.fittingRowCount(), 4);
    QCOMPARE(strategy.tableView()->property("numRows").toInt(), 4);
    // The pending-context-menu mark alone lets the current row's menu open.
    strategy.contextIndexField = strategy.model()->index(1, 0);
    QVERIFY(!strategy.isCurrentCellActive());
    matrix->flags().contextMenuPending = true;
    QVERIFY(strategy.isCurrentCellActive());
    strategy.contextIndexField = strategy.model()->index(2, 0);
    QVERIFY(!strategy.isCurrentCellActive());
    matrix->flags().contextMenuPending = false;
}

void TestTableView::inheritedFontFollowsTheParent()
{
    const QFont before = QApplication::font("QAbstractItemView");
    QFont views = QApplication::font();
    views.setPointSize(17);
    QApplication::setFont(views, "QAbstractItemView");
    {
        FieldApp app(table(rowModel(20, 0, 5), 0, 5));
        NTable *owner = tableOf(app);
        QVERIFY(owner);
        QCOMPARE(owner->inheritedFont().pointSize(), 17);
        QVERIFY(!owner->inheritedFont().bold());
        QWidget *parent = nullptr;
        for (Node *n = owner->parentNode().get(); n && !parent; n = n->parentNode().get())
            parent = n->widget();
        QVERIFY(parent);
        QFont bold = parent->font();
        bold.setBold(true);
        parent->setFont(bold);
        // What the parent changes of its default comes along; the size stays.
        QVERIFY(owner->inheritedFont().bold());
        QCOMPARE(owner->inheritedFont().pointSize(), 17);
    }
    QApplication::setFont(before, "QAbstractItemView");
}

// A column whose decoration shows an image measures its cells once the
// image answered: the rows of the table view grow to the measured height,
// the sample controller goes, and a late answer changes nothing.
void TestTableView::imageColumnSizesTheRows()
{
    FieldApp app(
        table(rowModel(10, 0, 5), 0, 5, "{ButtonEdit 32 {{width \"6\"}{image \"pic\"}} {}}"));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    auto *column = dynamic_cast<NTableColumn *>(app.node(31).get());
    auto *plain = dynamic_cast<NTableColumn *>(app.node(21).get());
    QVERIFY(column && plain);
    QTRY_VERIFY(!column->imageController());
    QVERIFY(!plain->imageController());
    const QHeaderView *rows = strategy->tableView()->verticalHeader();
    QVERIFY(column->cellHeight() > 3);
    QVERIFY(rows->defaultSectionSize() >= column->cellHeight());
    const int height = column->cellHeight();
    column->setPixmap(QPixmap(30, 200), QStringLiteral("pic"), false, Node::PIXMAPTYPEFOUND);
    QCOMPARE(column->cellHeight(), height);
    QVERIFY(rows->defaultSectionSize() < 200);
}

// The editor of a display array's current cell takes the view's highlight
// group by group: the active one while its window is active.
void TestTableView::displayArrayEditorKeepsEachGroupsHighlight()
{
    FieldApp app(table(rowModel(20, 0, 5), 0, 5));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QPalette palette = view->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(QStringLiteral("#102030")));
    palette.setColor(QPalette::Active, QPalette::HighlightedText,
                     QColor(QStringLiteral("#f0e0d0")));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(QStringLiteral("#405060")));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     QColor(QStringLiteral("#a0b0c0")));
    view->setPalette(palette);
    auto *delegate = qobject_cast<WItemDelegate *>(view->itemDelegateForColumn(0));
    if (!delegate)
        delegate = qobject_cast<WItemDelegate *>(view->itemDelegate());
    QVERIFY(delegate);
    QLineEdit editor(view->viewport());
    delegate->applyEditorColors(&editor, strategy->model()->index(0, 0));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(editor.palette().color(group, QPalette::Base),
                 palette.color(group, QPalette::Highlight));
        QCOMPARE(editor.palette().color(group, QPalette::Text),
                 palette.color(group, QPalette::HighlightedText));
    }
}

void TestTableView::currentInputCellSelectionIsReversed_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<QByteArray>("highlightCurrentCell");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("input array, highlighted current cell")
        << QByteArray("InputArray") << QByteArray("1") << true;
    QTest::newRow("input array, no highlight")
        << QByteArray("InputArray") << QByteArray("0") << false;
    QTest::newRow("input, highlighted current cell")
        << QByteArray("Input") << QByteArray("yes") << false;
}

// In an input array the editor of the highlighted current cell shows its
// selected text in the highlight colours reversed, and keeps them through
// the colour steps of later orders; otherwise it keeps its own. Its
// controller, which the item view disposes of late, outlives the View
// harmlessly.
void TestTableView::currentInputCellSelectionIsReversed()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(QByteArray, highlightCurrentCell);
    QFETCH(bool, reversed);
    const QColor highlight(QStringLiteral("#102030"));
    const QColor highlightText(QStringLiteral("#f0e0d0"));
    QPointer<FWidget> lastEditor;
    {
        FieldApp app{QByteArray()};
        const QByteArray tableText = table(rowModel(20, 0, 5, dialogType), 0, 5);
        app.order("{an 0 StyleList 90 {} {{Style 91 {{name \"Table\"}} {"
                  "{StyleAttribute 92 {{name \"highlightCurrentCell\"}{value \"" +
                  highlightCurrentCell +
                  "\"}} {}}"
                  "{StyleAttribute 93 {{name \"highlightColor\"}{value \"#102030\"}} {}}"
                  "{StyleAttribute 94 {{name \"highlightTextColor\"}{value \"#f0e0d0\"}} "
                  "{}}}}}} {an 3 " +
                  tableText.mid(1, tableText.size() - 2) + "} {un 21 {{dialogType \"" + dialogType +
                  "\"}}} {un 31 {{dialogType \"" + dialogType + "\"}}} {un 0 {{focus \"20\"}}}");
        TablePrivateTableView *strategy = strategyOf(app);
        QVERIFY(strategy);
        // The editor of the cell, once the view opened it for the Value.
        const auto editorOf = [&](int valueId, int column) -> QWidget * {
            auto *value = dynamic_cast<NValue *>(app.node(valueId).get());
            QWidget *editor = strategy->editorWidgetAt(strategy->model()->index(0, column));
            if (!value || !editor || !value->cellEditor() ||
                value->cellEditor()->widget() != editor)
                return nullptr;
            lastEditor = value->cellEditor();
            return editor;
        };
        const auto shows = [&](QWidget *editor) -> QByteArray {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor shownHighlight = editor->palette().color(group, QPalette::Highlight);
                const QColor shownText = editor->palette().color(group, QPalette::HighlightedText);
                // Otherwise the editor shows what it inherits from the view.
                const QPalette inherited = editor->parentWidget()->palette();
                const bool ok =
                    reversed ? shownHighlight == highlightText && shownText == highlight
                             : shownHighlight == inherited.color(group, QPalette::Highlight) &&
                                   shownText == inherited.color(group, QPalette::HighlightedText);
                if (!ok)
                    return QByteArray::number(group) + ": " + shownHighlight.name().toLatin1() +
                           " on " + shownText.name().toLatin1();
            }
            return QByteArray();
        };
        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = editorOf(100, 0)));
        QCOMPARE(shows(editor), QByteArray());
        // The editor's own colour step starts from a fresh palette.
        lastEditor->applyStyleColors();
        QCOMPARE(shows(editor), QByteArray());
        // So do the colour steps of later orders.
        app.order("{un 100 {{color \"blue\"}}} {un 22 {{bold \"1\"}}}");
        QTRY_VERIFY((editor = editorOf(100, 0)));
        QCOMPARE(shows(editor), QByteArray());
        // The runtime moves the current cell: the new editor takes the colours.
        app.order("{un 20 {{currentColumn \"1\"}}}");
        QTRY_VERIFY((editor = editorOf(200, 1)));
        QCOMPARE(shows(editor), QByteArray());
    }
    QVERIFY(lastEditor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!lastEditor);
}

MOX_ISOLATED_TEST_MAIN(TestTableView, QApplication)
void TestTableView::enteredCellSetsTheCursor_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<int>("shape");
    QTest::newRow("image with an action")
        << QByteArray("{Image 32 {{action \"go\"}{actionIdRef \"9\"}} {}}")
        << int(Qt::PointingHandCursor);
    QTest::newRow("image without an action")
        << QByteArray("{Image 32 {} {}}") << int(Qt::ArrowCursor);
    QTest::newRow("rip button") << QByteArray("{RipBUTTON 32 {{config \"Save\"}} {}}")
                                << int(Qt::ArrowCursor);
    QTest::newRow("edit") << QByteArray("{Edit 32 {{width \"6\"}} {}}") << int(Qt::ArrowCursor);
}

// Only an image cell with an action shows the pointing hand under the
// pointer; other clickable cells are fields and keep the arrow.
void TestTableView::enteredCellSetsTheCursor()
{
    QFETCH(QByteArray, decoration);
    QFETCH(int, shape);
    FieldApp app(table(rowModel(20, 0, 3), 0, 3, decoration));
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    QTRY_VERIFY(view->isVisible());
    view->setCursor(Qt::CrossCursor);
    emit view->entered(strategy->model()->index(1, 1));
    QCOMPARE(int(view->cursor().shape()), shape);
    emit view->entered(strategy->model()->index(1, 0));
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
}

// Qt's close of a cell editor from which a drag runs is ignored: the
// editor keeps its focus until the drag has ended.
void TestTableView::draggingEditorIsNotClosed()
{
    FieldApp app(table(rowModel(20, 0, 5, "Input"), 0, 5), "{focus \"20\"}");
    TablePrivateTableView *strategy = strategyOf(app);
    QVERIFY(strategy);
    WTableView *view = strategy->tableView();
    const QModelIndex cell = strategy->model()->index(0, 0);
    QWidget *editor = nullptr;
    QTRY_VERIFY((editor = strategy->editorWidgetAt(cell)));
    auto *line = qobject_cast<WLineEdit *>(editor);
    QVERIFY(line);
    QApplication::setActiveWindow(editor->window());
    QTRY_VERIFY(editor->hasFocus());
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(cell);
    QVERIFY(delegate);
    auto *drag = new QDrag(line);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QVERIFY(editor->hasFocus());
    QCOMPARE(strategy->editorWidgetAt(cell), editor);
    // Once the drag is over, Qt's close runs again.
    delete drag;
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QVERIFY(!editor->hasFocus());
}

#include "tst_tableview.moc"
