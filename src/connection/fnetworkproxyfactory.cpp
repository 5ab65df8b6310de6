#include "connection/fnetworkproxyfactory.h"

#include <QHostAddress>
#include <QHostInfo>

FNetworkProxyFactory::FNetworkProxyFactory(int mode, const QUrl &proxyUrl, bool bypassLocal)
    : m_mode(mode)
    , m_proxy(proxyFromUrl(proxyUrl))
    , m_bypassLocal(bypassLocal)
{}

QNetworkProxy FNetworkProxyFactory::proxyFromUrl(const QUrl &url)
{
    if (!url.isValid())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QNetworkProxy::ProxyType type =
        url.scheme().contains(QLatin1String("socks"), Qt::CaseInsensitive)
            ? QNetworkProxy::Socks5Proxy
            : QNetworkProxy::HttpProxy;
    return QNetworkProxy(type, url.host(), quint16(url.port(80)), url.userName(), url.password());
}

bool FNetworkProxyFactory::isLocalDestination(const QString &host)
{
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1"))
        return true;
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return false;
    bool ok = false;
    const quint32 ip = info.addresses().first().toIPv4Address(&ok);
    if (!ok)
        return false;
    const auto inRange = [ip](quint32 first, quint32 last) {
        return ip >= first && ip <= last;
    };
    return inRange(0x0A000000, 0x0AFFFFFF)    // 10.0.0.0/8
           || inRange(0xAC100000, 0xAC1FFFFF) // 172.16.0.0/12
           || inRange(0xC0A80000, 0xC0A8FFFF) // 192.168.0.0/16
           || inRange(0xA9FE0100, 0xA9FEFEFF) // 169.254.1.0 to 169.254.254.255
           || ip == 0x7F000001;               // 127.0.0.1 only
}

QList<QNetworkProxy> FNetworkProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    // The client's own listeners (runtimes, the report viewer, the updater)
    // must listen here, never on a SOCKS proxy; a socket bound before it
    // connects asks with no host at all, and no proxy binds for it here.
    switch (query.queryType()) {
    case QNetworkProxyQuery::TcpServer:
    case QNetworkProxyQuery::SctpServer:
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    case QNetworkProxyQuery::TcpSocket:
    case QNetworkProxyQuery::UdpSocket:
    case QNetworkProxyQuery::SctpSocket:
        if (query.peerHostName().isEmpty())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        break;
    case QNetworkProxyQuery::UrlRequest:
        break;
    }
    if (m_mode != 1)
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    if (m_bypassLocal && isLocalDestination(query.url().host()))
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return {m_proxy};
}
