// Who and where the client is, as the operating system tells it.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

// The logged-on user's name; a principal name "user@domain" gives the user.
QString currentUserName();
// The logged-on account's name in the system's user database, at most 256
// bytes as the local 8-bit text; empty when the database has no entry.
QString logonAccountName();
// The part of a principal name before its first "@" (the whole text without one).
QString userNameFromPrincipal(const QString &principal);
// The process runs as the system's super user (root), really or effectively.
bool runsAsSuperUser();

// The first IPv4 address of a running interface that is neither loop-back nor
// point-to-point, else the first such IPv6 address, else the null address.
QHostAddress firstNetworkAddress();

struct NetworkAdapter
{
    QString firstAddress; // the adapter's first IPv4 address as text
    QByteArray hardware;  // raw hardware address bytes
};

// The machine's adapters in system order, each with its first IPv4 address.
QList<NetworkAdapter> networkAdapters();

// "%02X-%02X-%02X-%02X-%02X-%02X" of the adapter whose first address is ip;
// for "127.0.0.1" the first adapter with a real address. Empty when none matches.
QString macAddressForIp(const QString &ip);
QString macAddressForIp(const QString &ip, const QList<NetworkAdapter> &adapters);
