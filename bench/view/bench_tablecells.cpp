// A repaint of a 50-row page of a table with a check-box, a combo-box and a
// progress-bar column, through the column delegates (cached check-box
// pictures, style-drawn bars). Beside it the floor: a plain QTableView
// whose QStyledItemDelegate draws the same check states, texts and a style
// progress bar for the same cells.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Times repeated grabs of an unchanged viewport, so the figures hold cell painting and no message
// handling. column and tree write one message with three kinds of columns, and CellSession turns
// it into a shown, once painted table. PlainModel and PlainDelegate compute the same cell contents
// from the row number for the plain view. The formulas for the three columns stand both in tree
// and in PlainModel::data and have to change together, or the two benchmarks no longer draw the
// same cells.
constexpr int Page = 50;

// The decoration is the text of one node without its outer braces, and it brings its own
// identifier. By the callers' scheme that is id + 1, while id + 2 goes to the ValueList here. The
// Values start at id * 1000, so column 30 uses 30000 to 30049, clear of the other nodes.
QByteArray column(int id, const char *name, const QByteArray &decoration,
                  const std::function<QByteArray(int)> &value)
{
    QByteArray values;
    for (int r = 0; r < Page; ++r)
        values +=
            "{Value " + QByteArray::number(id * 1000 + r) + " {{value \"" + value(r) + "\"}} {}}";
    return "{TableColumn " + QByteArray::number(id) + " {{colName \"" + name + "\"}} {{" +
           decoration + "} {ValueList " + QByteArray::number(id + 2) + " {} {" + values + "}}}}";
}

QByteArray tree()
{
    const QByteArray columns =
        column(30, "check",
               "CheckBox 31 {{valueChecked \"1\"}{valueUnchecked \"0\"}{width \"4\"}} {}",
               [](int r) { return QByteArray(r % 3 == 0 ? "1" : "0"); }) +
        column(40, "combo",
               "ComboBox 41 {{width \"10\"}} {{Item 44 {{name \"a\"}{text \"Alpha\"}} {}}"
               "{Item 45 {{name \"b\"}{text \"Beta\"}} {}}}",
               [](int r) { return QByteArray(r % 2 == 0 ? "a" : "b"); }) +
        column(50, "bar", "ProgressBar 51 {{valueMin \"0\"}{valueMax \"100\"}{width \"12\"}} {}",
               [](int r) { return QByteArray::number((r * 7) % 101); });
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Table 20 {{tabName \"t\"}"
           "{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"50\"}{size \"50\"}"
           "{offset \"0\"}{bufferSize \"50\"}{pageSize \"50\"}{currentRow \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}} {" +
           columns + "}}}}}}}}}}}\n";
}

struct CellSession
{
    CellSession()
    {
        // The greeting comes before the order, and the lookup of node 20 after it, since the order
        // creates that node.
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(tree());
        table = dynamic_cast<NTable *>(session.frontEnd->view()->nodeById(20).get());
        QWidget *top = table->widget()->window();
        top->resize(800, 1600);
        top->show();
        // Lets the window finish its show and layout events before the warming paint below.
        QApplication::processEvents();
        // The first paint grabs the check-box pictures.
        table->strategy()->viewport()->grab();
    }

    // Members are destroyed in reverse order, so the host outlives the session.
    RecordingHost host;
    Session session;
    NTable *table = nullptr;
};

void BM_TableCellsRepaint(benchmark::State &state)
{
    CellSession cells;
    QWidget *viewport = cells.table->strategy()->viewport();
    for (auto _ : state)
        benchmark::DoNotOptimize(viewport->grab());
    // Counts cells, not repaints: 50 rows by 3 columns make 150 items an iteration, the same as in
    // the plain benchmark.
    state.SetItemsProcessed(state.iterations() * Page * 3);
}
BENCHMARK(BM_TableCellsRepaint)->Unit(benchmark::kMillisecond);

// --- floor ---

class PlainModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : Page; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 3; }
    // Each column answers one role: the first has a check state and no text, the other two have a
    // value and no check state. The styled delegate draws a check box only where the check state
    // is valid, so it appears in column 0 alone, although flags marks all cells as checkable.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row();
        if (index.column() == 0 && role == Qt::CheckStateRole)
            return r % 3 == 0 ? Qt::Checked : Qt::Unchecked;
        if (index.column() == 1 && role == Qt::DisplayRole)
            return r % 2 == 0 ? QStringLiteral("Alpha") : QStringLiteral("Beta");
        if (index.column() == 2 && role == Qt::DisplayRole)
            return (r * 7) % 101;
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
    }
};

class PlainDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Check boxes and texts are left to the styled delegate; only the bar column is drawn
        // here.
        if (index.column() != 2) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionProgressBar bar;
        bar.rect = option.rect;
        bar.minimum = 0;
        bar.maximum = 100;
        // data's default role is the display role, for which the model returns a number from 0 to
        // 100, so it fits the range set above and needs no scaling.
        bar.progress = index.data().toInt();
        bar.text = QString::number(bar.progress) + QLatin1Char('%');
        bar.textVisible = true;
        // Makes the style draw a horizontal bar. The cell's own state flags, such as selection,
        // are not taken over.
        bar.state = QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }
};

void BM_PlainTableCellsRepaint(benchmark::State &state)
{
    PlainModel model;
    QTableView view;
    // The view takes ownership of neither the model nor the delegate, so both live on the stack
    // beside it.
    PlainDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(800, 1600);
    view.show();
    // Layout and the first exposure are done before the loop, as in CellSession.
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.viewport()->grab());
    state.SetItemsProcessed(state.iterations() * Page * 3);
}
BENCHMARK(BM_PlainTableCellsRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the application object, which loads the platform plugin. With the offscreen
    // one the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
