// The SVG parser through whole documents: element routing, presentation
// attributes and their precedence, style sheets, paint servers, animation
// timing and text placement, read back as nodes, properties or pixels.

#include "../common/isolatedhome.h"
#include "svg/qtsvggraphics.h"
#include "svg/qtsvgstructurenode.h"
#include "svg/qtsvgtinydocument.h"

#include <QFontMetricsF>
#include <QGradient>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

using Document = std::unique_ptr<QtSvgTinyDocument>;

// Wraps the fragment in a root element that declares the svg and xlink namespaces, so rows can use
// xlink:href directly. The default viewBox matches the 100 by 100 image of draw(), which makes
// user units equal pixels. The caller owns the result and has to test it before use.
Document load(const QByteArray &body, const QByteArray &root = "viewBox=\"0 0 100 100\"")
{
    return Document(QtSvgTinyDocument::loadFromData(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
            root + ">" + body + "</svg>",
        nullptr));
}

// Names the kinds that the expected trees mention. Any other kind reads as "other", so a row
// cannot tell two such kinds apart.
QString kindName(const QtSvgNode *node)
{
    switch (node->nodeKind()) {
    case NodeKind::Document:
        return QStringLiteral("svg");
    case NodeKind::Group:
        return QStringLiteral("g");
    case NodeKind::Definitions:
        return QStringLiteral("defs");
    case NodeKind::Anchor:
        return QStringLiteral("a");
    case NodeKind::Switch:
        return QStringLiteral("switch");
    case NodeKind::Rect:
        return QStringLiteral("rect");
    case NodeKind::Text:
        return QStringLiteral("text");
    case NodeKind::Use:
        return QStringLiteral("use");
    case NodeKind::Line:
        return QStringLiteral("line");
    case NodeKind::Path:
        return QStringLiteral("path");
    default:
        return QStringLiteral("other");
    }
}

// The children as "g(rect) text".
QString tree(const QtSvgStructureNode *node)
{
    QStringList parts;
    for (const QtSvgNode *child : node->children()) {
        QString part = kindName(child);
        // The cast relies on the order of NodeKind: kinds up to Switch are taken as structure
        // nodes. A leaf kind placed before Switch would be cast to a type it is not. An empty
        // container still gets its brackets, as in "g()".
        if (child->nodeKind() <= NodeKind::Switch)
            part += QLatin1Char('(') + tree(static_cast<const QtSvgStructureNode *>(child)) +
                    QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Paints one frame on opaque white, so a pixel that stays white means that nothing was painted
// there. Painting can also change the document: gradients() needs a draw before a forward link is
// resolved.
QImage draw(QtSvgTinyDocument &document)
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawInto(&painter, QRectF());
    return image;
}

// Collects Qt messages for as long as it lives. It has to be constructed before load(), because
// the messages of interest come while parsing. Only one should be alive at a time, since the list
// is shared and each constructor empties it.
struct MessageLog
{
    // Static because qInstallMessageHandler takes a plain function pointer: the handler lambda
    // cannot capture anything and so cannot reach a member of one instance.
    static inline QStringList messages;
    MessageLog()
    {
        // Drops what the previous data row left behind, otherwise a row that expects silence would
        // fail on old messages.
        messages.clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
    }
    // Puts the former handler back, also when a failed QVERIFY returns early from the test.
    ~MessageLog() { qInstallMessageHandler(m_old); }
    QtMessageHandler m_old;
};

// Looks an id up among the document's styles and checks the kind before the downcast. A missing id
// and an id of another kind both give null. Most callers dereference the result at once, so a null
// there crashes instead of failing a comparison.
QtSvgGradientStyle *gradient(QtSvgTinyDocument &document, const QString &id)
{
    QtSvgStyleProperty *property = document.scopedStyle(id);
    if (!property || property->styleKind() != StyleKind::Gradient)
        return nullptr;
    return static_cast<QtSvgGradientStyle *>(property);
}

// The ink columns of the image: first and last column that is not white.
QPair<int, int> inkColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The mask drops the alpha byte, so only the red, green and blue parts are compared
            // with white.
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel settles the column; the rest of it need not be read.
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// Qt Test pairs the slots by name: it runs name_data() first and then calls name() once for each
// row. Renaming one slot of a pair breaks the link, and the QFETCH calls then find no data.
class tst_QtSvgParser : public QObject
{
    Q_OBJECT

private slots:
    void routing_data();
    void routing();
    void clipRouting();
    void colours_data();
    void colours();
    void fonts_data();
    void fonts();
    void presentationProperties();
    void gradients();
    void stops_data();
    void stops();
    void timing_data();
    void timing();
    void colourFreeze_data();
    void colourFreeze();
    void textContent_data();
    void textContent();
    void textPlacement_data();
    void textPlacement();
    void useOffsetMovesOnce();
};

void tst_QtSvgParser::routing_data()
{
    // Values are streamed in column order and must have the column's type. A bare string literal
    // goes in as a QString, which is why bodies are wrapped in QByteArray while expected trees are
    // not.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("message");

    // The unknown element adds no level of its own; its child lands in the nearest known
    // container.
    QTest::newRow("unknown element is transparent")
        << QByteArray("<g><foo><rect/></foo></g>") << "g(rect)" << QString();
    QTest::newRow("nested svg") << QByteArray("<g><svg><rect/></svg></g>") << "g(svg(rect))"
                                << QString();
    // Neither a node nor a message comes from these, so the tree is the empty string.
    QTest::newRow("elements that make nothing")
        << QByteArray("<animation/><textArea/><video/><desc>d</desc><title>t</title>") << ""
        << QString();
    // The rect and the g would show up beside "text" if they were attached to the document. tree()
    // does not look inside a text node.
    QTest::newRow("node inside text is not attached")
        << QByteArray("<text>a<rect/><g><rect/></g></text>") << "text" << QString();
    // Contrast with clipRouting(), where shapes placed directly in a clipPath leave no node
    // behind. Here the g and its rect stay in the tree.
    QTest::newRow("g inside clipPath is drawn")
        << QByteArray("<clipPath id=\"c\"><g><rect/></g></clipPath>") << "g(rect)" << QString();
    QTest::newRow("glyph inside g is silent")
        << QByteArray("<g><glyph unicode=\"a\"/></g>") << "g()" << QString();
    // The same stray glyph that passes silently inside a g is reported when a gradient comes
    // before it.
    QTest::newRow("glyph after a gradient")
        << QByteArray("<linearGradient id=\"l\"/><glyph unicode=\"a\"/>") << ""
        << QStringLiteral("Problem parsing glyph");
    QTest::newRow("unreadable solidColor")
        << QByteArray("<solidColor solid-color=\"nonsense\"/>") << ""
        << QStringLiteral("Couldn't parse node: solidColor");
    // Only the animation is rejected; the rect that holds it stays in the tree.
    QTest::newRow("animateTransform without type")
        << QByteArray("<rect><animateTransform from=\"0\" to=\"1\"/></rect>") << "rect"
        << QStringLiteral("Problem parsing animateTransform");
    QTest::newRow("stop outside a gradient") << QByteArray("<font id=\"f\"/><stop offset=\"0\"/>")
                                             << "" << QStringLiteral("Problem parsing stop");
    QTest::newRow("invalid xml:space")
        << QByteArray("<text xml:space=\"keep\">a</text>") << "text"
        << QStringLiteral("\"keep\" is an invalid value for attribute xml:space. Valid values "
                          "are \"preserve\" and \"default\".");
    // An empty value is reported like any other invalid one and is not treated as a missing
    // attribute. The g is created all the same.
    QTest::newRow("empty xml:space")
        << QByteArray("<g xml:space=\"\"/>") << "g()"
        << QStringLiteral("\"\" is an invalid value for attribute xml:space. Valid values are "
                          "\"preserve\" and \"default\".");
    // The fill is looked up while parsing, when the gradient that follows is not yet known. The
    // gradient itself makes no node.
    QTest::newRow("unresolved fill")
        << QByteArray("<rect fill=\"url(#g)\"/><linearGradient id=\"g\"/>") << "rect"
        << QStringLiteral("Couldn't resolve property: g");
    // Both children stay in the tree; choosing between them is not part of parsing.
    QTest::newRow("switch") << QByteArray("<switch><rect/><g/></switch>") << "switch(rect g())"
                            << QString();
}

void tst_QtSvgParser::routing()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, tree);
    QFETCH(QString, message);
    MessageLog log;
    Document document = load(body);
    QVERIFY(document);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::tree(document.get()), tree);
    // An empty expectation is the strict case: no message at all may have appeared. A given
    // message only has to be among those logged, so extra ones are tolerated.
    if (message.isEmpty())
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.messages.join('\n')));
    else
        QVERIFY2(log.messages.contains(message), qPrintable(log.messages.join('\n')));
}

