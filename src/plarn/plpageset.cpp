/*
 * Holds what the parser finds in a report and tells the listener about its pages. Register calls
 * fill the tables and charge their cost; a new page-number definition can complete waiting pages,
 * so it also runs the flush that announces printable pages in order. Page readers take their
 * positions from here, and the load marks, shared by all page sets, decide which fonts they
 * include.
 */
#include "plpageset.h"

#include "plfont.h"
#include "pliabstractreportprogresslistener.h"
#include "plpage.h"

#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

// Both statics hold for the whole process, so under FontsOnce an id marked through one page set
// counts as loaded in the others.
PLPageSet::ReportFonts PLPageSet::reportFonts = PLPageSet::FontsAlways;
QSet<QString> PLPageSet::markedFonts;

PLPageSet::PLPageSet(QIODevice *device, PLIAbstractReportProgressListener *listener,
                     const QString &systemId)
    : m_device(device)
    , m_listener(listener)
    , m_systemId(systemId)
{}

PLPageSet::~PLPageSet()
{
    // Fonts and images are freed through the owned sets, since the id tables hold only the latest
    // entry of a repeated id.
    qDeleteAll(m_pages);
    qDeleteAll(m_ownedFonts);
    qDeleteAll(m_ownedImages);
    qDeleteAll(m_pageNumbers);
}

QTextCodec *PLPageSet::getCodec()
{
    if (!m_codec)
        m_codec = QTextCodec::codecForMib(106); // UTF-8
    return m_codec;
}

void PLPageSet::registerPage(PLPage *page)
{
    // Pages must arrive in rising index order, because getPage does a binary search.
    m_pages.append(page);
    charge(qint64(sizeof(PLPage)) + EntryBytes);
}

PLPage *PLPageSet::getPage(int index) const
{
    // The list is in index order, but a dropped page group leaves its index
    // out of it.
    const auto found = std::lower_bound(
        m_pages.cbegin(), m_pages.cend(), index,
        [](const PLPage *page, int wanted) { return page->getPageIndex() < wanted; });
    // With pages 0, 1 and 3, a search for 2 lands on page 3, and the index check turns that into
    // null.
    return found != m_pages.cend() && (*found)->getPageIndex() == index ? *found : nullptr;
}

void PLPageSet::registerFont(const QString &id, PLFont *font)
{
    // A repeated id replaces the table entry, but the earlier font stays alive because pages may
    // still point to it.
    m_ownedFonts.insert(font);
    m_fonts.insert(id, font);
    chargeText(id);
}

PLAbstractFont *PLPageSet::getFont(const QString &family)
{
    return m_fonts.value(family);
}

void PLPageSet::registerImage(const QString &id, PLLocator *range)
{
    m_ownedImages.insert(range);
    m_images.insert(id, range);
    charge(qint64(sizeof(PLLocator)));
    chargeText(id);
}

void PLPageSet::registerId(const QString &id, const PLPage *page)
{
    const qsizetype before = m_ids.size();
    m_ids.insert(id, page ? page->getPageIndex() : -1);
    if (m_ids.size() != before)
        chargeText(id);
}

void PLPageSet::registerPageNumber(const QString &name, PLLocator *range)
{
    // Frees an earlier definition of the name; readers already created hold copies of its
    // positions.
    delete m_pageNumbers.take(name);
    m_pageNumbers.insert(name, range);
    charge(qint64(sizeof(PLLocator)));
    chargeText(name);
    // Runs after the insert so that canPrint sees the new definition, and is skipped when no page
    // is waiting.
    if (m_listener && m_printableCount < m_pages.size())
        flushPrintablePages(false);
}

void PLPageSet::fireNewPage(PLPage *page)
{
    if (page->getFiredNewPage())
        return;
    if (m_listener)
        m_listener->newPage(m_systemId, page->getPageIndex());
    // Set with or without a listener, since canPrint depends on it.
    page->setFiredNewPage(true);
}

void PLPageSet::fireNewPrintablePage(PLPage *page, bool containsUpdates)
{
    if (page->getFiredNewPrintablePage())
        return;
    if (m_listener)
        m_listener->newPrintablePage(m_systemId, page->getPageIndex(), containsUpdates);
    page->setFiredNewPrintablePage(true);
    ++m_printableCount;
}

void PLPageSet::flushPrintablePages(bool force)
{
    for (PLPage *page : std::as_const(m_pages)) {
        if (page->getFiredNewPrintablePage())
            continue;
        // Stopping at the first waiting page keeps announcements in page order: if page 1 lacks a
        // definition, page 2 is held back even when complete. With force, pages go out with
        // placeholders unresolved.
        if (!force && !page->canPrint())
            break;
        fireNewPrintablePage(page, true);
    }
}

bool PLPageSet::isFontMarkedAsLoaded(const QString &id) const
{
    // FontsNever answers true so that readers leave fonts out; FontsAlways answers false so that
    // each document carries its own.
    switch (reportFonts) {
    case FontsNever:
        return true;
    case FontsOnce:
        return markedFonts.contains(id);
    case FontsAlways:
        break;
    }
    return false;
}

void PLPageSet::markFontAsLoaded(const QString &id)
{
    if (reportFonts == FontsOnce)
        markedFonts.insert(id);
}

QString PLPageSet::sizeString(qint64 bytes)
{
    // The limits are exclusive and the division drops the remainder: 1000 gives 1000 bytes, 1999
    // gives 1 KB and 1000000 gives 1000 KB.
    if (bytes > 1000000)
        return QStringLiteral(" (size=%1 MB)").arg(bytes / 1000000);
    if (bytes > 1000)
        return QStringLiteral(" (size=%1 KB)").arg(bytes / 1000);
    return QStringLiteral(" (size=%1 bytes)").arg(bytes);
}

namespace {

QStringList sortedKeys(const auto &hash)
{
    // Hash order is not fixed; sorting keeps the debug output comparable between runs.
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

void PLPageSet::debug(QTextStream &out) const
{
    out << "Document header starting at " << m_header.getStartPos() << " extending to "
        << m_header.getEndPos() << sizeString(m_header) << Qt::endl;
    out << "Found " << m_fonts.size() << " fonts" << Qt::endl;
    for (const QString &id : sortedKeys(m_fonts)) {
        PLFont *font = m_fonts.value(id);
        out << "Font " << id << " extends from " << font->getStartPos() << " to "
            << font->getEndPos() << sizeString(*font) << ". Font has " << font->getNumberOfGlyphs()
            << " glyphs." << Qt::endl;
    }
    out << "Found " << m_images.size() << " images" << Qt::endl;
    for (const QString &id : sortedKeys(m_images)) {
        const PLLocator *image = m_images.value(id);
        out << "Image " << id << " extends from " << image->getStartPos() << " to "
            << image->getEndPos() << sizeString(*image) << Qt::endl;
    }
    out << "Found " << m_pageNumbers.size() << " page numbers" << Qt::endl;
    for (const QString &name : sortedKeys(m_pageNumbers)) {
        const PLLocator *range = m_pageNumbers.value(name);
        out << "Page number " << name << " extends from " << range->getStartPos() << " to "
            << range->getEndPos() << sizeString(*range) << Qt::endl;
    }
    out << "Found " << m_pages.size() << " pages" << Qt::endl;
    for (const PLPage *page : m_pages) {
        out << "Information for page " << QStringLiteral("page%1").arg(page->getPageIndex())
            << Qt::endl;
        page->debug(out);
    }
}
