// The connection manager of the client: one object per process that starts
// the client from the command line and holds the client-wide options.
#pragma once

#include "common/logmessage.h"
#include "exe-monitor/connectionsmodel.h"
#include "exe-monitor/ftcpserver.h"
#include "exe-monitor/replayplan.h"
#include "exe-monitor/shortcutsmodel.h"
#include "exe-monitor/terminalsmodel.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QFuture>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QStringList>
#include <QTranslator>
#include <QUrl>

class DebugConsole;
class HTTPShortcut;
class MOXTerminal;
class MonitorConfigurationHost;
class MonitorConnectionHost;
class NetworkAuthentication;
class QAction;
class QAuthenticator;
class QMenu;
class QNetworkAccessManager;
class QNetworkReply;
class QWebEngineProfile;
class QWebEngineView;
class QDir;
class Shortcut;
class QWidget;
struct SessionLog;
struct StartupValues;

#include <QSystemTrayIcon>
#include <memory>

class Monitor : public QObject
{
    Q_OBJECT

public:
    enum Language { zh_CN = 0, zh_TW, cs_CZ, en_US, fr_FR, de_DE, pt_PT, es_ES };
    Q_ENUM(Language)

    enum StateFlag : quint8 {
        hostKeyAutoAccept = 0x01,
        errorBoxesOff = 0x02,
        debug = 0x04,
        admin = 0x08,
        endWhenIdle = 0x10,
        overrideDefaultFont = 0x20,
        ignoreFontOmnivue = 0x40,
        proxyBypass = 0x80,
    };
    enum OptionFlag : quint8 {
        httpRetriesOn = 0x01,
        recording = 0x02,
        replaying = 0x04,
        pingTimeoutFixed = 0x08,
        destroying = 0x10,
        quitting = 0x20,
        consoleDisplaysErrors = 0x40,
        consoleDisplaysPLV = 0x80,
    };
    enum ConsoleFlag : quint8 {
        consoleDisplaysHTTP = 0x01,
        consoleDisplaysShortcuts = 0x02,
        consoleDisplaysWebContainer = 0x04,
        consoleDisplaysFileTransfer = 0x08,
        consoleDisplaysAccessibility = 0x10,
        consoleDisplaysOmnivue = 0x20,
        verbositySwitched = 0x40,
        startingWebDebuggingSwitched = 0x80,
    };
    enum ModeFlag : quint8 {
        updatePending = 0x01,
        preview = 0x02,
        qaMode = 0x04,
        useSystemLanguage = 0x08,
        useDarkMode = 0x10,
    };

    enum ListeningMode { NONE = 0, ANY = 1, LOOPBACK = 2, AUTO = 3 };
    using ConnectionsModel = ::ConnectionsModel;
    using ShortcutsModel = ::ShortcutsModel;

    static Monitor &instance();
    // Whether the Monitor has been made and not yet destroyed: what runs
    // before it must not make it on the way.
    static bool exists();
    ~Monitor() override;

    // Starts the client with what the command line asked; called once.
    void init(const StartupValues &values);

    // Reads every option from the configuration file and the settings store
    // and applies those that change the running program.
    void loadOptions();

    bool httpRetries() const;
    void setHttpRetries(bool on);
    void setHttpRetriesScheme(const QString &scheme);
    // The retry scheme as stored, read under the option mutex.
    QString httpRetriesScheme() const;
    // Seconds to wait before each retry; empty when retries are off.
    QList<int> httpRetryDelays() const;
    QString language() const;
    // The language chosen in the window: a locale code such as "fr_FR".
    void setLanguage(const QString &code) { m_Language = code; }
    void setUseSystemLanguage(bool on);
    void setUseDarkMode(bool on);

    // Parent of dialogs that have no window of their own.
    QWidget *defaultParentWidget();
    QWidget *currentParentWidget();
    // Connection-manager windows add themselves when created and leave when
    // destroyed.
    void registerWindow(QWidget *window);
    void unregisterWindow(QWidget *window);
    QList<QWidget *> windows() const { return m_Windows; }

