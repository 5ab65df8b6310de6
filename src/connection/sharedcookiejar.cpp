/*
 * Keeps one process-wide pointer to the installed jar and sends the cookie calls of every
 * forwarding jar through it. Each forwarded call loads the pointer afresh, so a jar installed
 * later takes effect at the next call. While none is installed, a forwarding jar falls back to the
 * store of its own base class.
 */
#include "connection/sharedcookiejar.h"

#include <QAtomicPointer>

namespace {
QAtomicPointer<SharedCookieJar> installedJar;
} // namespace

SharedCookieJar::~SharedCookieJar()
{
    // Clears the pointer only while it still names this jar: if another was installed in the
    // meantime, destroying the old one leaves the newer in place.
    installedJar.testAndSetOrdered(this, nullptr);
}

SharedCookieJar *SharedCookieJar::installed()
{
    return installedJar.loadAcquire();
}

void SharedCookieJar::install(SharedCookieJar *jar)
{
    installedJar.storeRelease(jar);
}

QList<QNetworkCookie> ForwardingCookieJar::cookiesForUrl(const QUrl &url) const
{
    if (SharedCookieJar *jar = SharedCookieJar::installed())
        return jar->cookiesForUrl(url);
    return QNetworkCookieJar::cookiesForUrl(url);
}

bool ForwardingCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList,
                                            const QUrl &url)
{
    if (SharedCookieJar *jar = SharedCookieJar::installed())
        return jar->setCookiesFromUrl(cookieList, url);
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
}

bool ForwardingCookieJar::insertCookie(const QNetworkCookie &cookie)
{
    if (SharedCookieJar *jar = SharedCookieJar::installed())
        return jar->insertCookie(cookie);
    return QNetworkCookieJar::insertCookie(cookie);
}

bool ForwardingCookieJar::updateCookie(const QNetworkCookie &cookie)
{
    if (SharedCookieJar *jar = SharedCookieJar::installed())
        return jar->updateCookie(cookie);
    return QNetworkCookieJar::updateCookie(cookie);
}

bool ForwardingCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    if (SharedCookieJar *jar = SharedCookieJar::installed())
        return jar->deleteCookie(cookie);
    return QNetworkCookieJar::deleteCookie(cookie);
}
