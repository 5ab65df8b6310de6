// A drag moving over the same row of a table whose runtime already answered
// for that row: the table view's drag handling (Qt's judgement of the move,
// then the drop target compared with the one reported) beside the floor,
// QAbstractItemView's own dragMoveEvent on a plain QTableView over a model
// of the same size that accepts the same text.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Sends synthetic drag events straight to a viewport and times how long the view takes to handle a
// move that changes nothing. tree builds a table whose message already holds the drop answer for
// one cell, and the benchmark aims the drag at that same cell. Both benchmarks first send an enter
// event, then run the shared moveOver loop, so the cost of making and sending the events is alike
// on both sides. PlainModel gives the plain view what it needs to accept the drag.
constexpr int Rows = 50;
constexpr int Columns = 5;

QByteArray tree()
{
    QByteArray columns;
    for (int c = 0; c < Columns; ++c) {
        QByteArray values;
        for (int r = 0; r < Rows; ++r)
            values += "{Value " + QByteArray::number(1000 + c * 100 + r) + " {{value \"r" +
                      QByteArray::number(r) + "\"}} {}}";
        columns += "{TableColumn " + QByteArray::number(30 + 3 * c) + " {{colName \"c" +
                   QByteArray::number(c) + "\"}{text \"C" + QByteArray::number(c) + "\"}} {{Edit " +
                   QByteArray::number(31 + 3 * c) + " {{width \"8\"}} {}}{ValueList " +
                   QByteArray::number(32 + 3 * c) + " {} {" + values + "}}}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{DragDropInfo 9 {{dndIdRef \"1005\"}{dndAccepted \"1\"}{dndOperation \"copy\"}} {}}"
           "{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Table 20 {{tabName \"t\"}"
           "{posX \"0\"}{posY \"0\"}{gridWidth \"60\"}{gridHeight \"50\"}{size \"50\"}"
           "{offset \"0\"}{bufferSize \"50\"}{pageSize \"50\"}{currentRow \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {" +
           columns + "}}}}}}}}}}}\n";
}

class PlainModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : Rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Both branches have to be a QVariant for the conditional to have one type; the empty one
        // means no data for that role.
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("r%1").arg(index.row()))
                                       : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without the drop flag on the item, the view would not take the cell as a drop target.
        return QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    }
    // QMimeData::setText stores its text as text/plain. The base class lists only Qt's own item
    // format, which this drag does not carry.
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
    Qt::DropActions supportedDropActions() const override
    {
        // The base class supports copying alone; these are the two actions that the events offer.
        return Qt::CopyAction | Qt::MoveAction;
    }
};

void moveOver(benchmark::State &state, QWidget *viewport, const QPoint &at, const QMimeData &data)
{
    for (auto _ : state) {
        // A new event for each pass, because handling one changes its accepted state and drop
        // action. sendEvent delivers it synchronously and does not take ownership, so it can live
        // on the stack.
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        benchmark::DoNotOptimize(event.isAccepted());
    }
}

void BM_TableDragMoveSameTarget(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree());
    auto *table = dynamic_cast<NTable *>(session.frontEnd->view()->nodeById(20).get());
    QWidget *top = table->widget()->window();
    top->resize(900, 1200);
    top->show();
    // The cell's rectangle is read below, so the layout has to be settled first.
    QApplication::processEvents();
    auto *view = qobject_cast<QAbstractItemView *>(table->widget());
    QMimeData data;
    data.setText(QStringLiteral("payload"));
    // visualRect is in viewport coordinates, which is what an event sent to the viewport needs.
    const QPoint at = view->visualRect(view->model()->index(5, 0)).center();
    // A drag begins with an enter event, and the moves that follow rely on the view having seen
    // it.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // The runtime's answers to the enter and to the first move.
    table->refreshDropFeedback();
    // One move and its answer come before the loop, so the timed moves all meet a target that was
    // already reported.
    QDragMoveEvent first(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &first);
    table->refreshDropFeedback();
    moveOver(state, view->viewport(), at, data);
}
BENCHMARK(BM_TableDragMoveSameTarget)->Unit(benchmark::kMicrosecond);

void BM_PlainTableDragMove(benchmark::State &state)
{
    PlainModel model;
    QTableView view;
    view.setModel(&model);
    // Turns on dropping for the view, which an item view does not do by default.
    view.setDragDropMode(QAbstractItemView::DragDrop);
    view.setAcceptDrops(true);
    view.resize(900, 1200);
    view.show();
    QApplication::processEvents();
    QMimeData data;
    data.setText(QStringLiteral("payload"));
    const QPoint at = view.visualRect(model.index(5, 0)).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    // No answer has to be played in here, since the plain view decides from its model alone.
    moveOver(state, view.viewport(), at, data);
}
BENCHMARK(BM_PlainTableDragMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object, which reads it while loading its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
