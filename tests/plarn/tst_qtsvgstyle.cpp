// SVG style properties: gradients in bounding-box units and their stop
// links, painter-colour stops, and the two animations on the document's
// clock (set by the test, never waited for).

#include "svgtreesupport.h"

#include "../common/isolatedhome.h"

#include <QTest>

namespace {

// Every gradient made here goes straight into a QtSvgGradientStyle. Whether the numbers are
// fractions of a box or plain coordinates is up to the style's constructor, not this helper.
QLinearGradient *linear(double x1, double y1, double x2, double y2, const QGradientStops &stops)
{
    auto *gradient = new QLinearGradient(x1, y1, x2, y2);
    gradient->setStops(stops);
    return gradient;
}

// Serves both to build a gradient and to state the expected result. Passing one colour twice gives
// a flat gradient whose colour tells whose stops ended up where.
QGradientStops stops(const QColor &a, const QColor &b)
{
    return {{0.0, a}, {1.0, b}};
}

// A document on a clock the test moves, with one box to animate.
struct Animated
{
    // The clock lambda keeps a pointer to this object and reads now on each call, so an Animated
    // has to stay where it was built. By the time the body runs, now already has its initial 0.
    Animated()
    {
        document.setAnimationClock([this] { return now; });
        box = addBox(&document, QRectF(0, 0, 10, 10));
    }
    // Applies the box's styles to a fresh painter and returns its transform.
    QTransform worldAt(qint64 t)
    {
        now = t;
        // A new painter starts from the identity transform, so what is returned comes from the
        // box's styles alone and nothing carries over between samples.
        QPainter painter(&image);
        box->applyStyles(&painter);
        // Copied while the styles are applied; after revertStyles the painter would show its
        // starting transform again.
        const QTransform world = painter.worldTransform();
        box->revertStyles(&painter);
        return world;
    }
    QColor brushAt(qint64 t)
    {
        now = t;
        QPainter painter(&image);
        // A known brush to start from: black coming back means that no style of the box painted at
        // this time.
        painter.setBrush(Qt::black);
        box->applyStyles(&painter);
        const QColor color = painter.brush().color();
        box->revertStyles(&painter);
        return color;
    }

    QtSvgTinyDocument document;
    BoxNode *box;
    qint64 now = 0;
    QImage image = QImage(4, 4, QImage::Format_ARGB32);
};

} // namespace

// The tests read the painter's state (brush, pen, transform, clip) between apply and revert.
// Nothing is drawn, so the tiny images only give the painter a device and their pixels are never
// looked at. Each test builds its own styles and painters, so the order of the slots doesn't
// matter.
class TestQtSvgStyle : public QObject
{
    Q_OBJECT

private slots:
    void boundingBoxLinear();
    void boundingBoxRadial();
    void userSpaceAndTransform();
    void stopLinks();
    void stopLinkCycle();
    void painterColourStops();
    void revertRestoresPainter();
    void animatedTranslate_data();
    void animatedTranslate();
    void animatedRotateAndScale();
    void animatedColour();
    void finishedColourLeavesNoPaint();
    void twoAnimatedTransforms();
};

void TestQtSvgStyle::boundingBoxLinear()
{
    // Without a second argument the coordinates are fractions of the box given to apply(): an end
    // x of 1 becomes 10 + 1 * 100 = 110.
    QtSvgGradientStyle style(linear(0, 0, 1, 0, stops(Qt::red, Qt::blue)));
    style.ref();
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setBrush(Qt::green);
    style.apply(&painter, QRectF(10, 20, 100, 50), nullptr);
    const auto *gradient = static_cast<const QLinearGradient *>(painter.brush().gradient());
    // QBrush::gradient() is null for a brush that is not a gradient, so this check must come
    // before the first dereference. The pointer belongs to the painter's current brush, so all
    // reads also have to come before revert().
    QVERIFY(gradient);
    QCOMPARE(gradient->start(), QPointF(10, 20));
    QCOMPARE(gradient->finalStop(), QPointF(110, 0));
    QCOMPARE(gradient->stops(), stops(Qt::red, Qt::blue));
    style.revert(&painter);
    QCOMPARE(painter.brush(), QBrush(Qt::green));
}

