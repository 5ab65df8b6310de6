#include "view/styles/pixmapfactory.h"

#include "common/filecachemanager.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "controller/filetransferrequest.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/tables/valuecontainernode.h"

#include <QBuffer>
#include <QByteArrayMatcher>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTimerEvent>
#include <QUrl>

#include <utility>

namespace {

const char *const valueTag = "Value";
const char *const toolBarItemTag = "ToolBarItem";

QString cacheInfoText(int value)
{
    switch (value) {
    case PixMapData::NONE:
        return QStringLiteral("NONE");
    case PixMapData::USE_CACHED_DATA:
        return QStringLiteral("USE_CACHED_DATA");
    case PixMapData::CLEANUP:
        return QStringLiteral("CLEANUP");
    default:
        return QString();
    }
}

QString typeText(int value)
{
    switch (value) {
    case PixMapData::UNKNOWN:
        return QStringLiteral("UNKNOWN");
    case PixMapData::SVG:
        return QStringLiteral("SVG");
    case PixMapData::AGIF:
        return QStringLiteral("AGIF");
    case PixMapData::PIXMAP:
        return QStringLiteral("PIXMAP");
    default:
        return QString();
    }
}

bool isRemoved(const NodePointer &node)
{
    return !node || node->flags().removed;
}

int imageCount(const QByteArray &data)
{
    // Qt reads a PNG as one frame: most icons are PNG, and a reader made
    // only to count them costs as much as the decoding.
    static constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
    if (data.startsWith(QByteArrayView(pngSignature, sizeof pngSignature - 1)))
        return 1;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.imageCount();
}

} // namespace

// --- PixMapData ---

PixMapData::PixMapData(const PixMapData &other)
{
    *this = other;
}

PixMapData &PixMapData::operator=(const PixMapData &other)
{
    node = other.node;
    path = other.path;
    dotdot = other.dotdot;
    setBackground = other.setBackground;
    FTready = other.FTready;
    FT2hit = other.FT2hit;
    cacheInfo = other.cacheInfo;
    vmRow = other.vmRow;
    cacheFile = other.cacheFile;
    FTid = other.FTid;
    FTuid = other.FTuid;
    imageFileSize = other.imageFileSize;
    type = other.type;
    if (node)
        node->flags().imagePending = true;
    return *this;
}

bool PixMapData::operator==(const PixMapData &other) const
{
    return node == other.node && path == other.path && dotdot == other.dotdot &&
           setBackground == other.setBackground && vmRow == other.vmRow;
}

size_t qHash(const PixMapData &data, size_t seed)
{
    return qHash(data.path, seed) ^ size_t(data.node ? data.node->id() : 0);
}

// --- PixMapFactory ---

PixMapFactory::PixMapFactory(AUIConnection *connection)
    : m_connection(connection)
{}

PixMapFactory::~PixMapFactory()
{
    if (View *v = view())
        TimerManager::stopTimer(v->timerManager(), m_decodeTimerId);
}

View *PixMapFactory::view() const
{
    return m_connection ? m_connection->view() : nullptr;
}

int PixMapFactory::connectionNumber() const
{
    return m_connection ? m_connection->connectionNumber() : 0;
}

const QPixmap &PixMapFactory::dotDotDotPixmap()
{
    static const QPixmap pixmap = [] {
        QImage image(12, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int column : {1, 5, 9}) {
            for (int dx = 0; dx < 2; ++dx) {
                for (int row = 7; row < 9; ++row)
                    image.setPixelColor(column + dx, row, Qt::black);
            }
        }
        return QPixmap::fromImage(image);
    }();
    return pixmap;
}

bool PixMapFactory::isSvgImage(const QByteArray &data, const QString &name)
{
    // Only a name that holds the letters, or an escape that decodes to them,
    // can have the suffix: most names need no URL parse.
    const bool mayEndInSvg =
        name.contains(QLatin1String("svg"), Qt::CaseInsensitive) || name.contains(QLatin1Char('%'));
    if (mayEndInSvg && name.contains(QLatin1Char('.'))) {
        const QString suffix = QUrl(name).path().section(QLatin1Char('.'), -1);
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("SVG"))
            return true;
    }
    static const QByteArrayMatcher matcher(QByteArrayLiteral("<svg "));
    const qsizetype length = qMin<qsizetype>(data.size(), 2048);
    return matcher.indexIn(data.constData(), length) >= 0;
}

