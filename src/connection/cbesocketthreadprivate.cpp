/*
 * Takes one TCP connection through two phases on the worker thread. Until the hello is read, a
 * zero timer, readyRead, disconnected and the hello timer compete to settle it. After that, bytes
 * collect in m_pending until helloMessageParsed() switches dataToRead() to handing chunks to
 * deliver(). The paths that end the connection share m_ended, so connectionEnded goes out at most
 * once. setSocket() has to come before start(), which does nothing without a socket.
 */
#include "connection/cbesocketthreadprivate.h"

#include "connection/cbeplugin.h"
#include "connection/cbesocket.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionlimits.h"

#include <QTcpSocket>
#include <QTimer>
#include <QTimerEvent>

CBESocketThreadPrivate::CBESocketThreadPrivate(ConnectionBackEndThread *thread)
    : ConnectionBackEndThreadPrivate(thread)
{}

// noSocket marks a socket that was given no descriptor. It is not in ConnectedState, so the later
// state checks skip it rather than take it for a closed peer.
void CBESocketThreadPrivate::setSocket(QTcpSocket *socket, bool noSocket)
{
    m_socket = socket;
    m_noSocket = noSocket;
}

void CBESocketThreadPrivate::start()
{
    if (!m_socket)
        return;
    connect(m_socket, &QIODevice::readyRead, this, &CBESocketThreadPrivate::readFirstLine);
    connect(m_socket, &QAbstractSocket::disconnected, this,
            &CBESocketThreadPrivate::closedBeforeHello);
    connect(m_socket, &QIODevice::bytesWritten, this,
            &ConnectionBackEndThreadPrivate::bytesWritten);
    // A hello that arrived before readyRead was connected is read by this.
    m_startTimer = startTimer(0);
    // A peer that never sends its hello must not hold a thread for good.
    m_helloTimer = new QTimer(this);
    m_helloTimer->setSingleShot(true);
    connect(m_helloTimer, &QTimer::timeout, this, &CBESocketThreadPrivate::helloTimedOut);
    m_helloTimer->start(CBESocket::helloTimeout());
    // Evicted before this thread could hear of it.
    if (static_cast<CBESocket *>(backEndThread()->backEnd())->isEvicted())
        evict(CBESocket::evictionReason());
}

void CBESocketThreadPrivate::evict(const QString &reason)
{
    // An eviction can arrive after the hello was read or the connection ended; it then has no
    // effect.
    if (m_helloRead || m_ended)
        return;
    endBeforeHello(reason, true);
}

void CBESocketThreadPrivate::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_startTimer || m_startTimer == 0) {
        ConnectionBackEndThreadPrivate::timerEvent(event);
        return;
    }
    // A zero timer fires on every pass of the event loop, so it is killed at its first event.
    killTimer(m_startTimer);
    m_startTimer = 0;
    readFirstLine();
}

void CBESocketThreadPrivate::leaveAwaitingHello()
{
    if (m_helloTimer)
        m_helloTimer->stop();
    if (backEndThread())
        static_cast<CBESocket *>(backEndThread()->backEnd())->leaveAwaitingHello();
}

void CBESocketThreadPrivate::readFirstLine()
{
    if (m_startTimer) {
        killTimer(m_startTimer);
        m_startTimer = 0;
    }
    if (!m_socket || !m_socket->isOpen() || m_helloRead || m_ended)
        return;
    // The hello is one whole line, however the peer's segments cut it.
    if (!m_socket->canReadLine()) {
        // The socket's read buffer is capped at MaxHelloBytes, so once it is full without a line
        // feed no more bytes can come in to complete the line. Waiting on would just run into the
        // hello timeout.
        if (m_socket->bytesAvailable() >= ConnectionLimits::MaxHelloBytes)
            endBeforeHello(tr("The runtime system sent a first line of more than %1 bytes.")
                               .arg(ConnectionLimits::MaxHelloBytes),
                           true);
        return;
    }
    takeHello(m_socket->readLine());
}

void CBESocketThreadPrivate::takeHello(const QByteArray &line)
{
    // Set before anything is emitted, so that a late timeout, eviction or second readFirstLine()
    // returns at once.
    m_helloRead = true;
    leaveAwaitingHello();
    disconnect(m_socket, &QIODevice::readyRead, this, &CBESocketThreadPrivate::readFirstLine);
    // From here until helloMessageParsed() no slot of this class listens for the close; that
    // method checks the socket's state instead.
    disconnect(m_socket, &QAbstractSocket::disconnected, this,
               &CBESocketThreadPrivate::closedBeforeHello);
    connect(m_socket, &QIODevice::readyRead, this, &CBESocketThreadPrivate::dataToRead);
    emit helloMessageRead(line);
    // Bytes that came in together with the hello may cause no further readyRead, so they are
    // fetched here.
    if (m_socket->bytesAvailable() > 0)
        dataToRead();
}

void CBESocketThreadPrivate::closedBeforeHello()
{
    // A complete line may still be unread when the close is reported, and it takes precedence over
    // the unterminated rest.
    readFirstLine();
    if (m_helloRead || m_ended)
        return;
    // A hello without its line feed that came with the close is still read.
    if (m_socket && m_socket->bytesAvailable() > 0) {
        takeHello(m_socket->readAll());
        return;
    }
    endBeforeHello(tr("The runtime system closed the connection before its hello."), false);
}

void CBESocketThreadPrivate::helloTimedOut()
{
    if (m_helloRead || m_ended)
        return;
    endBeforeHello(tr("The runtime system sent no hello within %1 ms: the connection is closed.")
                       .arg(CBESocket::helloTimeout()),
                   true);
}

