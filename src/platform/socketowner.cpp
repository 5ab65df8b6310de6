#include "platform/socketowner.h"

#include <QAbstractSocket>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QtEndian>

#include <cstring>
#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace SocketOwner {

Ends endsOf(const QAbstractSocket &accepted)
{
    return {accepted.peerAddress(), accepted.peerPort(), accepted.localAddress(),
            accepted.localPort()};
}

#ifdef Q_OS_LINUX
namespace {

// An address as the kernel's socket tables write it: each 32-bit word of the
// address in network order, printed as the number it is in memory.
QByteArray tableAddress(const QHostAddress &address, quint16 port)
{
    QByteArray text;
    const auto word = [&text](const uchar *bytes) {
        quint32 value;
        std::memcpy(&value, bytes, 4);
        text += QByteArray::number(value, 16).rightJustified(8, '0').toUpper();
    };
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4 && address.protocol() == QAbstractSocket::IPv4Protocol) {
        uchar bytes[4];
        qToBigEndian(v4, bytes);
        word(bytes);
    } else {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        for (int i = 0; i < 16; i += 4)
            word(&v6.c[i]);
    }
    return text + ':' + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

} // namespace

namespace {

// The row of one table whose own end is local and whose far end is remote.
Peer findRow(const QString &tablePath, const QByteArray &local, const QByteArray &remote)
{
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    table.readLine(); // the heading
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 10 || fields.at(1) != local || fields.at(2) != remote)
            continue;
        Peer peer;
        bool uidOk = false;
        bool inodeOk = false;
        peer.uid = fields.at(7).toUInt(&uidOk);
        peer.inode = fields.at(9).toULongLong(&inodeOk);
        peer.found = uidOk && inodeOk && peer.inode != 0;
        peer.orphaned = uidOk && inodeOk && peer.inode == 0;
        return peer;
    }
    return {};
}

} // namespace

Peer loopbackPeer(const Ends &ends)
{
    if (ends.peerPort == 0)
        return {};
    // The peer's row: its own end is the local address of that row.
    const bool v4 = ends.peer.protocol() == QAbstractSocket::IPv4Protocol;
    if (!v4) {
        // A dual-stack listener sees an IPv4 peer as IPv4-mapped; the
        // peer's own socket is an IPv4 one.
        bool peerV4 = false;
        bool localV4 = false;
        const quint32 peer = ends.peer.toIPv4Address(&peerV4);
        const quint32 local = ends.local.toIPv4Address(&localV4);
        if (peerV4 && localV4) {
            const Peer row = findRow(QStringLiteral("/proc/net/tcp"),
                                     tableAddress(QHostAddress(peer), ends.peerPort),
                                     tableAddress(QHostAddress(local), ends.localPort));
            if (row.found || row.orphaned)
                return row;
        }
    }
    return findRow(v4 ? QStringLiteral("/proc/net/tcp") : QStringLiteral("/proc/net/tcp6"),
                   tableAddress(ends.peer, ends.peerPort),
                   tableAddress(ends.local, ends.localPort));
}

bool isHeldByProcess(const Peer &peer, qint64 pid)
{
    if (!peer.found || pid <= 0)
        return false;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QString wanted = QStringLiteral("socket:[%1]").arg(peer.inode);
    const QStringList descriptors = QDir(folder).entryList(QDir::Files | QDir::System);
    for (const QString &descriptor : descriptors) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + descriptor);
        char target[64] = {};
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        if (length > 0 && QLatin1String(target, qsizetype(length)) == wanted)
            return true;
    }
    return false;
}

namespace {

bool sameEnd(const sockaddr_storage &address, const QHostAddress &host, quint16 port)
{
    QHostAddress other;
    quint16 otherPort = 0;
    if (address.ss_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
        other.setAddress(reinterpret_cast<const sockaddr *>(v4));
        otherPort = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
        other.setAddress(reinterpret_cast<const sockaddr *>(v6));
        otherPort = ntohs(v6->sin6_port);
    } else {
        return false;
    }
    return otherPort == port && other.isEqual(host, QHostAddress::TolerantConversion);
}

} // namespace

bool isOwnConnection(const Ends &ends)
{
    if (ends.peerPort == 0 || ends.localPort == 0)
        return false;
    // A descriptor of ours whose own end is the peer's and whose far end is
    // ours. Descriptors that other threads close meanwhile just fail.
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : descriptors) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok)
            continue;
        sockaddr_storage own = {};
        socklen_t length = sizeof own;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&own), &length) != 0 ||
            !sameEnd(own, ends.peer, ends.peerPort))
            continue;
        sockaddr_storage far = {};
        length = sizeof far;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&far), &length) == 0 &&
            sameEnd(far, ends.local, ends.localPort))
            return true;
    }
    return false;
}

bool hasEnded(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the command name in brackets, which may hold blanks.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 1).trimmed().startsWith('Z');
}

uint currentUser()
{
    return uint(::getuid());
}

QString userName(uint uid)
{
    struct passwd entry = {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}
#else
Peer loopbackPeer(const Ends &)
{
    return {};
}

bool isHeldByProcess(const Peer &, qint64)
{
    return false;
}

bool isOwnConnection(const Ends &)
{
    return false;
}

bool hasEnded(qint64)
{
    return false;
}

uint currentUser()
{
    return 0;
}

QString userName(uint)
{
    return QString();
}
#endif

} // namespace SocketOwner
