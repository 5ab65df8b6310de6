/*
 * Checks padding, scaling, SVG rendering and font glyphs drawn as pictures, on a screen with
 * device pixel ratio 1. Plain pixmaps and a two-coloured SVG with sharp edges allow exact size and
 * pixel comparisons, while glyphs are judged by the colour and position of their ink, as their
 * shapes depend on the font. renderSvgScaled takes the ratio as an argument, so other ratios are
 * covered here too, whereas svgToPixmap follows the screen. Where a pixmap should come back
 * untouched, the tests compare cache keys, which a redrawn copy would not share. The glyph tests
 * are skipped when no font is installed.
 */
#include "common/pixmaputils.h"
#include "common/wttfsvgrenderer.h"
#include "isolatedhome.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// A new QPixmap has undefined contents, so it is filled before use.
QPixmap filled(int width, int height, const QColor &color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// A 20 x 10 document: red left half, blue right half.
const QByteArray kWideSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
    "<rect x='10' y='0' width='10' height='10' fill='#0000ff'/></svg>";

bool transparentAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

QString glyphFamily()
{
    // Prefers one widespread font to keep results alike between machines, then takes the first
    // installed one. With no fonts value(0) gives an empty string, which the callers take as the
    // sign to skip.
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans")
                                                            : families.value(0);
}

// Every opaque pixel has the given colour, and there are some.
bool inkIs(const QImage &picture, QRgb color)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int ink = 0;
    int matching = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Half-transparent pixels at the smoothed edges of a glyph are left out; their colour
            // is too imprecise to judge.
            if (qAlpha(pixel) < 200)
                continue;
            ++ink;
            // Each channel may be off by up to 39, which allows for rounding but still tells pure
            // red, green and blue apart.
            if (qAbs(qRed(pixel) - qRed(color)) < 40 && qAbs(qGreen(pixel) - qGreen(color)) < 40 &&
                qAbs(qBlue(pixel) - qBlue(color)) < 40)
                ++matching;
        }
    }
    // Without the minimum, an empty picture would pass, because no ink and no matches are equal
    // too.
    return ink > 20 && matching == ink;
}

} // namespace

class TestPixmapUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pad();
    void scaleToHeight_data();
    void scaleToHeight();
    void scaleToSize_data();
    void scaleToSize();
    void renderSvg_data();
    void renderSvg();
    void renderSvgPixels();
    void svgToPixmapPlain();
    void glyph();
    void glyphDocument();
    void glyphCacheByKey();
};

void TestPixmapUtils::initTestCase()
{
    // The sizes below are device pixels and hold at ratio 1. A failure here keeps the other tests
    // from running.
    QCOMPARE(currentDevicePixelRatio(), 1.0);
}

void TestPixmapUtils::pad()
{
    const QPixmap source = filled(10, 10, Qt::red);
    const QPixmap padded = padPixmap(source, 16, 16, true);
    QCOMPARE(padded.size(), QSize(16, 16));
    QCOMPARE(padded.devicePixelRatio(), 1.0);
    const QImage image = padded.toImage();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The margin is (16 - 10) / 2 = 3 on each side, so the source covers pixels 3 to 12 in
            // both directions.
            const bool inside = x >= 3 && x < 13 && y >= 3 && y < 13;
            QVERIFY2(inside ? image.pixel(x, y) == qRgb(255, 0, 0) : transparentAt(image, x, y),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }

    // Equal cache keys mean that the source itself came back and not a redrawn copy. This happens
    // without the pad flag, and also when neither side of the target is larger than the source, so
    // 10 x 8 crops nothing.
    QCOMPARE(padPixmap(source, 16, 16, false).cacheKey(), source.cacheKey());
    QCOMPARE(padPixmap(source, 10, 8, true).cacheKey(), source.cacheKey());
    // One direction is enough; the other is cropped around the centre.
    const QPixmap wide = padPixmap(source, 14, 8, true);
    // The width gains (14 - 10) / 2 = 2 transparent columns on each side. The height loses one row
    // at the top and one at the bottom, so red reaches rows 0 and 7.
    QCOMPARE(wide.size(), QSize(14, 8));
    const QImage wideImage = wide.toImage();
    QVERIFY(transparentAt(wideImage, 1, 4));
    QCOMPARE(wideImage.pixel(2, 0), qRgb(255, 0, 0));
    QCOMPARE(wideImage.pixel(11, 7), qRgb(255, 0, 0));
    QVERIFY(transparentAt(wideImage, 12, 4));
}

