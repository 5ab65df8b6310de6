// The page map: listener calls in order over the fixtures and the edge cases
// of page numbers and ids, whole and byte by byte; fonts, images and ids as
// recorded; the error texts; the dumps.

#include "../common/isolatedhome.h"
#include "pagemapsupport.h"
#include "plfont.h"
#include "plpage.h"
#include "tokenrecorder.h"

#include <QTest>
#include <QTextStream>

namespace {

QByteArray report(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" +
           body + "</svg>";
}

QByteArray pages(const QByteArray &pageElements, const QByteArray &after = QByteArray())
{
    return report("<pageSet>" + pageElements + "</pageSet>" + after);
}

} // namespace

class TestPLPageMap : public QObject
{
    Q_OBJECT

private slots:
    void listenerCalls_data();
    void listenerCalls();
    void pageRanges();
    void ids();
    void errors_data();
    void errors();
    void pageNumberNeverClosed();
    void withoutListener();
    void debugState();
    void fonts();
    void glyphTableGrowth();
    void fontMetrics_data();
    void fontMetrics();
    void images();
    void sizeString_data();
    void sizeString();
    void dumps();
};

void TestPLPageMap::listenerCalls_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("expected");

    const QList<QPair<QString, QStringList>> fixtures = {
        {"single-page.xml",
         {"newReport", "title Invoice 2026-0042", "newPage 0", "printable 0 false", "completed"}},
        {"three-pages.xml",
         {"newReport", "title Sales by region & quarter", "newPage 0", "printable 0 false",
          "newPage 1", "printable 1 false", "newPage 2", "printable 2 false", "completed"}},
        {"fonts.xml",
         {"newReport", "newPage 0", "printable 0 false", "newPage 1", "printable 1 false",
          "completed"}},
        {"images.xml",
         {"newReport", "newPage 0", "printable 0 false", "newPage 1", "printable 1 false",
          "completed"}},
        // Page 0 waits for the total defined after the page set; page 1 uses
        // it without holding a placeholder.
        {"page-numbers.xml",
         {"newReport", "newPage 0", "newPage 1", "printable 1 false", "printable 0 true",
          "completed"}},
        {"instructions.xml",
         {"pi Configure| printerName=\"Office &quot;Laser&quot;\" "
          "orientationRequested='landscape' fromPage = \"1\" toPage=\"2\" copies=\"2\" "
          "sheetCollate=\"collated\" paperSource=\"Cassette\"",
          "pi ShowPrintDialog|", "newReport", "pi PrintOnNamedPrinter| printerName=\"Archive\"",
          "newPage 0", "printable 0 false",
          "pi Exception| className=\"ReportError\" message=\"Division by zero in line 12\" "
          "stackTrace=\"at main&#10;at report\"",
          "pi WrappedException| className=\"IOError\" message=\"Disk &lt;full&gt;\" "
          "stackTrace=\"\"",
          "pi PrintOnDefaultPrinter| ", "completed"}},
        {"plain-svg.xml", {"newReport", "newPage 0", "printable 0 false", "completed"}},
        {"empty-pageset.xml", {"newReport", "completed"}},
        {"markup.xml",
         {"newReport", "pi render-hint| data ends with ?", "newPage 0", "printable 0 false",
          "completed"}},
        {"unicode.xml",
         {"newReport", QStringLiteral("title Überweisung – Zürich € 5 ☺"), "newPage 0",
          "printable 0 false", "completed"}},
    };
    const QList<QPair<QString, QPair<QByteArray, QStringList>>> cases = {
        // Definitions after the page set free the waiting pages in order and
        // stop at the first page that still waits for another name.
        {"late definitions stop at a waiting page",
         {pages("<page><g id=\"a\"><text id=\"pageNoA\">?</text><use xlink:href=\"#pageNoA\"/>"
                "</g></page>"
                "<page><g id=\"b\"><text id=\"pageNoB\">?</text><use xlink:href=\"#pageNoB\"/>"
                "</g></page>"
                "<page><g id=\"c\"><text id=\"pageNoA\">?</text><use xlink:href=\"#pageNoA\"/>"
                "</g></page>",
                "<text id=\"pageNoA\">3</text><text id=\"pageNoB\">4</text>"),
          {"newReport", "newPage 0", "newPage 1", "newPage 2", "printable 0 true",
           "printable 1 true", "printable 2 true", "completed"}}},
        // A page that defines a number without using it hands it over at its
        // end tag, before its own newPage.
        {"definition inside a later page",
         {pages("<page><g id=\"a\"><text id=\"pageNoT\">?</text><use xlink:href=\"#pageNoT\"/>"
                "</g></page>"
                "<page><g id=\"b\"><text id=\"pageNoT\">2</text></g></page>"),
          {"newReport", "newPage 0", "printable 0 true", "newPage 1", "printable 1 false",
           "completed"}}},
        // The second element of a name in one page is the definition.
        {"second element of a name",
         {pages("<page><g id=\"a\"><text id=\"pageNoT\">?</text><use xlink:href=\"#pageNoT\"/>"
                "<text id=\"pageNoT\">1</text></g></page>"),
          {"newReport", "newPage 0", "printable 0 false", "completed"}}},
        // Pages still waiting at the root end are announced anyway.
        {"never defined",
         {pages("<page><g id=\"a\"><text id=\"pageNoT\">?</text><use xlink:href=\"#pageNoT\"/>"
                "</g></page>"),
          {"newReport", "newPage 0", "printable 0 true", "completed"}}},
        // "#pageNo" alone names no page number: the element of that id is a
        // definition, and the page waits for nothing.
        {"use of #pageNo without a name",
         {pages("<page><g id=\"a\"><text id=\"pageNo\">?</text><use xlink:href=\"#pageNo\"/>"
                "</g></page>"),
          {"newReport", "newPage 0", "printable 0 false", "completed"}}},
        {"page set never closed",
         {"<?xml version=\"1.0\"?><svg><pageSet><page><g id=\"a\"/></page></svg>",
          {"newReport", "newPage 0", "printable 0 false"}}},
        {"root that is not svg", {"<?xml version=\"1.0\"?><report><pageSet/></report>", {}}},
        // Nothing inside a page is read before its id; a g that ends
        // without one is no page, and the stream reads on to its end.
        {"page g without id",
         {pages("<page><g><rect/></g></page><page><g id=\"b\"><rect/></g></page>"),
          {"newReport", "newPage 1", "printable 1 false", "completed"}}},
        {"last page g without id",
         {pages("<page><g id=\"a\"/></page><page><g><text id=\"pageNoN\">1</text></g></page>"),
          {"newReport", "newPage 0", "printable 0 false", "completed"}}},
        {"only page g without id", {pages("<page><g/></page>"), {"newReport", "completed"}}},
        {"page g whose id comes inside it",
         {pages("<page><g><rect id=\"r\"/></g></page><page><g id=\"b\"/></page>"),
          {"newReport", "newPage 0", "printable 0 false", "newPage 1", "printable 1 false",
           "completed"}}},
        {"descriptions after the page set are not read",
         {report("<defs><Description title=\"one\"/></defs><pageSet/>"
                 "<defs><Description title=\"two\"/></defs>"),
          {"newReport", "title one", "completed"}}},
        {"non-ASCII instruction target",
         {"<?xml version=\"1.0\"?><?grüße  daß ?><svg/>",
          {QStringLiteral("pi grüße|  daß "), "newReport", "newPage 0", "printable 0 false",
           "completed"}}},
        {"second root end", {report("<pageSet/>") + "<svg></svg>", {"newReport", "completed"}}},
    };

    for (int chunk : {0, 1}) {
        for (const auto &fixture : fixtures) {
            QTest::addRow("%s/%s", qPrintable(fixture.first), chunk ? "bytes" : "whole")
                << readFixture(fixture.first) << fixture.second;
        }
        for (const auto &each : cases) {
            QTest::addRow("%s/%s", qPrintable(each.first), chunk ? "bytes" : "whole")
                << each.second.first << each.second.second;
        }
    }
}

