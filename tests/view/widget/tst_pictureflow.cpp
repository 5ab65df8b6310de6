// The picture flow widget and its software renderer: the fixed-point
// numbers, the animation steps, the keys and the pixels of the buffer it
// paints, on real widgets offscreen.
#include "view/widget/pictureflow.h"

#include "../../common/isolatedhome.h"

#include <QSignalSpy>
#include <QtTest>

using namespace pictureflow;

namespace {

QImage filled(const QColor &color, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Pixels of the buffer that differ from the background.
int paintedPixels(const QImage &buffer, QRgb background)
{
    int count = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(buffer.constScanLine(y));
        // The mask drops the alpha byte, so a pixel that differs from the background in alpha
        // alone is not counted. Each comparison adds 0 or 1.
        for (int x = 0; x < buffer.width(); ++x)
            count += (row[x] & 0xffffff) != (background & 0xffffff);
    }
    return count;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the rows for the slot of the same name, which then runs once per row.
class TestPictureFlow : public QObject
{
    Q_OBJECT

private slots:
    void fixedPointArithmetic_data();
    void fixedPointArithmetic();
    void sideOffsetsFollowTheSlideWidth_data();
    void sideOffsetsFollowTheSlideWidth();
    void animationSpeedByDistance_data();
    void animationSpeedByDistance();
    void posesAfterReset();
    void threeQuickShowNextEndAtTwo();
    void keysMoveBySlideOrTen_data();
    void keysMoveBySlideOrTen();
    void emptyFlowRendersOnlyTheBackground();
    void slidesAreDrawnAroundTheCentre();
    void replacedImageIsRebuilt();
    void clearKeepsTheCentreIndex();
    void surfaceIsTransposedWithItsReflection();
};

// The calls are made here, while the rows are built, so the test slot only compares two numbers.
// In these rows 1024 stands for 1.0 and an angle of 1024 for a full turn, so 256 is a quarter.
void TestPictureFlow::fixedPointArithmetic_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("sin 0") << "sin 0" << qint64(fixedSin(0)) << qint64(3);
    QTest::newRow("sin quarter") << "sin 256" << qint64(fixedSin(256)) << qint64(1023);
    QTest::newRow("sin interpolated") << "sin 8" << qint64(fixedSin(8)) << qint64(3 + 100 * 8 / 16);
    // Minus a quarter turn gives the lowest value. The range is uneven, from -1024 here to 1023 at
    // the top.
    QTest::newRow("sin negative wraps") << "sin -256" << qint64(fixedSin(-256)) << qint64(-1024);
    QTest::newRow("cos 0") << "cos 0" << qint64(fixedCos(0)) << qint64(1023);
    QTest::newRow("cos of the tilt") << "cos 199" << qint64(fixedCos(199)) << qint64(1024 - 677);
    QTest::newRow("sin of the tilt") << "sin 199" << qint64(fixedSin(199)) << qint64(961);
    QTest::newRow("mul") << "1.5 * 2" << qint64(fixedMul(1536, 2048)) << qint64(3072);
    QTest::newRow("mul negative") << "-1.5 * 2" << qint64(fixedMul(-1536, 2048)) << qint64(-3072);
    QTest::newRow("div") << "3 / 2" << qint64(fixedDiv(3072, 2048)) << qint64(1536);
    QTest::newRow("div truncates") << "1 / 3" << qint64(fixedDiv(1024, 3072)) << qint64(341);
    QTest::newRow("div by zero") << "1 / 0" << qint64(fixedDiv(1024, 0)) << qint64(0);
    QTest::newRow("mix full weight keeps the alpha byte 255")
        << "mix 256" << qint64(mixColor(qRgb(255, 0, 0), qRgb(0, 0, 255), 256))
        << qint64(qRgba(255, 0, 0, 255));
    // Each channel is scaled by 128 / 256 and truncated, so 255 becomes 127. The alpha byte goes
    // to 127 too, while the rows for the weights 256 and 0 expect 255.
    QTest::newRow("mix half") << "mix 128"
                              << qint64(mixColor(qRgb(255, 0, 0), qRgb(0, 0, 255), 128))
                              << qint64(qRgba(127, 0, 127, 127));
    QTest::newRow("mix none") << "mix 0" << qint64(mixColor(qRgb(255, 0, 0), qRgb(0, 0, 255), 0))
                              << qint64(qRgba(0, 0, 255, 255));
}

void TestPictureFlow::fixedPointArithmetic()
{
    QFETCH(qint64, value);
    QFETCH(qint64, expected);
    QCOMPARE(value, expected);
}

void TestPictureFlow::sideOffsetsFollowTheSlideWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    // For x, 150 * 677 + 300 * 1024 = 408750; for y, 300 * 256 + 150 * 961 = 220950. Half the
    // width and the full width enter the sums, the height does not.
    QTest::newRow("300 x 400") << QSize(300, 400) << 408750 << 220950;
    // 151 / 2 is 75 in whole numbers, which gives 205399 and 110731. Halving after the
    // multiplication would give other values.
    QTest::newRow("odd width halves truncating")
        << QSize(151, 10) << 75 * 677 + 151 * 1024 << 151 * 256 + 75 * 961;
}

