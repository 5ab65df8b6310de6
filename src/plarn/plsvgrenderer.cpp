#include "plsvgrenderer.h"

#include "pliabstractreportprogresslistener.h"
#include "plmapgeneratordocumenthandler.h"
#include "plpage.h"
#include "plrendererfactory.h"
#include "plreportlimits.h"
#include "plreportstream.h"
#include "plsignallingfile.h"
#include "plxmlfastreader.h"
#include "regularfile.h"

#include <QAbstractSocket>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <sys/socket.h>

#include <memory>

namespace {
constexpr int BlockSize = 8192;

bool isPlainFile(QIODevice *device)
{
    return qobject_cast<QFile *>(device) && !qobject_cast<PLSignallingFile *>(device);
}
} // namespace

PLSvgRenderer::PLSvgRenderer(QIODevice *source, PLIAbstractReportProgressListener *listener,
                             const QString &systemId)
    : m_source(source)
    , m_rawSource(source)
    , m_listener(listener)
    , m_renderer(PLRendererFactory::getInstance()->createRenderer())
    , m_systemId(systemId)
{}

PLSvgRenderer::~PLSvgRenderer()
{
    m_listener = nullptr;
    // The renderer goes first: its page may hold glyphs of the page set.
    delete m_renderer;
    delete m_pageFile;
    delete m_spoolFile;
    delete m_tokenizer;
    delete m_pageMap;
    if (m_source != m_rawSource)
        delete m_source;
    delete m_rawSource;
}

QString PLSvgRenderer::errorString() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_tokenizer ? m_tokenizer->errorString() : QString();
}

bool PLSvgRenderer::prepare()
{
    if (m_prepared)
        return true;
    const auto framing = PLReportStream::framing(m_rawSource);
    if (framing == PLReportStream::Undecided)
        return false;
    m_prepared = true;
    if (framing == PLReportStream::Compressed) {
        QString error;
        QIODevice *inflater = PLReportStream::createInflater(m_rawSource, &error);
        if (!inflater) {
            reportError(error);
            return false;
        }
        m_source = inflater;
    }
    // A pipe is read once: its pages are read back from a copy.
    auto *file = qobject_cast<QFile *>(m_source);
    if (file && !file->isSequential()) {
        // The file itself, opened a second time: its name may no longer
        // be known (a file opened without waiting) or name it.
        m_pageFile = new QFile;
        QString reason;
        if (!reopenRegularFile(*m_pageFile, *file, &reason)) {
            reportError(tr("Cannot read the report back: %1").arg(reason));
            return false;
        }
    } else {
        m_spoolFile = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/plarn-XXXXXX.xml"));
        if (!m_spoolFile->open()) {
            const QString error =
                tr("Cannot create the spool file: %1").arg(m_spoolFile->errorString());
            delete m_spoolFile;
            m_spoolFile = nullptr;
            reportError(error);
            return false;
        }
        m_pageFile = new QFile(m_spoolFile->fileName());
    }
    if (!m_pageFile->isOpen() && !m_pageFile->open(QIODevice::ReadOnly)) {
        reportError(tr("Cannot read the report back: %1").arg(m_pageFile->errorString()));
        return false;
    }
    // Both handles are open: the name can go now, so that no end of the
    // program, a kill or a crash among them, leaves the report's content in
    // the shared temporary folder.
    if (m_spoolFile && QFile::remove(m_spoolFile->fileName()))
        m_spoolFile->setAutoRemove(false);
    m_pageMap = new PLMapGeneratorDocumentHandler(m_pageFile, m_listener, m_systemId);
    m_tokenizer = new PLXmlFastReader(*m_pageMap, true);
    PLPageSet::setFontReporting(m_renderer->usesFontProvider() ? PLPageSet::FontsNever
                                                               : PLPageSet::FontsAlways);
    m_renderer->setFontProvider(&m_pageMap->getPageSet());
    return true;
}

void PLSvgRenderer::startLoading()
{
    if (isPlainFile(m_rawSource)) {
        readBlocking();
        return;
    }
    connect(m_rawSource, &QIODevice::readyRead, this, &PLSvgRenderer::readyReadSlot);
    connect(m_rawSource, &QIODevice::readChannelFinished, this,
            &PLSvgRenderer::readChannelFinishedSlot);
    if (m_rawSource->bytesAvailable() > 0)
        readyReadSlot();
}