int PixMapFactory::programRow(const NodePointer &node)
{
    const NodePointer &list = node->parentNode();
    const NodePointer container = list ? list->parentNode() : NodePointer();
    if (!container)
        return node->indexInParent();
    QString offset;
    if (qstrcmp(container->tag(), "Matrix") == 0)
        container->getAttribute(offset, aui::attr::offset);
    else if (const NodePointer &table = container->parentNode())
        table->getAttribute(offset, aui::attr::offset);
    return node->indexInParent() + offset.toInt();
}

void PixMapFactory::requestPixmap(const NodePointer &node, const QString &name, bool dotdot,
                                  bool setBackground)
{
    if (!node)
        return;
    PixMapData request;
    request.node = node;
    request.path = name;
    request.dotdot = dotdot;
    request.setBackground = setBackground;
    node->flags().imagePending = true;
    if (node->flags().removed)
        return;
    if (qstrcmp(node->tag(), valueTag) == 0)
        request.vmRow = programRow(node);
    if (node->view() && node->view()->qaChecks())
        m_qaMode = true;
    if (name.isEmpty()) {
        request.dotdot = false;
        deliverPixmap(request, QByteArray(), QPixmap());
        return;
    }
    if (name.startsWith(QLatin1String("font:"))) {
        FileCacheManager *cache = FileCacheManager::instance();
        if (cache->imageFontLookupPending(connectionNumber())) {
            m_fontRequests.append(request);
            connect(cache, &FileCacheManager::allImageFontLookupEnded, this,
                    &PixMapFactory::on_allImageFontLookupEnded, Qt::UniqueConnection);
        } else {
            resolveFontImage(request);
        }
        return;
    }
    node->setPendingImageName(name);
    resolveImage(request);
}

void PixMapFactory::resolveImage(PixMapData &request)
{
    if (m_resolving) {
        // A node that reacts to the image it was just given asks again: its
        // request is resolved once the current one is done.
        m_laterRequests.append(request);
        return;
    }
    m_resolving = true;
    PixMapData *saved = std::exchange(m_currentRequest, &request);
    request.node->flags().imagePending = true;

    bool done = false;
    FileTransferRequest *early = nullptr;
    if (auto it = m_pendingRequests.find(request.path); it != m_pendingRequests.end()) {
        done = joinPendingRequest(it.value(), request);
    } else {
        QByteArray data;
        const bool cached = readCachedCopy(request, data);
        if (cached && request.FT2hit) {
            decodeImage(request, data);
            done = true;
        } else {
            m_early = EarlyAnswer();
            m_early.creating = true;
            early = FileTransferRequest::create(m_connection, this, request.path, nullptr,
                                                request.cacheFile);
            m_early.creating = false;
            request.FTid = 1;
            request.FTuid = early->uid();
            if (!request.setBackground)
                request.node->setImageRequestNumber(request.FTuid);
            m_pendingRequests.insert(request.path, {request});
            if (!m_early.answered)
                early = nullptr;
            if (cached)
                decodeImage(request, data);
        }
    }
    if (!done && request.cacheInfo != PixMapData::USE_CACHED_DATA && !isRemoved(request.node)) {
        if (request.dotdot)
            request.node->setPixmap(dotDotDotPixmap(), QStringLiteral("dot-dot-dot"),
                                    request.setBackground, Node::PIXMAPTYPETEMPORARY);
        else if (m_qaMode)
            request.node->setPixmap(QPixmap(), QStringLiteral("qa-initialized"),
                                    request.setBackground, Node::PIXMAPTYPETEMPORARY);
    }
    m_resolving = false;
    m_currentRequest = saved;
    if (early) {
        const EarlyAnswer answer = std::exchange(m_early, EarlyAnswer());
        if (answer.ok)
            on_FileReceived(early, answer.data);
        else
            on_FileError(early);
    }
    while (!m_laterRequests.isEmpty() && !m_resolving) {
        PixMapData later = m_laterRequests.takeFirst();
        if (!isRemoved(later.node))
            resolveImage(later);
    }
}

