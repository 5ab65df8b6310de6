// The event messages mox sends, in a form tests compare with texts written
// by hand.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// One event message with the attributes of each ConfigureEvent sorted: the
// runtime reads them as a set.
inline QString normalizedEvents(const QString &message)
{
    QString text = message;
    text.remove(QRegularExpression(QStringLiteral("^event _om \\d+\\{\\}\\{")));
    text.remove(QRegularExpression(QStringLiteral("\\}\n$")));
    static const QRegularExpression configure(
        QStringLiteral(R"re(\{ConfigureEvent 0\{\{idRef "(\d+)"\}((?:\{ \w+ "[^"]*"\})+)\}\})re"));
    static const QRegularExpression pair(QStringLiteral(R"re(\{ \w+ "[^"]*"\})re"));
    QString result;
    qsizetype at = 0;
    auto it = configure.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(at, match.capturedStart() - at);
        QStringList pairs;
        auto inner = pair.globalMatch(match.captured(2));
        while (inner.hasNext())
            pairs << inner.next().captured();
        pairs.sort();
        result += QStringLiteral("{ConfigureEvent 0{{idRef \"%1\"}").arg(match.captured(1)) +
                  pairs.join(QString()) + QStringLiteral("}}");
        at = match.capturedEnd();
    }
    return result + text.mid(at);
}

inline QString normalizedEvents(const QByteArray &message)
{
    return normalizedEvents(QString::fromUtf8(message));
}

// An event message that only tells the runtime a table's page size. The
// client sends one whenever a table is sized anew (the window manager placing
// its window, a style measuring rows), on its own time: a message that came
// before a call's reply, never the reply.
inline bool tellsOnlyPageSize(const QByteArray &message)
{
    static const QRegularExpression pattern(
        QStringLiteral("^event _om \\d+\\{\\}\\{(\\{ConfigureEvent 0\\{\\{idRef \"\\d+\"\\}"
                       "(\\{ (pageSize|bufferSize) \"\\d+\"\\})+\\}\\})+\\}\\n?$"));
    return pattern.match(QString::fromUtf8(message)).hasMatch();
}
