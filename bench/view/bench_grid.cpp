// A form of 500 positioned labels laid out through the runtime's orders: the
// tree parsed, the render pass building the window, form, grid and labels
// (each label's widget placed by the grid's placement rule), the layout
// computed and the application torn down; beside the same 500 labels put
// straight into a QGridLayout.
#include "labelgridfloor.h"
#include "view/ngrid.h"
#include "view/view.h"
#include "view/widget/wbasegrid.h"

namespace {

constexpr int Labels = 500;
constexpr int LabelsPerRow = 20;
constexpr int CellsPerLabel = 4;
constexpr int LabelWidth = 3;

const QString &labelText(int i)
{
    static const QList<QString> texts = [] {
        QList<QString> all;
        for (int n = 0; n < Labels; ++n)
            all.append(QStringLiteral("Caption %1:").arg(n));
        return all;
    }();
    return texts.at(i);
}

QByteArray formOrder()
{
    QByteArray labels;
    for (int i = 0; i < Labels; ++i) {
        labels += "{Label " + QByteArray::number(i + 4) + " {{text \"" + labelText(i).toUtf8() +
                  "\"}{posX \"" + QByteArray::number((i % LabelsPerRow) * CellsPerLabel) +
                  "\"}{posY \"" + QByteArray::number(i / LabelsPerRow) + "\"}{gridWidth \"" +
                  QByteArray::number(LabelWidth) + "\"}} {}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           labels + "}}}}}}}}}\n";
}

void BM_GridOfLabelsThroughOrders(benchmark::State &state)
{
    QuietHost host;
    const QByteArray order = formOrder();
    for (auto _ : state) {
        Session session;
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(order);
        auto *grid = dynamic_cast<NGrid *>(session.frontEnd->view()->nodeById(3).get());
        WBaseGrid *widget = grid ? grid->gridWidget() : nullptr;
        if (!widget || widget->getGridLayout()->count() < Labels) {
            state.SkipWithError("the labels did not reach the grid");
            break;
        }
        widget->resize(widget->sizeHint());
        widget->activate();
        benchmark::DoNotOptimize(widget->cellRect(0, 0));
    } // the session's end removes the tree and its widgets
    state.SetItemsProcessed(state.iterations() * Labels);
}

// The least that shows the same labels at the same cells; with the argument
// 1 the labels' text is selectable by mouse, as the client's labels are
// (each then lays its text out in a text document).
void BM_GridOfLabelsDirect(benchmark::State &state)
{
    const bool selectable = state.range(0) != 0;
    for (auto _ : state) {
        layOutLabelsDirectly(
            Labels,
            [](int i) {
                return FloorLabel{labelText(i), i / LabelsPerRow,
                                  (i % LabelsPerRow) * CellsPerLabel, LabelWidth};
            },
            selectable);
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

} // namespace

BENCHMARK(BM_GridOfLabelsThroughOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfLabelsDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
