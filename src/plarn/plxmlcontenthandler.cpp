#include "plxmlcontenthandler.h"

PLXmlContentHandler::~PLXmlContentHandler() = default;

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16) {
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
    }
    return -1;
}

} // namespace

QString PLXmlContentHandler::decodeCharacterReferences(const QString &text)
{
    qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text;

    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    out += QStringView(text).left(amp);
    qsizetype i = amp;
    // From here on text[i] is always an "&"; a reference that does not decode
    // ends decoding for the rest of the text.
    while (i < n) {
        const qsizetype r = n - i - 1;
        const QStringView rest = QStringView(text).mid(i);
        if (r < 3) {
            out += rest;
            return out;
        }
        if (text.at(i + 1) == QLatin1Char('#')) {
            int base;
            qsizetype j;
            if (digitValue(text.at(i + 2), 10) >= 0) {
                base = 10;
                j = i + 2;
            } else if (text.at(i + 2) == QLatin1Char('x')) {
                base = 16;
                j = i + 3;
            } else {
                out += rest;
                return out;
            }
            quint32 value = 0;
            for (;;) {
                if (j >= n)
                    return out; // an unfinished reference is dropped
                const QChar c = text.at(j);
                if (c == QLatin1Char(';'))
                    break;
                const int digit = digitValue(c, base);
                if (digit < 0) {
                    out += rest;
                    return out;
                }
                value = value * quint32(base) + quint32(digit);
                ++j;
            }
            out += QChar(char16_t(value));
            i = j + 1;
        } else {
            const QStringView name = rest.mid(1);
            if (name.startsWith(u"amp;")) {
                out += QLatin1Char('&');
                i += 5;
            } else if (r >= 5 && name.startsWith(u"apos;")) {
                out += QLatin1Char('\'');
                i += 6;
            } else if (r >= 5 && name.startsWith(u"quot;")) {
                out += QLatin1Char('"');
                i += 6;
            } else if (name.startsWith(u"lt;")) {
                out += QLatin1Char('<');
                i += 4;
            } else if (name.startsWith(u"gt;")) {
                out += QLatin1Char('>');
                i += 4;
            } else {
                out += rest;
                return out;
            }
        }
        const qsizetype next = text.indexOf(QLatin1Char('&'), i);
        if (next < 0) {
            out += QStringView(text).mid(i);
            return out;
        }
        out += QStringView(text).mid(i, next - i);
        i = next;
    }
    return out;
}
