#include "exe-monitor/monitorhost.h"

#include "common/logmessage.h"
#include "config/httpshortcut.h"
#include "config/passwordscrambler.h"
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "config/shortcut.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/httpshortcuthandle.h"
#include "exe-monitor/cookiesmanager.h"
#include "exe-monitor/debugflags.h"
#include "exe-monitor/ftcpserver.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/qtsingleapplication.h"
#include "terminal/moxterminal.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

MonitorConnectionHost::MonitorConnectionHost()
{
    ConnectionHost::install(this);
    FrontCallHost::install(this);
    WebHost::install(this);
}

MonitorConnectionHost::~MonitorConnectionHost()
{
    if (ConnectionHost::instance() == this)
        ConnectionHost::install(nullptr);
    if (FrontCallHost::instance() == this)
        FrontCallHost::install(nullptr);
    if (WebHost::instance() == this)
        WebHost::install(nullptr);
}

QNetworkAccessManager *MonitorConnectionHost::networkAccessManager()
{
    QNetworkAccessManager *network = Monitor::instance().network();
    return network ? network : ConnectionHost::networkAccessManager();
}

void MonitorConnectionHost::watchNetworkManager(QNetworkAccessManager *manager)
{
    Monitor *monitor = &Monitor::instance();
    QObject::connect(
        manager, &QNetworkAccessManager::authenticationRequired, monitor,
        qOverload<QNetworkReply *, QAuthenticator *>(&Monitor::on_authenticationRequired),
        Qt::BlockingQueuedConnection);
    QObject::connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, monitor,
                     &Monitor::on_proxyAuthenticationRequired, Qt::BlockingQueuedConnection);
    QObject::connect(manager, &QNetworkAccessManager::sslErrors, monitor, &Monitor::onSslErrors,
                     Qt::BlockingQueuedConnection);
}

int MonitorConnectionHost::runningApplicationCount() const
{
    return Monitor::instance().connections().rowCount();
}

QObject *MonitorConnectionHost::processParent()
{
    return &Monitor::instance();
}

void MonitorConnectionHost::checkIdle()
{
    Monitor::instance().checkIdle();
}

bool MonitorConnectionHost::isDestroying() const
{
    return Monitor::instance().optionFlags() & Monitor::destroying;
}

bool MonitorConnectionHost::consoleDisplaysHttp() const
{
    return Monitor::instance().consoleFlags() & Monitor::consoleDisplaysHTTP;
}

QString MonitorConnectionHost::language() const
{
    return Monitor::instance().language();
}

QWidget *MonitorConnectionHost::currentParentWidget()
{
    return Monitor::instance().currentParentWidget();
}

int MonitorConnectionHost::reportFontBehavior() const
{
    return Monitor::instance().reportFontBehavior();
}

QFont MonitorConnectionHost::reportFont() const
{
    return Monitor::instance().reportFont();
}

int MonitorConnectionHost::reportPrinterBehavior() const
{
    return Monitor::instance().reportPrinterBehavior();
}

QString MonitorConnectionHost::reportPrinter() const
{
    return Monitor::instance().reportPrinter();
}

void MonitorConnectionHost::handOverUpdate(const QString &file, const QString &question,
                                           bool elevated, int connection)
{
    Monitor &monitor = Monitor::instance();
    // Once: the decision goes to the connection that asked last.
    static const QMetaObject::Connection forward =
        QObject::connect(&monitor, &Monitor::updateResult, UpdateNotifier::instance(),
                         [&monitor](int result, const QString &errorMessage) {
                             emit UpdateNotifier::instance()->updateResult(monitor.updateCaller(),
                                                                           result, errorMessage);
                         });
    Q_UNUSED(forward)
    monitor.setUpdateRequest(file, question, elevated, connection);
    monitor.checkBeforeEnd();
}

void MonitorConnectionHost::writeLog(const LogMessage &record)
{
    // Worker threads log too: the record crosses as a queued call with its
    // own copies of the strings.
    QMetaObject::invokeMethod(
        &Monitor::instance(),
        [record] {
            Monitor::instance().writeLog(record.type, record.level, record.text, record.id);
        },
        Qt::AutoConnection);
}

