// Report-like A4 pages (rules, boxes and a few thousand glyphs of SVG-font
// text) loaded and drawn into a 793 x 1122 image: our renderer with the
// font inline and with the font from a provider, beside QSvgRenderer on the
// same bytes; and parsing alone beside a plain QXmlStreamReader pass (the
// floor).

#include "plabstractfont.h"
#include "plabstractfontprovider.h"
#include "svg/qtsvgrenderer.h"
#include "svg/qtsvgtinydocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray glyphPath(int code)
{
    // A few outlines with curves, varied by character.
    const int w = 300 + code % 7 * 40;
    return "M40 0 L" + QByteArray::number(w) + " 0 L" + QByteArray::number(w) + " 120 Q200 300 " +
           QByteArray::number(w) + " 700 L40 700 C10 500 10 200 40 0 Z";
}

QByteArray fontElement()
{
    QByteArray s = "<font id=\"Mono\" horiz-adv-x=\"600\"><font-face font-family=\"Mono\" "
                   "units-per-em=\"1000\"/>";
    for (int c = 32; c < 127; ++c) {
        if (c == '"' || c == '&' || c == '<')
            continue;
        s += "<glyph unicode=\"" + QByteArray(1, char(c)) + "\" d=\"" + glyphPath(c) + "\"/>";
    }
    return s + "</font>";
}

QByteArray reportPage(bool inlineFont)
{
    QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"210mm\" "
                   "height=\"297mm\" viewBox=\"0 0 595 842\">\n";
    if (inlineFont)
        s += "<defs>" + fontElement() + "</defs>\n";
    s += "<rect x=\"30\" y=\"30\" width=\"535\" height=\"60\" fill=\"#e8eef8\" "
         "stroke=\"#204080\" stroke-width=\"1.5\"/>\n"
         "<path d=\"M30 100 L565 100 M30 812 L565 812\" stroke=\"black\" stroke-width=\"0.8\"/>\n";
    for (int row = 0; row < 60; ++row) {
        const QByteArray y = QByteArray::number(120 + row * 11.5);
        if (row % 2 == 0)
            s += "<rect x=\"30\" y=\"" + QByteArray::number(120 + row * 11.5 - 9) +
                 "\" width=\"535\" height=\"11.5\" fill=\"#f4f4f4\"/>\n";
        s += "<text x=\"36\" y=\"" + y +
             "\" font-family=\"Mono\" font-size=\"8\" fill=\"black\">Customer " +
             QByteArray::number(10000 + row) + " Invoice " + QByteArray::number(4711 * row) +
             " Amount " + QByteArray::number(row * 123.45, 'f', 2) + " EUR</text>\n";
    }
    return s + "</svg>\n";
}

// The report's font, as the page map would answer it.
class MonoFont : public PLAbstractFont
{
public:
    bool glyphExists(unsigned short code) override { return code >= 32 && code < 127; }
    QString getGlyphPath(unsigned short code) override
    {
        return QString::fromLatin1(glyphPath(code));
    }
    double getGlyphHorizAdvX(unsigned short) override { return -1; }
    QString getFontFamily() override { return QStringLiteral("Mono"); }
    double getUnitsPerEm() override { return 1000; }
    double getAscent() override { return 800; }
    double getDescent() override { return -200; }
    double getHorizAdvX() override { return 600; }
    int getNumberOfGlyphs() override { return 95; }
};

class MonoProvider : public PLAbstractFontProvider
{
public:
    ~MonoProvider() = default;
    PLAbstractFont *getFont(const QString &family) override
    {
        return family == QLatin1String("Mono") ? &m_font : nullptr;
    }

private:
    MonoFont m_font;
};

QImage &target()
{
    static QImage image(793, 1122, QImage::Format_ARGB32_Premultiplied);
    return image;
}

template<class Renderer>
void drawInto(Renderer &renderer)
{
    QImage &image = target();
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
}

void BM_OurRenderer(benchmark::State &state)
{
    const bool fromProvider = state.range(0) != 0;
    const QByteArray page = reportPage(!fromProvider);
    MonoProvider provider;
    for (auto _ : state) {
        QtSvgRenderer renderer;
        if (fromProvider)
            renderer.setFontProvider(&provider);
        if (!renderer.load(page))
            state.SkipWithError("page did not load");
        drawInto(renderer);
    }
    QtSvgTinyDocument::releaseFontProvider(&provider);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QSvgRenderer(benchmark::State &state)
{
    const QByteArray page = reportPage(true);
    for (auto _ : state) {
        QSvgRenderer renderer(page);
        drawInto(renderer);
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray page = reportPage(true);
    for (auto _ : state) {
        std::unique_ptr<QtSvgTinyDocument> document(QtSvgTinyDocument::loadFromData(page, nullptr));
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

void BM_ParseFloor(benchmark::State &state)
{
    const QByteArray page = reportPage(true);
    for (auto _ : state) {
        QXmlStreamReader reader(page);
        int elements = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                elements += int(reader.attributes().size()) + 1;
        }
        benchmark::DoNotOptimize(elements);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

} // namespace

BENCHMARK(BM_OurRenderer)->ArgNames({"provider"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSvgRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
