#include "plmapgeneratordocumenthandler.h"

#include "plfont.h"
#include "pliabstractreportprogresslistener.h"
#include "plpage.h"
#include "plreportlimits.h"
#include "plxmlcontentfragment.h"
#include "plxmlfastreader.h"
#include "plxmlname.h"

#include <QtDebug>

#include <cstring>
#include <utility>

namespace {

// The bytes of a name, read once: the comparisons below run for every
// element and attribute of the stream.
struct Name
{
    explicit Name(const PLByteSequence &bytes)
        : data(bytes.getBytes())
        , size(bytes.getSize())
    {}
    template<int N>
    bool is(const char (&word)[N]) const
    {
        return size == N - 1 && std::memcmp(data, word, N - 1) == 0;
    }
    const char *data;
    int size;
};

// The 16-bit code of a glyph's decoded unicode value.
unsigned short glyphCode(const QString &text, unsigned short none)
{
    if (text.size() == 1)
        return text.at(0).unicode();
    static const char *const ligatures[] = {"ff", "fi", "fl", "ffi", "ffl", "s t", "st"};
    for (int i = 0; i < 7; ++i) {
        if (text == QLatin1String(ligatures[i]))
            return 0xFB00 + i;
    }
    return none;
}

} // namespace

PLMapGeneratorDocumentHandler::PLMapGeneratorDocumentHandler(
    QIODevice *device, PLIAbstractReportProgressListener *listener, const QString &systemId)
    : m_pageSet(device, listener, systemId)
    , m_device(device)
    , m_listener(listener)
    , m_systemId(systemId)
{}

PLMapGeneratorDocumentHandler::PLMapGeneratorDocumentHandler(QIODevice *device)
    : PLMapGeneratorDocumentHandler(device, nullptr, QString())
{}

PLMapGeneratorDocumentHandler::~PLMapGeneratorDocumentHandler()
{
    // What was made but never handed to the page set.
    if (m_state == PageOpened)
        delete m_currentPage;
    if (m_state == FontOpened)
        delete m_currentFont;
    if (m_state == ImageOpened)
        delete m_currentImage;
    delete m_pageNumber;
}

QString PLMapGeneratorDocumentHandler::text(const PLXmlContentFragment &fragment)
{
    if (!fragment.isTextKept()) {
        if (m_error.isEmpty())
            m_error = tr("The report stream holds a value longer than %1 bytes that the viewer "
                         "has to read.")
                          .arg(PLReportLimits::MaxTextBytes);
        return QString();
    }
    return fragment.toString(m_device);
}

bool PLMapGeneratorDocumentHandler::withinBounds()
{
    if (!m_error.isEmpty())
        return false;
    if (m_pageSet.indexBytes() <= PLReportLimits::MaxIndexBytes)
        return true;
    m_error = tr("The report defines more than the viewer keeps for one report: its pages, "
                 "fonts, glyphs, images and ids take more than %1 MB.")
                  .arg(PLReportLimits::MaxIndexBytes / (1024 * 1024));
    return false;
}

void PLMapGeneratorDocumentHandler::printDebugInformation() const
{
    qDebug("PLMapGenerator: m_state=%d", int(m_state));
}

bool PLMapGeneratorDocumentHandler::processingInstruction(const PLXmlName &target,
                                                          const PLXmlContentFragment &fragment)
{
    if (!m_listener)
        return true;
    if (Name(target.getQName()).is("xml")) {
        m_pageSet.setCodec(fragment.getReader().getCodec());
        return true;
    }
    const QString targetText = target.toString();
    const QString whole = text(fragment);
    if (!withinBounds())
        return false;
    // "<?" target data "?>"
    const qsizetype dataStart = 2 + targetText.size();
    const QString data = whole.mid(dataStart, qMax<qsizetype>(0, whole.size() - dataStart - 2));
    // The report keeps what some instructions carry.
    m_pageSet.chargeText(data);
    if (!withinBounds())
        return false;
    m_listener->processingInstruction(m_systemId, targetText, data);
    return true;
}

