#include "connection/cbesocket.h"

#include "connection/cbesocketthread.h"
#include "connection/cbesocketthreadprivate.h"
#include "connection/connection.h"
#include "connection/connectionhost.h"
#include "connection/connectionlimits.h"
#include "connection/frontendid.h"

#include "common/logmessage.h"
#include "platform/socketowner.h"

#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace {

std::atomic<int> s_helloTimeout{ConnectionLimits::HelloTimeoutMs};

// The back ends still waiting for their hello, oldest first.
QMutex s_awaitingMutex;
std::list<CBESocket *> s_awaiting;

} // namespace

CBESocket::CBESocket(Connection *connection, qintptr socketDescriptor)
    : ConnectionBackEnd(connection)
    , m_socketDescriptor(socketDescriptor)
{
    QMutexLocker lock(&s_awaitingMutex);
    s_awaiting.push_back(this);
}

CBESocket::~CBESocket()
{
    // The thread must be gone before the count is settled for good.
    deleteThread();
    leaveAwaitingHello();
}

int CBESocket::awaitingHelloCount()
{
    QMutexLocker lock(&s_awaitingMutex);
    return int(s_awaiting.size());
}

void CBESocket::setHelloTimeout(int msec)
{
    s_helloTimeout.store(msec);
}

int CBESocket::helloTimeout()
{
    return s_helloTimeout.load();
}

void CBESocket::leaveAwaitingHello()
{
    QMutexLocker lock(&s_awaitingMutex);
    if (m_awaitingHello.exchange(false))
        s_awaiting.remove(this);
}

void CBESocket::evictOldestSilent()
{
    CBESocket *oldest = nullptr;
    {
        QMutexLocker lock(&s_awaitingMutex);
        if (int(s_awaiting.size()) < ConnectionLimits::MaxAwaitingHello)
            return;
        oldest = s_awaiting.front();
        s_awaiting.pop_front();
        oldest->m_awaitingHello = false;
        oldest->m_evicted = true;
    }
    // Back ends are deleted on the GUI thread, where this runs: the oldest
    // still exists. Its worker thread ends it, also when it has not yet
    // connected to this signal (it looks at the flag when it starts).
    emit oldest->evict(evictionReason());
}

QString CBESocket::evictionReason()
{
    return tr("The runtime system sent no hello while %1 connections waited for theirs: the "
              "oldest is closed to make room for a newer one.")
        .arg(ConnectionLimits::MaxAwaitingHello);
}

Connection *CBESocket::createConnection(qintptr socketDescriptor)
{
    // Silent peers must not pile up threads, nor keep real runtimes out:
    // beyond the bound the oldest silent one goes. Applications already
    // running are not limited.
    evictOldestSilent();
    auto *connection = new Connection;
    auto *backEnd = new CBESocket(connection, socketDescriptor);
    auto *thread = new CBESocketThread(backEnd, socketDescriptor);
    backEnd->setThread(thread);
    connect(thread, &ConnectionBackEndThread::privateReady, backEnd,
            &ConnectionBackEnd::threadStarted);
    thread->start(QThread::LowestPriority);
    connection->setBackEnd(backEnd);
    return connection;
}

void CBESocket::setSocketInfo(const QString &localAddressText, const QUrl &peerUrl,
                              const Addresses &addresses)
{
    QMutexLocker lock(&m_infoMutex);
    m_localAddressText = localAddressText;
    m_peerUrl = peerUrl;
    m_addresses = addresses;
}

CBESocket::Addresses CBESocket::addresses() const
{
    QMutexLocker lock(&m_infoMutex);
    return m_addresses;
}

QString CBESocket::clientAddress()
{
    QMutexLocker lock(&m_infoMutex);
    return m_localAddressText;
}

QUrl CBESocket::url()
{
    QMutexLocker lock(&m_infoMutex);
    return m_peerUrl;
}

bool CBESocket::endsWithRuntimeStop()
{
    return true;
}

void CBESocket::stop()
{
    emit closeSocket();
}

bool CBESocket::isLoopbackAddress(const QHostAddress &address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).isLoopback() : address.isLoopback();
}

