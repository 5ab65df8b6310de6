// Asks the application server for the new tasks of running sessions and
// opens them, with the client's own network manager and retries; each
// request carries its context in properties of its reply. GUI thread.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

class HTTPShortcutHandle;

class HTTPProtocolManager : public QObject
{
    Q_OBJECT
public:
    static HTTPProtocolManager *instance();

public slots:
    void getNewTask(QUrl url, const HTTPShortcutHandle &shortcut, QString sessionId,
                    QString connectionId);

private slots:
    void on_FinishedNewTask();
    void on_ErrorNewTask(QNetworkReply::NetworkError error);
    void retryRequest();

private:
    using QObject::QObject;
    void watch(QNetworkReply *reply);
    void log(const QString &connectionId, const char *function, QNetworkReply *reply);
};
