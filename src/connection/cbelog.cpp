/*
 * Stands in for a transport when a session log is replayed: there is no socket and no worker
 * thread, writes do nothing, and stop() sets a flag and then reports the end through the event
 * loop.
 */
#include "connection/cbelog.h"

#include <QTimer>

CBELogThreadPrivate::CBELogThreadPrivate(CBELog *log)
    : ConnectionBackEndThreadPrivate(nullptr)
    , m_log(log)
{}

void CBELogThreadPrivate::start() {}

void CBELogThreadPrivate::writeToPeer(const QByteArray &, int) {}

void CBELogThreadPrivate::helloMessageParsed() {}

void CBELogThreadPrivate::keepConnectionAlive() {}

CBELog::CBELog(Connection *connection)
    : ConnectionBackEnd(connection)
    , m_private(std::make_unique<CBELogThreadPrivate>(this))
{}

CBELog::~CBELog() = default;

QString CBELog::clientAddress()
{
    return QStringLiteral("<log>");
}

QUrl CBELog::url()
{
    return QUrl();
}

ConnectionBackEndThreadPrivate *CBELog::threadPrivate()
{
    return m_private.get();
}

bool CBELog::isConnectionAllowed(const QString &)
{
    return true;
}

bool CBELog::isThreadFinished()
{
    return m_finished;
}

bool CBELog::endsWithRuntimeStop()
{
    return true;
}

bool CBELog::isHttp()
{
    return false;
}

bool CBELog::isProcessing()
{
    return false;
}

void CBELog::setProcessing(bool) {}

void CBELog::stop()
{
    // Set before the signal is queued, so a slot of comThreadFinished that asks isThreadFinished()
    // already gets true.
    m_finished = true;
    // The caller must not see the connection torn down under it.
    QTimer::singleShot(0, this, &ConnectionBackEnd::comThreadFinished);
}