void TestPixmapUtils::scaleToHeight_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("taller is scaled") << QSize(32, 32) << 16 << true << QSize(16, 16);
    // Padding does not cut a wide picture to a square: the height sets the scale and the width
    // follows, 40 * 10 / 20 = 20.
    QTest::newRow("wide stays wide") << QSize(40, 20) << 10 << true << QSize(20, 10);
    // Scaling gives 5 x 10, and padding then widens this to a square with the requested height as
    // its side.
    QTest::newRow("narrow is padded") << QSize(20, 40) << 10 << true << QSize(10, 10);
    QTest::newRow("narrow without pad") << QSize(20, 40) << 10 << false << QSize(5, 10);
    // A picture lower than the target is not enlarged; with padding it gets a transparent border
    // instead, and without it the size stays 8 x 8.
    QTest::newRow("small is padded") << QSize(8, 8) << 16 << true << QSize(16, 16);
    QTest::newRow("small not enlarged") << QSize(8, 8) << 16 << false << QSize(8, 8);
}

void TestPixmapUtils::scaleToHeight()
{
    QFETCH(QSize, source);
    QFETCH(int, height);
    QFETCH(bool, pad);
    const QPixmap result =
        scalePixmapToHeight(filled(source.width(), source.height(), Qt::blue), height, pad);
    // QTEST compares with the "expected" column of the current row, so that column needs no
    // QFETCH.
    QTEST(result.size(), "expected");
}

void TestPixmapUtils::scaleToSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<QSize>("expected");
    // The side that needs the stronger reduction sets the scale: 20 / 40 halves both, and the
    // height ends below the target.
    QTest::newRow("larger, aspect kept")
        << QSize(40, 20) << QSize(20, 20) << false << false << QSize(20, 10);
    QTest::newRow("larger, padded")
        << QSize(40, 20) << QSize(20, 20) << true << false << QSize(20, 20);
    QTest::newRow("smaller kept") << QSize(10, 5) << QSize(20, 20) << false << false
                                  << QSize(10, 5);
    QTest::newRow("smaller enlarged")
        << QSize(10, 5) << QSize(20, 20) << false << true << QSize(20, 10);
    QTest::newRow("enlarged and padded")
        << QSize(10, 5) << QSize(20, 20) << true << true << QSize(20, 20);
    // One side over the target is enough to scale down, even though the other is far below it. The
    // factor 20 / 30 turns the height 5 into 3.33, which becomes 3.
    QTest::newRow("larger one way")
        << QSize(30, 5) << QSize(20, 20) << false << false << QSize(20, 3);
    QTest::newRow("same size") << QSize(20, 20) << QSize(20, 20) << true << true << QSize(20, 20);
}

void TestPixmapUtils::scaleToSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(bool, pad);
    QFETCH(bool, enlarge);
    const QPixmap result = scalePixmapToSize(filled(source.width(), source.height(), Qt::blue),
                                             target.width(), target.height(), pad, enlarge);
    QTEST(result.size(), "expected");
}

void TestPixmapUtils::renderSvg_data()
{
    QTest::addColumn<QByteArray>("svg");
    // A side of -1 stands for one that is not requested.
    QTest::addColumn<QSize>("request");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("expected"); // device pixels

    QTest::newRow("own size") << kWideSvg << QSize(-1, -1) << false << false << 1.0
                              << QSize(20, 10);
    // The size of the document is in logical units, so ratio 2 doubles it in device pixels.
    QTest::newRow("own size, ratio 2")
        << kWideSvg << QSize(-1, -1) << false << false << 2.0 << QSize(40, 20);
    QTest::newRow("smaller target")
        << kWideSvg << QSize(10, 10) << false << false << 1.0 << QSize(10, 5);
    // Without fit a document is made smaller when needed but not larger, so the 20 x 10 drawing
    // keeps its size in a 40 x 40 request.
    QTest::newRow("larger target, no fit")
        << kWideSvg << QSize(40, 40) << false << false << 1.0 << QSize(20, 10);
    QTest::newRow("larger target, fit")
        << kWideSvg << QSize(40, 40) << false << true << 1.0 << QSize(40, 20);
    QTest::newRow("fit and pad") << kWideSvg << QSize(40, 40) << true << true << 1.0
                                 << QSize(40, 40);
    // The pad flag by itself brings the pixmap to the requested size, though the drawing is not to
    // be enlarged.
    QTest::newRow("pad without fit")
        << kWideSvg << QSize(40, 40) << true << false << 1.0 << QSize(40, 40);
    // The missing height follows from the width and the shape of the document: 10 * 10 / 20 = 5.
    QTest::newRow("width only") << kWideSvg << QSize(10, -1) << false << false << 1.0
                                << QSize(10, 5);
    // 11 * 1.5 = 16.5 device pixels; the fraction is dropped, not rounded up to 17.
    QTest::newRow("ratio 1.5 truncated")
        << kWideSvg << QSize(11, 11) << true << true << 1.5 << QSize(16, 16);
    // An empty document has no size to start from. With no request either, the result is 16 x 16
    // logical units, thus 32 x 32 at ratio 2; in the next row the padded request sets the size.
    QTest::newRow("no default size, ratio 2")
        << QByteArray() << QSize(-1, -1) << false << false << 2.0 << QSize(32, 32);
    QTest::newRow("no default size, padded")
        << QByteArray() << QSize(20, 24) << true << false << 1.0 << QSize(20, 24);
}

