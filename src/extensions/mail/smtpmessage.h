// One mail message as the SMTP client sends it: people, subject, body and
// attachments, the header block, and the body encoded as it goes out.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// One attachment of a send: its file, open from the check before the
// transaction, read and encoded as Base64 lines piece by piece as the data
// goes out, so that the file, its Base64 and its lines are never held whole.
class CSMTPAttachment
{
public:
    // Opens the file when it is a regular one that can be read: a pipe
    // would wait for its writer, a device give bytes without end. False
    // otherwise.
    bool loadAttachment(const QString &path);
    // The size of the file when it was opened.
    qint64 size() const { return m_size; }
    // Reads the next piece of the file and appends it to out as Base64
    // lines, "\r\n" after every 76 characters and after the last group (a
    // file whose length is a multiple of 57 bytes ends with two, an empty
    // file is a lone one). The bytes read, 0 at the end (atEnd() is then
    // true), -1 when the file cannot be read.
    qint64 encodePiece(QByteArray &out);
    bool atEnd() const { return m_atEnd; }

    // The attachments of one mail carry no more than this in all: the send
    // holds the caller's thread while they go out.
    static constexpr qint64 MaxTotalSize = qint64(2) << 30;
    // Bytes read at a time: a whole number of 57-byte groups, 76 characters
    // a line.
    static constexpr qint64 PieceSize = 57 * 4096;

    QString path;
    QString fileName;

private:
    QFile m_file;
    // Read but not yet encoded: less than a line's worth.
    QByteArray m_carry;
    qint64 m_size = 0;
    qint64 m_read = 0;
    bool m_atEnd = false;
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
