// One order that appends 10,000 TreeItems (1,000 items of 10 children) to a
// shown tree table, through the parser, the TreeItem nodes and the tree
// model, until the rebuild that follows has run. Beside it the floor: a
// QStandardItemModel with the same tree and texts in a plain QTreeView.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtreemodel.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

constexpr int Parents = 1000;
constexpr int Children = 10;
constexpr int Rows = Parents * (Children + 1);

QByteArray tree()
{
    QByteArray values;
    values.reserve(Rows * 40);
    for (int r = 0; r < Rows; ++r)
        values += "{Value " + QByteArray::number(100000 + r) + " {{value \"r" +
                  QByteArray::number(r) + "\"}} {}}";
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Table 20 {{tabName \"t\"}"
           "{posX \"0\"}{posY \"0\"}{gridWidth \"60\"}{gridHeight \"30\"}{size \"" +
           QByteArray::number(Rows) + "\"}{offset \"0\"}{bufferSize \"" + QByteArray::number(Rows) +
           "\"}{pageSize \"30\"}{currentRow \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} "
           "{{TableColumn 30 {{colName \"c\"}{text \"C\"}} {{Edit 31 {{width \"10\"}} {}}"
           "{ValueList 32 {} {" +
           values + "}}}}{TreeInfo 40 {} {}}}}}}}}}}}}\n";
}

QByteArray appendOrder(int number)
{
    QByteArray order = "om " + QByteArray::number(number) + " {";
    int row = 0;
    for (int p = 0; p < Parents; ++p) {
        order += "{an 40 TreeItem " + QByteArray::number(1000 + row) + " {{row \"" +
                 QByteArray::number(row) + "\"}{hasChildren \"1\"}{expanded \"1\"}} {";
        ++row;
        for (int c = 0; c < Children; ++c, ++row)
            order += "{TreeItem " + QByteArray::number(1000 + row) + " {{row \"" +
                     QByteArray::number(row) + "\"}} {}}";
        order += "}}";
    }
    return order + "}\n";
}

QByteArray removeOrder(int number)
{
    QByteArray order = "om " + QByteArray::number(number) + " {";
    for (int p = 0; p < Parents; ++p)
        order += "{rn " + QByteArray::number(1000 + p * (Children + 1)) + "}";
    return order + "}\n";
}

void BM_TreeAppend(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree());
    auto *table = dynamic_cast<NTable *>(session.frontEnd->view()->nodeById(20).get());
    auto *model = table ? qobject_cast<WTreeModel *>(table->strategy()->model()) : nullptr;
    if (!model) {
        state.SkipWithError("no tree model");
        return;
    }
    QWidget *top = table->widget()->window();
    top->resize(800, 700);
    top->show();
    QApplication::processEvents();
    int number = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray order = appendOrder(number++);
        state.ResumeTiming();
        session.frontEnd->incomingData(order);
        model->runPendingRebuild();
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        session.frontEnd->incomingData(removeOrder(number++));
        model->runPendingRebuild();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_TreeAppend)->Unit(benchmark::kMillisecond);

// The floor: the same tree as standard items in a shown plain tree view.
void BM_TreeAppendFloor(benchmark::State &state)
{
    QStandardItemModel model;
    QTreeView view;
    view.setModel(&model);
    view.setUniformRowHeights(true);
    view.resize(800, 700);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        int row = 0;
        for (int p = 0; p < Parents; ++p) {
            auto *parent = new QStandardItem(QStringLiteral("r%1").arg(row++));
            QList<QStandardItem *> children;
            for (int c = 0; c < Children; ++c)
                children.append(new QStandardItem(QStringLiteral("r%1").arg(row++)));
            parent->appendRows(children);
            model.appendRow(parent);
            view.expand(parent->index());
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
        state.PauseTiming();
        model.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_TreeAppendFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