    quint8 stateFlags() const { return m_StateFlags; }
    quint8 optionFlags() const { return m_OptionFlags; }
    quint8 consoleFlags() const { return m_ConsoleFlags; }
    quint8 modeFlags() const { return m_ModeFlags; }
    bool isDebug() const { return m_StateFlags & debug; }
    bool isAdmin() const { return m_StateFlags & admin; }

    int port() const { return m_Port; }
    int listeningMode() const { return m_ListeningMode; }

    // (Re)binds the listener for the current mode; true when it listens or
    // the mode is NONE. Without the strict flag a taken port moves on to the
    // next free one.
    bool startListening(int port, bool anyAddress, bool strict);
    // Sets the mode from a name ("NONE", "ANY", "LOCAL", else AUTO) and
    // rebinds a bound listener; false when nothing listens.
    bool setListeningMode(const QString &name);
    // The mode's name as the automation interface reads it.
    QString listeningModeName() const;
    // The per-port temporary folder; fixed by its first call.
    QString tempPath();
    const FTcpServer &server() const { return m_Server; }
    // True while the 120 s return to the loopback address is pending.
    bool listenTimerActive() const { return m_ListenTimer != 0; }
    bool idleTimerActive() const { return m_IdleTimer != 0; }
    // A runtime will connect over the network: the automatic mode's pending
    // return to the loopback address is cancelled and the listener takes
    // every address on the current port.
    void listenOnEveryAddress();
    // Replaces the placeholders of a command template ("@TRL", "@PORT",
    // "@USR", ...; a port below 1 is the listening port), then the
    // environment references. With realPortMarkers the port is left as a
    // marker the terminal fills in later.
    QString expandPlaceholders(const QString &text, int port, const QString &user,
                               const QString &host, bool realPortMarkers);
    // "$(NAME)" and "%NAME%" replaced by the variables that have a value.
    static QString expandEnvironmentVariables(const QString &text);

    ConnectionsModel &connections() { return m_Connections; }
    ShortcutsModel &shortcuts() { return m_Shortcuts; }
    TerminalsModel &terminals() { return m_Terminals; }
    // A terminal program has started: its session is listed, the idle end
    // waits and the automatic listener stays where it is.
    void addTerminal(MOXTerminal *terminal);
    // Terminal sessions accept unknown host keys without asking.
    bool alwaysAcceptHostKey() const { return m_StateFlags & hostKeyAutoAccept; }
    void setAlwaysAcceptHostKey(bool on);
    // A new running application, at the end of the model.
    void addApplication(const ConnectionsModel::Row &row);
    // An application's connection ended: its row goes and the idle check
    // follows a second later.
    void removeConnection(int number);
    // Ends the program when nothing runs and it was asked to end when idle.
    void checkIdle();
    // Asks every running application to end.
    void terminateAllApplications();
    void closeAllTerminals();

    // The debug console (any widget with a slot
    // appendLog(LogMessage::MessageType, QString, QString)); not owned.
    void setDebugConsole(QWidget *console);
    QWidget *debugConsole() const { return m_DebugConsole; }
    // The console options of the Debug page, each switched on or off.
    void setOptionSwitch(quint8 optionFlag, bool on);
    void setConsoleSwitch(quint8 consoleFlag, bool on);
    void setConsoleMinimumLevel(int level) { m_ConsoleMinimumLevel = level; }
    // Holds a running replay, or resumes it after its pending delay (1000 ms
    // when none is pending).
    void pauseLogReplay(bool paused);
    // Starts recording the session log to the file, or stops it (empty name).
    void setRecordingFile(const QString &fileName);

    void loadTranslations();
    // Adds the dictionaries of the folder (by default the one beside the
    // program) to the spell-check languages.
    void scanSpellCheckDictionaries(const QString &folder = QString());
    void applySpellCheckSettings();
    QMap<QString, QString> spellLanguages() const { return m_SpellLanguages; }
    // The shared browser profile that takes the spell-check options; not owned.
    void setWebProfile(QWebEngineProfile *profile);
    const QTranslator &translator() const { return m_Translator; }