void tst_QtSvgParser::clipRouting()
{
    MessageLog log;
    Document document =
        load("<clipPath id=\"c\"><rect width=\"10\" height=\"20\" transform=\"scale(5)\"/>"
             "<line x2=\"50\"/><polyline points=\"0 0 90 90 0 90\"/>"
             "<polygon points=\"50,50 60,50 60,60\"/></clipPath><rect/>");
    QVERIFY(document);
    QVERIFY(log.messages.isEmpty());
    // The one rect is the element after the clipPath. The four shapes inside it feed the clip and
    // make no nodes.
    QCOMPARE(tree(document.get()), QStringLiteral("rect"));
    QtSvgStyleProperty *property = document->scopedStyle(QStringLiteral("c"));
    QVERIFY(property);
    // The cast below is valid only for this kind; QCOMPARE leaves the function when it differs.
    QCOMPARE(property->styleKind(), StyleKind::Clip);
    const QPainterPath clip = static_cast<QtSvgClipStyle *>(property)->clipPath();
    QVERIFY(clip.contains(QPointF(5, 15)));   // the rectangle, untransformed
    // One point rules out both. Scaled by 5, the rectangle would cover 50 by 100 and hold (30,
    // 60), and so would the polyline's triangle, which fills the area where y is greater than x.
    QVERIFY(!clip.contains(QPointF(30, 60))); // nothing of the transform or the polyline
    // The triangle covers the points right of x = 50 whose x is at least y, and (58, 52) is one of
    // them.
    QVERIFY(clip.contains(QPointF(58, 52)));  // the polygon
}

