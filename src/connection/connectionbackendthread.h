#pragma once

#include <QThread>
#include <atomic>

class ConnectionBackEnd;
class ConnectionBackEndThreadPrivate;

// The worker thread of one back end. run() makes the private object inside
// the thread, wires it to the back end and the connection, and runs the
// thread's event loop.
class ConnectionBackEndThread : public QThread
{
    Q_OBJECT
public:
    explicit ConnectionBackEndThread(ConnectionBackEnd *backEnd);
    ~ConnectionBackEndThread() override;

    ConnectionBackEnd *backEnd() const { return m_backEnd; }
    ConnectionBackEndThreadPrivate *threadPrivate() const { return m_private.load(); }

    // Bytes delivered to the GUI thread and not yet taken there. The worker
    // adds; the GUI thread takes, and learns from the result whether the
    // worker paused and must be told to read again.
    void addBytesInFlight(qint64 count) { m_bytesInFlight.fetch_add(count); }
    bool takeBytesInFlight(qint64 count);
    qint64 bytesInFlight() const { return m_bytesInFlight.load(); }
    // Worker thread: false, and the reader marked as paused, while too much
    // is in flight.
    bool mayRead();
    // The bound of bytes in flight for all connections; tests lower it.
    static void setMaxBytesInFlight(qint64 bytes);
    static qint64 maxBytesInFlight();

signals:
    void privateReady();

protected:
    void run() override;
    // Makes the subclass's private object (and its transport), in the thread.
    virtual ConnectionBackEndThreadPrivate *createPrivate() = 0;

private:
    ConnectionBackEnd *m_backEnd;
    // Written by the worker thread, read by the GUI thread.
    std::atomic<ConnectionBackEndThreadPrivate *> m_private = nullptr;
    std::atomic<qint64> m_bytesInFlight{0};
    std::atomic<bool> m_readingPaused{false};
};
