#include "config/terminalprotocol.h"

#include <QString>

QString terminalProtocolName(int protocol)
{
    switch (protocol) {
    case 0:
        return QStringLiteral("TELNET");
    case 3:
        return QStringLiteral("SSH2");
    default:
        return QStringLiteral("SSH");
    }
}

int terminalProtocolFromName(const QString &name)
{
    if (name.contains(QLatin1String("TELNET"), Qt::CaseInsensitive))
        return 0;
    if (name.contains(QLatin1String("SSH2"), Qt::CaseInsensitive))
        return 3;
    return 2;
}
