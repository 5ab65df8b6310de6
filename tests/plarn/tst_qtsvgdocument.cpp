// The SVG document model on trees built in code: drawing, fitting, single
// elements, bounds, hyperlinks, the switch and the animation clock.

#include "svgtreesupport.h"

#include "../common/isolatedhome.h"

#include <QTest>

class TestQtSvgDocument : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void paintOrder();
    void opacityReplaces();
    void clipRestored();
    void fitsWithIndependentScales();
    void zeroAreaDrawsNothing();
    void drawElementWithoutAncestorsTranslation();
    void drawElementUnknownId();
    void boundsAndTransforms();
    void cachedBounds();
    void linkAt();
    void switchUnderLocale_data();
    void switchUnderLocale();
    void switchDrawsFirstPassingChild();
    void namedAndScopedStyles();
    void inheritedStyleAndVisibility();
    void animationClock();
};

void TestQtSvgDocument::paintOrder()
{
    // Gradient over solid colour over fill; solid colour also recolours the
    // stroke. A node's paint ends with the node.
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 100, 100));
    BoxNode *all = addBox(&doc, QRectF(0, 0, 50, 100));
    fill(all, Qt::red);
    all->addStyleProperty(new QtSvgSolidColorStyle(Qt::green), QString());
    auto *gradient = new QLinearGradient(0, 0, 100, 0);
    gradient->setColorAt(0, Qt::blue);
    gradient->setColorAt(1, Qt::blue);
    all->addStyleProperty(new QtSvgGradientStyle(gradient, false), QString());

    BoxNode *solid = addBox(&doc, QRectF(60, 10, 30, 30));
    fill(solid, Qt::red);
    solid->addStyleProperty(new QtSvgStrokeStyle(QPen(Qt::red, 8)), QString());
    solid->addStyleProperty(new QtSvgSolidColorStyle(Qt::green), QString());
    // Without paint of its own: the document's black, not a brush the nodes
    // before it left behind.
    addBox(&doc, QRectF(55, 60, 40, 35));

    const QImage image = render(doc);
    QCOMPARE(rgbAt(image, 25, 50), qRgb(0, 0, 255) & 0xffffff);
    QCOMPARE(rgbAt(image, 75, 25), qRgb(0, 255, 0) & 0xffffff);
    QCOMPARE(rgbAt(image, 60, 25), qRgb(0, 255, 0) & 0xffffff); // the stroke
    QCOMPARE(rgbAt(image, 75, 80), 0u);
    QCOMPARE(rgbAt(image, 75, 98), 0xffffffu);
}

void TestQtSvgDocument::opacityReplaces()
{
    // A shape at opacity 0.5 inside a group at 0.5 is drawn at 0.5.
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 100, 100));
    auto *group = addGroup<QtSvgG>(&doc, QString());
    group->addStyleProperty(new QtSvgOpacityStyle(0.5), QString());
    BoxNode *box = addBox(group, QRectF(0, 0, 50, 100));
    fill(box, Qt::black);
    box->addStyleProperty(new QtSvgOpacityStyle(0.5), QString());
    BoxNode *after = addBox(&doc, QRectF(50, 0, 50, 100));
    fill(after, Qt::black);

    const QImage image = render(doc);
    QVERIFY2(qAbs(qRed(image.pixel(25, 50)) - 127) <= 1,
             qPrintable(QString::number(qRed(image.pixel(25, 50)))));
    // The group's opacity is gone after it.
    QCOMPARE(rgbAt(image, 75, 50), 0u);
}

void TestQtSvgDocument::clipRestored()
{
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 100, 100));
    auto *group = addGroup<QtSvgG>(&doc, QString());
    auto *groupClip = new QtSvgClipStyle;
    groupClip->addPath([] {
        QPainterPath p;
        p.addRect(0, 0, 50, 100);
        return p;
    }());
    group->addStyleProperty(groupClip, QString());
    // Clipped by both: the top-left quarter only.
    BoxNode *a = addBox(group, QRectF(0, 0, 100, 100));
    fill(a, Qt::red);
    auto *ownClip = new QtSvgClipStyle;
    ownClip->addPath([] {
        QPainterPath p;
        p.addRect(0, 0, 100, 50);
        return p;
    }());
    a->addStyleProperty(ownClip, QString());
    // After a, only the group's clip is in effect.
    BoxNode *b = addBox(group, QRectF(0, 50, 100, 50));
    fill(b, Qt::green);
    // After the group, nothing clips.
    BoxNode *c = addBox(&doc, QRectF(50, 0, 50, 50));
    fill(c, Qt::blue);

    const QImage image = render(doc);
    QCOMPARE(rgbAt(image, 25, 25), 0xff0000u);
    QCOMPARE(rgbAt(image, 25, 75), 0x00ff00u);
    QCOMPARE(rgbAt(image, 75, 25), 0x0000ffu);
    QCOMPARE(rgbAt(image, 75, 75), 0xffffffu);
}