void tst_QtSvgParser::colours_data()
{
    // Each row names one pixel to probe. With the default viewBox its position is the same in user
    // units and in the image.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("colour");

    // Left open on purpose: rows append their own attributes and the closing "/>". The id and
    // class are there for the selectors of the sheet rows.
    const QByteArray rect = "<rect id=\"r\" class=\"k\" width=\"100\" height=\"100\"";
    // Puts the sheet in front of the rect, which matters because a sheet only reaches elements
    // that come after it, as the "sheet after the element" row shows.
    const auto sheet = [&](const char *css, const char *rectAttributes = "") {
        return "<style type=\"text/css\">" + QByteArray(css) + "</style>" + rect + " " +
               rectAttributes + "/>";
    };
    const QPoint centre(50, 50);
    // The presentation attribute wins over the style attribute, the opposite of the CSS cascade.
    QTest::newRow("attribute beats style")
        << rect + " fill=\"blue\" style=\"fill:red\"/>" << centre << QColor(Qt::blue);
    // The space before the semicolon must not become part of the value.
    QTest::newRow("style attribute")
        << rect + " style=\"fill: red ; stroke:none\"/>" << centre << QColor(Qt::red);
    QTest::newRow("fill on root is not read")
        << QByteArray("<rect width=\"100\" height=\"100\"/>") << centre << QColor(Qt::black);
    QTest::newRow("fill on group")
        << "<g fill=\"red\">" + rect + "/></g>" << centre << QColor(Qt::red);
    // Both rules match the rect, and the type selector beats the id selector, which reverses CSS
    // specificity. The next row shows that the id rule does match when it stands alone.
    QTest::newRow("least specific rule wins")
        << sheet("rect { fill: red } #r { fill: blue }") << centre << QColor(Qt::red);
    QTest::newRow("id rule alone") << sheet("#r { fill: blue }") << centre << QColor(Qt::blue);
    // With equal specificity the earlier rule wins, where CSS would take the later one.
    QTest::newRow("first of equal rules")
        << sheet("rect { fill: red } rect { fill: blue }") << centre << QColor(Qt::red);
    // SVG's lime is (0, 255, 0), the same as Qt::green; SVG's own green is darker.
    QTest::newRow("element beats sheet")
        << sheet("rect { fill: red }", "fill=\"lime\"") << centre << QColor(Qt::green);
    QTest::newRow("sheet function value")
        << sheet("rect { fill: rgb(255,0,0) }") << centre << QColor(Qt::red);
    QTest::newRow("sheet hex colour") << sheet("rect { fill: #F00 }") << centre << QColor(Qt::red);
    QTest::newRow("class selector") << sheet(".k { fill: red }") << centre << QColor(Qt::red);
    QTest::newRow("class attribute test")
        << sheet("[class] { fill: red }") << centre << QColor(Qt::red);
    // The rect does have a width, yet the selector does not match it, so the default black fill
    // shows. The class attribute in the row above is matched.
    QTest::newRow("other attribute test")
        << sheet("[width] { fill: red }") << centre << QColor(Qt::black);
    QTest::newRow("hover never applies")
        << sheet("rect:hover { fill: red }") << centre << QColor(Qt::black);
    QTest::newRow("print media never applies")
        << sheet("@media print { rect { fill: red } }") << centre << QColor(Qt::black);
    // Elements are styled as they are parsed, so a later sheet changes nothing.
    QTest::newRow("sheet after the element")
        << rect + "/><style type=\"text/css\">rect { fill: red }</style>" << centre
        << QColor(Qt::black);
    // A style element without a type is ignored, while the next row shows that the type is
    // compared without regard to case.
    QTest::newRow("style without type")
        << "<style>rect { fill: red }</style>" + rect + "/>" << centre << QColor(Qt::black);
    QTest::newRow("type in capitals")
        << "<style type=\"TEXT/CSS\">rect { fill: red }</style>" + rect + "/>" << centre
        << QColor(Qt::red);
    // The two rects split the canvas at x = 50. This row probes the second one, which follows a
    // rect and matches; the next row probes the first one in the same document.
    QTest::newRow("adjacent sibling")
        << QByteArray("<style type=\"text/css\">rect + rect { fill: lime }</style>"
                      "<rect width=\"50\" height=\"100\"/><rect x=\"50\" width=\"50\" "
                      "height=\"100\"/>")
        << QPoint(75, 50) << QColor(Qt::green);
    QTest::newRow("adjacent sibling, first")
        << QByteArray("<style type=\"text/css\">rect + rect { fill: lime }</style>"
                      "<rect width=\"50\" height=\"100\"/><rect x=\"50\" width=\"50\" "
                      "height=\"100\"/>")
        << QPoint(25, 50) << QColor(Qt::black);
    // Visibility from a sheet does not reach the rect, so it is still painted in black. The two
    // rows below show that an attribute and a style attribute do hide it.
    QTest::newRow("sheet cannot hide a rect")
        << sheet("rect { visibility: hidden }") << centre << QColor(Qt::black);
    QTest::newRow("attribute hides")
        << rect + " visibility=\"hidden\"/>" << centre << QColor(Qt::white);
    QTest::newRow("style attribute hides")
        << rect + " style=\"visibility:hidden\"/>" << centre << QColor(Qt::white);
    // An unresolved paint falls back to the default black fill and does not leave the rect
    // unpainted.
    QTest::newRow("gradient after the rect")
        << rect + " fill=\"url(#g)\"/><linearGradient id=\"g\"><stop stop-color=\"red\"/>"
                  "</linearGradient>"
        << centre << QColor(Qt::black);
    // A gradient with a single stop paints its one colour everywhere, so the centre pixel is
    // enough.
    QTest::newRow("gradient before the rect")
        << "<linearGradient id=\"g\"><stop stop-color=\"red\"/></linearGradient>" + rect +
               " fill=\"url(#g)\"/>"
        << centre << QColor(Qt::red);
    QTest::newRow("gradient from a sheet")
        << "<defs><linearGradient id=\"g\"><stop stop-color=\"red\"/></linearGradient></defs>" +
               sheet("rect { fill: url(#g) }")
        << centre << QColor(Qt::red);
    QTest::newRow("solid colour paint")
        << "<solidColor id=\"s\" solid-color=\"red\"/>" + rect + " fill=\"url(#s)\"/>" << centre
        << QColor(Qt::red);
    // The colour on the element itself counts for its own fill.
    QTest::newRow("current colour")
        << rect + " color=\"red\" fill=\"currentColor\"/>" << centre << QColor(Qt::red);
    QTest::newRow("current colour inherited")
        << "<g color=\"red\">" + rect + " fill=\"currentColor\"/></g>" << centre << QColor(Qt::red);
    // This and the next two rows check that the current colour is undone when its element closes.
    // After the inner blue group the outer red applies again, and once both are closed the default
    // black is back.
    QTest::newRow("current colour ends with its element")
        << "<g color=\"red\"/>" + rect + " fill=\"currentColor\"/>" << centre << QColor(Qt::black);
    QTest::newRow("inner colour ends before the outer one")
        << "<g color=\"red\"><g color=\"blue\"/>" + rect + " fill=\"currentColor\"/></g>" << centre
        << QColor(Qt::red);
    QTest::newRow("nested colours all end")
        << "<g color=\"red\"><g color=\"blue\"/></g>" + rect + " fill=\"currentColor\"/>" << centre
        << QColor(Qt::black);
    // The inherited stroke of 20 would cover x from 10 to 30 and so the probe at 20. A QPen of
    // width 0 draws a one-pixel line, so white here also shows that zero means no stroke at all.
    QTest::newRow("zero stroke width")
        << QByteArray("<g stroke=\"black\" stroke-width=\"20\"><rect x=\"20\" y=\"20\" "
                      "width=\"60\" height=\"60\" fill=\"none\" stroke-width=\"0\"/></g>")
        << QPoint(20, 50) << QColor(Qt::white);
    QTest::newRow("stroke from the parent")
        << QByteArray("<g stroke=\"red\" stroke-width=\"20\"><rect x=\"20\" y=\"20\" "
                      "width=\"60\" height=\"60\" fill=\"none\"/></g>")
        << QPoint(20, 50) << QColor(Qt::red);
    // "inherit" does not take over the parent's "none": the edge is stroked in black.
    QTest::newRow("inherit stroke is the default pen colour")
        << QByteArray("<g stroke=\"none\"><rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" "
                      "fill=\"none\" stroke=\"inherit\" stroke-width=\"10\"/></g>")
        << QPoint(20, 50) << QColor(Qt::black);
    // Half of red over the white background leaves 255 in red and about 127 in the other two
    // channels.
    QTest::newRow("opacity") << rect + " fill=\"red\" opacity=\"0.5\"/>" << centre
                             << QColor(255, 127, 127);
    // The percent value is dropped as a whole, so the rect is fully opaque.
    QTest::newRow("percent opacity is not read")
        << rect + " fill=\"red\" opacity=\"50%\"/>" << centre << QColor(Qt::red);
    // The outer square and the inner one run in the same direction, so the centre has winding
    // number 2. Nonzero would fill it; even-odd leaves a hole, and white shows that the fill-rule
    // attribute has no effect here.
    QTest::newRow("polygon is even-odd")
        << QByteArray("<polygon fill-rule=\"nonzero\" points=\"0,0 100,0 100,100 0,100 0,0 "
                      "75,25 75,75 25,75 25,25 75,25\"/>")
        << centre << QColor(Qt::white);
    // Only rx is given, so the vertical radius has to follow it. The point (2, 2) is about 54 from
    // the corner circle's centre at (40, 40), well outside its radius of 40. With a vertical
    // radius of zero the corner would be square and black.
    QTest::newRow("rounded rect corners")
        << QByteArray("<rect width=\"100\" height=\"100\" rx=\"40\"/>") << QPoint(2, 2)
        << QColor(Qt::white);
}

