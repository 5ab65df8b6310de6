// A display array of 10,000 rows shown 50 rows by 10 columns at a time:
// one order that changes the 500 Values of the page, and one that moves the
// buffer window by 25 rows, each through the parser, the table and column
// nodes, the cell controllers and the model, up to the painted viewport.
// Beside them the floor: a minimal table model in a plain QTableView of the
// same size and texts, changed the same way and painted the same way.
// Then a full repaint of the page, and a scroll by one page at offset 10
// and at offset 1,000,000 of a 2,000,000-row array, beside a plain
// QTableView with its styled delegate over the same rows: the scroll must
// not cost more far down the array.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds protocol messages as text, feeds them to a front end session and grabs the table's
// viewport, so the timed loops cover an order from its raw bytes to painted pixels. TableSession
// sets up a shown table from the tree message, and valueOrder and moveOrder write later orders
// against the identifiers that tree gave its nodes. PlainTable and PlainModel do the like through
// Qt alone, with direct calls in place of messages. Each benchmark builds its own table before its
// loop, so no table state passes from one to another.
constexpr int Rows = 10000;
constexpr int Page = 50;
constexpr int Columns = 10;
constexpr int Move = 25;

// Columns lie 20,000 identifiers apart, more than Rows, so no two cells share one: column 2, row 7
// gives 140007. Preparing Values for rows from 20,000 on would need a wider step.
int valueId(int column, int row)
{
    return 100000 + column * 20000 + row;
}

// The node comes without outer braces, since tree wraps it as a list element while moveOrder puts
// it right after the parent's identifier. Column 0, row 3, round 1 gives Value 100003 with the
// text r3 c0 v1.
QByteArray valueNode(int column, int row, int round)
{
    return "Value " + QByteArray::number(valueId(column, row)) + " {{value \"r" +
           QByteArray::number(row) + " c" + QByteArray::number(column) + " v" +
           QByteArray::number(round) + "\"}} {}";
}

