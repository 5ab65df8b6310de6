#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <atomic>

class CBEPlugin;
class ConnectionBackEndThread;
class ConnectionFrontEnd;

// The worker-thread side of a back end: made inside the worker thread, owns
// the transport objects (as QObject children) and the framing plug-in.
class ConnectionBackEndThreadPrivate : public QObject
{
    Q_OBJECT
public:
    // Deliveries within one window before the worker thread yields.
    static constexpr int ThrottleCount = 100;
    static constexpr int ThrottleWindowMs = 1000;
    static constexpr int ThrottleSleepMs = 80;

    explicit ConnectionBackEndThreadPrivate(ConnectionBackEndThread *thread);
    ~ConnectionBackEndThreadPrivate() override;

    ConnectionBackEndThread *backEndThread() const { return m_thread; }
    CBEPlugin *plugin() const { return m_plugin; }
    // Installs the framing plug-in (owned; replaces and deletes any earlier one).
    void setPlugin(CBEPlugin *plugin);
    bool waitsForFTConfirmation() const { return m_waitForFTConfirmation; }

    virtual void start() = 0;
    // The plug-in writes its finished frames through this.
    virtual void writeRawData(const QByteArray &bytes, int msgType);
    virtual void writeToPeer(const QByteArray &bytes, int msgType) = 0;
    // Bytes handed to the transport that it has not passed on yet; 0 for a
    // transport that keeps none. bytesWritten() follows when it passed on some.
    virtual qint64 bytesToWrite() const;
    virtual void helloMessageParsed() = 0;
    virtual void stopThread();
    virtual void keepConnectionAlive();
    // The GUI thread or the plug-in caught up after the reader paused: read
    // what waits.
    virtual void resumeReading();
    // Holds at most this much of the peer's bytes unread here, the rest in
    // the system; the transport's own buffer is unbounded otherwise.
    virtual void limitReadBuffer(qint64 bytes);
    // Through an application server: ask it for the runtime's further output
    // after "meta Stop", and close the application after a protocol error.
    // Other transports have nothing to do.
    virtual void askForChanges();
    virtual void sendCloseApp();

    // Delivers bytes to the GUI thread, yielding when a peer floods it.
    void emitDataRead(const QByteArray &bytes);
    // Hands received bytes to the plug-in, or straight to the GUI thread.
    void deliver(const QByteArray &bytes);
    // An error record followed by the end of the connection.
    void reportFailure(const QString &text);

signals:
    void helloMessageRead(QByteArray);
    void dataRead(QByteArray);
    void connectionEnded();
    void writeLogBE(bool error, bool critical, QString text);
    void messageBox(QString text, QString title);
    void messageBox(QString text);
    void messageBoxU(QByteArray text);
    void bytesWritten();

public slots:
    void writeData(QByteArray bytes, int msgType);
    void createThreadedObjects();
    void createPluginInThread();
    void onHelloMessageParsed();
    void onStopThread();
    void onKeepConnectionAlive();
    void onWaitForFTConfT(bool wait);
    void onResumeReading();

    // Set by the GUI thread before it starts the front end's work here; the
    // worker never reads the connection's own pointer.
    void setFrontEnd(ConnectionFrontEnd *frontEnd) { m_frontEnd.store(frontEnd); }

protected:
    ConnectionFrontEnd *frontEnd() const { return m_frontEnd.load(); }
    // False while the GUI thread holds too many unread bytes (see
    // ConnectionBackEndThread::mayRead) or the plug-in may take no more;
    // resumeReading() follows.
    bool mayRead();

private:
    ConnectionBackEndThread *m_thread;
    std::atomic<ConnectionFrontEnd *> m_frontEnd{nullptr};
    CBEPlugin *m_plugin = nullptr;
    int m_emitCount = 0;
    QElapsedTimer m_window;
    bool m_waitForFTConfirmation = false;
    bool m_pluginRequested = false;
};
