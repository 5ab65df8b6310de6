// One file that a part of the client wants from the application it runs:
// through the runtime's file transfer, from the file cache when the runtime's
// reference shows the cached copy is current, or by an HTTP download. The
// requester gets exactly one answer, then the request deletes itself.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>

class AUIConnection;
class QNetworkReply;
class View;

// True when the file's modification time in whole seconds since the epoch is
// time.
bool hasModificationTime(const QFileInfo &info, qint64 time);

class FileTransferRequest : public QObject
{
    Q_OBJECT

public:
    // Makes and starts a request; its answers go to the requester's slots
    // on_FileReceived(FileTransferRequest*, const QByteArray&) and
    // on_FileError(FileTransferRequest*).
    static FileTransferRequest *create(AUIConnection *connection, QObject *requester,
                                       const QString &fileName, QObject *context = nullptr,
                                       const QFileInfo &cacheFileInfo = QFileInfo());
    // The same for a name taken from a page's address: only ever a file of
    // the runtime's, asked for through its file transfer, never an address
    // for the client to fetch, whatever it looks like.
    static FileTransferRequest *createForPage(AUIConnection *connection, QObject *requester,
                                              const QString &fileName, QObject *context = nullptr);
    ~FileTransferRequest() override;

    const QString &fileName() const { return m_fileName; }
    const QString &vmPath() const { return m_vmPath; }
    const QFileInfo &cacheFileInfo() const { return m_cacheFileInfo; }
    int FTid() const { return m_FTid; }
    int uid() const { return m_uid; }
    bool isWaiting() const { return m_waiting; }
    bool isFinished() const { return m_finished; }
    bool isFromCache() const { return m_fromCache; }
    QObject *context() const { return m_context; }
    View *view() const;
    // The key under which the file cache holds the file.
    QString cacheKey() const { return m_vmPath.isEmpty() ? m_fileName : m_vmPath; }

signals:
    void fileReceived(FileTransferRequest *request, const QByteArray &data);
    void fileError(FileTransferRequest *request);
    void getFile(int uid, const QString &path, const QString &cacheFileName, bool sendSizeAndModif,
                 qint64 size, qint64 modificationTime);
    void abort(const QString &path);

private slots:
    void on_FTstarted(int uid, int FTid);
    void on_fileReceived(int FTid, int uid, const QByteArray &data, qint64 size,
                         qint64 modificationTime);
    void on_receivedCached(int FTid, const QString &cacheFilePath);
    void on_fileError(int FTid, const QString &message);
    void on_httpRequestFinished();

private:
    FileTransferRequest(AUIConnection *connection, const QString &fileName, QObject *context,
                        const QFileInfo &cacheFileInfo, bool fromPage);
    static FileTransferRequest *make(FileTransferRequest *request, QObject *requester);
    void start();
    void fromRuntime();
    void download();
    void finish(const QByteArray &data);
    void fail();
    void log(int type, int level, const QString &text) const;
    double runtimeVersion() const;

    QPointer<AUIConnection> m_connection;
    QString m_fileName;
    QString m_vmPath;
    QFileInfo m_cacheFileInfo;
    int m_FTid = 0;
    int m_uid;
    bool m_waiting = false;
    bool m_finished = false;
    bool m_fromCache = false;
    const bool m_fromPage;
    QPointer<QObject> m_context;
    QPointer<QNetworkReply> m_reply;
};