// The row count only goes into the size attribute. The message carries Values for the first 50
// rows whatever the size, so a table of 2,000,000 rows is no dearer to set up.
QByteArray tree(int rows = Rows)
{
    QByteArray columns;
    for (int c = 0; c < Columns; ++c) {
        QByteArray values;
        for (int r = 0; r < Page; ++r)
            values += "{" + valueNode(c, r, 0) + "}";
        // Each column takes three identifiers: 30 + 3c for itself, 31 + 3c for its Edit and 32 +
        // 3c for its ValueList, so column 9 uses 57 to 59. moveOrder adds Values under 32 + 3c and
        // must keep the same formula.
        columns += "{TableColumn " + QByteArray::number(30 + 3 * c) + " {{colName \"c" +
                   QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                   QByteArray::number(31 + 3 * c) + " {{width \"8\"}} {}}{ValueList " +
                   QByteArray::number(32 + 3 * c) + " {} {" + values + "}}}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Table 20 {{tabName \"t\"}"
           "{posX \"0\"}{posY \"0\"}{gridWidth \"100\"}{gridHeight \"50\"}{size \"" +
           QByteArray::number(rows) +
           "\"}{offset \"0\"}{bufferSize \"50\"}{pageSize \"50\"}{currentRow \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {" +
           columns + "}}}}}}}}}}}\n";
}

// The entries address Values by identifier and carry nothing but the new text, so the rows from
// offset on must already be in the tree.
QByteArray valueOrder(int number, int offset, int round)
{
    QByteArray order = "om " + QByteArray::number(number) + " {";
    for (int c = 0; c < Columns; ++c) {
        for (int r = offset; r < offset + Page; ++r)
            order += "{un " + QByteArray::number(valueId(c, r)) + " {{value \"r" +
                     QByteArray::number(r) + " c" + QByteArray::number(c) + " v" +
                     QByteArray::number(round) + "\"}}}";
    }
    return order + "}\n";
}

// The window moves from offset to offset + 25: the first 25 Values of each
// column go, 25 new ones come at the end.
QByteArray moveOrder(int number, int offset)
{
    // At offset 25 the table goes to offset and current row 50, rows 25 to 49 are removed and rows
    // 75 to 99 added, which leaves 50 to 99. That holds only when the earlier moves were applied,
    // so the orders have to be played in sequence from offset 0.
    QByteArray order = "om " + QByteArray::number(number) + " {{un 20 {{offset \"" +
                       QByteArray::number(offset + Move) + "\"}{currentRow \"" +
                       QByteArray::number(offset + Move) + "\"}}}";
    for (int c = 0; c < Columns; ++c) {
        for (int r = offset; r < offset + Move; ++r)
            order += "{rn " + QByteArray::number(valueId(c, r)) + "}";
        for (int r = offset + Page; r < offset + Page + Move; ++r)
            order += "{an " + QByteArray::number(32 + 3 * c) + " " + valueNode(c, r, 0) + "}";
    }
    return order + "}\n";
}

struct TableSession
{
    explicit TableSession(int rows = Rows)
    {
        // The greeting is processed before the first order, and the table is looked up after the
        // order that creates it.
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(tree(rows));
        table = dynamic_cast<NTable *>(session.frontEnd->view()->nodeById(20).get());
        QWidget *top = table->widget()->window();
        top->resize(1400, 2200);
        top->show();
        // Handles the pending show and layout events here, so they do not fall into the first
        // timed iteration.
        QApplication::processEvents();
    }
    QWidget *viewport() const { return table->strategy()->viewport(); }

    RecordingHost host;
    Session session;
    // Not owned: a raw pointer to node 20 of the session's view.
    NTable *table = nullptr;
};

void BM_TablePageValues(benchmark::State &state)
{
    TableSession table;
    // Preparing the orders keeps string building out of the timing. They carry rounds 1 to 16 and
    // the tree carries 0, so an order always changes the texts, also when the ring starts again at
    // round 1.
    std::vector<QByteArray> orders;
    for (int i = 0; i < 16; ++i)
        orders.push_back(valueOrder(i + 1, 0, i + 1));
    size_t next = 0;
    for (auto _ : state) {
        table.session.frontEnd->incomingData(orders[next++ % orders.size()]);
        // grab paints into a pixmap at once, without waiting for the event loop, so the painting
        // belongs to this iteration.
        benchmark::DoNotOptimize(table.viewport()->grab());
    }
    state.SetItemsProcessed(state.iterations() * Page * Columns);
}
BENCHMARK(BM_TablePageValues)->Unit(benchmark::kMillisecond);

void BM_TableWindowMove(benchmark::State &state)
{
    TableSession table;
    std::vector<QByteArray> orders;
    // (10000 - 50) / 25 gives 398 moves. The last starts at offset 9925 and adds rows up to 9999,
    // the end of the table.
    const int moves = (Rows - Page) / Move;
    for (int i = 0; i < moves; ++i)
        orders.push_back(moveOrder(i + 1, i * Move));
    size_t next = 0;
    for (auto _ : state) {
        // The moves cannot run in a ring like the value orders: a second pass would name Values
        // that are already removed.
        if (next == orders.size()) {
            state.SkipWithError("out of prepared moves");
            break;
        }
        table.session.frontEnd->incomingData(orders[next++]);
        benchmark::DoNotOptimize(table.viewport()->grab());
    }
}
// The fixed count stays below the 398 prepared moves. A count chosen by the library could run past
// them.
BENCHMARK(BM_TableWindowMove)->Unit(benchmark::kMillisecond)->Iterations(300);

// The floor: the least model that shows the same texts.
class PlainModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        // Turns the table row into a place in the window; rows outside it have no text. With
        // offset 25, column 2 and row 30, i is 5 and the text lies at 2 * 50 + 5 = 105.
        const int i = index.row() - offset;
        if (i < 0 || i >= Page)
            return QVariant();
        return texts[size_t(index.column() * Page + i)];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QVariant();
        return QStringLiteral("C%1").arg(section);
    }
    // Writes the texts for the current offset, so a new offset has to be set first. data indexes
    // the vector directly, so one fill must come before the view asks for texts.
    void fill(int round)
    {
        texts.resize(size_t(Page * Columns));
        for (int c = 0; c < Columns; ++c) {
            for (int i = 0; i < Page; ++i)
                texts[size_t(c * Page + i)] =
                    QStringLiteral("r%1 c%2 v%3").arg(offset + i).arg(c).arg(round);
        }
        // The range is in table rows, not window places: at offset 25 it covers rows 25 to 74.
        emit dataChanged(index(offset, 0), index(offset + Page - 1, Columns - 1));
    }

    int offset = 0;
    int rows = Rows;
    std::vector<QString> texts;
};

