#include "controller/filetransferrequest.h"

#include "common/filecachemanager.h"
#include "common/logmessage.h"
#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/krtfiletransfermanager.h"
#include "view/core/view.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <sys/stat.h>

namespace {

int nextUid = 1;

const char *const requestUrlProperty = "Kelmar-FileRequestManager-Property-RequestUrl";

} // namespace

bool hasModificationTime(const QFileInfo &info, qint64 time)
{
    // The seconds as the file system keeps them: lastModified() goes through
    // local time and back, reading the zone file twice for every file.
    struct stat status;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
        return info.lastModified().toSecsSinceEpoch() == time;
    return qint64(status.st_mtime) == time;
}

FileTransferRequest::FileTransferRequest(AUIConnection *connection, const QString &fileName,
                                         QObject *context, const QFileInfo &cacheFileInfo,
                                         bool fromPage)
    : m_connection(connection)
    , m_fileName(fileName)
    , m_cacheFileInfo(cacheFileInfo)
    , m_uid(nextUid++)
    , m_fromPage(fromPage)
    , m_context(context)
{}

FileTransferRequest *FileTransferRequest::create(AUIConnection *connection, QObject *requester,
                                                 const QString &fileName, QObject *context,
                                                 const QFileInfo &cacheFileInfo)
{
    return make(new FileTransferRequest(connection, fileName, context, cacheFileInfo, false),
                requester);
}

FileTransferRequest *FileTransferRequest::createForPage(AUIConnection *connection,
                                                        QObject *requester, const QString &fileName,
                                                        QObject *context)
{
    return make(new FileTransferRequest(connection, fileName, context, QFileInfo(), true),
                requester);
}

FileTransferRequest *FileTransferRequest::make(FileTransferRequest *request, QObject *requester)
{
    if (requester) {
        // Every requester offers these two slots; they are reached by name.
        connect(request, SIGNAL(fileReceived(FileTransferRequest *, QByteArray)), requester,
                SLOT(on_FileReceived(FileTransferRequest *, QByteArray)), Qt::UniqueConnection);
        connect(request, SIGNAL(fileError(FileTransferRequest *)), requester,
                SLOT(on_FileError(FileTransferRequest *)), Qt::UniqueConnection);
        // A requester that goes takes its unanswered request with it.
        connect(requester, &QObject::destroyed, request, &QObject::deleteLater);
    }
    request->start();
    return request;
}

FileTransferRequest::~FileTransferRequest()
{
    if (m_waiting && !m_finished) {
        if (m_reply)
            m_reply->abort();
        else
            emit abort(m_fileName);
    }
}

View *FileTransferRequest::view() const
{
    return m_connection ? m_connection->view() : nullptr;
}

double FileTransferRequest::runtimeVersion() const
{
    const View *v = view();
    return v ? v->runtimeVersionNumber() : -1;
}

void FileTransferRequest::log(int type, int level, const QString &text) const
{
    const int number = m_connection ? m_connection->connectionNumber() : -1;
    ConnectionHost::instance()->writeLog(LogMessage(LogMessage::MessageType(type),
                                                    LogMessage::MessageLevel(level),
                                                    QString::number(number), text));
}

void FileTransferRequest::start()
{
    log(LogMessage::Comment, LogMessage::Highest,
        QStringLiteral("[Internal] Request file: '%1'").arg(LogMessage::excerpt(m_fileName, 1024)));
    if (m_fileName.isEmpty()) {
        finish(QByteArray());
        return;
    }
    if (m_fromPage) {
        // Through an application server no runtime answers file asks.
        if (!m_connection || m_connection->connectionMode() == 1)
            finish(QByteArray());
        else
            fromRuntime();
        return;
    }
    if (m_fileName.startsWith(QLatin1String("http")) || !m_connection ||
        m_connection->connectionMode() == 1)
        download();
    else
        fromRuntime();
}

