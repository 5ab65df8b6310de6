// Screen arrays: one order that changes the page of four 20-row screen
// arrays shown as fields in a scroll grid (80 fields), applied up to the
// painted window, beside 80 plain line edits given the same texts with
// setText; and the same 20-row page in one screen array shown as a table,
// beside a one-column QTableView over a minimal model.
#include "labelgridfloor.h"
#include "view/core/view.h"
#include "view/tables/nmatrix.h"
#include "view/tables/tableprivatematrix.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The byte-array functions write orders as text: tree() creates the nodes and valueOrder() later
// changes their values, and the two meet only through the ids from valueId(). MatrixSession feeds
// the tree to a front end and shows the window, and runOrders replays value orders on it for both
// the field and the table form. The floors take their texts from the same valueText() and use the
// same 900 x 900 window. Each timed pass ends in grab(), which renders the widget, so painting is
// part of every result.
constexpr int Rows = 20;
constexpr int Arrays = 4;

// Each array owns a block of 100 ids from 1000 up: array 2, row 5 is 1205. Rows must stay below
// 100 or the blocks overlap.
int valueId(int array, int row)
{
    return 1000 + array * 100 + row;
}

// Only the round differs from one order to the next: array 1, row 4, round 7 gives "m1 r4 v7".
QByteArray valueText(int array, int row, int round)
{
    return "m" + QByteArray::number(array) + " r" + QByteArray::number(row) + " v" +
           QByteArray::number(round);
}

// An array takes three ids in a row, for its Matrix, Edit and ValueList: 10, 11, 12 for array 0
// and 19, 20, 21 for array 3. The steps text goes unchanged into the Matrix attributes, so it must
// be empty or complete {name "value"} pairs.
QByteArray matrixNode(int array, const QByteArray &steps)
{
    QByteArray values;
    // The tree carries round 0 while the orders carry rounds 1 to 16, so even the first order
    // changes every text.
    for (int r = 0; r < Rows; ++r)
        values += "{Value " + QByteArray::number(valueId(array, r)) + " {{value \"" +
                  valueText(array, r, 0) + "\"}} {}}";
    return "{Matrix " + QByteArray::number(10 + 3 * array) + " {{colName \"c" +
           QByteArray::number(array) + "\"}" + steps + "{size \"" + QByteArray::number(Rows) +
           "\"}{pageSize \"" + QByteArray::number(Rows) + "\"}{bufferSize \"" +
           QByteArray::number(Rows) +
           "\"}{offset \"0\"}{currentRow \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} "
           "{{Edit " +
           QByteArray::number(11 + 3 * array) + " {{posX \"" + QByteArray::number(array * 12) +
           "\"}{posY \"0\"}{width \"10\"}{gridWidth \"10\"}} {}}{ValueList " +
           QByteArray::number(12 + 3 * array) + " {} {" + values + "}}}}";
}