void TestPLPageMap::listenerCalls()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, expected);
    const bool bytes = QByteArray(QTest::currentDataTag()).endsWith("/bytes");

    MappedStream map(stream, bytes ? 1 : 0);
    QVERIFY2(map.ok, qPrintable(map.error));
    QCOMPARE(map.listener.calls, expected);
    QCOMPARE(map.handler->hasReportCompleted(), expected.endsWith(QStringLiteral("completed")));
}

void TestPLPageMap::pageRanges()
{
    // Each page runs from the "<" of its g to the ">" of its end tag; the
    // header through the ">" of the root start tag.
    const QByteArray stream = readFixture("three-pages.xml");
    MappedStream map(stream, 7);
    QVERIFY(map.ok);
    QCOMPARE(map.pageSet().getPageCount(), 3);
    const PLLocator &header = map.pageSet().getHeader();
    QCOMPARE(header.getStartPos(), qint64(0));
    QCOMPARE(stream.mid(header.getEndPos() - 12, 13), QByteArray("height=\"595\">"));
    QCOMPARE(map.pageSet().getFooterTag(), QStringLiteral("</svg>"));
    for (int i = 0; i < 3; ++i) {
        const PLPage *page = map.pageSet().getPage(i);
        QCOMPARE(page->getPageIndex(), i);
        const QByteArray bytes = stream.mid(page->getStartPos(), page->getLength());
        QVERIFY2(bytes.startsWith("<g id=\"p" + QByteArray::number(i) + "\">"), bytes);
        QVERIFY(bytes.endsWith("</g>"));
    }
    QVERIFY(!map.pageSet().getPage(3));
    QVERIFY(!map.pageSet().getPage(-1));

    // A document without page set: everything between the root tags.
    const QByteArray plain = readFixture("plain-svg.xml");
    MappedStream single(plain);
    const PLPage *page = single.pageSet().getPage(0);
    QVERIFY(page);
    QCOMPARE(plain.mid(page->getStartPos(), page->getLength()),
             plain.mid(single.pageSet().getHeader().getEndPos() + 1,
                       plain.lastIndexOf("</svg>") - single.pageSet().getHeader().getEndPos() - 1));

    // A page g without any id inside is no page, but it uses up its index:
    // the pages after it are found under their own indexes.
    const QByteArray lateStream =
        pages("<page><g id=\"a\"/></page><page><g><rect/></g></page>"
              "<page><g id=\"b\"><rect/></g></page><page><g id=\"c\"/></page>");
    MappedStream late(lateStream);
    QCOMPARE(late.pageSet().getPageCount(), 3);
    QVERIFY(!late.pageSet().getPage(1));
    QVERIFY(!late.pageSet().getPage(4));
    for (int index : {0, 2, 3}) {
        const PLPage *each = late.pageSet().getPage(index);
        QVERIFY(each);
        QCOMPARE(each->getPageIndex(), index);
    }
    const PLPage *next = late.pageSet().getPage(2);
    QCOMPARE(lateStream.mid(next->getStartPos(), next->getLength()),
             QByteArray("<g id=\"b\"><rect/></g>"));
    QCOMPARE(late.pageSet().getIndexOfPageContainingId("b"), 2);
    QCOMPARE(late.pageSet().getIndexOfPageContainingId("c"), 3);
    QVERIFY(late.pageDocument(3).contains("<g id=\"c\"/>"));
    // A page number defined in it counts as the report's own.
    MappedStream numbered(pages("<page><g><text id=\"pageNoN\">7</text></g></page>"));
    QVERIFY(numbered.handler->hasReportCompleted());
    QVERIFY(numbered.pageSet().getPageNumberLocation("N"));
}

