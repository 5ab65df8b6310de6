// The Monitor's listener for runtimes: listening modes, the port probe with
// its fall-back, and the AUTO mode's return to the loopback address.
#include "exe-monitor/monitor.h"

#include <QDir>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int highestPort = 65534;

bool isAnyAddress(const QHostAddress &address)
{
    return address == QHostAddress(QHostAddress::Any) ||
           address == QHostAddress(QHostAddress::AnyIPv6) ||
           address == QHostAddress(QHostAddress::AnyIPv4);
}

// A machine without IPv6 cannot bind the dual-stack address on any port: that
// address is left out of the probe. Any other failure moves on to the next
// port (a taken one, or one below the ports an ordinary user may bind).
bool unusableAddress(const QHostAddress &address, QAbstractSocket::SocketError error)
{
    return address.protocol() != QAbstractSocket::IPv4Protocol &&
           (error == QAbstractSocket::UnsupportedSocketOperationError ||
            error == QAbstractSocket::SocketAddressNotAvailableError);
}

// The probe's bind: a socket bound, not listening. A listener there, closed
// again at once, would take a runtime's connection that came meanwhile and
// drop it. It may share the port with connections that wait out their close
// (an ended mox's, for a minute), as the listener itself may; a listener
// there still makes the port taken. True when the port will do for the
// address.
bool probe(const QHostAddress &address, int port)
{
    QTcpSocket socket;
    // Without a proxy of its own the bind asks for one (an empty host), and
    // the one the environment or the options name cannot bind here.
    socket.setProxy(QNetworkProxy::NoProxy);
    return socket.bind(address, quint16(port), QAbstractSocket::ReuseAddressHint) ||
           unusableAddress(address, socket.error());
}

} // namespace

bool Monitor::listenerOnAnyAddress() const
{
    return m_Server.isListening() && isAnyAddress(m_Server.serverAddress());
}

bool Monitor::startListening(int port, bool anyAddress, bool strict)
{
    if (m_ListeningMode == NONE) {
        m_Port = -1;
        m_Server.close();
        return true;
    }
    const bool wantAny = m_ListeningMode == ANY || (m_ListeningMode == AUTO && anyAddress);

    if (port == m_Port && m_Server.isListening()) {
        const QHostAddress bound = m_Server.serverAddress();
        if (wantAny && isAnyAddress(bound))
            return true;
        if (!wantAny && bound.isLoopback())
            return true;
        displayTrayMessage(tr("Network listening mode change"),
                           wantAny ? tr("Any network address will be listened.")
                                   : tr("Only the local address will be listened."));
    }

    m_Port = port;
    if (m_Server.isListening())
        m_Server.close();

    const auto giveUp = [this] {
        m_Port = -1;
        return false;
    };
    // A port taken on any of the addresses moves the port for all of them.
    for (const QHostAddress &address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::Any),
          QHostAddress(QHostAddress::AnyIPv4)}) {
        while (!probe(address, m_Port)) {
            if (strict || ++m_Port > highestPort)
                return giveUp();
        }
    }

    const QHostAddress address(wantAny ? QHostAddress::AnyIPv4 : QHostAddress::LocalHost);
    while (!m_Server.listen(address, quint16(m_Port))) {
        if (strict || ++m_Port > highestPort)
            return giveUp();
    }
    m_Port = m_Server.serverPort();
    m_Server.makeNotInheritable();
    return true;
}

void Monitor::listenOnEveryAddress()
{
    if (m_ListenTimer) {
        killTimer(m_ListenTimer);
        m_ListenTimer = 0;
    }
    startListening(m_Port, true, false);
}

bool Monitor::setListeningMode(const QString &name)
{
    if (name.contains(QLatin1String("NONE"), Qt::CaseInsensitive))
        m_ListeningMode = NONE;
    else if (name.contains(QLatin1String("ANY"), Qt::CaseInsensitive))
        m_ListeningMode = ANY;
    else if (name.contains(QLatin1String("LOCAL"), Qt::CaseInsensitive))
        m_ListeningMode = LOOPBACK;
    else
        m_ListeningMode = AUTO;
    if (!m_Server.isListening())
        return false;
    return startListening(m_Port, false, false);
}

QString Monitor::listeningModeName() const
{
    static const char *const names[] = {"NONE", "ANY", "LOCAL", "AUTO"};
    return QLatin1String(names[qBound(0, m_ListeningMode, 3)]);
}

QString Monitor::tempPath()
{
    if (m_TempPath.isEmpty()) {
        const QString tmp =
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QLatin1String("/tmp"));
        m_TempPath = QDir::cleanPath(tmp + QLatin1Char('/') + QString::number(m_Port));
    }
    return m_TempPath;
}

void Monitor::startCoarseTimer(int &id, int msec)
{
    if (id)
        killTimer(id);
    // A timer refuses a negative time, and what it paces would stop for good.
    id = startTimer(std::max(msec, 0), Qt::CoarseTimer);
}

void Monitor::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == m_ReplayTimer) {
        killTimer(m_ReplayTimer);
        m_ReplayTimer = 0;
        replayStep();
    } else if (id == m_ListenTimer) {
        killTimer(m_ListenTimer);
        m_ListenTimer = 0;
        startListening(m_Port, false, false);
    } else if (id == m_IdleTimer) {
        killTimer(m_IdleTimer);
        m_IdleTimer = 0;
        checkIdle();
    } else {
        QObject::timerEvent(event);
    }
}
