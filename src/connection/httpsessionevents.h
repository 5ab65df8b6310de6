// The shell's answers to the application server's pages, for every HTTP
// session: the shell emits them (GUI thread), each session's worker picks
// out its own by connection number or session id.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class HttpSessionEvents : public QObject
{
    Q_OBJECT
public:
    static HttpSessionEvents *instance();

signals:
    // The sign-on page of the connection reached the URL; empty when the
    // user gave up.
    void ssoResult(const QUrl &url, int id);
    void promptDialogCanceled(const QString &sessionId);
    void closeSession(const QString &sessionId);
};