void tst_QtSvgParser::colours()
{
    QFETCH(QByteArray, body);
    QFETCH(QPoint, probe);
    QFETCH(QColor, colour);
    Document document = load(body);
    QVERIFY(document);
    const QColor seen = QColor::fromRgb(draw(*document).pixel(probe));
    // Three steps per channel leave room for rounding in the blending. Alpha is not compared,
    // since fromRgb() ignores it.
    QVERIFY2(std::abs(seen.red() - colour.red()) <= 3 &&
                 std::abs(seen.green() - colour.green()) <= 3 &&
                 std::abs(seen.blue() - colour.blue()) <= 3,
             qPrintable(seen.name()));
}

void tst_QtSvgParser::fonts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("weight");
    // A pixelSize of -1 and an empty family mean that the row does not check them. The weight is
    // checked for every row.
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("family");

    // "bolder" is a fixed 600 and not a step up from the parent's 700, so the inner group ends up
    // lighter than the outer one.
    QTest::newRow("bolder is 600")
        << QByteArray("<g font-weight=\"bold\"><g id=\"n\" font-weight=\"bolder\"/></g>")
        << int(QFont::DemiBold) << -1 << QString();
    // The unit is dropped without conversion: 12pt gives 12 pixels, not the 16 that 96 dpi would
    // make of it.
    QTest::newRow("points read as pixels")
        << QByteArray("<g id=\"n\" font-size=\"12pt\"/>") << int(QFont::Normal) << 12 << QString();
    // Outer blanks are trimmed, but the list is not split at the comma and becomes a single family
    // name.
    QTest::newRow("one family") << QByteArray("<g id=\"n\" font-family=\" Arial, sans-serif \"/>")
                                << int(QFont::Normal) << -1 << QStringLiteral("Arial, sans-serif");
    // 800 ends up as QFont::Bold, which is 700.
    QTest::newRow("numeric weight")
        << QByteArray("<g id=\"n\" font-weight=\"800\"/>") << int(QFont::Bold) << -1 << QString();
    QTest::newRow("sheet weight on text")
        << QByteArray("<style type=\"text/css\">text { font-weight: bold }</style>"
                      "<text id=\"n\">a</text>")
        << int(QFont::Bold) << -1 << QString();
}