void PLSvgRenderer::readBlocking()
{
    if (m_closed || m_ended)
        return;
    // A file is all there: whatever it lacks now never comes.
    m_sourceFinished = true;
    if (!prepare()) {
        reportEnd();
        return;
    }
    if (consume())
        reportEnd();
}

bool PLSvgRenderer::consume()
{
    char block[BlockSize];
    for (;;) {
        const qint64 n = m_source->read(block, BlockSize);
        if (n < 0) {
            // The inflater fails on a corrupt stream; a plain device gives -1
            // once it is closed, which is only an end.
            if (m_source != m_rawSource) {
                reportError(m_source->errorString());
                return false;
            }
            break;
        }
        if (n == 0)
            break;
        if (m_spoolFile) {
            // A compressed stream of a few megabytes inflates to any length.
            if (m_spooled + n > PLReportLimits::MaxSpooledBytes) {
                reportError(tr("The report stream is longer than %1 bytes.")
                                .arg(PLReportLimits::MaxSpooledBytes));
                return false;
            }
            if (m_spoolFile->write(block, n) != n) {
                reportError(tr("Cannot write the spool file: %1").arg(m_spoolFile->errorString()));
                return false;
            }
            m_spooled += n;
        }
        if (!m_tokenizer->parse(block, 0, int(n))) {
            reportError(m_tokenizer->errorString());
            return false;
        }
        if (m_closed || m_ended)
            return false;
    }
    return true;
}

void PLSvgRenderer::readyReadSlot()
{
    if (m_closed || m_ended || m_inReadHandler)
        return;
    m_inReadHandler = true;
    const bool prepared = prepare();
    if (m_ended) {
        m_inReadHandler = false;
        return;
    }
    if (!prepared) {
        m_inReadHandler = false;
        // Fewer than five bytes, and no more will come.
        if (m_sourceFinished)
            reportEnd();
        return;
    }
    const bool reading = consume();
    m_inReadHandler = false;
    if (reading && m_sourceFinished)
        reportEnd();
}

void PLSvgRenderer::readChannelFinishedSlot()
{
    m_sourceFinished = true;
    if (m_inReadHandler)
        return;
    // Drains what is left, then reports the end: an inflater's readiness
    // hint says nothing about whether bytes will still come.
    readyReadSlot();
}

void PLSvgRenderer::reportEnd()
{
    if (m_ended)
        return;
    m_ended = true;
    const bool completed = m_pageMap && m_pageMap->hasReportCompleted();
    if (!completed && m_listener)
        m_listener->unexpectedEOF(m_systemId);
}

void PLSvgRenderer::reportError(const QString &message)
{
    if (m_ended)
        return;
    m_ended = true;
    m_error = message;
    // Nothing more of the source is read: what it sends would pile up in
    // its buffer, and its sender learns that the report was closed.
    close();
    // A stream that already completed keeps its one end notice.
    if (m_pageMap && m_pageMap->hasReportCompleted())
        return;
    if (m_listener)
        m_listener->reportHasErrors(m_systemId, message);
}

void PLSvgRenderer::load(int pageIndex, bool reload)
{
    if (!m_prepared || !m_pageMap || (!reload && pageIndex == m_currentPage))
        return;
    PLPage *page = m_pageMap->getPage(pageIndex);
    if (!page)
        return;
    if (m_spoolFile)
        m_spoolFile->flush();
    std::unique_ptr<QIODevice> reader(page->createReader());
    // The renderer no longer holds the page it held when loading fails.
    if (m_renderer->load(reader.get())) {
        m_currentPage = pageIndex;
        if (m_failedPage == pageIndex)
            m_failedPage = -1;
        return;
    }
    m_currentPage = -1;
    m_failedPage = pageIndex;
    m_pageError = m_renderer->errorString();
    if (m_pageError.isEmpty())
        m_pageError = tr("The page cannot be read.");
}

bool PLSvgRenderer::isFailedPage(int index) const
{
    // -1 stands for no failed page, and is no page either.
    return index >= 0 && index == m_failedPage;
}

QString PLSvgRenderer::pageError(int index) const
{
    return isFailedPage(index) ? m_pageError : QString();
}

void PLSvgRenderer::render(QPainter *painter, int index)
{
    if (!m_prepared)
        return;
    if (index != m_currentPage && !isFailedPage(index))
        load(index);
    // A broken page says so rather than draw the one before; a missing one
    // draws nothing.
    if (isFailedPage(index)) {
        drawPageError(painter);
        return;
    }
    if (index != m_currentPage)
        return;
    m_renderer->render(painter);
}

