// The client's one cookie jar: the Monitor's network manager, every HTTP
// back end's and the browser profile share it. It shows its cookies in a
// model, mirrors them with the browser engine's store without echoes, and
// keeps the persistent ones in the settings store. Any thread.
#pragma once

#include "connection/sharedcookiejar.h"
#include "exe-monitor/cookiesmodel.h"

#include <QList>
#include <QNetworkCookie>
#include <QRecursiveMutex>

class CookiesManager : public SharedCookieJar
{
    Q_OBJECT
public:
    static CookiesManager *instance();
    ~CookiesManager() override;

    QList<QNetworkCookie> cookies() const override;
    // A non-empty list replaces every cookie; an empty one clears the jar.
    void setCookies(const QList<QNetworkCookie> &list);
    void clearCookies();
    // Writes the persistent, unexpired cookies to the settings store.
    void saveCookies();
    CookiesModel *model() { return &m_Model; }
    // Pushes to the browser engine whose echo has not come back.
    qsizetype pendingInsertionCount() const;
    qsizetype pendingDeletionCount() const;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;

    // Without its session and expired cookies, in order.
    static QList<QNetworkCookie> persistentCookies(const QList<QNetworkCookie> &list);

signals:
    void setAllCookiesForModel(QList<QNetworkCookie>);
    void removeAllCookiesForModel();

public slots:
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;
    void insertCookieFromWebEngine(const QNetworkCookie &cookie) override;
    void deleteCookieFromWebEngine(const QNetworkCookie &cookie) override;

protected:
    CookiesManager();

private:
    void pushToWebEngine(const QNetworkCookie &cookie, bool insertion);

    mutable QRecursiveMutex m_Mutex;
    CookiesModel m_Model;
    bool m_FromWebEngine = false;
    QList<QNetworkCookie> m_PendingDeletions;
    QList<QNetworkCookie> m_PendingInsertions;
};
