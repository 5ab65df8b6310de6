// The client side of one SMTP connection: connect and HELO, one mail
// transaction, QUIT, and the reader of the server's replies.
#pragma once

#include "platform/net/netsocket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

class CSMTPAttachment;
class CSMTPMessage;

// The host before the first colon of a server text; the port after the last
// one, 25 when it is missing, not a number, 0, or out of range.
void splitSmtpServer(const QString &server, QString *host, int *port);

class CSMTPConnection
{
public:
    CSMTPConnection();
    virtual ~CSMTPConnection();

    // Reads one whole reply; true when its code is the expected one.
    virtual bool readReply(int expectedCode);
    // The worker of readReply: receives into the buffer, which grows by the
    // step whenever a receive fills it.
    virtual bool receiveReply(QByteArray &buffer, int expectedCode, int growthStep);

    bool connectAndHello(const QString &host, int port);
    bool transmit(const CSMTPMessage &message);
    // True when the server answered 221. Keeps lastReply as it was: the
    // reply to QUIT is not the outcome of the send.
    bool quit();
    void close();

    // Every wait of the connection, and every send, ends by then at the
    // latest, whatever the server does.
    void setDeadline(QDeadlineTimer until) { deadline = until; }

    bool isConnected() const { return connected; }
    // The attachment that could not be read while the last transmit sent
    // it, or that took the mail past the attachments' limit; else null.
    const CSMTPAttachment *unreadAttachment() const { return unread; }
    QString lastReplyText() const { return lastReply; }
    int lastReplyCode() const { return replyCode; }

    // How long the reply to the end of the data may take: servers scan the
    // mail before they answer.
    static constexpr int DataEndTimeout = 30000;
    // A reply that grows past this without ending fails.
    static constexpr qsizetype MaxReply = 1024 * 1024;
    // However its bytes trickle, each of them within the wait, a reply that
    // has not ended this long after the client began to wait for it fails
    // (the reply to the end of the data has its longer wait in all).
    static constexpr int MaxReplyTime = 10000;
    // The send runs on the caller's thread, the GUI thread of the client: a
    // server that cannot be reached, or stops taking the mail, must not
    // freeze it for the system's minutes.
    static constexpr int ConnectTimeout = 5000;
    static constexpr int SendTimeout = 10000;

private:
    bool send(const QByteArray &bytes);
    bool sendText(const QString &text);
    bool sendData(const CSMTPMessage &message);
    bool sendAttachments(const CSMTPMessage &message, const QByteArray &boundary);

    NetSocket::Handle socket = NetSocket::invalidHandle;
    bool connected = false;
    QString lastReply;
    int timeout = 2000;
    int replyCode = 0;
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    // Bytes that arrived after the end of the last reply.
    QByteArray pending;
    const CSMTPAttachment *unread = nullptr;
};