void TestPictureFlow::sideOffsetsFollowTheSlideWidth()
{
    QFETCH(QSize, size);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    PictureFlow flow;
    QCOMPARE(flow.slideSize(), QSize(150, 200));
    flow.setSlideSize(size);
    QCOMPARE(flow.slideSize(), size);
    QCOMPARE(flow.state().offsetX, offsetX);
    QCOMPARE(flow.state().offsetY, offsetY);
    QCOMPARE(flow.state().angle, 199);
    QCOMPARE(flow.state().spacing, 40);
}

void TestPictureFlow::animationSpeedByDistance_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("frame");
    // From rest, one step covers 33264 of the 65536 units of a slide, about half; the next row,
    // with less way to go, covers about a quarter.
    QTest::newRow("two or more slides away") << 5 << 33264;
    QTest::newRow("one slide away") << 1 << 16944;
}

void TestPictureFlow::animationSpeedByDistance()
{
    QFETCH(int, target);
    QFETCH(int, frame);
    CoverState state;
    state.resetPoses();
    CoverAnimator animator(&state);
    // Target and step are set by hand and advance() is called once, so exactly one step is checked
    // without waiting for an event loop.
    animator.target = target;
    animator.step = 1;
    animator.advance();
    QCOMPARE(animator.frame, frame);
    QCOMPARE(animator.step, 1);
    // The nearest right slide turns towards the viewer as the row moves.
    const int neg = 65536 - frame;
    // For frame 33264, neg is 32272 and 32272 * 199 / 65536 is 97.99; shifting the negative
    // product rounds down, so the angle is -98, about half of the resting -199. For frame 16944 it
    // is -148.
    QCOMPARE(state.rightSlides.at(0).angle, int((-(qint64(neg) * 199)) >> 16));
}

void TestPictureFlow::posesAfterReset()
{
    CoverState state;
    state.centerIndex = 4;
    state.resetPoses();
    QCOMPARE(state.leftSlides.size(), 6);
    QCOMPARE(state.rightSlides.size(), 6);
    QCOMPARE(state.centerSlide.slideIndex, 4);
    QCOMPARE(state.centerSlide.blend, 256);
    // The lists run outwards from the centre: left entry i shows slide 4 - 1 - i and right entry i
    // shows 4 + 1 + i, so right entry 2 shows slide 7.
    QCOMPARE(state.leftSlides.at(0).slideIndex, 3);
    QCOMPARE(state.rightSlides.at(2).slideIndex, 7);
    // The second slide stands one spacing of 40 further out than the first; the factor 1024 brings
    // it to the fixed-point scale of offsetX.
    QCOMPARE(state.leftSlides.at(1).cx, -(state.offsetX + 40 * 1024));
    QCOMPARE(state.rightSlides.at(1).angle, -199);
    QCOMPARE(state.rightSlides.at(4).blend, 128);
    QCOMPARE(state.leftSlides.at(5).blend, 0);
}

