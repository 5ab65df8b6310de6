/*
 * Turns the events of a SAX reader into a tree of SVG nodes under one document node. startElement
 * looks the local name up in static tables of creator and reader functions, attaches a new node to
 * the innermost open one, lets the attribute steps fill it in and notes on a stack what the
 * element became. endElement takes that note back to undo what the start set up, while characters
 * passes text to the style sheet selector or to the open text node. These calls share the node,
 * outcome, whitespace and colour stacks, so starts and ends have to arrive balanced.
 */
#include "qtsvghandler.h"

#include "qtsvgfont.h"
#include "qtsvggraphics.h"
#include "qtsvgrenderer.h"
#include "qtsvgstyleselector.h"
#include "qtsvgtinydocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QXmlAttributes>
#include <QtDebug>

using namespace QtSvgValues;

namespace {

using GroupFunction = QtSvgNode *(*)(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *);
using GraphicsFunction = QtSvgNode *(*)(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *);
using UtilityFunction = bool (*)(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *);
using StyleFunction = QtSvgStyleProperty *(*)(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *);
using StyleUtilityFunction = bool (*)(QtSvgStyleProperty *, const QXmlAttributes &, QtSvgHandler *);

// An absent attribute and an empty one both come back as an empty string. A caller that has to
// tell them apart asks for the attribute's index instead, as createUse does.
QString attr(const QXmlAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}

// Lengths in pixels for the graphics elements (pt counts 1.25 here).
double pixels(const QString &text, QtSvgHandler *handler)
{
    LengthUnit unit = Px;
    const double value = readLength(text, unit, handler->defaultUnit());
    return lengthToPixels(value, unit);
}

// Relies on the order of NodeKind: the kinds up to Switch are taken for structure nodes, and the
// casts to QtSvgStructureNode in createUse and attachOrAdopt rest on this test. A new kind that
// cannot hold children must come after Switch.
bool isStructure(const QtSvgNode *node)
{
    return node && node->nodeKind() <= NodeKind::Switch;
}

// ---- group elements

QtSvgNode *createSvg(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    auto *document = new QtSvgTinyDocument(parent);
    // The size in points is kept apart from the pixel size; -1 marks a side that is not known.
    QSizeF points(-1, -1);
    const auto readSide = [&](const char *name, bool horizontal) {
        const QString text = attr(attributes, name);
        if (text.isEmpty())
            return;
        LengthUnit unit = Px;
        double value = readLength(text, unit, handler->defaultUnit());
        double inPoints = value;
        // Each side is worked out twice, in points at 72 to the inch and in pixels at 90 to the
        // inch, hence 90 / 25.4 = 3.543307 pixels per millimetre. A width of 210mm gives about
        // 595.3 points and 744.1 pixels.
        switch (unit) {
        case Mm:
            inPoints = value * 72 / 25.4;
            value *= 3.543307;
            break;
        case Cm:
            inPoints = value * 72 / 2.54;
            value *= 35.43307;
            break;
        case In:
            inPoints = value * 72;
            value *= 90;
            break;
        case Pc:
            inPoints = value * 12;
            break;
        // A percentage has no physical size, so its side in points stays unknown and the view box
        // decides below. The percentage itself is still handed to the document.
        case Percent:
            inPoints = -1;
            break;
        default:
            break;
        }
        if (horizontal) {
            document->setWidth(value, unit == Percent);
            points.setWidth(inPoints);
        } else {
            document->setHeight(value, unit == Percent);
            points.setHeight(inPoints);
        }
    };
    readSide("width", true);
    readSide("height", false);

    const QString viewBox = attr(attributes, "viewBox");
    if (!viewBox.isEmpty()) {
        // Numbers parted by spaces are tried first, then by commas: "0,0,200,100" is a single part
        // after the first split and four after the second.
        QStringList parts = viewBox.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 4)
            parts = viewBox.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Fewer or more than four parts give no view box.
        if (parts.size() == 4) {
            double box[4];
            for (int i = 0; i < 4; ++i) {
                LengthUnit unit = Px;
                box[i] = readLength(parts.at(i).trimmed(), unit, handler->defaultUnit());
            }
            document->setViewBox(QRectF(box[0], box[1], box[2], box[3]));
        }
    } else if (document->size().width() != 0 && document->size().height() != 0 &&
               !attr(attributes, "width").isEmpty() && !attr(attributes, "height").isEmpty()) {
        // Without a viewBox attribute the view box spans the given size from the origin, but only
        // when both sides are stated and neither is 0.
        document->setViewBox(QRectF(0, 0, document->size().width(), document->size().height()));
    }
    // One unknown side is enough to drop both and take the view box's size as points: width="100%"
    // with a view box of "0 0 200 100" gives 200 by 100 points. This has to follow the view box
    // code above, which may just have set that box.
    if (!(points.width() > 0 && points.height() > 0) && !document->viewBox().isNull())
        points = document->viewBox().size();
    if (points.width() > 0 && points.height() > 0)
        document->setSizeInPoints(points);
    // Changed only after this element's own lengths were read, so those still used the unit in
    // force before it. Lengths in the content that follows start from pixels.
    handler->setDefaultUnit(Px);
    return document;
}

