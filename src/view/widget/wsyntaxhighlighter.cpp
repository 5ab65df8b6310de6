/*
 * Colours text one line at a time with a small state machine. highlightBlock walks the characters
 * while s marks where the current segment begins; a quote, brace, comment mark or tag delimiter
 * ends the segment, which is then coloured or searched for words. What is still open at the line
 * end is stored as the block state, from which the next line starts. highlightKeywords also steers
 * the machine: a line that begins with a grid keyword can set m_InGrid, which decides whether a
 * later brace opens a grid body or a comment.
 */
#include "view/widget/wsyntaxhighlighter.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>

namespace {

// The words are stored in upper case and compared exactly, so callers convert their word first. A
// new entry must be in upper case and, to be found in a text, consist only of characters that
// keywordExpression accepts.
const QSet<QString> &keywords()
{
    // Built once, on the first call, and shared by all highlighters.
    static const QSet<QString> table = [] {
        const char *const words[] = {"ACCELERATOR",
                                     "ACCELERATOR2",
                                     "ACTION",
                                     "ALT",
                                     "AND",
                                     "ATTRIBUTES",
                                     "AUTO",
                                     "AUTONEXT",
                                     "AUTOSCALE",
                                     "BETWEEN",
                                     "BLACK",
                                     "BLINK",
                                     "BLUE",
                                     "BOTH",
                                     "BUTTON",
                                     "BUTTONEDIT",
                                     "BUTTONTEXTHIDDEN",
                                     "BY",
                                     "BYTE",
                                     "CANVAS",
                                     "CENTER",
                                     "CENTURY",
                                     "CHAR",
                                     "CHARACTER",
                                     "CHARACTERS",
                                     "CHECKBOX",
                                     "CLASS",
                                     "COLOR",
                                     "COLUMNS",
                                     "COMBOBOX",
                                     "COMMAND",
                                     "COMMENT",
                                     "COMMENTS",
                                     "COMPACT",
                                     "COMPRESS",
                                     "CONFIG",
                                     "CONTROL",
                                     "CURRENT",
                                     "CYAN",
                                     "DATABASE",
                                     "DATE",
                                     "DATEEDIT",
                                     "DATETIME",
                                     "DAY",
                                     "DEC",
                                     "DECIMAL",
                                     "DEFAULT",
                                     "DEFAULTS",
                                     "DELIMITERS",
                                     "DISPLAY",
                                     "DISPLAYONLY",
                                     "DOWNSHIFT",
                                     "DYNAMIC",
                                     "EDIT",
                                     "END",
                                     "FALSE",
                                     "FIXED",
                                     "FLOAT",
                                     "FOLDER",
                                     "FONTPITCH",
                                     "FORMAT",
                                     "FORMONLY",
                                     "FRACTION",
                                     "GREEN",
                                     "GRID",
                                     "GRIDCHILDRENINPARENT",
                                     "GROUP",
                                     "HBOX",
                                     "HEIGHT",
                                     "HIDDEN",
                                     "HORIZONTAL",
                                     "HOUR",
                                     "IMAGE",
                                     "INCLUDE",
                                     "INITIAL",
                                     "INITIALIZER",
                                     "INPUT",
                                     "INSTRUCTIONS",
                                     "INT",
                                     "INTEGER",
                                     "INTERVAL",
                                     "INVISIBLE",
                                     "IS",
                                     "ITEM",
                                     "ITEMS",
                                     "JUSTIFY",
                                     "KEY",
                                     "KEYS",
                                     "LABEL",
                                     "LAYOUT",
                                     "LEFT",
                                     "LIKE",
                                     "LINES",
                                     "MAGENTA",
                                     "MATCHES",
                                     "MINUTE",
                                     "MONEY",
                                     "MONTH",
                                     "NAME",
                                     "NOENTRY",
                                     "NONCOMPRESS",
                                     "NONE",
                                     "NORMAL",
                                     "NOT",
                                     "NOUPDATE",
                                     "NULL",
                                     "OPTIONS",
                                     "OR",
                                     "ORIENTATION",
                                     "PACKED",
                                     "PAGE",
                                     "PICTURE",
                                     "PIXELHEIGHT",
                                     "PIXELS",
                                     "PIXELWIDTH",
                                     "POINTS",
                                     "PROGRAM",
                                     "PROGRESSBAR",
                                     "QUERYCLEAR",
                                     "QUERYEDITABLE",
                                     "RADIOGROUP",
                                     "REAL",
                                     "RECORD",
                                     "RED",
                                     "REQUIRED",
                                     "REVERSE",
                                     "RIGHT",
                                     "SAMPLE",
                                     "SCHEMA",
                                     "SCREEN",
                                     "SCROLL",
                                     "SCROLLBARS",
                                     "SCROLLGRID",
                                     "SECOND",
                                     "SEPARATOR",
                                     "SHIFT",
                                     "SLIDER",
                                     "SIZE",
                                     "SIZEPOLICY",
                                     "SMALLFLOAT",
                                     "SMALLINT",
                                     "SPACING",
                                     "SPINEDIT",
                                     "STRETCH",
                                     "STYLE",
                                     "TABINDEX",
                                     "TABLE",
                                     "TABLES",
                                     "TAG",
                                     "TEXT",
                                     "TEXTEDIT",
                                     "THROUGH",
                                     "THRU",
                                     "TIMEEDIT",
                                     "TIMESTAMP",
                                     "TITLE",
                                     "TO",
                                     "TODAY",
                                     "TOOLBAR",
                                     "TOPMENU",
                                     "TRUE",
                                     "TYPE",
                                     "UNDERLINE",
                                     "UNHIDABLE",
                                     "UNHIDABLECOLUMNS",
                                     "UNMOVABLE",
                                     "UNMOVABLECOLUMNS",
                                     "UNSIZABLE",
                                     "UNSIZABLECOLUMNS",
                                     "UNSORTABLE",
                                     "UNSORTABLECOLUMNS",
                                     "UPSHIFT",
                                     "USER",
                                     "VALIDATE",
                                     "VALUECHECKED",
                                     "VALUEMAX",
                                     "VALUEMIN",
                                     "VALUEUNCHECKED",
                                     "VARCHAR",
                                     "VARIABLE",
                                     "VBOX",
                                     "VERIFY",
                                     "VERSION",
                                     "VERTICAL",
                                     "WANTCOLUMNSANCHORED",
                                     "WANTFIXEDPAGESIZE",
                                     "WANTNORETURNS",
                                     "WANTTABS",
                                     "WHERE",
                                     "WHITE",
                                     "WIDGET",
                                     "WIDTH",
                                     "WINDOWSTYLE",
                                     "WITHOUT",
                                     "WORDWRAP",
                                     "X",
                                     "Y",
                                     "YEAR",
                                     "YELLOW",
                                     "ZEROFILL"};
        QSet<QString> set;
        for (const char *w : words)
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return table;
}

// Words that take the keyword colour instead of the identifier colour inside angle brackets in a
// grid body. They have no effect elsewhere.
const QSet<QString> &containerTags()
{
    static const QSet<QString> table = {QStringLiteral("GROUP"),      QStringLiteral("TABLE"),
                                        QStringLiteral("SCROLLGRID"), QStringLiteral("S"),
                                        QStringLiteral("T"),          QStringLiteral("G")};
    return table;
}

const QRegularExpression &identifierExpression()
{
    static const QRegularExpression expression(QStringLiteral("\\b[A-Za-z_][A-Za-z_0-9]*\\b"));
    return expression;
}

// The digit 2 is let in for ACCELERATOR2. Because of the word boundaries a name with another digit
// or an underscore gives no match at all: TABLE1 and TABLE_A are not coloured as TABLE.
const QRegularExpression &keywordExpression()
{
    static const QRegularExpression expression(QStringLiteral("\\b[A-Za-z2]+\\b"));
    return expression;
}

// Picks the keywords that may announce a grid body. The word must already be in upper case.
bool isGridKeyword(const QString &word)
{
    return word == QLatin1String("GRID") || word == QLatin1String("SCREEN") ||
           word == QLatin1String("TABLE") || word == QLatin1String("SCROLLGRID");
}

} // namespace

// A darker factor of 200 halves the brightness and 300 cuts it to a third, so #00FF00 becomes
// #007F00 and yellow becomes #555500.
WSyntaxHighlighter::WSyntaxHighlighter(QTextEdit *editor)
    : QSyntaxHighlighter(editor)
    , m_normal(0, 0, 0, 255)
    , m_comment(QColor(QStringLiteral("#00FF00")).darker(200))
    , m_string(QColor(QStringLiteral("magenta")).darker(200))
    , m_keyword(QColor(QStringLiteral("blue")).darker(200))
    , m_delimiter(QColor(QStringLiteral("red")).darker(200))
    , m_identifier(QColor(QStringLiteral("yellow")).darker(300))
    , m_editor(editor)
{
    // The editor must not be null here. Later it may go away first, which is why m_editor is a
    // guarded pointer.
    setDocument(editor->document());
}

WSyntaxHighlighter::~WSyntaxHighlighter() = default;

// Takes the word in upper case: "TABLE" is found, "table" is not.
bool WSyntaxHighlighter::isKeyword(const QString &upperCaseWord)
{
    return keywords().contains(upperCaseWord);
}

// Replaces the whole format of the range, so the last call for a character wins. The callers
// depend on this when they paint a wide range first and single words afterwards.
void WSyntaxHighlighter::colour(int start, int count, const QColor &color)
{
    // Callers pass empty segments freely: a quote at position 0 gives a count of 0 - 0 - 1 = -1.
    if (count <= 0)
        return;
    QTextCharFormat format;
    format.setForeground(color);
    setFormat(start, count, format);
}

// Colours a single character and makes it bold only if bold text is no wider than normal text,
// since a wider delimiter would push the cells behind it out of their columns.
void WSyntaxHighlighter::formatDelimiter(int position)
{
    QFont font = m_editor ? m_editor->currentFont() : QFont();
    // Measured at the first delimiter and then kept for the life of the highlighter, as measuring
    // for every bracket would be wasteful.
    if (!m_boldMeasured) {
        QFont bold = font;
        bold.setWeight(QFont::Bold);
        const QString sample = QStringLiteral("<[{");
        const int normalWidth = QFontMetrics(font).boundingRect(sample).width();
        const int boldWidth = QFontMetrics(bold).boundingRect(sample).width();
        m_boldKeepsWidth = boldWidth <= normalWidth;
        m_boldMeasured = true;
    }
    if (m_boldKeepsWidth)
        font.setWeight(QFont::Bold);
    QTextCharFormat format;
    format.setForeground(m_delimiter);
    format.setFont(font);
    setFormat(position, 1, format);
}

// Ends the segment at a quote; open tells whether the quote closes a string. In TEXT="ab" the
// quote at 5 has positions 0 to 4 searched for keywords, and the quote at 8 colours 5 to 8 as a
// string, both quotes included. The returned position becomes the start of the next segment.
int WSyntaxHighlighter::toggleString(const QString &text, bool open, int segmentStart, int position)
{
    if (!open) {
        // The segment start is left out because it may be a closing quote or brace that already
        // has its colour.
        colour(segmentStart + 1, position - segmentStart - 1, m_normal);
        highlightKeywords(text, segmentStart, position);
    } else {
        colour(segmentStart, position - segmentStart + 1, m_string);
    }
    return position;
}

// Colours the words that start in the range from up to, but not including, to. Inside a grid body
// it marks tag names, elsewhere keywords. The range may begin on a delimiter, since no delimiter
// can be part of a word.
void WSyntaxHighlighter::highlightKeywords(const QString &text, int from, int to)
{
    if (from >= to)
        return;
    if (m_InGrid2) {
        // Body text outside a tag is plain screen text, so a word such as DATE is not marked
        // there.
        if (!m_inBrackets && !m_inAngles)
            return;
        QRegularExpressionMatchIterator it = identifierExpression().globalMatch(text, from);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // The expression searches to the end of the line, so matches beyond the segment must
            // be cut off here.
            if (match.capturedStart() >= to)
                break;
            // In <G grp> the G takes the keyword colour and grp the identifier colour; within
            // square brackets both would be identifiers.
            const bool container =
                m_inAngles && containerTags().contains(match.captured().toUpper());
            colour(int(match.capturedStart()), int(match.capturedLength()),
                   container ? m_keyword : m_identifier);
        }
        return;
    }
    QRegularExpressionMatchIterator it = keywordExpression().globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() >= to)
            break;
        const QString word = match.captured().toUpper();
        if (!keywords().contains(word))
            continue;
        colour(int(match.capturedStart()), int(match.capturedLength()), m_keyword);
        // Once a header has been recognised, further grid keywords are only coloured.
        if (!isGridKeyword(word) || m_InGrid)
            continue;
        const QString trimmed = text.trimmed();
        // The test uses the whole line, not just the segment, because it depends on what follows
        // the keyword. A keyword in the middle of a line starts no grid.
        if (!trimmed.startsWith(word, Qt::CaseInsensitive))
            continue;
        QString rest = trimmed.mid(word.size()).trimmed();
        // An optional name is skipped, but only directly after the keyword: in GRID (a) the first
        // identifier is at 1, so nothing is removed.
        const QRegularExpressionMatch name = identifierExpression().match(rest);
        if (name.hasMatch() && name.capturedStart() == 0)
            rest = rest.mid(name.capturedLength()).trimmed();
        // GRID g1 (a) leaves "(a)" and counts as a header; TABLE x, y leaves ", y" and does not.
        // The # and - cases let a header be followed by a comment.
        if (rest.isEmpty() || rest.startsWith(QLatin1Char('(')) ||
            rest.startsWith(QLatin1Char('#')) || rest.startsWith(QLatin1Char('-')))
            m_InGrid = true;
    }
}

