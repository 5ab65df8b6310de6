#pragma once

#include "qsvgrefcounted.h"

#include <QPainterPath>
#include <QString>

class PLAbstractFont;
class PLAbstractFontProvider;
class QFont;
class QPainter;
class QPointF;
class QRectF;
class QXmlAttributes;
class QtSvgHandler;
class QtSvgNode;
class QtSvgStyleProperty;

// One glyph: outline and advance in font units, y pointing up.
struct PLARN_INTERNAL_EXPORT QtSvgGlyph
{
    unsigned short code = 0;
    double horizAdvX = 0;
    QPainterPath outline;
};

// An SVG font: glyphs by UTF-16 code unit, from the document's glyph
// elements and, when a character lacks one, from the report's font provider.
class PLARN_INTERNAL_EXPORT QtSvgFont : public QSvgRefCounted
{
public:
    static constexpr int SmallTableSize = 1024;
    static constexpr int FullTableSize = 65536;

    // With a report font, its family, units per em and default advance.
    explicit QtSvgFont(double horizAdvX, PLAbstractFont *reportFont = nullptr);
    ~QtSvgFont() override;

    QString familyName() const { return m_familyName; }
    void setFamilyName(const QString &name) { m_familyName = name; }
    // 1000 for any value that is not above 0.
    void setUnitsPerEm(double unitsPerEm);
    double unitsPerEm() const { return m_unitsPerEm; }
    double horizAdvX() const { return m_horizAdvX; }
    bool isExtended() const { return m_extended; }

    // An advance of -1 stands for the font's default advance.
    void addGlyph(unsigned short code, const QPainterPath &outline, double horizAdvX = -1);
    // The glyph of the code unit; fetched once from the provider when the
    // font lacks it.
    QtSvgGlyph *glyph(unsigned short code, PLAbstractFontProvider *provider);

    // Draws a run starting at point; size is the em size in user units.
    void draw(QPainter *painter, const QPointF &point, const QString &text, double size,
              PLAbstractFontProvider *provider, const QFont &font);
    QRectF boundingRect(const QPointF &point, const QString &text, double size,
                        PLAbstractFontProvider *provider);

private:
    void growFor(unsigned short code);
    QtSvgGlyph *glyphOrMissing(unsigned short code, PLAbstractFontProvider *provider);

    QString m_familyName;
    double m_unitsPerEm = 1000;
    double m_horizAdvX;
    QtSvgGlyph **m_glyphs;
    bool m_extended = false;
};

// Readers of the font elements, for the parser's element tables: `font`
// makes the font and its style property; the others fill the font of the
// current style property and fail under any other property. `glyph` also
// reads `missing-glyph`.
namespace QtSvgFontElements {
PLARN_INTERNAL_EXPORT QtSvgStyleProperty *
readFont(QtSvgNode *parent, const QXmlAttributes &attributes, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readFontFace(QtSvgStyleProperty *parent,
                                        const QXmlAttributes &attributes, QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readFontFaceName(QtSvgStyleProperty *parent,
                                            const QXmlAttributes &attributes,
                                            QtSvgHandler *handler);
PLARN_INTERNAL_EXPORT bool readGlyph(QtSvgStyleProperty *parent, const QXmlAttributes &attributes,
                                     QtSvgHandler *handler);
} // namespace QtSvgFontElements
