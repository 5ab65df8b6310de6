#include "connection/connectionhost.h"

#include <QDebug>
#include <QHostAddress>

namespace {
ConnectionHost *installedHost = nullptr;
} // namespace

ConnectionHost::~ConnectionHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ConnectionHost *ConnectionHost::instance()
{
    static ConnectionHost fallback;
    return installedHost ? installedHost : &fallback;
}

void ConnectionHost::install(ConnectionHost *host)
{
    installedHost = host;
}

void ConnectionHost::writeLog(int type, int level, const QString &text, const QString &source)
{
    // 8 is the error kind.
    if (type == 8)
        qWarning().noquote() << source + QLatin1Char(':') + text;
    else if (level == 0)
        qInfo().noquote() << source + QLatin1Char(':') + text;
}

bool ConnectionHost::isQAMode() const
{
    return false;
}

bool ConnectionHost::isQAModeActive() const
{
    return false;
}

void ConnectionHost::notifyQAConnections(const QString &) {}

void ConnectionHost::showWarning(const QString &title, const QString &text)
{
    qWarning().noquote() << title + QLatin1String(": ") + text;
}

int ConnectionHost::securityLevel() const
{
    return 2;
}

bool ConnectionHost::askAuthorization(const QHostAddress &, const QHostAddress &, const QString &,
                                      bool)
{
    return false;
}
