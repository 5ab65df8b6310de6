#pragma once

#include "plpageset.h"
#include "plxmlcontenthandler.h"

#include <QCoreApplication>
#include <QSet>

class PLPage;

// Builds the page map of a report stream from the tokenizer's calls and
// announces pages to the progress listener as they complete.
class PLARN_EXPORT PLMapGeneratorDocumentHandler : public PLXmlContentHandler
{
    Q_DECLARE_TR_FUNCTIONS(PLMapGeneratorDocumentHandler)

public:
    // The states are numbered for printDebugInformation.
    enum State {
        BeforeRoot = 0,
        InRootStartTag = 1,
        InRoot = 2,
        InPageSet = 3,
        PageOpened = 4,
        InPage = 5,
        FontOpened = 6,
        FontNamed = 7,
        InFont = 8,
        InFontFace = 9,
        InGlyph = 10,
        ImageOpened = 11,
        ImageNamed = 12,
        InDescription = 13,
        InRootAfterDescription = 14, // behaves as InRoot
    };

    PLMapGeneratorDocumentHandler(QIODevice *device, PLIAbstractReportProgressListener *listener,
                                  const QString &systemId);
    explicit PLMapGeneratorDocumentHandler(QIODevice *device);
    ~PLMapGeneratorDocumentHandler() override;
    Q_DISABLE_COPY(PLMapGeneratorDocumentHandler)

    bool processingInstruction(const PLXmlName &target,
                               const PLXmlContentFragment &fragment) override;
    bool startElementStart(const PLXmlName &name, qint64 startPos) override;
    bool attribute(const PLXmlName &name, const PLXmlContentFragment &value) override;
    bool startElementEnd(qint64 endPos, bool emptyElement) override;
    bool characters(const PLXmlContentFragment &) override { return true; }
    bool endElement(const PLXmlName &name, const PLXmlContentFragment &fragment) override;
    bool comment(const PLXmlContentFragment &) override { return true; }
    bool doctypedecl(const PLXmlContentFragment &) override { return true; }
    QString errorString() const override { return m_error; }

    PLPageSet &getPageSet() { return m_pageSet; }
    PLPage *getPage(int index) const { return m_pageSet.getPage(index); }
    bool reportCompleted() const { return m_completed; }
    bool hasReportCompleted() const { return m_completed; }
    State state() const { return m_state; }
    void printDebugInformation() const;

private:
    static constexpr unsigned short NoGlyph = 0xFFFE;

    void completePage(const PLXmlContentFragment &fragment);
    void endRoot(const PLXmlContentFragment &fragment);
    void openPageNumber(const QString &id);
    // The fragment's text; empty, with the error set, when the tokenizer
    // kept too little of it.
    QString text(const PLXmlContentFragment &fragment);
    // False, with the error set, once the stream went past a bound.
    bool withinBounds();

    PLPageSet m_pageSet;
    QIODevice *m_device;
    int m_depth = 0;
    State m_state = BeforeRoot;
    PLPage *m_currentPage = nullptr;
    PLFont *m_currentFont = nullptr;
    PLLocator *m_currentImage = nullptr;
    bool m_use = false;
    QString m_error;
    PLIAbstractReportProgressListener *m_listener;
    QString m_systemId;
    int m_nextPageIndex = 0;
    unsigned short m_glyphCode = NoGlyph;
    PLLocator m_glyphPath;
    PLLocator m_glyphAdvance;
    qint64 m_elementStart = 0;
    int m_pageNumberDepth = -1;
    PLLocator *m_pageNumber = nullptr;
    QString m_pageNumberName;
    QSet<QString> m_usedPageNumbers;
    QString m_lastFontReference; // of the current page
    bool m_pageSetClosed = false;
    bool m_completed = false;
};
