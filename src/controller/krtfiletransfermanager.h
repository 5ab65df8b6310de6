// Files between the client and the runtime inside frames of type 5: files
// the client asks for (images, fonts) and files the runtime puts onto or gets
// from the client machine. One manager per AUI connection, living in the
// connection's worker thread.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class AUIConnection;
class ConnectionBackEndThreadPrivate;
class UserFileWriter;

class KRTFileTransferManager : public QObject
{
    Q_OBJECT

public:
    enum FTKind : quint8 {
        FT_PUTFILE = 1,
        FT_GETFILE = 2,
        FT_BODY = 3,
        FT_EOF = 4,
        FT_STATUS = 5,
        FT_ACK = 6,
    };
    enum class FTState { Init = 0, Asked = 1, Sending = 2, Eof = 3, Error = 4 };
    enum FTStatus {
        Success = 0,
        InterruptedKRT = 1,
        SocketError = 2,
        Aborted = 3,
        SourceError = 4,
        DestinationError = 5,
        InvalidState = 6,
        NotAvailable = 7,
    };
    enum TransferType { GET = 0, PUT = 1 };

    static constexpr int ChunkSize = 32000;
    // What a GET may leave in the socket unwritten: past it the next chunk
    // waits until the socket has written some, so that a runtime that reads
    // slowly, or not at all, never makes the client hold the file.
    static constexpr qint64 MaxUnwrittenBytes = 4 * ChunkSize;
    static const QByteArray imageExtensions;
    static constexpr const char *cachedMarker = "!!__cached__!!";

    struct FTImageRequest
    {
        int uid = 0;
        bool sendSizeAndModif = false;
        QString path;
        QByteArray data;
        FTState state = FTState::Init;
        QString name;
        qint64 size = 0;
        qint64 modificationTime = 0;
        QString cacheFilePath;
        int FTid = 0;
        // The size the runtime's FT_ACK announced; -1 while none.
        qint64 announcedSize = -1;
    };
    struct FTFileTransfer
    {
        TransferType type = GET;
        // The file named by the runtime: read by a GET (opened on its
        // descriptor, which leaves the file object without a name); a PUT
        // keeps only the name.
        QString name;
        QFile file;
        FTState state = FTState::Init;
        // Where a PUT's body goes.
        std::unique_ptr<UserFileWriter> writer;

        ~FTFileTransfer();
        // The file is let go; what a PUT wrote goes, the user's file stays.
        void discard();
    };

    // writer: where frames go out, also the parent.
    KRTFileTransferManager(ConnectionBackEndThreadPrivate *writer, AUIConnection *connection);
    ~KRTFileTransferManager() override;

    static QString ftStatusText(int status);
    static QString stateText(FTState state);

    // One decoded type-5 payload from the runtime.
    void processFrame(const QByteArray &payload);
    int getFile(int uid, const QString &path, const QString &cacheFilePath, bool sendSizeAndModif,
                qint64 size, qint64 modificationTime);

    int managerId() const { return m_managerId; }
    int pendingCount() const { return m_pendingCount; }
    // The delay before each ask (setslowdownft); read in the manager's thread.
    int slowDown() const { return m_slowDown; }
    // The text of the QA snapshot.
    QString snapshot() const;

signals:
    void writeLog(bool critical, const QString &text);
    void imageReceived(int FTid, int uid, const QByteArray &data, qint64 size,
                       qint64 modificationTime);
    void imageError(int FTid, const QString &path);
    void FTstarted(int uid, int FTid);
    void receivedCached(int FTid, const QString &cacheFilePath);
    void returnFTCount(int count);
    void returnFTSnapshot(const QString &snapshot);

public slots:
    void stopFTPicture(const QString &path);
    void FTAccess(const QString &key, bool answer);
    void next();
    void onGetFile(int uid, const QString &path, const QString &cacheFilePath,
                   bool sendSizeAndModif, qint64 size, qint64 modificationTime);
    void onSlowDownFT(int slowDown);
    void onGetFTCount();
    void onGetFTImageListCount();
    void onGetFTSnapshot();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void write(const QByteArray &payload);
    void askFile(int FTid, const QString &path, bool sendSizeAndModif, qint64 size,
                 qint64 modificationTime);
    void sendChunk();
    void sendStatus(int status, int id);
    void reportError(int status, int id);
    void sendAccept(int id, const QString &name);
    void scheduleNext();
    void dropPayload(const QByteArray &payload, const char *why);
    void dropTransfer(int id);
    // A PUT that cannot go on: the user's file keeps its old content.
    void failPut(int id, FTFileTransfer &transfer);
    void onBytesWritten();
    // Removes a request made by the client, with what it held.
    FTImageRequest takeImage(QHash<int, FTImageRequest>::iterator it);
    // The most a request may hold.
    static qint64 sizeBound(const FTImageRequest &request);
    // Ends a request whose file came larger than it may: the runtime hears
    // that the client aborted it, the requesters get the error.
    void endTooLarge(QHash<int, FTImageRequest>::iterator it, qint64 bound);

    ConnectionBackEndThreadPrivate *m_writer;
    AUIConnection *m_connection;
    QHash<int, FTImageRequest> m_images;
    QHash<int, std::shared_ptr<FTFileTransfer>> m_files;
    int m_nextRequestId = -1;
    bool m_ready = true;
    QList<int> m_sendQueue;
    int m_chunkTimer = 0;
    int m_managerId;
    int m_pendingCount = 0;
    int m_slowDown = 0;
    // Bytes the requests of images hold together.
    qint64 m_heldBytes = 0;
};