bool PixMapFactory::joinPendingRequest(QList<PixMapData> &set, PixMapData &request)
{
    bool result = false;
    const PixMapData *match = nullptr;
    for (const PixMapData &pending : set) {
        if (pending == request) {
            match = &pending;
            result = qstrcmp(request.node->tag(), toolBarItemTag) != 0;
            break;
        }
    }
    if (!match && qstrcmp(request.node->tag(), valueTag) == 0) {
        const int row = programRow(request.node);
        for (const PixMapData &pending : set) {
            if (pending.vmRow == row && pending.node &&
                pending.node->parentNode() == request.node->parentNode()) {
                match = &pending;
                result = true;
                break;
            }
        }
    }
    if (match) {
        const PixMapData pending = *match;
        if (!pending.setBackground)
            request.node->setImageRequestNumber(pending.FTuid);
        if (pending.cacheInfo == PixMapData::USE_CACHED_DATA) {
            request.cacheInfo = PixMapData::NONE;
            request.FTuid = pending.FTuid;
            refreshFromCache(request);
        }
    }
    if (result)
        return true;
    if (!set.isEmpty()) {
        request.FTid = set.first().FTid;
        request.FTuid = set.first().FTuid;
    }
    if (!request.setBackground)
        request.node->setImageRequestNumber(request.FTuid);
    QByteArray data;
    if (readCachedCopy(request, data)) {
        decodeImage(request, data);
        if (request.FT2hit)
            return true;
    }
    // The set may have been changed by the node's callbacks.
    if (auto it = m_pendingRequests.find(request.path); it != m_pendingRequests.end())
        it->append(request);
    else
        m_pendingRequests.insert(request.path, {request});
    return false;
}

bool PixMapFactory::isRequestCurrent(PixMapData &request)
{
    if (isRemoved(request.node))
        return false;
    if (qstrcmp(request.node->tag(), valueTag) != 0) {
        if (request.setBackground || request.node->imageRequestNumber() == request.FTuid)
            return true;
        finishRequest(request);
        return false;
    }
    const NodePointer list = request.node->parentNode();
    const NodePointer container = list ? list->parentNode() : NodePointer();
    auto *values = qobject_cast<ValueContainerNode *>(container.get());
    if (values && programRow(request.node) != request.vmRow) {
        // The container scrolled while the image was on its way: the image
        // belongs to the cell that now shows its row.
        finishRequest(request);
        const int offset =
            request.vmRow - (programRow(request.node) - request.node->indexInParent());
        const NodePointer cell = values->valueAt(offset);
        if (isRemoved(cell)) {
            request.node = NodePointer();
            return false;
        }
        cell->flags().imagePending = true;
        request.node = cell;
    }
    if (request.node->imageRequestNumber() == request.FTuid)
        return true;
    finishRequest(request);
    return false;
}

void PixMapFactory::finishRequest(const PixMapData &request)
{
    const NodePointer node = request.node;
    if (!node || !node->view() || !(node->view()->qaChecks() || node->flags().imagePending))
        return;
    for (auto it = m_pendingRequests.begin(); it != m_pendingRequests.end();) {
        it->removeIf([&](const PixMapData &r) { return r.node == node && r.path == request.path; });
        if (it->isEmpty())
            it = m_pendingRequests.erase(it);
        else
            ++it;
    }
    node->flags().imagePending = false;
    node->clearPendingImageName();
}

void PixMapFactory::forgetNode(const NodePointer &node)
{
    if (!node || !((node->view() && node->view()->qaChecks()) || node->flags().imagePending))
        return;
    for (auto it = m_pendingRequests.begin(); it != m_pendingRequests.end();) {
        it->removeIf([&](const PixMapData &r) { return r.node == node; });
        if (it->isEmpty())
            it = m_pendingRequests.erase(it);
        else
            ++it;
    }
    m_laterRequests.removeIf([&](const PixMapData &r) { return r.node == node; });
    node->flags().imagePending = false;
    node->clearPendingImageName();
}

