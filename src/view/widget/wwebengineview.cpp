#include "view/widget/wwebengineview.h"

#include "common/dialogrunner.h"
#include "common/livepointer.h"
#include "common/logmessage.h"
#include "common/monotonicclock.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/connectionhost.h"
#include "view/widget/webhost.h"
#include "view/widget/wlabel.h"
#include "view/widget/wwebengineprofile.h"

#include <QActionGroup>
#include <QAuthenticator>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QScreen>
#include <QSslCertificate>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double minimumZoom = 0.3;
constexpr double maximumZoom = 5.0;
constexpr double zoomStep = 0.1;
// A URL in a log line is cut here: a page may hand over megabytes of data:.
constexpr qsizetype loggedUrlLength = 256;

constexpr QWebEnginePage::WebAction restrictedActions[] = {
    QWebEnginePage::Back,
    QWebEnginePage::Forward,
    QWebEnginePage::Reload,
    QWebEnginePage::ReloadAndBypassCache,
    QWebEnginePage::OpenLinkInThisWindow,
    QWebEnginePage::OpenLinkInNewWindow,
    QWebEnginePage::OpenLinkInNewTab,
    QWebEnginePage::OpenLinkInNewBackgroundTab,
    QWebEnginePage::ViewSource,
};

QString shownUrl(const QUrl &url)
{
    return LogMessage::excerpt(url.toString(QUrl::RemovePassword), loggedUrlLength);
}

void logError(const QString &text)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Error, LogMessage::High, QStringLiteral("-1"), text));
}

void reportPrintFailure(const QString &logText)
{
    logError(logText);
    ConnectionHost::instance()->showWarning(WWebEngineView::tr("Print"),
                                            WWebEngineView::tr("The page could not be printed."));
}

} // namespace

namespace {

// The pages of the client's file-transfer scheme (and their frames) get
// only what their server hands them: no local file, whatever the engine's
// rules for local content would allow.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().isLocalFile() &&
            (info.firstPartyUrl().scheme() == fileTransferScheme ||
             info.initiator().scheme() == fileTransferScheme))
            info.block(true);
    }

private:
    const QString fileTransferScheme = QStringLiteral("ostrand-ft");
};

} // namespace

WWebEnginePage::WWebEnginePage(QWebEngineProfile *profile, QObject *parent, bool restricted)
    : QWebEnginePage(profile, parent)
    , m_restricted(restricted)
{
    setUrlRequestInterceptor(new LocalFileGuard(this));
    // A page came: the client's load was no download.
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_clientNavigation.clear();
    });
}

bool WWebEnginePage::isRestrictedAction(WebAction action)
{
    return std::find(std::begin(restrictedActions), std::end(restrictedActions), action) !=
           std::end(restrictedActions);
}

void WWebEnginePage::triggerAction(WebAction action, bool checked)
{
    if (m_restricted && isRestrictedAction(action)) {
        emit throwUnloadWarning();
        return;
    }
    // The client's own download actions (a context menu's, the test
    // player's) are the user's.
    if (action == DownloadLinkToDisk || action == DownloadImageToDisk ||
        action == DownloadMediaToDisk || action == SavePage)
        noteUserInput();
    QWebEnginePage::triggerAction(action, checked);
}

bool WWebEnginePage::openForUser(const QUrl &url, bool userInitiated)
{
    // Without a bound a page could start the desktop's programs in a loop,
    // or one for each key of a user who types on it.
    constexpr qint64 openingMsec = 1000;
    QString dropped;
    if (!userInitiated || !takeUserInput())
        dropped = QStringLiteral("A page asked to open %1 on the desktop without the user's "
                                 "action: dropped.");
    else if (m_lastOpened >= 0 && MonotonicClock::nowMsecs() - m_lastOpened < openingMsec)
        dropped = QStringLiteral("A page asked to open %1 on the desktop less than a second "
                                 "after the last: dropped.");
    if (!dropped.isEmpty()) {
        ConnectionHost::instance()->writeLog(LogMessage(LogMessage::Comment, LogMessage::High,
                                                        QStringLiteral("-2"),
                                                        dropped.arg(shownUrl(url))));
        return false;
    }
    if (!WWebEngineView::openOnDesktop(url))
        return false;
    m_lastOpened = MonotonicClock::nowMsecs();
    return true;
}

