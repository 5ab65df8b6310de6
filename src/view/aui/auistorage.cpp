#include "view/aui/auistorage.h"

#include "view/core/node.h"

namespace AuiStorage {

const QString &boolText(bool value)
{
    static const QString one = QStringLiteral("1");
    static const QString zero = QStringLiteral("0");
    return value ? one : zero;
}

void dynamicValue(const Node *node, QString &value, const char *name)
{
    if (!name) {
        value.clear();
        return;
    }
    node->getDynamicAttribute(value, name);
}

bool isDynamicSet(const Node *node, const char *name)
{
    return name && node->isDynamicAttributeSet(QString::fromLatin1(name));
}

void storeDynamic(Node *node, const char *name, const QString &value)
{
    if (name)
        node->setDynamicAttribute(name, value);
}

} // namespace AuiStorage
