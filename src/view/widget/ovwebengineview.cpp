#include "view/widget/ovwebengineview.h"

#include "common/datafolders.h"
#include "common/logmessage.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "controller/controllerui.h"
#include "controller/filetransferrequest.h"
#include "view/core/view.h"
#include "view/web/webchannelserver.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/ovjscriptreceiver.h"
#include "view/widget/wwebengineview.h"
#include "view/widget/zoombox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHostAddress>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QUrlQuery>
#include <QUuid>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebSocket>

namespace {

const QString platformQuery =
    QStringLiteral("OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&OV_PROTOCOL_TYPE=direct&"
                   "OV_PROTOCOL_VERSION=2");
const QString indexPage = QStringLiteral("index.html");
const QString logProcId = QStringLiteral("__LOG__");

QSet<OVWebEngineView *> &windowSet()
{
    static QSet<OVWebEngineView *> set;
    return set;
}

QPointer<OVWebEngineView> &testRunner()
{
    static QPointer<OVWebEngineView> window;
    return window;
}

QString readLatin1(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

QString windowSettingsKey(const QString &prefix)
{
    return prefix + QStringLiteral("windowSettings");
}

QString zoomFactorKey(const QString &prefix)
{
    return prefix + QStringLiteral("webViewSettings/zoomFactor");
}

// The connection number of a path "___/<n>/__krt__/...", or -1; at is where
// "/__krt__/" stands.
int runtimeFileConnection(const QString &path, qsizetype *at)
{
    if (!path.startsWith(WebServerPath::omnivuePrefix))
        return -1;
    const qsizetype krt = path.indexOf(WebServerPath::krtMarker, 4);
    if (krt < 5)
        return -1;
    bool ok = false;
    const int number = path.mid(4, krt - 4).toInt(&ok);
    if (!ok || number < 0)
        return -1;
    *at = krt;
    return number;
}

} // namespace

OVWebEngineView::OVWebEngineView(bool testRunnerMode)
    : WPrintableWindow(nullptr)
    , m_channelId(QUuid::createUuid().toString(QUuid::WithBraces))
    , m_closeWithoutAsking(testRunnerMode)
    , m_testRunner(testRunnerMode)
{
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);
    setWindowIcon(ConnectionHost::instance()->applicationIcon());
    setWindowOpacity(0.0);

    m_webView = new WCommonWebView(this, !testRunnerMode, true);
    QWebEngineSettings *settings = m_webView->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_webView->page(), &QWebEnginePage::windowCloseRequested, this,
            &OVWebEngineView::forceClose);
    grid->addWidget(m_webView, 0, 0);
    m_zoomBox = new ZoomBox(this, this);
    grid->addWidget(m_zoomBox, 0, 0, Qt::AlignTop | Qt::AlignRight);
    if (testRunnerMode) {
        if (auto *page = qobject_cast<WWebEnginePage *>(m_webView->page()))
            connect(page, &WWebEnginePage::testcafeDisconnected, this,
                    &OVWebEngineView::forceClose);
        testRunner() = this;
    }
    windowSet().insert(this);
}

OVWebEngineView::~OVWebEngineView()
{
    *m_alive = false;
    windowSet().remove(this);
}

const QSet<OVWebEngineView *> &OVWebEngineView::windows()
{
    return windowSet();
}

OVWebEngineView *OVWebEngineView::testRunnerWindow()
{
    return testRunner().data();
}

WWebEngineView *OVWebEngineView::webEngineView() const
{
    return m_webView;
}

WebChannelTransport *OVWebEngineView::transport() const
{
    return m_transport.data();
}

QWebEnginePage *OVWebEngineView::page() const
{
    return m_webView->page();
}