void TestQtSvgStyle::boundingBoxRadial()
{
    auto *radial = new QRadialGradient(QPointF(0.5, 0.5), 0.5, QPointF(0.5, 0.5));
    radial->setStops(stops(Qt::white, Qt::black));
    // Differs from QGradient's default of PadSpread, so a spread lost while the scaled gradient is
    // made would show.
    radial->setSpread(QGradient::ReflectSpread);
    QtSvgGradientStyle style(radial);
    style.ref();
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    style.apply(&painter, QRectF(10, 20, 100, 50), nullptr);
    const auto *gradient = static_cast<const QRadialGradient *>(painter.brush().gradient());
    QCOMPARE(gradient->type(), QGradient::RadialGradient);
    QCOMPARE(gradient->center(), QPointF(50, 25));
    // The radius follows the box's width: 0.5 * 100 = 50, where the height would give 25.
    QCOMPARE(gradient->radius(), 50.0);
    QCOMPARE(gradient->focalPoint(), QPointF(50, 25));
    QCOMPARE(gradient->spread(), QGradient::ReflectSpread);
}

void TestQtSvgStyle::userSpaceAndTransform()
{
    // The false selects user space: the points go through unchanged. The box passed to apply()
    // below is far from the unit square, so any scaling by it would move them.
    QtSvgGradientStyle style(linear(5, 6, 7, 8, stops(Qt::red, Qt::blue)), false);
    style.ref();
    style.setMatrix(QTransform().rotate(45));
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    style.apply(&painter, QRectF(10, 20, 100, 50), nullptr);
    const auto *gradient = static_cast<const QLinearGradient *>(painter.brush().gradient());
    QCOMPARE(gradient->start(), QPointF(5, 6));
    QCOMPARE(gradient->finalStop(), QPointF(7, 8));
    // The style's matrix ends up as the brush's transform; the gradient's own points, checked
    // above, stay unrotated.
    QCOMPARE(painter.brush().transform(), QTransform().rotate(45));
}

void TestQtSvgStyle::stopLinks()
{
    // a links to b, b to c: a ends with c's stops; each link resolves once.
    QtSvgTinyDocument doc;
    auto *defs = addGroup<QtSvgDefs>(&doc, QString());
    // Three different sets of stops, so that the colours found later name the gradient they came
    // from.
    auto *a = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::red, Qt::red)));
    auto *b = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::green, Qt::green)));
    auto *c = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::blue, Qt::yellow)));
    defs->addStyleProperty(a, QStringLiteral("a"), true);
    defs->addStyleProperty(b, QStringLiteral("b"), true);
    defs->addStyleProperty(c, QStringLiteral("c"), true);
    // The two links are written differently, one as a bare id and one with a leading #; both must
    // find their target.
    a->setStopLink(QStringLiteral("b"), &doc);
    b->setStopLink(QStringLiteral("#c"), &doc);
    auto *lost = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::gray, Qt::gray)));
    defs->addStyleProperty(lost, QStringLiteral("lost"), true);
    lost->setStopLink(QStringLiteral("nowhere"), &doc);

    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Applying a is what follows the link; until then a still has its own red stops. No call is
    // made on b, yet it is resolved on the way, since a can only take c's stops through it.
    a->apply(&painter, QRectF(0, 0, 1, 1), nullptr);
    a->revert(&painter);
    QCOMPARE(a->qgradient()->stops(), stops(Qt::blue, Qt::yellow));
    QCOMPARE(b->qgradient()->stops(), stops(Qt::blue, Qt::yellow));
    // The empty link marks a as resolved, which is why the next apply() doesn't look anything up.
    QCOMPARE(a->stopLink(), QString());
    // Changing c afterwards shows that the stops were copied: a second apply() of a must still
    // give blue to yellow, not black.
    c->qgradient()->setStops(stops(Qt::black, Qt::black));
    a->apply(&painter, QRectF(0, 0, 1, 1), nullptr);
    QCOMPARE(a->qgradient()->stops(), stops(Qt::blue, Qt::yellow));

    // A link that finds nothing is dropped; the own stops stay.
    lost->resolveStops();
    QCOMPARE(lost->stopLink(), QString());
    QCOMPARE(lost->qgradient()->stops(), stops(Qt::gray, Qt::gray));
}

void TestQtSvgStyle::stopLinkCycle()
{
    QtSvgTinyDocument doc;
    auto *a = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::red, Qt::red)));
    auto *b = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::green, Qt::green)));
    doc.addStyleProperty(a, QStringLiteral("a"), true);
    doc.addStyleProperty(b, QStringLiteral("b"), true);
    // a and b point at each other, so following links blindly would never end.
    a->setStopLink(QStringLiteral("b"), &doc);
    b->setStopLink(QStringLiteral("a"), &doc);
    auto *self = new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::blue, Qt::blue)));
    doc.addStyleProperty(self, QStringLiteral("self"), true);
    self->setStopLink(QStringLiteral("self"), &doc);

    a->resolveStops();
    // Resolving starts at a, which asks b, which asks a again. The loop is cut there: b takes the
    // red a still has, then a takes red back from b. b's green is lost, and both end up alike.
    QCOMPARE(a->qgradient()->stops(), stops(Qt::red, Qt::red));
    QCOMPARE(b->qgradient()->stops(), stops(Qt::red, Qt::red));
    // The shortest loop, a gradient linked to itself, must return as well and keep its stops.
    self->resolveStops();
    QCOMPARE(self->qgradient()->stops(), stops(Qt::blue, Qt::blue));
}

