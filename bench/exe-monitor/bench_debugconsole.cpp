// 100,000 lines of no named log appended to a shown debug console (colour,
// time stamp, line, scrolling to the end), beside the floor: the same lines
// appended to a shown plain QPlainTextEdit with appendPlainText.
#include "../benchmain.h"
#include "exe-monitor/debugconsole.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 100000;

void BM_ConsoleAppend(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto *console = new DebugConsole;
        console->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < Lines; ++i)
            console->appendLog(LogMessage::Comment, QStringLiteral("line %1").arg(i),
                               QStringLiteral("-1"));
        QApplication::processEvents();
        benchmark::DoNotOptimize(console->globalView()->blockCount());
        state.PauseTiming();
        delete console;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_ConsoleAppend)->Unit(benchmark::kMillisecond);

void BM_ConsoleAppendFloor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto *edit = new QPlainTextEdit;
        edit->setReadOnly(true);
        edit->resize(600, 800);
        edit->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < Lines; ++i)
            edit->appendPlainText(QStringLiteral("line %1").arg(i));
        QApplication::processEvents();
        benchmark::DoNotOptimize(edit->blockCount());
        state.PauseTiming();
        delete edit;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_ConsoleAppendFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
