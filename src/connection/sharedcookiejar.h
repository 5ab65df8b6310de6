// The client's one cookie jar as the lower layers see it: the shell installs
// its jar here, the HTTP back ends and the web profile use it. Every
// operation of the installed jar may be called from any thread.
#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

class SharedCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    ~SharedCookieJar() override;

    // The installed jar, or null.
    static SharedCookieJar *installed();
    // Installs a jar (not owned); null removes it.
    static void install(SharedCookieJar *jar);

    // A copy of every cookie.
    virtual QList<QNetworkCookie> cookies() const = 0;
    // The browser engine's store added or removed a cookie.
    virtual void insertCookieFromWebEngine(const QNetworkCookie &cookie) = 0;
    virtual void deleteCookieFromWebEngine(const QNetworkCookie &cookie) = 0;
};

// The jar of a network manager in a worker thread: it hands every question
// to the installed shared jar, which lives in the GUI thread and so cannot
// become the child of a manager in another thread.
class ForwardingCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;
};