void tst_QtSvgParser::fonts()
{
    QFETCH(QByteArray, body);
    QFETCH(int, weight);
    QFETCH(int, pixelSize);
    QFETCH(QString, family);
    Document document = load(body);
    QVERIFY(document);
    QtSvgNode *node = document->findById(QStringLiteral("n"));
    QVERIFY(node);
    // The lookup starts at the node itself: in most rows the font attribute stands on "n" and on
    // no ancestor. Asking for the Font kind is what makes the cast valid.
    auto *style = static_cast<QtSvgFontStyle *>(node->inheritedStyle(StyleKind::Font));
    QVERIFY(style);
    QCOMPARE(int(style->qfont().weight()), weight);
    if (pixelSize > 0)
        QCOMPARE(style->qfont().pixelSize(), pixelSize);
    if (!family.isEmpty())
        QCOMPARE(style->qfont().family(), family);
}

void tst_QtSvgParser::presentationProperties()
{
    Document document = load(
        "<rect id=\"o\" opacity=\"0.5\"/><rect id=\"p\" opacity=\"50%\"/>"
        "<text id=\"t\" opacity=\"0.5\">a</text>"
        "<g text-anchor=\"middle\"><text id=\"m\">a</text></g>"
        "<rect id=\"d\" stroke=\"black\" stroke-width=\"2\" stroke-dasharray=\"4 2\" "
        "stroke-linejoin=\"bevel\" stroke-linecap=\"round\" stroke-miterlimit=\"7\"/>"
        "<style type=\"text/css\">#s { stroke-dasharray: 5, 3 }</style>"
        "<rect id=\"s\" stroke=\"black\"/>"
        "<switch><g id=\"f1\" requiredFeatures=\"a b\"/><g id=\"f2\" requiredFeatures=\"a,b\"/>"
        "</switch><g xml:id=\"x\"/>");
    QVERIFY(document);
    // Gives null for an unknown id. The checks below dereference it directly, so the ids here and
    // in the markup must stay in step.
    const auto node = [&](const char *id) {
        return document->findById(QLatin1String(id));
    };
    QCOMPARE(node("o")->styleRecord().opacity->opacity(), 0.5);
    // An unreadable opacity leaves no style behind, not one with value 1. The next check shows
    // that a text element records none even for a readable value.
    QVERIFY(!node("p")->styleRecord().opacity);
    QVERIFY(!node("t")->styleRecord().opacity);
    // The group's text-anchor does not reach the text inside it.
    QCOMPARE(static_cast<QtSvgText *>(node("m"))->textAlignment(), int(QtSvgText::Left));
    const QPen pen = node("d")->styleRecord().stroke->pen();
    // QPen counts dashes in units of the pen width, so "4 2" at width 2 becomes 2 and 1.
    QCOMPARE(pen.dashPattern(), QList<qreal>({2, 1}));
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.miterLimit(), 7.0);
    // The sheet's dash array is not applied; the stroke stays solid.
    QCOMPARE(node("s")->styleRecord().stroke->pen().style(), Qt::SolidLine);
    // Features are split at commas only, so "a b" is one entry and "a,b" gives two.
    QCOMPARE(node("f1")->requiredFeatures(), QStringList({QStringLiteral("a b")}));
    QCOMPARE(node("f2")->requiredFeatures().size(), 2);
    // xml:id does not register the element under an id.
    QVERIFY(!node("x"));

    // Text takes its group's visibility, whether or not a sheet has rules.
    for (const QByteArray &sheet :
         {QByteArray(), QByteArray("<style type=\"text/css\">rect { fill: red }</style>")}) {
        // Three cases in one document: "h" takes the hidden state of its group, "v" sits in an
        // inner group that turns visibility on again, and "s" follows the closed group and must
        // not be affected by it.
        Document hidden = load(sheet + "<g visibility=\"hidden\"><text id=\"h\">a</text>"
                                       "<g visibility=\"visible\"><text id=\"v\">a</text></g></g>"
                                       "<text id=\"s\">a</text>");
        QVERIFY(hidden);
        QVERIFY(!hidden->findById(QStringLiteral("h"))->isVisible());
        QVERIFY(hidden->findById(QStringLiteral("v"))->isVisible());
        QVERIFY(hidden->findById(QStringLiteral("s"))->isVisible());
    }
}