void TestPictureFlow::threeQuickShowNextEndAtTwo()
{
    PictureFlow flow;
    for (int i = 0; i < 10; ++i)
        flow.addSlide(filled(Qt::red));
    QSignalSpy changed(&flow, &PictureFlow::centerIndexChanged);
    flow.showNext();
    QCOMPARE(flow.animator().target, 1);
    // The event loop has not run since the first call, so the centre is still 0. Two more calls
    // raise the target by one only.
    flow.showNext();
    flow.showNext();
    QCOMPARE(flow.animator().target, 2);
    QTRY_VERIFY(!flow.isAnimating());
    QCOMPARE(flow.centerIndex(), 2);
    // The signal comes once for each slide passed, first 1 and then 2, not once for each call.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(changed.at(1).at(0).toInt(), 2);
}

void TestPictureFlow::keysMoveBySlideOrTen_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("target");
    QTest::newRow("control right near the end")
        << 95 << (Qt::ControlModifier | Qt::Key_Right) << 99;
    // Steps of ten need Control alone; with Shift added the step is one.
    QTest::newRow("control shift right is plain right")
        << 95 << (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Right) << 96;
    QTest::newRow("control left") << 50 << (Qt::ControlModifier | Qt::Key_Left) << 40;
    QTest::newRow("control left near the start") << 4 << (Qt::ControlModifier | Qt::Key_Left) << 0;
    // A bare Qt::Key must be wrapped, because the value streamed into a row has to be of the
    // column's exact type.
    QTest::newRow("left") << 50 << QKeyCombination(Qt::Key_Left) << 49;
    QTest::newRow("right on the last slide") << 99 << QKeyCombination(Qt::Key_Right) << 99;
}

void TestPictureFlow::keysMoveBySlideOrTen()
{
    QFETCH(int, center);
    QFETCH(QKeyCombination, key);
    QFETCH(int, target);
    PictureFlow flow;
    for (int i = 0; i < 100; ++i)
        flow.addSlide(QImage());
    flow.setCenterIndex(center);
    QTest::keyClick(&flow, key.key(), key.keyboardModifiers());
    // The key sets the target at once; the centre follows as the animation runs, hence the wait.
    QCOMPARE(flow.animator().target, target);
    QTRY_COMPARE(flow.centerIndex(), target);
}

void TestPictureFlow::emptyFlowRendersOnlyTheBackground()
{
    PictureFlow flow;
    flow.resize(200, 120);
    flow.setBackgroundColor(QColor(10, 20, 30));
    flow.showNext();
    flow.showPrevious();
    flow.showSlide(3);
    QVERIFY(!flow.isAnimating());
    flow.setCenterIndex(5);
    QCOMPARE(flow.centerIndex(), 0);
    flow.render();
    // grab() paints the widget although it is never shown; the buffer is read only after that.
    flow.grab();
    const QImage &buffer = flow.renderer().buffer();
    QCOMPARE(buffer.size(), QSize(200, 120));
    QCOMPARE(paintedPixels(buffer, qRgb(10, 20, 30)), 0);
}

void TestPictureFlow::slidesAreDrawnAroundTheCentre()
{
    PictureFlow flow;
    flow.resize(800, 600);
    flow.setSlideSize(QSize(300, 400));
    const QRgb background = qRgb(0, 0, 0);
    flow.setBackgroundColor(background);
    // Thirteen slides with the red one in the middle give six green ones on each side, one for
    // each side pose.
    for (int i = 0; i < 13; ++i)
        flow.addSlide(filled(i == 6 ? Qt::red : Qt::green));
    flow.setCenterIndex(6);
    flow.grab();
    const QImage &buffer = flow.renderer().buffer();
    // The centre slide faces the viewer in the middle; the reflection is
    // dimmer below it; slides turned away stand at both sides.
    const QRgb middle = buffer.pixel(400, 250);
    QVERIFY2(qRed(middle) > 200 && qGreen(middle) < 50, qPrintable(QString::number(middle, 16)));
    QCOMPARE(buffer.pixel(400, 250), buffer.pixel(401, 250));
    bool greenLeft = false;
    bool greenRight = false;
    // Row 300 is searched in the outer 200 columns of both sides, 799 - x mirroring x, so the
    // exact edge of a tilted slide does not matter.
    for (int x = 0; x < 200; ++x) {
        greenLeft = greenLeft || qGreen(buffer.pixel(x, 300)) > 100;
        greenRight = greenRight || qGreen(buffer.pixel(799 - x, 300)) > 100;
    }
    QVERIFY(greenLeft && greenRight);
    QVERIFY(paintedPixels(buffer, background) > 800 * 600 / 4);
    // A blank slide (no image) is drawn as the gradient placeholder.
    flow.setSlide(6, QImage());
    flow.render();
    flow.grab();
    // Anything that is not clearly red passes, so the placeholder's own colours are not fixed
    // here.
    QVERIFY(qRed(flow.renderer().buffer().pixel(400, 250)) < 200 ||
            qGreen(flow.renderer().buffer().pixel(400, 250)) > 50);
}

