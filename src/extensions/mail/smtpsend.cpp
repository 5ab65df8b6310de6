// Sending one mail of the mail tables straight to its SMTP server.
#include "mailtables.h"
#include "platform/net/netsocket.h"
#include "smtpconnection.h"
#include "smtpmessage.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

void splitSmtpServer(const QString &server, QString *host, int *port)
{
    const qsizetype first = server.indexOf(QLatin1Char(':'));
    *host = first < 0 ? server : server.left(first);
    *port = 25;
    if (first < 0)
        return;
    // Only 0 or no number falls back to 25; a port outside 1-65535 is kept,
    // and the connection to it then fails.
    bool ok = false;
    const int value = server.mid(server.lastIndexOf(QLatin1Char(':')) + 1).toInt(&ok);
    if (ok && value != 0)
        *port = value;
}

namespace {

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A line break in an address, a name or the subject would end a command or a
// header line early: the field that holds one, else an empty text.
QString fieldWithLineBreak(const CSMTPMessage &message)
{
    if (holdsLineBreak(message.fromName))
        return QStringLiteral("the From name");
    if (holdsLineBreak(message.fromAddress))
        return QStringLiteral("the From address");
    const struct
    {
        const QList<CSMTPMessage::Person> &list;
        const char *label;
    } lists[] = {{message.to, "To"}, {message.cc, "CC"}, {message.bcc, "BCC"}};
    for (const auto &entry : lists) {
        for (const auto &who : entry.list) {
            if (holdsLineBreak(who.first))
                return QStringLiteral("a %1 name").arg(QLatin1String(entry.label));
            if (holdsLineBreak(who.second))
                return QStringLiteral("a %1 address").arg(QLatin1String(entry.label));
        }
    }
    if (holdsLineBreak(message.subject))
        return QStringLiteral("the subject");
    return QString();
}

} // namespace

int sendMailBySMTP(int mail, int deadline)
{
    QDeadlineTimer until(deadline);
    MailTables &tables = mailTables();
    setMailError(mail, 0);
    if (!NetSocket::startup()) {
        setMailError(mail, -70001);
        return 0;
    }
    QString host;
    int port = 25;
    splitSmtpServer(tables.smtpServer.value(mail), &host, &port);

    int result = 0;
    CSMTPConnection connection;
    connection.setDeadline(until);
    std::vector<std::unique_ptr<CSMTPAttachment>> attachments;
    if (!connection.connectAndHello(host, port)) {
        setMailError(mail, -70002, connection.lastReplyText());
    } else {
        bool ready = true;
        qint64 total = 0;
        for (const QString &path : tables.attachments.value(mail)) {
            auto attachment = std::make_unique<CSMTPAttachment>();
            if (!attachment->loadAttachment(path) ||
                (total += attachment->size()) > CSMTPAttachment::MaxTotalSize) {
                setMailError(mail, -70006, path);
                ready = false;
                break;
            }
            attachments.push_back(std::move(attachment));
        }
        until += total * 1000 / SmtpAttachmentBytesPerSecond;
        connection.setDeadline(until);
        CSMTPMessage message;
        const QList<MailRecipient> records = tables.recipients.value(mail);
        if (ready && records.isEmpty()) {
            setMailError(mail, -70004);
            ready = false;
        }
        bool hasSender = false;
        if (ready) {
            for (const MailRecipient &record : records) {
                if (record.kind == MailRecipient::Sender) {
                    message.fromName = record.name;
                    message.fromAddress = record.address;
                    hasSender = true;
                } else if (!record.address.isEmpty()) {
                    const CSMTPMessage::Person who(record.name, record.address);
                    if (record.kind == MailRecipient::CC)
                        message.cc.append(who);
                    else if (record.kind == MailRecipient::BCC)
                        message.bcc.append(who);
                    else
                        message.to.append(who);
                }
            }
            if (!hasSender) {
                setMailError(mail, -70004);
                ready = false;
            } else if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty()) {
                setMailError(mail, -70005);
                ready = false;
            }
        }
        if (ready) {
            message.subject = tables.subject.value(mail);
            message.body = tables.body.value(mail);
            for (const auto &attachment : attachments)
                message.attachments.append(attachment.get());
            const QString field = fieldWithLineBreak(message);
            if (!field.isEmpty()) {
                setMailError(mail, -70003, QStringLiteral(" CR or LF in %1.").arg(field));
            } else if (connection.transmit(message)) {
                result = 1;
            } else if (const CSMTPAttachment *unread = connection.unreadAttachment()) {
                setMailError(mail, -70006, unread->path);
            } else {
                setMailError(mail, -70003, connection.lastReplyText());
            }
        }
    }
    attachments.clear();
    connection.quit();
    NetSocket::cleanup();
    return result;
}
