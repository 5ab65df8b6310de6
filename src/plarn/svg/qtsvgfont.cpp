/*
 * Keeps glyphs in a table indexed by UTF-16 code unit, and draws and measures text with them. The
 * element readers fill it: readFont makes a font inside a style property, and the other readers
 * reach that font through the property they are handed. A lookup tries the table, then the
 * report's font provider, then slot 0. Outlines and advances stay in font units, and draw() and
 * boundingRect() convert them by size over units per em.
 */
#include "qtsvgfont.h"

#include "plabstractfont.h"
#include "plabstractfontprovider.h"
#include "qtsvgstyle.h"
#include "qtsvgtinydocument.h"
#include "qtsvgvalues.h"

#include <QFont>
#include <QPainter>
#include <QXmlAttributes>

#include <algorithm>

QtSvgFont::QtSvgFont(double horizAdvX, PLAbstractFont *reportFont)
    : m_horizAdvX(horizAdvX)
    , m_glyphs(new QtSvgGlyph *[SmallTableSize]())
{
    if (reportFont) {
        m_familyName = reportFont->getFontFamily();
        // A report font without units-per-em arrives as 0.
        setUnitsPerEm(reportFont->getUnitsPerEm());
        m_horizAdvX = reportFont->getHorizAdvX();
    }
}

QtSvgFont::~QtSvgFont()
{
    // m_extended is the only record of the table's length, so it must change together with
    // m_glyphs. Empty slots are null, which delete accepts.
    const int size = m_extended ? FullTableSize : SmallTableSize;
    for (int i = 0; i < size; ++i)
        delete m_glyphs[i];
    delete[] m_glyphs;
}

void QtSvgFont::setUnitsPerEm(double unitsPerEm)
{
    m_unitsPerEm = unitsPerEm > 0 ? unitsPerEm : 1000;
}

void QtSvgFont::growFor(unsigned short code)
{
    // Code 1023 still fits the small table, 1024 makes it grow. That happens at most once, as
    // 65536 slots cover every unsigned short.
    if (m_extended || code < SmallTableSize)
        return;
    auto **table = new QtSvgGlyph *[FullTableSize]();
    std::copy(m_glyphs, m_glyphs + SmallTableSize, table);
    delete[] m_glyphs;
    m_glyphs = table;
    m_extended = true;
}

void QtSvgFont::addGlyph(unsigned short code, const QPainterPath &outline, double horizAdvX)
{
    growFor(code);
    QtSvgGlyph *&glyph = m_glyphs[code];
    // A second glyph for the same code replaces the first, and pointers to the old one dangle from
    // here on.
    delete glyph;
    glyph = new QtSvgGlyph{code, horizAdvX == -1 ? m_horizAdvX : horizAdvX, outline};
}

QtSvgGlyph *QtSvgFont::glyph(unsigned short code, PLAbstractFontProvider *provider)
{
    // Even a mere lookup has to grow the table first, or a code of 1024 and above would index past
    // its end.
    growFor(code);
    if (QtSvgGlyph *known = m_glyphs[code])
        return known;
    if (!provider)
        return nullptr;
    PLAbstractFont *font = provider->getFont(m_familyName);
    // Nothing is stored for a failed lookup, so the provider is asked again next time.
    if (!font || !font->glyphExists(code))
        return nullptr;
    const double advance = font->getGlyphHorizAdvX(code);
    QPainterPath outline;
    QtSvgValues::readPathData(font->getGlyphPath(code), outline);
    addGlyph(code, outline, advance);
    return m_glyphs[code];
}

QtSvgGlyph *QtSvgFont::glyphOrMissing(unsigned short code, PLAbstractFontProvider *provider)
{
    if (QtSvgGlyph *found = glyph(code, provider))
        return found;
    // Slot 0 holds the glyph read without a unicode attribute. The result can still be null, and
    // the callers then skip the character without advancing.
    return glyph(0, provider);
}

void QtSvgFont::draw(QPainter *painter, const QPointF &point, const QString &text, double size,
                     PLAbstractFontProvider *provider, const QFont &font)
{
    // With size 20 and 1000 units per em, k is 0.02, so an advance of 500 moves the next glyph by
    // 10 user units.
    const double k = size / m_unitsPerEm;
    // A font whose 'M' has no outline stands for a system font.
    const QtSvgGlyph *m = glyph('M', provider);
    // A missing 'M' still means outlines; only an 'M' that exists with an empty outline selects
    // the system font.
    const bool outlineMode = !m || !m->outline.isEmpty();
    painter->save();
    if (outlineMode) {
        painter->translate(point);
        painter->scale(k, -k);
        QPen pen = painter->pen();
        // The scale would thin the stroke too: at k = 0.02 a width of 1 becomes 50 here and is
        // drawn as 1 again. A zero k must not divide.
        if (k != 0)
            pen.setWidthF(pen.widthF() / k);
        painter->setPen(pen);
        for (const QChar c : text) {
            const QtSvgGlyph *g = glyphOrMissing(c.unicode(), provider);
            if (!g)
                continue;
            painter->drawPath(g->outline);
            painter->translate(g->horizAdvX, 0);
        }
    } else {
        const QString family = font.family();
        QFont system(family.left(family.size() - 1));
        if (font.pixelSize() > 0)
            system.setPixelSize(font.pixelSize());
        system.setWeight(font.weight());
        system.setStyle(font.style());
        painter->setFont(system);
        QPen pen = painter->pen();
        pen.setStyle(Qt::SolidLine);
        // drawText() paints with the pen, so the fill colour has to move there from the brush.
        pen.setColor(painter->brush().color());
        painter->setPen(pen);
        painter->translate(point);
        for (const QChar c : text) {
            const QtSvgGlyph *g = glyphOrMissing(c.unicode(), provider);
            if (!g)
                continue;
            painter->drawText(QPointF(0, 0), QString(QChar(g->code)));
            // The painter is not scaled in this branch, so the advance is converted here.
            painter->translate(k * g->horizAdvX, 0);
        }
    }
    painter->restore();
}