void TestQtSvgStyle::painterColourStops()
{
    auto *gradient = new QLinearGradient(0, 0, 1, 0);
    gradient->setColorAt(0, Qt::red);
    // An invalid colour holds the place at offset 0.5; addCurrentColorStop() below names the same
    // offset, so that apply() fills it in.
    gradient->setColorAt(0.5, QColor());
    QtSvgGradientStyle style(gradient);
    style.ref();
    style.addCurrentColorStop(0.5);
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setBrush(Qt::green);
    style.apply(&painter, QRectF(0, 0, 1, 1), nullptr);
    style.revert(&painter);
    // Read after revert() on purpose: the colour is written into the style's own gradient, not
    // just into the painter's brush, and stays there.
    QCOMPARE(style.qgradient()->stops().at(1), QGradientStop(0.5, QColor(Qt::green)));
    // With no brush colour, the pen's.
    painter.setBrush(QBrush(QColor()));
    painter.setPen(Qt::blue);
    // The stop was filled with green by the first apply(), so this one also shows that a filled
    // stop is worked out anew each time.
    style.apply(&painter, QRectF(0, 0, 1, 1), nullptr);
    QCOMPARE(style.qgradient()->stops().at(1), QGradientStop(0.5, QColor(Qt::blue)));
}

void TestQtSvgStyle::revertRestoresPainter()
{
    // Every kind puts back what it replaced, and the painter leaves the node
    // as it came in: a fill, a solid colour and a gradient together hand
    // back the brush the node found.
    QtSvgTinyDocument doc;
    BoxNode *box = addBox(&doc, QRectF(0, 0, 10, 10));
    fill(box, Qt::red);
    box->addStyleProperty(new QtSvgFontStyle(QFont(QStringLiteral("Serif"), 31), &doc), QString());
    box->addStyleProperty(new QtSvgStrokeStyle(QPen(Qt::green, 3)), QString());
    box->addStyleProperty(new QtSvgSolidColorStyle(Qt::yellow), QString());
    // The third style that sets a brush, after the red fill and the yellow solid colour. If each
    // restored only what it found but in the wrong order, red or yellow would be left behind.
    box->addStyleProperty(new QtSvgGradientStyle(linear(0, 0, 1, 0, stops(Qt::red, Qt::blue))),
                          QString());
    transform(box, QTransform::fromScale(3, 3));
    auto *clip = new QtSvgClipStyle;
    clip->addPath([] {
        QPainterPath p;
        p.addRect(0, 0, 1, 1);
        return p;
    }());
    box->addStyleProperty(clip, QString());
    // This document keeps its own clock, so the angle reached is not known here; no check reads
    // the world transform until it has been reverted.
    auto *spin = new QtSvgAnimateTransform(0, 1000);
    spin->setArgs(QtSvgAnimateTransform::Rotate, {0, 0, 0, 90, 0, 0});
    box->addStyleProperty(spin, QString());
    box->addStyleProperty(new QtSvgOpacityStyle(0.25), QString());

    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    // None of the starting values is a painter default, so a revert that reset the painter instead
    // of restoring it would fail the checks below.
    painter.setBrush(Qt::cyan);
    painter.setPen(QPen(Qt::magenta, 2));
    painter.translate(1, 2);
    painter.setOpacity(0.75);
    const QFont font = painter.font();
    box->applyStyles(&painter);
    QCOMPARE(painter.font().pointSize(), 31);
    // The stroke's green pen is overruled: the solid colour sets the pen too, and is applied after
    // the stroke.
    QCOMPARE(painter.pen().color(), QColor(Qt::yellow));
    // The style's opacity replaces the painter's; multiplying the two would give 0.1875.
    QCOMPARE(painter.opacity(), 0.25);
    QVERIFY(painter.hasClipping());
    // The clip is read in the node's own coordinates.
    QCOMPARE(painter.clipBoundingRect(), QRectF(0, 0, 1, 1));
    box->revertStyles(&painter);
    QCOMPARE(painter.brush(), QBrush(Qt::cyan));
    QCOMPARE(painter.pen(), QPen(Qt::magenta, 2));
    QCOMPARE(painter.worldTransform(), QTransform::fromTranslate(1, 2));
    QCOMPARE(painter.opacity(), 0.75);
    QCOMPARE(painter.font(), font);
    QVERIFY(!painter.hasClipping());
}