QtSvgNode *createG(QtSvgNode *parent, const QXmlAttributes &, QtSvgHandler *)
{
    return new QtSvgG(parent);
}

QtSvgNode *createDefs(QtSvgNode *parent, const QXmlAttributes &, QtSvgHandler *)
{
    return new QtSvgDefs(parent);
}

QtSvgNode *createAnchor(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgAnchor(parent, attr(attributes, "xlink:href"));
}

QtSvgNode *createSwitch(QtSvgNode *parent, const QXmlAttributes &, QtSvgHandler *)
{
    return new QtSvgSwitch(parent);
}

// ---- graphics elements

QtSvgNode *createCircle(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgCircle(parent, circleBounds(attributes));
}

QtSvgNode *createEllipse(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgEllipse(parent, ellipseBounds(attributes));
}

// Gives a null image on each failure, which createImage turns into no node. A reference that does
// not start with "data" is a file path, and a relative one is resolved against the working
// directory of the process, not the place of the document.
QImage imageFromReference(const QString &reference)
{
    if (reference.startsWith(QLatin1String("data"))) {
        const qsizetype marker = reference.lastIndexOf(QLatin1String("base64,"));
        if (marker < 0) {
            qDebug("QtSvgHandler::createImageNode: Unrecognized inline image format!");
            return QImage();
        }
        // The 7 skips "base64," itself, so just the payload is decoded. Characters outside the
        // base64 alphabet, such as line breaks within the data, are skipped by fromBase64.
        const QByteArray encoded = QStringView(reference).mid(marker + 7).toLatin1();
        return QImage::fromData(QByteArray::fromBase64(encoded));
    }
    // The report's own image files, from wherever the report came: only a
    // regular file.
    if (!QFileInfo(reference).isFile())
        return QImage();
    return QImage(reference);
}

QtSvgNode *createImage(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    const double x = toDouble(attr(attributes, "x"));
    const double y = toDouble(attr(attributes, "y"));
    double width = pixels(attr(attributes, "width"), handler);
    double height = pixels(attr(attributes, "height"), handler);
    const QString reference = attr(attributes, "xlink:href").trimmed();
    const QImage image = imageFromReference(reference);
    if (image.isNull()) {
        // Cut to 200 characters, since an inline image carries its whole data in the reference.
        qDebug("couldn't create image from %s", qPrintable(reference.left(200)));
        return nullptr;
    }
    // Coordinates beyond the int range are clamped before truncation.
    const auto toInt = [](double value) {
        // With x and width both at the upper limit of 2^30, the right edge x + width - 1 is
        // 2147483647, the largest int.
        return int(std::clamp(value, double(-(1 << 30)), double(1 << 30)));
    };
    QRect target(toInt(x), toInt(y), toInt(width), toInt(height));
    // Tested after truncation, so a width of 0.4 counts as 0 too and takes the image's own width.
    // Each side is replaced by itself, without keeping the proportions: a 64 by 32 image with only
    // width 10 given is drawn 10 by 32.
    if (target.width() == 0)
        target.setWidth(image.width());
    if (target.height() == 0)
        target.setHeight(image.height());
    return new QtSvgImage(parent, image, target);
}