QRectF QtSvgFont::boundingRect(const QPointF &point, const QString &text, double size,
                               PLAbstractFontProvider *provider)
{
    const double k = size / m_unitsPerEm;
    // united() ignores a rectangle of zero size, so the first outline replaces this one; text
    // without any outline returns it unchanged.
    QRectF bounds(point, QSizeF(0, 0));
    QTransform transform = QTransform::fromTranslate(point.x(), point.y()).scale(k, -k);
    for (const QChar c : text) {
        const QtSvgGlyph *g = glyphOrMissing(c.unicode(), provider);
        if (!g)
            continue;
        if (!g->outline.isEmpty())
            bounds = bounds.united(transform.mapRect(g->outline.boundingRect()));
        // Runs for empty outlines too, so a space still shifts what follows. The shift is in font
        // units, since the transform already scales.
        transform.translate(g->horizAdvX, 0);
    }
    return bounds;
}

namespace QtSvgFontElements {

namespace {

// Gives the readers a style whose svgFont() is not null, or null itself. The kind check is what
// makes the static_cast valid.
QtSvgFontStyle *fontStyleOf(QtSvgStyleProperty *property)
{
    if (!property || property->styleKind() != StyleKind::Font)
        return nullptr;
    auto *style = static_cast<QtSvgFontStyle *>(property);
    return style->svgFont() ? style : nullptr;
}

// A family that neither the document nor its provider knows is registered.
void registerUnlessKnown(QtSvgFontStyle *style)
{
    QtSvgFont *font = style->svgFont();
    QtSvgTinyDocument *document = style->document();
    if (document && !font->familyName().isEmpty() && !document->findSvgFont(font->familyName()))
        document->registerSvgFont(font);
}

} // namespace

QtSvgStyleProperty *readFont(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    QtSvgTinyDocument *document = parent ? parent->ownerDocument() : nullptr;
    if (!document)
        return nullptr;
    auto *font =
        new QtSvgFont(QtSvgValues::toDouble(attributes.value(QStringLiteral("horiz-adv-x"))));
    font->setFamilyName(attributes.value(QStringLiteral("id")));
    auto *style = new QtSvgFontStyle(font, document);
    registerUnlessKnown(style);
    return style;
}

bool readFontFace(QtSvgStyleProperty *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    QtSvgFontStyle *style = fontStyleOf(parent);
    if (!style)
        return false;
    QtSvgFont *font = style->svgFont();
    font->setUnitsPerEm(QtSvgValues::toDouble(attributes.value(QStringLiteral("units-per-em"))));
    const QString family = attributes.value(QStringLiteral("font-family"));
    if (!family.isEmpty())
        font->setFamilyName(family);
    // Has to follow the renaming, since the lookup goes by family name.
    registerUnlessKnown(style);
    return true;
}

bool readFontFaceName(QtSvgStyleProperty *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    QtSvgFontStyle *style = fontStyleOf(parent);
    if (!style)
        return false;
    const QString name = attributes.value(QStringLiteral("name"));
    if (!name.isEmpty())
        style->svgFont()->setFamilyName(name);
    registerUnlessKnown(style);
    return true;
}

bool readGlyph(QtSvgStyleProperty *parent, const QXmlAttributes &attributes, QtSvgHandler *)
{
    QtSvgFontStyle *style = fontStyleOf(parent);
    if (!style)
        return false;
    const QString unicode = attributes.value(QStringLiteral("unicode"));
    // Only the first code unit chooses the slot. Without the attribute it is slot 0, which
    // glyphOrMissing() falls back on.
    const unsigned short code = unicode.isEmpty() ? 0 : unicode.at(0).unicode();
    const QString advance = attributes.value(QStringLiteral("horiz-adv-x"));
    QPainterPath outline;
    QtSvgValues::readPathData(attributes.value(QStringLiteral("d")), outline);
    style->svgFont()->addGlyph(code, outline,
                               advance.isEmpty() ? -1 : QtSvgValues::toDouble(advance));
    return true;
}

} // namespace QtSvgFontElements
