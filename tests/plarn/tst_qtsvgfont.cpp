// SVG fonts: glyphs fetched once from a counting font provider, the glyph
// table's growth, outline and system-font drawing, bounds, the font element
// readers, and the fonts kept per report.

#include "../common/isolatedhome.h"
#include "pagemapsupport.h"
#include "plabstractfont.h"
#include "svg/qtsvgfont.h"
#include "svgtreesupport.h"

#include <QFontDatabase>
#include <QHash>
#include <QTest>
#include <QXmlAttributes>

namespace {

class FakeFont : public PLAbstractFont
{
public:
    struct Glyph
    {
        QString path;
        double advance;
    };

    bool glyphExists(unsigned short code) override { return glyphs.contains(code); }
    QString getGlyphPath(unsigned short code) override
    {
        ++pathReads[code];
        return glyphs.value(code).path;
    }
    double getGlyphHorizAdvX(unsigned short code) override { return glyphs.value(code).advance; }
    QString getFontFamily() override { return family; }
    double getUnitsPerEm() override { return unitsPerEm; }
    double getAscent() override { return 0; }
    double getDescent() override { return 0; }
    double getHorizAdvX() override { return horizAdvX; }
    int getNumberOfGlyphs() override { return int(glyphs.size()); }

    QString family = QStringLiteral("F1");
    double unitsPerEm = 1000;
    double horizAdvX = 500;
    QHash<unsigned short, Glyph> glyphs;
    QHash<unsigned short, int> pathReads;
};

class FakeProvider : public PLAbstractFontProvider
{
public:
    PLAbstractFont *getFont(const QString &family) override
    {
        ++requests[family];
        return fonts.value(family);
    }
    QHash<QString, PLAbstractFont *> fonts;
    QHash<QString, int> requests;
};

const QString Square = QStringLiteral("M0 0 H1000 V1000 H0 Z");

QImage blank(int width = 200, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

QXmlAttributes attributes(const QList<QPair<QString, QString>> &pairs)
{
    QXmlAttributes list;
    for (const auto &pair : pairs)
        list.append(pair.first, QString(), pair.first, pair.second);
    return list;
}

} // namespace

class TestQtSvgFont : public QObject
{
    Q_OBJECT

private slots:
    void fetchesEachGlyphOnce();
    void unitsPerEm_data();
    void unitsPerEm();
    void tableGrowth();
    void outlineMode();
    void missingGlyphs();
    void systemFontMode();
    void boundingRect();
    void fontElements();
    void fontElementsOutsideAFont();
    void fontsPerProvider();
    void fontsGoWithTheirProvider();
    void documentWithoutProvider();
    void reportsWithOneFontId();
};

void TestQtSvgFont::fetchesEachGlyphOnce()
{
    FakeFont report;
    report.glyphs = {
        {'A', {Square, 600}}, {'B', {QStringLiteral("M0 0 L10 10"), -1}}, {'M', {Square, 800}}};
    FakeProvider provider;
    provider.fonts.insert(QStringLiteral("F1"), &report);
    QtSvgTinyDocument doc;
    doc.setFontProvider(&provider);

    QtSvgFont *font = doc.findSvgFont(QStringLiteral("F1"));
    QVERIFY(font);
    QCOMPARE(doc.findSvgFont(QStringLiteral("F1")), font);
    QCOMPARE(provider.requests.value("F1"), 1);
    QCOMPARE(font->familyName(), QStringLiteral("F1"));
    QCOMPARE(font->horizAdvX(), 500.0);

    QImage image = blank();
    QPainter painter(&image);
    font->draw(&painter, QPointF(0, 50), QStringLiteral("ABAB"), 10, &provider, QFont());
    QCOMPARE(report.pathReads.value('A'), 1);
    QCOMPARE(report.pathReads.value('B'), 1);
    QCOMPARE(report.pathReads.value('M'), 1); // the drawing mode's test
    const int requests = provider.requests.value("F1");
    font->draw(&painter, QPointF(0, 50), QStringLiteral("ABAB"), 10, &provider, QFont());
    QCOMPARE(report.pathReads.value('A'), 1);
    QCOMPARE(report.pathReads.value('B'), 1);
    QCOMPARE(provider.requests.value("F1"), requests);
    // No advance of its own: the font's default.
    QCOMPARE(font->glyph('B', nullptr)->horizAdvX, 500.0);
    QCOMPARE(font->glyph('A', nullptr)->horizAdvX, 600.0);
    // An absent glyph is not remembered: asked again at every lookup.
    QVERIFY(!font->glyph('Z', &provider));
    const int before = provider.requests.value("F1");
    QVERIFY(!font->glyph('Z', &provider));
    QCOMPARE(provider.requests.value("F1"), before + 1);
    QVERIFY(!doc.findSvgFont(QStringLiteral("Unknown")));
}

void TestQtSvgFont::unitsPerEm_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("used");
    QTest::newRow("absent in the report") << 0.0 << 1000.0;
    QTest::newRow("negative") << -2048.0 << 1000.0;
    QTest::newRow("2048") << 2048.0 << 2048.0;
}

