#pragma once

#include "plabstractfont.h"
#include "pllocator.h"

class PLPageSet;

// An SVG font of the report stream, held as ranges: its element, and per
// glyph the bytes of its outline and advance. The values are read back from
// the spool copy when the renderer asks for them.
class PLARN_EXPORT PLFont : public PLLocator, public PLAbstractFont
{
public:
    class PLARN_EXPORT PLGlyph : public PLLocator
    {
    public:
        // The outline is this range; the advance is the second one.
        PLLocator horizAdvX;
    };

    // Codes below this fit the table a font starts with.
    static constexpr int SmallTableSize = 800;
    static constexpr int FullTableSize = 65536;

    explicit PLFont(PLPageSet *pageSet);
    ~PLFont() override;
    Q_DISABLE_COPY(PLFont)

    void setHorizAdvX(const QString &text);
    void setAscent(const QString &text);
    void setDescent(const QString &text);
    void setUnitsPerEm(const QString &text);
    void setFontFamily(const QString &family) { m_family = family; }
    void setGlyphData(unsigned short code, const PLLocator &path, const PLLocator &advance);
    PLPageSet *getPageSet() const { return m_pageSet; }
    bool hasSmallTable() const { return m_smallTable; }

    bool glyphExists(unsigned short code) override;
    QString getGlyphPath(unsigned short code) override;
    double getGlyphHorizAdvX(unsigned short code) override;
    QString getFontFamily() override { return m_family; }
    double getUnitsPerEm() override { return m_unitsPerEm; }
    double getAscent() override { return m_ascent; }
    double getDescent() override { return m_descent; }
    double getHorizAdvX() override { return m_horizAdvX; }
    int getNumberOfGlyphs() override;

private:
    // Adds to what the page set's index takes.
    void charge(qint64 bytes);
    void grow();
    PLGlyph *glyphAt(unsigned short code) const;
    QString readValue(const PLLocator &range) const;

    PLPageSet *m_pageSet;
    bool m_smallTable = true;
    PLGlyph **m_glyphs;
    QString m_family;
    double m_unitsPerEm = 0;
    double m_ascent = 0;
    double m_descent = 0;
    double m_horizAdvX = 0;
};
