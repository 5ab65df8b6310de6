// One "om" message that appends a form of 20,000 nodes (grids of form fields,
// ten attributes each, every field with its edit widget), parsed into a View,
// beside only tokenizing the same text.
#include "controller/auiconnection.h"
#include "controller/auimessageparser.h"
#include "view/core/view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Grids = 100;
constexpr int FieldsPerGrid = 99;
// Window, Form and VBox, the grids, a field and its edit per field, and
// labels up to the round number.
constexpr int Labels = 97;
constexpr int NodeCount = 3 + Grids * (1 + 2 * FieldsPerGrid) + Labels;
static_assert(NodeCount == 20000);

const QString rootMessage =
    QStringLiteral("om 0 {{an 0 UserInterface 0 {{name \"bench\"}{text \"Bench\"}} {}}}\n");

QString formMessage()
{
    QString text;
    text.reserve(4 << 20);
    int id = 1;
    text += QStringLiteral("om 1 {{an 0 Window %1 {{name \"w_orders\"}{text \"Orders\"}{style "
                           "\"main\"}} {{Form %2 {{name \"orders\"}{text \"Order entry\"}} {{VBox "
                           "%3 {} {")
                .arg(id)
                .arg(id + 1)
                .arg(id + 2);
    id += 3;
    for (int l = 0; l < Labels; ++l)
        text += QStringLiteral("{Label %1 {{text \"Caption %2:\"}{posY \"%2\"}{gridWidth "
                               "\"12\"}} {}}")
                    .arg(id++)
                    .arg(l);
    for (int g = 0; g < Grids; ++g) {
        text += QStringLiteral("{Grid %1 {{name \"g%2\"}{width \"80\"}{height \"%3\"}} {")
                    .arg(id++)
                    .arg(g)
                    .arg(FieldsPerGrid);
        for (int f = 0; f < FieldsPerGrid; ++f) {
            const int field = id++;
            const int edit = id++;
            text += QStringLiteral(
                        "{FormField %1 {{name \"formonly.f%2_%3\"}{colName \"f%2_%3\"}{fieldId "
                        "\"%4\"}{tabIndex \"%4\"}{value \"Value \\\"%3\\\" of row\\n%2\"}{varType "
                        "\"CHAR(20)\"}{notNull \"0\"}{required \"%5\"}{include \"\"}{tag "
                        "\"t%3\"}} {{Edit %6 {{posX \"10\"}{posY \"%3\"}{gridWidth \"20\"}{width "
                        "\"20\"}{maxLength \"20\"}{color \"blue\"}{justify \"left\"}{comment "
                        "\"Enter field %3\"}{placeholder \"f%3\"}{scroll \"1\"}} {}}}}")
                        .arg(field)
                        .arg(g)
                        .arg(f)
                        .arg(f + 1)
                        .arg(f % 2)
                        .arg(edit);
        }
        text += QStringLiteral("}}");
    }
    text += QStringLiteral("}}}}}}}\n");
    return text;
}

const QString &message()
{
    static const QString text = formMessage();
    return text;
}

// Nodes made per second, and the message's UTF-16 bytes.
void report(benchmark::State &state, const QString &text)
{
    state.counters["nodes/s"] =
        benchmark::Counter(double(NodeCount), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}

// Nodes need an application object; widgets are never shown.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_parser";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

void BM_ParseFormMessage(benchmark::State &state)
{
    ensureApplication();
    const QString &text = message();
    AUIConnection connection;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(&connection);
        AuiMessageParser parser(&connection, view.get());
        const bool root = parser.parse(rootMessage);
        // The root and what the client adds under it by itself (its
        // "interrupt" local action).
        const int before = view->nodeCount();
        state.ResumeTiming();
        const bool form = root && parser.parse(text);
        state.PauseTiming();
        const int count = view->nodeCount() - before;
        view.reset();
        state.ResumeTiming();
        if (!form || count != NodeCount) {
            state.SkipWithError(form ? "wrong node count" : "the message was refused");
            break;
        }
    }
    report(state, text);
}
BENCHMARK(BM_ParseFormMessage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TokenizeFormMessage(benchmark::State &state)
{
    const QString &text = message();
    View view(nullptr);
    AuiMessageParser parser(nullptr, &view);
    int64_t tokens = 0;
    for (auto _ : state) {
        parser.reset(text);
        while (parser.nextToken() != AuiMessageParser::EndOfText)
            ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    report(state, text);
}
BENCHMARK(BM_TokenizeFormMessage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
