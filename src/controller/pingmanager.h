// Keeps a quiet runtime connection alive: after one period without data from
// the runtime it writes a ping and starts counting again. Lives in the
// connection's worker thread, as a child of the thread's private object.
#pragma once

#include <QObject>

class ConnectionBackEndThreadPrivate;

class PingManager : public QObject
{
    Q_OBJECT

public:
    // http: the connection goes through the application server.
    PingManager(ConnectionBackEndThreadPrivate *writer, bool http);
    ~PingManager() override;

    // The Monitor's "pingTimeout" option in seconds (0 = no ping), read at
    // every restart of a socket connection. Any thread.
    static void setPingTimeout(int seconds);
    static int pingTimeout();
    // The period the HTTP back end derived from the server's time-out.
    void setHttpPeriod(int seconds) { m_httpPeriod = seconds; }

    int timerId() const { return m_timer; }
    // The bytes of one ping: "ping\n" to the application server, else a bare
    // frame header of type 2 without payload.
    static QByteArray pingBytes(bool http);

signals:
    void logComment(const QString &comment, bool important);

public slots:
    void restartPing();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    ConnectionBackEndThreadPrivate *m_writer;
    int m_timer = 0;
    int m_httpPeriod = 0;
    bool m_http = false;
};
