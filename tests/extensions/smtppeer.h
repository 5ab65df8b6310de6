// A scripted SMTP server on loopback, in a thread of its own (the mail
// library blocks the thread that calls it). It answers each command by its
// verb as told, or not at all, and keeps every byte the client sent.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

class SmtpPeer : public QThread
{
public:
    // Replies by verb: "HELO", "MAIL", "RCPT", "DATA", "END" (the end of
    // the data), "QUIT". An empty reply is silence.
    QByteArray greeting = "220 peer.test ESMTP ready\r\n";
    QMap<QByteArray, QByteArray> replies{
        {"HELO", "250 peer.test\r\n"},    {"MAIL", "250 sender ok\r\n"},
        {"RCPT", "250 recipient ok\r\n"}, {"DATA", "354 go ahead\r\n"},
        {"END", "250 queued\r\n"},        {"QUIT", "221 bye\r\n"}};

    // How long the server scans a mail before it answers its end.
    int scanMs = 0;
    // After its answer to DATA the server reads nothing more until released
    // (or a minute has passed: then it gave up and closes).
    bool stallAfterData = false;
    QSemaphore stallReleased;
    std::atomic<bool> stallGaveUp{false};
    // Each reply goes out a byte at a time, this many milliseconds apart;
    // and the data is taken 16 KiB at a time, this many milliseconds apart.
    // A server that stretches the send without letting any wait of the
    // client run out.
    int paceMs = 0;
    int dataPaceMs = 0;
    // Ends a paced server: it closes the connection.
    std::atomic<bool> stop{false};
    // The data is counted and let go, not kept: a sink for large mails that
    // keeps this process's memory as it was. Its last bytes are kept.
    bool discardData = false;
    qint64 dataBytes = 0;

    quint16 port()
    {
        while (!m_port.load())
            QThread::yieldCurrentThread();
        return m_port.load();
    }
    // After the thread ended: the commands and the data, as received.
    QList<QByteArray> commands;
    QByteArray data;
    QByteArray transcript;
    std::atomic<bool> accepted{false};

protected:
    void run() override
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            return;
        m_port = server.serverPort();
        if (!server.waitForNewConnection(20000))
            return;
        accepted = true;
        QTcpSocket *socket = server.nextPendingConnection();
        answer(socket, greeting);
        QByteArray pending;
        bool inData = false;
        for (;;) {
            if (stop)
                break;
            if (!socket->bytesAvailable() && !socket->waitForReadyRead(40000))
                break;
            if (inData && dataPaceMs > 0) {
                // What waits in this side's buffers stays small: the client's
                // sends stall.
                socket->setReadBufferSize(16384);
                socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 32768);
                QThread::msleep(dataPaceMs);
            }
            const QByteArray chunk =
                inData && dataPaceMs > 0 ? socket->read(16384) : socket->readAll();
            if (!(inData && discardData))
                transcript += chunk;
            pending += chunk;
            for (;;) {
                if (inData && discardData) {
                    const qsizetype end = pending.indexOf("\r\n.\r\n");
                    if (end < 0) {
                        const qsizetype kept = qMin<qsizetype>(pending.size(), 64);
                        dataBytes += pending.size() - kept;
                        pending = pending.right(kept);
                        break;
                    }
                    dataBytes += end + 5;
                    data = pending.left(end + 5).right(64);
                    pending.remove(0, end + 5);
                    inData = false;
                    answer(socket, replies.value("END"));
                    continue;
                }
                if (inData) {
                    const qsizetype end = pending.indexOf("\r\n.\r\n");
                    if (end < 0)
                        break;
                    data = pending.left(end + 5);
                    pending.remove(0, end + 5);
                    inData = false;
                    if (scanMs > 0)
                        QThread::msleep(scanMs);
                    answer(socket, replies.value("END"));
                    continue;
                }
                const qsizetype end = pending.indexOf("\r\n");
                if (end < 0)
                    break;
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                commands << line;
                const QByteArray verb = line.left(4).toUpper();
                const QByteArray reply = replies.value(verb, "500 unknown\r\n");
                answer(socket, reply);
                if (verb == "DATA" && reply.startsWith("354"))
                    inData = true;
                if (inData && stallAfterData) {
                    stallGaveUp = !stallReleased.tryAcquire(1, 60000);
                    socket->abort();
                    return;
                }
                if (verb == "QUIT") {
                    socket->disconnectFromHost();
                    return;
                }
            }
        }
    }

private:
    void answer(QTcpSocket *socket, const QByteArray &reply)
    {
        if (reply.isEmpty())
            return;
        if (paceMs <= 0) {
            socket->write(reply);
            socket->waitForBytesWritten(5000);
            return;
        }
        for (const char byte : reply) {
            if (stop || socket->state() != QAbstractSocket::ConnectedState)
                return;
            QThread::msleep(paceMs);
            socket->write(&byte, 1);
            socket->waitForBytesWritten(5000);
        }
    }

    std::atomic<quint16> m_port{0};
};
