// The "ostrand-ft" scheme of the shared profile: each request job is served
// by the local web server's delegate whose port the URL names, without a
// socket and without an HTTP status line.
#pragma once

#include "view/web/fwebserver.h"

#include <QByteArray>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

class QBuffer;

class WWebEngineUrlSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    explicit WWebEngineUrlSchemeHandler(QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};

class WWebEngineConnection : public FWebServerConnection
{
    Q_OBJECT

public:
    explicit WWebEngineConnection(QWebEngineUrlRequestJob *job);
    ~WWebEngineConnection() override;

    // Memory data or the open file go to the job instead of a socket.
    void sendContent(const QString &name, qint64 size) override;
    bool http404(const QString &path) override;
    void on_FileReceived(FileTransferRequest *request, const QByteArray &data) override;

    QWebEngineUrlRequestJob *job() const { return m_job; }

private:
    QPointer<QWebEngineUrlRequestJob> m_job;
    QByteArray m_replyData;
    QBuffer *m_replyBuffer = nullptr;
};