void TestPLPageMap::ids()
{
    MappedStream map(pages("<page><g id=\"p0\"/></page>"
                           "<page><g id=\"p1\"><rect id=\"a&amp;b\"/>"
                           "<defs><font id=\"F&#49;\"><font-face font-family=\"F1\"/></font>"
                           "</defs></g></page>",
                           "<rect id=\"outside\"/>"));
    QVERIFY(map.ok);
    PLPageSet &set = map.pageSet();
    QCOMPARE(set.getIndexOfPageContainingId("p0"), 0);
    QCOMPARE(set.getIndexOfPageContainingId("p1"), 1);
    // Ids are recorded as written; only a font's id is decoded.
    QCOMPARE(set.getIndexOfPageContainingId("a&amp;b"), 1);
    QCOMPARE(set.getIndexOfPageContainingId("a&b"), 0);
    QCOMPARE(set.getIndexOfPageContainingId("F&#49;"), 1);
    QVERIFY(set.getPLFont("F1"));
    QVERIFY(!set.getPLFont("F&#49;"));
    QCOMPARE(set.getIndexOfPageContainingId("outside"), -1);
    QCOMPARE(set.getIndexOfPageContainingId("never"), 0);
}

void TestPLPageMap::errors_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("pages");

    QTest::newRow("font without id")
        << pages("<page><g id=\"a\"><font horiz-adv-x=\"500\"><glyph unicode=\"A\"/></font>"
                 "</g></page>")
        << "Encountered font definition without id" << 1;
    QTest::newRow("empty font without id")
        << pages("<page><g id=\"a\"><defs><font/></defs></g></page>")
        << "Encountered font definition without id" << 1;
    QTest::newRow("image without id")
        << pages("<page><g id=\"a\"><image x=\"0\" width=\"1\"></image></g></page>")
        << "Encountered image definition without id" << 1;
    QTest::newRow("empty image without id")
        << pages("<page><g id=\"a\"><image xlink:href=\"x.png\"/></g></page>")
        << "Encountered image definition without id" << 1;
    // Outside a joined page fonts and images are not interpreted.
    QTest::newRow("font in a page without id")
        << pages("<page><g><font/></g></page>") << QString() << 0;
}

