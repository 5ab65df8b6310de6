#include "platform/socketowner.h"

#include <QAbstractSocket>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QtEndian>

#include <cstring>
#include <optional>
#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

// The row of one table whose own end is local and whose far end is remote.
// A /proc table reports no size: it is read line by line up to the end the
// read itself finds, as a busy machine's runs to thousands of rows.
Peer findRow(const QString &tablePath, const QByteArray &local, const QByteArray &remote)
{
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    table.readLine(); // the heading
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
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

void diagAddress(const QHostAddress &address, int family, __be32 *words)
{
    if (family == AF_INET) {
        words[0] = htonl(address.toIPv4Address());
        return;
    }
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    std::memcpy(words, v6.c, sizeof v6.c);
}

struct DiagRequest
{
    nlmsghdr header;
    inet_diag_req_v2 body;
};

// One request to the kernel's socket diagnostics and its first answer: the
// answer's length, or -1 when none came.
ssize_t askDiag(DiagRequest request, char *answer, size_t size)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return -1;
    // The kernel answers while it takes the request; the bound is for a
    // kernel that does not.
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_nl kernel = {};
    kernel.nl_family = AF_NETLINK;
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_seq = 1;
    request.body.sdiag_protocol = IPPROTO_TCP;
    ssize_t length = -1;
    if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<sockaddr *>(&kernel),
                 sizeof kernel) == ssize_t(sizeof request)) {
        do
            length = ::recv(fd, answer, size, 0);
        while (length < 0 && errno == EINTR);
    }
    ::close(fd);
    return length;
}

// The error the kernel answered with (0 for none), or 1 when the answer is
// no netlink message.
int diagError(const nlmsghdr *message, ssize_t length)
{
    if (length < ssize_t(sizeof(nlmsghdr)) || !NLMSG_OK(message, size_t(length)))
        return 1;
    if (message->nlmsg_type != NLMSG_ERROR)
        return 0;
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
        return 1;
    return -static_cast<const nlmsgerr *>(NLMSG_DATA(message))->error;
}

// Whether the kernel's socket diagnostics answer for TCP sockets of the
// family: a listing that matches no state, which ends at once where they do.
bool diagAnswers(int family)
{
    static std::atomic<int> known[2] = {-1, -1};
    std::atomic<int> &answers = known[family == AF_INET ? 0 : 1];
    if (answers.load() < 0) {
        DiagRequest request = {};
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.body.sdiag_family = quint8(family);
        request.body.idiag_states = 0;
        alignas(nlmsghdr) char answer[1024];
        const ssize_t length = askDiag(request, answer, sizeof answer);
        const auto *message = reinterpret_cast<const nlmsghdr *>(answer);
        answers = diagError(message, length) == 0 && message->nlmsg_type == NLMSG_DONE ? 1 : 0;
    }
    return answers.load() == 1;
}

// The kernel's account of the one TCP socket whose own end is own:ownPort
// and whose far end is far:farPort, as ss asks for it; nothing when the
// kernel cannot be asked.
std::optional<Peer> diagPeer(int family, const QHostAddress &own, quint16 ownPort,
                             const QHostAddress &far, quint16 farPort)
{
    DiagRequest request = {};
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.body.sdiag_family = quint8(family);
    request.body.idiag_states = ~0u;
    request.body.id.idiag_sport = htons(ownPort);
    request.body.id.idiag_dport = htons(farPort);
    diagAddress(own, family, request.body.id.idiag_src);
    diagAddress(far, family, request.body.id.idiag_dst);
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    alignas(nlmsghdr) char answer[1024];
    const ssize_t length = askDiag(request, answer, sizeof answer);
    const auto *message = reinterpret_cast<const nlmsghdr *>(answer);
    const int error = diagError(message, length);
    if (error == ENOENT && diagAnswers(family))
        return Peer{};
    if (error != 0 || message->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
        message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return std::nullopt;
    const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(message));
    // A lookup that finds no connected socket falls back on a listening one.
    if (found->id.idiag_sport != request.body.id.idiag_sport ||
        found->id.idiag_dport != request.body.id.idiag_dport || found->idiag_state == TCP_LISTEN)
        return Peer{};
    Peer peer;
    peer.uid = found->idiag_uid;
    peer.inode = found->idiag_inode;
    peer.found = peer.inode != 0;
    peer.orphaned = peer.inode == 0;
    return peer;
}

// The peer's socket in one family: the kernel's answer, else (or when
// told to) the row of the family's table.
Peer familyPeer(int family, const QHostAddress &own, quint16 ownPort, const QHostAddress &far,
                quint16 farPort, bool askKernel)
{
    if (askKernel) {
        if (const std::optional<Peer> answer = diagPeer(family, own, ownPort, far, farPort))
            return *answer;
    }
    return findRow(family == AF_INET ? QStringLiteral("/proc/net/tcp")
                                     : QStringLiteral("/proc/net/tcp6"),
                   tableAddress(own, ownPort), tableAddress(far, farPort));
}

QHostAddress mappedAddress(quint32 v4)
{
    Q_IPV6ADDR v6 = {};
    v6.c[10] = 0xff;
    v6.c[11] = 0xff;
    qToBigEndian(v4, &v6.c[12]);
    return QHostAddress(v6);
}

Peer lookUp(const Ends &ends, bool askKernel)
{
    if (ends.peerPort == 0)
        return {};
    // The peer's socket: its own end is the peer's address. An IPv4 peer,
    // whether the listener sees it as IPv4 or IPv4-mapped, has an IPv4
    // socket or an IPv6 one on the mapped address (it connected to
    // ::ffff:127.0.0.1): the kernel knows both by the IPv4 ends, its tables
    // keep the second among the IPv6 rows.
    bool peerV4 = false;
    bool localV4 = false;
    const quint32 peer = ends.peer.toIPv4Address(&peerV4);
    const quint32 local = ends.local.toIPv4Address(&localV4);
    if (peerV4 && localV4) {
        const Peer row = familyPeer(AF_INET, QHostAddress(peer), ends.peerPort, QHostAddress(local),
                                    ends.localPort, askKernel);
        if (row.found || row.orphaned)
            return row;
        return familyPeer(AF_INET6, mappedAddress(peer), ends.peerPort, mappedAddress(local),
                          ends.localPort, askKernel);
    }
    return familyPeer(AF_INET6, ends.peer, ends.peerPort, ends.local, ends.localPort, askKernel);
}

} // namespace

Peer loopbackPeer(const Ends &ends)
{
    return lookUp(ends, true);
}

Peer tablePeer(const Ends &ends)
{
    return lookUp(ends, false);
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

int endDescriptor(qint64 pid)
{
    if (pid <= 0)
        return -1;
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    return -1;
#endif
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

Peer tablePeer(const Ends &)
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

int endDescriptor(qint64)
{
    return -1;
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