QtSvgNode *createLine(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgLine(
        parent, QLineF(toDouble(attr(attributes, "x1")), toDouble(attr(attributes, "y1")),
                       toDouble(attr(attributes, "x2")), toDouble(attr(attributes, "y2"))));
}

QtSvgNode *createPath(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgPath(parent, pathFromAttributes(attributes));
}

QtSvgNode *createPolygon(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    return new QtSvgPolygon(parent, readPoints(attributes));
}

QtSvgNode *createPolyline(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    const QString text = attr(attributes, "points");
    const QChar *cursor = text.constData();
    const QList<double> numbers = readNumberList(cursor, cursor + text.size());
    QPolygonF points;
    // The numbers are taken in pairs, and a last one without a partner is dropped: "0 0 10 10 20"
    // gives the two points (0, 0) and (10, 10).
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points.append(QPointF(numbers.at(i), numbers.at(i + 1)));
    return new QtSvgPolyline(parent, points);
}

QtSvgNode *createRect(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    double rx = 0;
    double ry = 0;
    const QRectF rect = rectGeometry(attributes, rx, ry, handler->defaultUnit());
    // Converting a double outside the int range is undefined in C++, so the radius is limited
    // first; 1e9 fits into a 32-bit int.
    const auto radius = [](double r) {
        return int(std::clamp(r, -1e9, 1e9));
    };
    return new QtSvgRect(parent, rect, radius(rx), radius(ry));
}

QtSvgNode *createText(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    LengthUnit unit = Px;
    const double x = readLength(attr(attributes, "x"), unit, handler->defaultUnit());
    const double y = readLength(attr(attributes, "y"), unit, handler->defaultUnit());
    return new QtSvgText(parent, QPointF(x, y));
}

bool isAncestorOrSelf(const QtSvgNode *candidate, const QtSvgNode *node)
{
    for (; node; node = node->parent()) {
        if (node == candidate)
            return true;
    }
    return false;
}

// Links to a node that is already in the tree. The target is looked up at once, so an element that
// comes later in the document is not found and the use gives no node. The same happens directly
// inside an anchor, which is excluded from the lookup.
QtSvgNode *createUse(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    // mid(1) drops the leading # of a reference such as "#shape". The plain href counts only when
    // xlink:href is absent or holds nothing after its first character.
    QString id = attr(attributes, "xlink:href").mid(1);
    if (id.isEmpty())
        id = attr(attributes, "href").mid(1);
    QtSvgNode *target = nullptr;
    if (parent && parent->nodeKind() != NodeKind::Anchor && isStructure(parent))
        target = static_cast<QtSvgStructureNode *>(parent)->findById(id);
    // A use inside its own target would draw itself for ever.
    if (target && isAncestorOrSelf(target, parent))
        target = nullptr;
    if (!target) {
        qWarning("link %s hasn't been detected!", qPrintable(id));
        return nullptr;
    }
    QPointF offset;
    if (attributes.index(QLatin1String("x")) >= 0 || attributes.index(QLatin1String("y")) >= 0)
        offset =
            QPointF(pixels(attr(attributes, "x"), handler), pixels(attr(attributes, "y"), handler));
    return new QtSvgUse(parent, target, offset);
}

// For elements that are known but not drawn. The null result makes startElement note NoNode, so
// nothing is opened and child elements attach to the node around this one.
QtSvgNode *createNothing(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *)
{
    return nullptr;
}

// ---- utility elements

bool acceptAndIgnore(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *)
{
    return true;
}

// The new clip style starts empty. startElement makes it the current style, and the shapes inside
// the clipPath element then add their outlines to it through clipOutline.
QtSvgStyleProperty *makeClipPath(QtSvgNode *, const QXmlAttributes &, QtSvgHandler *)
{
    return new QtSvgClipStyle;
}

bool ignoreStyleUtility(QtSvgStyleProperty *, const QXmlAttributes &, QtSvgHandler *)
{
    return true;
}

