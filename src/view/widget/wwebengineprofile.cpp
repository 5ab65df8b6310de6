#include "view/widget/wwebengineprofile.h"

#include "common/dialogrunner.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "connection/sharedcookiejar.h"
#include "view/widget/webhost.h"
#include "view/widget/wwebengineurlschemehandler.h"
#include "view/widget/wwebengineview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

namespace {

QPointer<WWebEngineProfile> sharedProfile;
QPointer<WWebEngineUrlSchemeHandler> sharedSchemeHandler;
// The interceptor last installed through install(): only that one clears
// the profile's when it goes.
QPointer<WWebEngineUrlRequestInterceptor> installedInterceptor;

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
    connect(sharedProfile.data(), &QWebEngineProfile::downloadRequested, sharedProfile.data(),
            &WWebEngineProfile::on_downloadRequested);
    sharedSchemeHandler = new WWebEngineUrlSchemeHandler(sharedProfile.data());
    sharedProfile->installUrlSchemeHandler(QByteArrayLiteral("ostrand-ft"),
                                           sharedSchemeHandler.data());
    // The engine tears itself down in a routine of the application's end;
    // the profile must go before, not with its parent after it.
    qAddPostRoutine([] { delete sharedProfile.data(); });
    return sharedProfile.data();
}

WWebEngineUrlSchemeHandler *WWebEngineProfile::schemeHandler()
{
    return sharedSchemeHandler.data();
}

void WWebEngineProfile::on_downloadRequested(QWebEngineDownloadRequest *request)
{
    // A download the page starts by itself, or one more while its question
    // is open, gets no box: an endless loop of them would keep the user
    // behind boxes. Unanswered, the engine drops it.
    auto *page = qobject_cast<WWebEnginePage *>(request->page());
    if (page && !request->isSavePageDownload()) {
        QString refusal;
        if (page->isAskingForDownload())
            refusal = QStringLiteral("while another one of the page waits for the user");
        else if (!page->takeClientNavigation(request->url()) && !page->takeUserInput())
            refusal = QStringLiteral("without the user's action");
        if (!refusal.isEmpty()) {
            ConnectionHost::instance()->writeLog(
                LogMessage(LogMessage::Comment, LogMessage::High, QStringLiteral("-2"),
                           QStringLiteral("A download of %1 that the page started %2 is dropped.")
                               .arg(LogMessage::excerpt(request->url().toString(), 512), refusal)));
            return;
        }
    }
    const QPointer<WWebEnginePage> asking(page);
    const QPointer<QWebEngineDownloadRequest> guard(request);
    if (page)
        page->setAskingForDownload(true);
    DialogRunner::FileRequest ask;
    ask.kind = DialogRunner::FileKind::SaveFile;
    // The shell's own parent of windows, as for every download of the
    // shared profile.
    ask.parent = ConnectionHost::instance()->defaultParent();
    ask.title = tr("Save as");
    ask.directory = request->downloadDirectory();
    const QStringList chosen = DialogRunner::runFileDialog(ask);
    if (asking)
        asking->setAskingForDownload(false);
    // A cancelled dialog leaves the download unaccepted: the engine drops
    // it.
    if (!guard || chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QFileInfo target(chosen.first());
    guard->setDownloadDirectory(target.absolutePath());
    guard->setDownloadFileName(target.fileName());
    guard->accept();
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
    // Another view's interceptor may have replaced this one since: that one
    // stays.
    if (m_profile && installedInterceptor == this)
        m_profile->setUrlRequestInterceptor(nullptr);
}

void WWebEngineUrlRequestInterceptor::install()
{
    if (!m_profile)
        return;
    m_profile->setUrlRequestInterceptor(this);
    installedInterceptor = this;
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
