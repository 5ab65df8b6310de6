/*
 * Converts short texts and Qt values by comparison, table lookup or small hand-written parsers,
 * keeping no mutable state between calls. The command-line functions also look at the disk, so
 * their result depends on which files exist at that moment. splitCommandLine works on tokens with
 * their quotes removed and returns a list, while quoteProgramPath works on words that keep their
 * white space and returns a line. References to runtime files go through a cheap parse first and
 * fall back to QUrl for unusual forms. The event texts get their enum names from eventEnumName,
 * which searches a meta-object.
 */
#include "common/textutils.h"

#include "common/datafolders.h"
#include "common/displaywidthtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

const QString vmPrefix = QStringLiteral("__VM__/");
constexpr char16_t sharpS = u'\u00DF';

// Text and white space are kept apart so that a path can be quoted without its trailing space, and
// the line can still be put together again exactly.
struct Word
{
    QString text;
    QString space; // the white space that follows it
};

} // namespace

// A text may be neither true nor false, the empty one for example, so a negative answer here does
// not mean that isFalseString says yes.
bool isTrueString(const QString &text)
{
    return text == QLatin1String("1") || text == QLatin1String("yes") ||
           text == QLatin1String("true");
}

bool isFalseString(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("no") ||
           text == QLatin1String("false") || text == QLatin1String("none");
}

// Qt::AlignCenter centres in both directions, while the other two results carry a horizontal flag
// only. Unknown text falls back to left.
Qt::Alignment alignmentFromString(const QString &text)
{
    if (text == QLatin1String("center"))
        return Qt::AlignCenter;
    if (text == QLatin1String("right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QString toolBarAreaName(int area)
{
    switch (area) {
    case Qt::NoToolBarArea:
        return QStringLiteral("none");
    case Qt::LeftToolBarArea:
        return QStringLiteral("left");
    case Qt::TopToolBarArea:
        return QStringLiteral("top");
    case Qt::BottomToolBarArea:
        return QStringLiteral("bottom");
    // Takes the right area and also every value not listed above, combined areas included.
    default:
        return QStringLiteral("right");
    }
}

// The table holds untranslated texts that are only marked for the translation tools; the lookup
// happens at each call and so follows the translators installed then. A new entry needs the same
// "Language" context in both places. An unknown code gives an empty string.
QString languageName(const QString &localeCode)
{
    static const struct
    {
        const char *code;
        const char *name;
    } languages[] = {
        {"cs_CZ", QT_TRANSLATE_NOOP("Language", "Czech")},
        {"de_DE", QT_TRANSLATE_NOOP("Language", "German")},
        {"en_US", QT_TRANSLATE_NOOP("Language", "English")},
        {"es_ES", QT_TRANSLATE_NOOP("Language", "Spanish")},
        {"fr_FR", QT_TRANSLATE_NOOP("Language", "French")},
        {"it_IT", QT_TRANSLATE_NOOP("Language", "Italian")},
        {"pt_PT", QT_TRANSLATE_NOOP("Language", "Portuguese")},
        {"zh_CN", QT_TRANSLATE_NOOP("Language", "Chinese - Simplified")},
        {"zh_TW", QT_TRANSLATE_NOOP("Language", "Chinese (Taiwan) - Traditional")},
    };
    for (const auto &language : languages) {
        if (localeCode == QLatin1String(language.code))
            return QCoreApplication::translate("Language", language.name);
    }
    return {};
}

QString firstLine(const QString &text)
{
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    // A line feed at index 0 does not cut: such a text comes back whole, as does one without any
    // line feed.
    return lineFeed > 0 ? text.left(lineFeed) : text;
}

// Reads up to four positions of field letters and takes the fifth character as separator, "/" when
// there is none. "MDY4/" becomes "MM/dd/yyyy", and "Y4MD-" becomes "yyyy-MM-dd".
QString toQtDateFormat(const QString &code)
{
    const QChar separator = code.size() >= 5 ? code.at(4) : QLatin1Char('/');
    QString format;
    for (qsizetype i = 0; i <= 3 && i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('D')) {
            format += QLatin1String("dd");
        } else if (c == QLatin1Char('M')) {
            format += QLatin1String("MM");
        } else if (c == QLatin1Char('Y')) {
            // The digit after Y says how many "y" to write and is skipped here, so it does not
            // count as a field of its own. A Y without a digit writes no year.
            if (i + 1 < code.size() && code.at(i + 1).isDigit()) {
                format += QString(code.at(i + 1).digitValue(), QLatin1Char('y'));
                ++i;
            }
        }
        // No separator follows the last position. With "MDY4/" the skipped digit has already moved
        // i to 3, so none is added after the year.
        if (i < 3)
            format += separator;
    }
    return format;
}

// toUpper would turn the sharp s into "SS" and lengthen the text. Splitting at that letter and
// joining with it again leaves it untouched.
QString upperCaseKeepingSharpS(const QString &text)
{
    QStringList parts = text.split(QChar(sharpS));
    for (QString &part : parts)
        part = part.toUpper();
    return parts.join(QChar(sharpS));
}

// Tests single 16-bit units, so a character outside the basic plane, stored as two surrogates,
// matches none of the ranges.
bool containsCjk(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF66 && u <= 0xFF9F) || (u >= 0x3131 && u <= 0xD79D))
            return true;
    }
    return false;
}