// The functions in the table are not told which element they are called for, so the name is built
// into each instance as a template argument.
template<const char *Name>
bool clipOutline(QtSvgStyleProperty *current, const QXmlAttributes &attributes,
                 QtSvgHandler *handler)
{
    return QtSvgAttributes::addClipOutline(QLatin1String(Name), current, attributes, handler);
}

// A string literal cannot be a template argument, whereas an array with static storage can; hence
// these named arrays.
constexpr char PathName[] = "path";
constexpr char CircleName[] = "circle";
constexpr char EllipseName[] = "ellipse";
constexpr char PolygonName[] = "polygon";
constexpr char RectName[] = "rect";

// startElement searches these in the order group, graphics, utility, style, styleUtility and stops
// at the first hit. The names path, circle, ellipse, polygon and rect stand in both graphics and
// styleUtility, so their second entries are reached only by the separate lookup made while a clip
// path is current.
struct Tables
{
    QHash<QString, GroupFunction> group;
    QHash<QString, GraphicsFunction> graphics;
    QHash<QString, UtilityFunction> utility;
    QHash<QString, StyleFunction> style;
    QHash<QString, StyleUtilityFunction> styleUtility;
};

// Filled once, with the default pen's miter limit, by the first handler.
const Tables &tables()
{
    // A function-local static is initialised once even when several threads build their first
    // handler together, and the tables are only read after that.
    static const Tables filled = [] {
        Tables t;
        t.group = {{QStringLiteral("svg"), createSvg},
                   {QStringLiteral("g"), createG},
                   {QStringLiteral("defs"), createDefs},
                   {QStringLiteral("a"), createAnchor},
                   {QStringLiteral("switch"), createSwitch}};
        t.graphics = {{QStringLiteral("circle"), createCircle},
                      {QStringLiteral("ellipse"), createEllipse},
                      {QStringLiteral("image"), createImage},
                      {QStringLiteral("line"), createLine},
                      {QStringLiteral("path"), createPath},
                      {QStringLiteral("polygon"), createPolygon},
                      {QStringLiteral("polyline"), createPolyline},
                      {QStringLiteral("rect"), createRect},
                      {QStringLiteral("text"), createText},
                      {QStringLiteral("use"), createUse},
                      {QStringLiteral("animation"), createNothing},
                      {QStringLiteral("textArea"), createNothing},
                      {QStringLiteral("video"), createNothing}};
        t.utility = {{QStringLiteral("style"), QtSvgAttributes::readStyleElement},
                     {QStringLiteral("tspan"), QtSvgAttributes::readTspan},
                     {QStringLiteral("animateColor"), QtSvgAttributes::readAnimateColor},
                     {QStringLiteral("animateTransform"), QtSvgAttributes::readAnimateTransform}};
        for (const char *name :
             {"animate", "animateMotion", "audio", "desc", "discard", "foreignObject", "handler",
              "hkern", "metadata", "mpath", "prefetch", "script", "set", "tBreak", "title"})
            t.utility.insert(QLatin1String(name), acceptAndIgnore);
        t.style = {{QStringLiteral("linearGradient"), QtSvgAttributes::makeLinearGradient},
                   {QStringLiteral("radialGradient"), QtSvgAttributes::makeRadialGradient},
                   {QStringLiteral("solidColor"), QtSvgAttributes::makeSolidColor},
                   {QStringLiteral("font"), QtSvgFontElements::readFont},
                   {QStringLiteral("clipPath"), makeClipPath}};
        t.styleUtility = {{QStringLiteral("font-face"), QtSvgFontElements::readFontFace},
                          {QStringLiteral("font-face-name"), QtSvgFontElements::readFontFaceName},
                          {QStringLiteral("glyph"), QtSvgFontElements::readGlyph},
                          {QStringLiteral("missing-glyph"), QtSvgFontElements::readGlyph},
                          {QStringLiteral("font-face-src"), ignoreStyleUtility},
                          {QStringLiteral("font-face-uri"), ignoreStyleUtility},
                          {QStringLiteral("stop"), QtSvgAttributes::readStop},
                          {QStringLiteral("path"), clipOutline<PathName>},
                          {QStringLiteral("circle"), clipOutline<CircleName>},
                          {QStringLiteral("ellipse"), clipOutline<EllipseName>},
                          {QStringLiteral("polygon"), clipOutline<PolygonName>},
                          {QStringLiteral("rect"), clipOutline<RectName>}};
        // Qt's pens start with a miter limit of 2, while SVG's initial stroke-miterlimit is 4.
        QtSvgAttributes::defaultPen().setMiterLimit(4);
        return t;
    }();
    return filled;
}

} // namespace

