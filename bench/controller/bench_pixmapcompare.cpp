// The pixel count of the "qa" call pixmapcompare over two 1920x1080
// screenshots, beside a plain scan-line loop that counts the same
// differences (the floor). Two kinds of change: one block, as a changed
// field gives, and a pixel in every row.
#include "../benchmain.h"
#include "controller/qa.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

QImage screenshot()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    for (int y = 40; y < Height - 40; y += 30)
        painter.fillRect(60, y, 600 + (y % 7) * 100, 22, QColor(255, 255, 255));
    return image;
}

struct Pair
{
    QImage first = screenshot();
    QImage second;
    qint64 expected = 0;
};

Pair &pair(int kind)
{
    static Pair block = [] {
        Pair p;
        p.second = p.first.copy();
        QPainter painter(&p.second);
        painter.fillRect(400, 300, 200, 100, QColor(10, 20, 200));
        p.expected = 200 * 100;
        return p;
    }();
    static Pair rows = [] {
        Pair p;
        p.second = p.first.copy();
        for (int y = 0; y < Height; ++y)
            p.second.setPixel((y * 37) % Width, y, qRgb(1, 2, 3));
        p.expected = Height;
        return p;
    }();
    return kind == 0 ? block : rows;
}

void BM_PixmapCompareCount(benchmark::State &state)
{
    const Pair &p = pair(int(state.range(0)));
    for (auto _ : state) {
        const qint64 count = QA::countDifferentPixels(p.first, p.second, nullptr);
        benchmark::DoNotOptimize(count);
        if (count != p.expected)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_PixmapCompareCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScanLineFloor(benchmark::State &state)
{
    const Pair &p = pair(int(state.range(0)));
    for (auto _ : state) {
        qint64 count = 0;
        for (int y = 0; y < Height; ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(p.first.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(p.second.constScanLine(y));
            for (int x = 0; x < Width; ++x)
                count += a[x] != b[x];
        }
        benchmark::DoNotOptimize(count);
        if (count != p.expected)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ScanLineFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
