#include "exe-monitor/monitor.h"

#include "connection/httpsessionevents.h"
#include "exe-monitor/cookiesmanager.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/keptcontent.h"
#include "common/logmessage.h"
#include "common/logwriter.h"
#include "config/configurationconverter.h"
#include "config/configurationmanager.h"
#include "config/passwordstore.h"
#include "config/sandboxmanager.h"
#include "config/settingsmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/cfescr.h"
#include "connection/fnetworkproxyfactory.h"
#include "connection/networkauthentication.h"
#include "connection/plvmanager.h"
#include "controller/cfeaui.h"
#include "controller/cfeovaui.h"
#include "controller/pingmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/qtsingleapplication.h"
#include "exe-monitor/sharedwidgets.h"
#include "exe-monitor/startupvalues.h"
#include "platform/automationfrontend.h"
#include "platform/errormode.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wpushbutton.h"

#include <QApplication>
#include <QAuthenticator>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMenu>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWebEnginePage>

#include <atomic>

namespace {

constexpr qint64 httpCacheSize = 320 * 1024 * 1024;

// Families that stand for the generic names until the user sets others.
const QString courierNew = QStringLiteral("Courier New");
const QString courier = QStringLiteral("Courier");
const QString defaultSerif = QStringLiteral("times new roman");
const QString defaultSansSerif = QStringLiteral("arial");
const QString defaultCursive = QStringLiteral("comic sans ms");
const QString defaultFantasy = QStringLiteral("techno");

QVariant configValue(const QString &key, const QVariant &defaultValue)
{
    return ConfigurationManager::instance().monitorValue(key, defaultValue);
}

bool configFlag(const QString &key, bool defaultValue)
{
    const QVariant value = configValue(key, defaultValue);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Written as "true"/"false"; older files may say "1"/"0".
    const QString text = value.toString().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("1");
}

int configInt(const QString &key, int defaultValue)
{
    return configValue(key, defaultValue).toString().toInt(nullptr, 10);
}

// The Monitor's own keys are read whatever the store's flags say.
QVariant monitorSetting(const QString &key, const QVariant &defaultValue)
{
    return SettingsManager::instance().value(QLatin1String("Monitor/") + key, defaultValue, nullptr,
                                             true);
}

QString fontSetting(const QString &key, const QString &defaultValue)
{
    return monitorSetting(QLatin1String("Fonts/") + key, defaultValue).toString();
}

void registerQueuedTypes()
{
    qRegisterMetaType<QNetworkProxy>("QNetworkProxy");
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<QNetworkRequest>("QNetworkRequest");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    qRegisterMetaType<QSslConfiguration>("QSslConfiguration");
    qRegisterMetaType<QSslError>("QSslError");
    qRegisterMetaType<QList<QSslError>>("QSsLErrorList");
    qRegisterMetaType<QSslCertificate>("QSslCertificate");
    qRegisterMetaType<QSslKey>("QSslKey");
    qRegisterMetaType<QFileInfo>("QFileInfo");
    qRegisterMetaType<QAuthenticator *>("QAuthenticator*");
    qRegisterMetaType<NetworkAuthentication *>("NetworkAuthentication*");
    // The connection, shortcut, node and image types register themselves
    // with their own classes.
    LogMessage::registerMetaTypes();
}

void setBit(quint8 &flags, quint8 bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= quint8(~bit);
}

std::atomic_bool s_exists = false;

} // namespace

Monitor &Monitor::instance()
{
    static Monitor monitor;
    return monitor;
}

bool Monitor::exists()
{
    return s_exists;
}

