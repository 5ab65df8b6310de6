// Indexing a generated report stream of 10,000 pages with the page map,
// beside the tokenizer with an empty handler (the floor); the heap the map
// keeps per page; and one page document assembled and read, over the spool
// opened buffered and unbuffered, beside one plain read of the page's byte
// range from the same spool file.

#include "plmapgeneratordocumenthandler.h"
#include "plpage.h"
#include "plxmlcontenthandler.h"
#include "plxmlfastreader.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr int Pages = 10000;
constexpr int Chunk = 8192;

const QByteArray &reportStream()
{
    static const QByteArray stream = [] {
        QByteArray s;
        s.reserve(64 << 20);
        s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">\n"
             "<defs><Description title=\"Bench report\"/></defs>\n<pageSet>\n";
        for (int page = 0; page < Pages; ++page) {
            const QByteArray n = QByteArray::number(page);
            const QByteArray font = "F" + QByteArray::number(page / 100 * 100);
            s += "<page><g id=\"page" + n + "\" transform=\"translate(0,0)\">\n";
            if (page % 100 == 0) {
                s += "<defs><font id=\"" + font +
                     "\" horiz-adv-x=\"556\"><font-face font-family=\"" + font +
                     "\" units-per-em=\"1000\" ascent=\"905\" descent=\"-212\"/>\n";
                for (int g = 0; g < 60; ++g)
                    s += "<glyph unicode=\"" + QByteArray(1, char('A' + g % 26)) +
                         "\" horiz-adv-x=\"667\" d=\"M0 0 L333 700 L667 0 Z M120 210 "
                         "C200 260 480 260 550 210 Q600 150 640 0\"/>\n";
                s +=
                    "</font>"
                    "<image id=\"i" +
                    n +
                    "\" width=\"20\" height=\"20\" xlink:href=\"data:image/png;base64,"
                    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0g"
                    "AAAABJRU5ErkJggg==\"/></defs>\n";
            }
            s += "<use xlink:href=\"#i" + QByteArray::number(page / 100 * 100) +
                 "\" x=\"500\" y=\"20\"/>\n";
            for (int row = 0; row < 20; ++row) {
                const QByteArray y = QByteArray::number(60 + row * 18);
                s += "<text x=\"40\" y=\"" + y + "\" font-family=\"" + font +
                     "\" font-size=\"9\">Customer 10" + QByteArray::number(row) +
                     " &amp; Sons, Hauptstra\xc3\x9f"
                     "e 12, 8000 Z\xc3\xbcrich</text>"
                     "<text x=\"400\" y=\"" +
                     y + "\" font-family=\"" + font +
                     "\" text-anchor=\"end\">1'234.50</text>\n"
                     "<path d=\"M40 " +
                     y + " L555 " + y + "\" stroke=\"#c0c0c0\" stroke-width=\"0.25\"/>\n";
            }
            s += "<text x=\"500\" y=\"820\" font-family=\"" + font + "\">Page " + n +
                 " of <tspan id=\"pageNoTotal\">?</tspan><use xlink:href=\"#pageNoTotal\"/>"
                 "</text></g></page>\n";
        }
        s += "</pageSet>\n<text id=\"pageNoTotal\">" + QByteArray::number(Pages) +
             "</text>\n</svg>\n";
        return s;
    }();
    return stream;
}

// The spool copy that the page set reads back.
QTemporaryFile &spool()
{
    static QTemporaryFile file;
    if (!file.isOpen()) {
        file.open();
        file.write(reportStream());
        file.flush();
    }
    return file;
}

class EmptyHandler : public PLXmlContentHandler
{
public:
    bool processingInstruction(const PLXmlName &, const PLXmlContentFragment &) override
    {
        return true;
    }
    bool startElementStart(const PLXmlName &, qint64) override { return true; }
    bool attribute(const PLXmlName &, const PLXmlContentFragment &) override { return true; }
    bool startElementEnd(qint64, bool) override { return true; }
    bool characters(const PLXmlContentFragment &) override { return true; }
    bool endElement(const PLXmlName &, const PLXmlContentFragment &) override { return true; }
    bool comment(const PLXmlContentFragment &) override { return true; }
    bool doctypedecl(const PLXmlContentFragment &) override { return true; }
    QString errorString() const override { return QString(); }
};