int codePointColumnWidth(char32_t codePoint)
{
    if (codePoint == 0)
        return 0;
    // upper_bound finds the first row that starts beyond the code point, so the row before it is
    // the one that covers it. This needs a table sorted by first, whose first row starts at 1 or
    // lower; otherwise std::prev would step before the beginning.
    const auto next =
        std::upper_bound(displayWidthTable.begin(), displayWidthTable.end(), codePoint,
                         [](char32_t cp, const DisplayWidthRow &row) { return cp < row.first; });
    return std::prev(next)->width;
}

int textColumnWidth(const QString &text)
{
    // Code unit by code unit: the two halves of a surrogate pair are one
    // column each, so a character outside the basic plane counts 2.
    int width = 0;
    for (const QChar unit : text)
        width += codePointColumnWidth(unit.unicode());
    return width;
}

// The numbers are those of QProcess::ProcessError, passed as a plain int. Any other number gives
// an empty string.
QString processErrorText(int processError)
{
    switch (processError) {
    case 0:
        return QCoreApplication::translate(
            "Process", "The process failed to start. Either the invoked program is missing, or "
                       "you may have insufficient permissions to invoke the program.");
    case 1:
        return QCoreApplication::translate(
            "Process", "The process crashed some time after starting successfully.");
    case 2:
        return QCoreApplication::translate("Process",
                                           "The last waitFor...() function timed out...");
    case 3:
        return QCoreApplication::translate(
            "Process", "An error occurred when attempting to read from the process. For example, "
                       "the process may not be running.");
    case 4:
        return QCoreApplication::translate(
            "Process", "An error occurred when attempting to write to the process. For example, "
                       "the process may not be running, or it may have closed its input channel.");
    case 5:
        return QCoreApplication::translate("Process", "An unknown error occurred.");
    default:
        return {};
    }
}

bool hasUrlScheme(const QString &text)
{
    // The pattern is not anchored: one non-space character before a colon, anywhere in the text,
    // is enough. "C:/a" therefore counts as having a scheme.
    static const QRegularExpression scheme(QStringLiteral("\\S+:"));
    return scheme.match(text).hasMatch();
}

QUrl urlFromString(const QString &text)
{
    if (hasUrlScheme(text))
        return QUrl::fromUserInput(text);
    if (text.startsWith(QLatin1String("//")))
        return QUrl(QStringLiteral("file:%1").arg(text));
    return QUrl::fromLocalFile(nativeFilePath(text));
}

// Cuts the query at a further question mark: for "x?a=1?b=2" the query is "a=1?b=2" and the result
// "a=1".
QString urlQueryWithoutQuestionMark(const QUrl &url)
{
    QString query = url.query();
    const qsizetype mark = query.indexOf(QLatin1Char('?'));
    if (mark >= 0)
        query.truncate(mark);
    return query;
}

namespace {

bool isPlainNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'/' || c == u'.' || c == u'_' || c == u'-';
}

// The reference in the form the runtime writes, a plain path then items
// such as "s=120&t=17", read as the URL parse below reads it; false for any
// other form, which that parse then reads (it is most of a cached icon's
// look-up).
bool parsePlainVmReference(QStringView reference, QString *path, qint64 *size, qint64 *time)
{
    // The caller has made sure that a question mark is present; with mark at -1 the two slices
    // below would be out of range.
    const qsizetype mark = reference.indexOf(u'?');
    const QStringView file = reference.first(mark);
    const QStringView query = reference.sliced(mark + 1);
    // No scheme, host, escape or dot segment: the path is the text itself.
    if (file.isEmpty() || file.startsWith(u'/') || file.startsWith(u'.') || file.contains(u"/.") ||
        !std::all_of(file.begin(), file.end(), isPlainNameCharacter))
        return false;
    const auto plainQueryCharacter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'=' || c == u'&';
    };
    // A second question mark or an escape in the query ends the quick way here, before anything
    // has been written to the outputs.
    if (!std::all_of(query.begin(), query.end(), plainQueryCharacter))
        return false;
    // The first item of each key counts; its value after the first "=".
    QStringView s;
    QStringView t;
    bool sSeen = false;
    bool tSeen = false;
    for (const QStringView item : query.tokenize(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QStringView key = equals < 0 ? item : item.first(equals);
        const QStringView value = equals < 0 ? QStringView() : item.sliced(equals + 1);
        if (key == u"s" && !sSeen) {
            s = value;
            sSeen = true;
        } else if (key == u"t" && !tSeen) {
            t = value;
            tSeen = true;
        }
    }
    // Each output may be null. A missing or non-numeric value converts to 0: "a/b.png?s=120" gives
    // size 120 and time 0.
    if (path)
        *path = file.toString();
    if (size)
        *size = s.toLongLong();
    if (time)
        *time = t.toLongLong();
    return true;
}

} // namespace