void OVWebEngineView::setUpChannel(int connectionNumber, const QString &procId)
{
    if (m_channel)
        m_channel->deleteLater();
    if (m_transport)
        m_transport->deleteLater();
    if (m_socketServer) {
        m_socketServer->disconnect(this);
        m_socketServer->close();
        m_socketServer->deleteLater();
    }
    if (m_bridge)
        m_bridge->deleteLater();
    m_channel = nullptr;
    m_transport = nullptr;
    m_socketServer = nullptr;
    m_bridge = nullptr;
    m_pageSocketReady = false;

    m_ownerConnection = connectionNumber;
    m_bridge = new OVJScriptReceiver(procId, this);
    connect(m_bridge, &OVJScriptReceiver::socketReadySignal, this,
            &OVWebEngineView::on_socketReady);
    connect(m_bridge, &OVJScriptReceiver::writeLog, this, &OVWebEngineView::on_writeLog);
    m_socketServer =
        new WebChannelServer(QStringLiteral("OVAPI Web Socket Server - %1").arg(m_channelId), this);
    // Only the page this window shows may reach its bridge.
    m_socketServer->setPageUrl([this] { return m_webView->page()->url(); });
    connect(m_socketServer, &WebChannelServer::refused, this, [this](const QString &reason) {
        ConnectionHost::instance()->writeLog(
            LogMessage(LogMessage::Omnivue, LogMessage::Highest, QString::number(m_ownerConnection),
                       QStringLiteral("OVWebEngineView: page socket: %1").arg(reason)));
    });
    if (m_socketServer->listen()) {
        m_socketPort = m_socketServer->serverPort();
        m_socketServer->guardPage(m_webView->page());
        connect(m_socketServer, &WebChannelServer::newConnection, this,
                &OVWebEngineView::handleNewConnection);
        m_channel = new QWebChannel(this);
        m_channel->registerObject(m_channelId, m_bridge);
    } else {
        ConnectionHost::instance()->writeLog(
            LogMessage(LogMessage::Error, LogMessage::Lowest, QString::number(connectionNumber),
                       QStringLiteral("OVWebEngineView: the page's socket server cannot listen: %1")
                           .arg(m_socketServer->errorString())));
    }
    m_connections.insert(connectionNumber);
    ++m_useCount;
    if (CFEAui *fe = CFEAui::frontEnd(connectionNumber); fe && fe->auiConnection())
        m_connectionMode = fe->auiConnection()->connectionMode();
}

void OVWebEngineView::handleNewConnection()
{
    // The server lets a socket through only while no page socket is
    // connected: one left from a page that reloaded goes now.
    while (QWebSocket *socket = m_socketServer->nextPendingConnection()) {
        if (m_transport)
            m_transport->deleteLater();
        m_transport = new WebChannelTransport(socket, this);
        m_channel->connectTo(m_transport);
    }
}

void OVWebEngineView::loadWebClient(const QUrl &url, bool logReplay)
{
    connect(m_webView, &QWebEngineView::loadFinished, this, &OVWebEngineView::on_LoadFinished,
            Qt::UniqueConnection);
    if (m_testRunner)
        return;
    QUrl address;
    if (m_connectionMode == 1 || logReplay) {
        m_mainPageName = indexPage;
        const QString text = url.toString();
        address = text.endsWith(indexPage) ? url : QUrl(text + QLatin1Char('/') + indexPage);
    } else {
        delete m_webServer;
        m_webServer = new FWebServer(this, this);
        m_mainPageName = url.fileName();
        address = QUrl(QStringLiteral("ostrand-ft://localhost:%1/%2")
                           .arg(m_webServer->port())
                           .arg(m_mainPageName));
    }
    address.setQuery(platformQuery);
    m_webView->load(address);
}

void OVWebEngineView::on_LoadFinished(bool ok)
{
    disconnect(m_webView, &QWebEngineView::loadFinished, this, &OVWebEngineView::on_LoadFinished);
    if (m_mainPageMissing) {
        // The owner may have gone while the page loaded.
        if (CFEAui *fe = CFEAui::frontEnd(m_ownerConnection))
            fe->tryTerminate();
        return;
    }
    if (!ok)
        return;
    QWebEnginePage *page = m_webView->page();
    page->runJavaScript(readLatin1(QStringLiteral(":/qtwebchannel/qwebchannel.js")));
    const QString bootstrap =
        QStringLiteral("var OOVAPI = { __KELMAR_WC_ID__:'%1', __KELMAR_PORT__:'%2' };\n")
            .arg(m_channelId)
            .arg(m_socketPort);
    page->runJavaScript(
        bootstrap + readLatin1(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QLatin1Char('/') + DataNames::omnivueBridgeScript)));
}

void OVWebEngineView::on_socketReady()
{
    m_pageSocketReady = true;
    emit socketReady();
}

void OVWebEngineView::on_writeLog(const QString &procId, LogMessage::MessageType messageType,
                                  LogMessage::MessageLevel messageLevel, const QString &message)
{
    if (procId == logProcId)
        ConnectionHost::instance()->writeLog(
            LogMessage(messageType, messageLevel, QStringLiteral("OV"), message));
}

