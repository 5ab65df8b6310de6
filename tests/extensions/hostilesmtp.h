// An SMTP server on loopback, in a thread of its own, that turns hostile at
// one step of the dialogue: up to it, it greets and answers HELO as usual;
// instead of the reply there it trickles one byte a second and never a line
// end, stays silent, or sends an endless line or endless continuation lines,
// until the client closes or the test stops it.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class HostileSmtp : public QThread
{
public:
    enum Behaviour { Trickle, Silence, EndlessLine, EndlessLines };
    // What the trickle sends, one byte a second, over and over.
    static constexpr char trickled[] = "220 this reply never ends ";

    // "greeting", or "MAIL": the reply to the sender's address.
    QByteArray step = "greeting";
    Behaviour behaviour = Trickle;
    // Ends the hostile reply: the server closes.
    std::atomic<bool> stop{false};
    // After the thread ended: the client closed the connection by itself.
    bool clientLeft = false;

    quint16 port()
    {
        while (!m_port.load() && !isFinished())
            QThread::yieldCurrentThread();
        return m_port.load();
    }

protected:
    void run() override
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
            ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length) != 0) {
            ::close(listener);
            return;
        }
        m_port = ntohs(at.sin_port);
        pollfd waiting{listener, POLLIN, 0};
        const int fd = ::poll(&waiting, 1, 20000) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
        ::close(listener);
        if (fd < 0)
            return;
        if (step != "greeting") {
            if (!sendAll(fd, "220 hostile.test ready\r\n") || !readLine(fd) ||
                !sendAll(fd, "250 hostile.test\r\n") || !readLine(fd)) {
                ::close(fd);
                return;
            }
        }
        hostile(fd);
        ::close(fd);
    }

private:
    static bool sendAll(int fd, const QByteArray &bytes)
    {
        return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    bool readLine(int fd)
    {
        for (;;) {
            const qsizetype end = m_input.indexOf("\r\n");
            if (end >= 0) {
                m_input.remove(0, end + 2);
                return true;
            }
            pollfd entry{fd, POLLIN, 0};
            char chunk[4096];
            if (::poll(&entry, 1, 20000) != 1)
                return false;
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return false;
            m_input.append(chunk, qsizetype(got));
        }
    }

    void hostile(int fd)
    {
        QByteArray flood;
        if (behaviour == EndlessLine)
            flood = "220 " + QByteArray(65536, 'x');
        else if (behaviour == EndlessLines)
            for (int k = 0; k < 800; ++k)
                flood += "220-" + QByteArray(72, 'x') + "\r\n";
        qsizetype trickleAt = 0;
        QDeadlineTimer nextByte(0);
        // Ends by itself after a while should the client never give up.
        const QDeadlineTimer giveUp(120000);
        while (!stop && !giveUp.hasExpired()) {
            pollfd entry{fd, short(POLLIN | (flood.isEmpty() ? 0 : POLLOUT)), 0};
            const int wait = behaviour == Trickle ? int(nextByte.remainingTime()) : 200;
            if (::poll(&entry, 1, qMin(wait, 200)) < 0 && errno != EINTR)
                return;
            if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
                char chunk[65536];
                const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    clientLeft = true;
                    return;
                }
            }
            if ((entry.revents & POLLOUT) &&
                ::send(fd, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL | MSG_DONTWAIT) <
                    0 &&
                errno != EAGAIN) {
                clientLeft = true;
                return;
            }
            if (behaviour == Trickle && nextByte.hasExpired()) {
                const char byte = trickled[trickleAt++ % (sizeof trickled - 1)];
                if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
                    clientLeft = true;
                    return;
                }
                nextByte.setRemainingTime(1000);
            }
        }
    }

    std::atomic<quint16> m_port{0};
    QByteArray m_input;
};
