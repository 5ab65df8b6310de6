// What the front calls need of the running client: its list of running
// applications, its language and the parent of its boxes.
// The shell installs its own; the default serves tests and tools.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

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
