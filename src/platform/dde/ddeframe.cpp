#include "ddeframe.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace DdeFrame {

namespace {

void putNumber(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

bool takeNumber(const QByteArray &in, qsizetype &at, quint32 *value)
{
    if (in.size() - at < 4)
        return false;
    *value = qFromBigEndian<quint32>(in.constData() + at);
    at += 4;
    return true;
}

bool takeBytes(const QByteArray &in, qsizetype &at, QByteArray *value)
{
    quint32 size = 0;
    if (!takeNumber(in, at, &size) || quint64(in.size() - at) < size)
        return false;
    *value = in.mid(at, qsizetype(size));
    at += qsizetype(size);
    return true;
}

} // namespace

QByteArray encode(const Frame &frame)
{
    QByteArray body;
    putNumber(body, frame.sequence);
    putNumber(body, frame.type);
    putNumber(body, frame.format);
    const QByteArray item = frame.item.toUtf8();
    putNumber(body, quint32(item.size()));
    body += item;
    putNumber(body, quint32(frame.data.size()));
    body += frame.data;
    QByteArray out;
    putNumber(out, quint32(body.size()));
    return out + body;
}

int decode(QByteArray &buffer, Frame *frame)
{
    if (buffer.size() < 4)
        return 0;
    const quint32 size = qFromBigEndian<quint32>(buffer.constData());
    if (size > quint32(MaxFrame))
        return -1;
    if (quint64(buffer.size() - 4) < size)
        return 0;
    const QByteArray body = buffer.mid(4, qsizetype(size));
    buffer.remove(0, 4 + qsizetype(size));
    qsizetype at = 0;
    QByteArray item;
    if (!takeNumber(body, at, &frame->sequence) || !takeNumber(body, at, &frame->type) ||
        !takeNumber(body, at, &frame->format) || !takeBytes(body, at, &item) ||
        !takeBytes(body, at, &frame->data) || at != body.size())
        return -1;
    frame->item = QString::fromUtf8(item);
    return 1;
}

QByteArray socketFolder()
{
    static const QByteArray folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return QFile::encodeName(runtime);
        static QTemporaryDir privateFolder(QDir::tempPath() + QStringLiteral("/mox-dde-XXXXXX"));
        if (!privateFolder.isValid()) {
            qWarning("Cannot make a private folder for DDE conversations: %s",
                     qPrintable(privateFolder.errorString()));
            return QByteArray();
        }
        qWarning("No private runtime folder: DDE conversations go through %s, where no other "
                 "program finds them.",
                 qPrintable(privateFolder.path()));
        return QFile::encodeName(privateFolder.path());
    }();
    return folder;
}

QByteArray socketPath(const QString &application)
{
    QByteArray name;
    for (const char c : application.toLower().toUtf8()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            name += c;
        else
            name += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
    const QByteArray folder = socketFolder();
    const QByteArray path = folder + "/dde-" + name;
    if (folder.isEmpty() || size_t(path.size()) >= sizeof(sockaddr_un::sun_path))
        return QByteArray();
    return path;
}

int connectLocal(const QByteArray &path)
{
    if (path.isEmpty())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path, path.constData(), size_t(path.size()));
    // A local connection is made at once, or not now: a full queue gives
    // EAGAIN, where a blocking socket would wait for the server to take one.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int sendBytes(int socket, QByteArray &outgoing, const QDeadlineTimer &deadline)
{
    qsizetype done = 0;
    int result = 1;
    while (done < outgoing.size()) {
        const ssize_t sent = ::send(socket, outgoing.constData() + done,
                                    size_t(outgoing.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            done += sent;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            result = -1;
            break;
        }
        pollfd entry{socket, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR) {
            result = -1;
            break;
        }
        if (ready == 0) {
            result = 0;
            break;
        }
    }
    outgoing.remove(0, done);
    return result;
}

bool sendFrame(int socket, const Frame &frame, int milliseconds)
{
    QByteArray bytes = encode(frame);
    return sendBytes(socket, bytes, QDeadlineTimer(qMax(0, milliseconds))) == 1;
}

int readFrame(int socket, QByteArray &pending, Frame *frame, int milliseconds)
{
    QDeadlineTimer deadline(qMax(0, milliseconds));
    for (;;) {
        const int decoded = decode(pending, frame);
        if (decoded != 0)
            return decoded;
        pollfd entry{socket, POLLIN, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return -1;
        if (ready == 0)
            return 0;
        char chunk[65536];
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return -1;
        pending.append(chunk, qsizetype(got));
    }
}

void closeLocal(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

} // namespace DdeFrame