void TestQtSvgStyle::animatedTranslate_data()
{
    QTest::addColumn<double>("repeatCount");
    QTest::addColumn<bool>("freeze");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<double>>("x");

    // A translate from (0, 0) to (100, 0), from 0 to 1000 ms.
    const QList<qint64> times{-1, 0, 500, 999, 1500, 2500, 3000};
    // A negative count repeats without end, so 1500 and 2500 ms are both halfway through a run and
    // 3000 ms is back at the start.
    QTest::newRow("indefinite") << -1.0 << false << times
                                << QList<double>{0, 0, 50, 99.9, 50, 50, 0};
    // A count of 0 plays once. Without freeze the translation is gone after the end, so x falls
    // back to 0.
    QTest::newRow("once") << 0.0 << false << times << QList<double>{0, 0, 50, 99.9, 0, 0, 0};
    QTest::newRow("once, frozen") << 0.0 << true << times
                                  << QList<double>{0, 0, 50, 99.9, 100, 100, 100};
    QTest::newRow("twice") << 2.0 << false << times << QList<double>{0, 0, 50, 99.9, 50, 0, 0};
    // The active time ends at 2.5 * 1000 = 2500 ms, in the middle of a run, so the frozen value is
    // 50 and not the final 100.
    QTest::newRow("two and a half, frozen")
        << 2.5 << true << times << QList<double>{0, 0, 50, 99.9, 50, 50, 50};
}

void TestQtSvgStyle::animatedTranslate()
{
    QFETCH(double, repeatCount);
    QFETCH(bool, freeze);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<double>, x);

    Animated animated;
    auto *move = new QtSvgAnimateTransform(0, 1000);
    // Three numbers for each key value, the start first: (0, 0, 0) and then (100, 0, 0).
    move->setArgs(QtSvgAnimateTransform::Translate, {0, 0, 0, 100, 0, 0});
    move->setRepeatCount(repeatCount);
    move->setFreeze(freeze);
    animated.box->addStyleProperty(move, QString());
    for (int i = 0; i < times.size(); ++i) {
        const QTransform world = animated.worldAt(times.at(i));
        // An absolute tolerance, because many expected values are 0, where a relative comparison
        // is of no use.
        QVERIFY2(qAbs(world.dx() - x.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("at %1 ms: %2").arg(times.at(i)).arg(world.dx())));
        QCOMPARE(world.dy(), 0.0);
    }
}

void TestQtSvgStyle::animatedRotateAndScale()
{
    Animated animated;
    // The second number is an end time, not a length. At 2000 ms the run is (2000 - 1000) / (3000
    // - 1000) = half done, which gives 135 degrees; a length of 3000 would give 120.
    auto *rotate = new QtSvgAnimateTransform(1000, 3000);
    rotate->setArgs(QtSvgAnimateTransform::Rotate, {90, 0, 0, 180, 0, 0});
    rotate->setRepeatCount(-1);
    animated.box->addStyleProperty(rotate, QString());
    // Before its begin it does nothing.
    QVERIFY(animated.worldAt(500).isIdentity());
    const QTransform half = animated.worldAt(2000);
    QVERIFY(qFuzzyCompare(half.map(QPointF(1, 0)).x() + 1, std::cos(135 * M_PI / 180) + 1));
    QVERIFY(qFuzzyCompare(half.map(QPointF(1, 0)).y(), std::sin(135 * M_PI / 180)));

    Animated scaled;
    auto *scale = new QtSvgAnimateTransform(0, 1000);
    scale->setArgs(QtSvgAnimateTransform::Scale, {1, 0, 0, 3, 0, 0});
    scale->setRepeatCount(-1);
    scaled.box->addStyleProperty(scale, QString());
    // A y scale of 0 takes the x scale.
    QCOMPARE(scaled.worldAt(500), QTransform::fromScale(2, 2));

    Animated skewed;
    auto *skew = new QtSvgAnimateTransform(0, 1000);
    // The angle is interpolated, not its tangent: halfway is 45 degrees, and tan 45 = 1 is the
    // horizontal shear in m21.
    skew->setArgs(QtSvgAnimateTransform::SkewX, {0, 0, 0, 90, 0, 0});
    skew->setRepeatCount(-1);
    skewed.box->addStyleProperty(skew, QString());
    QVERIFY(qFuzzyCompare(skewed.worldAt(500).m21(), 1.0));
}

