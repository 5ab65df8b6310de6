// What the connections get from the running client: its log, its message
// boxes and its options.
#pragma once

#include "config/configurationhost.h"
#include "connection/connectionhost.h"
#include "controller/frontcallhost.h"
#include "view/widget/webhost.h"

// It also serves the connections' front calls and the web views.
class MonitorConnectionHost : public ConnectionHost, public FrontCallHost, public WebHost
{
public:
    MonitorConnectionHost();
    ~MonitorConnectionHost() override;

    void writeLog(const LogMessage &record) override;
    bool wouldWriteLog(const LogMessage &record) const override;
    bool isQAMode() const override;
    void showWarning(const QString &title, const QString &text) override;
    int queueMessageBox(const QString &title, const QString &text, QWidget *parent,
                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton, QObject *receiver,
                        int autoCloseMsec = -1) override;
    QMessageBox::StandardButton execMessageBox(const QString &title, const QString &text,
                                               QWidget *parent, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) override;
    int securityLevel() const override;
    bool isDebugMode() const override;
    bool errorBoxesOff() const override;
    RuntimeAdmission askAuthorization(const QHostAddress &localAddress,
                                      const QHostAddress &peerAddress, const QString &peerName,
                                      bool keyWarning, bool unattendedAnswer,
                                      bool storedEntries) override;
    int listeningPort() const override;
    QWidget *dialogParent() override;
    QWidget *defaultParent() override;
    QMessageBox *openMessageBox(QWidget *parent) const override;
    void connectionStopped(int connectionNumber) override;
    void addApplication(int connectionNumber, const QString &name, const QString &kind,
                        const QString &rendering, const QString &webClientVersion,
                        const QString &webClientTheme) override;
    void setApplicationName(int connectionNumber, const QString &name) override;
    void setApplicationWindows(int connectionNumber, const QStringList &windows) override;
    void setApplicationWebClient(int connectionNumber, const QString &version,
                                 const QString &theme) override;
    WebClientOptions webClientOptions() const override;
    QIcon applicationIcon() const override;
    QNetworkAccessManager *networkAccessManager() override;
    void watchNetworkManager(QNetworkAccessManager *manager) override;
    void traceId(const QString &text, const char *function, const char *file, int line,
                 int id) override;
    QObject *processParent() override;
    void checkIdle() override;
    bool isDestroying() const override;
    bool consoleDisplaysHttp() const override;

    QList<int> httpRetryDelays() const override;
    void ssoLoginRequest(const HTTPShortcutHandle &shortcut, const QUrl &application,
                         const QByteArray &html, const QUrl &url, int id, QWidget *parent) override;
    void promptRequest(const HTTPShortcutHandle &shortcut, const QUrl &url,
                       const QString &sessionId, QWidget *parent) override;
    void closePromptDialog(const QString &sessionId) override;
    void sessionClosed(const HTTPShortcutHandle &shortcut, const QUrl &url,
                       const QString &sessionId) override;
    std::unique_ptr<HTTPShortcutHandle> findHttpShortcut(int id) override;

    // --- WebHost ---
    bool webDebuggingOnStart() const override;
    void openDeveloperTools(QWebEngineView *view) override;
    void answerAuthentication(const QUrl &url, QAuthenticator *authenticator) override;
    void forgetStoredPassword(const QUrl &url) override;
    QUrl proxyUrl() const override;
    bool webPermission(int feature) const override;
    QMap<QString, QString> spellCheckLanguages() const override;
    bool allSpellCheckLanguages() const override;
    void setAllSpellCheckLanguages(bool all) override;
    bool isTestRunnerMode() const override;

    // --- FrontCallHost ---
    int runningApplicationCount() const override;
    QString language() const override;
    QWidget *currentParentWidget() override;
    void handOverUpdate(const QString &file, const QString &question, bool elevated,
                        int connection) override;
    int reportFontBehavior() const override;
    QFont reportFont() const override;
    int reportPrinterBehavior() const override;
    QString reportPrinter() const override;
    void registerQAEventPair(QObject *receiver, QEvent *event) override;

    // --- FrontCallHost, qa "files": the jar, the web permissions, the debug switches ---
    void saveCookies() override;
    void reloadStoredCookies() override;
    QList<QNetworkCookie> allCookies() const override;
    void replaceCookies(const QList<QNetworkCookie> &cookies) override;
    void clearCookies() override;
    bool setWebPermission(int feature, bool granted) override;
    bool debugSwitch(DebugSwitch which) const override;
    void setDebugSwitch(DebugSwitch which, bool on) override;

    // remote control (qa)
    QMetaObject::Connection connectConnectionRemoved(QObject *receiver,
                                                     std::function<void(int)> slot) override;
    QMetaObject::Connection connectLoggingStopped(QObject *receiver,
                                                  std::function<void()> slot) override;
    bool startQALogReplay(const QString &file) override;

    // --- QA Monitor control (group "monitor") ---
    QStringList shortcutNames() const override;
    bool removeShortcut(int row) override;
    bool runShortcut(int row) override;
    bool loadConfigurationFile(const QString &path) override;
    QStringList terminalShortcutNames() const override;
    QString terminalProperty(int row, const QString &object, const QString &property,
                             QString *error) override;
    void closeTerminal(int row) override;
    void showMonitor() override;
    void setProxyOptions(int mode, bool bypassLocal) override;
    void setProxyUrl(const QUrl &url) override;
    bool httpRetries() const override;
    void setHttpRetries(bool on) override;
    void setHttpRetriesScheme(const QString &scheme) override;
    void setExitAfterLastConnectionClosed(bool on) override;
    void setAlwaysAcceptHostKey(bool on) override;
    void startLogRecording(const QString &file, bool on) override;
    QString wpkLoggingPath() const override;
    void setWpkLoggingPath(const QString &path) override;
};

// What configuration files and shortcuts get from the running client: its
// placeholders, its listener and the parents of their boxes.
class MonitorConfigurationHost : public ConfigurationHost
{
public:
    MonitorConfigurationHost();
    ~MonitorConfigurationHost() override;

    QString expandPlaceholders(const QString &text, int port, const QString &user,
                               const QString &second, bool flag) override;
    int listeningMode() const override;
    void listenOnEveryAddress() override;
    QMutex *fileInfoMutex() override;
    QWidget *converterWarningParent() override;
    QWidget *currentParentWidget() override;
    QObject *terminalParent() override;
    int dialogsButtonsStyle() const override;
    void terminalStarted(MOXTerminal *terminal) override;
    bool terminalClosing(MOXTerminal *terminal) override;
    void checkIdle() override;
    void showTrayMessage(const QString &title, const QString &text) override;
    bool alwaysAcceptHostKey() const override;
};