void tst_QtSvgParser::gradients()
{
    // The gradients differ in one respect each. "B" and "C" link back to "A", which is already
    // known, while "D" links forward to "E". The rect exists only so that "D" gets painted.
    Document document =
        load("<defs><linearGradient id=\"plain\" gradientUnits=\"userSpaceOnUse\"/>"
             "<linearGradient id=\"pct\" x2=\"100%\" y2=\"1\"/>"
             "<radialGradient id=\"rad\"/>"
             "<linearGradient id=\"A\" gradientTransform=\"rotate(45)\"><stop offset=\"0\" "
             "stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
             "<linearGradient id=\"B\" xlink:href=\"#A\"/>"
             "<linearGradient id=\"C\" xlink:href=\"#A\" gradientTransform=\"scale(2)\"/>"
             "<linearGradient id=\"D\" xlink:href=\"#E\" x2=\"5\"/>"
             "<linearGradient id=\"E\"><stop offset=\"0.25\" stop-color=\"lime\"/></linearGradient>"
             "<linearGradient id=\"R\" spreadMethod=\"Reflect\"/>"
             "<linearGradient id=\"F\" spreadMethod=\"reflect\"/>"
             "<solidColor id=\"sc\" solid-color=\"red\" opacity=\"0.5\"/></defs>"
             "<rect width=\"10\" height=\"10\" fill=\"url(#D)\"/>");
    QVERIFY(document);
    auto *plain = gradient(*document, QStringLiteral("plain"));
    // Bounding box units are reported here even though the markup asks for userSpaceOnUse; this
    // gradient has no coordinates and no stops.
    QVERIFY(plain && plain->boundingBoxUnits());
    auto *linear = static_cast<QLinearGradient *>(plain->qgradient());
    QCOMPARE(linear->start(), QPointF(0, 0));
    // Without coordinates the line runs diagonally to (1, 1), not horizontally as SVG's own
    // defaults would have it.
    QCOMPARE(linear->finalStop(), QPointF(1, 1));
    // The percent sign does not scale the number: "100%" is stored as 100, not as 1.
    QCOMPARE(
        static_cast<QLinearGradient *>(gradient(*document, "pct")->qgradient())->finalStop().x(),
        100.0);
    auto *radial = static_cast<QRadialGradient *>(gradient(*document, "rad")->qgradient());
    QCOMPARE(radial->center(), QPointF(0.5, 0.5));
    QCOMPARE(radial->radius(), 0.5);
    QCOMPARE(radial->focalPoint(), QPointF(0.5, 0.5));
    QVERIFY(gradient(*document, "rad")->boundingBoxUnits());

    auto *b = gradient(*document, "B");
    QCOMPARE(b->qgradient()->stops().size(), 2);
    // With no transform of its own, "B" takes over the one of "A" along with the stops.
    QCOMPARE(b->matrix(), QTransform().rotate(45));
    auto *c = gradient(*document, "C");
    QCOMPARE(c->qgradient()->stops().size(), 2);
    // Its own transform replaces the linked one. Combining them would leave a rotation in the
    // matrix.
    QCOMPARE(c->matrix(), QTransform::fromScale(2, 2));

    // A link to a later gradient is followed when first painted.
    draw(*document);
    // Has to stay after the draw above, which is what copies the single lime stop of "E" into "D".
    auto *d = gradient(*document, "D");
    QCOMPARE(d->qgradient()->stops().size(), 1);
    QCOMPARE(d->qgradient()->stops().first().second, QColor(Qt::green));

    // The keyword is case-sensitive: "Reflect" is not recognised and leaves the default pad, while
    // "reflect" works.
    QCOMPARE(gradient(*document, "R")->qgradient()->spread(), QGradient::PadSpread);
    QCOMPARE(gradient(*document, "F")->qgradient()->spread(), QGradient::ReflectSpread);
    auto *solid = static_cast<QtSvgSolidColorStyle *>(document->scopedStyle("sc"));
    // The plain opacity attribute goes into the colour's alpha: 0.5 of 255 is 127.5, cut to 127.
    QCOMPARE(solid->color().alpha(), 127);
}

void tst_QtSvgParser::stops_data()
{
    QTest::addColumn<QByteArray>("stops");
    // Written as offset:colour pairs in the order of the stored stops. Opaque colours have six
    // digits, others eight with alpha first, and a stop whose colour is not set reads "invalid".
    QTest::addColumn<QString>("expected");

    QTest::newRow("sorted") << QByteArray("<stop offset=\"50%\" stop-color=\"lime\"/>"
                                          "<stop offset=\"0\" stop-color=\"red\"/>"
                                          "<stop offset=\"1\" stop-color=\"blue\"/>")
                            << "0:#ff0000 0.5:#00ff00 1:#0000ff";
    // The stop at 1.5 is dropped, not moved to 1.
    QTest::newRow("outside 0 to 1 lost")
        << QByteArray(
               "<stop offset=\"1.5\" stop-color=\"red\"/><stop offset=\"0\" stop-color=\"blue\"/>")
        << "0:#0000ff";
    QTest::newRow("same offset keeps the second")
        << QByteArray("<stop offset=\"0.5\" stop-color=\"red\"/><stop offset=\"0.5\" "
                      "stop-color=\"blue\"/>")
        << "0.5:#0000ff";
    // 0.5 becomes alpha 127, the leading 7f. A missing offset counts as 0.
    QTest::newRow("opacity") << QByteArray("<stop stop-color=\"red\" stop-opacity=\"0.5\"/>")
                             << "0:#7fff0000";
    // An opacity alone does not bring in black: the colour stays invalid.
    QTest::newRow("opacity without colour")
        << QByteArray("<stop stop-opacity=\"0.5\"/>") << "0:invalid";
    // "s1" takes blue from its id rule; "s2" has a colour attribute, which beats the lime of its
    // rule.
    QTest::newRow("sheet by id")
        << QByteArray(
               "<stop id=\"s1\" offset=\"0\"/><stop id=\"s2\" offset=\"1\" stop-color=\"red\"/>")
        << "0:#0000ff 1:#ff0000";
    QTest::newRow("style attribute beats sheet")
        << QByteArray("<stop id=\"s1\" style=\"stop-color: lime\"/>") << "0:#00ff00";
    // stops() has a rule that turns every stop yellow by type, so "invalid" shows that it is not
    // applied.
    QTest::newRow("type selector never matches")
        << QByteArray("<stop class=\"c\"/>") << "0:invalid";
    // The orange comes from the group that stops() puts around the gradient.
    QTest::newRow("current colour at parse time")
        << QByteArray("<stop stop-color=\"currentColor\"/>") << "0:#ffa500";
}