void TestQtSvgDocument::fitsWithIndependentScales()
{
    // No view box and no size: the content's bounds are stretched to the
    // target on each axis.
    QtSvgTinyDocument doc;
    fill(addBox(&doc, QRectF(10, 10, 20, 40)), Qt::black);
    const QImage image = render(doc, 100, 50);
    QCOMPARE(doc.viewBox(), QRectF(10, 10, 20, 40));
    for (const QPoint p : {QPoint(1, 1), QPoint(98, 1), QPoint(1, 48), QPoint(98, 48)})
        QCOMPARE(rgbAt(image, p.x(), p.y()), 0u);

    // Equal rectangles leave the painter as it is; others map source onto
    // target.
    QImage scratch(10, 10, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    QVERIFY(doc.fitSourceToTarget(&painter, QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10)));
    QVERIFY(painter.worldTransform().isIdentity());
    QVERIFY(doc.fitSourceToTarget(&painter, QRectF(100, 50, 200, 100), QRectF(10, 10, 20, 40)));
    QCOMPARE(painter.worldTransform().map(QPointF(10, 10)), QPointF(100, 50));
    QCOMPARE(painter.worldTransform().map(QPointF(30, 50)), QPointF(300, 150));
}

void TestQtSvgDocument::zeroAreaDrawsNothing()
{
    // A view box or bounds without area: nothing is drawn, no scale is
    // computed from a zero width.
    QtSvgTinyDocument flat;
    flat.setViewBox(QRectF(0, 0, 0, 100));
    fill(addBox(&flat, QRectF(0, 0, 100, 100)), Qt::black);
    QImage image = render(flat);
    QCOMPARE(rgbAt(image, 50, 50), 0xffffffu);

    QtSvgTinyDocument line;
    fill(addBox(&line, QRectF(0, 10, 50, 0), QStringLiteral("line")), Qt::black);
    image = render(line);
    QCOMPARE(image.pixel(50, 50), qRgb(255, 255, 255));
    QPainter painter(&image);
    line.drawElement(&painter, QStringLiteral("line"), QRectF(0, 0, 100, 100));
    QVERIFY(painter.worldTransform().isIdentity());
    QImage scratch(4, 4, QImage::Format_ARGB32);
    QPainter other(&scratch);
    QVERIFY(!line.fitSourceToTarget(&other, QRectF(0, 0, 4, 4), QRectF(0, 0, 10, 0)));
    QVERIFY(!line.fitSourceToTarget(&other, QRectF(0, 0, 0, 4), QRectF(0, 0, 10, 10)));
    QVERIFY(other.worldTransform().isIdentity());
}

void TestQtSvgDocument::drawElementWithoutAncestorsTranslation()
{
    // The element fills the target; the group's fill applies, its
    // translation does not. Nested fills resolve as in the whole page.
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 200, 100));
    auto *outer = addGroup<QtSvgG>(&doc, QStringLiteral("outer"));
    fill(outer, Qt::blue);
    transform(outer, QTransform::fromTranslate(100, 0));
    auto *inner = addGroup<QtSvgG>(outer, QStringLiteral("inner"));
    fill(inner, Qt::red);
    addBox(inner, QRectF(0, 0, 10, 10), QStringLiteral("box"));
    addBox(outer, QRectF(20, 0, 10, 10), QStringLiteral("blue"));

    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawElement(&painter, QStringLiteral("box"), QRectF(0, 0, 50, 50));
    painter.end();
    for (const QPoint p : {QPoint(1, 1), QPoint(48, 48), QPoint(25, 25)})
        QCOMPARE(rgbAt(image, p.x(), p.y()), 0xff0000u);

    image.fill(Qt::white);
    painter.begin(&image);
    doc.drawElement(&painter, QStringLiteral("blue"), QRectF(10, 10, 20, 20));
    painter.end();
    QCOMPARE(rgbAt(image, 20, 20), 0x0000ffu);
    QCOMPARE(rgbAt(image, 5, 5), 0xffffffu);
    QCOMPARE(rgbAt(image, 35, 35), 0xffffffu);

    // The whole page puts the box 100 to the right.
    const QImage page = render(doc, 200, 100);
    QCOMPARE(rgbAt(page, 105, 5), 0xff0000u);
    QCOMPARE(rgbAt(page, 5, 5), 0xffffffu);
}

