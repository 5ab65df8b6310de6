// Image functions on a screen with device pixel ratio 2.
#include "common/pixmaputils.h"

#include "isolatedhome.h"

#include <QApplication>
#include <QSvgRenderer>
#include <QtTest>

class TestPixmapRatio : public QObject
{
    Q_OBJECT

private slots:
    // The other tests count on this ratio; when initTestCase fails, QtTest does not run them.
    void initTestCase() { QCOMPARE(currentDevicePixelRatio(), 2.0); }

    void padCentresInDevicePixels()
    {
        QPixmap source(10, 10);
        source.fill(Qt::red);
        // The target is given in device pixels here: (32 - 10) / 2 = 11 leaves the red square in
        // pixels 11 to 20.
        const QPixmap padded = padPixmap(source, 32, 32, true);
        QCOMPARE(padded.size(), QSize(32, 32));
        QCOMPARE(padded.devicePixelRatio(), 2.0);
        const QImage image = padded.toImage();
        QCOMPARE(qAlpha(image.pixel(10, 16)), 0);
        QCOMPARE(image.pixel(11, 11), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(20, 20), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(image.pixel(21, 16)), 0);

        // Not larger than the pixmap times the ratio: unchanged.
        QCOMPARE(padPixmap(source, 20, 20, true).cacheKey(), source.cacheKey());
    }

    void scaleToDevicePixels()
    {
        QPixmap source(64, 64);
        source.fill(Qt::blue);
        // These targets are in logical units: height 16 becomes 32 device pixels. The 16 x 8 box
        // below becomes 32 x 16, in which a square source fits as 16 x 16.
        QCOMPARE(scalePixmapToHeight(source, 16, true).size(), QSize(32, 32));
        QCOMPARE(scalePixmapToSize(source, 16, 8, false, false).size(), QSize(16, 16));
    }

    void svgAtScreenRatio()
    {
        QSvgRenderer renderer(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                                         "height='10'><rect width='10' height='10'/></svg>"));
        // The 12 x 12 request gives 24 x 24 pixels, and the ratio stored in the pixmap brings its
        // logical size back to 12.
        const QPixmap pixmap = svgToPixmap(&renderer, 12, 12, true, true);
        QCOMPARE(pixmap.size(), QSize(24, 24));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(12, 12));
    }
};

// QT_SCALE_FACTOR has to be set before the QApplication is created, since Qt reads it while
// starting up.
MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPixmapRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pixmapratio.moc"