struct PlainTable
{
    explicit PlainTable(int rows = Rows)
    {
        // The row count goes in before setModel, because the model sends no signal when it
        // changes.
        model.rows = rows;
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.resize(1400, 2200);
        model.fill(0);
        view.show();
        QApplication::processEvents();
    }
    // The view does not own the model. Declared first, the model is destroyed after the view that
    // points to it.
    PlainModel model;
    QTableView view;
};

void BM_PlainTablePageValues(benchmark::State &state)
{
    PlainTable table;
    int round = 0;
    for (auto _ : state) {
        table.model.fill(++round);
        benchmark::DoNotOptimize(table.view.viewport()->grab());
    }
    state.SetItemsProcessed(state.iterations() * Page * Columns);
}
BENCHMARK(BM_PlainTablePageValues)->Unit(benchmark::kMillisecond);

void BM_PlainTableWindowMove(benchmark::State &state)
{
    PlainTable table;
    for (auto _ : state) {
        // Starts over before the window reaches the end: 9925 + 25 is 9950, which becomes 0.
        table.model.offset = (table.model.offset + Move) % (Rows - Page);
        table.model.fill(0);
        // A table view scrolls by whole rows by default, so the scroll bar's value is the row to
        // show at the top.
        table.view.verticalScrollBar()->setValue(table.model.offset);
        benchmark::DoNotOptimize(table.view.viewport()->grab());
    }
}
BENCHMARK(BM_PlainTableWindowMove)->Unit(benchmark::kMillisecond)->Iterations(300);

// A full repaint of the shown 50 x 10 page, nothing changed.
void BM_TableFullRepaint(benchmark::State &state)
{
    TableSession table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.viewport()->grab());
    state.SetItemsProcessed(state.iterations() * Page * Columns);
}
BENCHMARK(BM_TableFullRepaint)->Unit(benchmark::kMillisecond);

void BM_PlainTableFullRepaint(benchmark::State &state)
{
    PlainTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.view.viewport()->grab());
    state.SetItemsProcessed(state.iterations() * Page * Columns);
}
BENCHMARK(BM_PlainTableFullRepaint)->Unit(benchmark::kMillisecond);

constexpr int LargeRows = 2000000;

// The runtime moves the offset by one page down and back, the view follows
// and paints.
void BM_TableScrollPage(benchmark::State &state)
{
    TableSession table(LargeRows);
    const int base = int(state.range(0));
    int number = 1;
    int step = 0;
    for (auto _ : state) {
        // With base 10 the offsets run 60, 10, 60 and so on, so each iteration really changes the
        // offset.
        const int offset = base + (step++ % 2 == 0 ? Page : 0);
        // The tree was order 0, so the numbering goes on from 1.
        table.session.frontEnd->incomingData("om " + QByteArray::number(number++) +
                                             " {{un 20 {{offset \"" + QByteArray::number(offset) +
                                             "\"}}}}\n");
        benchmark::DoNotOptimize(table.viewport()->grab());
    }
}
BENCHMARK(BM_TableScrollPage)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(1000000);

void BM_PlainTableScrollPage(benchmark::State &state)
{
    PlainTable table(LargeRows);
    const int base = int(state.range(0));
    // Starting at base makes the first timed step a move by one page, like the later ones.
    table.view.verticalScrollBar()->setValue(base);
    int step = 0;
    for (auto _ : state) {
        table.view.verticalScrollBar()->setValue(base + (step++ % 2 == 0 ? Page : 0));
        benchmark::DoNotOptimize(table.view.viewport()->grab());
    }
}
BENCHMARK(BM_PlainTableScrollPage)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(1000000);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
