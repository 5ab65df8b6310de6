// A 2,000-character script played by the test-automation player with delay 0
// into a line edit of a View, beside the floor: QTest::keyClicks of the same
// text into a plain line edit. The player paces each step through the View's
// call queue, which waits for the event loop to go idle.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "controller/qaeventplayer.h"
#include "view/core/view.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString &script()
{
    static const QString text = [] {
        QString s;
        for (int i = 0; i < 2000; ++i)
            s += QLatin1Char(char('a' + i % 26));
        return s;
    }();
    return text;
}

void BM_PlayerScript(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"3\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{FormField 3 {{active \"1\"}{dialogType \"Input\"}} "
        "{{Edit 4 {} {}}}}}}}}}}}\n");
    View *view = session.frontEnd->view();
    QLineEdit *line = nullptr;
    (void)QTest::qWaitFor(
        [&line] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if ((line = top->findChild<QLineEdit *>()))
                    return true;
            return false;
        },
        5000);
    if (!line) {
        state.SkipWithError("no line edit");
        return;
    }
    (void)QTest::qWaitFor([line] { return line->isVisible(); }, 5000);
    line->setFocus();
    QAEventPlayer *player = QAEventPlayer::instance();
    for (auto _ : state) {
        line->clear();
        player->addEventList(script(), view, 0, 0, view->userInterfaceNode()->widget());
        (void)QTest::qWaitFor([player] { return !player->isPlaying(); }, 600000);
    }
    if (line->text() != script())
        state.SkipWithError("the script did not arrive whole");
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PlayerScript)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_KeyClicksFloor(benchmark::State &state)
{
    QLineEdit line;
    line.show();
    (void)QTest::qWaitFor([&line] { return line.isVisible(); }, 5000);
    for (auto _ : state) {
        line.clear();
        QTest::keyClicks(&line, script());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_KeyClicksFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