Monitor::Monitor()
    : m_Server(this)
    , m_Network(new QNetworkAccessManager(QCoreApplication::instance()
                                              ? QCoreApplication::instance()
                                              : static_cast<QObject *>(this)))
    , m_Icon(appIcon())
    , m_SystemFont(QApplication::font("QLineEdit"))
{
    s_exists = true;
    setObjectName(QStringLiteral("Monitor"));
    registerQueuedTypes();
    connect(this, &Monitor::aboutToQuit, this, &Monitor::closeRegisteredMOX);
    // The web clients that render applications take the new font at once.
    connect(this, &Monitor::updateFont, this, [] {
        for (OVWebEngineView *window : OVWebEngineView::windows())
            window->notifyFontOptionsChanged();
    });
    connect(m_Network, &QNetworkAccessManager::authenticationRequired, this,
            qOverload<QNetworkReply *, QAuthenticator *>(&Monitor::on_authenticationRequired));
    connect(m_Network, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &Monitor::on_proxyAuthenticationRequired);
    connect(m_Network, &QNetworkAccessManager::sslErrors, this, &Monitor::onSslErrors);

    auto *cache = new QNetworkDiskCache(this);
    cache->setMaximumCacheSize(httpCacheSize);
    const QString cacheFolder =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                        QLatin1Char('/') + DataNames::httpCacheFolder);
    // Made before the cache makes its own folders in it, as it likes.
    makePrivateFolder(cacheFolder);
    cache->setCacheDirectory(cacheFolder);
    m_Network->setCache(cache);

    // One cookie jar for the whole client: installed here, then owned by no
    // manager. The server pages' answers reach every HTTP session.
    m_Network->setCookieJar(CookiesManager::instance());
    CookiesManager::instance()->setParent(nullptr);
    HttpSessionEvents *events = HttpSessionEvents::instance();
    connect(this, &Monitor::ssoResult, events, &HttpSessionEvents::ssoResult);
    connect(this, &Monitor::promptDialogCanceled, events, &HttpSessionEvents::promptDialogCanceled);
    connect(this, &Monitor::closeSession, events, &HttpSessionEvents::closeSession);

    const QMetaEnum features = QMetaEnum::fromType<QWebEnginePage::Feature>();
    for (int i = 0; i < features.keyCount(); ++i)
        m_Permissions.insert(features.value(i), false);
}

QNetworkAccessManager *Monitor::network() const
{
    return m_Network;
}

Monitor::~Monitor()
{
    s_exists = false;
    m_OptionFlags |= destroying;
    m_ReplayReading.cancel();
    ConfigurationConverter::clearCache();
    deleteLoadedDictionaries();
    // The application object deletes the remaining top-level widgets when it
    // goes; whatever is still registered here is deleted while it can be.
    if (QCoreApplication::instance()) {
        while (!m_Windows.isEmpty())
            delete m_Windows.first();
        delete m_DefaultParent;
        delete m_SystemTrayIcon;
        delete m_SystemTrayMenu;
    }
}