    QSystemTrayIcon *trayIcon() const { return m_SystemTrayIcon; }
    // The tray icon is shown on a tray the system has now, so the user can
    // bring a closed window back and end the program from there.
    bool hasShownTrayIcon() const;
    QMenu *trayMenu() const { return m_SystemTrayMenu; }
    QMenu *directSubMenu() const { return m_DirectSubMenu; }
    QMenu *httpSubMenu() const { return m_HttpSubMenu; }
    QMenu *localSubMenu() const { return m_LocalSubMenu; }
    Shortcut *trayShortcut(QAction *action) const { return m_TrayActions.value(action); }
    // Makes the tray menu.
    void buildTrayMenu();
    // The tray icon with its tool tip and menu, made in any case and shown
    // when the system has a tray.
    void createTrayIcon();
    bool isQuitting() const { return m_OptionFlags & quitting; }
    bool isTerminating() const { return m_Terminating; }
    // An application asked for an update: the archive, the question to ask
    // instead of the usual one, the restart flag and the asking connection.
    void setUpdateRequest(const QString &file, const QString &question, bool flag, int caller);
    // The connection number of the pending update's application, -1 when none.
    int updateCaller() const { return m_UpdateCaller; }
    void setEndWhenIdle(bool on);
    QString dataPath() const { return m_DataPath; }
    QIcon icon() const { return m_Icon; }
    QFont font() const { return m_Font; }
    // The application font the program started with.
    QFont systemFont() const { return m_SystemFont; }
    int pingTimeout() const { return m_PingTimeout; }
    int proxyType() const { return m_ProxyType; }
    QUrl proxyUrl() const { return m_ProxyUrl; }
    bool proxyBypassesLocal() const { return m_StateFlags & proxyBypass; }
    // The stored proxy options (mode 0 none, 1 the URL, 2 the system's);
    // they take effect when the options are applied.
    void setProxyOptions(int mode, bool bypassLocal);
    void setProxyUrl(const QUrl &url);
    int dialogsButtonsStyle() const { return m_DialogsButtonsStyle; }
    int securityLevel() const { return m_SecurityLevel; }
    void setSecurityLevel(int level) { m_SecurityLevel = level; }
    bool trayMessages() const { return m_TrayMessages; }
    bool permission(int feature) const { return m_Permissions.value(feature, false); }
    void setPermission(int feature, bool on) { m_Permissions[feature] = on; }
    int reportPrinterBehavior() const { return m_ReportPrinterBehavior; }
    QString reportPrinter() const { return m_ReportPrinter; }
    int reportFontBehavior() const { return m_ReportFontBehavior; }
    QFont reportFont() const { return m_ReportFont; }
    int consoleMinimumLevel() const { return m_ConsoleMinimumLevel; }
    bool allSpellLanguages() const { return m_AllSpellLanguages; }
    // Set from a web view's spell-check menu; stored when the program ends.
    void setAllSpellLanguages(bool all) { m_AllSpellLanguages = all; }
    // The family that stands for one of the default families of the generic
    // font names ("Courier New", "times new roman", ...), as resolved at start.
    QString resolvedFamily(const QString &family) const;

    // Command-line values that override a started shortcut's settings.
    int terminalProtocol() const { return m_TerminalProtocol; }
    QString host() const { return m_Host; }
    QString user() const { return m_User; }
    QString password() const { return m_Password; }
    QString terminalPort() const { return m_TerminalPort; }
    QString trlttyKey() const { return m_TrlttyKey; }
    QString command() const { return m_Command; }
    int showTerminal() const { return m_ShowTerminal; }
    int keepPassword() const { return m_KeepPassword; }
    int allowPersistentSave() const { return m_AllowPersistentSave; }
    int showFirstLogin() const { return m_ShowFirstLogin; }
    int logTimeout() const { return m_LogTimeout; }
    QStringList arguments() const { return m_Arguments; }

