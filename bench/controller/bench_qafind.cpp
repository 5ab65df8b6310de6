// The test-automation object search by name over a window of 10,000 named
// widgets, beside the floor: QObject::findChildren of the same name below the
// same window.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "controller/qa.h"
#include "view/core/view.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int Objects = 10000;
const QString wanted = QStringLiteral("field_%1").arg(Objects - 1);

struct Tree
{
    Tree()
    {
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
        session.frontEnd->incomingData(
            "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 "
            "{{name \"w\"}} {{Form 2 {} {}}}}}}}\n");
        View *view = session.frontEnd->view();
        (void)QTest::qWaitFor([view] { return view->nodeById(2) && view->nodeById(2)->widget(); },
                              5000);
        form = view->nodeById(2) ? view->nodeById(2)->widget() : nullptr;
        if (!form)
            return;
        // Ten groups of a thousand, as forms nest their fields.
        for (int g = 0; g < 10; ++g) {
            auto *group = new QWidget(form);
            group->setObjectName(QStringLiteral("group_%1").arg(g));
            for (int f = 0; f < Objects / 10; ++f)
                (new QWidget(group))->setObjectName(QStringLiteral("field_%1").arg(g * 1000 + f));
        }
        qa = static_cast<QA *>(session.frontEnd->qaModule());
    }

    RecordingHost host;
    Session session;
    QWidget *form = nullptr;
    QA *qa = nullptr;
};

// Made in main, so that it goes before the application object.
Tree *made = nullptr;

Tree &tree()
{
    return *made;
}

void BM_FindObject(benchmark::State &state)
{
    Tree &t = tree();
    if (!t.qa) {
        state.SkipWithError("no tree");
        return;
    }
    for (auto _ : state) {
        int count = 0;
        QObject *found = t.qa->findObject(wanted, "QWidget", true, count);
        benchmark::DoNotOptimize(found);
        if (!found || count != 1)
            state.SkipWithError("not found once");
    }
}
BENCHMARK(BM_FindObject)->Unit(benchmark::kMicrosecond);

void BM_FindChildrenFloor(benchmark::State &state)
{
    Tree &t = tree();
    if (!t.form) {
        state.SkipWithError("no tree");
        return;
    }
    QWidget *window = t.form->window();
    for (auto _ : state) {
        const QList<QWidget *> found = window->findChildren<QWidget *>(wanted);
        benchmark::DoNotOptimize(found.data());
        if (found.size() != 1)
            state.SkipWithError("not found once");
    }
}
BENCHMARK(BM_FindChildrenFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tree tree;
    made = &tree;
    return runBenchmarks(argc, argv);
}
