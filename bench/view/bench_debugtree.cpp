// Expanding a ValueList of 10,000 Values in the AUI debug tree's view (the
// node list model over the live nodes, the first column sized to its
// contents as the viewer does), beside the floor: a plain item model of
// the same ids, one root and 10,000 children, in a plain QTreeView.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/debug/modeltreeviewer.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

constexpr int Values = 10000;
constexpr int FirstId = 100;

QByteArray tree()
{
    QByteArray values;
    for (int i = 0; i < Values; ++i)
        values += "{Value " + QByteArray::number(FirstId + i) + " {} {}}";
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} "
           "{{ValueList 1 {} {" +
           values + "}}}}}\n";
}

// The floor's model: ids as internal ids, a root and its children.
class PlainIdModel : public QAbstractItemModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        if (!parent.isValid())
            return row == 0 ? createIndex(0, column, quintptr(1)) : QModelIndex();
        if (parent.internalId() != 1 || row < 0 || row >= Values)
            return QModelIndex();
        return createIndex(row, column, quintptr(FirstId + row));
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid() || child.internalId() == 1)
            return QModelIndex();
        return createIndex(0, 0, quintptr(1));
    }
    int rowCount(const QModelIndex &parent) const override
    {
        if (!parent.isValid())
            return 1;
        return parent.internalId() == 1 && parent.column() == 0 ? Values : 0;
    }
    int columnCount(const QModelIndex &) const override { return 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (index.column() == 1)
            return int(index.internalId());
        return index.internalId() == 1 ? QStringLiteral("ValueList") : QStringLiteral("Value");
    }
};

void expandAndSize(QTreeView &view, const QModelIndex &list)
{
    view.expand(list);
    view.resizeColumnToContents(0);
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.visualRect(list));
}

void BM_DebugTreeExpand(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree());
    View *view = session.frontEnd->view();
    if (!view || !view->nodeById(FirstId + Values - 1)) {
        state.SkipWithError("no tree");
        return;
    }
    ModelTreeViewer::NodeListModel model(view);
    QTreeView tree;
    tree.setModel(&model);
    tree.resize(800, 600);
    tree.show();
    const QModelIndex root = model.index(0, 0, QModelIndex());
    tree.expand(root);
    QApplication::processEvents();
    // The front end puts nodes of its own beside it: found by its id.
    QModelIndex list;
    for (int row = 0; row < model.rowCount(root); ++row)
        if (model.index(row, 0, root).internalId() == 1)
            list = model.index(row, 0, root);
    if (model.rowCount(list) != Values) {
        state.SkipWithError("no value list");
        return;
    }
    for (auto _ : state) {
        expandAndSize(tree, list);
        state.PauseTiming();
        tree.collapse(list);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
BENCHMARK(BM_DebugTreeExpand)->Unit(benchmark::kMillisecond);

void BM_DebugTreeExpandFloor(benchmark::State &state)
{
    PlainIdModel model;
    QTreeView tree;
    tree.setModel(&model);
    tree.resize(800, 600);
    tree.show();
    QApplication::processEvents();
    const QModelIndex list = model.index(0, 0, QModelIndex());
    for (auto _ : state) {
        expandAndSize(tree, list);
        state.PauseTiming();
        tree.collapse(list);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
BENCHMARK(BM_DebugTreeExpandFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
