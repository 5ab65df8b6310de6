#include "view/widget/wwebengineurlschemehandler.h"

#include "common/logmessage.h"
#include "controller/filetransferrequest.h"

#include <QBuffer>
#include <QFileInfo>

WWebEngineUrlSchemeHandler::WWebEngineUrlSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{}

void WWebEngineUrlSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    auto *connection = new WWebEngineConnection(job);
    const QUrl url = connection->url();
    FWebServerDelegate *delegate = delegateForPort(url.port());
    if (!delegate) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    delegate->serveUrl(connection, url);
}

WWebEngineConnection::WWebEngineConnection(QWebEngineUrlRequestJob *job)
    : FWebServerConnection(job, nullptr)
    , m_job(job)
{
    setSchemeRequest(job->requestUrl(), job->requestUrl().port());
}

WWebEngineConnection::~WWebEngineConnection()
{
    delete m_replyBuffer;
}

void WWebEngineConnection::sendContent(const QString &name, qint64 size)
{
    const QString type = mimeTypeForFile(name);
    log(LogMessage::Highest,
        QStringLiteral("FWebServerConnection::sendContent size:%1 type:%2").arg(size).arg(type));
    if (!m_job)
        return;
    // The engine reads the file itself, as it wants the bytes.
    if (file()) {
        m_job->reply(type.toUtf8(), file());
        return;
    }
    m_replyData = pendingData();
    delete m_replyBuffer;
    m_replyBuffer = new QBuffer(&m_replyData);
    m_replyBuffer->open(QIODevice::ReadOnly);
    m_job->reply(type.toUtf8(), m_replyBuffer);
}

bool WWebEngineConnection::http404(const QString &path)
{
    log(LogMessage::Low, QStringLiteral("FWebServerConnection::http404 %1").arg(path));
    if (m_job)
        m_job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return false;
}

void WWebEngineConnection::on_FileReceived(FileTransferRequest *request, const QByteArray &data)
{
    // A job the engine dropped meanwhile took this connection with it, so
    // only a living job gets here; the guard covers a job going while it
    // is answered.
    if (!m_job)
        return;
    const QString name = request ? request->fileName() : url().path();
    setPendingData(data);
    sendContent(QFileInfo(name).fileName(), data.size());
}
