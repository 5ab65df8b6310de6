// Hard copies: the hand-drawn title bar of a main window's picture, the
// queue taken one copy per tick, and where a picture lands on the printed
// page (PDF output rasterised by pdftoppm).
#include "../../common/isolatedhome.h"
#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "view/widget/hardcopier.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Width and height are device pixels and the ratio changes just the logical size: 302 x 114 at
// ratio 1.5 stands for about 201 x 76 logical pixels. The fill covers the whole pixmap whatever
// the ratio.
QPixmap filled(int width, int height, const QColor &color, qreal ratio = 1.0)
{
    QPixmap pixmap(width, height);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

QIcon redIcon()
{
    return QIcon(filled(32, 32, Qt::red));
}

// The bounding box of the pixels close to the colour.
QRect boxOf(const QImage &image, const QColor &color)
{
    // Starts null, and stays null when no pixel matches, so a missing colour shows up as an
    // invalid box. A single stray match far away widens the box, which is how colour drawn outside
    // its place is caught.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs 32-bit pixels, so callers convert their image to Format_RGB32 first.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(line[x]);
            // The tolerance of 40 per channel takes in slightly blended edge pixels, yet keeps
            // black text (0) apart from the dark gray frame (128).
            if (qAbs(pixel.red() - color.red()) < 40 && qAbs(pixel.green() - color.green()) < 40 &&
                qAbs(pixel.blue() - color.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Allows two pixels of rounding per edge. QRect::right() is left + width - 1 while QRectF::right()
// is left + width, hence the + 1: a found box from 6 to 29 matches an expected one from 6 to 30.
bool near(const QRect &actual, const QRectF &expected)
{
    return qAbs(actual.left() - expected.left()) <= 2 && qAbs(actual.top() - expected.top()) <= 2 &&
           qAbs(actual.right() + 1 - expected.right()) <= 2 &&
           qAbs(actual.bottom() + 1 - expected.bottom()) <= 2;
}

} // namespace

class TestHardCopy : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void captionIcon_data();
    void captionIcon();
    void captionDrawing();
    void captionKeepsTheRatio();
    void grabs();
    void queueTakesOneCopyPerTick();
    void pagePlacement_data();
    void pagePlacement();
    void nullPictureIsNotPrinted();
    void printDialogGoesOverTheDefaultParent();
};

// Runs after each test function and data row, also when a check has failed and returned early. The
// copier is one shared object and the answerers capture locals of the test by reference, so none
// may stay installed once the test has returned.
void TestHardCopy::cleanup()
{
    HardCopier::instance()->setDialogAnswerer({});
}

// The icon is 16 pixels wide and centred while the bar has room: (30 - 16) / 2 = 7, (18 - 16) / 2
// = 1. A lower bar shrinks it to the bar's height, down to an empty rectangle for no bar.
void TestHardCopy::captionIcon_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("30 px bar") << 30 << QRect(7, 7, 16, 16);
    QTest::newRow("12 px bar") << 12 << QRect(0, 0, 12, 12);
    QTest::newRow("16 px bar") << 16 << QRect(0, 0, 16, 16);
    QTest::newRow("18 px bar") << 18 << QRect(1, 1, 16, 16);
    QTest::newRow("no bar") << 0 << QRect(0, 0, 0, 0);
}

void TestHardCopy::captionIcon()
{
    QFETCH(int, height);
    QFETCH(QRect, expected);
    QCOMPARE(captionIconRect(height), expected);
}

// A frame with a 4 px border and a 30 px title bar around a blue client
// area: dark gray frame, the icon at (7, 7), the client at (4, 30).
void TestHardCopy::captionDrawing()
{
    // The offset is the frame's corner seen from the client area. 208 = 4 + 200 + 4 across and 234
    // = 30 + 200 + 4 down, so the border is also left free on the right and at the bottom.
    const QPixmap shot = drawCaptionedPixmap(QSize(208, 234), QPoint(-4, -30), 1.0, QString(),
                                             redIcon(), filled(200, 200, Qt::blue));
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(208, 234));
    QCOMPARE(boxOf(image, Qt::red), QRect(7, 7, 16, 16));
    QCOMPARE(boxOf(image, Qt::blue), QRect(4, 30, 200, 200));
    // One point inside the top left border and the very last pixel of the picture: the frame
    // colour has to reach both corners.
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::darkGray));
    QCOMPARE(QColor(image.pixel(207, 233)), QColor(Qt::darkGray));

    // A low title bar: the icon shrinks to the bar and sits in its corner.
    const QImage low = drawCaptionedPixmap(QSize(100, 62), QPoint(0, -12), 1.0, QString(),
                                           redIcon(), filled(100, 50, Qt::blue))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    // 62 = 12 + 50 and the offset has no x part, so this frame has no side or bottom border and
    // the client fills the full width below the bar.
    QCOMPARE(boxOf(low, Qt::red), QRect(0, 0, 12, 12));
    QCOMPARE(boxOf(low, Qt::blue), QRect(0, 12, 100, 50));

    // The title is drawn in black in the bar, nowhere else.
    const QImage titled =
        drawCaptionedPixmap(QSize(300, 130), QPoint(-4, -30), 1.0, QStringLiteral("Customers"),
                            QIcon(), filled(292, 96, Qt::blue))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QRect text = boxOf(titled, Qt::black);
    // Needed before the position checks: a null box has top 0 and bottom -1 and would pass the bar
    // test although no title was drawn.
    QVERIFY(text.isValid());
    QVERIFY(text.top() >= 0 && text.bottom() < 30);
    // Half of the 300 pixel frame is 150. The slack of 3 covers the uneven space around the first
    // and last letters.
    QVERIFY(qAbs(text.center().x() - 150) <= 3);
}

