#include "view/widget/wwebengineprofile.h"

#include "connection/sharedcookiejar.h"
#include "view/widget/wwebengineview.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEngineUrlRequestInfo>

namespace {

QPointer<WWebEngineProfile> sharedProfile;

const char sessionCookieName[] = "Ostrand-SID";

// The path of a proxied page that embeds a whole application-server address
// followed by the server's file-transfer path.
const QRegularExpression &fileTransferPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("/[^/]*/([^/]+://[^/]+(:\\d+)?/ua/ft/.*)"));
    return pattern;
}

const QString platformQuery =
    QStringLiteral("OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&OV_PROTOCOL_TYPE=direct&"
                   "OV_PROTOCOL_VERSION=2");

} // namespace

WWebEngineProfile::WWebEngineProfile(QObject *parent)
    : QWebEngineProfile(QStringLiteral("default_profile"), parent)
{
    setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

WWebEngineProfile::~WWebEngineProfile()
{
    removeAllUrlSchemeHandlers();
}

WWebEngineProfile *WWebEngineProfile::existingProfile()
{
    return sharedProfile.data();
}

WWebEngineProfile *WWebEngineProfile::defaultProfile(QObject *parent)
{
    if (sharedProfile)
        return sharedProfile.data();
    sharedProfile = new WWebEngineProfile(parent);
    sharedProfile->wireCookies();
    // The engine tears itself down in a routine of the application's end;
    // the profile must go before, not with its parent after it.
    qAddPostRoutine([] { delete sharedProfile.data(); });
    return sharedProfile.data();
}

void WWebEngineProfile::wireCookies()
{
    SharedCookieJar *jar = SharedCookieJar::installed();
    if (!jar)
        return;
    QWebEngineCookieStore *store = cookieStore();
    const QList<QNetworkCookie> cookies = jar->cookies();
    for (QNetworkCookie cookie : cookies) {
        QUrl origin;
        if (cookie.name().contains(sessionCookieName)) {
            // The server's session cookie becomes a host-only cookie. The
            // engine takes a cookie without a domain only with the address
            // it belongs to.
            QString host = cookie.domain();
            if (host.startsWith(QLatin1Char('.')))
                host.remove(0, 1);
            if (!host.isEmpty()) {
                origin.setScheme(cookie.isSecure() ? QStringLiteral("https")
                                                   : QStringLiteral("http"));
                origin.setHost(host);
                origin.setPath(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
            }
            cookie.setDomain(QString());
        }
        store->setCookie(cookie, origin);
    }
    store->loadAllCookies();
    connect(store, &QWebEngineCookieStore::cookieAdded, jar,
            [jar](const QNetworkCookie &cookie) { jar->insertCookieFromWebEngine(cookie); });
    connect(store, &QWebEngineCookieStore::cookieRemoved, jar,
            [jar](const QNetworkCookie &cookie) { jar->deleteCookieFromWebEngine(cookie); });
}

QString WWebEngineProfile::acceptLanguageFor(QString language, const QString &systemLocale)
{
    language.replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList entries{language};
    if (language != systemLocale)
        entries << QStringLiteral("%1;q=0.9")
                       .arg(QString(systemLocale).replace(QLatin1Char('_'), QLatin1Char('-')));
    if (language != QLatin1String("en") && systemLocale != QLatin1String("en"))
        entries << QStringLiteral("en;q=0.8");
    return entries.join(QStringLiteral(", "));
}

void WWebEngineProfile::setAcceptLanguage(const QString &language)
{
    if (!sharedProfile)
        return;
    sharedProfile->setHttpAcceptLanguage(acceptLanguageFor(language, QLocale::system().name()));
}

WWebEngineUrlRequestInterceptor::WWebEngineUrlRequestInterceptor(WWebEngineView *parent,
                                                                 const QString &appUrl,
                                                                 const QString &queryItemName,
                                                                 bool rewriteFileTransfer)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_appUrl(appUrl)
    , m_queryItemName(queryItemName)
    , m_rewriteFileTransfer(rewriteFileTransfer)
    , m_view(parent)
    , m_profile(parent ? parent->profileGuard() : nullptr)
{}

WWebEngineUrlRequestInterceptor::~WWebEngineUrlRequestInterceptor()
{
    if (m_profile)
        m_profile->setUrlRequestInterceptor(nullptr);
}

void WWebEngineUrlRequestInterceptor::reportUrl(const QUrl &url)
{
    if (m_view)
        emit m_view->urlLoaded(url);
}

void WWebEngineUrlRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.requestMethod() != "GET")
        return;
    const QUrl url = info.requestUrl();
    if (!m_appUrl.isEmpty() && url.toString().contains(m_appUrl)) {
        reportUrl(url);
        // The application page is not for this view: the request goes
        // nowhere.
        info.redirect(QUrl());
    } else if (!m_queryItemName.isEmpty() && url.hasQuery() &&
               QUrlQuery(url).hasQueryItem(m_queryItemName)) {
        reportUrl(url);
        if (m_rewriteFileTransfer && url.path().contains(QLatin1String("index.html"))) {
            QUrlQuery query(url);
            query.removeAllQueryItems(m_queryItemName);
            QString text = query.query(QUrl::FullyEncoded);
            if (!text.isEmpty())
                text += QLatin1Char('&');
            QUrl target = url;
            target.setQuery(text + platformQuery);
            info.redirect(target);
        }
    }
    if (!m_rewriteFileTransfer)
        return;
    const QRegularExpressionMatch match = fileTransferPattern().match(url.path());
    if (!match.hasMatch())
        return;
    QUrl target(match.captured(1), QUrl::StrictMode);
    if (!target.isValid())
        return;
    target.setQuery(url.query(QUrl::FullyEncoded));
    if (SharedCookieJar *jar = SharedCookieJar::installed()) {
        const QList<QNetworkCookie> cookies = jar->cookiesForUrl(target);
        for (const QNetworkCookie &cookie : cookies) {
            if (cookie.name() == sessionCookieName) {
                info.setHttpHeader("Cookie", cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
                break;
            }
        }
    }
    info.redirect(target);
}
