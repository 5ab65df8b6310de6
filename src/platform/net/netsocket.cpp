#include "netsocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace NetSocket {

bool startup()
{
    return true;
}

void cleanup() {}

Handle openStream()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? invalidHandle : Handle(fd);
}

bool resolveIPv4(const QByteArray &host, quint32 *address)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, host.constData(), &parsed) == 1) {
        *address = ntohl(parsed.s_addr);
        return true;
    }
    if (host.isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo *entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr) {
            sockaddr_in in{};
            std::memcpy(&in, entry->ai_addr, sizeof in);
            *address = ntohl(in.sin_addr.s_addr);
            ok = true;
            break;
        }
    }
    ::freeaddrinfo(found);
    return ok;
}

namespace {

// Waits for the socket to take bytes: 1 it can, 0 the time ran out, -1 an
// error.
int waitWritable(Handle socket, int milliseconds)
{
    pollfd entry{int(socket), POLLOUT, 0};
    int result;
    do {
        result = ::poll(&entry, 1, qMax(0, milliseconds));
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return -1;
    return result == 0 ? 0 : 1;
}

} // namespace

bool connectTo(Handle socket, quint32 address, quint16 port, int milliseconds)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    const int fd = int(socket);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
    if (!connected && (errno == EINPROGRESS || errno == EINTR) &&
        waitWritable(socket, milliseconds) == 1) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    // The rest of the dialogue waits with poll and blocking calls.
    if (::fcntl(fd, F_SETFL, flags) < 0)
        return false;
    return connected;
}

int waitReadable(Handle socket, int milliseconds)
{
    pollfd entry{int(socket), POLLIN, 0};
    int result;
    do {
        result = ::poll(&entry, 1, qMax(0, milliseconds));
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return -1;
    return result == 0 ? 0 : 1;
}

qint64 receive(Handle socket, char *buffer, qint64 size)
{
    ssize_t got;
    do {
        got = ::recv(int(socket), buffer, size_t(size), 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool sendAll(Handle socket, const char *data, qint64 size, int milliseconds,
             QDeadlineTimer deadline)
{
    while (size > 0) {
        if (deadline.hasExpired())
            return false;
        const int wait = deadline.isForever()
                             ? milliseconds
                             : int(qMin<qint64>(milliseconds, deadline.remainingTime()));
        const int ready = waitWritable(socket, wait);
        if (ready <= 0)
            return false;
        // Never more than the socket takes now, so that the wait above bounds
        // every stall.
        const ssize_t sent = ::send(int(socket), data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        data += sent;
        size -= sent;
    }
    return true;
}

void close(Handle socket)
{
    if (socket != invalidHandle)
        ::close(int(socket));
}

QByteArray localHostName()
{
    char name[4097] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QByteArray();
    return QByteArray(name);
}

} // namespace NetSocket
