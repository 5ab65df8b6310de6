// The front end of a report connection: the runtime's report stream is relayed,
// uninterpreted, to the report viewer program and its answers back.
#pragma once

#include "common/logmessage.h"
#include "connection/connectionfrontend.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>

class CBEPLVPlugin;
class CFEScr;
class QTcpSocket;

// The socket from the client to the viewer for one report connection. Made on
// the GUI thread; its socket moves to the back end's thread once connected.
class PLVConnection : public QObject
{
    Q_OBJECT
public:
    PLVConnection(int port, CFEScr *frontEnd);
    ~PLVConnection() override;

    // The socket, on the back end's thread; null once deleted.
    QTcpSocket *getPLVSocket() const;
    // Back end's thread: flushes, closes and deletes the socket.
    void deleteSocket();
    bool isTransmitting() const { return m_transmitting.load(); }

signals:
    void everythingTransmitted();

public slots:
    void incomingData(QByteArray bytes);
    void comingData(QByteArray bytes);
    void connected();
    void disconnected();
    void bytesWritten(qint64 bytes);
    void MZTSocketClosed();

private:
    void writeToViewer(const QByteArray &bytes);
    void logLater(const QString &text);
    void writePendingLog();

    QTcpSocket *m_socket;
    CFEScr *m_frontEnd;
    ConnectionBackEndThreadPrivate *m_threadPrivate;
    // The back end's plug-in, set once the socket moved to its thread.
    CBEPLVPlugin *m_plugin = nullptr;
    std::atomic<bool> m_transmitting{false};
    std::atomic<bool> m_runtimeEnded{false};
    std::atomic<bool> m_everythingSent{false};
    mutable QMutex m_socketMutex;
    QMutex m_logMutex;
    QStringList m_pendingLog;
};

class CFEScr : public ConnectionFrontEnd
{
    Q_OBJECT
public:
    explicit CFEScr(Connection *connection);
    ~CFEScr() override;

    // Registers this front end for report connections.
    static void install();

    ConnectionBackEndThreadPrivate *threadPrivate() const { return m_threadPrivate.load(); }
    PLVConnection *relay() const { return m_relay; }

    void createPlugin(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void processHello(const QString &hello) override;
    void connectToBackEnd() override;
    bool isProcessing() override;
    void incomingData(const QByteArray &bytes) override;
    void endConnection() override;
    void comThreadFinished() override;
    void createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate) override;
    void deleteThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate) override;

    bool runtimeGone() const { return m_runtimeGone.load(); }
    // The viewer closed its socket (or the socket was closed here).
    void viewerDisconnected();

signals:
    void needPLV();

public slots:
    void PLVStarted(int port);
    void PLVFailsToStart();
    void writeLog(LogMessage::MessageLevel level, const QString &text);

private:
    PLVConnection *m_relay = nullptr;
    std::atomic<ConnectionBackEndThreadPrivate *> m_threadPrivate{nullptr};
    bool m_threadDone = false;
    bool m_viewerClosed = false;
    bool m_waitingForThread = false;
    bool m_deleting = false;
    std::atomic<bool> m_runtimeGone{false};
};