bool PLMapGeneratorDocumentHandler::startElementStart(const PLXmlName &name, qint64 startPos)
{
    m_elementStart = startPos;
    const Name local(name.getName());
    switch (m_state) {
    case BeforeRoot:
        if (m_depth == 0 && local.is("svg")) {
            m_pageSet.setFooterTag(QStringLiteral("</%1>").arg(name.toString()));
            if (m_listener)
                m_listener->newReport(m_systemId);
            m_state = InRootStartTag;
        }
        break;
    case InRoot:
    case InRootAfterDescription:
        if (m_pageSetClosed)
            break;
        if (m_depth == 2 && local.is("Description"))
            m_state = InDescription;
        else if (m_depth == 1 && local.is("pageSet"))
            m_state = InPageSet;
        break;
    case InPageSet:
        if (m_depth == 3 && local.is("g")) {
            if (m_nextPageIndex >= PLReportLimits::MaxPages) {
                m_error = tr("The report has more than %1 pages.").arg(PLReportLimits::MaxPages);
                return false;
            }
            m_currentPage = new PLPage(m_pageSet, m_nextPageIndex++);
            m_usedPageNumbers.clear();
            m_lastFontReference.clear();
            m_currentPage->setStartPos(m_elementStart);
            m_state = PageOpened;
        }
        break;
    case InPage:
        if (m_depth <= 3)
            break;
        if (local.is("font")) {
            m_currentFont = new PLFont(&m_pageSet);
            m_currentFont->setStartPos(m_elementStart);
            m_state = FontOpened;
        } else if (local.is("image")) {
            m_currentImage = new PLLocator(m_elementStart, 0);
            m_state = ImageOpened;
        } else {
            m_use = local.is("use");
        }
        break;
    case InFont:
        if (local.is("font-face")) {
            m_state = InFontFace;
        } else if (local.is("missing-glyph") || local.is("glyph")) {
            m_glyphCode = local.is("glyph") ? NoGlyph : 0;
            m_glyphPath.setPos(0, -1);
            m_glyphAdvance.setPos(0, -1);
            m_state = InGlyph;
        }
        break;
    default:
        break;
    }
    return withinBounds();
}

bool PLMapGeneratorDocumentHandler::startElementEnd(qint64 endPos, bool)
{
    switch (m_state) {
    case InRootStartTag:
        m_pageSet.setHeader(0, endPos);
        m_state = InRoot;
        break;
    case FontOpened:
        m_error = tr("Encountered font definition without id");
        delete m_currentFont;
        m_currentFont = nullptr;
        m_state = InPage;
        return false;
    case FontNamed:
        m_state = InFont;
        break;
    default:
        break;
    }
    ++m_depth;
    return true;
}

void PLMapGeneratorDocumentHandler::openPageNumber(const QString &id)
{
    delete m_pageNumber; // one left open by a stream that never closed it
    m_pageNumber = new PLLocator(m_elementStart, 0);
    m_pageNumberName = id.mid(6);
    m_pageNumberDepth = m_depth;
}

bool PLMapGeneratorDocumentHandler::attribute(const PLXmlName &name,
                                              const PLXmlContentFragment &value)
{
    const Name local(name.getName());
    const bool isId = local.is("id");
    QString id;
    if (isId) {
        id = text(value);
        if (!withinBounds())
            return false;
        m_pageSet.registerId(id, m_currentPage);
        if (id.startsWith(QLatin1String("pageNo")))
            openPageNumber(id);
    }

    switch (m_state) {
    case PageOpened:
        if (isId && !id.startsWith(QLatin1String("pageNo"))) {
            m_pageSet.registerPage(m_currentPage);
            m_state = InPage;
        }
        break;
    case InPage:
        if (local.is("font-family")) {
            // Most text of a page names the same font; one lookup will do.
            const QString family = decodeCharacterReferences(text(value));
            if (m_lastFontReference.isNull() || family != m_lastFontReference) {
                m_currentPage->registerFontReference(family);
                m_lastFontReference = family;
            }
        } else if (m_use && Name(name.getQName()).is("xlink:href")) {
            const QString href = text(value);
            // A reference needs a name after its prefix.
            if (href.size() > 2 && href.startsWith(QLatin1String("#i")))
                m_currentPage->registerImageReference(href.mid(1));
            else if (href.size() > 7 && href.startsWith(QLatin1String("#pageNo")))
                m_pageSet.chargeIfAdded(m_usedPageNumbers, href.mid(7));
        }
        break;
    case FontOpened:
    case FontNamed:
        if (isId) {
            m_currentPage->registerFont(decodeCharacterReferences(id), m_currentFont);
            m_state = FontNamed;
        } else if (local.is("horiz-adv-x")) {
            m_currentFont->setHorizAdvX(text(value));
        }
        break;
    case InFontFace:
        if (local.is("ascent"))
            m_currentFont->setAscent(text(value));
        else if (local.is("descent"))
            m_currentFont->setDescent(text(value));
        else if (local.is("units-per-em"))
            m_currentFont->setUnitsPerEm(text(value));
        else if (local.is("font-family"))
            m_currentFont->setFontFamily(decodeCharacterReferences(text(value)));
        break;
    case InGlyph:
        if (local.is("unicode")) {
            const QString decoded = decodeCharacterReferences(text(value));
            m_glyphCode = glyphCode(decoded, NoGlyph);
        } else if (local.is("horiz-adv-x")) {
            m_glyphAdvance.setPos(value.getStartPos(), value.getEndPos());
        } else if (local.is("d")) {
            m_glyphPath.setPos(value.getStartPos(), value.getEndPos());
        }
        break;
    case ImageOpened:
        if (isId) {
            m_currentPage->registerImage(id, m_currentImage);
            m_state = ImageNamed;
        }
        break;
    case InDescription:
        if (m_listener && local.is("title")) {
            const QString title = decodeCharacterReferences(text(value));
            if (!withinBounds())
                return false;
            m_listener->setReportTitle(m_systemId, title);
        }
        break;
    default:
        break;
    }
    return withinBounds();
}

