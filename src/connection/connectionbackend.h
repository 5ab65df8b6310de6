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

signals:
    void writeData(QByteArray bytes, int msgType);
    void incomingData(QByteArray bytes);
    void incomingHelloMessage(QByteArray bytes);
    void helloMessageParsingDone();
    void comThreadFinished();
    void endConnection();
    void mustStop();
    void sendWaitForFTConf2Thread(bool wait);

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
    QString m_text;
private:
    Connection *m_connection;
    ConnectionBackEndThread *m_thread = nullptr;
    bool m_stopRequested = false;
};
