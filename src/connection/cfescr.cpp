#include "connection/cfescr.h"

#include "connection/cbeplvplugin.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/plvmanager.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QThread>

#include <utility>

namespace {

constexpr LogMessage::MessageLevel relayLevel = LogMessage::MessageLevel(20);

} // namespace

PLVConnection::PLVConnection(int port, CFEScr *frontEnd)
    : m_socket(new QTcpSocket)
    , m_frontEnd(frontEnd)
    , m_threadPrivate(frontEnd->threadPrivate())
{
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_runtimeEnded = frontEnd->runtimeGone();
    // The runtime's end and the socket's progress are handled where the
    // socket lives: the back end's thread once the relay runs.
    if (m_threadPrivate)
        connect(m_threadPrivate, &ConnectionBackEndThreadPrivate::connectionEnded, this,
                &PLVConnection::MZTSocketClosed, Qt::DirectConnection);
    connect(this, &PLVConnection::everythingTransmitted, frontEnd, &CFEScr::onEndConnection,
            Qt::QueuedConnection);
    connect(m_socket, &QTcpSocket::connected, this, &PLVConnection::connected);
    connect(m_socket, &QTcpSocket::disconnected, this, &PLVConnection::disconnected,
            Qt::QueuedConnection);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &PLVConnection::bytesWritten,
            Qt::DirectConnection);
    // A viewer that cannot be reached is as good as closed.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (!m_transmitting.load())
            m_frontEnd->viewerDisconnected();
    });
    frontEnd->writeLog(relayLevel,
                       QStringLiteral("Connect a new socket to the viewer (port=%1)").arg(port));
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port),
                            QIODevice::ReadWrite);
}

PLVConnection::~PLVConnection()
{
    QMutexLocker lock(&m_socketMutex);
    // Never moved, or its thread is gone: nobody else can reach it now.
    if (m_socket) {
        m_socket->disconnect(this);
        if (m_socket->thread() == thread() || !m_socket->thread()->isRunning())
            delete m_socket;
        else
            m_socket->deleteLater();
    }
}

QTcpSocket *PLVConnection::getPLVSocket() const
{
    QMutexLocker lock(&m_socketMutex);
    return m_socket;
}

void PLVConnection::deleteSocket()
{
    QTcpSocket *socket;
    {
        QMutexLocker lock(&m_socketMutex);
        // Never moved here: the destructor deletes it on its own thread.
        if (!m_socket || m_socket->thread() != QThread::currentThread())
            return;
        socket = std::exchange(m_socket, nullptr);
    }
    socket->disconnect(this);
    socket->flush();
    socket->close();
    delete socket;
    // The viewer side is done too, whether or not it said so.
    QMetaObject::invokeMethod(m_frontEnd, &CFEScr::viewerDisconnected, Qt::QueuedConnection);
}

void PLVConnection::connected()
{
    m_frontEnd->writeLog(relayLevel,
                         QStringLiteral("Socket connected to the viewer, start transmitting..."));
    m_transmitting = true;
    disconnect(m_socket, &QTcpSocket::connected, this, &PLVConnection::connected);
    // Every piece of the report is flushed as it comes: none waits for the
    // viewer's delayed ACK of the one before.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *plugin =
        m_threadPrivate ? dynamic_cast<CBEPLVPlugin *>(m_threadPrivate->plugin()) : nullptr;
    if (m_threadPrivate && plugin) {
        m_plugin = plugin;
        m_socket->moveToThread(m_threadPrivate->thread());
        connect(m_socket, &QTcpSocket::readyRead, plugin, &CBEPLVPlugin::PLVDataRead,
                Qt::DirectConnection);
    }
    // The back end passes the runtime's bytes on from now, those it held first.
    emit m_frontEnd->connection()->helloMessageParsed();
    // The runtime may have gone before the viewer was reached.
    if (m_runtimeEnded.load())
        QMetaObject::invokeMethod(
            m_socket, [this] { bytesWritten(0); }, Qt::QueuedConnection);
}

// From the back end's thread: the records are written on the GUI thread, in
// order. One call takes all that piled up meanwhile, so a stream of chunks
// does not wake the GUI thread once per chunk.
void PLVConnection::logLater(const QString &text)
{
    {
        QMutexLocker lock(&m_logMutex);
        m_pendingLog.append(text);
        if (m_pendingLog.size() > 1)
            return;
    }
    QMetaObject::invokeMethod(
        m_frontEnd, [this] { writePendingLog(); }, Qt::QueuedConnection);
}

void PLVConnection::writePendingLog()
{
    QStringList texts;
    {
        QMutexLocker lock(&m_logMutex);
        texts.swap(m_pendingLog);
    }
    for (const QString &text : std::as_const(texts))
        m_frontEnd->writeLog(relayLevel, text);
}

void PLVConnection::writeToViewer(const QByteArray &bytes)
{
    QTcpSocket *socket = getPLVSocket();
    if (socket) {
        logLater(QStringLiteral("Incoming Data (size = %1)").arg(bytes.size()));
        socket->write(bytes);
        socket->flush();
    } else {
        logLater(QStringLiteral("Incoming Data (size = %1) - But PLV connection is "
                                "already dead: ignore...")
                     .arg(bytes.size()));
    }
}

void PLVConnection::incomingData(QByteArray bytes)
{
    writeToViewer(bytes);
}

void PLVConnection::comingData(QByteArray bytes)
{
    writeToViewer(bytes);
}

