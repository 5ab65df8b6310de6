// A Grid of 500 positioned labels laid out through the nodes: the nodes made
// and given their attributes as the runtime's orders give them, the view
// built and shown as the render pass does (each label's widget placed by the
// grid's placement rule), the layout computed and everything torn down;
// beside the same 500 labels put straight into a QGridLayout.
#include "../benchmain.h"
#include "connection/connectionhost.h"
#include "view/auivocabulary.h"
#include "view/ngrid.h"
#include "view/nlabel.h"
#include "view/nodefactory.h"
#include "view/view.h"
#include "view/widget/wbasegrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

constexpr int Labels = 500;
constexpr int LabelsPerRow = 20;
constexpr int CellsPerLabel = 4;
constexpr int LabelWidth = 3;

// As in mox outside a console session: the accessibility record of each
// widget is dropped, not printed by the default host.
class QuietHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &) override {}
};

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

// A standalone label whose widget is made as its controller makes it: a
// QLabel with the text, in the container's widget.
class BenchLabel : public NLabel
{
public:
    using NLabel::NLabel;
    void createView() override
    {
        const NodePointer &parent = parentNode();
        auto *label = new QLabel(getText(), parent ? parent->widget() : nullptr);
        setWidget(label);
    }
};

void BM_GridOfLabelsThroughNodes(benchmark::State &state)
{
    const QString one = QStringLiteral("1");
    const QString width = QString::number(LabelWidth);
    for (auto _ : state) {
        View view(nullptr);
        NodePointer grid(createNode(&view, nullptr, 1, u"Grid"));
        grid->setAttribute(aui::attr::name, QStringLiteral("labels"));
        grid->setDefaultAttributes();
        for (int i = 0; i < Labels; ++i) {
            NodePointer label(new BenchLabel(&view, grid, i + 2));
            label->setAttribute(aui::attr::text, labelText(i));
            label->setAttribute(aui::attr::posX,
                                QString::number((i % LabelsPerRow) * CellsPerLabel));
            label->setAttribute(aui::attr::posY, QString::number(i / LabelsPerRow));
            label->setAttribute(aui::attr::gridWidth, width);
            label->setAttribute(aui::attr::gridHeight, one);
            label->setDefaultAttributes();
            grid->afterChildCreated();
            label->creationDone();
        }
        grid->creationDone();
        grid->updateHidden(false, true);
        grid->buildView();
        auto *widget = static_cast<WBaseGrid *>(grid->widget());
        widget->resize(widget->sizeHint());
        widget->activate();
        benchmark::DoNotOptimize(widget->cellRect(0, 0));
    } // the View removes the tree and the grid's widget with it
    state.SetItemsProcessed(state.iterations() * Labels);
}

// The least that shows the same labels at the same cells.
void BM_GridOfLabelsDirect(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget grid;
        auto *layout = new QGridLayout(&grid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        for (int i = 0; i < Labels; ++i) {
            auto *label = new QLabel(labelText(i), &grid);
            layout->addWidget(label, i / LabelsPerRow, (i % LabelsPerRow) * CellsPerLabel, 1,
                              LabelWidth);
        }
        grid.resize(grid.sizeHint());
        layout->activate();
        benchmark::DoNotOptimize(layout->cellRect(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

} // namespace

BENCHMARK(BM_GridOfLabelsThroughNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfLabelsDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietHost host;
    ConnectionHost::install(&host);
    const int result = runBenchmarks(argc, argv);
    ConnectionHost::install(nullptr);
    return result;
}
