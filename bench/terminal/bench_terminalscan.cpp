// The terminal runner's scan of a program's output for its terminal strings:
// 10 MB in 8 KB reads against five strings that never match, beside the
// least work that finds the same five texts in any case: five case-blind
// QStringMatcher passes over the whole text.
#include "../benchmain.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "terminal/moxterminal.h"

#include <QCoreApplication>
#include <QStringMatcher>

namespace {

// The log a shell filters: nothing is kept.
class QuietHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &) override {}
};

const QStringList &expected()
{
    static const QStringList texts{"password:", "last login:", "incorrect", "permission denied",
                                   "access denied"};
    return texts;
}

const QString &output()
{
    static const QString text = [] {
        // Terminal-like lines that come near the strings but never hold them.
        const QString line = QStringLiteral("pass word: last logi incorrec permission denie "
                                            "acces denie 0123456789 abcdefghij\r\n");
        QString all;
        while (all.size() < 10 * 1024 * 1024)
            all += line;
        return all;
    }();
    return text;
}

DirectShortcut scanningShortcut()
{
    DirectShortcut s;
    TerminalStringList strings;
    for (const QString &text : expected()) {
        TerminalString string;
        string.expectedString = text;
        string.action = TerminalString::MessageBox;
        strings.append(string);
    }
    s.setTerminalStrings(strings);
    return s;
}

void BM_ProcessTerminalOutput(benchmark::State &state)
{
    QuietHost host;
    ConnectionHost::install(&host);
    MOXTerminal runner(scanningShortcut(), nullptr);
    QMetaObject::invokeMethod(&runner, "on_m_TerminalProcess_started");
    const QString &text = output();
    constexpr qsizetype read = 8192;
    for (auto _ : state) {
        for (qsizetype at = 0; at < text.size(); at += read)
            runner.processTerminalOutput(text.mid(at, read));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    ConnectionHost::install(nullptr);
}
BENCHMARK(BM_ProcessTerminalOutput)->Unit(benchmark::kMillisecond);

void BM_Floor_FiveMatchers(benchmark::State &state)
{
    const QString &text = output();
    QList<QStringMatcher> matchers;
    for (const QString &e : expected())
        matchers.append(QStringMatcher(e, Qt::CaseInsensitive));
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QStringMatcher &matcher : matchers)
            found += matcher.indexIn(text);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_Floor_FiveMatchers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
