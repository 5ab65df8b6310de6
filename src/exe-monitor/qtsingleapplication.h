// The application object of mox: the toolkit's widget application with the
// single-instance peer, and delivery of the events that test automation
// marks as coming from the window system.
#pragma once

#include <QApplication>
#include <QList>
#include <QString>

class LocalPeer;

class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(int &argc, char **argv, const QString &identifier);
    ~QtSingleApplication() override;

    // True when another process holds the instance lock; when false, this
    // process has taken it and receives messages.
    bool isRunning();
    // Messages of later starts are confirmed only once this process serves:
    // from then on (serveMessages), or never when it ends first, having only
    // shown its start error (releaseInstance lets the lock go at once).
    void serveMessages();
    void releaseInstance();

    // The type of the last event delivered on the GUI thread.
    int lastEventType() const { return m_LastEventType; }

signals:
    void messageReceived(const QString &message);

protected:
    // A file handed over by the desktop starts like a second start with it.
    bool event(QEvent *event) override;

public slots:
    bool sendMessage(const QString &message, int timeout);
    bool sendMessage(const QString &message) { return sendMessage(message, 5000); }
    bool notify(QObject *receiver, QEvent *event) override;
    void addQAEventPair(QObject *receiver, QEvent *event);

private:
    struct QAEventPair
    {
        QObject *receiver;
        QEvent *event;
    };

    LocalPeer *m_Peer = nullptr;
    QList<QAEventPair *> m_QAEventPairs;
    int m_LastEventType = 0;
};