void OVWebEngineView::initWindow(const QString &settingsPrefix)
{
    m_settingsPrefix = settingsPrefix;
    if (windowOpacity() == 0.0) {
        setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint);
        show();
        move(0, 0);
    }
    if (m_testRunner) {
        resize(1600, 900);
        return;
    }
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableSize();
    resize(available.width() * 2 / 3, available.height() * 2 / 3);
}

void OVWebEngineView::restoreWindowState(const QString &state)
{
    if (windowOpacity() != 1.0) {
        setWindowOpacity(1.0);
        SettingsManager &store = SettingsManager::instance();
        bool saved = false;
        const QVariant geometry =
            store.value(windowSettingsKey(m_settingsPrefix), QVariant(), &saved);
        if (state == QLatin1String("forceMinimized") ||
            (state == QLatin1String("minimized") && !saved))
            showMinimized();
        else if (state == QLatin1String("forceFullscreen") ||
                 (state == QLatin1String("fullscreen") && !saved))
            showFullScreen();
        else if (state == QLatin1String("forceMaximized") ||
                 (state == QLatin1String("maximized") && !saved))
            showMaximized();
        else if (saved)
            restoreGeometry(geometry.toByteArray());
        bool zoomSaved = false;
        const QVariant zoom = store.value(zoomFactorKey(m_settingsPrefix), QVariant(), &zoomSaved);
        if (zoomSaved && zoom.toDouble() != 1.0)
            m_webView->setZoomFactor(zoom.toDouble());
        if (!isMinimized()) {
            activateWindow();
            raise();
        }
    }
    WPrintableWindow::addHardCopyToSystemMenu(this);
}

bool OVWebEngineView::isNameInUse(const QString &procId) const
{
    for (const int number : m_connections) {
        const CFEAui *fe = CFEAui::frontEnd(number);
        if (fe && fe->auiConnection() && fe->procId() == procId)
            return true;
    }
    return false;
}

void OVWebEngineView::endAllConnections()
{
    const QSet<int> numbers = m_connections;
    for (const int number : numbers) {
        if (CFEAui *fe = CFEAui::frontEnd(number); fe && fe->auiConnection())
            fe->endConnection();
    }
}

void OVWebEngineView::setDarkModeForAll(bool enable)
{
    for (const int number : std::as_const(m_connections)) {
        if (CFEAui *fe = CFEAui::frontEnd(number); fe && fe->auiConnection())
            fe->setDarkMode(enable);
    }
}

void OVWebEngineView::setStoredSettingsForAll(bool enable)
{
    for (const int number : std::as_const(m_connections)) {
        if (CFEAui *fe = CFEAui::frontEnd(number); fe && fe->auiConnection())
            fe->setStoredSettings(enable);
    }
}

QWidget *OVWebEngineView::qaKeyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == this)
        return focus;
    if (QWidget *proxy = m_webView->focusProxy())
        return proxy;
    return m_webView;
}