void tst_QtSvgParser::stops()
{
    QFETCH(QByteArray, stops);
    QFETCH(QString, expected);
    MessageLog log;
    Document document = load("<style type=\"text/css\">stop { stop-color: yellow } #s1 { "
                             "stop-color: blue } #s2 { stop-color: lime }</style>"
                             "<g color=\"orange\"><linearGradient id=\"g\">" +
                             stops + "</linearGradient></g>");
    QVERIFY(document);
    // The style element makes no node, so the first child is the group. The gradient is stored
    // with the group that encloses it, which is why the lookup goes through the group and not
    // through the document.
    QtSvgStructureNode *group = static_cast<QtSvgStructureNode *>(document->children().first());
    auto *property = static_cast<QtSvgGradientStyle *>(group->scopedStyle(QStringLiteral("g")));
    QVERIFY(property);
    QStringList seen;
    for (const QGradientStop &stop : property->qgradient()->stops()) {
        // Validity is tested first because name() of an invalid colour reads "#000000", the same
        // as black.
        const QString colour = !stop.second.isValid()       ? QStringLiteral("invalid")
                               : stop.second.alpha() == 255 ? stop.second.name()
                                                            : stop.second.name(QColor::HexArgb);
        seen << QString::number(stop.first) + QLatin1Char(':') + colour;
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), expected);
}

void tst_QtSvgParser::timing_data()
{
    QTest::addColumn<QByteArray>("attributes");
    // Both times are in milliseconds, and the end is begin plus one duration: 1000 + 2000 = 3000
    // in the first row.
    QTest::addColumn<double>("begin");
    QTest::addColumn<double>("end");

    QTest::newRow("seconds") << QByteArray("begin=\"1s\" dur=\"2s\"") << 1000.0 << 3000.0;
    QTest::newRow("milliseconds") << QByteArray("begin=\"500ms\" dur=\"2s\"") << 500.0 << 2500.0;
    // The bare 2 is read in the unit of begin, so it lasts 2 milliseconds and ends at 502.
    QTest::newRow("bare duration takes the begin unit")
        << QByteArray("begin=\"500ms\" dur=\"2\"") << 500.0 << 502.0;
    QTest::newRow("no begin") << QByteArray("dur=\"3s\"") << 0.0 << 3000.0;
    // The unit is not recognised and the number counts as seconds, which gives 1000.
    QTest::newRow("minutes are not read") << QByteArray("dur=\"1min\"") << 0.0 << 1000.0;
    QTest::newRow("indefinite is 0") << QByteArray("dur=\"indefinite\"") << 0.0 << 0.0;
}

void tst_QtSvgParser::timing()
{
    QFETCH(QByteArray, attributes);
    QFETCH(double, begin);
    QFETCH(double, end);
    // Both kinds of animation get the same timing attributes, so they must agree on the end. The
    // empty entry in the list of values must not stop the colour animation from being created.
    Document document = load("<rect id=\"r\"><animateTransform type=\"rotate\" " + attributes +
                             "/><animateColor attributeName=\"fill\" values=\"red;;blue\" " +
                             attributes + "/></rect>");
    QVERIFY(document);
    QtSvgNode *rect = document->findById(QStringLiteral("r"));
    QCOMPARE(rect->styleRecord().animateTransforms.size(), 1);
    const QtSvgAnimationTiming &timing = rect->styleRecord().animateTransforms.first()->timing();
    QCOMPARE(timing.begin(), begin);
    QCOMPARE(timing.end(), end);
    QCOMPARE(rect->styleRecord().animateColor->timing().end(), end);
    // Holds even for the row whose end is 0: having an animation is enough.
    QVERIFY(document->isAnimated());
    QCOMPARE(document->animationDuration(), int(end));

    // The document lasts as long as its longest animation. The indefinite repeat does not stretch
    // this; one cycle of 5 seconds counts.
    Document two =
        load("<rect><animateTransform type=\"scale\" dur=\"3s\"/></rect>"
             "<rect><animateTransform type=\"scale\" dur=\"5s\" repeatCount=\"indefinite\"/>"
             "</rect>");
    QCOMPARE(two->animationDuration(), 5000);
}

void tst_QtSvgParser::colourFreeze_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QColor>("after");

    // From red to blue in one second over a black rect, seen after its end.
    QTest::newRow("frozen") << QByteArray("fill=\"freeze\"") << QColor(0, 0, 255);
    // The animation stops at half a second, and freezing holds the mix reached there: half of 255
    // is 127.5, cut to 127.
    QTest::newRow("frozen half way")
        << QByteArray("fill=\"freeze\" repeatCount=\"0.5\"") << QColor(127, 0, 127);
    // The end falls exactly on a cycle boundary. It has to hold the last value, blue, and not the
    // first value of a third cycle, red.
    QTest::newRow("frozen after two cycles")
        << QByteArray("fill=\"freeze\" repeatCount=\"2\"") << QColor(0, 0, 255);
    QTest::newRow("half way, not frozen") << QByteArray("repeatCount=\"0.5\"") << QColor(Qt::black);
    QTest::newRow("removed") << QByteArray("fill=\"remove\"") << QColor(Qt::black);
}

void tst_QtSvgParser::colourFreeze()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QColor, after);
    Document document = load("<rect width=\"100\" height=\"100\" fill=\"black\"><animateColor "
                             "attributeName=\"fill\" from=\"red\" to=\"blue\" dur=\"1s\" " +
                             attributes + "/></rect>");
    QVERIFY(document);
    // A quarter of the one-second cycle: red is 255 * 0.75 = 191.25 and blue 255 * 0.25 = 63.75,
    // cut to 191 and 63. Even the row with half a cycle is still running at this time.
    qint64 now = 250;
    // The lambda captures by reference, so assigning to "now" moves the clock for the next draw.
    document->setAnimationClock([&] { return now; });
    QCOMPARE(draw(*document).pixelColor(50, 50), QColor(191, 0, 63));
    // Past the end in each row; the longest one, with two cycles, ends at 2000.
    now = 5000;
    // The frame that ends the animation and a later one.
    QCOMPARE(draw(*document).pixelColor(50, 50), after);
    now = 6000;
    QCOMPARE(draw(*document).pixelColor(50, 50), after);
}