void PLVConnection::disconnected()
{
    m_frontEnd->viewerDisconnected();
}

void PLVConnection::MZTSocketClosed()
{
    m_runtimeEnded = true;
    if (m_transmitting.load())
        bytesWritten(0);
}

void PLVConnection::bytesWritten(qint64)
{
    if (m_plugin)
        m_plugin->viewerTookBytes();
    if (!m_runtimeEnded.load())
        return;
    QTcpSocket *socket = getPLVSocket();
    if (!socket || socket->bytesToWrite() > 0 || m_everythingSent.exchange(true))
        return;
    logLater(QStringLiteral("All data have been written to the viewer..."));
    emit everythingTransmitted();
}

CFEScr::CFEScr(Connection *connection)
    : ConnectionFrontEnd(connection)
{}

CFEScr::~CFEScr()
{
    delete m_relay;
}

void CFEScr::install()
{
    registerFactory(ReportViewer, [](Connection *connection) {
        auto *frontEnd = new CFEScr(connection);
        frontEnd->setParent(connection->parent());
        return frontEnd;
    });
}

void CFEScr::createPlugin(ConnectionBackEndThreadPrivate *) {}

void CFEScr::processHello(const QString &)
{
    // Made here on the GUI thread, before the back end's thread asks for it.
    PLVManager::instance();
    emit frontEndReady();
}

void CFEScr::connectToBackEnd()
{
    ConnectionBackEnd *backEnd = connection()->backEnd();
    if (!backEnd)
        return;
    connect(this, &ConnectionFrontEnd::sendData, backEnd, &ConnectionBackEnd::sendData);
    connect(this, &ConnectionFrontEnd::stopBackEnd, backEnd, &ConnectionBackEnd::stopBackEnd);
}

bool CFEScr::isProcessing()
{
    return false;
}

void CFEScr::incomingData(const QByteArray &) {}

void CFEScr::createThreadedObjects(ConnectionBackEndThreadPrivate *threadPrivate)
{
    m_threadPrivate = threadPrivate;
    PLVManager *manager = PLVManager::instance();
    connect(manager, &PLVManager::PLVStarted, this, &CFEScr::PLVStarted, Qt::QueuedConnection);
    connect(manager, &PLVManager::PLVFailsToStart, this, &CFEScr::PLVFailsToStart,
            Qt::QueuedConnection);
    connect(this, &CFEScr::needPLV, manager, &PLVManager::startPLV, Qt::QueuedConnection);
    // The runtime may finish its stream before the viewer is reached.
    connect(
        threadPrivate, &ConnectionBackEndThreadPrivate::connectionEnded, this,
        [this] { m_runtimeGone = true; }, Qt::DirectConnection);
    threadPrivate->setPlugin(new CBEPLVPlugin(threadPrivate));
    threadPrivate->limitReadBuffer(CBEPLVPlugin::RuntimeReadBufferBytes);
    emit needPLV();
}

void CFEScr::PLVStarted(int port)
{
    if (m_relay)
        return;
    disconnect(PLVManager::instance(), &PLVManager::PLVStarted, this, &CFEScr::PLVStarted);
    writeLog(relayLevel, QStringLiteral("Viewer is started, initiate a connection."));
    m_relay = new PLVConnection(port, this);
    if (ConnectionBackEndThreadPrivate *p = threadPrivate()) {
        if (auto *plugin = dynamic_cast<CBEPLVPlugin *>(p->plugin()))
            plugin->setRelay(m_relay);
    }
}

void CFEScr::PLVFailsToStart()
{
    if (m_relay)
        return;
    writeLog(relayLevel, QStringLiteral("Viewer failed to start, abort..."));
    // No viewer will ever close a socket: that side is done.
    m_viewerClosed = true;
    endConnection();
}

void CFEScr::endConnection()
{
    writeLog(relayLevel, QStringLiteral("Connection closed, prepare to stop."));
    ConnectionBackEnd *backEnd = connection()->backEnd();
    if (backEnd && !backEnd->isThreadFinished()) {
        m_waitingForThread = true;
        connect(backEnd, &ConnectionBackEnd::comThreadFinished, this,
                &ConnectionFrontEnd::onComThreadFinished, Qt::UniqueConnection);
        emit stopBackEnd();
        return;
    }
    m_threadDone = true;
    if (m_viewerClosed && !std::exchange(m_deleting, true))
        deleteLater();
}

void CFEScr::comThreadFinished()
{
    m_threadDone = true;
    if (m_viewerClosed && !std::exchange(m_deleting, true))
        deleteLater();
}

void CFEScr::viewerDisconnected()
{
    if (m_viewerClosed) {
        if (m_threadDone && !std::exchange(m_deleting, true))
            deleteLater();
        return;
    }
    writeLog(relayLevel,
             QStringLiteral("Socket with report viewer disconnected, prepare to stop..."));
    if (!m_waitingForThread)
        emit sendData(QByteArrayLiteral("CLOSE\n"), 0);
    m_viewerClosed = true;
    if (m_threadDone) {
        if (!std::exchange(m_deleting, true))
            deleteLater();
    } else {
        endConnection();
    }
}

void CFEScr::deleteThreadedObjects(ConnectionBackEndThreadPrivate *)
{
    if (m_relay)
        m_relay->deleteSocket();
}

void CFEScr::writeLog(LogMessage::MessageLevel level, const QString &text)
{
    connection()->writeLog(LogMessage::ReportViewer, level, text);
}
