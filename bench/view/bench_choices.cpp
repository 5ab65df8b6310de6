// A ComboBox of 10,000 Items from one message, through the parser, the Item
// nodes and the controller's deferred update, and a type-ahead search in
// it; beside them the floors: QComboBox::addItems of the same texts (alone,
// and shown in a window as the form is) and a prefix scan of a QStringList.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/fields/fcombobox.h"
#include "view/fields/formelement.h"
#include "view/widget/wcombobox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int ItemCount = 10000;

QString itemText(int i)
{
    return QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0'));
}

QByteArray tree()
{
    QByteArray items;
    for (int i = 0; i < ItemCount; ++i)
        items += "{Item " + QByteArray::number(10 + i) + " {{name \"" + QByteArray::number(i) +
                 "\"}{text \"" + itemText(i).toUtf8() + "\"}} {}}";
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{active \"1\"}{dialogType "
           "\"Input\"}{value \"9999\"}} {{ComboBox 5 {} {" +
           items + "}}}}}}}}}}}}}\n";
}

FComboBox *comboOf(View *view)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
    return element ? qobject_cast<FComboBox *>(element->controller()) : nullptr;
}

void BM_ComboBoxFromOneMessage(benchmark::State &state)
{
    const QByteArray message = tree();
    for (auto _ : state) {
        RecordingHost host;
        Session session;
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(message);
        FComboBox *combo = comboOf(session.frontEnd->view());
        // The deferred update selects the value.
        while (combo && (combo->isUpdatePending() || combo->isDeferredUpdatePending()))
            QCoreApplication::processEvents();
        if (!combo || combo->combo()->count() < ItemCount)
            state.SkipWithError("the combo box did not fill");
    }
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_ComboBoxFromOneMessage)->Unit(benchmark::kMillisecond);

void BM_QComboBoxAddItems(benchmark::State &state)
{
    QStringList texts;
    for (int i = 0; i < ItemCount; ++i)
        texts << itemText(i);
    for (auto _ : state) {
        QComboBox box;
        box.addItems(texts);
        box.setCurrentIndex(ItemCount - 1);
        benchmark::DoNotOptimize(box.count());
    }
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_QComboBoxAddItems)->Unit(benchmark::kMillisecond);

// The same, shown in a window's layout as the form shows its field: on its
// first show the combo box measures every entry for its width. Its minimum
// size is its size hint, as mox's is: a plain QComboBox would measure every
// entry a second time for it.
class MeasuredOnceComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

void BM_QComboBoxAddItemsShown(benchmark::State &state)
{
    QStringList texts;
    for (int i = 0; i < ItemCount; ++i)
        texts << itemText(i);
    for (auto _ : state) {
        QWidget window;
        auto *layout = new QGridLayout(&window);
        auto *box = new MeasuredOnceComboBox(&window);
        layout->addWidget(box, 0, 0);
        box->addItems(texts);
        box->setCurrentIndex(ItemCount - 1);
        window.show();
        benchmark::DoNotOptimize(box->width());
    }
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_QComboBoxAddItemsShown)->Unit(benchmark::kMillisecond);

void BM_TypeAheadSearch(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree());
    FComboBox *combo = comboOf(session.frontEnd->view());
    while (combo && (combo->isUpdatePending() || combo->isDeferredUpdatePending()))
        QCoreApplication::processEvents();
    if (!combo) {
        state.SkipWithError("no combo box");
        return;
    }
    WComboBox *box = combo->combo();
    // The prefix of the entry just before the current one: a search over the
    // whole list, wrapping.
    const QString prefix = itemText(9998);
    for (auto _ : state)
        benchmark::DoNotOptimize(box->completionIndex(prefix, box->currentIndex() + 1));
}
BENCHMARK(BM_TypeAheadSearch)->Unit(benchmark::kMicrosecond);

void BM_QStringListPrefixScan(benchmark::State &state)
{
    QStringList texts;
    for (int i = 0; i < ItemCount; ++i)
        texts << itemText(i);
    const QString prefix = itemText(9998);
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < texts.size() && found < 0; ++i) {
            const int row = (ItemCount - 1 + 1 + i) % ItemCount;
            if (texts.at(row).startsWith(prefix, Qt::CaseInsensitive))
                found = row;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_QStringListPrefixScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