void PLSvgRenderer::drawPageError(QPainter *painter) const
{
    const QPaintDevice *device = painter->device();
    if (!device)
        return;
    painter->save();
    painter->resetTransform();
    painter->setPen(QColor(160, 0, 0));
    const int margin = qMax(8, device->width() / 20);
    const QRect area =
        QRect(0, 0, device->width(), device->height()).adjusted(margin, margin, -margin, -margin);
    // At the top, where the page opens, not below what the window shows.
    painter->drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                      tr("This page cannot be shown.\n%1").arg(m_pageError));
    painter->restore();
}

QIODevice *PLSvgRenderer::getPageSVG(int index)
{
    if (!m_prepared || !m_pageMap)
        return nullptr;
    PLPage *page = m_pageMap->getPage(index);
    if (!page)
        return nullptr;
    if (m_spoolFile)
        m_spoolFile->flush();
    return page->createReader();
}

bool PLSvgRenderer::hasPage(int index) const
{
    return m_prepared && m_pageMap && m_pageMap->getPage(index);
}

QSizeF PLSvgRenderer::getSize()
{
    // A first page that failed is not read again for its size each time.
    if (!m_renderer->isValid() && m_prepared && m_currentPage != 0 && m_failedPage != 0)
        load(0);
    return m_renderer->documentSize();
}

QRectF PLSvgRenderer::screenBoundingRect(const QString &id)
{
    if (!m_prepared || !m_pageMap)
        return QRectF();
    const int index = indexOfPageContainingId(id);
    if (index < 0)
        return QRectF();
    load(index);
    if (index != m_currentPage)
        return QRectF();
    return m_renderer->boundsOnElement(id);
}

QString PLSvgRenderer::hyperlinkAtLocation(const QPointF &point)
{
    return m_renderer->linkAt(point);
}

int PLSvgRenderer::indexOfPageContainingId(const QString &id)
{
    if (!m_prepared || !m_pageMap)
        return -1;
    // The page set answers 0 for an id it never saw.
    const PLPageSet &pages = m_pageMap->getPageSet();
    return pages.containsId(id) ? pages.getIndexOfPageContainingId(id) : -1;
}

void PLSvgRenderer::close()
{
    if (m_closed)
        return;
    m_closed = true;
    auto *socket = qobject_cast<QAbstractSocket *>(m_rawSource);
    if (socket && m_source == m_rawSource) {
        socket->disconnect(this);
        socket->skip(socket->bytesAvailable());
        PLReportStream::writeClose(socket);
        lingerOut(socket);
        // The socket goes its own way; whatever still asks the renderer
        // about its source finds a closed, empty one.
        m_source = m_rawSource = new QBuffer;
        return;
    }
    if (PLReportStream::writeClose(m_source)) {
        // The socket may be released right after; the message must be out.
        if (auto *own = qobject_cast<QAbstractSocket *>(m_source))
            own->flush();
    }
    m_source->close();
    if (m_source != m_rawSource)
        m_rawSource->close();
}

void PLSvgRenderer::lingerOut(QAbstractSocket *socket)
{
    // Closed while its sender still sends, a socket is reset by the system,
    // and the sender may lose the message before it read it: the writing
    // side ends once the message is out, what still comes is dropped, and
    // the socket goes once the sender closed too, or after a while.
    // The application holds it meanwhile, so that it goes at the end at the latest.
    socket->setParent(QCoreApplication::instance());
    // What still comes is read in blocks and dropped, never buffered whole:
    // the refusal may be told inside the socket's own read notice (a box
    // shown from there), and then the notice does not come again until it
    // returns, while the socket would go on reading.
    socket->setReadBufferSize(LingerBufferBytes);
    const auto drop = [socket] {
        char sink[BlockSize];
        while (socket->read(sink, sizeof sink) > 0) {
        }
    };
    const auto endWriting = [socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() != -1)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QIODevice::readyRead, socket, drop);
    // Told also while a read notice is still under way.
    connect(socket, &QIODevice::channelReadyRead, socket, drop);
    connect(socket, &QIODevice::bytesWritten, socket, endWriting);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QAbstractSocket::errorOccurred, socket, &QObject::deleteLater);
    QTimer::singleShot(LingerMsecs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->flush();
    endWriting();
    drop();
}