void WWebEnginePage::noteUserInput()
{
    m_lastInput = MonotonicClock::nowMsecs();
}

bool WWebEnginePage::takeUserInput()
{
    // The engine's own user activation lasts as long.
    constexpr qint64 activationMsec = 5000;
    const bool recent =
        m_lastInput >= 0 && MonotonicClock::nowMsecs() - m_lastInput < activationMsec;
    m_lastInput = -1;
    return recent;
}

void WWebEnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    // The page's script goes on at once: nothing here waits for the user.
    const QString origin = securityOrigin.toString();
    ConnectionHost *host = ConnectionHost::instance();
    if (WebHost::instance()->isTestRunnerMode())
        host->notifyQAConnections(QStringLiteral("Javascript Alert - %1: %2").arg(origin, msg));
    else
        host->showWarning(QStringLiteral("Javascript Alert - %1").arg(origin), msg);
}

void WWebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                              const QString &message, int, const QString &)
{
    if (level == ErrorMessageLevel && message == QLatin1String("disconnected"))
        emit testcafeDisconnected();
}

bool WWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (!m_navigationAllowed) {
        emit throwUnloadWarning();
        return false;
    }
    const bool accepted = acceptMainFrameNavigation(url, type);
    // The client's own load (and where the server sends it on) may turn out
    // to be a download: that one is the client's, not the page's.
    if (accepted && type == NavigationTypeTyped)
        m_clientNavigation = url;
    else if (accepted && type == NavigationTypeRedirect && !m_clientNavigation.isEmpty())
        m_clientNavigation = url;
    return accepted;
}

bool WWebEnginePage::takeClientNavigation(const QUrl &url)
{
    if (m_clientNavigation.isEmpty() ||
        m_clientNavigation.adjusted(QUrl::RemoveFragment) != url.adjusted(QUrl::RemoveFragment))
        return false;
    m_clientNavigation.clear();
    return true;
}

bool WWebEnginePage::acceptMainFrameNavigation(const QUrl &url, NavigationType type)
{
    if (!m_restricted)
        return true;
    switch (type) {
    case NavigationTypeLinkClicked:
        // A script may click links as well as the user.
        openForUser(url, true);
        return false;
    case NavigationTypeFormSubmitted:
    case NavigationTypeBackForward:
    case NavigationTypeReload:
    case NavigationTypeRedirect:
        return false;
    default:
        return true;
    }
}