QByteArray tree(bool fields)
{
    QByteArray body;
    // In both forms array 0 has id 10, the node MatrixSession looks up. The table form contains
    // that array alone.
    if (fields) {
        QByteArray matrices;
        for (int a = 0; a < Arrays; ++a)
            matrices += matrixNode(a, "{stepY \"1\"}");
        body = "{ScrollGrid 5 {{pageSize \"" + QByteArray::number(Rows) + "\"}{size \"" +
               QByteArray::number(Rows) +
               "\"}{wantFixedPageSize \"0\"}{offset \"0\"}{currentRow \"0\"}} {" + matrices + "}}";
    } else {
        body = matrixNode(0, QByteArray());
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           body + "}}}}}}}}}\n";
}

// One order holds one "un" entry per row: 4 arrays give 80, 1 array gives 20. The tree was order
// 0, so callers number from 1.
QByteArray valueOrder(int number, int arrays, int round)
{
    QByteArray order = "om " + QByteArray::number(number) + " {";
    for (int a = 0; a < arrays; ++a) {
        for (int r = 0; r < Rows; ++r)
            order += "{un " + QByteArray::number(valueId(a, r)) + " {{value \"" +
                     valueText(a, r, round) + "\"}}}";
    }
    return order + "}\n";
}

// If the matrix or its widget did not come about, top stays null, and callers must test it before
// use. The host is declared before the session, so it is constructed first and destroyed last.
// Both raw pointers refer to objects this struct does not delete.
struct MatrixSession
{
    explicit MatrixSession(bool fields)
    {
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(tree(fields));
        matrix = dynamic_cast<NMatrix *>(session.frontEnd->view()->nodeById(10).get());
        if (!matrix || !matrix->widget())
            return;
        top = matrix->widget()->window();
        top->resize(900, 900);
        top->show();
        // Handles the pending show and layout events now, so that they do not fall into the first
        // timed pass.
        QApplication::processEvents();
    }

    QuietHost host;
    Session session;
    NMatrix *matrix = nullptr;
    QWidget *top = nullptr;
};

void runOrders(benchmark::State &state, bool fields, int arrays)
{
    MatrixSession matrices(fields);
    // The test of top comes first because matrix may be null too whenever top is.
    if (!matrices.top || matrices.matrix->isFieldMode() != fields) {
        state.SkipWithError("the screen arrays were not built in the expected mode");
        return;
    }
    std::vector<QByteArray> orders;
    // The orders are made before the loop to keep string building out of the time. After the 16th
    // the first comes round again, so two orders in a row never carry the same texts.
    for (int i = 0; i < 16; ++i)
        orders.push_back(valueOrder(i + 1, arrays, i + 1));
    size_t next = 0;
    for (auto _ : state) {
        matrices.session.frontEnd->incomingData(orders[next++ % orders.size()]);
        benchmark::DoNotOptimize(matrices.top->grab());
    }
    state.SetItemsProcessed(state.iterations() * arrays * Rows);
    int shown = 0;
    // Reported beside the time, so a reader can see how many line edits were really visible.
    for (const QLineEdit *edit : matrices.top->findChildren<QLineEdit *>())
        shown += edit->isVisible() ? 1 : 0;
    state.counters["shownFields"] = shown;
}

void BM_FieldModeMatricesPage(benchmark::State &state)
{
    runOrders(state, true, Arrays);
}
BENCHMARK(BM_FieldModeMatricesPage)->Unit(benchmark::kMillisecond);

// The floor: 80 line edits in one grid, given the new texts directly.
void BM_PlainLineEditsPage(benchmark::State &state)
{
    QWidget top;
    auto *grid = new QGridLayout(&top);
    std::vector<QLineEdit *> edits;
    for (int a = 0; a < Arrays; ++a) {
        for (int r = 0; r < Rows; ++r) {
            // The window owns the edits as their parent; the vector only gives quick access by
            // index.
            auto *edit = new QLineEdit(QString::fromLatin1(valueText(a, r, 0)), &top);
            grid->addWidget(edit, r, a);
            edits.push_back(edit);
        }
    }
    top.resize(900, 900);
    top.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        // Counting up first makes the rounds run 2, 3 to 16, then 1, so the texts change on every
        // pass. The edit for array 2, row 5 is number 45, as it was pushed above.
        ++round;
        for (int a = 0; a < Arrays; ++a) {
            for (int r = 0; r < Rows; ++r)
                edits[size_t(a * Rows + r)]->setText(
                    QString::fromLatin1(valueText(a, r, round % 16 + 1)));
        }
        benchmark::DoNotOptimize(top.grab());
    }
    state.SetItemsProcessed(state.iterations() * Arrays * Rows);
}
BENCHMARK(BM_PlainLineEditsPage)->Unit(benchmark::kMillisecond);

void BM_TableModeMatrixPage(benchmark::State &state)
{
    // Must be one array: the table form has no value nodes for the others.
    runOrders(state, false, 1);
}
BENCHMARK(BM_TableModeMatrixPage)->Unit(benchmark::kMillisecond);

class OneColumnModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Cells have no children, so a valid parent gets 0, as Qt expects of a table model.
        return parent.isValid() ? 0 : Rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Reads texts without a range check, so fill() has to run before a view asks for data.
        return role == Qt::DisplayRole ? QVariant(texts[size_t(index.row())]) : QVariant();
    }
    void fill(int round)
    {
        texts.resize(Rows);
        for (int r = 0; r < Rows; ++r)
            texts[size_t(r)] = QString::fromLatin1(valueText(0, r, round));
        // The row count is fixed, so announcing changed data for the whole column is enough and no
        // model reset is needed.
        emit dataChanged(index(0, 0), index(Rows - 1, 0));
    }
    std::vector<QString> texts;
};

// The floor: a one-column QTableView over a minimal model.
void BM_PlainOneColumnTablePage(benchmark::State &state)
{
    OneColumnModel model;
    model.fill(0);
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.resize(900, 900);
    view.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        model.fill(++round % 16 + 1);
        benchmark::DoNotOptimize(view.grab());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_PlainOneColumnTablePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
