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
};
