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

// The send operations: 1 sent, 0 not sent; the outcome is left in the mail's
// last error and error detail. The identifier must be valid.
int sendMailBySMTP(int mail);
int sendMailByMAPI(int mail);