void TestPictureFlow::replacedImageIsRebuilt()
{
    PictureFlow flow;
    flow.resize(300, 200);
    flow.addSlide(filled(Qt::red));
    PictureFlowSoftwareRenderer &renderer = flow.renderer();
    QImage *first = renderer.slideSurface(0);
    QVERIFY(first);
    QCOMPARE(renderer.slideSurface(0), first);
    // The colour is copied before setSlide(), so first is not read after its slide was replaced.
    const QRgb before = first->pixel(first->width() / 2, first->height() / 2);
    flow.setSlide(0, filled(Qt::blue));
    const QImage *second = renderer.slideSurface(0);
    QVERIFY(second);
    // Colours are compared and not pointers, since a rebuilt surface may be given the same
    // address.
    QVERIFY(second->pixel(second->width() / 2, second->height() / 2) != before);
    QCOMPARE(renderer.cachedSurfaceCount(), 1);
    // Out of range: no surface.
    QVERIFY(!renderer.slideSurface(1));
    QVERIFY(!renderer.slideSurface(-1));
}

void TestPictureFlow::clearKeepsTheCentreIndex()
{
    PictureFlow flow;
    for (int i = 0; i < 5; ++i)
        flow.addSlide(filled(Qt::red));
    flow.setCenterIndex(3);
    flow.clear();
    QCOMPARE(flow.slideCount(), 0);
    // The index may now point past the end: it stays 3 with no slides and also with one. Code that
    // reads the centre slide has to expect that.
    QCOMPARE(flow.centerIndex(), 3);
    flow.addSlide(filled(Qt::blue));
    QCOMPARE(flow.centerIndex(), 3);
    // Index 4 is past the single slide: setSlide() ignores it and does not extend the list.
    flow.setSlide(4, filled(Qt::red));
    QCOMPARE(flow.slideCount(), 1);
}

void TestPictureFlow::surfaceIsTransposedWithItsReflection()
{
    const QRgb background = qRgb(0, 0, 0);
    // A pixel at x, y of the slide is found at y + 2, x of the surface. For a 4 x 6 slide the 12
    // columns are 2 empty ones, 6 of image and 4 of reflection.
    const QImage surface = buildSurface(filled(Qt::red, 4, 6), 4, 6, background, 1);
    // Rows are the slide's columns; twice the slide height wide.
    QCOMPARE(surface.size(), QSize(12, 4));
    const int hofs = 6 / 3;
    QCOMPARE(surface.pixel(hofs, 0), qRgba(255, 0, 0, 255));
    QCOMPARE(surface.pixel(hofs + 5, 3), qRgba(255, 0, 0, 255));
    QCOMPARE(qAlpha(surface.pixel(0, 0)), 0);
    // The reflection starts at half strength and fades.
    const int rh = 6 - hofs;
    const QRgb first = surface.pixel(6 + hofs, 0);
    QCOMPARE(qRed(first), 255 * 128 / 256);
    // The last of the 4 reflection columns: (4 * 128 - 128 * 3) / 4 = 32, and 255 * 32 / 256 = 31.
    const QRgb last = surface.pixel(6 + hofs + rh - 1, 0);
    QCOMPARE(qRed(last), 255 * ((rh * 128 - 128 * (rh - 1)) / rh) / 256);
    // Blurred reflections keep the image part sharp.
    const QImage blurred = buildSurface(filled(Qt::red, 4, 6), 4, 6, background, 2);
    QCOMPARE(blurred.pixel(hofs + 5, 3), qRgba(255, 0, 0, 255));
    QVERIFY(buildSurface(QImage(), 4, 6, background, 2).isNull());
}

MOX_TEST_MAIN(TestPictureFlow)
#include "tst_pictureflow.moc"