void Monitor::init(const StartupValues &values)
{
    // Boxes and logs of the configuration and its converters go through the
    // Monitor from the first read of either store on.
    if (!m_ConnectionHost)
        m_ConnectionHost = std::make_unique<MonitorConnectionHost>();
    if (!m_ConfigurationHost)
        m_ConfigurationHost = std::make_unique<MonitorConfigurationHost>();
    // Before the first read of config.xml: a file of an older layout is
    // converted and saved at once, which only the administrator may.
    setAdmin(values.admin);
    SettingsManager::instance();

    m_Language = values.language;
    if (monitorSetting(QStringLiteral("useSystemLanguage"), false).toBool())
        m_ModeFlags |= useSystemLanguage;
    if (m_Language.isEmpty())
        m_Language = monitorSetting(QStringLiteral("language"), QString()).toString();
    if (m_Language.isEmpty())
        m_Language = QLocale::system().name();
    loadTranslations();

    if (monitorSetting(QStringLiteral("useDarkMode"), false).toBool())
        m_ModeFlags |= useDarkMode;
    if (values.preview)
        m_ModeFlags |= preview;
    if (values.qaMode)
        m_ModeFlags |= qaMode;
    m_Arguments = values.restartArguments;

    setListeningMode(values.listen);

    m_DataPath = versionDataPath();
    // Before config.xml is read: the first start of a new version reads the
    // earlier version's file.
    takeOverPreviousVersionData();
    // The file named on the command line becomes the main file; one that
    // cannot be used leaves the default file in its place.
    const bool alternativeUsable =
        values.config.isEmpty() || ConfigurationManager::ensureFileExists(values.config);
    ConfigurationManager &configuration =
        ConfigurationManager::instance(alternativeUsable ? values.config : QString());
    if (!values.config.isEmpty() &&
        (!alternativeUsable || !configuration.attachConfigurationFile(values.config, false))) {
        MessageBoxManager::instance()->enqueue(
            DataNames::productName,
            tr("Alternative configuration file '%1' cannot be used. MOX will fallback to default "
               "configuration file.")
                .arg(nativeFilePath(values.config)),
            nullptr, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, nullptr);
    }
    SandBoxManager::instance();
    // A put over a file that was cut off in its middle when the program
    // was killed gets the file its old content back.
    // No console shows yet: the words go to the standard error as well.
    for (const QString &text : KeptContent::restoreUnfinished()) {
        qWarning("FT: %s", qPrintable(text));
        writeLog(LogMessage::FileTransfer, LogMessage::Lowest, QStringLiteral("FT: ") + text,
                 QString());
    }

    AuthorizedHostsManager::instance();
    // The sandbox and HTTP protocol managers are created here by their own
    // subsystems.

    polishCheckBoxTemplates();
    resolveDefaultFamilies();

    if (values.preventErrorBox) {
        suppressSystemErrorBoxes();
        m_StateFlags |= errorBoxesOff;
    }

    if (!values.updateResult.isEmpty())
        showUpdateResult(values.updateResult);
    // Nothing listens after help: main ends the program once the box closes.
    if (values.help) {
        loadOptions();
        showAboutBox();
        return;
    }

    if (values.close)
        m_StateFlags |= endWhenIdle;

    CFEAui::install();
    CFEOVAui::install();
    CFEScr::install();
    if (!startListening(values.port, false, values.strictPort)) {
        qWarning("%s", qPrintable(tr("No port to listen on from %1 on.").arg(values.port)));
        QCoreApplication::exit(-1);
        return;
    }
    // The shared web profile takes the accepted languages here once web
    // views are part of the client.

    setDebug(values.debug);

    if (values.authenticationMode != -1)
        m_SecurityLevel = values.authenticationMode;
    if (values.terminalProtocol != -1)
        m_TerminalProtocol = values.terminalProtocol;
    if (!values.host.isEmpty())
        m_Host = values.host;
    if (!values.user.isEmpty())
        m_User = values.user;
    if (!values.password.isEmpty())
        m_Password = values.password;
    if (!values.terminalPort.isEmpty())
        m_TerminalPort = values.terminalPort;
    if (!values.trlttyKey.isEmpty())
        m_TrlttyKey = values.trlttyKey;
    if (!values.command.isEmpty())
        m_Command = values.command;
    if (values.showTerminal != -1)
        m_ShowTerminal = values.showTerminal;
    if (values.keepPassword != -1)
        m_KeepPassword = values.keepPassword;
    if (values.allowPersistentSave != -1)
        m_AllowPersistentSave = values.allowPersistentSave;
    if (values.showFirstLogin != -1)
        m_ShowFirstLogin = values.showFirstLogin;

    loadOptions();
    PasswordStore::instance();

    if (m_Port > 0 && m_Server.isListening())
        makePrivateFolder(tempPath());

    // Only under the client's own application object, which main always
    // creates.
    if (qobject_cast<QtSingleApplication *>(QCoreApplication::instance())) {
        if (!startedAsAutomationServer())
            createTrayIcon();
        const bool startMinimized = values.minimized && QSystemTrayIcon::isSystemTrayAvailable();
        if (!startMinimized) {
            auto *window = new MOX;
            if (values.minimized) {
                window->showMinimized();
            } else {
                window->show();
                window->raise();
                window->activateWindow();
            }
        }
        connect(qobject_cast<QtSingleApplication *>(QCoreApplication::instance()),
                &QtSingleApplication::messageReceived, this, &Monitor::processInstanceMessage);
    }

    if (values.ignoreSettings)
        SettingsManager::instance().setSettingsDisabled(true);

    m_LogTimeout = values.logTimeout;
    // The about box shows the viewer's version.
    PLVManager::instance()->queryVersion();
    if (!values.logPlay.isEmpty()) {
        // The program ends with the replay, a refused one too: the call
        // returns once the log is read.
        const bool endWithTheReplay = m_LogTimeout == -1;
        if (endWithTheReplay)
            connect(this, &Monitor::loggingStopped, this, &Monitor::exitAppAfterLog,
                    Qt::UniqueConnection);
        startLogReplay(values.logPlay, true);
        if (endWithTheReplay)
            m_LogTimeout = 0;
    }
    if (!values.logDir.isEmpty())
        replayLogFolder(QDir(values.logDir));
    if (!values.logRec.isEmpty()) {
        emit loggingStopped();
        startLogRecording(values.logRec, true);
    }
    startFromStartupValues(values);
}