void CBESocketThreadPrivate::endBeforeHello(const QString &reason, bool error)
{
    // No front end exists yet to end the connection: the connection releases
    // itself on this.
    m_ended = true;
    leaveAwaitingHello();
    emit writeLogBE(error, error, reason);
    emit connectionEnded();
}

void CBESocketThreadPrivate::dataToRead()
{
    if (!m_socket)
        return;
    if (!m_helloParsed) {
        // Held until the front end exists; what does not fit waits in the
        // kernel.
        const qint64 room = m_readLimit - m_pending.size();
        // With a limit of 10000 and 9000 bytes held, at most 1000 more are read. room is negative
        // if limitReadBuffer() set a limit below what is already held; nothing is dropped then.
        if (room > 0)
            m_pending.append(m_socket->read(room));
        return;
    }
    if (m_socket->bytesAvailable() <= 0)
        return;
    QByteArray buffer;
    buffer.reserve(ChunkSize);
    qint64 count;
    // 20000 waiting bytes go out as 8192, 8192 and, after the loop, 3616. With exactly 16384 the
    // third read gives 0 and nothing is left to deliver. When mayRead() refuses, the remainder
    // stays in the socket for resumeReading().
    for (;;) {
        if (!mayRead())
            return;
        buffer.resize(ChunkSize);
        count = m_socket->read(buffer.data(), ChunkSize);
        if (count != ChunkSize)
            break;
        deliver(buffer);
    }
    if (count > 0) {
        buffer.resize(count);
        deliver(buffer);
    }
}

void CBESocketThreadPrivate::resumeReading()
{
    // Before the hello is parsed there is nothing to resume: helloMessageParsed() does its own
    // read.
    if (!m_helloParsed || !m_socket)
        return;
    // The close may have come while reading was paused.
    if (!m_noSocket && m_socket->state() != QAbstractSocket::ConnectedState)
        socketClosed();
    else
        dataToRead();
}

// The limit applies separately to m_pending and to the socket's buffer, so before the hello is
// parsed both can be filled up to it.
void CBESocketThreadPrivate::limitReadBuffer(qint64 bytes)
{
    m_readLimit = bytes;
    if (m_socket)
        m_socket->setReadBufferSize(bytes);
}

void CBESocketThreadPrivate::helloMessageParsed()
{
    m_helloParsed = true;
    // The held bytes are older than those in the socket and have to go first to keep the stream in
    // order. They are delivered in one piece, without asking mayRead().
    if (!m_pending.isEmpty()) {
        const QByteArray pending = m_pending;
        m_pending.clear();
        deliver(pending);
    }
    if (!m_socket)
        return;
    if (m_socket->bytesAvailable() > 0)
        dataToRead();
    if (m_noSocket)
        return;
    // If the peer closed while the hello was being parsed, its disconnected signal is already
    // past, so the close is handled directly.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        socketClosed();
    } else {
        connect(m_socket, &QAbstractSocket::disconnected, this,
                &CBESocketThreadPrivate::socketClosed);
    }
}

void CBESocketThreadPrivate::socketClosed()
{
    dataToRead();
    // While reading is paused the rest is read first; resumeReading() ends.
    if (!m_socket || m_socket->bytesAvailable() == 0)
        endOfStream();
}

void CBESocketThreadPrivate::endOfStream()
{
    // socketClosed() can run again from resumeReading(), and a failed write may have ended the
    // connection already.
    if (m_ended)
        return;
    m_ended = true;
    if (plugin() && plugin()->hasPartialMessage())
        emit writeLogBE(true, true,
                        tr("The runtime system closed the connection in the middle of a message."));
    else
        emit writeLogBE(false, false, tr("The runtime system closed the connection."));
    emit connectionEnded();
}

void CBESocketThreadPrivate::closeSocket()
{
    if (m_socket) {
        // close() can emit disconnected synchronously and so run socketClosed() while m_socket is
        // still set. The pointer is cleared after the delete because the other methods test it for
        // null.
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
    // Also without a socket, so that a second stop cannot leave the thread
    // running.
    if (backEndThread())
        QTimer::singleShot(0, backEndThread(), &QThread::quit);
}

// Counts what Qt still buffers, not what the kernel has accepted but not yet sent.
qint64 CBESocketThreadPrivate::bytesToWrite() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void CBESocketThreadPrivate::writeToPeer(const QByteArray &bytes, int)
{
    if (!m_writeFailed && m_socket) {
        const qint64 written = m_socket->write(bytes);
        if (written < 0) {
            emit writeLogBE(false, false,
                            QStringLiteral("Socket write failed: %1: %2")
                                .arg(int(m_socket->error()))
                                .arg(m_socket->errorString()));
            // A datagram that is too large concerns that one write, so it is logged without giving
            // up the connection.
            if (written == -1 && m_socket->error() != QAbstractSocket::DatagramTooLargeError) {
                m_writeFailed = true;
                // Every later write would be lost: end the connection rather
                // than leave the runtime and the user waiting.
                if (!m_ended) {
                    m_ended = true;
                    emit writeLogBE(true, true,
                                    tr("The connection to the runtime system is lost: a write "
                                       "failed."));
                    emit connectionEnded();
                }
            }
        }
        if (m_writeFailed || written < 0)
            return;
        // write() puts the bytes in Qt's buffer. flush() passes on what the kernel takes now, and
        // the event loop sends any rest.
        if (written == bytes.size()) {
            m_socket->flush();
            return;
        }
        emit messageBox(tr("Network Error: could not write all data!!!"));
        emit writeLogBE(
            true, true,
            QStringLiteral("Only %1bytes written instead of %2").arg(written).arg(bytes.size()));
    }
}
