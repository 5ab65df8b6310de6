#pragma once

#include <QFont>
#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class HTTPShortcutHandle;
class LogMessage;
class QHostAddress;
class QNetworkAccessManager;
class QObject;
class QWidget;

// How the question whether a runtime may connect was settled.
enum class RuntimeAdmission {
    Refused,
    ByUser,        // the user answered Yes or Yes to All
    ByStoredEntry, // a host the user allowed for good
    WithoutAsking, // no box can be shown, and the caller's answer was Yes
};

// What a connection needs of the application around it: the log, message
// boxes, the QA state and the security options. The application shell
// installs its own; until then the default logs through Qt's message handler,
// runs outside QA mode with security level 2 and lets nobody be asked about
// an unknown host (the question is answered no).
class ConnectionHost
{
public:
    virtual ~ConnectionHost();

    // The host in use: the installed one, else the default.
    static ConnectionHost *instance();
    // Installs a host (not owned); null goes back to the default.
    static void install(ConnectionHost *host);

    // One log record, its id being the connection number.
    virtual void writeLog(const LogMessage &record);
    // Whether writeLog would write a record of the kind, level and id of
    // this one now, its text aside: a caller whose text costs something to
    // build skips it when not. Yes unless the host knows better.
    virtual bool wouldWriteLog(const LogMessage &record) const;
    // The program runs in command-line QA mode.
    virtual bool isQAMode() const;
    // A QA session is running.
    virtual bool isQAModeActive() const;
    // A notification to the connections that run a QA session.
    virtual void notifyQAConnections(const QString &text);
    // The QA module above this layer installs what the two defaults above
    // answer with; until then no QA session runs.
    static void installQAState(bool (*isActive)(), void (*notify)(const QString &text));
    // A queued, non-modal warning box.
    virtual void showWarning(const QString &title, const QString &text);
    // A queued box; its answer reaches the receiver's slot
    // on_MessageBoxManager_executed(int id, QMessageBox::StandardButton).
    // The box's id, or 0 when there is nobody to show it to. autoCloseMsec
    // of 1 or more closes the box after that time.
    virtual int queueMessageBox(const QString &title, const QString &text, QWidget *parent,
                                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton, QObject *receiver,
                                int autoCloseMsec = -1);
    // A modal box shown now; the button pressed. Without a shell nobody can
    // answer: NoButton.
    virtual QMessageBox::StandardButton execMessageBox(const QString &title, const QString &text,
                                                       QWidget *parent, QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton);
    // The option "securityLevel".
    virtual int securityLevel() const;
    // Asks the user whether the runtime at the peer may connect;
    // unattendedAnswer is the answer where no box can be shown. Without
    // storedEntries no host allowed for good answers, and none is
    // remembered: an entry speaks for a host, not for another account's
    // process on this one.
    virtual RuntimeAdmission askAuthorization(const QHostAddress &localAddress,
                                              const QHostAddress &peerAddress,
                                              const QString &peerName, bool keyWarning,
                                              bool unattendedAnswer, bool storedEntries);
    // The program was started with its option that prevents error boxes.
    virtual bool errorBoxesOff() const;
    // The program runs in debug mode (older runtimes get the "client" line).
    virtual bool isDebugMode() const;
    // The port on which runtimes are accepted.
    virtual int listeningPort() const;
    // Parent of a connection's boxes that belong to no window of their own;
    // null leaves the choice to the message-box manager. GUI thread.
    virtual QWidget *dialogParent();
    // The shell's own parent of windows that belong to none of its windows
    // (never shown itself); null without a shell. GUI thread.
    virtual QWidget *defaultParent();
    // The message box open on a parent widget now (the one opened last), or
    // null. GUI thread.
    virtual QMessageBox *openMessageBox(QWidget *parent) const;
    // A connection's front end stopped: the application is gone from the
    // host's list and the busy cursor of its start is restored. GUI thread.
    virtual void connectionStopped(int connectionNumber);

    // The host's list of running applications, keyed by connection number.
    // A rendered user interface adds its row (kind "http" or "direct",
    // rendering "omnivue" or "native"), renames it and lists its windows;
    // the row goes with connectionStopped. GUI thread.
    virtual void addApplication(int connectionNumber, const QString &name, const QString &kind,
                                const QString &rendering, const QString &webClientVersion,
                                const QString &webClientTheme);
    virtual void setApplicationName(int connectionNumber, const QString &name);
    virtual void setApplicationWindows(int connectionNumber, const QStringList &windows);
    // The web client's version and theme in the application's row.
    virtual void setApplicationWebClient(int connectionNumber, const QString &version,
                                         const QString &theme);
    // What the web client of an application is told of the client's options.
    struct WebClientOptions
    {
        bool darkMode = false;
        // The console's minimum level: 0, 10, 20 or 100.
        int consoleLevel = 0;
        bool useSystemLanguage = false;
        // The web client keeps its own font.
        bool ignoreFont = false;
        // The client's own font, when one is set.
        bool hasFont = false;
        QFont font;
    };
    virtual WebClientOptions webClientOptions() const;
    // The program's icon, the picture of an application that names none.
    virtual QIcon applicationIcon() const;
    // A trace line of the host's debugging output.
    virtual void traceId(const QString &text, const char *function, const char *file, int line,
                         int id);
    // The program-wide manager that downloads and uploads go through (GUI
    // thread); the default is one manager of its own.
    virtual QNetworkAccessManager *networkAccessManager();
    // A worker thread's own manager: its login, proxy-login and certificate
    // questions are answered by the host, the worker waiting meanwhile.
    // Called in the manager's thread; the default leaves them unanswered.
    virtual void watchNetworkManager(QNetworkAccessManager *manager);

    // --- The application server's sessions ---
    // Seconds to wait before each retry of a failed request; empty when
    // retries are off. Any thread.
    virtual QList<int> httpRetryDelays() const;
    // The server's sign-on page for the connection: the shell shows it over
    // parent (null: the shell's choice) and answers through
    // HttpSessionEvents::ssoResult with the id. Without a shell nobody can
    // sign on: the answer is an empty URL.
    virtual void ssoLoginRequest(const HTTPShortcutHandle &shortcut, const QUrl &application,
                                 const QByteArray &html, const QUrl &url, int id, QWidget *parent);
    // The server asks the user to log in again in the session; the page goes
    // over parent as the sign-on page does.
    virtual void promptRequest(const HTTPShortcutHandle &shortcut, const QUrl &url,
                               const QString &sessionId, QWidget *parent);
    virtual void closePromptDialog(const QString &sessionId);
    // The session ended; url is its end page, empty when there is none.
    virtual void sessionClosed(const HTTPShortcutHandle &shortcut, const QUrl &url,
                               const QString &sessionId);
    // The HTTP shortcut of the id (registered, recently ended or a default
    // one), or null.
    virtual std::unique_ptr<HTTPShortcutHandle> findHttpShortcut(int id);

    // For the report viewer's process manager: its parent (null: the
    // application object), the language the viewer is started in, the host's
    // idle check once the viewer ends, and whether the host is being
    // destroyed (the manager then ignores its process). GUI thread.
    virtual QObject *processParent();
    virtual QString language() const;
    virtual void checkIdle();
    virtual bool isDestroying() const;

    // The debug console's switch for HTTP traces is on: the event queue then
    // traces what each flush has to send. GUI thread.
    virtual bool consoleDisplaysHttp() const;
};
