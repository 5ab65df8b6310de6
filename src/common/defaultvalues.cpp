#include "common/defaultvalues.h"

#include <QByteArray>
#include <QDomElement>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVariant>

// Function-local statics: created on first use under the run time's guard,
// destroyed at exit.

const QString &emptyString()
{
    static const QString value;
    return value;
}

const QByteArray &emptyByteArray()
{
    static const QByteArray value;
    return value;
}

const QVariant &emptyVariant()
{
    static const QVariant value;
    return value;
}

const QPixmap &emptyPixmap()
{
    static const QPixmap value;
    return value;
}

const QIcon &emptyIcon()
{
    static const QIcon value;
    return value;
}

const QDomElement &emptyDomElement()
{
    static const QDomElement value;
    return value;
}
