// A resizable scroll grid of 50 rows of 10 labels laid out through the
// runtime's orders: the tree parsed, the render pass building the template
// row, the front end replicating it into 49 more rows, each row measured
// and the first page size worked out; beside the same 500 labels put
// straight into one QGridLayout.
#include "labelgridfloor.h"
#include "view/core/view.h"
#include "view/tables/nscrollgrid.h"

namespace {

constexpr int Rows = 50;
constexpr int Fields = 10;

QByteArray scrollGridOrder()
{
    QByteArray labels;
    for (int i = 0; i < Fields; ++i) {
        labels += "{Label " + QByteArray::number(i + 5) + " {{text \"Field " +
                  QByteArray::number(i) + "\"}{posX \"" + QByteArray::number(i * 8) +
                  "\"}{posY \"0\"}{gridWidth \"7\"}} {}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {{ScrollGrid 4 {{pageSize \"" +
           QByteArray::number(Rows) + "\"}{size \"" + QByteArray::number(Rows) +
           "\"}{wantFixedPageSize \"0\"}} {" + labels + "}}}}}}}}}}}\n";
}

void BM_ResizableScrollGridThroughOrders(benchmark::State &state)
{
    QuietHost host;
    const QByteArray order = scrollGridOrder();
    for (auto _ : state) {
        Session session;
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(order);
        auto *grid = dynamic_cast<NScrollGrid *>(session.frontEnd->view()->nodeById(4).get());
        if (!grid || grid->rowsMade() < Rows) {
            state.SkipWithError("the rows were not replicated");
            break;
        }
        grid->measureRowHeight();
        grid->updatePageSize();
        benchmark::DoNotOptimize(grid->rowHeight());
    }
    state.SetItemsProcessed(state.iterations() * Rows * Fields);
}

// The least that shows the same 500 labels in rows.
void BM_GridOfLabelsDirect(benchmark::State &state)
{
    for (auto _ : state) {
        layOutLabelsDirectly(Rows * Fields, [](int n) {
            const int i = n % Fields;
            return FloorLabel{QStringLiteral("Field %1").arg(i), n / Fields, i * 8, 7};
        });
    }
    state.SetItemsProcessed(state.iterations() * Rows * Fields);
}

} // namespace

BENCHMARK(BM_ResizableScrollGridThroughOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfLabelsDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
