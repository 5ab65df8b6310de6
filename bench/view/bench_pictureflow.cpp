// One 800 x 600 software render of a picture flow of 13 slides (to be set
// against the 30 ms animation tick), and the floor: QPainter drawing the same images
// under perspective transforms into an image of the same size.
#include "../benchmain.h"
#include "view/widget/pictureflow.h"

#include <QApplication>
#include <QPainter>
#include <QTransform>

#include <benchmark/benchmark.h>

namespace {

constexpr int Slides = 13;

QImage slideImage(int i)
{
    QImage image(240, 320, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(i * 25 % 360, 200, 220));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    return image;
}

void BM_PictureFlowRender(benchmark::State &state)
{
    PictureFlow flow;
    flow.resize(800, 600);
    flow.setSlideSize(QSize(360, 450));
    for (int i = 0; i < Slides; ++i)
        flow.addSlide(slideImage(i));
    flow.setCenterIndex(Slides / 2);
    // The surfaces are prepared once, as during an animation.
    flow.grab();
    for (auto _ : state) {
        flow.renderer().render();
        benchmark::DoNotOptimize(flow.renderer().buffer().constBits());
    }
}
BENCHMARK(BM_PictureFlowRender)->Unit(benchmark::kMillisecond);

// The floor: the same slides drawn by QPainter, turned in perspective.
void BM_PainterPerspectiveFloor(benchmark::State &state)
{
    QImage buffer(800, 600, QImage::Format_RGB32);
    std::vector<QImage> images;
    for (int i = 0; i < Slides; ++i)
        images.push_back(slideImage(i).scaled(360, 450));
    for (auto _ : state) {
        buffer.fill(Qt::black);
        QPainter painter(&buffer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < Slides; ++i) {
            const int side = i - Slides / 2;
            QTransform transform;
            transform.translate(400 + side * 60, 300);
            if (side != 0)
                transform.rotate(side < 0 ? 70.0 : -70.0, Qt::YAxis);
            transform.translate(-180, -225);
            painter.setTransform(transform);
            painter.drawImage(0, 0, images[size_t(i)]);
        }
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_PainterPerspectiveFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