WWebEngineView::WWebEngineView(QWidget *parent, bool restricted, bool devToolsAllowed)
    : QWebEngineView(parent)
    , m_restricted(restricted)
    , m_devToolsAllowed(devToolsAllowed)
    , m_authTimer(new QTimer(this))
    , m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    m_authTimer->setInterval(3000);
    connect(m_authTimer, &QTimer::timeout, this,
            &WWebEngineView::on_cleanCurrentAuthenticationTimeout);

    installEventFilter(this);

    WebHost *host = WebHost::instance();
    WWebEngineProfile *profile = WWebEngineProfile::defaultProfile();
    WWebEngineProfile::setAcceptLanguage(host->language());
    auto *page = new WWebEnginePage(profile, this, restricted);
    connect(page, &QWebEnginePage::authenticationRequired, this,
            &WWebEngineView::on_authenticationRequired);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            &WWebEngineView::on_proxyAuthenticationRequired);
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            &WWebEngineView::onFeaturePermissionRequested);
    connect(page, &QWebEnginePage::certificateError, this, &WWebEngineView::on_certificateError);
    connect(page, &QWebEnginePage::newWindowRequested, this, &WWebEngineView::newWindowRequested);
    connect(page, &WWebEnginePage::throwUnloadWarning, this, &WWebEngineView::throwUnloadWarning);
    setPage(page);
    m_profileGuard = profile;

    // The engine tells the end of a print job only through these; the wait
    // of the print slot ends on them, or when the page's process is gone.
    // Queued: the request comes from inside the engine, whose page must not
    // go while the print slot's wait runs in its call.
    connect(this, &QWebEngineView::printRequested, this, &WWebEngineView::on_printRequested,
            Qt::QueuedConnection);
    connect(this, &QWebEngineView::printFinished, this,
            qOverload<bool>(&WWebEngineView::on_pdfPrintingFinished));
    connect(this, &QWebEngineView::pdfPrintingFinished, this,
            qOverload<const QString &, bool>(&WWebEngineView::on_pdfPrintingFinished));
    connect(this, &QWebEngineView::renderProcessTerminated, this, [this] {
        if (m_printLoop)
            logError(QStringLiteral("The page's process ended while it printed."));
        endPrintWait();
    });

    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    if (m_devToolsAllowed && host->webDebuggingOnStart())
        host->openDeveloperTools(this);
}

WWebEngineView::~WWebEngineView()
{
    if (!m_printLoop)
        return;
    if (m_printer->isValid())
        m_printer->abort();
    endPrintWait();
    // The engine aborts the whole program when a page goes while it prints
    // to a file: the page stays until its job ends.
    QWebEnginePage *printing = page();
    if (m_printingToFile && printing && printing->parent() == this) {
        printing->setParent(nullptr);
        connect(printing, &QWebEnginePage::pdfPrintingFinished, printing, &QObject::deleteLater);
        connect(printing, &QWebEnginePage::renderProcessTerminated, printing,
                &QObject::deleteLater);
    }
}

WWebEnginePage *WWebEngineView::webPage() const
{
    return qobject_cast<WWebEnginePage *>(page());
}

// --- zoom ---

void WWebEngineView::setZoomFactor(double factor)
{
    emit zoomFactorChanged(factor);
    QWebEngineView::setZoomFactor(factor);
}

void WWebEngineView::resetZoom()
{
    setZoomFactor(1.0);
}

void WWebEngineView::zoomIn()
{
    setZoomFactor(std::min(maximumZoom, zoomFactor() + zoomStep));
}

void WWebEngineView::zoomOut()
{
    setZoomFactor(std::max(minimumZoom, zoomFactor() - zoomStep));
}

// --- gestures ---

