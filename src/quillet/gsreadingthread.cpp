#include "gsreadingthread.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

GSReadingThread::GSReadingThread(QObject *parent)
    : QThread(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

GSReadingThread::~GSReadingThread()
{
    stop();
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void GSReadingThread::stop()
{
    if (!isRunning())
        return;
    if (m_wakeWrite >= 0) {
        const char byte = 0;
        while (::write(m_wakeWrite, &byte, 1) < 0 && errno == EINTR) {
        }
    }
    wait();
}

void GSReadingThread::run()
{
    char buffer[512];
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, m_wakeRead >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            emit closed();
            return;
        }
        if (m_wakeRead >= 0 && (fds[1].revents & POLLIN))
            return;
        if (!fds[0].revents)
            continue;
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0) {
            emit closed();
            return;
        }
        emit dataReceived(QByteArray(buffer, qsizetype(count)));
    }
}
