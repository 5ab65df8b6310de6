// One terminal session record read from the all-defaults text into a store
// and saved again (a direct shortcut does this at start-up), beside the least
// work on the same text: its lines split into a QHash and joined back.
#include "terminal/sessionsettings.h"
#include "terminal/settingsstore.h"
#include "terminal/uxstore.h"

#include <QBuffer>
#include <QHash>

#include <benchmark/benchmark.h>

namespace {

const QByteArray &defaultsText()
{
    static const QByteArray text = [] {
        settings_store *store = store_new();
        load_session_settings(nullptr, store);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        settings_writer *writer = open_writer_on_device(&buffer);
        save_session_settings(writer, store);
        close_writer(writer);
        store_free(store);
        return buffer.data();
    }();
    return text;
}

void report(benchmark::State &state, const QByteArray &text)
{
    state.counters["records/s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_LoadAndSaveRecord(benchmark::State &state)
{
    const QByteArray &text = defaultsText();
    QByteArray saved;
    for (auto _ : state) {
        QBuffer in;
        in.setData(text);
        in.open(QIODevice::ReadOnly);
        settings_reader *reader = open_reader(&in);
        settings_store *store = store_new();
        load_session_settings(reader, store);
        free_reader(reader);

        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        settings_writer *writer = open_writer_on_device(&out);
        save_session_settings(writer, store);
        close_writer(writer);
        store_free(store);
        if (saved != text) {
            state.SkipWithError("the saved record differs");
            break;
        }
    }
    report(state, text);
}
BENCHMARK(BM_LoadAndSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_SplitAndJoinLines(benchmark::State &state)
{
    const QByteArray &text = defaultsText();
    QByteArray joined;
    for (auto _ : state) {
        QHash<QByteArray, QByteArray> values;
        for (const QByteArray &line : text.split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals >= 0)
                values.insert(line.left(equals), line.mid(equals + 1));
        }
        joined.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            joined += it.key();
            joined += '=';
            joined += it.value();
            joined += '\n';
        }
        if (joined.size() != text.size()) {
            state.SkipWithError("the joined lines differ");
            break;
        }
    }
    report(state, text);
}
BENCHMARK(BM_SplitAndJoinLines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
