/*
 * Passes bytes unchanged between runtime and viewer. mayTakeMore() pauses the runtime side when
 * too much waits for the viewer, and viewerTookBytes() resumes it.
 */
#include "connection/cbeplvplugin.h"

#include "connection/cfescr.h"
#include "connection/connectionbackendthreadprivate.h"

#include <QTcpSocket>

CBEPLVPlugin::CBEPLVPlugin(ConnectionBackEndThreadPrivate *threadPrivate)
    : CBEPlugin(threadPrivate)
{}

void CBEPLVPlugin::dataRead(const QByteArray &bytes)
{
    if (PLVConnection *relay = m_relay.load())
        relay->comingData(bytes);
}

void CBEPLVPlugin::writeData(const QByteArray &bytes, MsgType msgType)
{
    m_threadPrivate->writeRawData(bytes, msgType);
}

qint64 CBEPLVPlugin::unwrittenBytes() const
{
    // Without a relay or socket the count is 0, which never pauses reading.
    PLVConnection *relay = m_relay.load();
    QTcpSocket *socket = relay ? relay->getPLVSocket() : nullptr;
    return socket ? socket->bytesToWrite() : 0;
}

bool CBEPLVPlugin::mayTakeMore()
{
    // A viewer that reads slowly must not make this program hold what the
    // runtime sends meanwhile.
    if (unwrittenBytes() <= MaxUnwrittenBytes)
        return true;
    m_paused = true;
    return false;
}

void CBEPLVPlugin::viewerTookBytes()
{
    // Exactly 262144 waiting bytes are enough to resume; 262145 keep the pause.
    if (!m_paused || unwrittenBytes() > MaxUnwrittenBytes)
        return;
    // Cleared first, so that a pause set again during resumeReading() is not lost.
    m_paused = false;
    m_threadPrivate->resumeReading();
}

void CBEPLVPlugin::PLVDataRead()
{
    PLVConnection *relay = m_relay.load();
    QTcpSocket *socket = relay ? relay->getPLVSocket() : nullptr;
    if (!socket)
        return;
    while (socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(ReadSize);
        // A failed read would otherwise repeat endlessly while bytes remain.
        if (chunk.isEmpty())
            break;
        m_threadPrivate->writeRawData(chunk, RawLine);
    }
}