void FileTransferRequest::fromRuntime()
{
    KRTFileTransferManager *manager = m_connection->fileTransferManager();
    if (!m_connection->isFileTransferEnabled() || !manager) {
        finish(QByteArray());
        return;
    }
    connect(manager, &KRTFileTransferManager::imageReceived, this,
            &FileTransferRequest::on_fileReceived);
    connect(manager, &KRTFileTransferManager::imageError, this, &FileTransferRequest::on_fileError);
    connect(manager, &KRTFileTransferManager::FTstarted, this, &FileTransferRequest::on_FTstarted);
    connect(manager, &KRTFileTransferManager::receivedCached, this,
            &FileTransferRequest::on_receivedCached);
    connect(this, &FileTransferRequest::abort, manager, &KRTFileTransferManager::stopFTPicture);
    connect(this, &FileTransferRequest::getFile, manager, &KRTFileTransferManager::onGetFile);

    FileCacheManager *cache = FileCacheManager::instance();
    const View *v = view();
    qint64 s = 0;
    qint64 t = 0;
    QString path;
    if (v && v->fileTransferVersion() >= 2 && parseVmFileReference(m_fileName, &path, &s, &t)) {
        m_vmPath = path;
        const QFileInfo cached = cache->cachedFileInfo(m_vmPath);
        if (!cached.filePath().isEmpty() && cached.size() == s && hasModificationTime(cached, t)) {
            log(LogMessage::Comment, LogMessage::Highest,
                QStringLiteral("[Internal] had file: '%1' already in cache")
                    .arg(LogMessage::excerpt(m_fileName, 1024)));
            m_cacheFileInfo = cached;
            m_fromCache = true;
            finish(cache->cachedFileData(m_vmPath));
            return;
        }
    }

    const bool recent = runtimeVersion() >= 3.2;
    qint64 size = 0;
    qint64 time = 0;
    QString cacheFilePath;
    if (recent) {
        if (!m_cacheFileInfo.filePath().isEmpty() && m_cacheFileInfo.exists()) {
            time = m_cacheFileInfo.lastModified().toSecsSinceEpoch();
            size = m_cacheFileInfo.size();
            cacheFilePath = m_cacheFileInfo.absoluteFilePath();
        } else if (cache->isEnabled()) {
            const QFileInfo cached = cache->cachedFileInfo(cacheKey());
            if (!cached.filePath().isEmpty()) {
                log(LogMessage::FileTransfer, LogMessage::High,
                    QStringLiteral("KRTFileTransferManager::getFile: find cached file: '%1', get "
                                   "mtime and size...")
                        .arg(cached.canonicalFilePath()));
                time = cached.lastModified().toSecsSinceEpoch();
                size = cached.size();
            }
        }
    }
    const QString asked =
        m_vmPath.isEmpty() ? m_fileName : m_fileName.left(m_fileName.lastIndexOf(QLatin1Char('?')));
    emit getFile(m_uid, asked, cacheFilePath, recent, size, time);
}

void FileTransferRequest::download()
{
    const QUrl url = QUrl::fromUserInput(m_fileName);
    // Only web addresses are fetched: a name must not reach local files or
    // other schemes through the network manager.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        log(LogMessage::Comment, LogMessage::Highest,
            QStringLiteral("[Internal] Cannot download file: '%1' (request url: '%2'), error: "
                           "'%3'")
                .arg(url.toString(), m_fileName, QStringLiteral("not an http or https URL")));
        finish(QByteArray());
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    QNetworkReply *reply = ConnectionHost::instance()->networkAccessManager()->get(request);
    reply->setProperty(requestUrlProperty, m_fileName);
    m_reply = reply;
    m_waiting = true;
    connect(reply, &QNetworkReply::finished, this, &FileTransferRequest::on_httpRequestFinished);
}

void FileTransferRequest::on_httpRequestFinished()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    QString requestUrl = reply->url().toString();
    const QVariant property = reply->property(requestUrlProperty);
    if (property.isValid())
        requestUrl = property.toString();
    if (reply->error() != QNetworkReply::NoError) {
        log(LogMessage::Comment, LogMessage::Highest,
            QStringLiteral("[Internal] Cannot download file: '%1' (request url: '%2'), error: "
                           "'%3'")
                .arg(reply->url().toString(), requestUrl, reply->errorString()));
        m_waiting = false;
        fail();
        return;
    }
    m_fromCache = false;
    m_waiting = false;
    finish(reply->readAll());
}

void FileTransferRequest::on_FTstarted(int uid, int FTid)
{
    if (uid != m_uid)
        return;
    m_FTid = FTid;
    m_waiting = true;
}

void FileTransferRequest::on_fileReceived(int FTid, int uid, const QByteArray &data, qint64 size,
                                          qint64 modificationTime)
{
    if (FTid == 0 || FTid != m_FTid || !m_waiting)
        return;
    FileCacheManager *cache = FileCacheManager::instance();
    if (uid == m_uid && runtimeVersion() >= 3.2 && cache->isEnabled()) {
        if (cache->storeFileWithTime(cacheKey(), size, modificationTime, data) ==
            FileCacheManager::WriteFailed)
            log(LogMessage::FileTransfer, LogMessage::Lowest,
                QStringLiteral("[Internal] Cannot store file: '%1' in the file cache")
                    .arg(cacheKey()));
    }
    m_fromCache = false;
    m_waiting = false;
    finish(data);
}

void FileTransferRequest::on_receivedCached(int FTid, const QString &cacheFilePath)
{
    if (FTid == 0 || FTid != m_FTid || !m_waiting)
        return;
    QByteArray answer;
    if (!cacheFilePath.isEmpty() && QFile::exists(cacheFilePath)) {
        // The requester shows the copy it named.
        answer = QByteArrayLiteral("!!__cached__!!");
        m_fromCache = true;
    } else {
        answer = FileCacheManager::instance()->cachedFileData(cacheKey());
        m_fromCache = false;
    }
    m_waiting = false;
    finish(answer);
}

void FileTransferRequest::on_fileError(int FTid, const QString &)
{
    if (FTid == 0 || FTid != m_FTid)
        return;
    m_waiting = false;
    fail();
}

void FileTransferRequest::fail()
{
    if (m_finished)
        return;
    m_finished = true;
    emit fileError(this);
    deleteLater();
}

void FileTransferRequest::finish(const QByteArray &data)
{
    if (m_finished)
        return;
    m_finished = true;
    if (data.isEmpty())
        emit fileError(this);
    else
        emit fileReceived(this, data);
    deleteLater();
}
