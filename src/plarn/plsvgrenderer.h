#pragma once

#include "plarn_global.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

class PLAbstractSvgRenderer;
class QAbstractSocket;
class PLIAbstractReportProgressListener;
class PLMapGeneratorDocumentHandler;
class PLXmlFastReader;
class QFile;
class QIODevice;
class QPainter;
class QTemporaryFile;

// The stream spooler of one report: reads the source in blocks, inflates a
// compressed stream, keeps a copy on disk to read pages back from, feeds the
// tokenizer, and loads pages into its one page renderer on request.
class PLARN_EXPORT PLSvgRenderer : public QObject
{
    Q_OBJECT

public:
    PLSvgRenderer(QIODevice *source, PLIAbstractReportProgressListener *listener,
                  const QString &systemId);
    ~PLSvgRenderer() override;

    void startLoading();

    // The caller owns the device; it must not outlive the report.
    QIODevice *getPageSVG(int index);
    // The page map holds a page of that index (a dropped page group does not).
    bool hasPage(int index) const;
    void render(QPainter *painter, int index);
    QSizeF getSize();
    QRectF screenBoundingRect(const QString &id);
    QString hyperlinkAtLocation(const QPointF &point);
    int indexOfPageContainingId(const QString &id);
    QString getSystemId() const { return m_systemId; }
    QString errorString() const;
    // Why the page cannot be drawn, once loading it failed; else empty.
    QString pageError(int index) const;
    bool isPrepared() const { return m_prepared; }
    // Whether pages may be read back from a copy on disk (false when the
    // source is a plain file read in place).
    bool hasSpoolFile() const { return m_spoolFile != nullptr; }
    // Writes "CLOSE\n" to a writable source, once, and closes it.
    void close();

public slots:
    void readyReadSlot();
    void readChannelFinishedSlot();
    void load(int pageIndex, bool reload = false);

private:
    // How long a closed socket waits for its sender to close too.
    static constexpr int LingerMsecs = 10000;
    // The most it keeps of what still comes meanwhile.
    static constexpr qint64 LingerBufferBytes = 64 * 1024;
    static void lingerOut(QAbstractSocket *socket);

    bool prepare();
    void readBlocking();
    // Reads what is there; false when reading has ended for good.
    bool consume();
    void reportEnd();
    void reportError(const QString &message);
    bool isFailedPage(int index) const;
    void drawPageError(QPainter *painter) const;

    PLMapGeneratorDocumentHandler *m_pageMap = nullptr;
    QIODevice *m_source;
    QIODevice *m_rawSource;
    PLXmlFastReader *m_tokenizer = nullptr;
    QFile *m_pageFile = nullptr;
    QTemporaryFile *m_spoolFile = nullptr;
    PLIAbstractReportProgressListener *m_listener;
    PLAbstractSvgRenderer *m_renderer;
    int m_currentPage = -1;
    // Bytes written to the spool file.
    qint64 m_spooled = 0;
    // The last page that could not be loaded, and why.
    int m_failedPage = -1;
    QString m_pageError;
    QString m_systemId;
    QString m_error;
    bool m_closed = false;
    bool m_prepared = false;
    bool m_inReadHandler = false;
    bool m_sourceFinished = false;
    // One end notice per stream: completed, failed or cut off.
    bool m_ended = false;
};
