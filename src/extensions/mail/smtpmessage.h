// One mail message as the SMTP client sends it: people, subject, body and
// attachments, the header block, and the body encoded as it goes out.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class CSMTPAttachment
{
public:
    // Reads the whole file and encodes it as Base64 lines; false when it
    // cannot be read.
    bool loadAttachment(const QString &path);

    QString fileName;
    QByteArray encoded;
};

class CSMTPMessage
{
public:
    using Person = QPair<QString, QString>; // name, address

    CSMTPMessage();
    virtual ~CSMTPMessage();

    int recipientCount(int kind) const;

    // Appends the header block, blank line included. The boundary is the
    // multipart boundary when the message has attachments.
    void buildHeader(QString &text, const QByteArray &boundary) const;
    // The body as it goes out: CR LF line ends, quoted-printable in the
    // local 8-bit encoding, dot-stuffed.
    QByteArray encodedBody() const;
    // A multipart boundary that the encoded body does not hold.
    QByteArray boundary(const QByteArray &encodedBody) const;

    // The name of the encoding the texts are sent in.
    static QByteArray charset();
    // A MIME parameter value as a quoted string; control characters, which
    // a file name may hold, become "_".
    static QByteArray quotedParameter(const QString &value);

    QString fromName;
    QString fromAddress;
    QString subject;
    QString mailer;
    QString body;
    QList<Person> to;
    QList<Person> cc;
    QList<Person> bcc;
    // Not owned.
    QList<CSMTPAttachment *> attachments;
};

// Lines that begin with "." get one more "." in front; lines begin at the
// start and after every LF.
void dotStuff(QByteArray &body);
// Quoted-printable of text whose lines end with CR LF.
QByteArray quotedPrintable(const QByteArray &text);
// The date line's value: "Tue, 05 Mar 2024 14:07:09 +0530".
QString mailDate();