void PixMapFactory::updatePixmap_slot(const PixMapData &request, const QByteArray &data)
{
    if (data.size() > DeferredDecodingSize && request.cacheInfo != PixMapData::CLEANUP) {
        defer(request, data, 0);
        return;
    }
    PixMapData copy = request;
    deliverPixmap(copy, data, QPixmap());
}

void PixMapFactory::updateSVG_slot(const PixMapData &request, const QByteArray &data)
{
    if (data.size() > DeferredDecodingSize && request.cacheInfo != PixMapData::CLEANUP) {
        defer(request, data, 2);
        return;
    }
    PixMapData copy = request;
    deliverSvg(copy, data);
}

void PixMapFactory::updateMovie_slot(const PixMapData &request, const QByteArray &data)
{
    if (data.size() > DeferredDecodingSize && request.cacheInfo != PixMapData::CLEANUP) {
        defer(request, data, 1);
        return;
    }
    PixMapData copy = request;
    deliverMovie(copy, data);
}

void PixMapFactory::deliverPixmap(PixMapData &request, const QByteArray &data,
                                  const QPixmap &pixmap)
{
    if (isRemoved(request.node))
        return;
    const bool cleanup = request.cacheInfo == PixMapData::CLEANUP;
    const bool deliver = !cleanup || (m_qaMode && request.node->flags().imageChanged);
    if (deliver) {
        PixMapData *saved = std::exchange(m_currentRequest, &request);
        request.node->flags().imagePending = true;
        const auto type = [cleanup](Node::pixmapType t) {
            return cleanup ? Node::PIXMAPTYPEFOUND : t;
        };
        const QPixmap notFound = pixmap.isNull() && request.dotdot ? dotDotDotPixmap() : pixmap;
        if (data.isEmpty()) {
            request.node->setPixmap(notFound, request.path, request.setBackground,
                                    type(Node::PIXMAPTYPENOTFOUND));
        } else if (pixmap.isNull()) {
            QPixmap loaded;
            if (loaded.loadFromData(data))
                request.node->setPixmap(loaded, request.path, request.setBackground,
                                        Node::PIXMAPTYPEFOUND);
            else
                request.node->setPixmap(notFound, request.path, request.setBackground,
                                        type(Node::PIXMAPTYPENOTFOUND));
        } else {
            request.node->setPixmap(pixmap, request.path, request.setBackground,
                                    Node::PIXMAPTYPEFOUND);
        }
        m_currentRequest = saved;
    }
    if (request.cacheInfo != PixMapData::USE_CACHED_DATA)
        finishRequest(request);
}

void PixMapFactory::deliverSvg(PixMapData &request, const QByteArray &data)
{
    const bool cleanup = request.cacheInfo == PixMapData::CLEANUP;
    if ((!cleanup ||
         (m_qaMode && !isRemoved(request.node) && request.node->flags().imageChanged)) &&
        !data.isEmpty() && !isRemoved(request.node)) {
        PixMapData *saved = std::exchange(m_currentRequest, &request);
        request.node->setSVG(data, request.path, request.setBackground, Node::PIXMAPTYPEFOUND);
        m_currentRequest = saved;
    }
    if (request.cacheInfo != PixMapData::USE_CACHED_DATA)
        finishRequest(request);
}

void PixMapFactory::deliverMovie(PixMapData &request, const QByteArray &data)
{
    if (request.cacheInfo != PixMapData::CLEANUP && !data.isEmpty() && !isRemoved(request.node)) {
        PixMapData *saved = std::exchange(m_currentRequest, &request);
        request.node->setMovie(data, request.path, request.setBackground, Node::PIXMAPTYPEFOUND);
        m_currentRequest = saved;
    }
    if (request.cacheInfo != PixMapData::USE_CACHED_DATA)
        finishRequest(request);
}

