// The proxy choice of the client's HTTP traffic when the user picked no
// proxy or the configured one: installed as the application's proxy factory.
#pragma once

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

class FNetworkProxyFactory : public QNetworkProxyFactory
{
public:
    // mode 1 uses the proxy of proxyUrl; any other mode uses none.
    FNetworkProxyFactory(int mode, const QUrl &proxyUrl, bool bypassLocal);

    // SOCKS 5 when the scheme holds "socks" (any case), else HTTP; port 80
    // when the URL names none. No proxy for an invalid URL.
    static QNetworkProxy proxyFromUrl(const QUrl &url);
    // True for the destinations that go without proxy when local ones are
    // bypassed: the loop-back name, and hosts whose first address lies in a
    // private or link-local range or is 127.0.0.1. May block on a lookup.
    static bool isLocalDestination(const QString &host);

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

    int mode() const { return m_mode; }
    QNetworkProxy proxy() const { return m_proxy; }
    bool bypassLocal() const { return m_bypassLocal; }

private:
    int m_mode;
    QNetworkProxy m_proxy;
    bool m_bypassLocal;
};