bool WWebEngineView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == this)
            if (QObject *child = static_cast<QChildEvent *>(event)->child())
                child->installEventFilter(this);
        break;
    case QEvent::MouseButtonPress: {
        if (WWebEnginePage *own = webPage())
            own->noteUserInput();
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            break;
        if (mouse->modifiers() == (Qt::ShiftModifier | Qt::AltModifier)) {
            if (!ConnectionHost::instance()->isDebugMode() || !m_devToolsAllowed)
                break;
            event->accept();
            showDeveloperTools();
            return true;
        }
        if (mouse->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
            event->accept();
            emit showModelTreeView(parentWidget());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The test player's clicks come without the window system: they
        // must still put the focus where a real click would.
        if (watched != this && watched->parent() == this && !event->spontaneous() && !hasFocus())
            setFocus();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key held down repeats its press: one input.
        if (WWebEnginePage *own = webPage(); own && !key->isAutoRepeat())
            own->noteUserInput();
        if (!(key->modifiers() & Qt::ControlModifier))
            break;
        switch (key->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomIn();
            return true;
        case Qt::Key_Minus:
            zoomOut();
            return true;
        case Qt::Key_0:
            setZoomFactor(1.0);
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        if (wheel->angleDelta().y() < 0)
            zoomOut();
        else
            zoomIn();
        return true;
    }
    case QEvent::FontChange:
        if (watched == this)
            emit updateFont();
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void WWebEngineView::showDeveloperTools()
{
    if (QWebEnginePage *tools = page()->devToolsPage()) {
        QWidget *owner = QWebEngineView::forPage(tools);
        if (!owner)
            owner = qobject_cast<QWidget *>(tools->parent());
        if (owner) {
            QWidget *window = owner->window();
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
    }
    WebHost::instance()->openDeveloperTools(this);
}

// --- context menu ---

void WWebEngineView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    if (m_restricted)
        for (const QWebEnginePage::WebAction action : restrictedActions)
            if (QAction *standard = pageAction(action); actions.contains(standard))
                standard->setEnabled(false);

    if (ConnectionHost::instance()->isDebugMode() && m_devToolsAllowed) {
        QAction *inspect = pageAction(QWebEnginePage::InspectElement);
        if (actions.contains(inspect)) {
            inspect->setText(tr("Inspect element"));
        } else {
            if (!actions.contains(pageAction(QWebEnginePage::ViewSource)))
                menu->addSeparator();
            QAction *open = menu->addAction(tr("Open inspector in new window"));
            connect(open, &QAction::triggered, this,
                    [this] { WebHost::instance()->openDeveloperTools(this); });
        }
    }

    const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
    if (request && request->isContentEditable())
        addSpellCheckEntries(menu);

    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void WWebEngineView::addSpellCheckEntries(QMenu *menu)
{
    QWebEngineProfile *profile = page()->profile();
    menu->addSeparator();
    QAction *check = menu->addAction(tr("Check Spelling"));
    check->setCheckable(true);
    check->setChecked(profile->isSpellCheckEnabled());
    connect(check, &QAction::toggled, profile,
            [profile](bool on) { profile->setSpellCheckEnabled(on); });
    if (!profile->isSpellCheckEnabled())
        return;

    WebHost *host = WebHost::instance();
    const QMap<QString, QString> languages = host->spellCheckLanguages();
    const bool allLanguages = host->allSpellCheckLanguages();
    const QStringList current = profile->spellCheckLanguages();
    QMenu *select = menu->addMenu(tr("Select Language"));
    auto *group = new QActionGroup(select);
    group->setExclusive(true);
    QAction *all = select->addAction(tr("All your languages"));
    all->setCheckable(true);
    group->addAction(all);
    QList<std::pair<QAction *, QString>> entries;
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        QAction *entry = select->addAction(it.key());
        entry->setCheckable(true);
        group->addAction(entry);
        entries.append({entry, it.value()});
    }
    // The states are set before anything listens: in an exclusive group a
    // check unchecks the others.
    all->setChecked(allLanguages);
    for (const auto &[entry, code] : entries)
        entry->setChecked(!allLanguages && current.contains(code));

    connect(all, &QAction::toggled, profile, [profile, languages](bool on) {
        if (on)
            profile->setSpellCheckLanguages(languages.values());
        WebHost::instance()->setAllSpellCheckLanguages(on);
    });
    for (const auto &[entry, code] : entries)
        connect(entry, &QAction::triggered, this, [this, code = code](bool checked) {
            if (checked)
                selectSpellCheckLanguage(code);
        });
}

void WWebEngineView::selectSpellCheckLanguage(const QString &code)
{
    page()->profile()->setSpellCheckLanguages({code});
}

// --- permissions and new windows ---

void WWebEngineView::onFeaturePermissionRequested(const QUrl &securityOrigin,
                                                  QWebEnginePage::Feature feature)
{
    const bool granted = WebHost::instance()->webPermission(int(feature));
    page()->setFeaturePermission(securityOrigin, feature,
                                 granted ? QWebEnginePage::PermissionGrantedByUser
                                         : QWebEnginePage::PermissionDeniedByUser);
}

QWebEngineView *WWebEngineView::createWindow(QWebEnginePage::WebWindowType type)
{
    // No page opens a window inside the client: the request went to the
    // desktop already.
    return QWebEngineView::createWindow(type);
}

void WWebEngineView::newWindowRequested(QWebEngineNewWindowRequest &request)
{
    if (WWebEnginePage *own = webPage())
        own->openForUser(request.requestedUrl(), request.isUserInitiated());
}

bool WWebEngineView::openOnDesktop(const QUrl &url)
{
    // A file: or custom-scheme URL from a page must not start a program.
    if (WLabel::isOpenableLink(url))
        return QDesktopServices::openUrl(url);
    logError(QStringLiteral("A page asked to open %1 on the desktop: refused, only http, https "
                            "and mailto addresses are opened there.")
                 .arg(shownUrl(url)));
    return false;
}

// --- scripts ---

void runJavaScriptInView(WWebEngineView *view, const QString &script, int id)
{
    if (!view)
        return;
    // The page may answer while the view is being destroyed: by then the
    // view is no WWebEngineView any more and nothing is emitted.
    LivePointer<WWebEngineView> guard(view);
    view->page()->runJavaScript(script, [guard, id](const QVariant &result) {
        if (id == -1)
            return;
        if (WWebEngineView *alive = guard.data())
            emit alive->javaScriptResult(result, id);
    });
}

// --- printing ---

void WWebEngineView::on_printRequested()
{
    if (m_printLoop) {
        logError(QStringLiteral("A page asked to print while its last print job still ran."));
        return;
    }
    const LivePointer<WWebEngineView> self(this);
    const bool accepted = DialogRunner::runPrintDialog(m_printer.get(), this);
    if (!self || !accepted)
        return;
    QEventLoop loop;
    m_printLoop = &loop;
    m_printingToFile =
        m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
    if (m_printingToFile)
        printToPdf(m_printer->outputFileName(), m_printer->pageLayout(), m_printer->pageRanges());
    else
        print(m_printer.get());
    // The engine may have answered already.
    if (self && m_printLoop)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (self && m_printLoop == &loop)
        m_printLoop = nullptr;
}

void WWebEngineView::on_pdfPrintingFinished(bool success)
{
    if (!success && m_printLoop)
        reportPrintFailure(
            QStringLiteral("The page could not be printed on %1.").arg(m_printer->printerName()));
    endPrintWait();
}

void WWebEngineView::on_pdfPrintingFinished(const QString &filePath, bool success)
{
    if (!success)
        reportPrintFailure(QStringLiteral("The page could not be printed to %1.")
                               .arg(QDir::toNativeSeparators(filePath)));
    endPrintWait();
}

void WWebEngineView::endPrintWait()
{
    if (QEventLoop *loop = std::exchange(m_printLoop, nullptr))
        loop->quit();
}

// --- authentication and certificates ---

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
    // The login box is modal: the view may be gone when it closes.
    const LivePointer<WWebEngineView> self(this);
    WebHost::instance()->answerAuthentication(requestUrl, authenticator);
    if (!self)
        return;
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

QString WWebEngineView::certificateDigest(const QWebEngineCertificateError &error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    if (chain.isEmpty())
        return QString();
    return QString::fromLatin1(chain.first().digest(QCryptographicHash::Sha1).toBase64());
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
    // An entry allowed with Yes to all names this one certificate: another
    // with the same error on the same host is asked about again.
    const QString digest = certificateDigest(error);
    if (digest.isEmpty()) {
        logError(QStringLiteral("The certificate of %1 was refused: the engine gave none to "
                                "check.")
                     .arg(host));
        error.rejectCertificate();
        return;
    }
    const QStringList addresses = hostAddresses(host);
    const QString address = addresses.isEmpty() ? QString() : addresses.first();
    const QString message = certificateMessage(host, address, url.port(443), error.description());
    error.defer();
    if (AuthorizedHostsManager::instance()->acceptCertificate(
            message, address, host, QString::number(int(error.type())), digest, this))
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

// --- the browser window ---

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
