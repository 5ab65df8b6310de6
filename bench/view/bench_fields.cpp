// One "om" order that sets the value of 1,000 Edit fields, through the parser,
// the field controllers and into the line edits; beside it the floor: setText
// on 1,000 plain line edits.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int FieldCount = 1000;

QByteArray tree()
{
    QByteArray fields;
    for (int i = 0; i < FieldCount; ++i) {
        const QByteArray id = QByteArray::number(10 + 2 * i);
        fields += "{FormField " + id + " {{active \"1\"}{dialogType \"Input\"}} {{Edit " +
                  QByteArray::number(11 + 2 * i) + " {} {}}}}";
    }
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
           "\"w\"}} {{Form 2 {} {{Grid 3 {} {" +
           fields + "}}}}}}}}}\n";
}

QByteArray valueOrder(int number, int round)
{
    QByteArray order = "om " + QByteArray::number(number) + " {";
    const QByteArray value = "value " + QByteArray::number(round);
    for (int i = 0; i < FieldCount; ++i)
        order += "{un " + QByteArray::number(10 + 2 * i) + " {{value \"" + value + "\"}}}";
    return order + "}\n";
}

void BM_ValueOrderToWidgets(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(tree());
    // Orders are made before timing: the parser, not the test, is measured.
    std::vector<QByteArray> orders;
    for (int i = 0; i < 64; ++i)
        orders.push_back(valueOrder(i + 1, i));
    int next = 0;
    for (auto _ : state) {
        session.frontEnd->incomingData(orders[size_t(next % 64)]);
        ++next;
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}
BENCHMARK(BM_ValueOrderToWidgets)->Unit(benchmark::kMillisecond);

void BM_PlainLineEditSetText(benchmark::State &state)
{
    QWidget parent;
    std::vector<QLineEdit *> edits;
    for (int i = 0; i < FieldCount; ++i)
        edits.push_back(new QLineEdit(&parent));
    int round = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("value %1").arg(round++ % 64);
        for (QLineEdit *edit : edits)
            edit->setText(text);
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}
BENCHMARK(BM_PlainLineEditSetText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