void TestQtSvgFont::unitsPerEm()
{
    QFETCH(double, given);
    QFETCH(double, used);
    FakeFont report;
    report.unitsPerEm = given;
    QtSvgFont fromReport(0, &report);
    QCOMPARE(fromReport.unitsPerEm(), used);
    QtSvgFont inline_(0);
    inline_.setUnitsPerEm(given);
    QCOMPARE(inline_.unitsPerEm(), used);

    // Drawn at the right size: a square glyph of size 50.
    FakeFont square;
    square.unitsPerEm = given;
    square.glyphs = {{'A', {QStringLiteral("M0 0 H%1 V%1 H0 Z").arg(used), used}}};
    FakeProvider provider;
    provider.fonts.insert("F1", &square);
    QtSvgFont font(0, &square);
    QCOMPARE(font.boundingRect(QPointF(10, 60), QStringLiteral("A"), 50, &provider),
             QRectF(10, 10, 50, 50));
}

void TestQtSvgFont::tableGrowth()
{
    QtSvgFont font(100);
    font.addGlyph('a', QPainterPath(), 7);
    font.addGlyph(1023, QPainterPath(), 8);
    QVERIFY(!font.isExtended());
    QVERIFY(font.glyph(1023, nullptr));
    QVERIFY(!font.isExtended());
    // A lookup of 1024 or more grows the table, glyph or not.
    QVERIFY(!font.glyph(0x4E00, nullptr));
    QVERIFY(font.isExtended());
    QCOMPARE(font.glyph('a', nullptr)->horizAdvX, 7.0);
    QCOMPARE(font.glyph(1023, nullptr)->horizAdvX, 8.0);
    font.addGlyph(0xFFFF, QPainterPath(), -1);
    QCOMPARE(font.glyph(0xFFFF, nullptr)->horizAdvX, 100.0);

    QtSvgFont added(100);
    added.addGlyph(2000, QPainterPath(), 3);
    QVERIFY(added.isExtended());
    QCOMPARE(added.glyph(2000, nullptr)->code, quint16(2000));
}

void TestQtSvgFont::outlineMode()
{
    // Outlines in font units, y up, scaled to the size and drawn with the
    // painter's brush; each glyph advances by its own advance.
    QtSvgFont font(1000);
    QPainterPath square;
    square.addRect(0, 0, 1000, 1000);
    font.addGlyph('A', square, 1000);
    QImage image = blank();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    font.draw(&painter, QPointF(10, 60), QStringLiteral("AA"), 50, nullptr, QFont());
    painter.end();
    for (const QPoint p : {QPoint(12, 12), QPoint(58, 58), QPoint(62, 12), QPoint(108, 58)})
        QCOMPARE(rgbAt(image, p.x(), p.y()), 0u);
    for (const QPoint p : {QPoint(8, 30), QPoint(30, 62), QPoint(112, 30), QPoint(30, 8)})
        QCOMPARE(rgbAt(image, p.x(), p.y()), 0xffffffu);
}