bool PixMapFactory::readCachedCopy(PixMapData &request, QByteArray &data)
{
    FileCacheManager *cache = FileCacheManager::instance();
    if (request.cacheInfo == PixMapData::USE_CACHED_DATA || !cache->isEnabled())
        return false;
    QString key = request.path;
    qint64 size = -1;
    qint64 time = -1;
    const View *v = view();
    if (v && v->fileTransferVersion() >= 2 &&
        parseVmFileReference(request.path, &key, &size, &time)) {
        QString path;
        qint64 copySize = -1;
        qint64 modified = -1;
        if (!cache->readCachedFile(key, &data, &copySize, &modified, &path))
            return false;
        if (copySize == size && modified == time) {
            request.cacheInfo = PixMapData::USE_CACHED_DATA;
            request.cacheFile = QFileInfo(path);
            request.imageFileSize = int(data.size());
            request.dotdot = false;
            request.FTready = true;
            request.FT2hit = true;
            return true;
        }
        // Another copy than the runtime's: the transfer that follows needs
        // the copy's information as the look-up gives it.
    } else {
        key = request.path;
    }
    const QFileInfo copy = cache->cachedFileInfo(key);
    if (copy.filePath().isEmpty())
        return false;
    QString path;
    qint64 copySize = -1;
    qint64 modified = -1;
    if (!cache->readCachedFile(key, &data, &copySize, &modified, &path))
        return false;
    request.cacheInfo = PixMapData::USE_CACHED_DATA;
    request.cacheFile = copy;
    request.imageFileSize = int(data.size());
    return true;
}

void PixMapFactory::refreshFromCache(PixMapData &request)
{
    QByteArray data;
    if (readCachedCopy(request, data))
        decodeImage(request, data);
}

void PixMapFactory::decodeImage(PixMapData &request, const QByteArray &data)
{
    if (isSvgImage(data, request.path)) {
        request.type = PixMapData::SVG;
        deliverSvg(request, data);
    } else if (imageCount(data) < 2) {
        request.type = PixMapData::PIXMAP;
        deliverPixmap(request, data, QPixmap());
    } else {
        request.type = PixMapData::AGIF;
        deliverMovie(request, data);
    }
}

void PixMapFactory::on_FileReceived(FileTransferRequest *transfer, const QByteArray &buffer)
{
    if (m_early.creating) {
        m_early.answered = true;
        m_early.ok = true;
        m_early.data = buffer;
        return;
    }
    const QString name = transfer->fileName();
    const auto it = m_pendingRequests.constFind(name);
    if (it == m_pendingRequests.cend())
        return;
    const View *v = view();
    const double version = v ? v->runtimeVersionNumber() : -1;
    bool cached = false;
    if (version >= 3.2) {
        cached = transfer->isFromCache() && transfer->cacheFileInfo().exists();
    } else if (FileCacheManager::instance()->isEnabled()) {
        // The runtime says nothing of size and time: the cache compares.
        if (FileCacheManager::instance()->storeFile(name, buffer) ==
            FileCacheManager::AlreadyCached) {
            cached = true;
            emit writeLog(LogMessage::FileTransfer, LogMessage::High,
                          QStringLiteral("%1: Old runtime detected: %2, validate cached file.")
                              .arg(name, QString::number(version)));
        }
    }
    const bool svg = isSvgImage(buffer, name);
    const bool fromCache = transfer->isFromCache();
    const QList<PixMapData> snapshot = it.value();
    for (PixMapData request : snapshot) {
        request.FTid = transfer->FTid();
        if (!isRequestCurrent(request))
            continue;
        request.FTready = true;
        if (cached && request.cacheInfo == PixMapData::USE_CACHED_DATA) {
            request.cacheInfo = PixMapData::CLEANUP;
            request.imageFileSize = int(request.cacheFile.size());
        } else {
            request.cacheInfo = PixMapData::NONE;
            request.imageFileSize = int(buffer.size());
        }
        if ((fromCache && request.type == PixMapData::SVG) || svg) {
            request.type = PixMapData::SVG;
            updateSVG_slot(request, buffer);
        } else if ((fromCache && request.type == PixMapData::AGIF) || imageCount(buffer) > 1) {
            request.type = PixMapData::AGIF;
            updateMovie_slot(request, buffer);
        } else {
            request.type = PixMapData::PIXMAP;
            updatePixmap_slot(request, buffer);
        }
        const bool waits =
            !m_deferredImages.isEmpty() && m_deferredImages.last().request.FTuid == request.FTuid;
        if (!waits && request.node && request.node->imageRequestNumber() == request.FTuid)
            request.node->setImageRequestNumber(-1);
    }
}