void TestPLPageMap::errors()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, error);
    QFETCH(int, pages);

    for (int chunk : {0, 1}) {
        MappedStream map(stream, chunk);
        QCOMPARE(map.ok, error.isEmpty());
        QCOMPARE(map.error, error);
        QCOMPARE(map.pageSet().getPageCount(), pages);
        QVERIFY(!map.listener.calls.contains(QStringLiteral("newPage 0")));
    }
}

void TestPLPageMap::pageNumberNeverClosed()
{
    // The stream ends inside a page-number element: nothing is registered,
    // nothing is announced, and the handler goes without leaking the range.
    MappedStream map(
        "<?xml version=\"1.0\"?><svg><pageSet><page><g id=\"a\"><text id=\"pageNoX\">1", 1);
    QVERIFY(map.ok);
    QCOMPARE(map.listener.calls, QStringList{"newReport"});
    QVERIFY(!map.pageSet().getPageNumberLocation("X"));
    QVERIFY(map.pageSet().getPage(0)->pageNumbers().isEmpty());

    // One left open while a second opens is replaced by the second.
    MappedStream twice(pages("<page><g id=\"a\"><text id=\"pageNoX\"><tspan id=\"pageNoY\"/>"
                             "</text></g></page>"));
    QVERIFY(twice.ok);
    QVERIFY(twice.pageSet().getPageNumberLocation("Y"));
    QVERIFY(!twice.pageSet().getPageNumberLocation("X"));
}

void TestPLPageMap::withoutListener()
{
    MappedStream map(readFixture("page-numbers.xml"), 0, false);
    QVERIFY(map.ok);
    QVERIFY(map.listener.calls.isEmpty());
    QVERIFY(map.handler->hasReportCompleted());
    QCOMPARE(map.pageSet().getPageCount(), 2);
    // Nothing is announced, so no page can print.
    QVERIFY(!map.pageSet().getPage(0)->canPrint());
    QVERIFY(!map.pageSet().getPage(1)->canPrint());
    QCOMPARE(map.pageSet().getPrintableCount(), 0);
}

void TestPLPageMap::debugState()
{
    MappedStream map(report("<pageSet/>"));
    QTest::ignoreMessage(QtDebugMsg, "PLMapGenerator: m_state=2");
    map.handler->printDebugInformation();
    const QByteArray described = report("<defs><Description title=\"t\"/></defs>");
    MappedStream partial(described, 0, true, described.size() - 6); // without "</svg>"
    QCOMPARE(partial.handler->state(), PLMapGeneratorDocumentHandler::InRootAfterDescription);
    QTest::ignoreMessage(QtDebugMsg, "PLMapGenerator: m_state=14");
    partial.handler->printDebugInformation();
    // A page that never joins is the handler's to free.
    MappedStream opened(pages("<page><g><rect/>"));
    QCOMPARE(opened.handler->state(), PLMapGeneratorDocumentHandler::PageOpened);
    QCOMPARE(opened.pageSet().getPageCount(), 0);
}

