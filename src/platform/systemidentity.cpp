#include "platform/systemidentity.h"

#include <QNetworkInterface>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

const QString loopbackText = QStringLiteral("127.0.0.1");

QString accountName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString formatHardwareAddress(const QByteArray &bytes)
{
    if (bytes.size() < 6)
        return {};
    QString text;
    for (int i = 0; i < 6; ++i) {
        if (i)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

QByteArray hardwareBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &part : text.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || value > 0xff)
            return {};
        bytes.append(char(value));
    }
    return bytes;
}

} // namespace

QString userNameFromPrincipal(const QString &principal)
{
    const qsizetype at = principal.indexOf(QLatin1Char('@'));
    return at < 0 ? principal : principal.left(at);
}

bool runsAsSuperUser()
{
    return getuid() == 0 || geteuid() == 0;
}

QString logonAccountName()
{
    QByteArray name = accountName().toLocal8Bit();
    // The account is read into a buffer of 257 bytes, its last one the end.
    name.truncate(256);
    return QString::fromLocal8Bit(name);
}

QString currentUserName()
{
    // getpwuid_r works on a buffer of its own, so no lock is needed. Directory
    // services (SSSD, winbind) may give the principal form user@domain.
    const QString name = accountName();
    if (!name.isEmpty())
        return userNameFromPrincipal(name);
    return qEnvironmentVariable("USER");
}

QHostAddress firstNetworkAddress()
{
    QHostAddress firstV6;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsRunning) || (flags & QNetworkInterface::IsLoopBack) ||
            (flags & QNetworkInterface::IsPointToPoint))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.isLoopback())
                continue;
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address;
            if (firstV6.isNull() && address.protocol() == QAbstractSocket::IPv6Protocol)
                firstV6 = address;
        }
    }
    return firstV6;
}

QList<NetworkAdapter> networkAdapters()
{
    QList<NetworkAdapter> adapters;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        NetworkAdapter adapter;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                adapter.firstAddress = entry.ip().toString();
                break;
            }
        }
        adapter.hardware = hardwareBytes(iface.hardwareAddress());
        adapters.append(adapter);
    }
    return adapters;
}

QString macAddressForIp(const QString &ip, const QList<NetworkAdapter> &adapters)
{
    const bool loopback = ip == loopbackText;
    for (const NetworkAdapter &adapter : adapters) {
        if (loopback) {
            // Any adapter with a real address and a real hardware address.
            if (adapter.firstAddress.isEmpty() || adapter.firstAddress == loopbackText ||
                adapter.hardware.size() < 6)
                continue;
            return formatHardwareAddress(adapter.hardware);
        }
        if (adapter.firstAddress == ip)
            return formatHardwareAddress(adapter.hardware);
    }
    return {};
}

QString macAddressForIp(const QString &ip)
{
    return macAddressForIp(ip, networkAdapters());
}
