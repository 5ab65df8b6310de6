#include "smtpmessage.h"

#include "platform/net/localclock.h"
#include "regularfile.h"

namespace {

const char *const dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString person(const CSMTPMessage::Person &who)
{
    if (who.first.isEmpty())
        return who.second;
    return who.first + QStringLiteral(" <") + who.second + QLatin1Char('>');
}

QString people(const QList<CSMTPMessage::Person> &list)
{
    QStringList written;
    for (const auto &who : list)
        written << person(who);
    return written.join(QLatin1Char(','));
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

bool CSMTPAttachment::loadAttachment(const QString &path)
{
    m_file.close();
    m_carry.clear();
    m_read = 0;
    m_atEnd = false;
    if (!openRegularFile(m_file, path, nullptr, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    this->path = path;
    m_size = m_file.size();
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    fileName = path.mid(slash + 1);
    return true;
}

qint64 CSMTPAttachment::encodePiece(QByteArray &out)
{
    if (m_atEnd)
        return 0;
    const qsizetype had = m_carry.size();
    m_carry.resize(had + PieceSize);
    const qint64 got = m_file.read(m_carry.data() + had, PieceSize);
    m_carry.resize(had + qMax<qint64>(got, 0));
    if (got < 0)
        return -1;
    m_read += got;
    m_atEnd = got == 0;
    // Whole lines only until the end: a short read leaves a part of a group.
    const qsizetype whole = m_atEnd ? m_carry.size() : m_carry.size() - m_carry.size() % 57;
    const QByteArray base64 = QByteArray::fromRawData(m_carry.constData(), whole).toBase64();
    out.reserve(out.size() + base64.size() + base64.size() / 38 + 4);
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        out.append(base64.constData() + at, qMin<qsizetype>(76, base64.size() - at));
        out.append("\r\n");
    }
    m_carry.remove(0, whole);
    // The last group always gets its own line end as well: a length that is a
    // multiple of 57 ends with two, an empty file is a lone line end.
    if (m_atEnd && m_read % 57 == 0)
        out.append("\r\n");
    return got;
}

CSMTPMessage::CSMTPMessage()
    : mailer(QStringLiteral("CSMTPConnection v1.3"))
{}

CSMTPMessage::~CSMTPMessage() = default;

int CSMTPMessage::recipientCount(int kind) const
{
    switch (kind) {
    case 0:
        return int(to.size());
    case 1:
        return int(cc.size());
    case 2:
        return int(bcc.size());
    default:
        return 0;
    }
}

QByteArray CSMTPMessage::charset()
{
    // Qt's local 8-bit encoding is UTF-8 on every Unix.
    return QByteArrayLiteral("UTF-8");
}

QByteArray CSMTPMessage::quotedParameter(const QString &value)
{
    QByteArray out = "\"";
    for (const char c : value.toLocal8Bit()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += (uchar(c) < 0x20 || c == 0x7f) ? '_' : c;
    }
    return out + '"';
}

void CSMTPMessage::buildHeader(QString &text, const QByteArray &boundary) const
{
    text += QStringLiteral("From: ") + person({fromName, fromAddress}) + QStringLiteral("\r\n");
    text += QStringLiteral("To: ") + people(to) + QStringLiteral("\r\n");
    const QString copies = people(cc);
    if (!copies.isEmpty())
        text += QStringLiteral("Cc: ") + copies + QStringLiteral("\r\n");
    text += QStringLiteral("Subject: ") + subject + QStringLiteral("\r\n");
    text += QStringLiteral("Date: ") + mailDate();
    text += QStringLiteral("\r\nX-Mailer: ") + mailer + QStringLiteral("\r\n");
    if (!attachments.isEmpty())
        text += QStringLiteral("MIME-Version: 1.0\r\nContent-type: multipart/mixed; boundary=\"") +
                QString::fromLatin1(boundary) + QStringLiteral("\"\r\n");
    else
        text += QStringLiteral("MIME-Version: 1.0\r\nContent-type: text/plain; charset=") +
                QString::fromLatin1(charset()) +
                QStringLiteral("\r\nContent-Transfer-Encoding: quoted-printable\r\n");
    text += QStringLiteral("\r\n");
}

QByteArray CSMTPMessage::encodedBody() const
{
    QString lines = body;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QByteArray out = quotedPrintable(lines.toLocal8Bit());
    dotStuff(out);
    return out;
}

QByteArray CSMTPMessage::boundary(const QByteArray &encodedBody) const
{
    QByteArray candidate = "#BOUNDARY#";
    for (int k = 1; encodedBody.contains(candidate); ++k)
        candidate = "#BOUNDARY" + QByteArray::number(k) + '#';
    return candidate;
}

void dotStuff(QByteArray &body)
{
    QByteArray out;
    out.reserve(body.size() + body.size() / 64 + 1);
    bool lineStart = true;
    for (const char c : std::as_const(body)) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    body = out;
}

QByteArray quotedPrintable(const QByteArray &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        const bool hardBreak = n + 1 < lines.size();
        if (hardBreak && line.endsWith('\r'))
            line.chop(1);
        qsizetype column = 0;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const uchar c = uchar(line.at(k));
            const bool last = k + 1 == line.size();
            QByteArray token;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                token = QByteArray(1, char(c));
            else
                token = QByteArray{"=", 1} + hex[c >> 4] + hex[c & 15];
            // Encoded lines stay within 76 characters, the soft break's "="
            // included.
            if (column + token.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += token;
            column += token.size();
        }
        if (hardBreak)
            out += "\r\n";
    }
    return out;
}

QString mailDate()
{
    const LocalClock now = localClockNow();
    const int offset = qAbs(now.offsetMinutes);
    return QString::fromLatin1(dayNames[now.weekday % 7]) + QStringLiteral(", ") +
           twoDigits(now.day) + QLatin1Char(' ') +
           QString::fromLatin1(monthNames[(now.month + 11) % 12]) + QLatin1Char(' ') +
           QString::number(now.year) + QLatin1Char(' ') + twoDigits(now.hour) + QLatin1Char(':') +
           twoDigits(now.minute) + QLatin1Char(':') + twoDigits(now.second) + QLatin1Char(' ') +
           QLatin1Char(now.offsetMinutes >= 0 ? '+' : '-') + twoDigits(offset / 60) +
           twoDigits(offset % 60);
}
