// The client's side of the extension interface, as the front-call loader
// keeps it: one value stack, the call's counts and the callback table. Values
// are written as text: "7" an integer, "'abc'" a string, "null" a null string.
#pragma once

#include "extensions/fcapi/fcextensioncallbacks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace FakeClient {

struct Value
{
    int type = FCEXT_TYPE_INTEGER;
    QString text;
    bool isNull = false;
};

inline QList<Value> stack;
inline short paramCount = 0;
inline short returnCount = 1;

inline void pushValue(int type, const QString &text, bool isNull)
{
    stack.append(Value{type, text, isNull});
}

inline const FCExtensionCallbacks *table()
{
    static const FCExtensionCallbacks callbacks = {
        [] { return paramCount; },
        [] { return returnCount; },
        [](int *value, short *isNull) {
            if (stack.isEmpty())
                return;
            const Value top = stack.takeLast();
            *value = top.text.toInt();
            *isNull = top.isNull ? 1 : 0;
        },
        [](int value, short isNull) {
            pushValue(FCEXT_TYPE_INTEGER, QString::number(value), isNull != 0);
        },
        [](char *, short *, short *) {},
        [](const char *text, short length, short isNull) {
            if (isNull)
                pushValue(FCEXT_TYPE_STRING, QString(), true);
            else
                pushValue(FCEXT_TYPE_STRING,
                          length < 0 ? QString::fromLocal8Bit(text)
                                     : QString::fromLocal8Bit(text, length),
                          false);
        },
        [](const char *, char *, short *) {},
        [](unsigned short *, short *, short *) {},
        [](const unsigned short *, short, short) {},
        [](QString *out) { *out = stack.isEmpty() ? QString() : stack.takeLast().text; },
        [](const QString *text) { pushValue(FCEXT_TYPE_STRING, *text, text->isNull()); },
        [] { return stack.isEmpty() ? FCEXT_STACK_EMPTY : stack.last().type; },
        [](const QString *, const QString *) {},
        [](const QString *, QString *) {},
    };
    return &callbacks;
}

inline Value parse(const QString &written)
{
    if (written == QLatin1String("null"))
        return Value{FCEXT_TYPE_STRING, QString(), true};
    if (written.startsWith(QLatin1Char('\'')))
        return Value{FCEXT_TYPE_STRING, written.mid(1, written.size() - 2), false};
    return Value{FCEXT_TYPE_INTEGER, written, false};
}

inline QString written(const Value &value)
{
    if (value.type == FCEXT_TYPE_INTEGER)
        return value.text;
    if (value.isNull || value.text.isNull())
        return QStringLiteral("null");
    return QLatin1Char('\'') + value.text + QLatin1Char('\'');
}

inline QStringList stackText()
{
    QStringList out;
    for (const Value &value : stack)
        out << written(value);
    return out;
}

// Calls one export with the parameters pushed in order; the stack it leaves
// is in stackText(). A count of -1 means the number of parameters.
inline int call(FCExtensionFunction function, const QStringList &parameters, int returns = 1,
                int count = -1)
{
    stack.clear();
    for (const QString &parameter : parameters)
        stack.append(parse(parameter));
    paramCount = short(count < 0 ? parameters.size() : count);
    returnCount = short(returns);
    return function(table());
}

inline QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace FakeClient