bool CBESocket::isOwnAccount(const Addresses &a, QString *why)
{
    const QString peer = QStringLiteral("%1:%2").arg(a.peerAddress.toString()).arg(a.peerPort);
    const SocketOwner::Peer owner =
        SocketOwner::loopbackPeer({a.peerAddress, a.peerPort, a.localAddress, a.localPort});
    if (!owner.found && !owner.orphaned) {
        *why =
            QStringLiteral("Runtime at %1: the system does not tell whose process it is").arg(peer);
        return false;
    }
    // A peer that closed its end leaves a row that no process holds, and the
    // system shows root as its user whoever made it.
    if (owner.orphaned) {
        *why = QStringLiteral("Runtime at %1 closed its end before its account could be told: the "
                              "system no longer tells whose process it was")
                   .arg(peer);
        return false;
    }
    if (owner.uid == SocketOwner::currentUser())
        return true;
    const QString name = SocketOwner::userName(owner.uid);
    *why = QStringLiteral("Runtime at %1 is a process of user %2 (uid %3), not of this account")
               .arg(peer, name.isEmpty() ? QStringLiteral("?") : name)
               .arg(owner.uid);
    return false;
}

// Mode 0 is meant for this account's runtimes: a runtime admitted may run
// programs as the user, so any other (from another host, or another user's
// process on this one) without the key is asked about as at mode 1, and
// refused where no box can be shown. A host the user allowed for good
// answers for that host only: another account's process on this machine is
// asked about every time.
bool CBESocket::askAtModeZero(const Addresses &a, const QString &why, bool otherHost)
{
    ConnectionHost *host = ConnectionHost::instance();
    const QString peer = a.peerAddress.toString();
    connection()->writeLogBE(true, true,
                             QStringLiteral("%1: authentication mode 0 admits runtimes of this "
                                            "account only; asking as at mode 1")
                                 .arg(why));
    const RuntimeAdmission admission =
        host->askAuthorization(a.localAddress, a.peerAddress, a.peerName, false, false, otherHost);
    QString outcome;
    switch (admission) {
    case RuntimeAdmission::ByUser:
        outcome = QStringLiteral("admitted by the user");
        break;
    case RuntimeAdmission::ByStoredEntry:
        outcome = QStringLiteral("admitted without a question: the user allowed this host for "
                                 "good (known hosts)");
        break;
    case RuntimeAdmission::WithoutAsking:
        outcome = QStringLiteral("admitted without a question (error boxes are off)");
        break;
    case RuntimeAdmission::Refused:
        outcome = QStringLiteral("refused");
        if (host->errorBoxesOff())
            outcome += QStringLiteral(" (error boxes are off: nobody can be asked)");
        break;
    }
    connection()->writeLogBE(
        true, true, QStringLiteral("Runtime at %1: authentication mode 0, %2").arg(peer, outcome));
    return admission != RuntimeAdmission::Refused;
}

bool CBESocket::isConnectionAllowed(const QString &key)
{
    ConnectionHost *host = ConnectionHost::instance();
    const int level = host->securityLevel();
    connection()->writeDebugRecord(
        QStringLiteral("Start of isConnectionAllowed, securityLevel is %1").arg(level));
    const Addresses a = addresses();
    switch (level) {
    case 0: {
        // The key: a runtime this mox started, as a terminal's remote one.
        if (key == frontEndId())
            return true;
        if (!isLoopbackAddress(a.peerAddress))
            return askAtModeZero(
                a, QStringLiteral("Runtime at %1: another host").arg(a.peerAddress.toString()),
                true);
        QString why;
        return isOwnAccount(a, &why) || askAtModeZero(a, why, false);
    }
    case 1:
        return host->askAuthorization(a.localAddress, a.peerAddress, a.peerName, false, true,
                                      true) != RuntimeAdmission::Refused;
    case 2: {
        if (key == frontEndId())
            return true;
        connection()->writeDebugRecord(QStringLiteral("Before askAuthorization"));
        const bool allowed = host->askAuthorization(a.localAddress, a.peerAddress, a.peerName, true,
                                                    true, true) != RuntimeAdmission::Refused;
        connection()->writeDebugRecord(QStringLiteral("After askAuthorization"));
        return allowed;
    }
    case 3:
        return key == frontEndId();
    default:
        return false;
    }
}