void Monitor::resolveDefaultFamilies()
{
    const QFontInfo courierNewInfo{QFont(courierNew)};
    m_ResolvedFamilies.insert(courierNew, courierNewInfo.fixedPitch()
                                              ? courierNewInfo.family()
                                              : QFontInfo(QFont(courier)).family());
    for (const QString &family : {defaultSerif, defaultSansSerif, defaultCursive, defaultFantasy})
        m_ResolvedFamilies.insert(family, QFontInfo(QFont(family)).family());
}

QString Monitor::resolvedFamily(const QString &family) const
{
    return m_ResolvedFamilies.value(family, family);
}

void Monitor::loadOptions()
{
    const QString iconPath = configValue(QStringLiteral("iconFilePath"), QString()).toString();
    const QIcon icon(iconPath);
    m_Icon = icon.isNull() ? appIcon() : icon;
    if (m_DefaultParent)
        m_DefaultParent->setWindowIcon(m_Icon);
    if (m_SystemTrayIcon)
        m_SystemTrayIcon->setIcon(m_Icon);

    applyFontOptions();

    if (!(m_OptionFlags & pingTimeoutFixed))
        m_PingTimeout = configInt(QStringLiteral("pingTimeout"), 120);
    // Socket connections read it at every restart of their ping.
    PingManager::setPingTimeout(m_PingTimeout);
    m_DialogsButtonsStyle = configInt(QStringLiteral("dialogsButtonsStyle"), 2);

    applyProxyOptions();

    {
        QMutexLocker lock(&m_OptionMutex);
        setBit(m_OptionFlags, httpRetriesOn, configFlag(QStringLiteral("httpRetries"), true));
        m_HttpRetriesScheme =
            configValue(QStringLiteral("httpRetriesScheme"), QStringLiteral("1;1;1;2;2;2;4;4;4"))
                .toString();
    }

    m_TrayMessages = configFlag(QStringLiteral("notificationsTrayMessages"), true);
    if (m_SecurityLevel == -1)
        m_SecurityLevel = configInt(QStringLiteral("securityLevel"), 2);

    static const std::pair<int, const char *> permissionKeys[] = {
        {0, "permissionNotificationsSwitched"},
        {1, "permissionGeolocationSwitched"},
        {2, "permissionAudioCaptureSwitched"},
        {3, "permissionVideoCaptureSwitched"},
        {5, "permissionMouseLockingSwitched"},
        {6, "permissionVideoOutputCaptureSwitched"},
        {7, "permissionAudioVideoOutputCaptureSwitched"},
    };
    for (const auto &[feature, key] : permissionKeys)
        m_Permissions[feature] = configFlag(QLatin1String(key), false);

    m_ReportPrinterBehavior = configInt(QStringLiteral("reportPrinterBehavior"), 2);
    m_ReportPrinter = configValue(QStringLiteral("reportPrinter"), QString()).toString();
    m_ReportFontBehavior = configInt(QStringLiteral("reportFontBehavior"), 2);
    const QString defaultFontText = QFont().toString();
    const QString reportFontText =
        configValue(QStringLiteral("reportFont"), defaultFontText).toString();
    if (!m_ReportFont.fromString(reportFontText)) {
        m_ReportFont = QFont();
        ConfigurationManager::instance().setMonitorValue(QStringLiteral("reportFont"),
                                                         defaultFontText);
        ConfigurationManager::instance().save();
    }

    static const std::pair<quint8, const char *> optionSwitches[] = {
        {consoleDisplaysErrors, "consoleDisplaysErrors"},
        {consoleDisplaysPLV, "consoleDisplaysPLV"},
    };
    for (const auto &[bit, key] : optionSwitches) {
        setBit(m_OptionFlags, bit, settingsFlag(QLatin1String(key), false));
    }
    static const std::pair<quint8, const char *> consoleSwitches[] = {
        {consoleDisplaysHTTP, "consoleDisplaysHTTP"},
        {consoleDisplaysShortcuts, "consoleDisplaysShortcuts"},
        {consoleDisplaysWebContainer, "consoleDisplaysWebContainer"},
        {consoleDisplaysFileTransfer, "consoleDisplaysFileTransfer"},
        {consoleDisplaysAccessibility, "consoleDisplaysAccessibility"},
        {consoleDisplaysOmnivue, "consoleDisplaysOmnivue"},
        {verbositySwitched, "verbositySwitched"},
        {startingWebDebuggingSwitched, "startingWebDebuggingSwitched"},
    };
    m_ConsoleFlags = 0;
    for (const auto &[bit, key] : consoleSwitches) {
        if (settingsFlag(QLatin1String(key), false))
            m_ConsoleFlags |= bit;
    }

    bool levelOk = false;
    const int level =
        monitorSetting(QStringLiteral("consoleMinimumLevel"), 10).toString().toInt(&levelOk, 10);
    m_ConsoleMinimumLevel = levelOk && level >= 0 && level <= 100 ? level : 10;

    applySpellCheckSettings();

    for (qsizetype i = m_Windows.size() - 1; i >= 0; --i) {
        if (auto *window = qobject_cast<MOX *>(m_Windows.at(i)))
            window->loadOptions();
    }
    m_Shortcuts.reload();
}

