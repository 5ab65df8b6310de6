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

void CBEPLVPlugin::PLVDataRead()
{
    PLVConnection *relay = m_relay.load();
    QTcpSocket *socket = relay ? relay->getPLVSocket() : nullptr;
    if (!socket)
        return;
    while (socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(ReadSize);
        if (chunk.isEmpty())
            break;
        m_threadPrivate->writeRawData(chunk, RawLine);
    }
}
