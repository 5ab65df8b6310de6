// Resizing an autoScale image view that shows a 4000 x 3000 picture, through
// the view's own resize handling; beside it the floor: QPixmap::scaled of the
// same picture to the same sizes.
#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"
#include "view/core/view.h"
#include "view/fields/fimage.h"
#include "view/fields/nimage.h"
#include "view/widget/wimagescrollview.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Both benchmarks walk round the same four sizes, so their times can be compared. The first goes
// through a session: a hello, then an order that builds the tree, from which node 4 leads to the
// scroll view that is given the picture. The second scales the picture itself, with no widget. The
// sizes differ in shape, so that sometimes the height and sometimes the width limits the picture.
const std::array<QSize, 4> sizes = {QSize(640, 480), QSize(800, 500), QSize(1024, 768),
                                    QSize(300, 400)};

QPixmap picture()
{
    QPixmap pixmap(4000, 3000);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

void BM_AutoScaleViewResize(benchmark::State &state)
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
        "\"w\"}} {{Form 2 {} {{Grid 3 {} {{Image 4 {{posX \"0\"}{posY \"0\"}{gridWidth \"10\"}"
        "{gridHeight \"5\"}{autoScale \"1\"}} {}}}}}}}}}}}\n");
    View *view = session.frontEnd->view();
    auto *node = dynamic_cast<NImage *>(view->nodeById(4).get());
    auto *controller = node ? qobject_cast<FImage *>(node->controller()) : nullptr;
    WImageScrollView *imageView = controller ? controller->getWImageScrollView() : nullptr;
    // A missing node, a node of another type or a missing controller each end up as null here, so
    // one test covers the whole chain.
    if (!imageView) {
        state.SkipWithError("no image view");
        return;
    }
    node->setPixmap(picture(), QStringLiteral("big.png"), false, Node::PIXMAPTYPEFOUND);
    // Without a parent the view is a window of its own, and no layout competes with the resize
    // calls below. setParent also hides a widget, hence the show that follows.
    imageView->setParent(nullptr);
    imageView->show();
    size_t next = 0;
    for (auto _ : state) {
        // Neighbouring sizes differ, also from the last back to the first, so no resize is a
        // no-op.
        imageView->resize(sizes[next++ % sizes.size()]);
        benchmark::DoNotOptimize(imageView->label()->pixmap().cacheKey());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutoScaleViewResize)->Unit(benchmark::kMillisecond);

void BM_PixmapScaled(benchmark::State &state)
{
    const QPixmap source = picture();
    size_t next = 0;
    for (auto _ : state) {
        // The view's content less its frame, as the view scales to.
        const QSize target = sizes[next++ % sizes.size()] - QSize(2, 2);
        // 800 x 500 gives a target of 798 x 498, where the height limits the result to 664 x 498;
        // 300 x 400 gives 298 x 398, where the width limits it to 298 x 223.
        const QPixmap scaled = source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.cacheKey());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixmapScaled)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