void Monitor::applyFontOptions()
{
    const bool wasIgnoring = m_StateFlags & ignoreFontOmnivue;
    const bool ignoring = settingsFlag(QStringLiteral("Fonts/ignoreFontOV"), false);
    setBit(m_StateFlags, ignoreFontOmnivue, ignoring);
    if (ignoring != wasIgnoring)
        emit updateFont();

    bool override = settingsFlag(QStringLiteral("Fonts/overrideDefaultFont"), false);
    if (override) {
        const QString text = fontSetting(QStringLiteral("default"), QString());
        if (!text.isEmpty()) {
            QFont font;
            override = font.fromString(text);
            if (override) {
                m_Font = font;
                QApplication::setFont(m_Font);
                // Buttons measure their common height again in the new font.
                WPushButton::resetMinimumHeight();
            }
        } else {
            override = false;
        }
    } else {
        m_Font = m_SystemFont;
        QApplication::setFont(m_Font);
        WPushButton::resetMinimumHeight();
    }
    setBit(m_StateFlags, overrideDefaultFont, override);

    const QString monospace = QStringLiteral("monospace");
    const QString serif = QStringLiteral("serif");
    const QString sansSerif = QStringLiteral("sans-serif");
    const QString cursive = QStringLiteral("cursive");
    const QString fantasy = QStringLiteral("fantasy");
    for (const QString &generic : {monospace, serif, sansSerif, cursive, fantasy})
        QFont::removeSubstitutions(generic);
    if (settingsFlag(QStringLiteral("Fonts/overrideMonospaceFont"), false)) {
        const QString text = fontSetting(monospace, resolvedFamily(courierNew));
        QFont::insertSubstitution(monospace, text.section(QLatin1Char(','), 0, 0));
    } else {
        QFont::insertSubstitution(monospace, resolvedFamily(courierNew));
    }
    QFont::insertSubstitution(serif, fontSetting(serif, resolvedFamily(defaultSerif)));
    QFont::insertSubstitution(sansSerif, fontSetting(sansSerif, resolvedFamily(defaultSansSerif)));
    QFont::insertSubstitution(cursive, fontSetting(cursive, resolvedFamily(defaultCursive)));
    QFont::insertSubstitution(fantasy, fontSetting(fantasy, resolvedFamily(defaultFantasy)));
}

void Monitor::applyProxyOptions()
{
    m_ProxyType = configInt(QStringLiteral("proxyType"), 0);
    m_ProxyUrl =
        QUrl(configValue(QStringLiteral("proxyURL"), QString()).toString(), QUrl::TolerantMode);
    setBit(m_StateFlags, proxyBypass, configFlag(QStringLiteral("proxyBypass"), false));

    if (m_ProxyType == 2) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return;
    }
    // Replaces (and deletes) any factory installed before.
    QNetworkProxyFactory::setApplicationProxyFactory(
        new FNetworkProxyFactory(m_ProxyType, m_ProxyUrl, m_StateFlags & proxyBypass));
}

void Monitor::setProxyOptions(int mode, bool bypassLocal)
{
    QMutexLocker lock(&m_OptionMutex);
    m_ProxyType = mode;
    setBit(m_StateFlags, proxyBypass, bypassLocal);
}

void Monitor::setProxyUrl(const QUrl &url)
{
    QMutexLocker lock(&m_OptionMutex);
    m_ProxyUrl = url;
}

void Monitor::setAlwaysAcceptHostKey(bool on)
{
    QMutexLocker lock(&m_OptionMutex);
    setBit(m_StateFlags, hostKeyAutoAccept, on);
}