QtSvgHandler::QtSvgHandler(QtSvgRenderer *renderer)
    : m_selector(std::make_unique<QtSvgStyleSelector>())
    , m_renderer(renderer)
{
    // The result is not needed here. The call makes sure that the default pen is set up before any
    // element is read.
    tables();
}

// Defined here because the header only declares QtSvgStyleSelector, and unique_ptr needs the
// complete type to delete it. The document is held by a raw pointer and is not deleted with the
// handler.
QtSvgHandler::~QtSvgHandler() = default;

// Null ends the current style, after which shapes become nodes again and elements such as stop
// have nothing to add to.
void QtSvgHandler::setCurrentStyle(QtSvgStyleProperty *property)
{
    m_currentStyle = QSvgRefPtr<QtSvgStyleProperty>(property);
}

// Needs m_document to be set, since the document takes over each node that cannot go into the
// tree. A node whose parent is not a structure node, such as a shape inside a shape, is adopted
// without being counted and reading goes on. With a bound of N, N - 1 nodes are attached; the next
// one is adopted and ends the reading.
bool QtSvgHandler::attachOrAdopt(QtSvgNode *node, const QXmlAttributes &attributes)
{
    QtSvgNode *parent = top();
    // Drawing walks every node of the tree, the document's own among them:
    // beyond the bound the page is refused anyway.
    if (isStructure(parent) && ++m_treeNodes < QtSvgTinyDocument::MaxDrawnNodes) {
        static_cast<QtSvgStructureNode *>(parent)->addChild(node, attr(attributes, "id"));
        return true;
    }
    m_document->adoptNode(node);
    if (!isStructure(parent))
        return true;
    m_pastDrawingBounds = true;
    m_refusal = QtSvgTinyDocument::drawingBoundsText();
    return false;
}

// The style sheet step gets only the node, so whatever its rules match on must have been stored
// there by the core attributes first. The element's own attributes come last; if both steps push a
// colour, pushColor keeps the later one.
void QtSvgHandler::runAttributeSteps(QtSvgNode *node, const QXmlAttributes &attributes)
{
    QtSvgAttributes::readCoreAttributes(node, attributes);
    QtSvgAttributes::applyStyleSheetRules(node, this);
    if (node->nodeKind() == NodeKind::Text)
        QtSvgAttributes::readTextFormat(static_cast<QtSvgText *>(node), attributes, true, this);
    else
        QtSvgAttributes::applyPresentationAttributes(node, attributes, this);
}