void PixMapFactory::on_FileError(FileTransferRequest *transfer)
{
    if (m_early.creating) {
        m_early.answered = true;
        return;
    }
    const QString name = transfer->fileName();
    const auto it = m_pendingRequests.constFind(name);
    if (it != m_pendingRequests.cend()) {
        const QList<PixMapData> snapshot = it.value();
        for (PixMapData request : snapshot) {
            if (isRequestCurrent(request))
                updatePixmap_slot(request, QByteArray());
            finishRequest(request);
        }
    }
    FileCacheManager *cache = FileCacheManager::instance();
    if (cache->isEnabled()) {
        const QFileInfo copy = cache->cachedFileInfo(name);
        if (!copy.filePath().isEmpty())
            cache->removeFile(copy.canonicalFilePath());
    }
}

void PixMapFactory::defer(const PixMapData &request, const QByteArray &data, int kind)
{
    m_deferredImages.append({request, data, kind});
    preScheduleCachedPixmapDecoding();
}

void PixMapFactory::preScheduleCachedPixmapDecoding()
{
    View *v = view();
    ShowScheduler *scheduler = v ? v->showScheduler() : nullptr;
    if (!scheduler || !scheduler->isBusy()) {
        scheduleCachedPixmapDecoding();
        return;
    }
    if (m_waitingForShowPass)
        return;
    TimerManager::stopTimer(v->timerManager(), m_decodeTimerId);
    connect(scheduler, &ShowScheduler::schedulingPerformed, this,
            &PixMapFactory::scheduleCachedPixmapDecoding, Qt::UniqueConnection);
    m_waitingForShowPass = true;
}

void PixMapFactory::scheduleCachedPixmapDecoding()
{
    View *v = view();
    TimerManager *timers = v ? v->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_decodeTimerId);
    m_decodeTimerId = TimerManager::startTimer(timers, this, 0, "view\\PixMapFactory", 668);
}

void PixMapFactory::stopWaitingForShowPass()
{
    if (View *v = view(); v && v->showScheduler())
        disconnect(v->showScheduler(), &ShowScheduler::schedulingPerformed, this,
                   &PixMapFactory::scheduleCachedPixmapDecoding);
    m_waitingForShowPass = false;
}

void PixMapFactory::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == 0 || event->timerId() != m_decodeTimerId) {
        QObject::timerEvent(event);
        return;
    }
    View *v = view();
    TimerManager::stopTimer(v ? v->timerManager() : nullptr, m_decodeTimerId);
    for (;;) {
        if (m_deferredImages.isEmpty()) {
            stopWaitingForShowPass();
            return;
        }
        DeferredImage entry = m_deferredImages.takeFirst();
        if (!isRequestCurrent(entry.request))
            continue;
        if (entry.kind == 1)
            deliverMovie(entry.request, entry.data);
        else if (entry.kind == 2)
            deliverSvg(entry.request, entry.data);
        else
            deliverPixmap(entry.request, entry.data, QPixmap());
        if (entry.request.node && entry.request.node->imageRequestNumber() == entry.request.FTuid)
            entry.request.node->setImageRequestNumber(-1);
        break;
    }
    if (!m_deferredImages.isEmpty())
        preScheduleCachedPixmapDecoding();
    else
        stopWaitingForShowPass();
}

void PixMapFactory::on_allImageFontLookupEnded(int number)
{
    if (number != connectionNumber())
        return;
    const QList<PixMapData> requests = std::exchange(m_fontRequests, {});
    const View *v = view();
    if (v && !v->isClosed()) {
        for (const PixMapData &request : requests)
            resolveFontImage(request);
    }
}

