#pragma once

#include <QObject>
#include <QUrl>

class Connection;
class ConnectionBackEndThread;
class ConnectionBackEndThreadPrivate;

// The transport of one connection. Lives in the GUI thread; all input and
// output is done by its worker thread, reached only through queued signals.
class ConnectionBackEnd : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionBackEnd(Connection *connection);
    ~ConnectionBackEnd() override;

    Connection *connection() const { return m_connection; }
    ConnectionBackEndThread *backEndThread() const { return m_thread; }
    // Takes ownership of the worker thread.
    void setThread(ConnectionBackEndThread *thread);

    virtual QString clientAddress() = 0;
    // The text the back end keeps for the view layer.
    QString text() const { return m_text; }
    virtual QUrl url() = 0;
    virtual ConnectionBackEndThreadPrivate *threadPrivate();
    // The key check of the handshake.
    virtual bool isConnectionAllowed(const QString &key) = 0;
    virtual bool isThreadFinished();
    virtual bool endsWithRuntimeStop();
    virtual bool isHttp();
    virtual bool isProcessing();
    virtual void setProcessing(bool processing);
    virtual void stop() = 0;
    virtual void connectThread();

    // Received bytes the front end keeps for later (a message arrived inside
    // a nested event loop), and bytes it has done with. Reading from the peer
    // pauses while too much is held, so a fast peer cannot fill the memory.
    void bytesHeld(qint64 count);
    void bytesTaken(qint64 count);

signals:
    void writeData(QByteArray bytes, int msgType);
    void incomingData(QByteArray bytes);
    void incomingHelloMessage(QByteArray bytes);
    void helloMessageParsingDone();
    void comThreadFinished();
    void endConnection();
    void mustStop();
    void sendWaitForFTConf2Thread(bool wait);
    // The GUI thread has caught up: the worker thread may read again.
    void resumeReading();

public slots:
    void threadFinished();
    virtual void threadStarted();
    void helloMessageParsed();
    void sendData(QByteArray bytes, int msgType);
    void dataRead(QByteArray bytes);
    void helloMessageToParse(QByteArray bytes);
    void connectionEnded();
    void stopBackEnd();
    void keepConnectionAlive();

protected:
    // Stops and deletes the worker thread; subclasses whose thread calls back
    // into them do this first in their destructor.
    void deleteThread();

    QString m_text;

private:
    Connection *m_connection;
    ConnectionBackEndThread *m_thread = nullptr;
    bool m_stopRequested = false;
};