void TestQtSvgDocument::drawElementUnknownId()
{
    QtSvgTinyDocument doc;
    fill(addBox(&doc, QRectF(0, 0, 10, 10), QStringLiteral("box")), Qt::black);
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QTest::ignoreMessage(QtDebugMsg, "Couldn't find node nope. Skipping rendering.");
    doc.drawElement(&painter, QStringLiteral("nope"), QRectF());
    painter.end();
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    QTest::ignoreMessage(QtDebugMsg, "Couldn't find node nope. Skipping rendering.");
    QVERIFY(doc.transformForElement(QStringLiteral("nope")).isIdentity());
    QCOMPARE(doc.boundsOnElement(QStringLiteral("nope")), QRectF(0, 0, 10, 10));
}

void TestQtSvgDocument::boundsAndTransforms()
{
    // A box with its own translation inside a scaling group inside a
    // translating group.
    QtSvgTinyDocument doc;
    auto *outer = addGroup<QtSvgG>(&doc, QString());
    transform(outer, QTransform::fromTranslate(100, 0));
    auto *inner = addGroup<QtSvgG>(outer, QString());
    transform(inner, QTransform::fromScale(2, 2));
    BoxNode *box = addBox(inner, QRectF(0, 0, 10, 10), QStringLiteral("box"));
    transform(box, QTransform::fromTranslate(1, 0));

    // Own transform included, ancestors' left out.
    QCOMPARE(doc.boundsOnElement(QStringLiteral("box")), QRectF(1, 0, 10, 10));
    // The ancestors' transforms: the bounds mapped by it are where the whole
    // page draws the box.
    const QTransform t = doc.transformForElement(QStringLiteral("box"));
    QCOMPARE(t.map(QPointF(1, 1)), QPointF(102, 2));
    QCOMPARE(t.mapRect(doc.boundsOnElement(QStringLiteral("box"))), QRectF(102, 0, 20, 20));
    QCOMPARE(doc.mappedBounds(QTransform()), QRectF(102, 0, 20, 20));
    // The styles were reverted: drawing afterwards is unchanged.
    QCOMPARE(doc.transformForElement(QStringLiteral("box")), t);
}

void TestQtSvgDocument::cachedBounds()
{
    QtSvgG group;
    addBox(&group, QRectF(0, 0, 10, 10));
    BoxNode *second = addBox(&group, QRectF(20, 0, 10, 10));
    QCOMPARE(group.localBounds(), QRectF(0, 0, 30, 10));
    // Never recomputed once it has an area.
    addBox(&group, QRectF(0, 0, 100, 100));
    QCOMPARE(group.localBounds(), QRectF(0, 0, 30, 10));
    QCOMPARE(group.mappedBounds(QTransform()), QRectF(0, 0, 100, 100));
    QVERIFY(!group.previousSibling(group.children().first()));
    QCOMPARE(group.previousSibling(group.children().at(2)), second);
    QVERIFY(!group.previousSibling(&group));
}

