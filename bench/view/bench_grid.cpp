// A form of 500 positioned labels laid out through the runtime's orders: the
// tree parsed, the render pass building the window, form, grid and labels
// (each label's widget placed by the grid's placement rule), the layout
// computed and the application torn down; beside the same 500 labels put
// straight into a QGridLayout. Then a form of 500 Edit fields, each beside
// its label, the field's cell coming from its decoration, beside the same
// labelled line edits put straight into a QGridLayout.
#include "labelgridfloor.h"
#include "view/formelement.h"
#include "view/ngrid.h"
#include "view/view.h"
#include "view/widget/wbasegrid.h"

#include <QLineEdit>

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

// --- labelled fields ---

constexpr int Fields = 500;
constexpr int FieldsPerRow = 10;
constexpr int CellsPerField = 16;
constexpr int FieldLabelWidth = 6;
constexpr int FieldWidth = 8;

int fieldRow(int i)
{
    return i / FieldsPerRow;
}

int fieldLabelColumn(int i)
{
    return (i % FieldsPerRow) * CellsPerField;
}

int fieldColumn(int i)
{
    return fieldLabelColumn(i) + FieldLabelWidth + 1;
}

QByteArray fieldFormOrder()
{
    QByteArray items;
    for (int i = 0; i < Fields; ++i) {
        const QByteArray row = QByteArray::number(fieldRow(i));
        items += "{Label " + QByteArray::number(3 * i + 4) + " {{text \"Field " +
                 QByteArray::number(i) + ":\"}{posX \"" + QByteArray::number(fieldLabelColumn(i)) +
                 "\"}{posY \"" + row + "\"}{gridWidth \"" + QByteArray::number(FieldLabelWidth) +
                 "\"}} {}}";
        items += "{FormField " + QByteArray::number(3 * i + 5) +
                 " {{active \"1\"}{dialogType \"Input\"}{colName \"f" + QByteArray::number(i) +
                 "\"}} {{Edit " + QByteArray::number(3 * i + 6) + " {{posX \"" +
                 QByteArray::number(fieldColumn(i)) + "\"}{posY \"" + row + "\"}{width \"" +
                 QByteArray::number(FieldWidth) + "\"}{gridWidth \"" +
                 QByteArray::number(FieldWidth) + "\"}} {}}}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           items + "}}}}}}}}}\n";
}

// The last field's line edit sits in its own cell, not in the first one.
bool lastFieldPlaced(View *view, const WBaseGrid *grid)
{
    const int last = Fields - 1;
    auto *field = dynamic_cast<FormElement *>(view->nodeById(3 * last + 5).get());
    QWidget *widget = field ? field->widget() : nullptr;
    const QGridLayout *layout = grid->getGridLayout();
    const int index = widget ? layout->indexOf(widget) : -1;
    if (index < 0)
        return false;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    layout->getItemPosition(index, &row, &column, &rows, &columns);
    return row == fieldRow(last) && column == fieldColumn(last) && columns == FieldWidth;
}

void BM_GridOfFieldsThroughOrders(benchmark::State &state)
{
    QuietHost host;
    const QByteArray order = fieldFormOrder();
    for (auto _ : state) {
        Session session;
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(order);
        View *view = session.frontEnd->view();
        auto *grid = dynamic_cast<NGrid *>(view->nodeById(3).get());
        WBaseGrid *widget = grid ? grid->gridWidget() : nullptr;
        if (!widget || widget->getGridLayout()->count() < 2 * Fields ||
            !lastFieldPlaced(view, widget)) {
            state.SkipWithError("the fields did not reach their cells");
            break;
        }
        widget->resize(widget->sizeHint());
        widget->activate();
        benchmark::DoNotOptimize(widget->cellRect(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * Fields);
}

// The least that shows the same labelled line edits at the same cells; with
// the argument 1 the labels' text is selectable by mouse, as the client's is.
void BM_GridOfFieldsDirect(benchmark::State &state)
{
    const bool selectable = state.range(0) != 0;
    for (auto _ : state) {
        QWidget grid;
        auto *layout = new QGridLayout(&grid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        for (int i = 0; i < Fields; ++i) {
            auto *label = new QLabel(QStringLiteral("Field %1:").arg(i), &grid);
            if (selectable)
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            layout->addWidget(label, fieldRow(i), fieldLabelColumn(i), 1, FieldLabelWidth);
            auto *edit = new QLineEdit(&grid);
            layout->addWidget(edit, fieldRow(i), fieldColumn(i), 1, FieldWidth);
        }
        grid.resize(grid.sizeHint());
        layout->activate();
        benchmark::DoNotOptimize(layout->cellRect(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * Fields);
}

} // namespace

BENCHMARK(BM_GridOfLabelsThroughOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfLabelsDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfFieldsThroughOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOfFieldsDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