void TestQtSvgFont::missingGlyphs()
{
    QtSvgFont font(1000);
    QPainterPath square;
    square.addRect(0, 0, 1000, 1000);
    font.addGlyph('A', square, 1000);
    QImage image = blank();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Without a missing glyph, an unknown character is skipped without
    // advance.
    font.draw(&painter, QPointF(10, 60), QStringLiteral("?A"), 50, nullptr, QFont());
    QCOMPARE(rgbAt(image, 30, 30), 0u);
    QCOMPARE(rgbAt(image, 80, 30), 0xffffffu);
    // With one, it stands in; a character beyond the BMP is two code units.
    QPainterPath box;
    box.addRect(0, 0, 500, 500);
    font.addGlyph(0, box, 500);
    QCOMPARE(font.boundingRect(QPointF(0, 100), QStringLiteral("?A"), 100, nullptr),
             QRectF(0, 0, 150, 100));
    QCOMPARE(font.boundingRect(QPointF(0, 100), QString::fromUcs4(U"\U0001D11E"), 100, nullptr),
             QRectF(0, 50, 100, 50));
    // An empty unicode replaces the missing glyph.
    QtSvgTinyDocument doc;
    QtSvgStyleProperty *style = QtSvgFontElements::readFont(
        &doc, attributes({{"id", "M1"}, {"horiz-adv-x", "300"}}), nullptr);
    QSvgRefPtr<QtSvgStyleProperty> hold(style);
    QVERIFY(QtSvgFontElements::readGlyph(style, attributes({{"d", "M0 0 H5 V5 Z"}}), nullptr));
    QVERIFY(QtSvgFontElements::readGlyph(
        style, attributes({{"unicode", ""}, {"d", "M0 0 H9 V9 Z"}}), nullptr));
    QtSvgFont *inlineFont = static_cast<QtSvgFontStyle *>(style)->svgFont();
    QCOMPARE(inlineFont->glyph(0, nullptr)->outline.boundingRect(), QRectF(0, 0, 9, 9));
    QCOMPARE(inlineFont->glyph(0, nullptr)->horizAdvX, 300.0);
}

void TestQtSvgFont::systemFontMode()
{
    // An 'M' without outline: the run is drawn with the system family named
    // by the font's family less its last character, at the SVG advances.
    const QString family = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::families().contains(family))
        QSKIP("DejaVu Sans is not installed (Debian package fonts-dejavu-core)");
    QtSvgFont font(1000);
    font.setFamilyName(family + "1");
    font.addGlyph('M', QPainterPath(), 800);
    font.addGlyph('A', QPainterPath(), 600);
    font.addGlyph('g', QPainterPath(), 900);
    QFont styleFont(family + "1");
    styleFont.setPixelSize(40);
    styleFont.setWeight(QFont::Bold);

    QImage drawn = blank();
    QPainter painter(&drawn);
    painter.setBrush(Qt::blue);
    painter.setPen(Qt::NoPen);
    font.draw(&painter, QPointF(10, 60), QStringLiteral("AgM"), 40, nullptr, styleFont);
    painter.end();

    QImage expected = blank();
    QPainter reference(&expected);
    QFont system(family);
    system.setPixelSize(40);
    system.setWeight(QFont::Bold);
    reference.setFont(system);
    reference.setPen(Qt::blue);
    reference.drawText(QPointF(10, 60), QStringLiteral("A"));
    reference.drawText(QPointF(10 + 0.04 * 600, 60), QStringLiteral("g"));
    reference.drawText(QPointF(10 + 0.04 * 1500, 60), QStringLiteral("M"));
    reference.end();
    QCOMPARE(drawn, expected);
    // Something was drawn at all.
    QVERIFY(drawn != blank());

    // The bounds cover outlines only: none here.
    QCOMPARE(font.boundingRect(QPointF(10, 60), QStringLiteral("Ag"), 40, nullptr),
             QRectF(10, 60, 0, 0));
}

void TestQtSvgFont::boundingRect()
{
    QtSvgFont font(1000);
    QPainterPath tall;
    tall.addRect(100, -200, 300, 1000);
    font.addGlyph('l', tall, 500);
    // Glyph boxes through (k, -k) from the position, advancing each time.
    QCOMPARE(font.boundingRect(QPointF(10, 100), QStringLiteral("ll"), 100, nullptr),
             QRectF(20, 20, 80, 100));
    QCOMPARE(font.boundingRect(QPointF(10, 100), QString(), 100, nullptr), QRectF(10, 100, 0, 0));
}

