#include "smtpconnection.h"

#include "smtpmessage.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

CSMTPConnection::CSMTPConnection() = default;

CSMTPConnection::~CSMTPConnection()
{
    if (connected)
        quit();
    close();
}

void CSMTPConnection::close()
{
    NetSocket::close(socket);
    socket = NetSocket::invalidHandle;
}

bool CSMTPConnection::send(const QByteArray &bytes)
{
    return socket != NetSocket::invalidHandle &&
           NetSocket::sendAll(socket, bytes.constData(), bytes.size(), SendTimeout, deadline);
}

bool CSMTPConnection::sendText(const QString &text)
{
    return send(text.toLocal8Bit());
}

bool CSMTPConnection::readReply(int expectedCode)
{
    QByteArray buffer;
    buffer.reserve(256);
    return receiveReply(buffer, expectedCode, 4096);
}

namespace {

// The length of the whole reply at the start of the text, up to and with the
// CR LF of its last line; 0 while it is not complete. Continuation lines
// carry a "-" after the code.
qsizetype completeReply(const QByteArray &text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf("\r\n", start);
        if (end < 0)
            return 0;
        const bool continued = end - start >= 4 && text.at(start + 3) == '-';
        if (!continued)
            return end + 2;
        start = end + 2;
    }
}

int replyNumber(const QByteArray &line)
{
    if (line.size() < 3)
        return -1;
    int code = 0;
    for (int k = 0; k < 3; ++k) {
        const char c = line.at(k);
        if (c < '0' || c > '9')
            return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

} // namespace

bool CSMTPConnection::receiveReply(QByteArray &buffer, int expectedCode, int growthStep)
{
    buffer = pending;
    pending.clear();
    QElapsedTimer sinceData;
    sinceData.start();
    QDeadlineTimer whole(qMax(timeout, MaxReplyTime));
    if (deadline < whole)
        whole = deadline;
    for (;;) {
        const qsizetype length = completeReply(buffer);
        if (length > 0) {
            pending = buffer.mid(length);
            const QByteArray reply = buffer.left(length);
            const qsizetype lastLine = reply.lastIndexOf("\r\n", length - 3);
            replyCode = replyNumber(reply.mid(lastLine < 0 ? 0 : lastLine + 2));
            if (replyCode == expectedCode)
                return true;
            lastReply = QString::fromLocal8Bit(reply.chopped(2));
            return false;
        }
        const qint64 left = qMin(timeout - sinceData.elapsed(), whole.remainingTime());
        if (left <= 0 || buffer.size() > MaxReply || socket == NetSocket::invalidHandle) {
            lastReply = QString::fromLocal8Bit(buffer);
            return false;
        }
        const int ready = NetSocket::waitReadable(socket, int(left));
        if (ready == 0)
            continue;
        qsizetype room = buffer.capacity() - buffer.size();
        if (room < 2) {
            buffer.reserve(buffer.capacity() + growthStep);
            room = buffer.capacity() - buffer.size();
        }
        QByteArray chunk(room - 1, Qt::Uninitialized);
        const qint64 got = ready < 0 ? -1 : NetSocket::receive(socket, chunk.data(), chunk.size());
        if (got <= 0) {
            // An error, or the server closed without finishing its reply.
            lastReply = QString::fromLocal8Bit(buffer);
            return false;
        }
        buffer.append(chunk.constData(), qsizetype(got));
        sinceData.restart();
    }
}

bool CSMTPConnection::connectAndHello(const QString &host, int port)
{
    // Cut to 16 bits it would name another port.
    if (port < 1 || port > 65535)
        return false;
    socket = NetSocket::openStream();
    if (socket == NetSocket::invalidHandle)
        return false;
    quint32 address = 0;
    if (!NetSocket::resolveIPv4(host.toLocal8Bit(), &address))
        return false;
    const qint64 left = deadline.isForever() ? ConnectTimeout : deadline.remainingTime();
    if (left <= 0 || !NetSocket::connectTo(socket, address, quint16(port),
                                           int(qMin<qint64>(left, ConnectTimeout))))
        return false;
    connected = true;
    if (!readReply(220)) {
        quit();
        return false;
    }
    const QByteArray name = NetSocket::localHostName();
    if (!send("HELO " + name + "\r\n") || !readReply(250)) {
        quit();
        return false;
    }
    return true;
}

bool CSMTPConnection::transmit(const CSMTPMessage &message)
{
    unread = nullptr;
    if (!sendText(QStringLiteral("MAIL FROM:<") + message.fromAddress + QStringLiteral(">\r\n")) ||
        !readReply(250))
        return false;
    for (const auto *list : {&message.to, &message.cc, &message.bcc})
        for (const auto &person : *list)
            if (!sendText(QStringLiteral("RCPT TO:<") + person.second + QStringLiteral(">\r\n")) ||
                !readReply(250))
                return false;
    if (!send("DATA\r\n") || !readReply(354))
        return false;
    // Once the data has begun, a QUIT would be read as a part of the mail,
    // and ending the data would send one that lacks what failed: the
    // connection is dropped, and the server forgets the mail.
    if (!sendData(message)) {
        connected = false;
        close();
        return false;
    }
    const int usual = timeout;
    timeout = DataEndTimeout;
    const bool accepted = readReply(250);
    timeout = usual;
    return accepted;
}

bool CSMTPConnection::sendData(const CSMTPMessage &message)
{
    const QByteArray body = message.encodedBody();
    const QByteArray boundary = message.boundary(body);
    QString header;
    message.buildHeader(header, boundary);
    if (!sendText(header))
        return false;
    const bool multipart = !message.attachments.isEmpty();
    if (multipart && !send("\r\n--" + boundary +
                           "\r\nContent-Type: text/plain; charset=" + CSMTPMessage::charset() +
                           "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"))
        return false;
    if (!send(body) || !sendAttachments(message, boundary))
        return false;
    if (multipart && !send("\r\n--" + boundary + "--"))
        return false;
    return send("\r\n.\r\n");
}

bool CSMTPConnection::sendAttachments(const CSMTPMessage &message, const QByteArray &boundary)
{
    qint64 total = 0;
    for (CSMTPAttachment *attachment : message.attachments) {
        const QByteArray name = CSMTPMessage::quotedParameter(attachment->fileName);
        if (!send("\r\n\r\n--" + boundary +
                  "\r\nContent-Type: application/octet-stream; name=" + name +
                  "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
                  "filename=" +
                  name + "\r\n\r\n"))
            return false;
        QByteArray lines;
        while (!attachment->atEnd()) {
            lines.resize(0);
            const qint64 read = attachment->encodePiece(lines);
            // A file that grew since it was checked is held to the limit too.
            total += qMax<qint64>(read, 0);
            if (read < 0 || total > CSMTPAttachment::MaxTotalSize) {
                unread = attachment;
                return false;
            }
            if (!send(lines))
                return false;
        }
    }
    return true;
}

bool CSMTPConnection::quit()
{
    bool answered = false;
    if (connected) {
        const QString kept = lastReply;
        answered = send("QUIT\r\n") && readReply(221);
        lastReply = kept;
        connected = false;
    }
    close();
    return answered;
}