void TestQtSvgDocument::linkAt()
{
    QtSvgTinyDocument doc;
    auto *anchor = addGroup<QtSvgAnchor>(&doc, QString(), QStringLiteral("#target"));
    addBox(anchor, QRectF(0, 0, 50, 50));
    // A shape on top, inside no link, hides nothing.
    addBox(&doc, QRectF(25, 25, 50, 50));
    auto *moved = addGroup<QtSvgG>(&doc, QString());
    transform(moved, QTransform::fromTranslate(100, 0));
    auto *inner = addGroup<QtSvgAnchor>(moved, QString(), QStringLiteral("http://x/"));
    auto *group = addGroup<QtSvgG>(inner, QString());
    addBox(group, QRectF(0, 0, 10, 10));
    auto *flat = addGroup<QtSvgAnchor>(&doc, QString(), QStringLiteral("#flat"));
    transform(flat, QTransform::fromScale(0, 1));
    addBox(flat, QRectF(0, 0, 500, 500));

    QCOMPARE(doc.linkAt(QTransform(), QPointF(30, 30)), QStringLiteral("#target"));
    QCOMPARE(doc.linkAt(QTransform(), QPointF(10, 10)), QStringLiteral("#target"));
    QCOMPARE(doc.linkAt(QTransform(), QPointF(60, 60)), QString());
    QCOMPARE(doc.linkAt(QTransform(), QPointF(105, 5)), QStringLiteral("http://x/"));
    QCOMPARE(doc.linkAt(QTransform(), QPointF(5 + 200, 5)), QString());
    // Visibility is not consulted.
    anchor->setVisible(false);
    QCOMPARE(doc.linkAt(QTransform(), QPointF(10, 10)), QStringLiteral("#target"));
}

void TestQtSvgDocument::switchUnderLocale_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<bool>("passes");
    QTest::newRow("de") << QStringList{"de"} << true;
    QTest::newRow("de-DE") << QStringList{"de-DE"} << true;
    QTest::newRow("en") << QStringList{"en"} << false;
    QTest::newRow("DE") << QStringList{"DE"} << false;
    QTest::newRow("en,de-AT") << QStringList{"en", "de-AT"} << true;
    QTest::newRow("none") << QStringList() << true;
}

void TestQtSvgDocument::switchUnderLocale()
{
    QFETCH(QStringList, languages);
    QFETCH(bool, passes);
    QLocale::setDefault(QLocale(QStringLiteral("de_CH")));
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 100, 100));
    auto *choice = addGroup<QtSvgSwitch>(&doc, QString());
    QCOMPARE(choice->systemLanguage(), QStringLiteral("de-CH"));
    QCOMPARE(choice->systemLanguagePrefix(), QStringLiteral("de"));
    BoxNode *first = addBox(choice, QRectF(0, 0, 100, 100));
    first->setSystemLanguages(languages);
    fill(first, Qt::red);
    fill(addBox(choice, QRectF(0, 0, 100, 100)), Qt::green);
    QCOMPARE(choice->passes(first), passes);
    QCOMPARE(rgbAt(render(doc), 50, 50), passes ? 0xff0000u : 0x00ff00u);
}

void TestQtSvgDocument::switchDrawsFirstPassingChild()
{
    const QString feature = QStringLiteral("http://www.w3.org/Graphics/SVG/feature/1.2/#");
    QtSvgTinyDocument doc;
    doc.setViewBox(QRectF(0, 0, 100, 100));
    auto *choice = addGroup<QtSvgSwitch>(&doc, QString());
    QCOMPARE(QtSvgSwitch::supportedFeatures().size(), 20);
    auto child = [&](const QColor &color) {
        BoxNode *box = addBox(choice, QRectF(0, 0, 100, 100));
        fill(box, color);
        return box;
    };
    child(Qt::red)->setRequiredFeatures({feature + "Text", feature + "Animation"});
    child(Qt::red)->setRequiredExtensions({QStringLiteral("http://example.org/ext")});
    child(Qt::red)->setRequiredFormats({QStringLiteral("image/png")});
    child(Qt::red)->setRequiredFonts({QStringLiteral("Arial")});
    child(Qt::red)->setVisible(false);
    // One entry with a space is not two features.
    child(Qt::red)->setRequiredFeatures({feature + "Text " + feature + "Shape"});
    child(Qt::blue)->setRequiredFeatures({feature + "SVG-static", feature + "Font"});
    child(Qt::green);
    QCOMPARE(rgbAt(render(doc), 50, 50), 0x0000ffu);
}

