// Presentation attributes, style-sheet rules, paint servers and animation
// elements: what the parser reads into style properties.

#include "qtsvggraphics.h"
#include "qtsvghandler.h"
#include "qtsvgstructurenode.h"
#include "qtsvgstyleselector.h"
#include "qtsvgtinydocument.h"

#include <QFile>
#include <QFileInfo>
#include <QGradient>
#include <QRegularExpression>
#include <QXmlAttributes>
#include <QtDebug>

using namespace QtSvgValues;

namespace {

// A missing attribute and an empty one both give an empty string; has() tells them apart.
QString attr(const QXmlAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}

bool has(const QXmlAttributes &attributes, const char *name)
{
    return attributes.index(QLatin1String(name)) >= 0;
}

bool isScope(const QtSvgNode *node)
{
    // scopeOf() casts to QtSvgStructureNode on the strength of this list, so a kind may be added
    // only if its nodes derive from that class.
    const NodeKind kind = node->nodeKind();
    return kind == NodeKind::Document || kind == NodeKind::Group || kind == NodeKind::Definitions ||
           kind == NodeKind::Switch;
}

const QtSvgStructureNode *scopeOf(const QtSvgNode *node)
{
    // The search begins with the node itself, so a group is its own scope; without a scope up to
    // the root the result is null.
    for (; node; node = node->parent()) {
        if (isScope(node))
            return static_cast<const QtSvgStructureNode *>(node);
    }
    return nullptr;
}

// The property a url(#id) names, seen from the node; text is what follows
// "url".
QtSvgStyleProperty *findReference(const QtSvgNode *node, const QString &text, QString *id)
{
    *id = referenceId(text);
    // The id has been stored by now even if the lookup fails, which lets callers name it in their
    // warning.
    const QtSvgStructureNode *scope = scopeOf(node);
    return scope ? scope->scopedStyle(*id) : nullptr;
}

void warnUnresolved(const QString &id)
{
    qWarning("Couldn't resolve property: %s", id.toLocal8Bit().constData());
}

QString nodeId(const QXmlAttributes &attributes)
{
    return attr(attributes, "id");
}

void readFill(QtSvgNode *node, const QXmlAttributes &w, QtSvgHandler *handler)
{
    const QString fill = attr(w, "fill").trimmed();
    if (fill.isEmpty())
        return;
    // mid(3) cuts off "url", so that for url(#a) the text "(#a)" is looked up. The property found
    // is shared with the node, not copied.
    if (fill.startsWith(QLatin1String("url"))) {
        QString id;
        if (QtSvgStyleProperty *property = findReference(node, fill.mid(3), &id))
            node->addStyleProperty(property, nodeId(w));
        else
            warnUnresolved(id);
    } else if (fill == QLatin1String("none")) {
        // "none" is stored as a property of its own, unlike an empty fill, which adds nothing to
        // the node.
        node->addStyleProperty(new QtSvgFillStyle(Qt::NoBrush), nodeId(w));
    } else {
        QColor color;
        if (readColorWithOpacity(fill, attr(w, "fill-opacity"), color, handler->colorStack()))
            node->addStyleProperty(new QtSvgFillStyle(color), nodeId(w));
    }
}

// The reading of a stroke that follows its paint; false when a zero width
// turned the line off.
bool readPenDetails(QPen &pen, const QXmlAttributes &w)
{
    const QString width = attr(w, "stroke-width");
    if (!width.isEmpty()) {
        LengthUnit unit = Px;
        const double value = readLength(width, unit);
        // A width of zero ends the reading here: join, cap, dashes and miter limit do not matter
        // for a line that is not drawn.
        if (value == 0) {
            pen.setStyle(Qt::NoPen);
            return false;
        }
        pen.setWidthF(value);
    }
    // A missing or unknown keyword keeps the join the pen came with, which may be inherited; the
    // cap below works alike.
    const QString join = attr(w, "stroke-linejoin");
    if (join == QLatin1String("miter"))
        pen.setJoinStyle(Qt::SvgMiterJoin);
    else if (join == QLatin1String("round"))
        pen.setJoinStyle(Qt::RoundJoin);
    else if (join == QLatin1String("bevel"))
        pen.setJoinStyle(Qt::BevelJoin);
    const QString cap = attr(w, "stroke-linecap");
    if (cap == QLatin1String("butt"))
        pen.setCapStyle(Qt::FlatCap);
    else if (cap == QLatin1String("round"))
        pen.setCapStyle(Qt::RoundCap);
    else if (cap == QLatin1String("square"))
        pen.setCapStyle(Qt::SquareCap);
    const QString dashes = attr(w, "stroke-dasharray");
    if (!dashes.isEmpty()) {
        const QChar *cursor = dashes.constData();
        QList<double> pattern = readNumberList(cursor, cursor + dashes.size());
        double sum = 0;
        bool usable = true;
        // QPen measures dashes in pen widths, so each length is divided by the width read above:
        // "4,6" at width 2 becomes 2 and 3. A zero width cannot divide and leaves the lengths as
        // they are. The sum is taken before the division.
        for (double &length : pattern) {
            usable = usable && length >= 0 && std::isfinite(length);
            sum += length;
            if (pen.widthF() != 0)
                length /= pen.widthF();
        }
        // A pattern with nothing to repeat would never end a dash; an odd
        // count repeats once, as the dash array defines.
        if (usable && sum > 0) {
            // With three lengths, 5 3 2 becomes 5 3 2 5 3 2, as QPen expects an even number of
            // entries.
            if (pattern.size() % 2)
                pattern += pattern;
            pen.setDashPattern(pattern);
        }
    }
    const QString miter = attr(w, "stroke-miterlimit");
    if (!miter.isEmpty())
        pen.setMiterLimit(toDouble(miter));
    return true;
}

// Sets the pen's paint from stroke; false when there is no stroke to read.
void readPenPaint(QPen &pen, const QtSvgNode *node, const QString &stroke, const QXmlAttributes &w,
                  QtSvgHandler *handler)
{
    if (stroke.startsWith(QLatin1String("url"))) {
        if (!scopeOf(node)) {
            qDebug("QtSvgHandler::parsePen no parent group?");
        } else {
            QString id;
            // Gradients and solid colours can paint a stroke; a property of another kind, or none
            // at all, leaves the pen's brush as it was. QBrush takes a copy of the gradient.
            QtSvgStyleProperty *property = findReference(node, stroke.mid(3), &id);
            if (property && property->styleKind() == StyleKind::Gradient)
                pen.setBrush(QBrush(*static_cast<QtSvgGradientStyle *>(property)->qgradient()));
            else if (property && property->styleKind() == StyleKind::SolidColor)
                pen.setColor(static_cast<QtSvgSolidColorStyle *>(property)->color());
        }
    } else {
        QColor color;
        if (readColorWithOpacity(stroke, attr(w, "stroke-opacity"), color, handler->colorStack()))
            pen.setColor(color);
    }
    // Reached on every path, so the line is turned on even if the paint could not be read and the
    // earlier one remains.
    pen.setStyle(Qt::SolidLine);
}

void readStroke(QtSvgNode *node, const QXmlAttributes &w, QtSvgHandler *handler)
{
    // One of these four has to be present for the node to get a stroke of its own; dash array,
    // miter limit and stroke opacity are read only alongside them.
    if (!has(w, "stroke") && !has(w, "stroke-width") && !has(w, "stroke-linecap") &&
        !has(w, "stroke-linejoin"))
        return;
    const QString stroke = attr(w, "stroke");
    if (stroke == QLatin1String("none")) {
        // The default pen has the style NoPen, so storing it switches the stroke off.
        node->addStyleProperty(new QtSvgStrokeStyle(QtSvgAttributes::defaultPen()), nodeId(w));
        return;
    }
    // Starting from the inherited pen lets a node that gives only stroke-width keep the colour and
    // dashes of its parent. The cast relies on the lookup by kind, and null means that nothing was
    // inherited.
    auto *inherited = static_cast<QtSvgStrokeStyle *>(node->inheritedStyle(StyleKind::Stroke));
    QPen pen = inherited ? inherited->pen() : QtSvgAttributes::defaultPen();
    if (!stroke.isEmpty())
        readPenPaint(pen, node, stroke, w, handler);
    // Has to follow the paint: readPenPaint() sets SolidLine, which would undo both the NoPen of a
    // zero width and the custom dash style that setDashPattern() switches on.
    readPenDetails(pen, w);
    node->addStyleProperty(new QtSvgStrokeStyle(pen), nodeId(w));
}

bool fontFromAttributes(const QXmlAttributes &w, QFont &font)
{
    // False means that the font was not touched. With any of the four present the result is true,
    // even if no value could be used.
    if (!has(w, "font-family") && !has(w, "font-size") && !has(w, "font-style") &&
        !has(w, "font-weight"))
        return false;
    const QString family = attr(w, "font-family");
    if (!family.isEmpty())
        font.setFamilies({family.trimmed()});
    const QString size = attr(w, "font-size");
    if (!size.isEmpty()) {
        LengthUnit unit = Px;
        // The fraction is dropped when the size is set, so 12.7 gives 12 pixels.
        const double value = readLength(size, unit);
        // Qt refuses sizes below one pixel with a warning of its own.
        if (value >= 1 && value < 1e6)
            font.setPixelSize(int(value));
    }
    const QString style = attr(w, "font-style");
    if (style == QLatin1String("normal"))
        font.setStyle(QFont::StyleNormal);
    else if (style == QLatin1String("italic"))
        font.setStyle(QFont::StyleItalic);
    else if (style == QLatin1String("oblique"))
        font.setStyle(QFont::StyleOblique);
    const QString weight = attr(w, "font-weight");
    bool isNumber = false;
    // A keyword such as "bold" fails the conversion and is compared by name further down; an empty
    // weight matches nothing and changes nothing.
    const int number = weight.toInt(&isNumber);
    if (isNumber) {
        // Neighbouring hundreds share one Qt weight, so 300 ends up as Normal just like 400. Other
        // numbers, such as 450, keep the weight the font already has.
        switch (number) {
        case 100:
        case 200:
            font.setWeight(QFont::Light);
            break;
        case 300:
        case 400:
            font.setWeight(QFont::Normal);
            break;
        case 500:
        case 600:
            font.setWeight(QFont::DemiBold);
            break;
        case 700:
        case 800:
            font.setWeight(QFont::Bold);
            break;
        case 900:
            font.setWeight(QFont::Black);
            break;
        default:
            break;
        }
    } else if (weight == QLatin1String("normal")) {
        font.setWeight(QFont::Normal);
    } else if (weight == QLatin1String("bold")) {
        font.setWeight(QFont::Bold);
    } else if (weight == QLatin1String("bolder")) {
        font.setWeight(QFont::DemiBold);
    } else if (weight == QLatin1String("lighter")) {
        font.setWeight(QFont::Light);
    }
    return true;
}

void readFont(QtSvgNode *node, const QXmlAttributes &w)
{
    auto *inherited = static_cast<QtSvgFontStyle *>(node->inheritedStyle(StyleKind::Font));
    // A copy of the inherited font, so attributes that are not given keep the parent's values.
    QFont font = inherited ? inherited->qfont() : QFont();
    if (!fontFromAttributes(w, font))
        return;
    // A font without a family is looked up under the node's own id. An SVG font of that name in
    // the document is preferred to a system font.
    QString family = font.family();
    if (family.isEmpty())
        family = nodeId(w);
    QtSvgTinyDocument *document = node->ownerDocument();
    QtSvgFont *svgFont = family.isEmpty() || !document ? nullptr : document->findSvgFont(family);
    QtSvgFontStyle *style = nullptr;
    if (svgFont) {
        style = new QtSvgFontStyle(svgFont, document);
        style->setQFont(font);
        // QFont reports a pixel size of -1 when its size was set in points; the point size then
        // takes its place.
        style->setPointSize(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF());
    } else {
        style = new QtSvgFontStyle(font, document);
    }
    const QString anchor = attr(w, "text-anchor");
    if (!anchor.isEmpty())
        style->setTextAnchor(anchor);
    node->addStyleProperty(style, nodeId(w));
}

void readTransformAttribute(QtSvgNode *node, const QXmlAttributes &attributes)
{
    const QTransform transform = readTransformList(attr(attributes, "transform").trimmed());
    // An identity, which leaves the drawing unchanged, is not stored.
    if (!transform.isIdentity())
        node->addStyleProperty(new QtSvgTransformStyle(transform), nodeId(attributes));
}

void readVisibility(QtSvgNode *node, const QXmlAttributes &w)
{
    const QString visibility = attr(w, "visibility");
    // Visibility is settled at this moment and not looked up later, so the parent's own value has
    // to be set before its children are read. Values other than "hidden" and "collapse", unknown
    // ones included, make the node visible.
    if (!has(w, "visibility") || visibility == QLatin1String("inherit"))
        node->setVisible(node->parent() ? node->parent()->isVisible() : true);
    else if (visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse"))
        node->setVisible(false);
    else
        node->setVisible(true);
}

void readOpacity(QtSvgNode *node, const QXmlAttributes &w)
{
    bool ok = false;
    // Text that is no number, and so also a missing attribute, adds no property.
    const double opacity = attr(w, "opacity").trimmed().toDouble(&ok);
    if (ok)
        node->addStyleProperty(new QtSvgOpacityStyle(opacity), nodeId(w));
}

void readClipPath(QtSvgNode *node, const QXmlAttributes &w)
{
    const QString clip = attr(w, "clip-path").trimmed();
    // Other values, such as "none" or an empty one, leave the node without a clip property of its
    // own.
    if (!clip.startsWith(QLatin1String("url")))
        return;
    QString id;
    if (QtSvgStyleProperty *property = findReference(node, clip.mid(3), &id))
        node->addStyleProperty(property, nodeId(w));
    else
        warnUnresolved(id);
}

bool textBrushFromAttributes(const QXmlAttributes &w, const QtSvgNode *node, QBrush &brush,
                             QtSvgHandler *handler)
{
    // The result tells whether a fill attribute was present, not whether the brush changed: an
    // unresolved reference or unreadable colour returns true with the caller's brush intact.
    if (!has(w, "fill") && !has(w, "fill-opacity"))
        return false;
    const QString fill = attr(w, "fill").trimmed();
    if (fill.startsWith(QLatin1String("url"))) {
        QString id;
        QtSvgStyleProperty *property = findReference(node, fill.mid(3), &id);
        // Clip merely stands for "nothing found" here; no branch below accepts it, so both cases
        // end in the warning.
        const StyleKind kind = property ? property->styleKind() : StyleKind::Clip;
        if (property && kind == StyleKind::Fill)
            brush = static_cast<QtSvgFillStyle *>(property)->brush();
        else if (property && kind == StyleKind::SolidColor)
            brush = QBrush(static_cast<QtSvgSolidColorStyle *>(property)->color());
        else if (property && kind == StyleKind::Gradient)
            brush = QBrush(*static_cast<QtSvgGradientStyle *>(property)->qgradient());
        else
            warnUnresolved(id);
    } else if (fill == QLatin1String("none")) {
        brush = Qt::NoBrush;
    } else {
        QColor color;
        if (readColorWithOpacity(fill, attr(w, "fill-opacity"), color, handler->colorStack()))
            brush = QBrush(color);
    }
    return true;
}

void textPenFromAttributes(QPen &pen, const QtSvgNode *node, const QXmlAttributes &w,
                           QtSvgHandler *handler)
{
    if (!has(w, "stroke") && !has(w, "stroke-width"))
        return;
    const QString stroke = attr(w, "stroke");
    // Sets the style on the caller's pen and skips the details, which could otherwise alter it
    // again.
    if (stroke == QLatin1String("none")) {
        pen.setStyle(Qt::NoPen);
        return;
    }
    // Paint before details, for the same reason as in readStroke(): the paint resets the line
    // style.
    readPenPaint(pen, node, stroke, w, handler);
    readPenDetails(pen, w);
}

QXmlAttributes withStyleDeclarations(const QXmlAttributes &attributes)
{
    // Works on a copy, so the caller's attributes stay as they were read and can still be used
    // without the style declarations.
    QXmlAttributes w = attributes;
    const QString style = attr(attributes, "style");
    if (!style.isEmpty())
        QtSvgStyleSelector::readStyleAttribute(style, w);
    return w;
}

// ---- gradients

void readGradientCommon(QtSvgNode *parent, const QXmlAttributes &attributes,
                        QtSvgGradientStyle *gradient, QtSvgHandler *handler)
{
    QTransform inheritedMatrix;
    const QString link = attr(attributes, "xlink:href");
    if (!link.isEmpty()) {
        QtSvgStyleProperty *property = parent ? parent->namedStyle(link) : nullptr;
        if (property && property->styleKind() == StyleKind::Gradient) {
            auto *other = static_cast<QtSvgGradientStyle *>(property);
            // If the linked gradient itself refers to another one for its stops, that link is
            // taken over: with a linked to b and b to c, a is linked to c directly. Otherwise the
            // stops are copied now.
            if (!other->stopLink().isEmpty())
                gradient->setStopLink(other->stopLink(), handler->document());
            else
                gradient->qgradient()->setStops(other->qgradient()->stops());
            inheritedMatrix = other->matrix();
        } else {
            // The target is unknown at this point, for instance because it is defined further
            // down, so its name is kept together with the document.
            gradient->setStopLink(link, handler->document());
        }
    }
    // A gradientTransform of its own replaces the linked gradient's matrix; the two are not
    // multiplied.
    const QString transform = attr(attributes, "gradientTransform");
    if (!transform.isEmpty())
        gradient->setMatrix(readTransformList(transform));
    else if (!inheritedMatrix.isIdentity())
        gradient->setMatrix(inheritedMatrix);
    // Without a known keyword the spread stays as constructed, which is PadSpread in Qt. It is not
    // taken over from a linked gradient.
    const QString spread = attr(attributes, "spreadMethod");
    if (spread == QLatin1String("pad"))
        gradient->qgradient()->setSpread(QGradient::PadSpread);
    else if (spread == QLatin1String("reflect"))
        gradient->qgradient()->setSpread(QGradient::ReflectSpread);
    else if (spread == QLatin1String("repeat"))
        gradient->qgradient()->setSpread(QGradient::RepeatSpread);
}

double numberOr(const QXmlAttributes &attributes, const char *name, double fallback)
{
    // The fallback covers a missing and an empty attribute, but not text that fails to be a
    // number.
    const QString text = attr(attributes, name);
    return text.isEmpty() ? fallback : toDouble(text);
}

// ---- animations

struct Timing
{
    // Both times are in milliseconds, and end is a point in time, not the duration.
    int begin = 0;
    int end = 0;
};

Timing readTiming(const QXmlAttributes &attributes)
{
    QString begin = attr(attributes, "begin").trimmed();
    double beginUnit = 1000;
    // "ms" has to be tested before "s", since it ends in the same letter. A begin without a unit
    // counts as seconds.
    if (begin.endsWith(QLatin1String("ms"))) {
        begin.chop(2);
        beginUnit = 1;
    } else if (begin.endsWith(QLatin1String("s"))) {
        begin.chop(1);
    }
    QString dur = attr(attributes, "dur").trimmed();
    // A dur without a unit follows begin: after begin="500ms" a dur of 200 means 200 ms, while
    // after begin="1s" it would mean 200 seconds.
    double durUnit = beginUnit;
    if (dur.endsWith(QLatin1String("ms"))) {
        dur.chop(2);
        durUnit = 1;
    } else if (dur.endsWith(QLatin1String("s"))) {
        dur.chop(1);
        durUnit = 1000;
    }
    // Times beyond the int range of milliseconds are held at its edge.
    const auto millis = [](double value) {
        return int(std::clamp(value, -1e9, 1e9));
    };
    Timing timing;
    timing.begin = millis(toDouble(begin) * beginUnit);
    // Added up as double and limited afterwards, so the sum cannot overflow an int. begin="500ms"
    // with dur="2s" gives 500 and 2500.
    timing.end = millis(double(timing.begin) + toDouble(dur) * durUnit);
    return timing;
}

double readRepeatCount(const QXmlAttributes &attributes)
{
    const QString count = attr(attributes, "repeatCount");
    // -1 marks an animation that repeats without end.
    return count == QLatin1String("indefinite") ? -1 : toDouble(count);
}

void addAnimation(QtSvgNode *parent, QtSvgStyleProperty *animation,
                  const QXmlAttributes &attributes, int end, QtSvgHandler *handler)
{
    // The parent must exist, whereas a missing document is tolerated. Besides storing the
    // property, this marks the document as animated and reports the end time to the handler.
    parent->addStyleProperty(animation, nodeId(attributes));
    if (QtSvgTinyDocument *document = handler->document())
        document->setAnimated(true);
    handler->raiseAnimationEnd(end);
}

QList<double> paddedNumbers(QStringView text, const QChar *&cursor, const QChar *end)
{
    Q_UNUSED(text);
    // The cursor is moved by reference to where the list stopped, and the result is filled up with
    // zeros to at least three numbers: "10,20" gives 10, 20, 0. Longer lists are not cut.
    QList<double> numbers = readNumberList(cursor, end);
    while (numbers.size() < 3)
        numbers.append(0);
    return numbers;
}

} // namespace

namespace QtSvgAttributes {

QPen &defaultPen()
{
    // One pen shared by all callers and returned as a reference: copy it before changing anything,
    // or each later default changes too. Its NoPen style means no stroke until a paint turns the
    // line on.
    static QPen pen(QBrush(Qt::black), 1, Qt::NoPen, Qt::FlatCap, Qt::SvgMiterJoin);
    return pen;
}

int whitespaceMode(const QXmlAttributes &attributes, int enclosing)
{
    // The result is 1 for preserve and 0 for default; without the attribute the enclosing
    // element's mode goes on. An invalid value is reported and then counts as default, not as the
    // enclosing mode.
    if (!has(attributes, "xml:space"))
        return enclosing;
    const QString value = attr(attributes, "xml:space");
    if (value == QLatin1String("preserve"))
        return 1;
    if (value != QLatin1String("default"))
        qWarning("\"%s\" is an invalid value for attribute xml:space. Valid values are "
                 "\"preserve\" and \"default\".",
                 qPrintable(value));
    return 0;
}

void readCoreAttributes(QtSvgNode *node, const QXmlAttributes &attributes)
{
    QString id = attr(attributes, "id");
    // xml:id counts only if id is missing or empty.
    if (id.isEmpty())
        id = attr(attributes, "xml:id");
    node->setId(id);
    node->setClassName(attr(attributes, "class"));
    const auto list = [&](const char *name) {
        // Empty parts are dropped, so "a,,b" gives two entries and a missing attribute an empty
        // list.
        return attr(attributes, name).split(QLatin1Char(','), Qt::SkipEmptyParts);
    };
    node->setRequiredFeatures(list("requiredFeatures"));
    node->setRequiredExtensions(list("requiredExtensions"));
    node->setSystemLanguages(list("systemLanguage"));
    node->setRequiredFormats(list("requiredFormats"));
    node->setRequiredFonts(list("requiredFonts"));
}

void applyPresentationAttributes(QtSvgNode *node, const QXmlAttributes &attributes,
                                 QtSvgHandler *handler)
{
    // A node without a parent, such as the root, gets no presentation properties here.
    if (!node->parent())
        return;
    const QXmlAttributes w = withStyleDeclarations(attributes);
    // The colour has to be pushed before fill and stroke are read, because they resolve their own
    // colours against the handler's colour stack.
    const QString colorText = attr(w, "color");
    if (!colorText.isEmpty()) {
        QColor color;
        if (readColorWithOpacity(colorText, attr(w, "color-opacity"), color, handler->colorStack()))
            handler->pushColor(color);
    }
    readFill(node, w, handler);
    readStroke(node, w, handler);
    readFont(node, w);
    readTransformAttribute(node, w);
    readVisibility(node, w);
    readOpacity(node, w);
    readClipPath(node, w);
}

void applyStyleSheetRules(QtSvgNode *node, QtSvgHandler *handler)
{
    // Starts empty, so that just the declarations of matching rules are applied here, not the
    // attributes of the element itself.
    QXmlAttributes declarations;
    handler->selector()->appendMatchingDeclarations(node, declarations);
    if (declarations.count() == 0) {
        // What no declaration leaves: the parent's visibility.
        if (node->parent())
            readVisibility(node, declarations);
        return;
    }
    applyPresentationAttributes(node, declarations, handler);
}

void readTextFormat(QtSvgText *text, const QXmlAttributes &attributes, bool initial,
                    QtSvgHandler *handler)
{
    const QString length = attr(attributes, "textLength");
    if (!length.isEmpty())
        text->setTextLength(toDouble(length));
    if (attr(attributes, "lengthAdjust") == QLatin1String("spacingAndGlyphs"))
        text->setSpacingAndGlyphs(true);
    const QXmlAttributes w = withStyleDeclarations(attributes);

    auto *inherited = static_cast<QtSvgFontStyle *>(text->inheritedStyle(StyleKind::Font));
    const QString family = attr(w, "font-family");
    QtSvgTinyDocument *document = text->ownerDocument();
    // An SVG font, inherited or named here, is handled through style properties on the node, and
    // no character format is inserted. Rules are applied first and the element's own attributes
    // after them.
    if ((inherited && inherited->svgFont()) ||
        (!inherited && !family.isEmpty() && document && document->findSvgFont(family))) {
        applyStyleSheetRules(text, handler);
        applyPresentationAttributes(text, w, handler);
        return;
    }

    QTextCharFormat format;
    QFont font;
    QBrush brush(Qt::black);
    QString anchor = attr(w, "text-anchor");
    // The text element starts from inherited styles, a span from the format on top of the text's
    // stack, so that whatever the span does not set carries on.
    if (initial) {
        if (inherited) {
            font = inherited->qfont();
            if (anchor.isEmpty())
                anchor = inherited->textAnchor();
        }
    } else {
        const QTextCharFormat current = text->topFormat();
        font = current.font();
        brush = current.foreground();
    }
    // The call stands before the "or" on purpose: it has to read the attributes into the font in
    // the initial case too. A span without font attributes leaves the font out of its format.
    if (fontFromAttributes(w, font) || initial) {
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        if (font.pixelSize() > 0)
            format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
    }
    // The brush is settled in steps, each overriding the one before: black, then the inherited
    // fill, then the element's own attributes.
    if (initial) {
        if (auto *fill = static_cast<QtSvgFillStyle *>(text->inheritedStyle(StyleKind::Fill)))
            brush = fill->brush();
    }
    // An initial format gets its foreground in any case. A span sets one only if it has a fill
    // attribute that leaves a real brush, so fill="none" on a span puts no foreground into the
    // format.
    const bool brushRead = textBrushFromAttributes(w, text, brush, handler);
    if (initial || (brushRead && brush.style() != Qt::NoBrush))
        format.setForeground(brush);
    // Starting with NoPen means that an outline appears only if the stroke attributes turn the
    // line on.
    QPen outline(Qt::NoPen);
    textPenFromAttributes(outline, text, w, handler);
    if (outline.style() != Qt::NoPen)
        format.setTextOutline(outline);
    // Alignment belongs to the whole text, so a span cannot change it. A missing anchor, "start"
    // and unknown values all align left.
    if (initial) {
        if (anchor == QLatin1String("middle"))
            text->setTextAlignment(QtSvgText::Centred);
        else if (anchor == QLatin1String("end"))
            text->setTextAlignment(QtSvgText::Right);
        else
            text->setTextAlignment(QtSvgText::Left);
    }
    readTransformAttribute(text, attributes);
    text->insertFormat(format);
}

bool readTspan(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    // A span outside a text element is ignored without being reported as an error. The check also
    // makes the cast below valid.
    if (!parent || parent->nodeKind() != NodeKind::Text)
        return true;
    auto *text = static_cast<QtSvgText *>(parent);
    applyStyleSheetRules(text, handler);
    readTextFormat(text, attributes, false, handler);
    return true;
}

bool readStyleElement(QtSvgNode *, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    // The comparison ignores case; without a type of text/css the handler is not switched to
    // reading style content.
    if (attr(attributes, "type").toLower() == QLatin1String("text/css"))
        handler->setInStyle(true);
    return true;
}

bool addClipOutline(const QString &element, QtSvgStyleProperty *current,
                    const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    // False says that no clip path is being built, so the element was not used here.
    if (!current || current->styleKind() != StyleKind::Clip)
        return false;
    QPainterPath outline;
    if (element == QLatin1String("path")) {
        outline = pathFromAttributes(attributes);
    } else if (element == QLatin1String("circle")) {
        outline.addEllipse(circleBounds(attributes));
    } else if (element == QLatin1String("ellipse")) {
        outline.addEllipse(ellipseBounds(attributes));
    } else if (element == QLatin1String("polygon")) {
        outline.addPolygon(readPoints(attributes));
        // addPolygon() leaves its subpath open, even though an SVG polygon is a closed shape.
        outline.closeSubpath();
    } else if (element == QLatin1String("rect")) {
        double rx = 0;
        double ry = 0;
        const QRectF rect = rectGeometry(attributes, rx, ry, handler->defaultUnit());
        // With RelativeSize the radii are percentages of half the width and height, so
        // rectGeometry() has to supply them in that form.
        outline.addRoundedRect(rect, rx, ry, Qt::RelativeSize);
    }
    static_cast<QtSvgClipStyle *>(current)->addPath(outline);
    return true;
}

QtSvgStyleProperty *makeLinearGradient(QtSvgNode *parent, const QXmlAttributes &attributes,
                                       QtSvgHandler *handler)
{
    const double x1 = toDouble(attr(attributes, "x1"));
    const double y1 = toDouble(attr(attributes, "y1"));
    double x2 = toDouble(attr(attributes, "x2"));
    double y2 = toDouble(attr(attributes, "y2"));
    bool boundingBox = true;
    if (x2 == 0 && y2 == 0) {
        x2 = 1;
        y2 = 1;
    } else {
        // Everything but userSpaceOnUse, a missing attribute included, makes the coordinates
        // relative to the bounding box of the painted shape.
        boundingBox = attr(attributes, "gradientUnits") != QLatin1String("userSpaceOnUse");
    }
    auto *gradient = new QtSvgGradientStyle(new QLinearGradient(x1, y1, x2, y2), boundingBox);
    readGradientCommon(parent, attributes, gradient, handler);
    return gradient;
}

QtSvgStyleProperty *makeRadialGradient(QtSvgNode *parent, const QXmlAttributes &attributes,
                                       QtSvgHandler *handler)
{
    const double cx = numberOr(attributes, "cx", 0.5);
    const double cy = numberOr(attributes, "cy", 0.5);
    const double r = numberOr(attributes, "r", 0.5);
    // The focus falls back to the centre just read, not to 0.5: with cx="0.3" and no fx, the focal
    // point lies at 0.3 as well. The order of these lines therefore matters.
    const double fx = numberOr(attributes, "fx", cx);
    const double fy = numberOr(attributes, "fy", cy);
    const bool boundingBox = attr(attributes, "gradientUnits") != QLatin1String("userSpaceOnUse");
    auto *gradient = new QtSvgGradientStyle(
        new QRadialGradient(QPointF(cx, cy), r, QPointF(fx, fy)), boundingBox);
    readGradientCommon(parent, attributes, gradient, handler);
    return gradient;
}

QtSvgStyleProperty *makeSolidColor(QtSvgNode *, const QXmlAttributes &attributes,
                                   QtSvgHandler *handler)
{
    // solid-opacity takes precedence, and plain opacity is used only when it is missing or empty.
    QString opacity = attr(attributes, "solid-opacity");
    if (opacity.isEmpty())
        opacity = attr(attributes, "opacity");
    QColor color;
    // Without a readable colour there is no property, and the caller gets null.
    if (!readColorWithOpacity(attr(attributes, "solid-color"), opacity, color,
                              handler->colorStack()))
        return nullptr;
    return new QtSvgSolidColorStyle(color);
}

bool readStop(QtSvgStyleProperty *current, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    // A stop needs a gradient as the current property; false tells that it had nowhere to go.
    if (!current || current->styleKind() != StyleKind::Gradient)
        return false;
    auto *gradient = static_cast<QtSvgGradientStyle *>(current);
    QString id = attr(attributes, "id");
    if (id.isEmpty())
        id = attr(attributes, "xml:id");
    // A stop is no node of the tree. This temporary one lends its id and class to the selector, so
    // that style-sheet rules can match it, and is gone when the function returns.
    QtSvgAnimation carrier;
    carrier.setId(id);
    carrier.setClassName(attr(attributes, "class"));
    QXmlAttributes list = withStyleDeclarations(attributes);
    handler->selector()->appendMatchingDeclarations(&carrier, list);

    LengthUnit unit = Px;
    // "25%" is read as 25 with the unit Percent and becomes 0.25; a plain 0.25 stays as it is.
    // QGradient accepts positions from 0 to 1.
    double offset = readLength(attr(list, "offset"), unit);
    if (unit == Percent)
        offset /= 100;
    QColor color;
    if (readColorWithOpacity(attr(list, "stop-color"), attr(list, "stop-opacity"), color,
                             handler->colorStack())) {
        gradient->qgradient()->setColorAt(offset, color);
    } else {
        // An unreadable stop colour still takes its place as an invalid QColor, and its offset is
        // noted as one that depends on the current colour.
        gradient->qgradient()->setColorAt(offset, QColor());
        gradient->addCurrentColorStop(offset);
    }
    return true;
}

bool readAnimateColor(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler)
{
    QList<QColor> colors;
    const QString values = attr(attributes, "values");
    // Unreadable entries become invalid colours instead of being left out, so the other colours
    // keep their places in the sequence.
    const auto colorOf = [&](const QString &text) {
        QColor color;
        if (!readColor(text, color, handler->colorStack()))
            color = QColor();
        return color;
    };
    // from and to are looked at only if there is no values list; both then always give exactly two
    // colours.
    if (values.isEmpty()) {
        colors << colorOf(attr(attributes, "from")) << colorOf(attr(attributes, "to"));
    } else {
        for (const QString &part : values.split(QLatin1Char(';')))
            colors << colorOf(part);
    }
    const Timing timing = readTiming(attributes);
    auto *animation = new QtSvgAnimateColor(timing.begin, timing.end);
    // The flag is true when the fill is animated and false for any other attribute name.
    animation->setArgs(attr(attributes, "attributeName") == QLatin1String("fill"), colors);
    // On an animation element "fill" says what happens after the end, and has nothing to do with
    // paint.
    animation->setFreeze(attr(attributes, "fill") == QLatin1String("freeze"));
    animation->setRepeatCount(readRepeatCount(attributes));
    addAnimation(parent, animation, attributes, timing.end, handler);
    return true;
}

bool readAnimateTransform(QtSvgNode *parent, const QXmlAttributes &attributes,
                          QtSvgHandler *handler)
{
    QList<double> numbers;
    const QString values = attr(attributes, "values");
    if (values.isEmpty()) {
        // Each end point takes at least three places in the flat list, and a missing one is filled
        // with zeros, so the numbers of "to" follow behind those of "from".
        for (const char *name : {"from", "to"}) {
            const QString text = attr(attributes, name);
            const QChar *cursor = text.constData();
            numbers += paddedNumbers(text, cursor, cursor + text.size());
        }
    } else {
        const QChar *cursor = values.constData();
        const QChar *end = cursor + values.size();
        // Each round reads one group: "0,0;10,20" gives 0, 0, 0, 10, 20, 0. The step at the end
        // skips the separator that stopped the list and also guarantees progress on unreadable
        // characters. A trailing ";" therefore adds no further group.
        while (cursor < end) {
            numbers += paddedNumbers(values, cursor, end);
            if (cursor < end)
                ++cursor;
        }
    }
    const Timing timing = readTiming(attributes);
    static const QHash<QString, int> types = {
        {QStringLiteral("translate"), QtSvgAnimateTransform::Translate},
        {QStringLiteral("scale"), QtSvgAnimateTransform::Scale},
        {QStringLiteral("rotate"), QtSvgAnimateTransform::Rotate},
        {QStringLiteral("skewX"), QtSvgAnimateTransform::SkewX},
        {QStringLiteral("skewY"), QtSvgAnimateTransform::SkewY}};
    const int type = types.value(attr(attributes, "type"), QtSvgAnimateTransform::Empty);
    // An unknown or missing type is refused before anything is allocated or added to the parent.
    if (type == QtSvgAnimateTransform::Empty)
        return false;
    auto *animation = new QtSvgAnimateTransform(timing.begin, timing.end);
    animation->setArgs(type, numbers);
    animation->setFreeze(attr(attributes, "fill") == QLatin1String("freeze"));
    animation->setRepeatCount(readRepeatCount(attributes));
    // Added last, when the arguments, freeze flag and repeat count are all in place.
    addAnimation(parent, animation, attributes, timing.end, handler);
    return true;
}

} // namespace QtSvgAttributes
