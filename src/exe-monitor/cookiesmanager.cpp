#include "exe-monitor/cookiesmanager.h"

#include "config/settingsmanager.h"
#include "view/widget/wwebengineprofile.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QTimer>
#include <QWebEngineCookieStore>

namespace {

// The web-component server's local-storage id: never kept.
const QByteArray localStorageIdName = QByteArrayLiteral("Ostrand-__LSID__");

qsizetype indexOfSame(const QList<QNetworkCookie> &list, const QNetworkCookie &cookie)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).hasSameIdentifier(cookie))
            return i;
    return -1;
}

} // namespace

CookiesManager *CookiesManager::instance()
{
    static CookiesManager jar;
    return &jar;
}

CookiesManager::CookiesManager()
{
    connect(this, &CookiesManager::setAllCookiesForModel, &m_Model, &CookiesModel::setAllCookies);
    connect(this, &CookiesManager::removeAllCookiesForModel, &m_Model,
            &CookiesModel::removeAllCookies);
    SettingsManager &settings = SettingsManager::instance();
    {
        QMutexLocker lock(&m_Mutex);
        setCookies(persistentCookies(settings.loadStoredCookies()));
    }
    SharedCookieJar::install(this);
}

CookiesManager::~CookiesManager()
{
    if (SharedCookieJar::installed() == this)
        SharedCookieJar::install(nullptr);
}

QList<QNetworkCookie> CookiesManager::persistentCookies(const QList<QNetworkCookie> &list)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie &cookie : list)
        if (!cookie.isSessionCookie() && cookie.expirationDate() >= now)
            kept.append(cookie);
    return kept;
}

QList<QNetworkCookie> CookiesManager::cookies() const
{
    QMutexLocker lock(&m_Mutex);
    return allCookies();
}

qsizetype CookiesManager::pendingInsertionCount() const
{
    QMutexLocker lock(&m_Mutex);
    return m_PendingInsertions.size();
}

qsizetype CookiesManager::pendingDeletionCount() const
{
    QMutexLocker lock(&m_Mutex);
    return m_PendingDeletions.size();
}

QList<QNetworkCookie> CookiesManager::cookiesForUrl(const QUrl &url) const
{
    QMutexLocker lock(&m_Mutex);
    return QNetworkCookieJar::cookiesForUrl(url);
}

void CookiesManager::setCookies(const QList<QNetworkCookie> &list)
{
    QMutexLocker lock(&m_Mutex);
    if (list.isEmpty()) {
        clearCookies();
        return;
    }
    setAllCookies(list);
    emit setAllCookiesForModel(list);
}

void CookiesManager::clearCookies()
{
    QMutexLocker lock(&m_Mutex);
    QTimer::singleShot(0, this, [] {
        if (WWebEngineProfile *profile = WWebEngineProfile::existingProfile())
            profile->cookieStore()->deleteAllCookies();
    });
    setAllCookies({});
    emit removeAllCookiesForModel();
}

void CookiesManager::saveCookies()
{
    QMutexLocker lock(&m_Mutex);
    SettingsManager::instance().storeCookies(persistentCookies(cookies()));
}

void CookiesManager::pushToWebEngine(const QNetworkCookie &cookie, bool insertion)
{
    QTimer::singleShot(0, this, [this, cookie, insertion] {
        WWebEngineProfile *profile = WWebEngineProfile::existingProfile();
        if (!profile) {
            // No echo will come: a pending entry left here would later
            // swallow a change the browser engine really makes.
            QMutexLocker lock(&m_Mutex);
            QList<QNetworkCookie> &pending = insertion ? m_PendingInsertions : m_PendingDeletions;
            const qsizetype at = indexOfSame(pending, cookie);
            if (at >= 0)
                pending.removeAt(at);
            return;
        }
        if (insertion)
            profile->cookieStore()->setCookie(cookie);
        else
            profile->cookieStore()->deleteCookie(cookie);
    });
}

bool CookiesManager::insertCookie(const QNetworkCookie &cookie)
{
    QMutexLocker lock(&m_Mutex);
    if (cookie.name() == localStorageIdName)
        return false;
    if (!QNetworkCookieJar::insertCookie(cookie))
        return false;
    emit setAllCookiesForModel(allCookies());
    m_PendingInsertions.append(cookie);
    pushToWebEngine(cookie, true);
    return true;
}

bool CookiesManager::deleteCookie(const QNetworkCookie &cookie)
{
    QMutexLocker lock(&m_Mutex);
    if (!QNetworkCookieJar::deleteCookie(cookie))
        return false;
    emit setAllCookiesForModel(allCookies());
    if (!m_FromWebEngine) {
        m_PendingDeletions.append(cookie);
        pushToWebEngine(cookie, false);
    }
    return true;
}

void CookiesManager::insertCookieFromWebEngine(const QNetworkCookie &cookie)
{
    QMutexLocker lock(&m_Mutex);
    if (cookie.name() == localStorageIdName)
        return;
    const qsizetype pending = indexOfSame(m_PendingInsertions, cookie);
    if (pending >= 0) {
        m_PendingInsertions.removeAt(pending);
        return;
    }
    m_FromWebEngine = true;
    if (QNetworkCookieJar::insertCookie(cookie))
        emit setAllCookiesForModel(allCookies());
    m_FromWebEngine = false;
}

void CookiesManager::deleteCookieFromWebEngine(const QNetworkCookie &cookie)
{
    QMutexLocker lock(&m_Mutex);
    const qsizetype pending = indexOfSame(m_PendingDeletions, cookie);
    if (pending >= 0) {
        m_PendingDeletions.removeAt(pending);
        return;
    }
    if (indexOfSame(m_PendingInsertions, cookie) >= 0)
        return;
    if (QNetworkCookieJar::deleteCookie(cookie))
        emit setAllCookiesForModel(allCookies());
}
