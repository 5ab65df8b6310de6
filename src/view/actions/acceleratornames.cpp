#include "view/actions/acceleratornames.h"

#include "controller/controllerui.h"

#include <QHash>
#include <QKeyEvent>
#include <QStringList>

#include <algorithm>

namespace {

// Words of a declared name that stand for one key without modifiers.
int namedKey(const QString &word)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("ESCAPE"), Qt::Key_Escape}, {QStringLiteral("INSERT"), Qt::Key_Insert},
        {QStringLiteral("DELETE"), Qt::Key_Delete}, {QStringLiteral("PRIOR"), Qt::Key_PageUp},
        {QStringLiteral("NEXT"), Qt::Key_PageDown}, {QStringLiteral("MINUS"), Qt::Key_Minus},
        {QStringLiteral("TAB"), Qt::Key_Tab},       {QStringLiteral("UP"), Qt::Key_Up},
        {QStringLiteral("DOWN"), Qt::Key_Down},     {QStringLiteral("LEFT"), Qt::Key_Left},
        {QStringLiteral("RIGHT"), Qt::Key_Right},   {QStringLiteral("HOME"), Qt::Key_Home},
        {QStringLiteral("END"), Qt::Key_End},       {QStringLiteral("RETURN"), Qt::Key_Return},
        {QStringLiteral("ENTER"), Qt::Key_Enter},   {QStringLiteral("SPACE"), Qt::Key_Space},
    };
    return keys.value(word, 0);
}

// "F" and a decimal number above 0.
bool isFunctionKeyWord(const QString &word)
{
    if (word.size() < 2 || word.at(0) != QLatin1Char('F'))
        return false;
    bool ok = false;
    const int number = word.mid(1).toInt(&ok);
    return ok && number > 0 && word.at(1).isDigit();
}

QString pressName(int key, Qt::KeyboardModifiers modifiers)
{
    const QKeyEvent press(QEvent::KeyPress, key, modifiers);
    return ControllerUI::keyName(&press);
}

} // namespace

QString canonicalAcceleratorName(const QString &text)
{
    // GUI thread only, like every caller.
    static QHash<QString, QString> cache;
    static QStringList words;
    const auto cached = cache.constFind(text);
    if (cached != cache.constEnd())
        return *cached;

    words.clear();
    const QStringList parts = text.toUpper().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (const int key = namedKey(part)) {
            words << pressName(key, Qt::NoModifier);
        } else if (isFunctionKeyWord(part)) {
            words << part + QLatin1Char('-');
        } else if (part == QLatin1String("CONTROL")) {
            words << pressName(0, Qt::ControlModifier);
        } else if (part == QLatin1String("ALT")) {
            words << pressName(0, Qt::AltModifier);
        } else if (part == QLatin1String("SHIFT")) {
            words << pressName(0, Qt::ShiftModifier);
        } else {
            // Keys Qt does not know yield nothing; the word then stays.
            const QKeySequence sequence(part, QKeySequence::NativeText);
            QStringList keys;
            for (int i = 0; i < sequence.count(); ++i) {
                const int key = sequence[i].key();
                if (key != 0 && key != Qt::Key_unknown)
                    keys << pressName(key, Qt::NoModifier);
            }
            keys.removeAll(QStringLiteral("-"));
            if (keys.isEmpty())
                words << part + QLatin1Char('-');
            else
                words << keys;
        }
    }
    std::sort(words.begin(), words.end());
    const QString name = words.join(QString()).toUpper();
    if (name.isEmpty() && !text.isEmpty())
        return QStringLiteral("UNKNOWNACCELERATOR");
    cache.insert(text, name);
    return name;
}

QKeySequence acceleratorKeySequence(const QString &text)
{
    static QHash<QString, QKeySequence> cache;
    const auto cached = cache.constFind(text);
    if (cached != cache.constEnd())
        return *cached;
    static const std::pair<const char *, const char *> replacements[] = {
        {"CONTROL-", "Ctrl+"}, {"SHIFT-", "Shift+"},       {"ALT-", "Alt+"},   {"TAB", "Tab"},
        {"ESCAPE", "Esc"},     {"BACKSPACE", "Backspace"}, {"ENTER", "Enter"}, {"RETURN", "Return"},
        {"DELETE", "Del"},     {"INSERT", "Ins"},          {"HOME", "Home"},   {"END", "End"},
        {"PRIOR", "PgUp"},     {"NEXT", "PgDown"},         {"UP", "Up"},       {"DOWN", "Down"},
        {"LEFT", "Left"},      {"RIGHT", "Right"},
    };
    QString qtText = text;
    for (const auto &[from, to] : replacements)
        qtText.replace(QLatin1String(from), QLatin1String(to), Qt::CaseSensitive);
    const QKeySequence sequence(qtText, QKeySequence::NativeText);
    cache.insert(text, sequence);
    return sequence;
}