    QNetworkAccessManager *network() const;

    // Fills the authenticator from the password store or the login box, or
    // leaves it untouched when the user cancels.
    void answerAuthentication(const QUrl &url, QAuthenticator *authenticator);
    // The stored credentials for a URL, with their password key.
    NetworkAuthentication findStoredAuthentication(const QUrl &url);
    // Forgets the answer's password, then keeps it when the user asked to.
    void storeAuthentication(NetworkAuthentication *networkAuthentication);
    QMutex *fileInfoMutex() { return &m_FileInfoMutex; }
    QMutex *placeholderMutex() { return &m_PlaceholderMutex; }

    // Values of the automation class's properties.
    QString srvUrl() const { return m_SrvUrl; }
    void setSrvUrl(const QString &url) { m_SrvUrl = url; }
    QString pictureUrl() const { return m_PictureUrl; }
    void setPictureUrl(const QString &url) { m_PictureUrl = url; }
    QString appName() const { return m_AppName; }
    QString proxy() const { return m_Proxy; }
    void setProxy(const QString &proxy) { m_Proxy = proxy; }
    QString proxyMode() const { return m_ProxyMode; }
    void setProxyMode(const QString &mode) { m_ProxyMode = mode; }
    QString pkcs12Certificate() const { return m_Pkcs12Certificate; }
    void setPkcs12Certificate(const QString &file) { m_Pkcs12Certificate = file; }
    QString kerberosRealm() const { return m_KerberosRealm; }
    void setKerberosRealm(const QString &realm) { m_KerberosRealm = realm; }
    QString forcedUserName() const { return m_ForcedUserName; }
    void setForcedUserName(const QString &name) { m_ForcedUserName = name; }
    QString cryptoAPISearch() const { return m_CryptoAPISearch; }
    void setCryptoAPISearch(const QString &search) { m_CryptoAPISearch = search; }
    // Set through automation: the options keep it from then on.
    void setFixedPingTimeout(int seconds);
    // Stores the name and starts the server URL's application for the
    // forced user.
    void startAutomationApplication(const QString &appName);

    // --- Session recording and replay ---
    // One recorded runtime message to replay; "END" ends its connection.
    struct ReplayStep
    {
        QString text;
        int connection = -1;
        int delay = 0;
    };
    // Starts recording to the file (asking before an existing one is
    // replaced), or stops recording when start is false.
    void startLogRecording(const QString &file, bool start);
    // Reads a session log and starts replaying it, or stops the replay's
    // timer when start is false; false when the replay was refused.
    bool startLogReplay(const QString &file, bool start);
    // Replays every log file of a folder tree, one after the other.
    bool replayLogFolder(const QDir &folder);
    void replayStep();
    void stopLogReplay();
    // A file inside the web client used to replay Omnivue logs; its folder's
    // VERSION file gives the version.
    void setWpkLoggingPath(const QString &path);
    QString wpkLoggingPath() const { return m_WpkLoggingPath; }
    QString wpkVersion() const { return m_WpkVersion; }
    void setLogTimeout(int msec) { m_LogTimeout = msec; }
    QString systemInformation() const;
    const QList<ReplayStep> &replaySteps() const { return m_ReplaySteps; }
    QHash<int, int> replayConnections() const { return m_ReplayConnections; }
    int replayMode() const { return m_ReplayMode; }
    int replayTotal() const { return m_ReplayTotal; }
    int replayIndex() const { return m_ReplayIndex; }
    bool replayTimerActive() const { return m_ReplayTimer != 0; }
    bool isRecording() const { return m_OptionFlags & recording; }
    // The session log being recorded; empty when none is.
    QString recordingFile() const;
    bool isReplaying() const { return m_OptionFlags & replaying; }