// Returning false makes the reader stop and report an error; refusal() then holds the reason.
// Problems within a single element are only logged, and reading continues.
bool QtSvgHandler::startElement(const QString &, const QString &localName, const QString &,
                                const QXmlAttributes &attributes)
{
    // Counted before the name is looked up, so unknown elements count as well. Element 400000
    // still passes and the next one is refused.
    if (++m_elements > MaxElements) {
        m_refusal = QCoreApplication::translate("QtSvgHandler", "The page holds more than %1 "
                                                                "elements.")
                        .arg(MaxElements);
        qWarning("QtSvgHandler: %s The document is refused.", qPrintable(m_refusal));
        return false;
    }
    // m_outcomes holds one entry per open element, so its size is the depth: with 512 elements
    // open, one more is refused.
    if (m_outcomes.size() >= MaxDepth) {
        qWarning("QtSvgHandler: elements nested deeper than %d, document refused", MaxDepth);
        m_refusal =
            QCoreApplication::translate("QtSvgHandler", "The page nests elements deeper than %1.")
                .arg(MaxDepth);
        return false;
    }
    // Each count tells how many open elements the colour on top covers. It is raised before the
    // element is classified because endElement lowers it for unknown elements too. Inside a
    // coloured group the count goes from 1 to 2 for a child and back to 1 at its end.
    m_colorTagRaised = !m_colorTagStack.isEmpty();
    if (m_colorTagRaised)
        ++m_colorTagStack.last();
    m_colorPushed = false;
    // Pushed for each element, with the enclosing mode handed in, so that endElement can remove
    // one entry without looking at the element.
    m_whitespaceModes.append(QtSvgAttributes::whitespaceMode(attributes, whitespaceMode()));

    const Tables &t = tables();
    int outcome = Unknown;
    if (auto group = t.group.constFind(localName); group != t.group.cend()) {
        setCurrentStyle(nullptr);
        // The first group element gets no parent and becomes the document; later ones are attached
        // below the innermost open node.
        QtSvgNode *node = (*group)(m_document ? top() : nullptr, attributes, this);
        if (!m_document) {
            m_document = static_cast<QtSvgTinyDocument *>(node);
            // The provider is passed on just here, so setFontProvider has to be called on the
            // handler before the first group element arrives.
            if (m_fontProvider)
                m_document->setFontProvider(m_fontProvider);
            if (m_renderer)
                m_renderer->installDocument(m_document);
        } else if (!attachOrAdopt(node, attributes)) {
            return false;
        }
        runAttributeSteps(node, attributes);
        // Opened only after its attributes were read, so during those steps top() is still the
        // parent.
        m_nodes.append(node);
        outcome = Node;
    } else if (!m_document) {
        // Nothing but a group element may open the document.
    } else if (auto graphics = t.graphics.constFind(localName); graphics != t.graphics.cend()) {
        // Inside a clipPath a shape adds its outline to the clip style instead of becoming a node.
        // A graphics element without an outline reader, such as line or text, is passed over
        // there.
        if (m_currentStyle && m_currentStyle->styleKind() == StyleKind::Clip) {
            if (auto clip = t.styleUtility.constFind(localName); clip != t.styleUtility.cend()) {
                if (!(*clip)(m_currentStyle.get(), attributes, this))
                    qWarning("Problem parsing %s", qPrintable(localName));
            }
            outcome = NoNode;
        } else {
            setCurrentStyle(nullptr);
            QtSvgNode *node = (*graphics)(top(), attributes, this);
            if (node) {
                if (!attachOrAdopt(node, attributes))
                    return false;
                runAttributeSteps(node, attributes);
                // Has to be set before characters delivers the element's text.
                if (node->nodeKind() == NodeKind::Text)
                    static_cast<QtSvgText *>(node)->setWhitespaceMode(whitespaceMode());
                // Shapes are opened too, although they hold no child nodes: an animateTransform
                // inside a circle then gets the circle as its parent node.
                m_nodes.append(node);
                outcome = Node;
            } else {
                outcome = NoNode;
            }
        }
    } else if (auto utility = t.utility.constFind(localName); utility != t.utility.cend()) {
        setCurrentStyle(nullptr);
        if (!(*utility)(top(), attributes, this))
            qWarning("Problem parsing %s", qPrintable(localName));
        outcome = NoNode;
    } else if (auto style = t.style.constFind(localName); style != t.style.cend()) {
        if (QtSvgStyleProperty *property = (*style)(top(), attributes, this)) {
            // The id under which the style is added to the enclosing node; xml:id counts only when
            // id is absent or empty.
            QString name = attr(attributes, "id");
            if (name.isEmpty())
                name = attr(attributes, "xml:id");
            setCurrentStyle(property);
            top()->addStyleProperty(property, name, true);
        } else {
            qWarning("Couldn't parse node: %s", qPrintable(localName));
        }
        outcome = NoNode;
    } else if (auto styleUtility = t.styleUtility.constFind(localName);
               styleUtility != t.styleUtility.cend()) {
        // A stop or glyph with no current style is ignored without a warning.
        if (m_currentStyle && !(*styleUtility)(m_currentStyle.get(), attributes, this))
            qWarning("Problem parsing %s", qPrintable(localName));
        outcome = NoNode;
    }
    // Each accepted element adds one entry, even an unknown one, because endElement takes one off
    // every time.
    m_outcomes.append(outcome);
    return true;
}

