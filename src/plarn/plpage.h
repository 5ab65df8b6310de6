#pragma once

#include "pllocator.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class PLFont;
class PLPageSet;
class QIODevice;
class QTextStream;

// One page of the report: the bytes of its `g` element, the fonts and
// images it defines and borrows, and its page-number elements. A page holds
// few of each; small ordered maps keep a page's own cost low where hash
// tables would take more than the page's bytes.
class PLARN_EXPORT PLPage : public PLLocator
{
public:
    class Reader;

    PLPage(PLPageSet &pageSet, int index);
    ~PLPage() override;
    Q_DISABLE_COPY(PLPage)

    void registerFont(const QString &id, PLFont *font);
    void registerImage(const QString &id, PLLocator *range);
    void registerFontReference(const QString &id);
    void registerImageReference(const QString &id);
    // Takes the range.
    void registerPageNumber(const QString &name, PLLocator *range);
    // Hands every page-number element the page does not use to the page set;
    // what stays are the placeholders.
    void onPageCompletion(const QSet<QString> &usedNames);
    bool canPrint() const;

    bool usesPageNumber(const QString &name) const { return m_pageNumbers.contains(name); }
    bool declaresFont(const QString &id) const { return m_declaredFonts.contains(id); }
    bool declaresImages(const QString &id) const { return m_declaredImages.contains(id); }

    QList<PLLocator *> getDeclaredFonts() const;
    QList<PLLocator *> getReferencedFonts() const;
    QList<PLLocator *> getReferencedImages() const;
    QMap<QString, PLFont *>::const_iterator getDeclaredFontIterator() const
    {
        return m_declaredFonts.constBegin();
    }
    QMap<QString, PLFont *>::const_iterator getReferencedFontIterator() const
    {
        return m_referencedFonts.constBegin();
    }
    QMap<QString, PLLocator *>::const_iterator getDeclaredPageNumberIterator() const
    {
        return m_pageNumbers.constBegin();
    }
    const QMap<QString, PLFont *> &declaredFonts() const { return m_declaredFonts; }
    const QMap<QString, PLFont *> &referencedFonts() const { return m_referencedFonts; }
    const QMap<QString, PLLocator *> &referencedImages() const { return m_referencedImages; }
    const QMap<QString, PLLocator *> &pageNumbers() const { return m_pageNumbers; }

    int getPageIndex() const { return m_index; }
    PLPageSet &getPageSet() const { return m_pageSet; }
    bool getFiredNewPage() const { return m_firedNewPage; }
    void setFiredNewPage(bool fired) { m_firedNewPage = fired; }
    bool getFiredNewPrintablePage() const { return m_firedNewPrintablePage; }
    void setFiredNewPrintablePage(bool fired) { m_firedNewPrintablePage = fired; }

    // The page as a stand-alone SVG document, read from the spool as the
    // caller reads; the caller owns it. It must not outlive the page set.
    QIODevice *createReader();
    void debug(QTextStream &out) const;

private:
    PLPageSet &m_pageSet;
    QMap<QString, PLFont *> m_declaredFonts;
    QMap<QString, PLLocator *> m_declaredImages;
    QMap<QString, PLFont *> m_referencedFonts;
    QMap<QString, PLLocator *> m_referencedImages;
    QMap<QString, PLLocator *> m_pageNumbers;
    int m_index;
    bool m_firedNewPage = false;
    bool m_firedNewPrintablePage = false;
};
