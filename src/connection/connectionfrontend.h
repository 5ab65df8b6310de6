#pragma once

#include <QObject>
#include <functional>

class Connection;
class ConnectionBackEndThreadPrivate;
class QWidget;

// The protocol side of one connection, in the GUI thread. It owns its
// connection: deleting the front end deletes the connection, its back end,
// the worker thread and everything made there.
class ConnectionFrontEnd : public QObject
{
    Q_OBJECT
public:
    // The front ends a connection chooses from by its hello.
    enum Kind { Aui, OmnivueAui, ReportViewer };
    using Factory = std::function<ConnectionFrontEnd *(Connection *)>;

    // Front ends register here, so that the connection core does not depend on
    // them; a later registration of a kind replaces the earlier one.
    static void registerFactory(Kind kind, Factory factory);
    // A new front end of the kind for the connection, or null when none is
    // registered.
    static ConnectionFrontEnd *create(Kind kind, Connection *connection);

    explicit ConnectionFrontEnd(Connection *connection);
    ~ConnectionFrontEnd() override;

    Connection *connection() const { return m_connection; }
    bool isLogReplay() const { return m_logReplay; }
    void setLogReplay(bool logReplay) { m_logReplay = logReplay; }

    // Runs in the worker thread: makes and installs the framing plug-in, if any.
    virtual void createPlugin(ConnectionBackEndThreadPrivate *threadPrivate) = 0;
    virtual void processHello(const QString &hello) = 0;
    virtual void connectToBackEnd() = 0;
    virtual bool isProcessing();
    virtual void incomingData(const QByteArray &bytes) = 0;
    virtual void endConnection();
    virtual void comThreadFinished();
    // Run in the worker thread.
    virtual void createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate);
    virtual void deleteThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate);
    // Text from the runtime in the runtime's character set.
    virtual QString toUnicode(const QByteArray &bytes) const;
    // The parent of the dialogs opened for this connection (the server's
    // sign-on and prompt pages); null leaves it to the host.
    virtual QWidget *dialogParentWidget();
    // The application server's prompt page is shown for this connection, or
    // no longer.
    virtual void setServerPromptShown(bool shown);

signals:
    void sendData(QByteArray bytes, int msgType);
    void dataReceived();
    void frontEndReady();
    void stopBackEnd();

public slots:
    void onIncomingData(QByteArray bytes);
    void onEndConnection();
    void onComThreadFinished();

private:
    Connection *m_connection;
    bool m_logReplay = false;
};