    // --- Start requests ---
    void handleFileOpen(const QString &file);
    bool startFromShortcutFile(const QString &path, const QString &name);
    bool startShortcutAt(int row);
    bool startShortcutByName(const QString &name, bool quiet);
    Shortcut *applyConnectionOverrides(Shortcut *shortcut);
    // Makes the file the client's configuration file and lists its
    // shortcuts; false when it cannot be read.
    bool loadConfigurationFile(const QString &path);
    Shortcut *applyMessageOverrides(Shortcut *shortcut);
    void openTestcafePage(const QUrl &url);
    void showAboutBox();
    QStringList instanceMessageLines() const { return m_InstanceMessage; }
    // The test-cafe window; null until the first test-cafe request.
    QWidget *testcafeView() const;

signals:
    void debugChanged(bool debug);
    void adminChanged(bool admin);
    void fontChanged();
    void settingsCleared();
    void connectionRemoved(int connection);
    void loggingTotalStepsChanged(int steps);
    void loggingProgressChanged(int step);
    void loggingStopped();
    void loggingRecord(const QString &record);
    void loggingAddTooltipRequested(const QString &tooltip);
    void loggingRemoveTooltipRequested();
    void aboutToQuit();
    void ssoResult(const QUrl &url, int id);
    void promptDialogCanceled(const QString &sessionId);
    void promptDialogAccepted(const QString &sessionId);
    void closeWPKEmbeddedConnection(int connection);
    void switchToWPKEmbeddedConnection(int connection);
    void closePromptDialog(const QString &sessionId);
    void closeSession(const QString &sessionId);
    void updateResult(int result, const QString &errorMessage);
    void updateFont();

public slots:
    // The request to end, confirmed with the user when something runs.
    void checkBeforeEnd();
    // A request to end from outside (a termination signal): nobody may be at
    // the screen, so nothing is asked; open boxes and dialogs end, and the
    // program goes down in order as after a confirmed end.
    void terminate();
    // The display is gone (the X server ended, the user logged out): saves
    // what can be kept, touching no widget, before the process ends at once.
    void endWithoutDisplay();
    void writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                  const QString &message, const QString &sourceIdent);
    // Whether writeLog would write such a record now (to the console or the
    // session log), whatever its text.
    bool wouldWriteLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                       const QString &sourceIdent) const;
    void traceId(const QString &msg, const char *func, const char *file, int line, int id);
    void trace(const QString &msg, const char *func, const char *file, int line);
    void updateTrayMenu();
    void realUpdateTrayMenu();
    void on_m_SystemTrayIcon_activated(QSystemTrayIcon::ActivationReason activationReason);
    void on_m_SystemTrayMenu_triggered(QAction *action);
    void showRegisteredMOX();
    void hideRegisteredMOX();
    void hideOrShowRegisteredMOX();
    void setDebug(bool on);
    void setAdmin(bool on);
    void resetCursor();
    void displayTrayMessage(const QString &title, const QString &message);
    // Credentials and certificate decisions of every network access manager;
    // managers in other threads connect with blocking queued connections.
    void on_authenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void on_authenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator);
    void on_proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);
    void onSslErrors(QNetworkReply *rep, const QList<QSslError> &errors);
    // Asks the user and fills the record in place.
    void loginBoxRequested(NetworkAuthentication *networkAuthentication);
    // Session replay: arms the timer of the next step, or ends the replay.
    void startLoggingTimer();
    int newConnectionForReplay();
    // Start requests.
    void processInstanceMessage(const QString &message);
    void on_shortcut_replyfinished();
    void launchTestcafeApp(QUrl url);

    // The application server's pages: at most one prompt and one end page per
    // session; the outcomes go back through ssoResult, promptDialogCanceled
    // and closeSession.
    void onSSOLoginRequest(const HTTPShortcut &shortcut, const QUrl &application,
                           const QByteArray &html, const QUrl &url, int id,
                           QWidget *parent = nullptr);
    void onPromptRequest(const HTTPShortcut &shortcut, const QUrl &url, const QString &sessionId,
                         QWidget *parent = nullptr);
    void onCloseSession(const HTTPShortcut &shortcut, const QUrl &url, const QString &sessionId);
    void onEndUrlDialogClosed();
    void openDeveloperTools(QWebEngineView *view);
    virtual void onClosePromptDialog(const QString &sessionId);
    virtual void onSSOFoundApp(const QUrl &url);
    virtual void onSSORejected();
    virtual void onPromptRejected();

