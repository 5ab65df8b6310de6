#pragma once

#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionlimits.h"

#include <QByteArray>

class QTcpSocket;
class QTimer;

// The TCP transport in the worker thread: reads the hello alone, holds back
// what follows until the front end has parsed it, then streams in 8 KB
// chunks.
class CBESocketThreadPrivate : public ConnectionBackEndThreadPrivate
{
    Q_OBJECT
public:
    static constexpr int ChunkSize = 8192;

    explicit CBESocketThreadPrivate(ConnectionBackEndThread *thread);

    QTcpSocket *socket() const { return m_socket; }
    void setSocket(QTcpSocket *socket, bool noSocket);

    void start() override;
    void writeToPeer(const QByteArray &bytes, int msgType) override;
    qint64 bytesToWrite() const override;
    void helloMessageParsed() override;
    void resumeReading() override;
    void limitReadBuffer(qint64 bytes) override;

public slots:
    void readFirstLine();
    void dataToRead();
    void socketClosed();
    void closeSocket();
    // Ends a connection whose hello has not come, to make room for others.
    void evict(const QString &reason);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void closedBeforeHello();
    void helloTimedOut();

private:
    void endOfStream();
    void takeHello(const QByteArray &line);
    // Ends a connection that never sent a usable hello.
    void endBeforeHello(const QString &reason, bool error);
    void leaveAwaitingHello();

    QTcpSocket *m_socket = nullptr;
    bool m_helloRead = false;
    bool m_helloParsed = false;
    bool m_noSocket = false;
    bool m_writeFailed = false;
    bool m_ended = false;
    QByteArray m_pending;
    // What is held before the hello is parsed; the socket's own buffer is
    // bounded by it too once it is set.
    qint64 m_readLimit = ConnectionLimits::MaxMessageBytes;
    int m_startTimer = 0;
    QTimer *m_helloTimer = nullptr;
};
