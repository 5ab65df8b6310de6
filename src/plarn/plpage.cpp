/*
 * Records what one page defines and borrows while the report is parsed, and passes fonts and
 * images on to the page set, which owns them. Page numbers are split when the page completes:
 * names the page uses stay as placeholders, the rest move to the page set as definitions. Until
 * onPageCompletion has run, canPrint also waits on elements that are themselves definitions.
 */
#include "plpage.h"

#include "plfont.h"
#include "plpageset.h"

#include <QTextStream>

namespace {

// Inserts into a page's own table, charging the page set when it grew.
template<typename Map, typename Value>
void insertCharged(PLPageSet &pageSet, Map &map, const QString &key, Value value)
{
    // A repeated key replaces the value and leaves the size unchanged, so its text is charged once
    // per table.
    const qsizetype before = map.size();
    map.insert(key, value);
    if (map.size() != before)
        pageSet.chargeText(key);
}

} // namespace

PLPage::PLPage(PLPageSet &pageSet, int index)
    : m_pageSet(pageSet)
    , m_index(index)
{}

PLPage::~PLPage()
{
    // Only the page-number ranges still held here belong to the page; the page set frees fonts and
    // images.
    qDeleteAll(m_pageNumbers);
}

void PLPage::registerFont(const QString &id, PLFont *font)
{
    m_pageSet.registerFont(id, font);
    insertCharged(m_pageSet, m_declaredFonts, id, font);
}

void PLPage::registerImage(const QString &id, PLLocator *range)
{
    m_pageSet.registerImage(id, range);
    insertCharged(m_pageSet, m_declaredImages, id, range);
}

void PLPage::registerFontReference(const QString &id)
{
    if (m_declaredFonts.contains(id))
        return;
    // An id the page set does not know yet is dropped, so the font has to be registered before the
    // reference.
    if (PLFont *font = m_pageSet.getPLFont(id))
        insertCharged(m_pageSet, m_referencedFonts, id, font);
}

void PLPage::registerImageReference(const QString &id)
{
    if (m_declaredImages.contains(id))
        return;
    if (PLLocator *image = m_pageSet.getImageLocation(id))
        insertCharged(m_pageSet, m_referencedImages, id, image);
}

void PLPage::registerPageNumber(const QString &name, PLLocator *range)
{
    // The page keeps the first element of a name; a further one goes straight to the page set,
    // which then owns it.
    if (m_pageNumbers.contains(name)) {
        m_pageSet.registerPageNumber(name, range);
        return;
    }
    m_pageNumbers.insert(name, range);
    m_pageSet.charge(qint64(sizeof(PLLocator)));
    m_pageSet.chargeText(name);
}

void PLPage::onPageCompletion(const QSet<QString> &usedNames)
{
    for (auto it = m_pageNumbers.begin(); it != m_pageNumbers.end();) {
        if (usedNames.contains(it.key())) {
            ++it;
            continue;
        }
        // The name is copied because erase destroys the key. The entry leaves the table before the
        // page set takes the range, so the range has one owner.
        const QString name = it.key();
        PLLocator *range = it.value();
        it = m_pageNumbers.erase(it);
        // May announce earlier pages; it does not touch this page's hash.
        m_pageSet.registerPageNumber(name, range);
    }
}

bool PLPage::canPrint() const
{
    if (!m_firedNewPage)
        return false;
    // A page without placeholders skips the loop and can be printed as soon as it was announced.
    for (auto it = m_pageNumbers.cbegin(); it != m_pageNumbers.cend(); ++it) {
        if (!m_pageSet.getPageNumberLocation(it.key()))
            return false;
    }
    return true;
}

QList<PLLocator *> PLPage::getDeclaredFonts() const
{
    QList<PLLocator *> fonts;
    for (PLFont *font : m_declaredFonts)
        fonts.append(font);
    return fonts;
}

QList<PLLocator *> PLPage::getReferencedFonts() const
{
    QList<PLLocator *> fonts;
    for (PLFont *font : m_referencedFonts)
        fonts.append(font);
    return fonts;
}

QList<PLLocator *> PLPage::getReferencedImages() const
{
    return m_referencedImages.values();
}

void PLPage::debug(QTextStream &out) const
{
    out << "    Page starting at " << m_start << " extending to " << m_end
        << PLPageSet::sizeString(*this) << Qt::endl;
    out << "    Found " << m_declaredFonts.size() << " declared fonts" << Qt::endl;
    out << "    Found " << m_declaredImages.size() << " declared images" << Qt::endl;
    out << "    Found " << m_referencedFonts.size()
        << " referenced fonts that are not declared in the page" << Qt::endl;
    out << "    Found " << m_referencedImages.size()
        << " referenced images that are not declared in the page" << Qt::endl;
    if (m_pageNumbers.isEmpty())
        return;
    out << "    Found " << m_pageNumbers.size()
        << " page numbers (a '*' indicates that an overloaded value was found)" << Qt::endl;
    for (auto it = m_pageNumbers.cbegin(); it != m_pageNumbers.cend(); ++it) {
        const QString &name = it.key();
        const PLLocator *range = it.value();
        out << "    Page number " << name << " extends from " << range->getStartPos() << " to "
            << range->getEndPos() << PLPageSet::sizeString(*range);
        if (m_pageSet.getPageNumberLocation(name))
            out << "*";
        out << Qt::endl;
    }
}