// Device pixel ratio 1.5: the picture keeps it, and its logical size is
// the frame's.
void TestHardCopy::captionKeepsTheRatio()
{
    const QPixmap shot = drawCaptionedPixmap(QSize(207, 101), QPoint(-3, -25), 1.5, QString(),
                                             redIcon(), filled(302, 114, Qt::blue, 1.5));
    QCOMPARE(shot.devicePixelRatio(), 1.5);
    // 207 * 1.5 = 310.5 and 101 * 1.5 = 151.5, both rounded up so that the last partial pixel is
    // kept. Going back, 311 / 1.5 = 207.33 rounds to 207 again.
    QCOMPARE(shot.size(), QSize(311, 152));
    QCOMPARE(shot.deviceIndependentSize().toSize(), QSize(207, 101));
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    // The 25 px bar: icon 16 logical pixels at (4, 4).
    QVERIFY(near(boxOf(image, Qt::red), QRectF(6, 6, 24, 24)));
    // The client starts at 1.5 times (3, 25) and keeps its own 302 x 114 device pixels; scaling it
    // a second time would show here as a larger box.
    QVERIFY(near(boxOf(image, Qt::blue), QRectF(4.5, 37.5, 302, 114)));
}

// A plain widget gives a picture of its own size, a main window one of its whole frame, and a null
// pointer a null pixmap instead of a crash.
void TestHardCopy::grabs()
{
    QWidget plain;
    plain.resize(120, 80);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QCOMPARE(grabWindowPixmap(&plain).deviceIndependentSize().toSize(), QSize(120, 80));

    WMainWindow main(QStringLiteral("main"));
    main.setWindowTitle(QStringLiteral("Orders"));
    main.resize(160, 90);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(grabWindowPixmap(&main).deviceIndependentSize().toSize(), main.frameGeometry().size());
    QVERIFY(grabWindowPixmap(nullptr).isNull());
}

// Two copies queued at once: two print dialogs on two ticks, in order.
void TestHardCopy::queueTakesOneCopyPerTick()
{
    HardCopier *copier = HardCopier::instance();
    QTemporaryDir dir;
    QList<int> pendingAtDialog;
    copier->setDialogAnswerer([&](QPrinter &printer) {
        // Read while the dialog is being answered: the copy in hand has already left the queue, so
        // the first dialog sees 1 and the second 0.
        pendingAtDialog << copier->pendingCount();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            dir.filePath(QStringLiteral("q%1.pdf").arg(pendingAtDialog.size())));
        return true;
    });
    copier->enqueue(filled(20, 20, Qt::red), true);
    copier->enqueue(filled(30, 30, Qt::red), false);
    // Both copies still wait and no dialog has opened, since enqueue() leaves the work to the
    // event loop, which first runs inside the QTRY_COMPARE below.
    QCOMPARE(copier->pendingCount(), 2);
    QVERIFY(pendingAtDialog.isEmpty());
    QTRY_COMPARE(pendingAtDialog.size(), 2);
    QCOMPARE(pendingAtDialog, QList<int>({1, 0}));
    QVERIFY(QFileInfo(dir.filePath("q2.pdf")).size() > 0);
}