bool MonitorConnectionHost::wouldWriteLog(const LogMessage &record) const
{
    // A worker thread's record is written later, in the GUI thread, when the
    // console or the recording may have changed: only the GUI thread gets a
    // firm answer.
    Monitor &monitor = Monitor::instance();
    if (QThread::currentThread() != monitor.thread())
        return true;
    return monitor.wouldWriteLog(record.type, record.level, record.id);
}

bool MonitorConnectionHost::isQAMode() const
{
    return Monitor::instance().modeFlags() & Monitor::qaMode;
}

void MonitorConnectionHost::showWarning(const QString &title, const QString &text)
{
    MessageBoxManager::instance()->enqueue(title, text, nullptr, QMessageBox::Warning,
                                           QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

int MonitorConnectionHost::queueMessageBox(const QString &title, const QString &text,
                                           QWidget *parent, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QObject *receiver, int autoCloseMsec)
{
    return MessageBoxManager::instance()->enqueue(title, text, parent, icon, buttons, defaultButton,
                                                  receiver, autoCloseMsec);
}

QMessageBox::StandardButton
MonitorConnectionHost::execMessageBox(const QString &title, const QString &text, QWidget *parent,
                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    return MessageBoxManager::instance()->exec(title, text, parent, icon, buttons, defaultButton);
}

int MonitorConnectionHost::securityLevel() const
{
    // -1 until the options are read: the option's default.
    const int level = Monitor::instance().securityLevel();
    return level == -1 ? 2 : level;
}

bool MonitorConnectionHost::isDebugMode() const
{
    return Monitor::instance().isDebug();
}

int MonitorConnectionHost::listeningPort() const
{
    return Monitor::instance().port();
}

bool MonitorConnectionHost::errorBoxesOff() const
{
    return Monitor::instance().stateFlags() & Monitor::errorBoxesOff;
}

RuntimeAdmission MonitorConnectionHost::askAuthorization(const QHostAddress &localAddress,
                                                         const QHostAddress &peerAddress,
                                                         const QString &peerName, bool keyWarning,
                                                         bool unattendedAnswer, bool storedEntries)
{
    return AuthorizedHostsManager::instance()->admitRuntime(
        {peerAddress, localAddress, peerName}, keyWarning, unattendedAnswer, storedEntries);
}

QWidget *MonitorConnectionHost::dialogParent()
{
    return Monitor::instance().currentParentWidget();
}

QWidget *MonitorConnectionHost::defaultParent()
{
    return Monitor::instance().defaultParentWidget();
}

QMessageBox *MonitorConnectionHost::openMessageBox(QWidget *parent) const
{
    return MessageBoxManager::instance()->boxFor(parent);
}

void MonitorConnectionHost::connectionStopped(int connectionNumber)
{
    // The idle check and the shutdown count the rows that are left.
    Monitor &monitor = Monitor::instance();
    monitor.removeConnection(connectionNumber);
    monitor.resetCursor();
}

void MonitorConnectionHost::addApplication(int connectionNumber, const QString &name,
                                           const QString &kind, const QString &rendering,
                                           const QString &webClientVersion,
                                           const QString &webClientTheme)
{
    ConnectionsModel::Row row;
    row.id = connectionNumber;
    row.name = name;
    row.type = kind;
    row.rendering = rendering;
    row.wpkVersion = webClientVersion;
    row.wpkTheme = webClientTheme;
    Monitor::instance().addApplication(row);
}

void MonitorConnectionHost::setApplicationName(int connectionNumber, const QString &name)
{
    Monitor::instance().connections().setName(connectionNumber, name);
}

void MonitorConnectionHost::setApplicationWindows(int connectionNumber, const QStringList &windows)
{
    Monitor::instance().connections().setWindows(connectionNumber, windows);
}

void MonitorConnectionHost::setApplicationWebClient(int connectionNumber, const QString &version,
                                                    const QString &theme)
{
    Monitor::instance().connections().setWebClient(connectionNumber, version, theme);
}

ConnectionHost::WebClientOptions MonitorConnectionHost::webClientOptions() const
{
    const Monitor &monitor = Monitor::instance();
    WebClientOptions options;
    options.darkMode = monitor.modeFlags() & Monitor::useDarkMode;
    options.consoleLevel = monitor.consoleMinimumLevel();
    options.useSystemLanguage = monitor.modeFlags() & Monitor::useSystemLanguage;
    options.ignoreFont = monitor.stateFlags() & Monitor::ignoreFontOmnivue;
    options.hasFont = monitor.stateFlags() & Monitor::overrideDefaultFont;
    options.font = monitor.font();
    return options;
}

QIcon MonitorConnectionHost::applicationIcon() const
{
    return Monitor::instance().icon();
}

void MonitorConnectionHost::traceId(const QString &text, const char *function, const char *file,
                                    int line, int id)
{
    Monitor::instance().traceId(text, function, file, line, id);
}

MonitorConfigurationHost::MonitorConfigurationHost()
{
    ConfigurationHost::install(this);
}

MonitorConfigurationHost::~MonitorConfigurationHost()
{
    if (ConfigurationHost::instance() == this)
        ConfigurationHost::install(nullptr);
}

QString MonitorConfigurationHost::expandPlaceholders(const QString &text, int port,
                                                     const QString &user, const QString &second,
                                                     bool flag)
{
    return Monitor::instance().expandPlaceholders(text, port, user, second, flag);
}

int MonitorConfigurationHost::listeningMode() const
{
    return Monitor::instance().listeningMode();
}

void MonitorConfigurationHost::listenOnEveryAddress()
{
    Monitor::instance().listenOnEveryAddress();
}

QMutex *MonitorConfigurationHost::fileInfoMutex()
{
    return Monitor::instance().fileInfoMutex();
}

QWidget *MonitorConfigurationHost::converterWarningParent()
{
    Monitor &monitor = Monitor::instance();
    return monitor.windows().isEmpty() ? monitor.defaultParentWidget() : monitor.windows().first();
}

QWidget *MonitorConfigurationHost::currentParentWidget()
{
    return Monitor::instance().currentParentWidget();
}

QObject *MonitorConfigurationHost::terminalParent()
{
    return &Monitor::instance();
}

int MonitorConfigurationHost::dialogsButtonsStyle() const
{
    return Monitor::instance().dialogsButtonsStyle();
}

void MonitorConfigurationHost::terminalStarted(MOXTerminal *terminal)
{
    Monitor::instance().addTerminal(terminal);
}

bool MonitorConfigurationHost::terminalClosing(MOXTerminal *terminal)
{
    TerminalsModel &terminals = Monitor::instance().terminals();
    const int row = terminals.rowOf(terminal);
    return row >= 0 && terminals.removeRow(row);
}

void MonitorConfigurationHost::checkIdle()
{
    Monitor::instance().checkIdle();
}

void MonitorConfigurationHost::showTrayMessage(const QString &title, const QString &text)
{
    Monitor::instance().displayTrayMessage(title, text);
}

bool MonitorConfigurationHost::alwaysAcceptHostKey() const
{
    return Monitor::instance().alwaysAcceptHostKey();
}

namespace {

// The HTTP shortcut behind a back end's handle.
HTTPShortcut shortcutOf(const HTTPShortcutHandle &handle)
{
    if (const auto *ref = dynamic_cast<const HTTPShortcutRef *>(&handle))
        return ref->shortcut();
    return findHTTPShortcut(handle.id());
}

} // namespace

QList<int> MonitorConnectionHost::httpRetryDelays() const
{
    return Monitor::instance().httpRetryDelays();
}

void MonitorConnectionHost::ssoLoginRequest(const HTTPShortcutHandle &shortcut,
                                            const QUrl &application, const QByteArray &html,
                                            const QUrl &url, int id, QWidget *parent)
{
    Monitor::instance().onSSOLoginRequest(shortcutOf(shortcut), application, html, url, id, parent);
}

void MonitorConnectionHost::promptRequest(const HTTPShortcutHandle &shortcut, const QUrl &url,
                                          const QString &sessionId, QWidget *parent)
{
    Monitor::instance().onPromptRequest(shortcutOf(shortcut), url, sessionId, parent);
}

void MonitorConnectionHost::closePromptDialog(const QString &sessionId)
{
    Monitor::instance().onClosePromptDialog(sessionId);
}

void MonitorConnectionHost::sessionClosed(const HTTPShortcutHandle &shortcut, const QUrl &url,
                                          const QString &sessionId)
{
    Monitor::instance().onCloseSession(shortcutOf(shortcut), url, sessionId);
}

std::unique_ptr<HTTPShortcutHandle> MonitorConnectionHost::findHttpShortcut(int id)
{
    return std::make_unique<HTTPShortcutRef>(findHTTPShortcut(id));
}

bool MonitorConnectionHost::webDebuggingOnStart() const
{
    return Monitor::instance().consoleFlags() & Monitor::startingWebDebuggingSwitched;
}

void MonitorConnectionHost::openDeveloperTools(QWebEngineView *view)
{
    Monitor::instance().openDeveloperTools(view);
}

void MonitorConnectionHost::answerAuthentication(const QUrl &url, QAuthenticator *authenticator)
{
    Monitor::instance().answerAuthentication(url, authenticator);
}

void MonitorConnectionHost::forgetStoredPassword(const QUrl &url)
{
    PasswordStore *store = PasswordStore::instance();
    QString user = url.userName();
    if (user.isEmpty())
        user = store->userName(hostPortKey(url));
    store->removePassword(
        user + passwordHostKey(url.host(), url.port(defaultPortForScheme(url.scheme()))));
}

QUrl MonitorConnectionHost::proxyUrl() const
{
    return Monitor::instance().proxyUrl();
}

void MonitorConnectionHost::registerQAEventPair(QObject *receiver, QEvent *event)
{
    if (auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance()))
        app->addQAEventPair(receiver, event);
}

// --- qa "files" ---

void MonitorConnectionHost::saveCookies()
{
    CookiesManager::instance()->saveCookies();
}

void MonitorConnectionHost::reloadStoredCookies()
{
    CookiesManager::instance()->setCookies(
        CookiesManager::persistentCookies(SettingsManager::instance().loadStoredCookies()));
}

QList<QNetworkCookie> MonitorConnectionHost::allCookies() const
{
    return CookiesManager::instance()->cookies();
}

void MonitorConnectionHost::replaceCookies(const QList<QNetworkCookie> &cookies)
{
    if (cookies.isEmpty())
        CookiesManager::instance()->clearCookies();
    else
        CookiesManager::instance()->setCookies(cookies);
}

void MonitorConnectionHost::clearCookies()
{
    CookiesManager::instance()->clearCookies();
}

bool MonitorConnectionHost::setWebPermission(int feature, bool granted)
{
    Monitor &monitor = Monitor::instance();
    const bool former = monitor.permission(feature);
    monitor.setPermission(feature, granted);
    return former;
}

namespace {
bool &switchOf(FrontCallHost::DebugSwitch which)
{
    switch (which) {
    case FrontCallHost::DebugSwitch::Tree:
        return MoxDebug::tree;
    case FrontCallHost::DebugSwitch::DragAndDrop:
        return MoxDebug::dragAndDrop;
    case FrontCallHost::DebugSwitch::Interface:
        return MoxDebug::interfaceDebug;
    case FrontCallHost::DebugSwitch::QA:
        break;
    }
    return MoxDebug::qa;
}
} // namespace

bool MonitorConnectionHost::debugSwitch(DebugSwitch which) const
{
    return switchOf(which);
}

void MonitorConnectionHost::setDebugSwitch(DebugSwitch which, bool on)
{
    switchOf(which) = on;
}

bool MonitorConnectionHost::webPermission(int feature) const
{
    return Monitor::instance().permission(feature);
}

QMap<QString, QString> MonitorConnectionHost::spellCheckLanguages() const
{
    return Monitor::instance().spellLanguages();
}

bool MonitorConnectionHost::allSpellCheckLanguages() const
{
    return Monitor::instance().allSpellLanguages();
}

void MonitorConnectionHost::setAllSpellCheckLanguages(bool all)
{
    Monitor::instance().setAllSpellLanguages(all);
}

bool MonitorConnectionHost::isTestRunnerMode() const
{
    return Monitor::instance().testcafeView() != nullptr;
}

// --- QA Monitor control ---

QStringList MonitorConnectionHost::shortcutNames() const
{
    QStringList names;
    for (const Shortcut *shortcut : Monitor::instance().shortcuts().shortcuts())
        names.append(shortcut->name());
    return names;
}

bool MonitorConnectionHost::removeShortcut(int row)
{
    ShortcutsModel &model = Monitor::instance().shortcuts();
    Shortcut *shortcut = model.shortcutAt(row);
    return shortcut && model.setShortcut(shortcut, nullptr);
}

bool MonitorConnectionHost::runShortcut(int row)
{
    Monitor &monitor = Monitor::instance();
    const Shortcut *shortcut = monitor.shortcuts().shortcutAt(row);
    if (!shortcut)
        return false;
    Shortcut *copy = shortcut->clone();
    monitor.applyConnectionOverrides(copy);
    const bool result = copy->run();
    copy->release();
    return result;
}

bool MonitorConnectionHost::loadConfigurationFile(const QString &path)
{
    return Monitor::instance().loadConfigurationFile(path);
}

QStringList MonitorConnectionHost::terminalShortcutNames() const
{
    const TerminalsModel &terminals = Monitor::instance().terminals();
    QStringList names;
    for (int row = 0; row < terminals.rowCount(); ++row) {
        const MOXTerminal *terminal = terminals.terminalAt(row);
        names.append(terminal ? terminal->shortcut().name() : QString());
    }
    return names;
}

QString MonitorConnectionHost::terminalProperty(int row, const QString &object,
                                                const QString &property, QString *error)
{
    MOXTerminal *terminal = Monitor::instance().terminals().terminalAt(row);
    if (!terminal) {
        *error = QStringLiteral("no terminal in row %1").arg(row);
        return QString();
    }
    return terminal->getProp(object, property, error);
}

void MonitorConnectionHost::closeTerminal(int row)
{
    if (MOXTerminal *terminal = Monitor::instance().terminals().terminalAt(row))
        terminal->close();
}

void MonitorConnectionHost::showMonitor()
{
    Monitor::instance().showRegisteredMOX();
}

void MonitorConnectionHost::setProxyOptions(int mode, bool bypassLocal)
{
    Monitor::instance().setProxyOptions(mode, bypassLocal);
}

void MonitorConnectionHost::setProxyUrl(const QUrl &url)
{
    Monitor::instance().setProxyUrl(url);
}

bool MonitorConnectionHost::httpRetries() const
{
    return Monitor::instance().httpRetries();
}

void MonitorConnectionHost::setHttpRetries(bool on)
{
    Monitor::instance().setHttpRetries(on);
}

void MonitorConnectionHost::setHttpRetriesScheme(const QString &scheme)
{
    Monitor::instance().setHttpRetriesScheme(scheme);
}

void MonitorConnectionHost::setExitAfterLastConnectionClosed(bool on)
{
    Monitor::instance().setEndWhenIdle(on);
}

void MonitorConnectionHost::setAlwaysAcceptHostKey(bool on)
{
    Monitor::instance().setAlwaysAcceptHostKey(on);
}

void MonitorConnectionHost::startLogRecording(const QString &file, bool on)
{
    Monitor::instance().startLogRecording(file, on);
}

QString MonitorConnectionHost::wpkLoggingPath() const
{
    return Monitor::instance().wpkLoggingPath();
}

void MonitorConnectionHost::setWpkLoggingPath(const QString &path)
{
    Monitor::instance().setWpkLoggingPath(path);
}

// --- remote control (qa) ---

QMetaObject::Connection
MonitorConnectionHost::connectConnectionRemoved(QObject *receiver, std::function<void(int)> slot)
{
    return QObject::connect(&Monitor::instance(), &Monitor::connectionRemoved, receiver,
                            std::move(slot));
}

QMetaObject::Connection MonitorConnectionHost::connectLoggingStopped(QObject *receiver,
                                                                     std::function<void()> slot)
{
    return QObject::connect(&Monitor::instance(), &Monitor::loggingStopped, receiver,
                            std::move(slot));
}

bool MonitorConnectionHost::startQALogReplay(const QString &file)
{
    Monitor &monitor = Monitor::instance();
    monitor.setLogTimeout(1);
    return monitor.startLogReplay(file, true);
}
