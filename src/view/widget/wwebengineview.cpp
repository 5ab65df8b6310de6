#include "view/widget/wwebengineview.h"

#include "connection/authorizedhostsmanager.h"
#include "connection/connectionhost.h"
#include "view/widget/webhost.h"
#include "view/widget/wwebengineprofile.h"

#include <QAuthenticator>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineSettings>

WWebEnginePage::WWebEnginePage(QWebEngineProfile *profile, QObject *parent, bool restricted)
    : QWebEnginePage(profile, parent)
    , m_restricted(restricted)
{}

WWebEngineView::WWebEngineView(QWidget *parent, bool restricted, bool devToolsAllowed)
    : QWebEngineView(parent)
    , m_restricted(restricted)
    , m_devToolsAllowed(devToolsAllowed)
    , m_authTimer(new QTimer(this))
{
    m_authTimer->setInterval(3000);
    connect(m_authTimer, &QTimer::timeout, this,
            &WWebEngineView::on_cleanCurrentAuthenticationTimeout);

    WebHost *host = WebHost::instance();
    WWebEngineProfile *profile = WWebEngineProfile::defaultProfile(host->profileParent());
    WWebEngineProfile::setAcceptLanguage(host->language());
    auto *page = new WWebEnginePage(profile, this, restricted);
    connect(page, &QWebEnginePage::authenticationRequired, this,
            &WWebEngineView::on_authenticationRequired);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            &WWebEngineView::on_proxyAuthenticationRequired);
    connect(page, &QWebEnginePage::certificateError, this, &WWebEngineView::on_certificateError);
    connect(page, &WWebEnginePage::throwUnloadWarning, this, &WWebEngineView::throwUnloadWarning);
    setPage(page);
    m_profileGuard = profile;

    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    if (m_devToolsAllowed && host->webDebuggingOnStart())
        host->openDeveloperTools(this);
}

WWebEngineView::~WWebEngineView() = default;

void WWebEngineView::on_authenticationRequired(const QUrl &requestUrl,
                                               QAuthenticator *authenticator)
{
    m_authTimer->stop();
    if (requestUrl == m_currentAuthUrl) {
        ++m_authAttempts;
    } else {
        m_currentAuthUrl = requestUrl.adjusted(QUrl::RemoveUserInfo);
        m_authAttempts = 0;
    }
    // An engine that keeps asking for the same address was given a wrong
    // stored password: it is forgotten, so this request asks the user.
    if (m_authAttempts > 10) {
        WebHost::instance()->forgetStoredPassword(requestUrl);
        on_cleanCurrentAuthenticationTimeout();
        m_currentAuthUrl = requestUrl.adjusted(QUrl::RemoveUserInfo);
    }
    WebHost::instance()->answerAuthentication(requestUrl, authenticator);
    if (authenticator->user().isEmpty() && authenticator->password().isEmpty()) {
        *authenticator = QAuthenticator();
        on_cleanCurrentAuthenticationTimeout();
        return;
    }
    m_authTimer->start();
}

void WWebEngineView::on_proxyAuthenticationRequired(const QUrl &, QAuthenticator *authenticator,
                                                    const QString &proxyHost)
{
    // The configured proxy carries its scheme, port and credentials; any
    // other proxy the engine names is answered for its host alone.
    const QUrl proxy = WebHost::instance()->proxyUrl();
    on_authenticationRequired(
        !proxy.isEmpty() && proxy.host() == proxyHost ? proxy : QUrl::fromUserInput(proxyHost),
        authenticator);
}

void WWebEngineView::on_cleanCurrentAuthenticationTimeout()
{
    m_authTimer->stop();
    m_currentAuthUrl.clear();
    m_authAttempts = 0;
}

QString WWebEngineView::certificateMessage(const QString &host, const QString &address, int port,
                                           const QString &description)
{
    return QStringLiteral("<p>") + tr("Could not confirm the identity of the host \"") + host +
           QStringLiteral(" - (") + address + QLatin1Char(':') + QString::number(port) +
           QStringLiteral(")\".</p><p>") + tr("Would you like to authorize it anyway ?") +
           QStringLiteral("</p><p>") + tr("Error:") + QStringLiteral("</p><p></p>") + description;
}

void WWebEngineView::on_certificateError(const QWebEngineCertificateError &certificateError)
{
    QWebEngineCertificateError error = certificateError;
    if (ConnectionHost::instance()->securityLevel() == 3) {
        error.rejectCertificate();
        return;
    }
    const QUrl url = error.url();
    const QString host = url.host();
    const QStringList addresses = hostAddresses(host);
    const QString address = addresses.isEmpty() ? QString() : addresses.first();
    const QString message = certificateMessage(host, address, url.port(443), error.description());
    error.defer();
    if (AuthorizedHostsManager::instance()->acceptCertificate(
            message, address, host, QString::number(int(error.type())), QString(), this))
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

WBrowserWindow::WBrowserWindow(const QString &title, QWidget *parent)
    : QMainWindow(parent)
    , m_baseTitle(title)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    m_view = new WCommonWebView(this, false, false);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setCentralWidget(central);
    connect(m_view, &QWebEngineView::titleChanged, this,
            &WBrowserWindow::handleWebViewTitleChanged);
    handleWebViewTitleChanged(QString());
}

void WBrowserWindow::handleWebViewTitleChanged(const QString &title)
{
    if (m_baseTitle.isEmpty())
        return;
    setWindowTitle(title.isEmpty() ? m_baseTitle : m_baseTitle + QStringLiteral(" - ") + title);
}

QSize WBrowserWindow::sizeHint() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QMainWindow::sizeHint();
    const QSize available = screen->availableSize();
    return QSize(qRound(available.width() * 0.9), qRound(available.height() * 0.9));
}