// Each way out sets the block state. Qt keeps the old state of a block that sets none, and it goes
// on to the next block when the state changes, so a new return must set it too.
void WSyntaxHighlighter::highlightBlock(const QString &text)
{
    const int n = int(text.size());
    // Everything starts in the normal colour; the steps below only paint over it.
    colour(0, n, m_normal);
    m_InGrid = false;
    m_InGrid2 = false;
    // The tag flags are not part of the block state, so a bracket left open ends with its line.
    m_inBrackets = false;
    m_inAngles = false;
    bool inDouble = false;
    bool inSingle = false;
    bool inComment = false;
    // The first block has the previous state -1, which falls to the default and starts as normal
    // source.
    switch (previousBlockState()) {
    case InDouble:
        inDouble = true;
        break;
    case InSingle:
        inSingle = true;
        break;
    case InComment:
        inComment = true;
        break;
    case InGridHeader:
        m_InGrid = true;
        break;
    case InGridBody:
        m_InGrid2 = true;
        break;
    default:
        break;
    }
    bool escaped = false;
    // Start of the current segment; mostly the last delimiter seen. For a string or comment
    // carried over from the line above, 0 is right as well, because it covers the line from its
    // start.
    int s = 0;
    bool dashPending = false;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Only two dashes in a row start a comment, so any other character clears the first: a-b-c
        // has none.
        if (c != QLatin1Char('-'))
            dashPending = false;
        if (c == QLatin1Char('\\')) {
            // A second backslash cancels the first: in \\" the quote counts, in \" it does not.
            escaped = !escaped;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A double quote is plain text inside a single-quoted string or a comment, and the
            // same holds the other way round below.
            if (!escaped && !inSingle && !inComment) {
                s = toggleString(text, inDouble, s, i);
                inDouble = !inDouble;
            }
            escaped = false;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            if (!escaped && !inDouble && !inComment) {
                s = toggleString(text, inSingle, s, i);
                inSingle = !inSingle;
            }
            escaped = false;
            continue;
        }
        if (c == QLatin1Char('{')) {
            if (!escaped && !inDouble && !inSingle) {
                // A brace means two things: after a grid header it may open the body, elsewhere it
                // opens a comment.
                if (m_InGrid) {
                    if (m_InGrid2) {
                        escaped = false;
                        continue;
                    }
                    // The body opens only if the brace is the first thing on its line. The rest of
                    // that line is not scanned and keeps the normal colour.
                    if (text.trimmed().startsWith(QLatin1Char('{'))) {
                        formatDelimiter(i);
                        setCurrentBlockState(InGridBody);
                        return;
                    }
                    // A brace further along the line gives up the waiting header and is treated as
                    // a comment below.
                    m_InGrid = false;
                }
                // Comments do not nest, and a brace within a grid body is ordinary text. The words
                // before the brace are handled first, while they still belong to source text.
                if (!m_InGrid2 && !inComment) {
                    highlightKeywords(text, s, i);
                    inComment = true;
                    s = i;
                }
            }
            escaped = false;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // While a header waits for its body, a closing brace is ignored.
            if (!escaped && !inDouble && !inSingle && !m_InGrid) {
                if (!m_InGrid2) {
                    if (inComment) {
                        // Both braces take the comment colour. If the comment began on an earlier
                        // line, s is 0 and the line is coloured from its start.
                        colour(s, i - s + 1, m_comment);
                        inComment = false;
                        s = i;
                    }
                } else if (!inComment) {
                    formatDelimiter(i);
                    // From here on the rest of the line is read as normal source again.
                    m_InGrid2 = false;
                    s = i;
                }
            }
            escaped = false;
            continue;
        }
        if (!escaped) {
            if (!m_InGrid2) {
                // These marks start a comment only outside a grid body; in a body a # is text and
                // a dash can be a delimiter.
                if ((c == QLatin1Char('#') || c == QLatin1Char('-')) && !inDouble && !inSingle &&
                    !inComment) {
                    if (c == QLatin1Char('-') && !dashPending) {
                        dashPending = true;
                    } else {
                        colour(s + 1, i - s - 1, m_normal);
                        // Must run before the state is set below: for GRID # main this call finds
                        // the header and sets m_InGrid, so the next line may open the body.
                        highlightKeywords(text, s, i);
                        // With dashes, i is at the second one, so the comment begins one character
                        // earlier: in A--b, i is 2 and the colour starts at 1.
                        const int from = c == QLatin1Char('#') ? i : i - 1;
                        colour(from, n - from, m_comment);
                        s = i;
                        // The rest of the line is comment.
                        setCurrentBlockState(m_InGrid ? InGridHeader : Normal);
                        return;
                    }
                }
            } else if (!inDouble && !inSingle &&
                       (c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('<') ||
                        c == QLatin1Char('>') || c == QLatin1Char('[') || c == QLatin1Char(']'))) {
                // The segment is judged by the flags that held within it, so this comes before
                // they change. In [f01:f02] the colon at 4 marks f01 and the closing bracket at 8
                // marks f02 while m_inBrackets is still true.
                highlightKeywords(text, s, i);
                if (c == QLatin1Char('<'))
                    m_inAngles = true;
                else if (c == QLatin1Char('>'))
                    m_inAngles = false;
                else if (c == QLatin1Char('['))
                    m_inBrackets = true;
                else if (c == QLatin1Char(']'))
                    m_inBrackets = false;
                const bool bracket = c == QLatin1Char('<') || c == QLatin1Char('>') ||
                                     c == QLatin1Char('[') || c == QLatin1Char(']');
                // Brackets are always marked, but a dash or colon only within a tag; in plain body
                // text it keeps the normal colour.
                if (bracket || m_inBrackets || m_inAngles)
                    formatDelimiter(i);
                s = i;
            }
        }
        // An escape covers just the one character after the backslash.
        escaped = false;
    }
    // A line that ends inside a grid body skips all this: a quote left open there does not reach
    // the next line, and the state stays InGridBody.
    if (!m_InGrid2) {
        if (inDouble) {
            colour(s, n - s, m_string);
            setCurrentBlockState(InDouble);
            return;
        }
        if (inSingle) {
            colour(s, n - s, m_string);
            setCurrentBlockState(InSingle);
            return;
        }
        if (inComment) {
            colour(s, n - s, m_comment);
            setCurrentBlockState(InComment);
            return;
        }
        // The last segment has no delimiter to end it. This call may set m_InGrid, for example for
        // a line with GRID alone, so it must come before the state is stored.
        highlightKeywords(text, s, n);
    }
    // A waiting header is carried on over blank and other lines until a brace settles it.
    setCurrentBlockState(m_InGrid ? InGridHeader : (m_InGrid2 ? InGridBody : Normal));
}