// Returns false only when the prefix or the question mark is missing. Beyond that the reference is
// accepted, with 0 for a size or time that cannot be read, and the outputs are left alone on
// false.
bool parseVmFileReference(const QString &text, QString *path, qint64 *size, qint64 *time)
{
    if (!text.startsWith(vmPrefix) || !text.contains(QLatin1Char('?')))
        return false;
    if (parsePlainVmReference(QStringView(text).sliced(vmPrefix.size()), path, size, time))
        return true;
    const QUrl url(text.mid(vmPrefix.size()));
    qint64 s = 0;
    qint64 t = 0;
    // The question mark may belong to a fragment, as in "a#b?s=1". QUrl then sees no query, and
    // size and time stay 0.
    if (url.hasQuery()) {
        const QUrlQuery query(urlQueryWithoutQuestionMark(url));
        s = query.queryItemValue(QStringLiteral("s")).toLongLong();
        t = query.queryItemValue(QStringLiteral("t")).toLongLong();
    }
    if (path)
        *path = url.path(QUrl::FullyDecoded);
    if (size)
        *size = s;
    if (time)
        *time = t;
    return true;
}

namespace {

// Only spaces separate tokens, and a quote has meaning only at the start of one. A closing quote
// ends its token at once, so "a b"c gives the two tokens a b and c, and an empty pair of quotes
// gives an empty token.
QStringList commandLineTokens(const QString &line)
{
    QStringList tokens;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (line.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString token;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && line.at(i) != QLatin1Char('"')) {
                // A backslash before a quote puts the quote itself into the token; other
                // backslashes are kept, as paths need them.
                if (line.at(i) == QLatin1Char('\\') && i + 1 < n &&
                    line.at(i + 1) == QLatin1Char('"')) {
                    token += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                token += line.at(i++);
            }
            // Without a closing quote the token runs to the end of the line and i goes past n,
            // which the outer loop's test allows for.
            ++i; // the closing quote
        } else {
            while (i < n && line.at(i) != QLatin1Char(' '))
                token += line.at(i++);
        }
        tokens.append(token);
    }
    return tokens;
}

// Any file, executable or not: a program that cannot start is tried again
// with its path quoted (quoteProgramPath).
bool namesProgram(const QString &candidate)
{
    if (QFileInfo(candidate).isFile())
        return true;
    for (const char *extension : {".exe", ".bat", ".cmd"}) {
        if (QFileInfo(candidate + QLatin1String(extension)).isFile())
            return true;
    }
    return false;
}

// Loses nothing: leading followed by the text and space of every word is the line again. For a
// line of white space only, the list is empty and leading holds the whole line.
QList<Word> splitWords(const QString &line, QString *leading)
{
    static const QRegularExpression pattern(QStringLiteral("(\\S+)(\\s*)"));
    QList<Word> words;
    qsizetype firstWord = line.size();
    auto it = pattern.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        if (words.isEmpty())
            firstWord = m.capturedStart();
        words.append({m.captured(1), m.captured(2)});
    }
    *leading = line.left(firstWord);
    return words;
}

bool namesExistingFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    // An empty name, as in a path ending with a slash, must stop here, since the pattern below
    // would shrink to ".*" and match hidden files.
    if (info.fileName().contains(QLatin1Char('.')) || info.fileName().isEmpty())
        return false;
    // A program named without its extension.
    const QDir folder = info.absoluteDir();
    return !folder
                .entryList({info.fileName() + QLatin1String(".*")}, QDir::Files | QDir::Executable)
                .isEmpty();
}

// Adds only the quotes that are missing. The size test covers a text that is now a single quote,
// which would otherwise pass as both the opening and the closing one; empty text becomes a pair of
// quotes.
QString quoted(const QString &text)
{
    QString result = text;
    if (!result.startsWith(QLatin1Char('"')))
        result.prepend(QLatin1Char('"'));
    if (!result.endsWith(QLatin1Char('"')) || result.size() == 1)
        result.append(QLatin1Char('"'));
    return result;
}

