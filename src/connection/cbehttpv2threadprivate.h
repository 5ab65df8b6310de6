#pragma once

#include "connection/connectionbackendthreadprivate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkRequest;
class QtNetworkReply;
class SessionTunnel;

// The HTTP conversation of one connection, in its worker thread: the start
// GET, one data POST at a time with the rest queued, the ping, interrupt and
// close requests, and what every reply of the server carries.
class CBEHttpV2ThreadPrivate : public ConnectionBackEndThreadPrivate
{
    Q_OBJECT
public:
    struct Settings
    {
        QUrl startUrl;
        int shortcutId = 0;
        int connectionNumber = 0;
        QString userName;
        bool newTask = false;
        QString applicationName;
        QString sessionId;
        QString appId = QStringLiteral("0");
    };
    // Redirects followed one after the other before the session gives up.
    static constexpr int MaxRedirects = 20;
    // What the network layer may hold of a reply that the session has not
    // taken yet.
    static constexpr qint64 ReplyReadBufferBytes = 1024 * 1024;
    // The network layer holds no more than that of the reply's body.
    static void limitReadBuffer(QNetworkReply *reply);
    // Enough of the body waits that the network layer soon holds it back.
    static bool isReadBufferFull(const QNetworkReply *reply);
    // The time a reply's head has to come whole (tests shorten it).
    static void setReplyHeadTimeout(int msec);
    static int replyHeadTimeout();

    CBEHttpV2ThreadPrivate(ConnectionBackEndThread *thread, const Settings &settings);
    ~CBEHttpV2ThreadPrivate() override;

    void start() override;
    void writeToPeer(const QByteArray &bytes, int msgType) override;
    void helloMessageParsed() override;
    void askForChanges() override;
    void sendCloseApp() override;

    // "/ua/r/" and the application's name; empty without a name.
    QString applicationPath() const;
    // Seconds between pings, derived from the server's time-out; written
    // once before the hello is emitted.
    int pingPeriod() const { return m_pingPeriod; }
    QString sessionId() const { return m_sessionId; }
    bool isEnded() const { return m_ended; }
    QNetworkAccessManager *networkManager() const { return m_networkManager; }
    // The relay of the session's direct connections to its server.
    SessionTunnel *tunnel() const { return m_tunnel; }

    // "*** DATE[...]" trace block.
    static QString traceText(const char *function, const QString &message);
    // A URL as traces show it: no password, the client's key masked.
    static QString traceUrl(const QUrl &url);
    // The reply object's identity, upper-case hexadecimal in 8 places.
    static QString replyId(const QObject *reply);
    // The ping period for a server time-out of seconds (at least 1).
    static int pingPeriodFor(int timeout);
    // A request that failed with the error may be tried again.
    static bool isRetryable(QNetworkReply::NetworkError error);
    // The version of an "X-Kelmar-Server" value, or a negative number when
    // the value names none.
    static double serverVersion(const QByteArray &value);

signals:
    void logSignal(QString msg, bool err);
    void newConnection(QString sessionId, QByteArray bAppId);
    void requestSSOLogin(QUrl application, QByteArray html, QUrl url);
    void requestPrompt(QUrl url, QString sessionId);
    void askNewTask(QUrl newUrl, QString sessionId);
    void urlChanged(QUrl shortcutUrl);
    void abortAll();
    void closePromptDialog(QString sessionId);
    void closeSession(QUrl url, QString sessionId);
    void sendProcessingToMain();
    void sendCloseAppToMain();
    void setWPKUrl(QUrl wpkUrl);

public slots:
    void stopHttp();
    void errorHandler(QNetworkReply::NetworkError error);
    void finishedHandler();
    void sendNewTask();
    void askForChangesProcessing();
    void onProcessingT(bool processing);
    void onProcessingTFE(bool processing);
    void postFromList();
    void postRequest(const QByteArray &data, int msgType);
    void postRequest(const QByteArray &data);
    void endConnection(const QString &error);
    void endConnection();
    void retryRequest();
    void onSSOResult(const QUrl &url, int id);
    void onPromptDialogCanceled(const QString &sessionId);
    void onSessionClosed(const QString &sessionId);

private:
    struct Pending
    {
        QByteArray data;
        int type;
    };

    QUrl uaUrl(const QString &command, bool withAppId, bool withPageId) const;
    QNetworkRequest makeRequest(const QUrl &url, const QByteArray &method) const;
    void sendHelloTo(const QUrl &url);
    void watchReply(QNetworkReply *reply);
    // Takes what the reply holds of its body; past the limit the session ends.
    void takeBody(QNetworkReply *reply);
    // The reply's body: what was taken of it so far, the rest after it.
    QByteArray bodyOf(QNetworkReply *reply);
    // Ends the session over a reply it cannot go on with.
    void cutReply(QNetworkReply *reply, const QString &error);
    // The relay has passed its window of a head that has not ended.
    void headTooLarge(const QString &proxyName);
    // The heads still awaited get back the time the host's question took.
    void restartHeadTimers();
    // The relay's mark of the oldest reply still out that has not had its
    // head; 0 for none.
    quint64 oldestHeadAwaited() const;
    void queueOrPost(const QByteArray &bytes, int msgType);
    void postEmpty(const char *function, const QUrl &url);
    void sendPing();
    void sendInterrupt();
    void trace(const char *function, const QString &message);
    void traceSending(const char *function, QNetworkReply *reply, const QString &extra = {});

    bool handleRedirect(QNetworkReply *reply);
    bool handleSSO(QtNetworkReply &reply);
    bool parseHeaders(QtNetworkReply &reply);
    bool checkFirstReplyHeaders(QtNetworkReply &reply);
    void handleKRTData(QtNetworkReply &reply);
    void toReadPath(const QByteArray &bytes);

    QUrl m_startUrl;
    int m_shortcutId;
    int m_connectionNumber;
    QString m_userName;
    bool m_ended = false;
    QUrl m_serverRoot;
    QString m_webComponentUrl;
    QString m_applicationName;
    QString m_sessionId;
    QString m_appId;
    qint32 m_pageCounter = 1;
    bool m_newTaskMode;
    bool m_viewerStream = false;
    bool m_processing = false;
    bool m_frontEndProcessing = false;
    QList<Pending> m_pendingRequests;
    bool m_requestInProgress = false;
    QUrl m_pingUrl;
    QUrl m_interruptUrl;
    QUrl m_closeUrl;
    QUrl m_newTaskUrl;
    QUrl m_endUrl;
    QNetworkAccessManager *m_networkManager = nullptr;
    SessionTunnel *m_tunnel = nullptr;
    int m_pingPeriod = 0;
    QByteArray m_lastPostedData;
    bool m_promptDisplayed = false;
    bool m_helloParsed = false;
    QByteArray m_earlyData;
    // The bodies of the replies still out, as far as they came.
    QHash<QNetworkReply *, QByteArray> m_bodies;
    bool m_firstReplyHandled = false;
    int m_redirectsInRow = 0;
    bool m_aborting = false;
    QList<int> m_retryDelays;
    // Since the last question to the host.
    QElapsedTimer m_questionClock;
};