void OVWebEngineView::qaKeyClick(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *target = qaKeyTarget();
    const QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void OVWebEngineView::closeEvent(QCloseEvent *event)
{
    if (!m_closeWithoutAsking && m_bridge) {
        emit m_bridge->wantToClose();
        event->ignore();
        return;
    }
    SettingsManager &store = SettingsManager::instance();
    if (!m_testRunner && !store.settingsDisabled() && !store.settingsWriteProtected() &&
        store.isWritable()) {
        store.setValue(windowSettingsKey(m_settingsPrefix), saveGeometry());
        store.setValue(zoomFactorKey(m_settingsPrefix), m_webView->zoomFactor());
    }
    event->accept();
    windowSet().remove(this);
    deleteLater();
    emit closed();
    if (m_testRunner && testRunner() == this) {
        testRunner() = nullptr;
        ConnectionHost::instance()->checkIdle();
    }
}

void OVWebEngineView::keyPressEvent(QKeyEvent *event)
{
    // Only the hard-copy keys are the window's; the page has the others.
    if (ControllerUI::hardCopyVariant(event) != 0)
        print(true);
}

void OVWebEngineView::forceClose()
{
    endAllConnections();
    m_closeWithoutAsking = true;
    close();
}

void OVWebEngineView::setZoom(qreal factor)
{
    // The engine's own limits.
    factor = qBound(0.25, factor, 5.0);
    m_webView->setZoomFactor(factor);
    emit zoomFactorChanged(m_webView->zoomFactor());
}

void OVWebEngineView::zoomIn()
{
    setZoom(m_webView->zoomFactor() + 0.1);
}

void OVWebEngineView::zoomOut()
{
    setZoom(m_webView->zoomFactor() - 0.1);
}

void OVWebEngineView::resetZoom()
{
    setZoom(1.0);
}

void OVWebEngineView::runJavaScript(const QString &script, int id)
{
    page()->runJavaScript(script, [this, alive = m_alive, id](const QVariant &value) {
        if (*alive)
            emit javaScriptResult(value, id);
    });
}

void OVWebEngineView::handleRequest(ServerRequest *request)
{
    if (request && request->connection)
        serveUrl(request->connection, request->request.url());
}

QString OVWebEngineView::fileNameForPath(const QUrl &url, int *connectionNumber) const
{
    const QString path = url.path().mid(1);
    qsizetype at = -1;
    const int number = runtimeFileConnection(path, &at);
    if (number < 0) {
        *connectionNumber = m_ownerConnection;
        // The web client's own files, by their names in its folder.
        return WebServerPath::isRuntimeFileName(path) ? QStringLiteral("wpk://") + path : QString();
    }
    *connectionNumber = number;
    const CFEAui *fe = CFEAui::frontEnd(number);
    const View *view = fe ? fe->view() : nullptr;
    const bool useCache = view && view->fileTransferVersion() >= 2;
    const QUrlQuery query(url);
    bool sOk = false;
    bool tOk = false;
    const bool cached = useCache &&
                        query.queryItemValue(QStringLiteral("s")).toLongLong(&sOk) > 0 && sOk &&
                        query.queryItemValue(QStringLiteral("t")).toLongLong(&tOk) > 0 && tOk;
    const qsizetype afterKrt = at + WebServerPath::krtMarker.size();
    QString name;
    if (cached && path.indexOf(WebServerPath::krtWebComponents, at) == at) {
        // A cache reference inside the component's path starts at its
        // "__VM__/"; without one the component's path is made one.
        const qsizetype vm = path.indexOf(WebServerPath::vmMarker, at + 13);
        name = vm >= 0 ? path.mid(vm + 1) : WebServerPath::vmPrefix + path.mid(afterKrt);
    } else {
        name = path.mid(afterKrt);
    }
    // Only the runtime's own files: never a URL for the client to fetch, nor
    // a name out of the runtime's folders.
    if (!WebServerPath::isRuntimeFileName(name))
        return QString();
    if (cached) {
        QString queryText = url.query(QUrl::FullyEncoded);
        if (const qsizetype q = queryText.indexOf(QLatin1Char('?')); q >= 0)
            queryText.truncate(q);
        name =
            QString::fromLatin1(QUrl::toPercentEncoding(name, "/")) + QLatin1Char('?') + queryText;
    }
    return name;
}

void OVWebEngineView::serveUrl(FWebServerConnection *connection, const QUrl &url)
{
    if (!connection)
        return;
    int number = -1;
    const QString name = fileNameForPath(url, &number);
    CFEAui *fe = CFEAui::frontEnd(number);
    AUIConnection *aui = fe ? fe->auiConnection() : nullptr;
    // A name that is no runtime file, or an application of another window:
    // not found, at once.
    if (name.isEmpty() || !aui || !m_connections.contains(aui->connectionNumber())) {
        connection->http404(url.path().mid(1));
        return;
    }
    FileTransferRequest::createForPage(aui, connection, name);
}

bool OVWebEngineView::handleMissingFile(ServerRequest *request, FileTransferRequest *transfer)
{
    if (!request)
        return false;
    const QString path = request->request.url().path().mid(1);
    if (path == m_mainPageName) {
        m_mainPageMissing = true;
        return false;
    }
    if (!transfer)
        return false;
    QString name = transfer->fileName();
    const bool vm = name.startsWith(WebServerPath::vmWebComponentsFolder);
    if (!vm && !name.startsWith(WebServerPath::webComponentsFolder))
        return false;
    qsizetype at = -1;
    const int number = runtimeFileConnection(path, &at);
    if (number < 0 || path.indexOf(WebServerPath::krtWebComponents, at) != at)
        return false;
    CFEAui *fe = CFEAui::frontEnd(number);
    AUIConnection *aui = fe ? fe->auiConnection() : nullptr;
    if (!aui || !m_connections.contains(aui->connectionNumber()) || !request->connection)
        return false;
    if (vm)
        name = name.mid(WebServerPath::vmPrefix.size());
    QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() <= 2)
        return false;
    parts.remove(0, 2);
    name = parts.join(QLatin1Char('/'));
    if (vm)
        name.prepend(WebServerPath::vmPrefix);
    FileTransferRequest::createForPage(aui, request->connection.data(), name);
    return true;
}