void TestPLPageMap::fonts()
{
    const QByteArray stream = readFixture("fonts.xml");
    MappedStream map(stream, 1);
    QVERIFY(map.ok);
    PLFont *font = map.pageSet().getPLFont("F1");
    QVERIFY(font);
    QCOMPARE(map.pageSet().getFont("F1"), static_cast<PLAbstractFont *>(font));
    QVERIFY(!map.pageSet().getFont("Later"));
    QVERIFY(stream.mid(font->getStartPos(), font->getLength()).startsWith("<font id=\"F1\""));
    QVERIFY(stream.mid(font->getStartPos(), font->getLength()).endsWith("</font>"));

    QCOMPARE(font->getFontFamily(), QStringLiteral("F1"));
    QCOMPARE(font->getUnitsPerEm(), 1000.0);
    QCOMPARE(font->getAscent(), 905.0);
    QCOMPARE(font->getDescent(), -212.0);
    QCOMPARE(font->getHorizAdvX(), 556.0);
    // The missing glyph, A, ffi, "s t" and "&"; the empty unicode is dropped.
    QCOMPARE(font->getNumberOfGlyphs(), 5);
    QVERIFY(font->glyphExists(0));
    QCOMPARE(font->getGlyphPath(0), QStringLiteral("M100 0 L650 0 L650 700 L100 700 Z"));
    QCOMPARE(font->getGlyphHorizAdvX(0), 750.0);
    QCOMPARE(font->getGlyphPath('A'), QStringLiteral("M0 0 L333 700 L667 0 Z"));
    QCOMPARE(font->getGlyphHorizAdvX('A'), 667.0);
    QVERIFY(font->glyphExists(0xFB03));
    QCOMPARE(font->getGlyphHorizAdvX(0xFB03), 833.0);
    QVERIFY(font->glyphExists(0xFB05));
    QVERIFY(font->glyphExists('&'));
    QVERIFY(!font->glyphExists('B'));

    // The first page declares it; the second refers to it.
    QCOMPARE(map.pageSet().getPage(0)->declaredFonts().keys(), QStringList{"F1"});
    QVERIFY(map.pageSet().getPage(0)->referencedFonts().isEmpty());
    QCOMPARE(map.pageSet().getPage(1)->referencedFonts().keys(), QStringList{"F1"});

    // Reading glyphs moves the device; the values come back the same.
    QCOMPARE(font->getGlyphPath('A'), QStringLiteral("M0 0 L333 700 L667 0 Z"));
}

void TestPLPageMap::glyphTableGrowth()
{
    auto stream = [](const QByteArray &glyphs) {
        return pages("<page><g id=\"a\"><font id=\"G\"><font-face/>" + glyphs +
                     "</font></g></page>");
    };
    MappedStream small(stream("<glyph unicode=\"&#799;\" d=\"M0 0\"/>"));
    PLFont *font = small.pageSet().getPLFont("G");
    QVERIFY(font->hasSmallTable());
    QVERIFY(font->glyphExists(799));
    QVERIFY(!font->glyphExists(800));
    QVERIFY(!font->glyphExists(65535));
    QVERIFY(font->hasSmallTable());

    MappedStream grown(stream("<glyph unicode=\"a\" d=\"M1 1\"/><glyph unicode=\"&#799;\"/>"
                              "<glyph unicode=\"&#800;\" d=\"M8 0\" horiz-adv-x=\"80\"/>"
                              "<glyph unicode=\"&#xFFFD;\" d=\"M9 9\"/>"));
    font = grown.pageSet().getPLFont("G");
    QVERIFY(!font->hasSmallTable());
    QCOMPARE(font->getNumberOfGlyphs(), 4);
    QCOMPARE(font->getGlyphPath('a'), QStringLiteral("M1 1"));
    // No d and no horiz-adv-x: empty path, advance -1.
    QCOMPARE(font->getGlyphPath(799), QString());
    QCOMPARE(font->getGlyphHorizAdvX(799), -1.0);
    QCOMPARE(font->getGlyphPath(800), QStringLiteral("M8 0"));
    QCOMPARE(font->getGlyphHorizAdvX(800), 80.0);
    QVERIFY(font->glyphExists(0xFFFD));
    // A two-character unicode other than the ligatures is dropped.
    MappedStream dropped(stream("<glyph unicode=\"ab\" d=\"M0 0\"/>"));
    QCOMPARE(dropped.pageSet().getPLFont("G")->getNumberOfGlyphs(), 0);
}

