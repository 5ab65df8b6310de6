// Small conversions of attribute values, URLs, command lines and input events.
#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

// Attribute values (exact, case-sensitive comparisons).
bool isTrueString(const QString &text);
bool isFalseString(const QString &text);
Qt::Alignment alignmentFromString(const QString &text);
QString toolBarAreaName(int area);
QString languageName(const QString &localeCode);
QString firstLine(const QString &text);
// The runtime's date-format code (e.g. "MDY4/") as a toolkit date format.
QString toQtDateFormat(const QString &code);
QString upperCaseKeepingSharpS(const QString &text);
bool containsCjk(const QString &text);
// Display columns of a text, one table lookup per 16-bit code unit.
int textColumnWidth(const QString &text);
int codePointColumnWidth(char32_t codePoint);
QString processErrorText(int processError);

// URLs.
bool hasUrlScheme(const QString &text);
QUrl urlFromString(const QString &text);
QString urlQueryWithoutQuestionMark(const QUrl &url);
// "__VM__/" + path + "?s=" + size + "&t=" + time: a file the runtime holds.
bool parseVmFileReference(const QString &text, QString *path, qint64 *size, qint64 *time);

// Command lines: the program (the shortest run of leading words that names an
// existing file) followed by its arguments.
QStringList splitCommandLine(const QString &line);
// Puts double quotes around each run of words that names an existing file.
QString quoteProgramPath(const QString &line);

// Readable texts of input events for debug output.
QString eventEnumName(const QMetaObject *metaObject, const char *enumName, int value);
QString qtEnumName(const char *enumName, int value);
QString modifiersText(Qt::KeyboardModifiers modifiers);
QString keyEventText(const QKeyEvent *event);
QString mouseEventText(const QMouseEvent *event);
QString focusEventText(const QFocusEvent *event);

// Names of the focus reasons, for focusEventText.
class FakeFocusReason
{
    Q_GADGET

public:
    enum MyFocusReason {
        MouseFocusReason = 0,
        TabFocusReason = 1,
        BacktabFocusReason = 2,
        ActiveWindowFocusReason = 3,
        PopupFocusReason = 4,
        ShortcutFocusReason = 5,
        MenuBarFocusReason = 6,
        OtherFocusReason = 7,
        NoFocusReason = 8
    };
    Q_ENUM(MyFocusReason)
};