void tst_QtSvgParser::textContent_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("title joins the text")
        << QByteArray("<text id=\"t\">A<title>B</title></text>") << "AB";
    // The blanks before the tspan are dropped too, so the two words join without a space.
    QTest::newRow("default whitespace")
        << QByteArray("<text id=\"t\">  word  <tspan>second</tspan></text>") << "wordsecond";
    // The tab and the newline each become one space and none are merged, so the newline and the
    // blank after it give two.
    QTest::newRow("preserve") << QByteArray("<text id=\"t\" xml:space=\"preserve\">a\tb\n c</text>")
                              << "a b  c";
    QTest::newRow("entity reference") << QByteArray("<text id=\"t\">a &amp; b</text>") << "a & b";
}

void tst_QtSvgParser::textContent()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    Document document = load(body);
    QVERIFY(document);
    auto *node = static_cast<QtSvgText *>(document->findById(QStringLiteral("t")));
    QVERIFY(node);
    QCOMPARE(node->text(), text);
}

void tst_QtSvgParser::textPlacement_data()
{
    QTest::addColumn<QByteArray>("attributes");
    // Selects which ink position textPlacement() compares with "at": the left edge, the right
    // edge, or the middle between them.
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("at");

    // Text "Hello" of 20 pixels at x 50; the expected place of one ink edge.
    QTest::newRow("start, left edge") << QByteArray() << "left" << 50;
    QTest::newRow("end, right edge") << QByteArray("text-anchor=\"end\"") << "right" << 50;
    QTest::newRow("middle, centre") << QByteArray("text-anchor=\"middle\"") << "centre" << 50;
    // The text starts at 50 and is stretched to 45, so its right edge belongs at 95. The next row
    // reaches the same edge by scaling the glyphs.
    QTest::newRow("stretched by spacing") << QByteArray("textLength=\"45\"") << "right" << 95;
    QTest::newRow("stretched by scaling")
        << QByteArray("textLength=\"45\" lengthAdjust=\"spacingAndGlyphs\"") << "right" << 95;
}

void tst_QtSvgParser::textPlacement()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, edge);
    QFETCH(int, at);
    // The root gets a size and no viewBox here; at 100 by 100 it still maps one unit to one pixel
    // of the image.
    Document document = load("<text x=\"50\" y=\"60\" font-family=\"DejaVu Sans\" "
                             "font-size=\"20\" " +
                                 attributes + ">Hello</text>",
                             "width=\"100\" height=\"100\"");
    QVERIFY(document);
    const auto [first, last] = inkColumns(draw(*document));
    // Catches a blank image, whose -1 would otherwise be measured as a position.
    QVERIFY(first >= 0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    // The metrics are taken for an image, the same kind of device draw() paints on.
    QImage device(1, 1, QImage::Format_ARGB32);
    const QFontMetricsF metrics(font, &device);
    const double width = metrics.horizontalAdvance(QStringLiteral("Hello"));
    // Ink does not begin or end exactly at the advance width, because glyphs have side bearings;
    // antialiasing adds a little more.
    const int tolerance = 3;
    if (edge == QLatin1String("left"))
        QVERIFY2(std::abs(first - at) <= tolerance, qPrintable(QString::number(first)));
    else if (edge == QLatin1String("right"))
        QVERIFY2(std::abs(last - at) <= tolerance, qPrintable(QString::number(last)));
    else
        QVERIFY2(std::abs((first + last) / 2 - at) <= tolerance,
                 qPrintable(QStringLiteral("%1 %2").arg(first).arg(last)));
    // The unstretched row also has its right edge checked, against 50 plus the natural width. This
    // pins the size of the text as well as its start.
    if (attributes.isEmpty())
        QVERIFY2(std::abs(last - (at + width)) <= tolerance, qPrintable(QString::number(last)));
}

void tst_QtSvgParser::useOffsetMovesOnce()
{
    Document document = load("<rect id=\"t\" width=\"5\" height=\"5\" fill=\"red\"/>"
                             "<use id=\"u\" xlink:href=\"#t\" x=\"10\" y=\"20\"/>");
    QVERIFY(document);
    QtSvgNode *use = document->findById(QStringLiteral("u"));
    QVERIFY(use);
    QCOMPARE(use->localBounds(), QRectF(0, 0, 5, 5));
    // The offset of the use element shows in the mapped bounds only; the local bounds above stay
    // at the target's own place.
    QCOMPARE(use->mappedBounds(QTransform()), QRectF(10, 20, 5, 5));
    document->setViewBox(QRectF(0, 0, 100, 100));
    // Drawn twice on purpose: an offset that was added again with each frame would show up in the
    // second image.
    draw(*document);
    const QImage image = draw(*document);
    QCOMPARE(image.pixel(12, 22) & 0xffffff, 0xff0000u);
    // The square should cover x 10 to 15 and y 20 to 25, which holds (12, 22). Moved twice it
    // would start at (20, 40) and cover (22, 42), which therefore has to be white.
    QCOMPARE(image.pixel(22, 42) & 0xffffff, 0xffffffu);
    // Painting must not have changed the bounds either.
    QCOMPARE(use->mappedBounds(QTransform()), QRectF(10, 20, 5, 5));
}

// The Q_OBJECT class is declared in this source file and not in a header, so its moc output has to
// be included after the class.
MOX_TEST_MAIN(tst_QtSvgParser)
#include "tst_qtsvgparser.moc"
