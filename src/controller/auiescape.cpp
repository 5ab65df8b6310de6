/*
 * Copies the text one character at a time, with a backslash before special ones: a"b becomes a\"b.
 */
#include "controller/auiescape.h"

QString auiEscape(const QString &text)
{
    // Leaves early because reserve() below would make the result non-null.
    if (text.isNull())
        return QString();
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '"':
        case '$':
        case '{':
        case '}':
            out += QLatin1Char('\\');
            out += c;
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}
