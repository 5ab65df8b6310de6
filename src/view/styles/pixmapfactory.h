// Resolves the images that the nodes of one application display: one file
// transfer per name however many nodes wait for it, a node's latest image
// only, placeholders while an image is on its way, the file cache, SVG and
// animation detection, and large images decoded between show passes.
#pragma once

#include "common/logmessage.h"
#include "view/core/node.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPixmap>

class AUIConnection;
class FileTransferRequest;
class View;

// One image request of a node.
struct PixMapData
{
    enum CacheInfo { NONE = 0, USE_CACHED_DATA = 1, CLEANUP = 2 };
    enum ImageType { UNKNOWN = 0, SVG = 1, AGIF = 2, PIXMAP = 3 };

    PixMapData() = default;
    // A copy marks its node as waiting for an image.
    PixMapData(const PixMapData &other);
    PixMapData &operator=(const PixMapData &other);
    // Same node, path, dotdot, setBackground and vmRow.
    bool operator==(const PixMapData &other) const;

    NodePointer node;
    QString path;
    bool dotdot : 1 = false;
    bool setBackground : 1 = false;
    bool FTready : 1 = false;
    bool FT2hit : 1 = false;
    CacheInfo cacheInfo = NONE;
    int vmRow = -1;
    QFileInfo cacheFile;
    int FTid = 0;
    int FTuid = 0;
    int imageFileSize = 0;
    ImageType type = UNKNOWN;
};
size_t qHash(const PixMapData &data, size_t seed = 0);
Q_DECLARE_METATYPE(PixMapData)

class PixMapFactory : public QObject
{
    Q_OBJECT

public:
    // Data above this size is decoded later, one image per timer event.
    static constexpr int DeferredDecodingSize = 524288;

    explicit PixMapFactory(AUIConnection *connection);
    ~PixMapFactory() override;

    AUIConnection *connection() const { return m_connection; }

    // Resolves an image for the node; the result arrives through the node's
    // setPixmap, setSVG, setSVGByFile or setMovie with setBackground passed
    // on. An empty name delivers the empty pixmap at once.
    void requestPixmap(const NodePointer &node, const QString &name, bool dotdot,
                       bool setBackground);
    // Abandons the outstanding requests of a node.
    void forgetNode(const NodePointer &node);

    // Test-automation descriptions of the request being delivered and of the
    // pending ones.
    QString qaImageDescription(const QString &name) const;
    QString qaPendingImageInfo(const QString &name) const;
    QString qaPendingImageList() const;
    static QString describe(const PixMapData &request);

    static const QPixmap &dotDotDotPixmap();
    static bool isSvgImage(const QByteArray &data, const QString &name);

    // A clean-up result of a cached image is being delivered: the node
    // already shows it, so image setters leave the picture as it is.
    bool withholdsImages() const
    {
        return m_currentRequest && m_currentRequest->cacheInfo == PixMapData::CLEANUP;
    }

    int deferredCount() const { return int(m_deferredImages.size()); }
    bool isWaitingForShowPass() const { return m_waitingForShowPass; }
    int pendingNameCount() const { return int(m_pendingRequests.size()); }

signals:
    void writeLog(const LogMessage::MessageType type, const LogMessage::MessageLevel level,
                  const QString &text);

public slots:
    void updatePixmap_slot(const PixMapData &request, const QByteArray &data);
    void updateSVG_slot(const PixMapData &request, const QByteArray &data);
    void updateMovie_slot(const PixMapData &request, const QByteArray &data);
    void on_allImageFontLookupEnded(int connectionNumber);
    void on_FileReceived(FileTransferRequest *transfer, const QByteArray &buffer);
    void on_FileError(FileTransferRequest *transfer);
    void preScheduleCachedPixmapDecoding();
    void scheduleCachedPixmapDecoding();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct DeferredImage
    {
        PixMapData request;
        QByteArray data;
        int kind = 0; // 0 picture, 1 animation, 2 SVG document
    };

    View *view() const;
    int connectionNumber() const;
    void resolveImage(PixMapData &request);
    bool joinPendingRequest(QList<PixMapData> &set, PixMapData &request);
    bool isRequestCurrent(PixMapData &request);
    void finishRequest(const PixMapData &request);
    void deliverPixmap(PixMapData &request, const QByteArray &data, const QPixmap &pixmap);
    void deliverSvg(PixMapData &request, const QByteArray &data);
    void deliverMovie(PixMapData &request, const QByteArray &data);
    bool readCachedCopy(PixMapData &request, QByteArray &data);
    void refreshFromCache(PixMapData &request);
    void decodeImage(PixMapData &request, const QByteArray &data);
    void resolveFontImage(const PixMapData &request);
    void defer(const PixMapData &request, const QByteArray &data, int kind);
    void stopWaitingForShowPass();
    static int programRow(const NodePointer &node);

    QList<PixMapData> m_fontRequests;
    AUIConnection *m_connection;
    QList<DeferredImage> m_deferredImages;
    int m_decodeTimerId = 0;
    bool m_waitingForShowPass = false;
    bool m_resolving = false;
    bool m_qaMode = false;
    PixMapData *m_currentRequest = nullptr;
    QHash<QString, QList<PixMapData>> m_pendingRequests;
    // Requests made while another one resolves, resolved after it.
    QList<PixMapData> m_laterRequests;
    // An answer that a transfer gave while it was being created (an error,
    // or a copy from the cache): handled once the name waits for it.
    struct EarlyAnswer
    {
        bool creating = false;
        bool answered = false;
        bool ok = false;
        QByteArray data;
    };
    EarlyAnswer m_early;
};
