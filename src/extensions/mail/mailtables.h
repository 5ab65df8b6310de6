// The mail tables of the mail library: every mail under composition, keyed by
// its identifier. Process-wide and unguarded: the client calls the library
// from one thread, one call at a time.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

struct MailRecipient
{
    enum Kind { Sender = 0, To = 1, CC = 2, BCC = 3 };
    QString name;
    QString address;
    int kind = To;
};

struct MailTables
{
    // Presence of a key here is what makes an identifier valid.
    QMap<int, int> lastError;
    QMap<int, QString> errorDetail;
    QMap<int, QString> smtpServer;
    QMap<int, QString> subject;
    QMap<int, QString> body;
    QMap<int, QList<MailRecipient>> recipients;
    QMap<int, QStringList> attachments;

    void clear();
    void remove(int mail);
    // The smallest non-negative identifier not in use, filed with empty values.
    int create();
};

MailTables &mailTables();

// The mail's last error and its detail after a send.
void setMailError(int mail, int code);
void setMailError(int mail, int code, const QString &detail);

// A send over SMTP ends this long after it began, whatever the server does
// (a server that completes each reply just within its wait would stretch it
// without end), plus a second for every SmtpAttachmentBytesPerSecond of its
// attachments. Past it the send fails as a time-out does.
constexpr int SmtpSendDeadline = 60000;
constexpr qint64 SmtpAttachmentBytesPerSecond = 512 * 1024;

// The send operations: 1 sent, 0 not sent; the outcome is left in the mail's
// last error and error detail. The identifier must be valid.
int sendMailBySMTP(int mail, int deadline = SmtpSendDeadline);
int sendMailByMAPI(int mail);
