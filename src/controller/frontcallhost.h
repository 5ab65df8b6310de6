// What the front calls need of the running client: its list of running
// applications, its language and the parent of its boxes.
// The shell installs its own; the default serves tests and tools.
#pragma once

#include <QFont>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QEvent;
class QWidget;

// Tells the "monitor" modules what the client decided about an update.
class UpdateNotifier : public QObject
{
    Q_OBJECT

public:
    static UpdateNotifier *instance();

signals:
    // connection: the number of the connection that asked for the update.
    void updateResult(int connection, int result, const QString &errorMessage);
};

class FrontCallHost
{
public:
    virtual ~FrontCallHost();

    // The installed host, else the default.
    static FrontCallHost *instance();
    // Installs a host (not owned); null goes back to the default.
    static void install(FrontCallHost *host);

    // Running applications of the whole program.
    virtual int runningApplicationCount() const;
    // The language of the front end ("en_US").
    virtual QString language() const;
    // The top of the client's stack of parent widgets.
    virtual QWidget *currentParentWidget();
    // An application hands over an update archive; the client answers through
    // UpdateNotifier when it decides. Without a client it stays undecided.
    // The client's report options: how "trl_report_start" finds the font and
    // the printer when the application set no way (-1 description, 0 ask
    // once, 1 ask always, 2 default, 3 user defined), and the user's own.
    virtual int reportFontBehavior() const;
    virtual QFont reportFont() const;
    virtual int reportPrinterBehavior() const;
    virtual QString reportPrinter() const;
    virtual void handOverUpdate(const QString &file, const QString &question, bool elevated,
                                int connection);
    // The test-automation player posts the event to the receiver: the
    // application object delivers it as coming from the window system. The
    // default does nothing (the event arrives as an ordinary posted one).
    virtual void registerQAEventPair(QObject *receiver, QEvent *event);

    // --- qa "files": the cookie jar, the web permissions, the debug switches ---
    // The jar's persistent cookies go to the settings store.
    virtual void saveCookies();
    // The jar takes the persistent, unexpired cookies of the settings store.
    virtual void reloadStoredCookies();
    // Every cookie of the jar; a list replaces them (an empty one clears).
    virtual QList<QNetworkCookie> allCookies() const;
    virtual void replaceCookies(const QList<QNetworkCookie> &cookies);
    virtual void clearCookies();
    // Sets the option of a browser feature (QWebEnginePage::Feature); the
    // former one. Without a client nothing is stored.
    virtual bool setWebPermission(int feature, bool granted);
    enum class DebugSwitch { Tree, DragAndDrop, Interface, QA };
    virtual bool debugSwitch(DebugSwitch which) const;
    virtual void setDebugSwitch(DebugSwitch which, bool on);

    // --- QA Monitor control (group "monitor") ---
    // The Monitor's shortcut list, by name in row order; the default has none.
    virtual QStringList shortcutNames() const;
    // Drops the shortcut of that row from the list; false when there is none.
    virtual bool removeShortcut(int row);
    // Runs a copy of the shortcut of that row with the command line's
    // overrides; the run's result, false when there is none.
    virtual bool runShortcut(int row);
    // Makes the file the client's configuration file and lists its shortcuts.
    virtual bool loadConfigurationFile(const QString &path);
    // The shortcut names of the running terminal sessions, in row order.
    virtual QStringList terminalShortcutNames() const;
    // Asks the terminal session of that row for a property of one of its
    // objects; error gets what went wrong (cleared on success).
    virtual QString terminalProperty(int row, const QString &object, const QString &property,
                                     QString *error);
    // Ends the terminal session of that row.
    virtual void closeTerminal(int row);
    // Shows the connection-manager window, raised and active.
    virtual void showMonitor();
    // Proxy mode 0 none, 1 the URL, 2 the system's configuration.
    virtual void setProxyOptions(int mode, bool bypassLocal);
    virtual void setProxyUrl(const QUrl &url);
    virtual bool httpRetries() const;
    virtual void setHttpRetries(bool on);
    virtual void setHttpRetriesScheme(const QString &scheme);
    virtual void setExitAfterLastConnectionClosed(bool on);
    virtual void setAlwaysAcceptHostKey(bool on);
    // Starts or stops recording the session log to the file.
    virtual void startLogRecording(const QString &file, bool on);
    // The web client's folder used to replay Omnivue logs.
    virtual QString wpkLoggingPath() const;
    virtual void setWpkLoggingPath(const QString &path);

    // --- remote control (qa) ---
    // The Monitor's news that an application's row went (its connection
    // number) and that a session-log replay ended, delivered to slot while
    // receiver lives. Without a Monitor nothing is connected.
    virtual QMetaObject::Connection connectConnectionRemoved(QObject *receiver,
                                                             std::function<void(int)> slot);
    virtual QMetaObject::Connection connectLoggingStopped(QObject *receiver,
                                                          std::function<void()> slot);
    // Replays the session log with 1 ms between its messages; false when
    // the replay was refused or there is nobody to replay it.
    virtual bool startQALogReplay(const QString &file);
};
