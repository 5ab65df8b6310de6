#pragma once

// Reads the process's standard input in chunks of at most 512 bytes on a
// thread of its own, so that the event loop never waits on it.

#include <QByteArray>
#include <QThread>

class GSReadingThread : public QThread
{
    Q_OBJECT

public:
    explicit GSReadingThread(QObject *parent = nullptr);
    ~GSReadingThread() override;

    // Ends the thread even while it waits for input, and waits for it.
    void stop();

signals:
    void dataReceived(const QByteArray &data);
    void closed();

protected:
    void run() override;

private:
    // Written to wake the thread out of its wait.
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