void TestPLPageMap::fontMetrics_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<double>("unitsPerEm");
    QTest::addColumn<double>("ascent");

    QTest::newRow("units-per-em 0") << QByteArray("units-per-em=\"0\"") << 1000.0 << 0.0;
    QTest::newRow("no units-per-em") << QByteArray("ascent=\"800\"") << 0.0 << 800.0;
    QTest::newRow("not a number") << QByteArray("units-per-em=\"x\" ascent=\"y\"") << 1000.0 << 0.0;
    QTest::newRow("2048") << QByteArray("units-per-em=\"2048\" ascent=\"1.5e3\"") << 2048.0
                          << 1500.0;
}

void TestPLPageMap::fontMetrics()
{
    QFETCH(QByteArray, face);
    QFETCH(double, unitsPerEm);
    QFETCH(double, ascent);
    MappedStream map(
        pages("<page><g id=\"a\"><font id=\"G\"><font-face " + face + "/></font></g></page>"));
    PLFont *font = map.pageSet().getPLFont("G");
    QVERIFY(font);
    QCOMPARE(font->getUnitsPerEm(), unitsPerEm);
    QCOMPARE(font->getAscent(), ascent);

    // Two fonts of one id: the later one is found.
    MappedStream two(pages("<page><g id=\"a\"><font id=\"G\" horiz-adv-x=\"1\"/></g></page>"
                           "<page><g id=\"b\"><font id=\"G\" horiz-adv-x=\"2\"/>"
                           "<text font-family=\"G\">x</text></g></page>"));
    QCOMPARE(two.pageSet().getPLFont("G")->getHorizAdvX(), 2.0);
    // The later page declares its own and borrows nothing.
    QVERIFY(two.pageSet().getPage(1)->referencedFonts().isEmpty());
}

void TestPLPageMap::images()
{
    const QByteArray stream = readFixture("images.xml");
    MappedStream map(stream);
    QVERIFY(map.ok);
    const PLLocator *i1 = map.pageSet().getImageLocation("i1");
    QVERIFY(i1);
    QVERIFY(stream.mid(i1->getStartPos(), i1->getLength()).startsWith("<image id=\"i1\""));
    QVERIFY(stream.mid(i1->getStartPos(), i1->getLength()).endsWith("</image>"));
    const PLLocator *i2 = map.pageSet().getImageLocation("i2");
    QVERIFY(stream.mid(i2->getStartPos(), i2->getLength()).endsWith("/>"));
    QVERIFY(map.pageSet().getPage(0)->declaresImages("i1"));
    QVERIFY(map.pageSet().getPage(0)->referencedImages().isEmpty());
    // i1 comes from the first page; i2 is referred to before it is defined.
    QCOMPARE(map.pageSet().getPage(1)->referencedImages().keys(), QStringList{"i1"});

    // "#i" alone refers to no image, not even to one of the id "i".
    MappedStream bare(pages("<page><g id=\"a\"><image id=\"i\"/></g></page>"
                            "<page><g id=\"b\"><use xlink:href=\"#i\"/></g></page>"));
    QVERIFY(bare.ok);
    QVERIFY(bare.pageSet().getPage(0)->declaresImages("i"));
    QVERIFY(bare.pageSet().getPage(1)->referencedImages().isEmpty());
}

void TestPLPageMap::sizeString_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1000") << qint64(1000) << " (size=1000 bytes)";
    QTest::newRow("1001") << qint64(1001) << " (size=1 KB)";
    QTest::newRow("999999") << qint64(999999) << " (size=999 KB)";
    QTest::newRow("1000000") << qint64(1000000) << " (size=1000 KB)";
    QTest::newRow("1000001") << qint64(1000001) << " (size=1 MB)";
}