void TestQtSvgDocument::namedAndScopedStyles()
{
    QtSvgTinyDocument doc;
    auto *defs = addGroup<QtSvgDefs>(&doc, QString());
    auto *gradient = new QtSvgGradientStyle(new QLinearGradient);
    defs->addStyleProperty(gradient, QStringLiteral("g1"), true);
    auto *group = addGroup<QtSvgG>(&doc, QString());
    auto *solid = new QtSvgSolidColorStyle(Qt::red);
    doc.addStyleProperty(solid, QStringLiteral("s1"), true);
    BoxNode *box = addBox(group, QRectF(0, 0, 1, 1));

    // Named styles climb the ancestors; scoped styles also look into defs.
    QCOMPARE(box->namedStyle(QStringLiteral("#s1")), solid);
    QCOMPARE(box->namedStyle(QStringLiteral("g1")), nullptr);
    QCOMPARE(group->scopedStyle(QStringLiteral("g1")), gradient);
    QCOMPARE(group->scopedStyle(QStringLiteral("#g1")), gradient);
    QCOMPARE(group->scopedStyle(QStringLiteral("none")), nullptr);
    // Link-only styles do not apply to the node.
    QVERIFY(!doc.styleRecord().solidColor);
    QVERIFY(!defs->styleRecord().gradient);

    // Ids: a later node under the same id replaces the entry.
    BoxNode *later = addBox(&doc, QRectF(), QStringLiteral("dup"));
    QCOMPARE(doc.findById(QStringLiteral("dup")), later);
    BoxNode *again = addBox(group, QRectF(), QStringLiteral("dup"));
    QCOMPARE(box->ownerDocument(), &doc);
    QCOMPARE(group->findById(QStringLiteral("dup")), again);
    QCOMPARE(doc.findById(QStringLiteral("missing")), nullptr);

    // A property of a kind without slot is only named.
    class Odd : public QtSvgStyleProperty
    {
    public:
        void apply(QPainter *, const QRectF &, QtSvgNode *) override {}
        void revert(QPainter *) override {}
        StyleKind styleKind() const override { return StyleKind(2); }
    };
    auto *odd = new Odd;
    QTest::ignoreMessage(QtDebugMsg, "QtSvgNode: Trying to append unknown property!");
    box->addStyleProperty(odd, QStringLiteral("odd"));
    QCOMPARE(box->namedStyle(QStringLiteral("odd")), odd);
}

void TestQtSvgDocument::inheritedStyleAndVisibility()
{
    QtSvgTinyDocument doc;
    auto *outer = addGroup<QtSvgG>(&doc, QString());
    auto *stroke = new QtSvgStrokeStyle(QPen(Qt::red));
    outer->addStyleProperty(stroke, QString());
    auto *inner = addGroup<QtSvgG>(outer, QString());
    BoxNode *box = addBox(inner, QRectF());
    QCOMPARE(box->inheritedStyle(StyleKind::Stroke), stroke);
    QCOMPARE(box->inheritedStyle(StyleKind::Fill), nullptr);
    auto *own = new QtSvgStrokeStyle(QPen(Qt::blue));
    box->addStyleProperty(own, QString());
    QCOMPARE(box->inheritedStyle(StyleKind::Stroke), own);
    // A second property of a kind replaces the first.
    auto *replacement = new QtSvgStrokeStyle(QPen(Qt::green));
    replacement->ref();
    box->addStyleProperty(replacement, QString());
    QCOMPARE(box->inheritedStyle(StyleKind::Stroke), replacement);
    QCOMPARE(replacement->refCount(), 2);
    replacement->deref();

    // Showing a node shows its hidden ancestors.
    outer->setVisible(false);
    inner->setVisible(false);
    box->setVisible(true);
    QVERIFY(inner->isVisible());
    QVERIFY(outer->isVisible());
    inner->setVisible(false);
    QVERIFY(outer->isVisible());
}

void TestQtSvgDocument::animationClock()
{
    QtSvgTinyDocument doc;
    qint64 now = 0;
    doc.setAnimationClock([&now] { return now; });
    doc.setAnimationDuration(1000);
    QCOMPARE(doc.currentFrame(), 0);
    now = 500;
    QCOMPARE(doc.currentFrame(), int(0.5 * 1000 * 30));
    now = 2000;
    QCOMPARE(doc.currentFrame(), 1000 * 30);
    doc.setCurrentFrame(7);
    QCOMPARE(doc.currentFrame(), 7);
    now = 1000;
    QCOMPARE(doc.currentFrame(), 7);
    now = 100;
    QCOMPARE(doc.currentFrame(), 7 - 27000);

    QtSvgTinyDocument still;
    QCOMPARE(still.animationElapsed(), 0);
    QCOMPARE(still.currentFrame(), 0);
}

MOX_TEST_MAIN(TestQtSvgDocument)
#include "tst_qtsvgdocument.moc"
