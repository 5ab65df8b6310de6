// Loopback port helpers for tests that start mox as a separate program.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Keeps the port for this test program as long as it runs: a local socket
// bound to a name made of it, in the abstract namespace every test shares.
// Tests that run at once draw their ports from the same range, and two of
// them drew the same free port before either program had bound it (one
// test's runtime then spoke to the other test's mox). The name goes with the
// process and leaves nothing on disk.
inline bool reserveTestPort(quint16 port)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A name that begins with a zero byte is abstract: no file.
    const QByteArray name = "mox-test-port-" + QByteArray::number(port);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    return true; // the socket stays open: it holds the name
}

// The first of count ports in a row that nobody listens on right now, for a
// program that is given its port (0 when none could be had), kept from every
// other test (reserveTestPort). They lie below the range the system hands out
// for port 0: until the program binds them, a listener or a connection that
// another test makes meanwhile takes its port from that range, never these.
// (A port of that range, free at the probe, was sometimes another test's
// listener by the time the program tried it, and the test spoke to that
// one.) Ports up to 10000 are left to well-known servers and to mox's own
// from 6400 on.
inline quint16 freeLoopbackPorts(int count)
{
    int handedOut = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int low = range.readAll().simplified().split(' ').value(0).toInt(&ok);
        if (ok)
            handedOut = low;
    }
    constexpr int lowest = 10001;
    if (handedOut - count - lowest < 1000)
        return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int first =
            lowest + int(QRandomGenerator::global()->bounded(handedOut - count - lowest));
        bool free = true;
        for (int port = first; port < first + count && free; ++port) {
            QTcpServer probe;
            free = reserveTestPort(quint16(port)) &&
                   probe.listen(QHostAddress::LocalHost, quint16(port));
        }
        if (free)
            return quint16(first);
    }
    return 0;
}

inline quint16 freeLoopbackPort()
{
    return freeLoopbackPorts(1);
}

inline bool listensOnLoopback(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// Whether mox still holds an application connection on its port (the
// kernel's table: established, or closed by the peer and not yet by mox).
// Terminating mox before it dropped one makes it ask whether to quit.
inline bool holdsConnection(quint16 port)
{
    const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile table(QString::fromLatin1(name));
        if (!table.open(QIODevice::ReadOnly))
            continue;
        // Its size reads as 0: it is read up to the end a read finds.
        table.readLine();
        for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields.at(1).endsWith(local) &&
                (fields.at(3) == "01" || fields.at(3) == "08"))
                return true;
        }
    }
    return false;
}

// An IPv4 address of this machine outside the loopback network, as another
// host reaches it, or empty.
inline QString ownOutsideAddress()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return {};
}