bool QtSvgHandler::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_outcomes.isEmpty())
        return true;
    const int outcome = m_outcomes.takeLast();
    m_whitespaceModes.removeLast();
    if (!m_colorTagStack.isEmpty()) {
        // A count of 1 means that the element which set the colour is ending, so the colour goes
        // with it. Any higher count just loses the element that ends.
        const int count = m_colorTagStack.takeLast();
        if (count == 1) {
            if (!m_colorStack.isEmpty())
                m_colorStack.removeLast();
        } else {
            m_colorTagStack.append(count - 1);
        }
    }
    // Checked only after the stacks were taken back, since an unknown element pushed onto them as
    // well.
    if (outcome == Unknown)
        return true;
    if (m_inStyle && localName == QLatin1String("style")) {
        // Of the style elements only clipPath ends its style here. A gradient stays current after
        // its end, until a group, graphics, utility or style element replaces or clears it.
        m_inStyle = false;
    } else if (m_currentStyle && localName == QLatin1String("clipPath")) {
        setCurrentStyle(nullptr);
    } else if (QtSvgNode *node = top(); node && node->nodeKind() == NodeKind::Text) {
        // A tspan has no node of its own, so top() is still the text around it and the format
        // popped is the tspan's. At the end of the text element itself its initial format goes,
        // which is why this runs before the node is closed.
        static_cast<QtSvgText *>(node)->popFormat();
    }
    if (outcome == Node)
        m_nodes.removeLast();
    return true;
}

bool QtSvgHandler::characters(const QString &text)
{
    if (m_inStyle) {
        m_selector->addStyleSheet(text);
        return true;
    }
    // Text inside an unknown element is dropped even within a text element. Text in a tspan
    // passes, as that is noted as NoNode.
    if (m_outcomes.isEmpty() || m_outcomes.last() == Unknown)
        return true;
    if (QtSvgNode *node = top(); node && node->nodeKind() == NodeKind::Text)
        static_cast<QtSvgText *>(node)->insertText(text);
    return true;
}

// To be called only while startElement reads an element, since both flags describe the element
// opened last. A child with its own colour in a coloured group finds the counts at 2; they become
// 1 and 1, and the child's end leaves the group's 1.
void QtSvgHandler::pushColor(const QColor &color)
{
    // One colour per element, whichever pass read it last; the enclosing
    // colour's count was raised for this element, which now counts itself,
    // so that each colour ends with the element that set it.
    if (m_colorPushed) {
        m_colorStack.last() = color;
        return;
    }
    if (m_colorTagRaised) {
        --m_colorTagStack.last();
        m_colorTagRaised = false;
    }
    m_colorStack.append(color);
    m_colorTagStack.append(1);
    m_colorPushed = true;
}

// The reader asks for this text when a callback returns false. It is a fixed word; the reason for
// a refusal is in refusal().
QString QtSvgHandler::errorString() const
{
    return QStringLiteral("error");
}

bool QtSvgHandler::fatalError(const QXmlParseException &exception)
{
    qWarning("Fatal error on line %i, column %i: %s", exception.lineNumber(),
             exception.columnNumber(), exception.message().toLocal8Bit().constData());
    return true;
}

bool QtSvgHandler::processingInstruction(const QString &target, const QString &data)
{
    if (target != QLatin1String("xml-stylesheet"))
        return true;
    // The lazy groups stop at the first closing quote, so type="text/css" href="a.css" yields
    // text/css and a.css rather than one long match.
    static const QRegularExpression typePattern(QStringLiteral("type=\"(.+?)\""));
    static const QRegularExpression hrefPattern(QStringLiteral("href=\"(.+?)\""));
    bool isCss = false;
    for (auto it = typePattern.globalMatch(data); it.hasNext();)
        isCss = isCss || it.next().captured(1).toLower() == QLatin1String("text/css");
    if (!isCss)
        return true;
    // Without a match the captured text is empty, which ends the step here. A relative path is
    // resolved against the working directory of the process.
    const QString path = hrefPattern.match(data).captured(1);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        m_selector->addStyleSheet(QString::fromUtf8(file.readAll()));
    // A style sheet that cannot be opened does not stop the reading; the document goes on without
    // its rules.
    return true;
}