void TestQtSvgStyle::animatedColour()
{
    Animated animated;
    auto *colour = new QtSvgAnimateColor(0, 1000);
    // true animates the brush, false (further down) the pen.
    colour->setArgs(true, {QColor(255, 0, 0), QColor(0, 0, 255)});
    colour->setRepeatCount(-1);
    animated.box->addStyleProperty(colour, QString());
    QCOMPARE(animated.brushAt(0), QColor(255, 0, 0));
    // Channels are cut, not rounded: halfway between 255 and 0 is 127.5, giving 127. At 1250 ms a
    // quarter of the second run is done: 191.25 and 63.75 become 191 and 63.
    QCOMPARE(animated.brushAt(500), QColor(127, 0, 127));
    QCOMPARE(animated.brushAt(1250), QColor(191, 0, 63));

    Animated stroke;
    auto *pen = new QtSvgAnimateColor(0, 1000);
    // Three colours share the run as two equal spans, so 250 ms is halfway through the first span
    // and green is at 100 of 200.
    pen->setArgs(false, {QColor(0, 0, 0), QColor(0, 200, 0), QColor(0, 0, 0)});
    pen->setRepeatCount(-1);
    stroke.box->addStyleProperty(pen, QString());
    stroke.now = 250;
    QPainter painter(&stroke.image);
    stroke.box->applyStyles(&painter);
    QCOMPARE(painter.pen().color(), QColor(0, 100, 0));
    stroke.box->revertStyles(&painter);
    QCOMPARE(painter.pen().color(), QColor(Qt::black));
}

void TestQtSvgStyle::finishedColourLeavesNoPaint()
{
    // Once the animation has ended its revert restores nothing: a brush saved
    // at an earlier frame would otherwise replace the parent's brush.
    Animated animated;
    fill(animated.box, Qt::green);
    auto *colour = new QtSvgAnimateColor(0, 1000);
    colour->setArgs(true, {QColor(255, 0, 0), QColor(0, 0, 255)});
    animated.box->addStyleProperty(colour, QString());
    // This frame is needed for the test: it makes the animation replace a brush, the fill's green,
    // and so leaves it something stale to restore later.
    QCOMPARE(animated.brushAt(500), QColor(127, 0, 127));

    animated.now = 5000;
    QPainter painter(&animated.image);
    painter.setBrush(Qt::black);
    animated.box->applyStyles(&painter);
    // The ended animation no longer covers the static fill.
    QCOMPARE(painter.brush().color(), QColor(Qt::green));
    animated.box->revertStyles(&painter);
    QCOMPARE(painter.brush().color(), QColor(Qt::black));
    QVERIFY(colour->timing().finished());
}

void TestQtSvgStyle::twoAnimatedTransforms()
{
    // Both act after the static transform; reverting the first restores the
    // world transform from before either, also when the first has finished.
    Animated animated;
    transform(animated.box, QTransform::fromScale(2, 2));
    auto *first = new QtSvgAnimateTransform(0, 100);
    first->setArgs(QtSvgAnimateTransform::Translate, {0, 0, 0, 10, 0, 0});
    auto *second = new QtSvgAnimateTransform(0, 1000);
    second->setArgs(QtSvgAnimateTransform::Translate, {0, 0, 0, 0, 100, 0});
    second->setRepeatCount(-1);
    animated.box->addStyleProperty(first, QString());
    animated.box->addStyleProperty(second, QString());

    animated.now = 50;
    // One painter serves both rounds, so the second starts from whatever the first revert left.
    QPainter painter(&animated.image);
    painter.translate(7, 7);
    animated.box->applyStyles(&painter);
    // Halfway through the first and a twentieth into the second, the moves are 5 along x and 5
    // along y. The scale doubles them, hence 17, 17; outside the scale they would give 12, 12.
    QCOMPARE(painter.worldTransform().map(QPointF(0, 0)), QPointF(7 + 2 * 5, 7 + 2 * 5));
    animated.box->revertStyles(&painter);
    QCOMPARE(painter.worldTransform(), QTransform::fromTranslate(7, 7));

    animated.now = 500; // the first has ended without freeze
    animated.box->applyStyles(&painter);
    // Only the second still moves: 50 along y, doubled by the scale, on top of the painter's 7.
    QCOMPARE(painter.worldTransform().map(QPointF(0, 0)), QPointF(7, 7 + 2 * 50));
    animated.box->revertStyles(&painter);
    QCOMPARE(painter.worldTransform(), QTransform::fromTranslate(7, 7));
}

MOX_TEST_MAIN(TestQtSvgStyle)
#include "tst_qtsvgstyle.moc"
