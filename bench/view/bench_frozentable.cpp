// A full repaint of the page of a table with 2 + 1 frozen columns (50 rows
// of 10 columns), against the same table shown as a plain table view: the
// parts paint the cells in place of the table.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int Page = 50;
constexpr int Columns = 10;

QByteArray tree(bool frozen)
{
    QByteArray columns;
    for (int c = 0; c < Columns; ++c) {
        QByteArray values;
        for (int r = 0; r < Page; ++r)
            values += "{Value " + QByteArray::number(100000 + c * 1000 + r) + " {{value \"r" +
                      QByteArray::number(r) + " c" + QByteArray::number(c) + "\"}} {}}";
        columns += "{TableColumn " + QByteArray::number(30 + 3 * c) + " {{colName \"c" +
                   QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                   QByteArray::number(31 + 3 * c) + " {{width \"8\"}} {}}{ValueList " +
                   QByteArray::number(32 + 3 * c) + " {} {" + values + "}}}}";
    }
    const QByteArray styles =
        frozen ? QByteArray("{StyleList 9000 {} {{Style 8999 {{name \"Table\"}} {"
                            "{StyleAttribute 9001 {{name \"tableType\"}{value \"frozenTable\"}} {}}"
                            "{StyleAttribute 9002 {{name \"leftFrozenColumns\"}{value \"2\"}} {}}"
                            "{StyleAttribute 9003 {{name \"rightFrozenColumns\"}{value \"1\"}} "
                            "{}}}}}}")
               : QByteArray();
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} {" +
           styles +
           "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Table 20 {{tabName \"t\"}"
           "{posX \"0\"}{posY \"0\"}{gridWidth \"100\"}{gridHeight \"50\"}{size \"1000\"}"
           "{offset \"0\"}{bufferSize \"50\"}{pageSize \"50\"}{currentRow \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {" +
           columns + "}}}}}}}}}}}\n";
}

void repaint(benchmark::State &state, bool frozen)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree(frozen));
    auto *table = dynamic_cast<NTable *>(session.frontEnd->view()->nodeById(20).get());
    if (!table || !table->widget()) {
        state.SkipWithError("no table");
        return;
    }
    QWidget *top = table->widget()->window();
    top->resize(1400, 1800);
    top->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(table->widget()->grab());
}

void BM_FrozenTablePageRepaint(benchmark::State &state)
{
    repaint(state, true);
}
BENCHMARK(BM_FrozenTablePageRepaint)->Unit(benchmark::kMillisecond);

// The floor: the same page in the plain table view.
void BM_PlainTablePageRepaint(benchmark::State &state)
{
    repaint(state, false);
}
BENCHMARK(BM_PlainTablePageRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