bool PLMapGeneratorDocumentHandler::endElement(const PLXmlName &name,
                                               const PLXmlContentFragment &fragment)
{
    --m_depth;
    const Name local(name.getName());
    switch (m_state) {
    case InRoot:
    case InRootAfterDescription:
        if (m_depth == 0 && !m_completed)
            endRoot(fragment);
        break;
    case InPageSet:
        if (m_depth == 1 && local.is("pageSet")) {
            m_pageSetClosed = true;
            m_state = InRoot;
        }
        break;
    case PageOpened:
        // A page group that ended without an id inside it never joined the
        // report: it is dropped, its page numbers are the report's, and the
        // page set reads on. Its index stays used, so later pages keep the
        // numbers the stream's page count gives them.
        if (m_depth == 3 && local.is("g")) {
            m_currentPage->onPageCompletion(QSet<QString>());
            delete std::exchange(m_currentPage, nullptr);
            m_state = InPageSet;
        }
        break;
    case InPage:
        if (m_depth == 3 && local.is("g")) {
            completePage(fragment);
            m_state = InPageSet;
        }
        break;
    case InFont:
        if (local.is("font")) {
            m_currentFont->setEndPos(fragment.getEndPos());
            m_currentFont = nullptr;
            m_state = InPage;
        }
        break;
    case InFontFace:
        if (local.is("font-face"))
            m_state = InFont;
        break;
    case InGlyph:
        if (local.is("glyph") || local.is("missing-glyph")) {
            if (m_glyphCode != NoGlyph)
                m_currentFont->setGlyphData(m_glyphCode, m_glyphPath, m_glyphAdvance);
            m_state = InFont;
        }
        break;
    case ImageOpened:
        if (local.is("image")) {
            m_error = tr("Encountered image definition without id");
            delete m_currentImage;
            m_currentImage = nullptr;
            m_state = InPage;
            return false;
        }
        break;
    case ImageNamed:
        if (local.is("image")) {
            m_currentImage->setEndPos(fragment.getEndPos());
            m_currentImage = nullptr;
            m_state = InPage;
        }
        break;
    case InDescription:
        if (m_depth == 2 && local.is("Description"))
            m_state = InRootAfterDescription;
        break;
    default:
        break;
    }

    if (m_pageNumber && m_depth == m_pageNumberDepth) {
        m_pageNumberDepth = -1;
        m_pageNumber->setEndPos(fragment.getEndPos());
        PLLocator *range = std::exchange(m_pageNumber, nullptr);
        if (m_currentPage)
            m_currentPage->registerPageNumber(m_pageNumberName, range);
        else
            m_pageSet.registerPageNumber(m_pageNumberName, range);
    }
    return withinBounds();
}

void PLMapGeneratorDocumentHandler::completePage(const PLXmlContentFragment &fragment)
{
    PLPage *page = m_currentPage;
    page->setEndPos(fragment.getEndPos());
    page->onPageCompletion(m_usedPageNumbers);
    if (m_listener) {
        m_pageSet.fireNewPage(page);
        if (m_usedPageNumbers.isEmpty() || page->canPrint())
            m_pageSet.fireNewPrintablePage(page, false);
    }
    m_currentPage = nullptr;
}

void PLMapGeneratorDocumentHandler::endRoot(const PLXmlContentFragment &fragment)
{
    if (!m_pageSetClosed) {
        // A plain SVG document: everything inside the root is page 0.
        auto *page = new PLPage(m_pageSet, 0);
        page->setPos(m_pageSet.getHeader().getEndPos() + 1, fragment.getStartPos() - 1);
        m_pageSet.registerPage(page);
        page->onPageCompletion(QSet<QString>());
        if (m_listener) {
            m_pageSet.fireNewPage(page);
            m_pageSet.fireNewPrintablePage(page, false);
        }
    }
    m_completed = true;
    if (m_listener) {
        if (m_pageSet.getPrintableCount() < m_pageSet.getPageCount())
            m_pageSet.flushPrintablePages(true);
        m_listener->reportCompleted(m_systemId);
    }
}
