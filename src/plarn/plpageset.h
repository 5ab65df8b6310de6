#pragma once

#include "plabstractfontprovider.h"
#include "pllocator.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class PLFont;
class PLIAbstractReportProgressListener;
class PLPage;
class QIODevice;
class QTextCodec;
class QTextStream;

// What is known of a report stream while it arrives: its header, its pages
// with their ranges, the fonts, images and page numbers they define, and
// which page holds each id. Only ranges are kept; the bytes are read back
// from the device, a read handle on the spool copy.
class PLARN_EXPORT PLPageSet : public PLAbstractFontProvider
{
public:
    // Whether page documents carry the definitions of fonts from earlier pages.
    enum ReportFonts {
        FontsNever = 0,  // never: the renderer takes them from this font provider
        FontsOnce = 1,   // in the first document that needs each font
        FontsAlways = 2, // in every document that uses them
    };

    PLPageSet(QIODevice *device, PLIAbstractReportProgressListener *listener,
              const QString &systemId);
    ~PLPageSet();
    Q_DISABLE_COPY(PLPageSet)

    QIODevice *getPageSetDevice() const { return m_device; }
    const PLLocator &getHeader() const { return m_header; }
    void setHeader(qint64 start, qint64 end) { m_header.setPos(start, end); }
    QString getFooterTag() const { return m_footerTag; }
    void setFooterTag(const QString &tag) { m_footerTag = tag; }
    QTextCodec *getCodec();
    void setCodec(QTextCodec *codec) { m_codec = codec; }
    PLIAbstractReportProgressListener *getListener() const { return m_listener; }
    QString getSystemId() const { return m_systemId; }

    // Takes the page.
    void registerPage(PLPage *page);
    PLPage *getPage(int index) const;
    int getPageCount() const { return int(m_pages.size()); }

    // Takes the font; a later font of the same id replaces it in the lookup.
    void registerFont(const QString &id, PLFont *font);
    PLAbstractFont *getFont(const QString &family) override;
    PLFont *getPLFont(const QString &id) const { return m_fonts.value(id); }
    const QHash<QString, PLFont *> &fonts() const { return m_fonts; }

    // Takes the range.
    void registerImage(const QString &id, PLLocator *range);
    PLLocator *getImageLocation(const QString &id) const { return m_images.value(id); }

    void registerId(const QString &id, const PLPage *page);
    int getIndexOfPageContainingId(const QString &id) const { return m_ids.value(id, 0); }
    bool containsId(const QString &id) const { return m_ids.contains(id); }

    // Takes the range; a later definition of the name replaces the earlier.
    void registerPageNumber(const QString &name, PLLocator *range);
    PLLocator *getPageNumberLocation(const QString &name) const
    {
        return m_pageNumbers.value(name);
    }

    void fireNewPage(PLPage *page);
    void fireNewPrintablePage(PLPage *page, bool containsUpdates);
    // Announces the pages that can print now, in order, stopping at the first
    // that cannot unless forced.
    void flushPrintablePages(bool force);
    int getPrintableCount() const { return m_printableCount; }

    static void setFontReporting(ReportFonts mode) { reportFonts = mode; }
    static ReportFonts fontReporting() { return reportFonts; }
    bool isFontMarkedAsLoaded(const QString &id) const;
    void markFontAsLoaded(const QString &id);

    // What the index took so far, as estimated by what registers: an
    // entry's object or node and its text (see PLReportLimits).
    qint64 indexBytes() const { return m_indexBytes; }
    void charge(qint64 bytes) { m_indexBytes += bytes; }
    void chargeText(const QString &text) { charge(EntryBytes + 2 * text.size()); }
    // Inserts the text, charged only when it was not there yet.
    void chargeIfAdded(QSet<QString> &set, const QString &text)
    {
        const qsizetype before = set.size();
        set.insert(text);
        if (set.size() != before)
            chargeText(text);
    }
    // An entry of a hash, a map or a list beside its text and object.
    static constexpr qint64 EntryBytes = 64;

    static QString sizeString(qint64 bytes);
    static QString sizeString(const PLLocator &range) { return sizeString(range.getLength()); }
    void debug(QTextStream &out) const;

private:
    static ReportFonts reportFonts;
    static QSet<QString> markedFonts;

    QIODevice *m_device;
    PLIAbstractReportProgressListener *m_listener;
    QString m_systemId;
    PLLocator m_header;
    QList<PLPage *> m_pages;
    QHash<QString, PLFont *> m_fonts;
    QHash<QString, PLLocator *> m_images;
    QHash<QString, int> m_ids;
    QString m_footerTag;
    QHash<QString, PLLocator *> m_pageNumbers;
    QTextCodec *m_codec = nullptr;
    int m_printableCount = 0;
    qint64 m_indexBytes = 0;
    // Every font and image ever registered: one replaced by a later id stays
    // alive, since pages that referred to it still hold it.
    QSet<PLFont *> m_ownedFonts;
    QSet<PLLocator *> m_ownedImages;
};