public:
    QStringList promptSessions() const { return m_PromptSessions; }
    QStringList endUrlSessions() const { return m_EndUrlSessions; }

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void exitAppAfterLog();
    void endMonitor();
    void closeRegisteredMOX();
    void quitMonitor();
    // The end's last steps, once no application's View and no page is left
    // (or the wait for them ran out).
    void finishQuitWithoutPages();
    void finishQuit();

private:
    Monitor();
    // The debug console when it shows records of this kind and level now.
    DebugConsole *consoleShowing(LogMessage::MessageType type,
                                 LogMessage::MessageLevel level) const;
    bool listenerOnAnyAddress() const;
    void startCoarseTimer(int &id, int msec);
    void resolveDefaultFamilies();
    void applyFontOptions();
    void applyProxyOptions();
    bool settingsFlag(const QString &key, bool defaultValue) const;
    // The update's result file named on the command line, when it opens.
    void showUpdateResult(const QString &file);
    // A pending update goes to the updater, beside the archive.
    void handOverUpdate();
    // Known hosts, cookies and the Monitor's settings, written at the end.
    void saveState();
    // The top-level windows that hold a browser page.
    static QList<QWidget *> windowsWithPages();
    // Asks the user for the credentials of the URL (its user information
    // left out), the box filled with those given; false when cancelled.
    bool askCredentials(const QUrl &url, const QString &realm, const QString &user,
                        const QString &password, QAuthenticator *authenticator);

    QPointer<QWidget> m_DefaultParent;
    QSystemTrayIcon *m_SystemTrayIcon = nullptr;
    QMenu *m_SystemTrayMenu = nullptr;
    QMenu *m_DirectSubMenu = nullptr;
    QMenu *m_LocalSubMenu = nullptr;
    QMenu *m_HttpSubMenu = nullptr;
    QHash<QAction *, Shortcut *> m_TrayActions;
    bool m_TrayMessages = true;
    QList<QWidget *> m_Windows;
    FTcpServer m_Server;
    QPointer<QWidget> m_DebugConsole;
    std::unique_ptr<SessionLog> m_LogRecorder;
    QMap<QString, QString> m_SpellLanguages;
    QPointer<QWebEngineProfile> m_WebProfile;
    ShortcutsModel m_Shortcuts;
    ConnectionsModel m_Connections;
    TerminalsModel m_Terminals;
    std::unique_ptr<MonitorConnectionHost> m_ConnectionHost;
    std::unique_ptr<MonitorConfigurationHost> m_ConfigurationHost;
    // A child of the application: its connections live in Qt's network
    // thread, which nothing cleans up once the application object is gone,
    // and this object outlives it.
    QPointer<QNetworkAccessManager> m_Network;
    QMutex m_PlaceholderMutex;
    mutable QMutex m_OptionMutex;
    QMutex m_FileInfoMutex;
    bool m_AllSpellLanguages = false;
    bool m_Terminating = false;
    bool m_FinishingQuit = false;
    QDeadlineTimer m_QuitDeadline;
    QList<QPointer<QWidget>> m_ClosingPageWindows;
    quint8 m_StateFlags = 0;
    quint8 m_OptionFlags = httpRetriesOn;
    quint8 m_ConsoleFlags = 0;
    quint8 m_ModeFlags = 0;
    QHash<int, bool> m_Permissions;
    int m_ConsoleMinimumLevel = 10;
    int m_Port = -1;
    QIcon m_Icon;
    QString m_DataPath;
    QFont m_Font;
    QFont m_SystemFont;
    int m_PingTimeout = 120;
    int m_ProxyType = 0;
    QUrl m_ProxyUrl;
    // The credentials each network manager was given for each proxy (its
    // URL without them): asked again, the proxy refused them, though the
    // network layer hands an empty authenticator then.
    QHash<QPair<const QObject *, QString>, QPair<QString, QString>> m_ProxyAnswers;
    QHash<const QObject *, bool> m_ProxyAskers;
    QString m_HttpRetriesScheme = QStringLiteral("1;1;1;2;2;2;4;4;4");
    int m_DialogsButtonsStyle = 2;
    int m_SecurityLevel = -1;
    int m_ReportPrinterBehavior = 2;
    QString m_ReportPrinter;
    int m_ReportFontBehavior = 2;
    QFont m_ReportFont;
    QString m_Language;
    int m_ListeningMode = AUTO;
    int m_ListenTimer = 0;
    int m_IdleTimer = 0;
    QString m_TempPath;
    QString m_UpdateFile;
    QString m_UpdateQuestion;
    bool m_UpdateFlag = false;
    int m_UpdateCaller = -1;
    int m_LogTimeout = -1;
    int m_TerminalProtocol = -1;
    QString m_Host, m_User, m_Password, m_TerminalPort, m_TrlttyKey, m_Command;
    int m_ShowTerminal = -1;
    int m_KeepPassword = -1;
    int m_AllowPersistentSave = -1;
    int m_ShowFirstLogin = -1;
    QStringList m_Arguments;
    QString m_SrvUrl, m_PictureUrl, m_AppName, m_Proxy, m_ProxyMode, m_Pkcs12Certificate,
        m_ForcedUserName, m_KerberosRealm, m_CryptoAPISearch;
    QTranslator m_Translator;
    QHash<QString, QString> m_ResolvedFamilies;
    QStringList m_PromptSessions;
    QStringList m_EndUrlSessions;

    // Session recording and replay.
    int makeReplayConnection(const QString &hello);
    void removeReplayConnectionRows();
    // A log being read is read no further; its plan, should it come, goes.
    void cancelReplayReading();
    // Makes the replay's connections and steps from a log read, or refuses it.
    // False when the log is refused.
    bool startReplayPlan(const ReplayPlan &plan);
    // Makes the next few of the plan's connections and steps, then lets the
    // GUI thread serve before the next ones; starts the steps at the end.
    void applyReplayPlan(quint64 reading);
    // A replay step or stop ends the connection of a replayed application.
    static void endReplayConnection(int number);
    // The replay is over: the next queued log, if any, starts.
    void endReplayAndPlayNext();
    QString tooLargeText() const;
    void startStep();
    QList<ReplayStep> m_ReplaySteps;
    QHash<int, int> m_ReplayConnections;
    int m_ReplayMode = 1;
    QStringList m_ReplayQueue;
    int m_ReplayCounter = 0;
    int m_ReplayIndex = 0;
    int m_ReplayTotal = 0;
    int m_ReplayElapsed = 0;
    int m_ReplayTimer = 0;
    // The log being read off the GUI thread, and the number of the reading
    // whose plan is wanted.
    QFuture<ReplayPlan> m_ReplayReading;
    quint64 m_ReplayReadingNumber = 0;
    bool m_ReplayReadPending = false;
    // The plan being made into connections and steps.
    ReplayPlan m_ReplayPlan;
    qsizetype m_ReplayPlanIndex = 0;
    QString m_WpkLoggingPath, m_WpkVersion;
    bool m_ExitAfterLogConnected = false;

    // Start requests.
    void runShortcut(Shortcut *shortcut, bool copy, bool messageOverrides);
    void queueCriticalBox(const QString &text);
    void downloadShortcutFile(const QUrl &url);
    // A downloaded shortcut that would run a program here asks first.
    bool confirmDownloadedShortcut(Shortcut *shortcut);
    void startFromStartupValues(const StartupValues &values);
    QStringList m_InstanceMessage;
    QPointer<QWidget> m_OmnivueView;
    bool m_TestcafeConnected = false;
    bool m_DownloadedShortcut = false;
};
