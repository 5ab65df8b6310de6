// Starting quillet as the main program does (--listen PORT --silent
// --language LANG) until its "INFO: listening" line, beside an empty Qt
// Widgets program reaching its event loop (the floor): the main program
// waits for that line before it relays a report.

#include "../benchmain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>

namespace {
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void startUntilReady(benchmark::State &state, const QString &program, bool withPort)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (auto _ : state) {
        QStringList arguments;
        if (withPort)
            arguments = {"--listen", QString::number(freePort()), "--silent", "--language", "en"};
        QProcess process;
        process.setProcessEnvironment(env);
        const auto start = std::chrono::steady_clock::now();
        process.start(program, arguments);
        QByteArray out;
        const QDeadlineTimer deadline(30000);
        while (!out.toLower().startsWith("info: listening") && !deadline.hasExpired()) {
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            out += process.readAllStandardOutput();
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        process.kill();
        process.waitForFinished(10000);
        if (!out.toLower().startsWith("info: listening")) {
            state.SkipWithError("no listening line");
            break;
        }
    }
}

void BM_QuilletListening(benchmark::State &state)
{
    startUntilReady(state, QStringLiteral(QUILLET_PATH), true);
}
BENCHMARK(BM_QuilletListening)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EmptyWidgetsProgram(benchmark::State &state)
{
    startUntilReady(state, QStringLiteral(EMPTY_WIDGETS_PATH), false);
}
BENCHMARK(BM_EmptyWidgetsProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
