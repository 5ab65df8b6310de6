// Tokenizer throughput on a large generated report stream, beside a plain
// memchr scan of the same bytes for "<", which no tokenizer can beat.

#include "plxmlcontentfragment.h"
#include "plxmlcontenthandler.h"
#include "plxmlfastreader.h"
#include "plxmlname.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>

namespace {

const QByteArray &reportStream()
{
    static const QByteArray stream = [] {
        QByteArray s;
        s.reserve(40 << 20);
        s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"595\" height=\"842\">\n"
             "<pageSet>\n";
        for (int page = 0; s.size() < (32 << 20); ++page) {
            const QByteArray n = QByteArray::number(page);
            s += "<page><g id=\"page" + n + "\" transform=\"translate(0,0)\">\n";
            if (page % 50 == 0) {
                s += "<defs><font id=\"F" + n +
                     "\" horiz-adv-x=\"556\">"
                     "<font-face font-family=\"F" +
                     n +
                     "\" units-per-em=\"1000\" ascent=\"905\" "
                     "descent=\"-212\"/>\n";
                for (int g = 0; g < 60; ++g)
                    s += "<glyph unicode=\"" + QByteArray(1, char('A' + g % 26)) +
                         "\" horiz-adv-x=\"667\" d=\"M0 0 L333 700 L667 0 Z M120 210 "
                         "C200 260 480 260 550 210 Q600 150 640 0\"/>\n";
                s += "</font></defs>\n";
            }
            for (int row = 0; row < 40; ++row) {
                const QByteArray y = QByteArray::number(60 + row * 18);
                s += "<text x=\"40\" y=\"" + y +
                     "\" font-family=\"F0\" font-size=\"9\">"
                     "Customer 10" +
                     QByteArray::number(row) +
                     " &amp; Sons, Hauptstra\xc3\x9f"
                     "e 12, 8000 Z\xc3\xbcrich</text>"
                     "<text x=\"400\" y=\"" +
                     y +
                     "\" text-anchor=\"end\">1'234.50</text>\n"
                     "<path d=\"M40 " +
                     y + " L555 " + y +
                     "\" stroke=\"#c0c0c0\" "
                     "stroke-width=\"0.25\"/>\n";
            }
            s += "<!-- page footer --><text id=\"pageNo" + n +
                 "\" x=\"500\" y=\"820\">Page</text></g></page>\n";
        }
        s += "</pageSet>\n</svg>\n";
        return s;
    }();
    return stream;
}

// Accepts every token without looking at its text, like the page map does
// for most of a page.
class NullHandler : public PLXmlContentHandler
{
public:
    bool processingInstruction(const PLXmlName &, const PLXmlContentFragment &) override
    {
        return true;
    }
    bool startElementStart(const PLXmlName &name, qint64) override
    {
        elements += name.getSize();
        return true;
    }
    bool attribute(const PLXmlName &, const PLXmlContentFragment &value) override
    {
        if (decodeAttributes)
            elements += value.toString().size();
        return true;
    }
    bool startElementEnd(qint64, bool) override { return true; }
    bool characters(const PLXmlContentFragment &) override { return true; }
    bool endElement(const PLXmlName &, const PLXmlContentFragment &) override { return true; }
    bool comment(const PLXmlContentFragment &) override { return true; }
    bool doctypedecl(const PLXmlContentFragment &) override { return true; }
    QString errorString() const override { return QString(); }

    bool decodeAttributes = false;
    qint64 elements = 0;
};

void tokenize(benchmark::State &state, bool decodeAttributes)
{
    const QByteArray &data = reportStream();
    const int chunk = int(state.range(0));
    for (auto _ : state) {
        NullHandler handler;
        handler.decodeAttributes = decodeAttributes;
        PLXmlFastReader reader(handler, true);
        for (int offset = 0; offset < data.size(); offset += chunk) {
            if (!reader.parse(data.constData(), offset, qMin(chunk, int(data.size()) - offset))) {
                state.SkipWithError("tokenizer error");
                return;
            }
        }
        benchmark::DoNotOptimize(handler.elements);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_Tokenize(benchmark::State &state)
{
    tokenize(state, false);
}

void BM_TokenizeDecodingAttributes(benchmark::State &state)
{
    tokenize(state, true);
}

void BM_MemchrFloor(benchmark::State &state)
{
    const QByteArray &data = reportStream();
    const int chunk = int(state.range(0));
    for (auto _ : state) {
        qint64 count = 0;
        for (int offset = 0; offset < data.size(); offset += chunk) {
            const char *p = data.constData() + offset;
            const char *end = p + qMin(chunk, int(data.size()) - offset);
            while (const char *hit =
                       static_cast<const char *>(std::memchr(p, '<', size_t(end - p)))) {
                ++count;
                p = hit + 1;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(BM_MemchrFloor)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeDecodingAttributes)->Arg(8192)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