void TestHardCopy::pagePlacement_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("small, fitted: unscaled") << QSize(120, 60) << true << false;
    QTest::newRow("small, not fitted") << QSize(120, 60) << false << false;
    QTest::newRow("wide, fitted: 95 % centred") << QSize(2400, 600) << true << true;
    QTest::newRow("tall, fitted: 95 % centred") << QSize(300, 3000) << true << true;
}

void TestHardCopy::pagePlacement()
{
    QFETCH(QSize, pixels);
    QFETCH(bool, fit);
    QFETCH(bool, scaled);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("copy.pdf"));
    QRect full, paint;
    int resolution = 0;
    // Stands in for the user. The resolution and page rectangles are read after the output format
    // is set, because they have to describe the PDF output that is printed.
    HardCopier::instance()->setDialogAnswerer([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        resolution = printer.resolution();
        full = printer.pageLayout().fullRectPixels(resolution);
        paint = printer.pageLayout().paintRectPixels(resolution);
        return true;
    });
    QVERIFY(
        HardCopier::instance()->printPixmap(filled(pixels.width(), pixels.height(), Qt::red), fit));

    QProcess raster;
    // Rasterising at the printer's own resolution makes one image pixel equal one printer pixel,
    // so the rectangles compare without conversion. With -singlefile the output is named page.png,
    // without a page number.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(raster.waitForFinished(60000));
    QCOMPARE(raster.exitCode(), 0);
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    // The image covers the full sheet including its margins, so positions in it are counted from
    // the paper's corner, as paint.topLeft() is.
    QVERIFY(qAbs(page.width() - full.width()) <= 2);

    // Unscaled, one picture pixel becomes one printer pixel at the top left of the printable area.
    QRectF expected(paint.topLeft(), QSizeF(pixels));
    if (scaled) {
        // The smaller ratio makes both sides fit. On a printable area of 1000 x 2000, a picture of
        // 2400 x 600 gives min(0.396, 3.17) = 0.396 and becomes 950 wide.
        const qreal s =
            qMin(0.95 * paint.width() / pixels.width(), 0.95 * paint.height() / pixels.height());
        // Centred across the page but kept at the top. In the 1000 wide example the left edge lies
        // at 500 - 475 = 25.
        expected = QRectF(paint.left() + paint.width() / 2 - s * pixels.width() / 2, paint.top(),
                          s * pixels.width(), s * pixels.height());
        QVERIFY(qAbs(expected.width() - 0.95 * paint.width()) < 1 ||
                qAbs(expected.height() - 0.95 * paint.height()) < 1);
    }
    const QRect found = boxOf(page, Qt::red);
    QVERIFY2(near(found, expected), qPrintable(QStringLiteral("found %1,%2 %3x%4")
                                                   .arg(found.x())
                                                   .arg(found.y())
                                                   .arg(found.width())
                                                   .arg(found.height())));
}

void TestHardCopy::nullPictureIsNotPrinted()
{
    int dialogs = 0;
    HardCopier::instance()->setDialogAnswerer([&](QPrinter &) {
        ++dialogs;
        return true;
    });
    // The picture is refused before the dialog opens, so the user is not asked about a copy that
    // can't be printed.
    QVERIFY(!HardCopier::instance()->printPixmap(QPixmap(), true));
    QCOMPARE(dialogs, 0);
}

// The shell's hidden default parent, not the window it shows.
void TestHardCopy::printDialogGoesOverTheDefaultParent()
{
    // Both parents are real and distinct widgets, so the recorded pointer tells which of the two
    // functions the copier asked.
    struct Host : ConnectionHost
    {
        QWidget *dialogParent() override { return &shown; }
        QWidget *defaultParent() override { return &hidden; }
        QWidget shown;
        QWidget hidden;
    } host;
    ConnectionHost::install(&host);
    QList<QWidget *> parents;
    // This hooks in one layer below the copier's own answerer, which is unset here, so the
    // copier's choice of the parent widget really runs. Returning false cancels the dialog.
    DialogRunner::setPrintAnswerer([&](QPrinter *, QWidget *parent) {
        parents << parent;
        return false;
    });
    // The result is kept and checked later: a failing QVERIFY returns at once and would leave the
    // global hooks pointing at this function's locals.
    const bool printed = HardCopier::instance()->printPixmap(filled(10, 10, Qt::red), false);
    DialogRunner::setPrintAnswerer({});
    ConnectionHost::install(nullptr);
    QVERIFY(!printed);
    QCOMPARE(parents, QList<QWidget *>{&host.hidden});
}

MOX_TEST_MAIN(TestHardCopy)
#include "tst_hardcopy.moc"
