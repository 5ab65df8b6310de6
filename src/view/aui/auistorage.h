// Storage rules shared by the generated element classes: how attribute text
// converts to integers and booleans and back, the packed bits, and the
// fall-back to a node's dynamic attributes for names a class does not declare.
#pragma once

#include <QString>
#include <QtGlobal>

class Node;

namespace AuiStorage {

// Base 10; a text that does not convert (empty, letters, out of range) is 0.
// Up to nine plain digits, the runtime's usual form, are read here; anything
// else (signs, spaces, longer numbers) goes through QString's rules.
inline int toInt(const QString &text)
{
    const qsizetype length = text.size();
    if (length == 0 || length > 9)
        return text.toInt(nullptr, 10);
    const QChar *digits = text.constData();
    int value = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned digit = unsigned(digits[i].unicode()) - u'0';
        if (digit > 9)
            return text.toInt(nullptr, 10);
        value = value * 10 + int(digit);
    }
    return value;
}

// Any text converting to a non-zero integer is true, so "true" and "yes"
// are false.
inline bool toBool(const QString &text)
{
    return toInt(text) != 0;
}

// "1" or "0", shared constants.
const QString &boolText(bool value);

inline bool testBit(const quint32 *bits, int index)
{
    return (bits[index >> 5] >> (index & 31)) & 1u;
}

inline void setBit(quint32 *bits, int index, bool on)
{
    const quint32 mask = 1u << (index & 31);
    if (on)
        bits[index >> 5] |= mask;
    else
        bits[index >> 5] &= ~mask;
}

// Undeclared names live in the node's dynamic attributes. A null name (text
// that is no attribute atom) is neither stored nor found.
void dynamicValue(const Node *node, QString &value, const char *name);
bool isDynamicSet(const Node *node, const char *name);
void storeDynamic(Node *node, const char *name, const QString &value);

} // namespace AuiStorage