void TestQtSvgFont::fontElements()
{
    QtSvgTinyDocument doc;
    auto *group = addGroup<QtSvgG>(&doc, QString());
    QSvgRefPtr<QtSvgStyleProperty> style(QtSvgFontElements::readFont(
        group, attributes({{"id", "Inline"}, {"horiz-adv-x", "250"}}), nullptr));
    QVERIFY(style);
    QCOMPARE(style->styleKind(), StyleKind::Font);
    auto *fontStyle = static_cast<QtSvgFontStyle *>(style.get());
    QCOMPARE(fontStyle->document(), &doc);
    QtSvgFont *font = fontStyle->svgFont();
    QCOMPARE(font->familyName(), QStringLiteral("Inline"));
    QCOMPARE(font->horizAdvX(), 250.0);
    QCOMPARE(doc.findSvgFont(QStringLiteral("Inline")), font);

    QVERIFY(QtSvgFontElements::readFontFace(
        style.get(), attributes({{"font-family", "Face"}, {"units-per-em", "0"}}), nullptr));
    QCOMPARE(font->unitsPerEm(), 1000.0);
    QCOMPARE(font->familyName(), QStringLiteral("Face"));
    QCOMPARE(doc.findSvgFont(QStringLiteral("Face")), font);
    QVERIFY(QtSvgFontElements::readFontFace(style.get(), attributes({{"units-per-em", "2048"}}),
                                            nullptr));
    QCOMPARE(font->unitsPerEm(), 2048.0);
    QCOMPARE(font->familyName(), QStringLiteral("Face"));
    QVERIFY(
        QtSvgFontElements::readFontFaceName(style.get(), attributes({{"name", "Named"}}), nullptr));
    QCOMPARE(doc.findSvgFont(QStringLiteral("Named")), font);

    // Only the first code unit of unicode counts.
    QVERIFY(QtSvgFontElements::readGlyph(
        style.get(), attributes({{"unicode", "ab"}, {"d", "M0 0 H4 V4 Z"}, {"horiz-adv-x", "40"}}),
        nullptr));
    QCOMPARE(font->glyph('a', nullptr)->horizAdvX, 40.0);
    QVERIFY(!font->glyph('b', nullptr));
    QVERIFY(QtSvgFontElements::readGlyph(style.get(), attributes({{"unicode", "c"}}), nullptr));
    QCOMPARE(font->glyph('c', nullptr)->horizAdvX, 250.0);
    QVERIFY(font->glyph('c', nullptr)->outline.isEmpty());
}

void TestQtSvgFont::fontElementsOutsideAFont()
{
    QtSvgFillStyle fillStyle(Qt::red);
    fillStyle.ref();
    QVERIFY(!QtSvgFontElements::readGlyph(&fillStyle, attributes({{"unicode", "a"}}), nullptr));
    QVERIFY(!QtSvgFontElements::readFontFace(&fillStyle, attributes({}), nullptr));
    QVERIFY(!QtSvgFontElements::readFontFaceName(&fillStyle, attributes({}), nullptr));
    QVERIFY(!QtSvgFontElements::readGlyph(nullptr, attributes({}), nullptr));
    QtSvgFontStyle qtFont(QFont(), nullptr);
    qtFont.ref();
    QVERIFY(!QtSvgFontElements::readGlyph(&qtFont, attributes({}), nullptr));
    // A font outside any document makes nothing.
    QtSvgG lonely;
    QVERIFY(!QtSvgFontElements::readFont(&lonely, attributes({{"id", "X"}}), nullptr));
    QVERIFY(!QtSvgFontElements::readFont(nullptr, attributes({{"id", "X"}}), nullptr));
}