void TestPLPageMap::sizeString()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(PLPageSet::sizeString(bytes), text);
    QCOMPARE(PLPageSet::sizeString(PLLocator(5, 5 + bytes - 1)), text);
}

void TestPLPageMap::dumps()
{
    // Offsets counted by hand below the stream.
    const QByteArray stream = "<?xml version=\"1.0\"?>" // 0..20
                              "<svg>"                   // 21..25
                              "<pageSet><page>"         // 26..40
                              "<g id=\"a\">"            // 41..50
                              "<font id=\"F\"><glyph unicode=\"x\" d=\"M0 0\"/></font>"
                              "<image id=\"i1\"/>"
                              "<t id=\"pageNoN\">?</t><use xlink:href=\"#pageNoN\"/>"
                              "</g></page>"
                              "<page><g id=\"b\"><use xlink:href=\"#i1\"/>"
                              "<t font-family=\"F\"/></g></page>"
                              "</pageSet>"
                              "<t id=\"pageNoN\">2</t>"
                              "</svg>";
    MappedStream map(stream);
    QVERIFY(map.ok);
    auto at = [&](const char *text) {
        return stream.indexOf(text);
    };
    const qint64 fontStart = at("<font");
    const qint64 fontEnd = at("</font>") + 6;
    const qint64 imageStart = at("<image");
    const qint64 imageEnd = at("\"/><t") + 2;
    const qint64 holderStart = at("<t id=\"pageNoN\">?");
    const qint64 holderEnd = holderStart + 20;
    const qint64 defStart = at("<t id=\"pageNoN\">2");
    const qint64 defEnd = defStart + 20;
    const qint64 page0End = at("</g></page><page>") + 3;
    const qint64 page1Start = at("<g id=\"b\"");
    const qint64 page1End = at("</g></page></pageSet>") + 3;

    QString text;
    QTextStream out(&text);
    map.pageSet().debug(out);
    auto size = [](qint64 start, qint64 end) {
        return QStringLiteral(" (size=%1 bytes)").arg(end - start + 1);
    };
    const QString expected =
        QStringLiteral("Document header starting at 0 extending to 25") + size(0, 25) + "\n" +
        "Found 1 fonts\n" +
        QStringLiteral("Font F extends from %1 to %2").arg(fontStart).arg(fontEnd) +
        size(fontStart, fontEnd) + ". Font has 1 glyphs.\n" + "Found 1 images\n" +
        QStringLiteral("Image i1 extends from %1 to %2").arg(imageStart).arg(imageEnd) +
        size(imageStart, imageEnd) + "\n" + "Found 1 page numbers\n" +
        QStringLiteral("Page number N extends from %1 to %2").arg(defStart).arg(defEnd) +
        size(defStart, defEnd) + "\n" + "Found 2 pages\n" + "Information for page page0\n" +
        QStringLiteral("    Page starting at 41 extending to %1").arg(page0End) +
        size(41, page0End) + "\n" + "    Found 1 declared fonts\n" +
        "    Found 1 declared images\n" +
        "    Found 0 referenced fonts that are not declared in the page\n" +
        "    Found 0 referenced images that are not declared in the page\n" +
        "    Found 1 page numbers (a '*' indicates that an overloaded value was found)\n" +
        QStringLiteral("    Page number N extends from %1 to %2").arg(holderStart).arg(holderEnd) +
        size(holderStart, holderEnd) + "*\n" + "Information for page page1\n" +
        QStringLiteral("    Page starting at %1 extending to %2").arg(page1Start).arg(page1End) +
        size(page1Start, page1End) + "\n" + "    Found 0 declared fonts\n" +
        "    Found 0 declared images\n" +
        "    Found 1 referenced fonts that are not declared in the page\n" +
        "    Found 1 referenced images that are not declared in the page\n";
    QCOMPARE(text, expected);
}

MOX_TEST_GUILESS_MAIN(TestPLPageMap)
#include "tst_plpagemap.moc"
