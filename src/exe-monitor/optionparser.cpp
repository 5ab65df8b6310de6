#include "exe-monitor/optionparser.h"

#include <QtGlobal>

#include <cstdlib>

OptionParser::OptionParser(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        m_Words.append(QString::fromLocal8Bit(argv[i]));
}

OptionParser::OptionParser(const QStringList &words)
    : m_Words(words)
{}

void OptionParser::addSwitch(char letter, const QString &longName, bool *target)
{
    *target = false;
    m_Entries.append({Switch, letter, longName, target, nullptr, QString()});
}

void OptionParser::addOption(char letter, const QString &longName, QString *target)
{
    *target = QString();
    m_Entries.append({Value, letter, longName, nullptr, target, QString()});
}

void OptionParser::addOptionalOption(char letter, const QString &longName, QString *target,
                                     const QString &defaultText)
{
    *target = QString();
    m_Entries.append({OptionalValue, letter, longName, nullptr, target, defaultText});
}

void OptionParser::addOptionalArgument(const QString &, QString *target)
{
    *target = QString();
    m_FreeTarget = target;
    m_FreeCount = 1;
}

bool OptionParser::parse()
{
    enum State { StartState, ExpectingState, OptionalState };
    enum TokenType { EndToken, LongToken, ShortToken, PlainToken };

    // Words come off the back; pushed-back words go on the back too.
    QStringList stack(m_Words.crbegin(), m_Words.crend());
    State state = StartState;
    const Entry *pending = nullptr;
    bool endDue = true;

    while (!stack.isEmpty() || endDue) {
        TokenType type;
        QString word;
        if (stack.isEmpty()) {
            type = EndToken;
            endDue = false;
        } else {
            word = stack.takeLast();
            if (word.startsWith(QLatin1String("--"))) {
                QString name = word.mid(2);
                if (name.isEmpty())
                    std::exit(2);
                const qsizetype equals = name.indexOf(QLatin1Char('='));
                if (equals >= 0) {
                    stack.append(name.mid(equals + 1));
                    name.truncate(equals);
                }
                type = LongToken;
                word = name;
            } else if (word.size() == 1 || state == ExpectingState ||
                       !word.startsWith(QLatin1Char('-'))) {
                type = PlainToken;
            } else {
                if (word.size() > 2)
                    stack.append(QLatin1Char('-') + word.mid(2));
                type = ShortToken;
                word = word.mid(1, 1);
            }
        }

        const Entry *entry = nullptr;
        Kind kind = NoMatch;
        if (type == EndToken) {
            kind = End;
        } else if (type == LongToken || type == ShortToken) {
            for (const Entry &candidate : std::as_const(m_Entries)) {
                const bool match =
                    type == LongToken
                        ? candidate.longName == word
                        : (candidate.letter != 0 && QLatin1Char(candidate.letter) == word.at(0));
                if (match) {
                    entry = &candidate;
                    break;
                }
            }
            if (!entry)
                return false;
            kind = entry->kind;
        }

        switch (state) {
        case StartState:
            switch (kind) {
            case Switch:
                *entry->switchTarget = true;
                break;
            case Value:
                state = ExpectingState;
                pending = entry;
                break;
            case OptionalValue:
                state = OptionalState;
                pending = entry;
                break;
            case End:
                break;
            case NoMatch:
                if (m_FreeCount > 0) {
                    if (!m_FreeTarget->isNull())
                        return false;
                    *m_FreeTarget = word;
                }
                break;
            default:
                qFatal("unhandled StartState case %d", int(kind));
            }
            break;
        case ExpectingState:
            if (kind != NoMatch)
                return false;
            *pending->textTarget = word;
            state = StartState;
            break;
        case OptionalState:
            if (kind == NoMatch) {
                *pending->textTarget = word;
            } else {
                *pending->textTarget = pending->defaultText;
                if (kind != End) {
                    // Read the option again in the start state; the end token
                    // has been used up.
                    stack.append(type == LongToken ? QLatin1String("--") + word
                                                   : QLatin1Char('-') + word);
                }
            }
            state = StartState;
            break;
        }
    }
    return true;
}