void TestPixmapUtils::renderSvg()
{
    QFETCH(QByteArray, svg);
    QFETCH(QSize, request);
    QFETCH(bool, pad);
    QFETCH(bool, fit);
    QFETCH(qreal, ratio);
    QSvgRenderer renderer(svg);
    const QPixmap pixmap =
        renderSvgScaled(&renderer, request.width(), request.height(), pad, fit, ratio);
    QTEST(pixmap.size(), "expected");
    // The ratio has to be stored in the pixmap as well, or a painter would show it at the wrong
    // logical size.
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
}

void TestPixmapUtils::renderSvgPixels()
{
    QSvgRenderer renderer(kWideSvg);
    // 40 x 20 drawing centred in a 40 x 40 square: rows 10..29.
    const QImage image = renderSvgScaled(&renderer, 40, 40, true, true, 1.0).toImage();
    // The first two points lie in the transparent bands above and below the drawing. The others
    // fix its edges: colours change between columns 19 and 20, and rows 9 and 30 are just outside.
    QVERIFY(transparentAt(image, 5, 5));
    QVERIFY(transparentAt(image, 35, 34));
    QCOMPARE(image.pixel(5, 12), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(35, 27), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(19, 20), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(20, 20), qRgb(0, 0, 255));
    QVERIFY(transparentAt(image, 20, 9));
    QVERIFY(transparentAt(image, 20, 30));

    // At ratio 2 the drawing fills the device pixels.
    const QImage sharp = renderSvgScaled(&renderer, -1, -1, false, false, 2.0).toImage();
    // The document is 40 x 20 device pixels here, so these are its first and last pixels. Were it
    // drawn at its logical size, the second would be empty.
    QCOMPARE(sharp.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(sharp.pixel(39, 19), qRgb(0, 0, 255));
}

void TestPixmapUtils::svgToPixmapPlain()
{
    QSvgRenderer renderer(kWideSvg);
    // A zero side or a missing renderer gives a null pixmap, which callers can test for, and not a
    // crash.
    QVERIFY(svgToPixmap(&renderer, 0, 10, true, true).isNull());
    QVERIFY(svgToPixmap(&renderer, 10, 0, true, true).isNull());
    QVERIFY(svgToPixmap(nullptr, 10, 10, true, true).isNull());
    const QPixmap pixmap = svgToPixmap(&renderer, 30, 30, true, true);
    // At screen ratio 1 both ways of rendering have to agree pixel for pixel, not just in size.
    QCOMPARE(pixmap.toImage(), renderSvgScaled(&renderer, 30, 30, true, true, 1.0).toImage());
}

void TestPixmapUtils::glyph()
{
    const QString family = glyphFamily();
    if (family.isEmpty())
        QSKIP("no font installed");
    // U+2588 FULL BLOCK fills its cell, so the ink shows colour and centring.
    WTTFSvgRenderer renderer(QStringLiteral("test"), family + QStringLiteral(":2588:#00a000:"),
                             nullptr);
    // The renderer is described by fields separated by colons: font family, code point in
    // hexadecimal and colour. Neither pad nor fit is requested in this call.
    const QPixmap pixmap = svgToPixmap(&renderer, 24, 24, false, false);
    QCOMPARE(pixmap.size(), QSize(24, 24)); // image-font glyphs are always fitted and padded
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(inkIs(image, qRgb(0, 0xa0, 0)));
    // This pixel also backs the margin check below: with no ink in row 12, the start values would
    // give two equal margins of 24 and pass.
    QCOMPARE(qAlpha(image.pixel(12, 12)), 255);

    // Left and right margins of the ink match: the glyph is centred.
    int left = 24, right = -1;
    for (int x = 0; x < 24; ++x) {
        if (qAlpha(image.pixel(x, 12)) > 128) {
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    // The right margin is counted from the last column, 23. One pixel of difference is allowed
    // because ink of odd width cannot be centred exactly in 24 columns: columns 3 to 19 leave 3
    // and 4.
    QVERIFY(qAbs(left - (23 - right)) <= 1);

    // Gives "41", the code point of the letter A in hexadecimal without a prefix, as the
    // description expects it.
    const QByteArray a = QByteArray::number(0x41, 16);
    WTTFSvgRenderer letter(QStringLiteral("test"),
                           family + u':' + QString::fromLatin1(a) + QStringLiteral(":#ff0000:"),
                           nullptr);
    QVERIFY(inkIs(svgToPixmap(&letter, 32, 32, true, true).toImage(), qRgb(255, 0, 0)));

    // "zz" is not a hexadecimal number, so there is no character to draw and the result is a null
    // pixmap, although font and colour are usable.
    WTTFSvgRenderer broken(QStringLiteral("test"), family + QStringLiteral(":zz:red:"), nullptr);
    QVERIFY(svgToPixmap(&broken, 16, 16, true, true).isNull());
}

void TestPixmapUtils::glyphDocument()
{
    const QString family = glyphFamily();
    if (family.isEmpty())
        QSKIP("no font installed");
    // The result is a complete SVG document as text, which an ordinary QSvgRenderer can load.
    const QByteArray svg =
        generateGlyphSvg(QStringLiteral("W"), family, QString(), QColor(Qt::blue));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    const QSize size = renderer.defaultSize();
    QVERIFY(size.width() > 5);
    // The page is square and its view box starts at the origin whatever the shape of the letter,
    // so glyphs of different widths scale alike in a square icon.
    QCOMPARE(size.width(), size.height());
    QCOMPARE(renderer.viewBoxF().topLeft(), QPointF(0, 0));
    QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());
    QVERIFY(svg.contains("#0000ff"));
}

void TestPixmapUtils::glyphCacheByKey()
{
    const QString family = glyphFamily();
    if (family.isEmpty())
        QSKIP("no font installed");
    // The suffix gives this test a key that the other glyph tests do not use, so an entry left by
    // them cannot affect it.
    const QString key = family + QStringLiteral(":2588:#ff0000:cache-test");
    std::unique_ptr<QSvgRenderer> first;
    QVERIFY(
        imageFontPixmap(key, QString(QChar(0x2588)), family, QString(), Qt::red, first).isNull());
    // The pixmap returned is null even on success; what the caller gets is the renderer placed in
    // the last argument, which it then owns and draws from.
    QVERIFY(first && first->isValid());
    // Same key, other colour: the cached document is used.
    std::unique_ptr<QSvgRenderer> second;
    imageFontPixmap(key, QString(QChar(0x2588)), family, QString(), Qt::blue, second);
    // The cached document is shared but the renderer is not: each call hands out one of its own,
    // so one caller can delete it without harming another.
    QVERIFY(second && second.get() != first.get());
    // Still red although blue was asked for. Whatever changes the look of a glyph, such as its
    // colour, therefore has to be part of the key.
    QVERIFY(inkIs(renderSvgScaled(second.get(), 16, 16, true, true, 1).toImage(), qRgb(255, 0, 0)));
    std::unique_ptr<QSvgRenderer> other;
    // One more character makes a different key, so a new document is built, and this time the blue
    // takes effect.
    imageFontPixmap(key + u'x', QString(QChar(0x2588)), family, QString(), Qt::blue, other);
    QVERIFY(inkIs(renderSvgScaled(other.get(), 16, 16, true, true, 1).toImage(), qRgb(0, 0, 255)));
}

MOX_TEST_MAIN(TestPixmapUtils)
#include "tst_pixmaputils.moc"