void PixMapFactory::resolveFontImage(const PixMapData &request)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("font:([^:]+):([^:]+):?([^:]*)")));
    const QRegularExpressionMatch match = form.match(request.path);
    if (isRemoved(request.node) || !match.hasMatch())
        return;
    QColor color;
    if (!match.captured(3).isEmpty())
        color = colorFromName(match.captured(3));
    if (!color.isValid()) {
        QString fallback;
        request.node->styleAttribute(fallback, StyleAttribute::defaultTTFColor, nullptr);
        if (!fallback.isEmpty())
            color = colorFromName(fallback);
    }
    if (!color.isValid())
        color = Qt::black;
    QString style;
    const QString family =
        FileCacheManager::instance()->imageFontEntry(connectionNumber(), match.captured(1), &style);
    if (family.isEmpty() || isRemoved(request.node))
        return;
    const QString file =
        QStringLiteral("%1:%2:").arg(QLatin1String(request.node->tag())).arg(request.node->id());
    const QString key = QStringLiteral("%1:%2:%3:%4")
                            .arg(family, match.captured(2), color.name(QColor::HexRgb), style);
    request.node->setSVGByFile(file, key, request.setBackground, Node::PIXMAPTYPETTF);
}

QString PixMapFactory::describe(const PixMapData &r)
{
    const QString node =
        r.node ? QStringLiteral("%1:%2").arg(QLatin1String(r.node->tag())).arg(r.node->id())
               : QStringLiteral("NULL:-1");
    QString text = QStringLiteral("{ ");
    text += QStringLiteral("\"node\":\"%1\", ").arg(node);
    text += QStringLiteral("\"path\":\"%1\", ").arg(auiEscape(r.path));
    text += QStringLiteral("\"dotdot\":%1, ").arg(r.dotdot ? 1 : 0);
    text += QStringLiteral("\"setBackground\":%1, ").arg(r.setBackground ? 1 : 0);
    text += QStringLiteral("\"cacheInfo\":\"%1\", ").arg(cacheInfoText(r.cacheInfo));
    text += QStringLiteral("\"vmRow\":%1, ").arg(r.vmRow);
    text += QStringLiteral("\"FTid\":%1, ").arg(r.FTid);
    text +=
        QStringLiteral("\"cacheFile\":\"%1\", ").arg(auiEscape(r.cacheFile.canonicalFilePath()));
    text += QStringLiteral("\"imageFileSize\":%1, ").arg(r.imageFileSize);
    text += QStringLiteral("\"FTready\":%1, ").arg(r.FTready ? 1 : 0);
    text += QStringLiteral("\"FT2hit\":%1, ").arg(r.FT2hit ? 1 : 0);
    text += QStringLiteral("\"FTuid\":%1 , ").arg(r.FTuid);
    text += QStringLiteral("\"type\":\"%1\"").arg(typeText(r.type));
    return text + QStringLiteral(" }");
}

QString PixMapFactory::qaImageDescription(const QString &name) const
{
    if (!m_currentRequest)
        return describe(PixMapData());
    const PixMapData &r = *m_currentRequest;
    if (r.node && r.cacheInfo == PixMapData::NONE && r.FTid != 0 && !r.cacheFile.exists()) {
        PixMapData copy = r;
        copy.cacheFile = FileCacheManager::instance()->cachedFileInfo(name);
        return describe(copy);
    }
    return describe(r);
}

QString PixMapFactory::qaPendingImageInfo(const QString &name) const
{
    const QList<PixMapData> requests = m_pendingRequests.value(name);
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < requests.size(); ++i)
        text +=
            (i == 0 ? QStringLiteral("\n  ") : QStringLiteral(",\n  ")) + describe(requests.at(i));
    return text + (requests.isEmpty() ? QStringLiteral("]") : QStringLiteral("\n]"));
}

QString PixMapFactory::qaPendingImageList() const
{
    QString text = QStringLiteral("{");
    bool first = true;
    for (auto it = m_pendingRequests.cbegin(); it != m_pendingRequests.cend(); ++it) {
        text += first ? QStringLiteral("\n  ") : QStringLiteral(",\n  ");
        first = false;
        text += QStringLiteral("\"%1\" : ").arg(auiEscape(it.key())) + qaPendingImageInfo(it.key());
    }
    return text + (first ? QStringLiteral("}") : QStringLiteral("\n}"));
}