bool feed(PLXmlFastReader &reader)
{
    const QByteArray &data = reportStream();
    for (int offset = 0; offset < data.size(); offset += Chunk) {
        if (!reader.parse(data.constData(), offset, qMin(Chunk, int(data.size()) - offset)))
            return false;
    }
    return true;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_TokenizeFloor(benchmark::State &state)
{
    for (auto _ : state) {
        EmptyHandler handler;
        PLXmlFastReader reader(handler, true);
        if (!feed(reader))
            state.SkipWithError("tokenizer error");
    }
    state.SetBytesProcessed(state.iterations() * reportStream().size());
}

void BM_IndexPages(benchmark::State &state)
{
    QFile &device = spool();
    for (auto _ : state) {
        PLMapGeneratorDocumentHandler handler(&device);
        PLXmlFastReader reader(handler, true);
        if (!feed(reader) || !handler.hasReportCompleted() ||
            handler.getPageSet().getPageCount() != Pages)
            state.SkipWithError("page map incomplete");
    }
    state.SetBytesProcessed(state.iterations() * reportStream().size());

    // What the finished map keeps, per page.
    const size_t before = heapInUse();
    auto handler = std::make_unique<PLMapGeneratorDocumentHandler>(&device);
    {
        PLXmlFastReader reader(*handler, true);
        feed(reader);
    }
    const size_t after = heapInUse();
    state.counters["heap_bytes_per_page"] = double(after - before) / Pages;
    state.counters["stream_bytes_per_page"] = double(reportStream().size()) / Pages;
}

// The page map over the spool opened buffered (as QFile opens it by
// default) or unbuffered.
PLMapGeneratorDocumentHandler &indexedMap(bool buffered)
{
    static QFile unbuffered(spool().fileName());
    static PLMapGeneratorDocumentHandler bufferedMap(&spool());
    static PLMapGeneratorDocumentHandler unbufferedMap(&unbuffered);
    static const bool fed = [] {
        unbuffered.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        PLXmlFastReader first(bufferedMap, true);
        PLXmlFastReader second(unbufferedMap, true);
        return feed(first) && feed(second);
    }();
    Q_UNUSED(fed);
    return buffered ? bufferedMap : unbufferedMap;
}

// A page in the middle that borrows its font and image from an earlier page
// and holds a placeholder.
PLPage *benchPage(bool buffered = true)
{
    return indexedMap(buffered).getPage(Pages / 2 + 1);
}

void BM_PageDocument(benchmark::State &state)
{
    PLPageSet::setFontReporting(PLPageSet::ReportFonts(state.range(0)));
    PLPage *page = benchPage(state.range(1) != 0);
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 total = 0;
    for (auto _ : state) {
        std::unique_ptr<QIODevice> reader(page->createReader());
        qint64 n;
        while ((n = reader->read(buffer.data(), Chunk)) > 0)
            total += n;
    }
    state.SetBytesProcessed(total);
    state.counters["document_bytes"] = double(total) / double(state.iterations());
    PLPageSet::setFontReporting(PLPageSet::FontsAlways);
}

void BM_PlainRangeRead(benchmark::State &state)
{
    PLPage *page = benchPage();
    QFile &device = spool();
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 total = 0;
    for (auto _ : state) {
        device.seek(page->getStartPos());
        qint64 left = page->getLength();
        while (left > 0) {
            const qint64 n = device.read(buffer.data(), qMin<qint64>(Chunk, left));
            if (n <= 0)
                break;
            left -= n;
            total += n;
        }
    }
    state.SetBytesProcessed(total);
    state.counters["range_bytes"] = double(page->getLength());
}

} // namespace

BENCHMARK(BM_TokenizeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRangeRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDocument)
    ->ArgNames({"fonts", "buffered"})
    ->Args({PLPageSet::FontsNever, 1})
    ->Args({PLPageSet::FontsAlways, 1})
    ->Args({PLPageSet::FontsNever, 0})
    ->Args({PLPageSet::FontsAlways, 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