// Joins words from the given index until they name a file, quotes that run and starts afresh
// behind it, so the shortest run wins. Suppose "/opt/my tool" and "/tmp/a b" exist: in /opt/my
// tool -x /tmp/a b the first run is quoted, but no run starting at -x matches.
QString quoteWords(const QList<Word> &words, qsizetype from)
{
    QString result;
    QString accumulated;
    qsizetype start = from;
    bool found = false;
    for (qsizetype i = from; i < words.size(); ++i) {
        accumulated += words[i].text;
        if (namesExistingFile(accumulated)) {
            result += quoted(accumulated) + words[i].space;
            accumulated.clear();
            start = i + 1;
            found = true;
        } else {
            accumulated += words[i].space;
        }
    }
    if (start >= words.size())
        return result;
    QString rest;
    for (qsizetype i = start; i < words.size(); ++i)
        rest += words[i].text + words[i].space;
    // When no run starting at the given index names a file, the remaining words go back unchanged
    // and the recursion ends.
    if (!found)
        return rest;
    // The first word left over starts no file name, so it is copied as it stands and the search
    // resumes one word later. In the example above -x is passed over and "/tmp/a b" is then found
    // and quoted.
    return result + words[start].text + words[start].space + quoteWords(words, start + 1);
}

} // namespace

// Joins tokens with single spaces until they name a file: /opt/my tool -x gives "/opt/my tool" and
// "-x" if that file exists. If nothing matches, the plain tokens are returned, so the first one
// stands as the program.
QStringList splitCommandLine(const QString &line)
{
    const QStringList tokens = commandLineTokens(line);
    QString program;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        program += (i ? QStringLiteral(" ") : QString()) + tokens[i];
        if (namesProgram(program))
            return QStringList(program) + tokens.mid(i + 1);
    }
    return tokens;
}

QString quoteProgramPath(const QString &line)
{
    QString leading;
    const QList<Word> words = splitWords(line, &leading);
    return leading + quoteWords(words, 0);
}

QString eventEnumName(const QMetaObject *metaObject, const char *enumName, int value)
{
    if (!metaObject)
        return {};
    for (int i = 0; i < metaObject->enumeratorCount(); ++i) {
        const QMetaEnum e = metaObject->enumerator(i);
        // For a flag type, name() is the name of the flags, so callers pass "KeyboardModifiers"
        // and not "KeyboardModifier".
        if (qstrcmp(e.name(), enumName) != 0)
            continue;
        // Flags can hold several bits and come back as names joined with "|". A plain enum value
        // without a name gives a null pointer, which becomes an empty string.
        if (e.isFlag())
            return QString::fromLatin1(e.valueToKeys(value));
        return QString::fromLatin1(e.valueToKey(value));
    }
    return {};
}

QString qtEnumName(const char *enumName, int value)
{
    return eventEnumName(&Qt::staticMetaObject, enumName, value);
}

QString modifiersText(Qt::KeyboardModifiers modifiers)
{
    const QString names = qtEnumName("KeyboardModifiers", int(modifiers.toInt()));
    if (names.isEmpty() || names == QLatin1String("NoModifier"))
        return {};
    return QStringLiteral("[%1]").arg(names);
}

// Shift with A gives "Key_A[ShiftModifier]-A". A key code without a name is shown as its number,
// and the last part is left out when the event carries no text.
QString keyEventText(const QKeyEvent *event)
{
    QString text = qtEnumName("Key", event->key());
    if (text.isEmpty())
        text = QString::number(event->key());
    text += modifiersText(event->modifiers());
    if (!event->text().isEmpty())
        text += QLatin1Char('-') + event->text();
    return text;
}

QString mouseEventText(const QMouseEvent *event)
{
    const QPoint local = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // The three texts are filled in by one call. Each later arg call replaces the lowest marker
    // left, so the four coordinates must stay in this order.
    return QStringLiteral("b:%1 bs:%2 m:%3,x:%4,y:%5,gx:%6,gy:%7")
        .arg(qtEnumName("MouseButtons", int(event->button())),
             qtEnumName("MouseButtons", int(event->buttons().toInt())),
             modifiersText(event->modifiers()))
        .arg(local.x())
        .arg(local.y())
        .arg(global.x())
        .arg(global.y());
}

QString focusEventText(const QFocusEvent *event)
{
    // The reason is looked up by number, so the values in FakeFocusReason have to stay equal to
    // those of Qt::FocusReason. Tab, number 1, gives "reason:TabFocusReason".
    return QStringLiteral("reason:%1")
        .arg(eventEnumName(&FakeFocusReason::staticMetaObject, "MyFocusReason",
                           int(event->reason())));
}
