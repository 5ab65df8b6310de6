// The back end of an application reached through an application server: one
// HTTP session ("UA" conversation) per connection, run by a worker thread.
#pragma once

#include "connection/cbehttpprotocol.h"

#include <QMutex>
#include <QUrl>

class CBEHttpV2ThreadPrivate;
class QWidget;

class CBEHttpV2 : public CBEHttpProtocol
{
    Q_OBJECT
public:
    // A started application (newTask false: applicationName given, no
    // session, appId "0") or a new task of a running session.
    CBEHttpV2(Connection *connection, const HTTPShortcutHandle &shortcut, bool newTask,
              const QString &applicationName, const QString &sessionId, const QString &appId);
    ~CBEHttpV2() override;

    // A new connection for the application of the shortcut, whose URL holds
    // "/.a/r/" and the application's name; its worker thread is started.
    static Connection *startApplication(const HTTPShortcutHandle &shortcut, const QUrl &serverUrl,
                                        const QString &applicationName);

    // A new connection for a new task of the session, its worker thread
    // started.
    static Connection *startNewTask(const HTTPShortcutHandle &shortcut, const QString &sessionId,
                                    const QString &appId);

    QString clientAddress() override;
    QUrl url() override;
    bool endsWithRuntimeStop() override;
    bool isHttp() override;
    bool isProcessing() override;
    void setProcessing(bool processing) override;
    void stop() override;

    // The web-component base the server gave, read as user input.
    QUrl baseUrl() const;
    CBEHttpV2ThreadPrivate *httpPrivate();
    // Written by the worker thread once the first reply is handled.
    void setSessionInfo(const QUrl &serverRoot, const QString &webComponentUrl);

    bool isNewTask() const { return m_newTask; }
    QString applicationName() const { return m_applicationName; }
    QString sessionId() const { return m_sessionId; }
    QString appId() const { return m_appId; }
    // The parent of the dialogs opened for this connection: its front end's
    // choice (an application's field that has the focus), else the host's.
    QWidget *dialogParentWidget() const;

signals:
    void stopHttp();
    void sendProcessingToThread(bool processing);
    void sendFEProcessingToThread(bool processing);

public slots:
    void newConnection(QString sessionId, QByteArray bAppId);
    void onSSOLoginRequest(QUrl application, QByteArray html, QUrl url);
    void onUrlChanged(QUrl shortcutUrl);
    void onLog(QString msg, bool err);
    void onProcessingM();
    void onSetWPKUrl(QUrl wpkUrl);
    void onCloseAppFromThread();
    void onPromptRequest(QUrl url, QString sessionId);
    void onClosePromptDialog(QString sessionId);
    void onCloseSession(QUrl url, QString sessionId);
    void getNewTask(QUrl url, QString sessionId);

private:
    void createThread();

    bool m_newTask;
    QString m_applicationName;
    QString m_sessionId;
    QString m_appId;
    bool m_processing = false;
    mutable QMutex m_infoMutex;
    QUrl m_serverRoot;
    QString m_webComponentUrl;
};