void TestQtSvgFont::fontsPerProvider()
{
    // One provider: an inline font of one page document serves the next;
    // a later inline definition of the family does not replace it.
    FakeProvider provider;
    FakeFont other;
    other.family = QStringLiteral("Own");
    provider.fonts.insert("Asked", &other);

    QtSvgTinyDocument first;
    first.setFontProvider(&provider);
    QSvgRefPtr<QtSvgStyleProperty> a(
        QtSvgFontElements::readFont(&first, attributes({{"id", "Shared"}}), nullptr));
    QtSvgFont *firstFont = static_cast<QtSvgFontStyle *>(a.get())->svgFont();

    QtSvgTinyDocument second;
    second.setFontProvider(&provider);
    QSvgRefPtr<QtSvgStyleProperty> b(
        QtSvgFontElements::readFont(&second, attributes({{"id", "Shared"}}), nullptr));
    QVERIFY(static_cast<QtSvgFontStyle *>(b.get())->svgFont() != firstFont);
    QCOMPARE(second.findSvgFont(QStringLiteral("Shared")), firstFont);

    // A report font found under another name than its family is kept under
    // its family.
    QtSvgFont *own = second.findSvgFont(QStringLiteral("Asked"));
    QVERIFY(own);
    QCOMPARE(own->familyName(), QStringLiteral("Own"));
    QCOMPARE(first.findSvgFont(QStringLiteral("Own")), own);
}

void TestQtSvgFont::fontsGoWithTheirProvider()
{
    QtSvgTinyDocument doc;
    QSvgRefPtr<QtSvgFont> held;
    {
        FakeFont report;
        FakeProvider provider;
        provider.fonts.insert("F1", &report);
        doc.setFontProvider(&provider);
        held = doc.findSvgFont(QStringLiteral("F1"));
        QVERIFY(held);
        QCOMPARE(held->refCount(), 2);
        doc.setFontProvider(nullptr);
    }
    // The provider is gone and its fonts with it; only this hold is left.
    QCOMPARE(held->refCount(), 1);
}

void TestQtSvgFont::documentWithoutProvider()
{
    QtSvgTinyDocument first;
    QSvgRefPtr<QtSvgStyleProperty> style(
        QtSvgFontElements::readFont(&first, attributes({{"id", "Private"}}), nullptr));
    QVERIFY(first.findSvgFont(QStringLiteral("Private")));
    QtSvgTinyDocument second;
    QVERIFY(!second.findSvgFont(QStringLiteral("Private")));
}

void TestQtSvgFont::reportsWithOneFontId()
{
    // Two reports define F1 with different outlines for A: each report's
    // pages draw its own.
    auto stream = [](const QByteArray &path) {
        return "<?xml version=\"1.0\"?><svg><pageSet><page><g id=\"p\"><defs>"
               "<font id=\"F1\" horiz-adv-x=\"1000\"><font-face font-family=\"F1\" "
               "units-per-em=\"1000\"/><glyph unicode=\"M\" d=\"M0 0 H1 V1 Z\"/>"
               "<glyph unicode=\"A\" d=\"" +
               path + "\"/></font></defs></g></page></pageSet></svg>";
    };
    MappedStream left(stream("M0 0 H500 V1000 H0 Z"));
    MappedStream right(stream("M500 0 H1000 V1000 H500 Z"));
    QVERIFY(left.ok && right.ok);

    auto draw = [](PLPageSet &pageSet) {
        QtSvgTinyDocument page;
        page.setFontProvider(&pageSet);
        QtSvgFont *font = page.findSvgFont(QStringLiteral("F1"));
        QImage image = blank(100, 100);
        if (!font)
            return image;
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        font->draw(&painter, QPointF(0, 100), QStringLiteral("A"), 100, page.fontProvider(),
                   QFont());
        return image;
    };
    const QImage leftImage = draw(left.pageSet());
    const QImage rightImage = draw(right.pageSet());
    QCOMPARE(rgbAt(leftImage, 25, 50), 0u);
    QCOMPARE(rgbAt(leftImage, 75, 50), 0xffffffu);
    QCOMPARE(rgbAt(rightImage, 25, 50), 0xffffffu);
    QCOMPARE(rgbAt(rightImage, 75, 50), 0u);
    // Drawn again, each still its own.
    QCOMPARE(draw(left.pageSet()), leftImage);
}

MOX_TEST_MAIN(TestQtSvgFont)
#include "tst_qtsvgfont.moc"
