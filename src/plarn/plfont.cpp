#include "plfont.h"

#include "plpageset.h"
#include "svg/qtsvgvalues.h"

#include <QIODevice>
#include <QTextCodec>

#include <algorithm>

namespace {

// A glyph value longer than this is not an outline a report engine writes;
// it is read as empty rather than pulled into memory.
constexpr qint64 MaxGlyphValueBytes = 4 << 20;

double number(const QString &text)
{
    return QtSvgValues::toDouble(QStringView(text));
}

} // namespace

PLFont::PLFont(PLPageSet *pageSet)
    : m_pageSet(pageSet)
    , m_glyphs(new PLGlyph *[SmallTableSize]())
{
    charge(qint64(sizeof(PLFont)) + SmallTableSize * qint64(sizeof(PLGlyph *)));
}

void PLFont::charge(qint64 bytes)
{
    if (m_pageSet)
        m_pageSet->charge(bytes);
}

PLFont::~PLFont()
{
    const int size = m_smallTable ? SmallTableSize : FullTableSize;
    for (int i = 0; i < size; ++i)
        delete m_glyphs[i];
    delete[] m_glyphs;
}

void PLFont::setHorizAdvX(const QString &text)
{
    m_horizAdvX = number(text);
}

void PLFont::setAscent(const QString &text)
{
    m_ascent = number(text);
}

void PLFont::setDescent(const QString &text)
{
    m_descent = number(text);
}

void PLFont::setUnitsPerEm(const QString &text)
{
    const double value = number(text);
    m_unitsPerEm = value == 0 ? 1000 : value;
}

void PLFont::grow()
{
    auto **table = new PLGlyph *[FullTableSize]();
    std::copy(m_glyphs, m_glyphs + SmallTableSize, table);
    delete[] m_glyphs;
    m_glyphs = table;
    m_smallTable = false;
    // Half a megabyte, for one glyph of a high code: the report pays for it.
    charge(FullTableSize * qint64(sizeof(PLGlyph *)));
}

PLFont::PLGlyph *PLFont::glyphAt(unsigned short code) const
{
    if (m_smallTable && code >= SmallTableSize)
        return nullptr;
    return m_glyphs[code];
}

void PLFont::setGlyphData(unsigned short code, const PLLocator &path, const PLLocator &advance)
{
    if (m_smallTable && code >= SmallTableSize)
        grow();
    PLGlyph *&glyph = m_glyphs[code];
    if (!glyph) {
        glyph = new PLGlyph;
        charge(qint64(sizeof(PLGlyph)) + PLPageSet::EntryBytes);
    }
    glyph->setPos(path.getStartPos(), path.getEndPos());
    glyph->horizAdvX = advance;
}

bool PLFont::glyphExists(unsigned short code)
{
    return glyphAt(code) != nullptr;
}

QString PLFont::readValue(const PLLocator &range) const
{
    const qint64 length = range.getLength();
    if (length <= 0 || length > MaxGlyphValueBytes || !m_pageSet)
        return QString();
    QIODevice *device = m_pageSet->getPageSetDevice();
    if (!device || !device->seek(range.getStartPos()))
        return QString();
    const QByteArray bytes = device->read(length);
    return m_pageSet->getCodec()->toUnicode(bytes);
}

QString PLFont::getGlyphPath(unsigned short code)
{
    const PLGlyph *glyph = glyphAt(code);
    return glyph ? readValue(*glyph) : QString();
}

double PLFont::getGlyphHorizAdvX(unsigned short code)
{
    const PLGlyph *glyph = glyphAt(code);
    if (!glyph)
        return -1;
    const QString text = readValue(glyph->horizAdvX);
    return text.isEmpty() ? -1 : number(text);
}

int PLFont::getNumberOfGlyphs()
{
    const int size = m_smallTable ? SmallTableSize : FullTableSize;
    int count = 0;
    for (int i = 0; i < size; ++i)
        count += m_glyphs[i] != nullptr;
    return count;
}