bool Monitor::loadConfigurationFile(const QString &path)
{
    // The file's shortcuts are copied in beside the others; the file is
    // attached only for that, and never written.
    const bool imported = m_Shortcuts.importFiles({path}).isEmpty();
    updateTrayMenu();
    return imported;
}

bool Monitor::settingsFlag(const QString &key, bool defaultValue) const
{
    return monitorSetting(key, defaultValue).toBool();
}

bool Monitor::httpRetries() const
{
    QMutexLocker lock(&m_OptionMutex);
    return m_OptionFlags & httpRetriesOn;
}

void Monitor::setHttpRetries(bool on)
{
    QMutexLocker lock(&m_OptionMutex);
    setBit(m_OptionFlags, httpRetriesOn, on);
}

void Monitor::setHttpRetriesScheme(const QString &scheme)
{
    QMutexLocker lock(&m_OptionMutex);
    m_HttpRetriesScheme = scheme;
}

QString Monitor::httpRetriesScheme() const
{
    QMutexLocker lock(&m_OptionMutex);
    return m_HttpRetriesScheme;
}

QList<int> Monitor::httpRetryDelays() const
{
    QMutexLocker lock(&m_OptionMutex);
    QList<int> delays;
    if (!(m_OptionFlags & httpRetriesOn))
        return delays;
    const QStringList parts = m_HttpRetriesScheme.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        delays.append(part.toInt(nullptr, 10));
    return delays;
}

QString Monitor::language() const
{
    if (m_ModeFlags & useSystemLanguage)
        return QLocale::system().name();
    return m_Language;
}

QWidget *Monitor::defaultParentWidget()
{
    if (!m_DefaultParent) {
        m_DefaultParent = new QWidget;
        m_DefaultParent->setObjectName(QStringLiteral("MonitorDefaultParent"));
        m_DefaultParent->setWindowTitle(DataNames::productName);
        m_DefaultParent->setWindowIconText(DataNames::productName);
        m_DefaultParent->setWindowIcon(m_Icon);
    }
    return m_DefaultParent;
}

QWidget *Monitor::currentParentWidget()
{
    return m_Windows.isEmpty() ? defaultParentWidget() : m_Windows.first();
}

void Monitor::registerWindow(QWidget *window)
{
    if (!m_Windows.contains(window))
        m_Windows.append(window);
}

void Monitor::unregisterWindow(QWidget *window)
{
    m_Windows.removeAll(window);
    // The last window of a shutdown finishes it.
    if (m_Windows.isEmpty() && (m_OptionFlags & quitting) && !(m_OptionFlags & destroying))
        quitMonitor();
}

void Monitor::createTrayIcon()
{
    if (m_SystemTrayIcon)
        return;
    m_SystemTrayIcon = new QSystemTrayIcon(m_Icon, this);
    m_SystemTrayIcon->setToolTip(QStringLiteral("%1 - version: %2 - port: %4")
                                     .arg(productName(), versionString(), QString::number(m_Port)));
    m_SystemTrayIcon->installEventFilter(this);
    connect(m_SystemTrayIcon, &QSystemTrayIcon::activated, this,
            &Monitor::on_m_SystemTrayIcon_activated);
    buildTrayMenu();
    // The shortcuts may have been loaded before the tray existed.
    updateTrayMenu();
    m_SystemTrayIcon->setContextMenu(m_SystemTrayMenu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_SystemTrayIcon->show();
}

bool Monitor::hasShownTrayIcon() const
{
    // The icon object exists whether or not a tray does.
    return m_SystemTrayIcon && m_SystemTrayIcon->isVisible() &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

void Monitor::setDebug(bool on)
{
    if (bool(m_StateFlags & debug) == on)
        return;
    setBit(m_StateFlags, debug, on);
    emit debugChanged(on);
}

void Monitor::setAdmin(bool on)
{
    if (bool(m_StateFlags & admin) == on)
        return;
    setBit(m_StateFlags, admin, on);
    ConfigurationManager::setAdminMode(on);
    emit adminChanged(on);
}

void Monitor::resetCursor()
{
    QApplication::restoreOverrideCursor();
}

void Monitor::displayTrayMessage(const QString &title, const QString &message)
{
    if (m_SystemTrayIcon && m_TrayMessages)
        m_SystemTrayIcon->showMessage(title, message, QSystemTrayIcon::Information, 10000);
}
