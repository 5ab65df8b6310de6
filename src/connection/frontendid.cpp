#include "connection/frontendid.h"

#include "common/clientidentity.h"

#include <QString>
#include <QUuid>

const QString &frontEndId()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
    return id;
}

QString frontEndId2()
{
    // The same identifier that the client's application ids are made from.
    return frontEndIdForIdentity();
}
