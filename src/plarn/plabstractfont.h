#pragma once

#include "plarn_global.h"

#include <QString>

// A report font as the SVG renderer reads it: glyphs by UTF-16 code unit,
// outlines as SVG path data in font units.
class PLARN_EXPORT PLAbstractFont
{
public:
    virtual bool glyphExists(unsigned short code) = 0;
    virtual QString getGlyphPath(unsigned short code) = 0;
    // -1 when the glyph gives no advance of its own.
    virtual double getGlyphHorizAdvX(unsigned short code) = 0;
    virtual QString getFontFamily() = 0;
    virtual double getUnitsPerEm() = 0;
    virtual double getAscent() = 0;
    virtual double getDescent() = 0;
    virtual double getHorizAdvX() = 0;
    virtual int getNumberOfGlyphs() = 0;

protected:
    // Fonts belong to their page set and are never deleted through this.
    ~PLAbstractFont() = default;
};
