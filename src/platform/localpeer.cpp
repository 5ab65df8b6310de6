#include "platform/localpeer.h"

#include "platform/runtimefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A message larger than this is not the command line of a second start.
constexpr quint32 maximumMessageSize = 16 * 1024 * 1024;
const QByteArray ackText = QByteArrayLiteral("ack");

// The user's private runtime folder. Without one, a fresh owner-only folder
// with an unguessable name: instances then cannot find each other, but
// nobody else can have made the socket or the lock in advance, as they could
// under a fixed name in the shared temporary folder.
QString peerFolder(std::unique_ptr<QTemporaryDir> &privateFolder)
{
    QString problem;
    const QString folder = RuntimeFolder::path(&problem);
    if (!folder.isEmpty())
        return folder;
    privateFolder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mox-XXXXXX"));
    if (!privateFolder->isValid()) {
        qWarning("Cannot make a private folder for instance messages: %s",
                 qPrintable(privateFolder->errorString()));
        return QString();
    }
    qWarning("No private runtime folder (%s): instance messages go through %s, where no other "
             "start finds them.",
             qPrintable(problem), qPrintable(privateFolder->path()));
    return privateFolder->path();
}

QString peerBaseName(const QString &identifier)
{
    QByteArray key = identifier.toUtf8();
#ifdef Q_OS_UNIX
    key += '-' + QByteArray::number(uint(::getuid()));
#endif
    return QStringLiteral("mox-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(20));
}

// The name to listen and connect on for the socket name in folder. A
// socket's path has room for 107 bytes; a longer one is reached through a
// descriptor of its folder that this process holds ("/proc/self/fd/N/NAME"),
// so the socket stays in the private folder, under the same rules, however
// long the folder's path.
QString socketAddress(const QString &folder, const QString &name, int *descriptor)
{
    const QString path = folder + QLatin1Char('/') + name;
#ifdef Q_OS_LINUX
    if (size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path))
        return path;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        qWarning("Cannot open %s for instance messages: %s", qPrintable(folder),
                 qPrintable(qt_error_string(errno)));
        return path;
    }
    *descriptor = fd;
    return QStringLiteral("/proc/self/fd/%1/%2").arg(fd).arg(name);
#else
    Q_UNUSED(descriptor);
    return path;
#endif
}

// Whether the process at the other end runs as this user.
bool sameUser(QLocalSocket *socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

LocalPeer::LocalPeer(const QString &identifier, QObject *parent)
    : QObject(parent)
{
    const QString folder = peerFolder(m_PrivateFolder);
    const QString name = peerBaseName(identifier);
    m_ServerName = folder + QLatin1Char('/') + name + QLatin1String(".socket");
    m_Address = socketAddress(folder, name + QLatin1String(".socket"), &m_Folder);
    m_Lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QLatin1String(".lock"));
    // Only a lock whose process is gone is stale, however old it is.
    m_Lock->setStaleLockTime(0);
}

LocalPeer::~LocalPeer()
{
    // The server removes its socket through the folder's descriptor.
    release();
#ifdef Q_OS_UNIX
    if (m_Folder >= 0)
        ::close(m_Folder);
#endif
}

bool LocalPeer::isClient()
{
    if (m_Holder)
        return false;
    if (!m_Lock->tryLock(0))
        return true;
    m_Holder = true;

    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed holder would block listening.
    QLocalServer::removeServer(m_ServerName);
    if (!m_Server->listen(m_Address))
        qWarning("Cannot listen for instance messages on %s: %s", qPrintable(m_ServerName),
                 qPrintable(m_Server->errorString()));
    connect(m_Server, &QLocalServer::newConnection, this, &LocalPeer::receiveConnection);
    return false;
}

bool LocalPeer::sendMessage(const QString &message, int timeout)
{
    if (!isClient())
        return false;

    QLocalSocket socket;
    bool connected = false;
    for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
        if (attempt > 0)
            QThread::msleep(250);
        socket.connectToServer(m_Address, QIODevice::ReadWrite);
        connected = socket.waitForConnected(timeout / 2);
    }
    if (!connected)
        return false;

    const QByteArray bytes = message.toUtf8();
    uchar size[4];
    qToBigEndian(quint32(bytes.size()), size);
    socket.write(reinterpret_cast<const char *>(size), 4);
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeout))
        return false;
    if (!socket.waitForReadyRead(timeout))
        return false;
    while (socket.bytesAvailable() < ackText.size() && socket.waitForReadyRead(timeout)) {
    }
    return socket.read(ackText.size()) == ackText;
}

void LocalPeer::receiveConnection()
{
    while (QLocalSocket *socket = m_Server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Read without blocking the GUI thread: the length, then the bytes.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() < 4)
                return;
            const quint32 size = qFromBigEndian<quint32>(buffer->constData());
            if (size > maximumMessageSize) {
                socket->abort();
                return;
            }
            if (quint32(buffer->size() - 4) < size)
                return;
            const QString message = QString::fromUtf8(buffer->constData() + 4, qsizetype(size));
            buffer->clear();
            if (m_Held)
                m_Waiting.append({socket, message});
            else
                answer(socket, message);
        });
        connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            m_Waiting.removeIf([socket](const auto &waiting) { return waiting.first == socket; });
            socket->deleteLater();
        });
    }
}

void LocalPeer::answer(QLocalSocket *socket, const QString &message)
{
    socket->write(ackText);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
}

void LocalPeer::holdMessages()
{
    m_Held = true;
}

void LocalPeer::serveMessages()
{
    m_Held = false;
    const auto waiting = std::exchange(m_Waiting, {});
    for (const auto &[socket, message] : waiting)
        answer(socket, message);
}

void LocalPeer::release()
{
    m_Held = false;
    m_Waiting.clear();
    // The lock first: a sender that sees its connection close finds it free.
    if (m_Holder)
        m_Lock->unlock();
    m_Holder = false;
    delete m_Server;
    m_Server = nullptr;
}
