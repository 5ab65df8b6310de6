#include "connection/frontendid.h"

#include <QString>
#include <QUuid>

const QString &frontEndId()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
    return id;
}
