#include "controller/pingmanager.h"

#include "connection/cbeplugin.h"
#include "connection/connectionbackendthreadprivate.h"

#include <QTimerEvent>

#include <atomic>

namespace {

// The Monitor's default until it loads its options.
std::atomic<int> s_pingTimeout{120};

} // namespace

PingManager::PingManager(ConnectionBackEndThreadPrivate *writer, bool http)
    : QObject(writer)
    , m_writer(writer)
    , m_http(http)
{}

PingManager::~PingManager()
{
    if (m_timer)
        killTimer(m_timer);
}

void PingManager::setPingTimeout(int seconds)
{
    s_pingTimeout.store(seconds);
}

int PingManager::pingTimeout()
{
    return s_pingTimeout.load();
}

QByteArray PingManager::pingBytes(bool http)
{
    if (http)
        return QByteArrayLiteral("ping\n");
    // Payload length 0 and uncompressed length 0, big-endian, then the type.
    QByteArray frame(9, '\0');
    frame[8] = char(CBEPlugin::Ping);
    return frame;
}

void PingManager::restartPing()
{
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    const int period = m_http ? m_httpPeriod : pingTimeout();
    if (period < 1) {
        emit logComment(QStringLiteral("PingManager: timeout is 0, disable ping!"), false);
        return;
    }
    const int msec = period * 1000;
    emit logComment(QStringLiteral("PingManager: Restart Ping, timeout=%1").arg(msec), false);
    m_timer = startTimer(msec, Qt::CoarseTimer);
}

void PingManager::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer || m_timer == 0) {
        QObject::timerEvent(event);
        return;
    }
    emit logComment(QStringLiteral("PingManager: timed out, send ping and restart !"), true);
    killTimer(m_timer);
    m_timer = 0;
    if (!m_http && m_writer && !m_writer->plugin()) {
        // Without framing the runtime reads plain lines: a binary frame would
        // land in the middle of its next message.
        emit logComment(QStringLiteral("PingManager: connection is not framed, no ping sent"),
                        false);
    } else if (m_writer) {
        // Written raw: a ping is never compressed.
        m_writer->writeRawData(pingBytes(m_http), CBEPlugin::Ping);
    }
    restartPing();
}
