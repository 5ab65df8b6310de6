#include "connection/inetworkreply.h"

#include "connection/authorizedhostsmanager.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

const char requestUrlProperty[] = "Kelmar-CBEHttpV2-Property-URL";

QList<QByteArray> splitValues(const QByteArray &value)
{
    QList<QByteArray> values;
    const QStringList parts = QString::fromLatin1(value).split(QStringLiteral(", "));
    for (const QString &part : parts)
        values.append(part.toLatin1());
    return values;
}

} // namespace

INetworkReply::~INetworkReply() = default;

QString INetworkReply::host() const
{
    return url().host(QUrl::FullyDecoded);
}

int INetworkReply::port() const
{
    return url().port();
}

QtNetworkReply::QtNetworkReply(QNetworkReply *reply, const QByteArray &taken)
    : m_reply(reply)
    , m_taken(taken)
{}

bool QtNetworkReply::hasRawHeader(const QString &name) const
{
    return m_reply->hasRawHeader(name.toLatin1());
}

QByteArray QtNetworkReply::rawHeader(const QString &name) const
{
    return m_reply->rawHeader(name.toLatin1());
}

QByteArray QtNetworkReply::rawHeader(const char *name) const
{
    return m_reply->rawHeader(QByteArray(name));
}

QList<QByteArray> QtNetworkReply::rawHeaderValues(const QString &name) const
{
    return splitValues(rawHeader(name));
}

QMultiMap<QString, QByteArray> QtNetworkReply::allRawHeaders() const
{
    QMultiMap<QString, QByteArray> headers;
    const QList<QByteArray> names = m_reply->rawHeaderList();
    for (const QByteArray &name : names) {
        const QString key = QString::fromLatin1(name);
        const QList<QByteArray> values = rawHeaderValues(key);
        for (const QByteArray &value : values)
            headers.insert(key, value);
    }
    return headers;
}

bool QtNetworkReply::hasCookies() const
{
    const QVariant cookies = m_reply->header(QNetworkRequest::SetCookieHeader);
    return cookies.isValid() && !cookies.isNull();
}

QList<QNetworkCookie> QtNetworkReply::cookies() const
{
    return m_reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
}

qint64 QtNetworkReply::bytesAvailable() const
{
    return m_taken.size() + m_reply->bytesAvailable();
}

QByteArray QtNetworkReply::readAll()
{
    return std::exchange(m_taken, QByteArray()) + m_reply->readAll();
}

QString QtNetworkReply::hostAddress()
{
    if (m_address.isEmpty())
        m_address = hostAddresses(host()).value(0);
    return m_address;
}

QUrl QtNetworkReply::requestUrl() const
{
    return m_reply->property(requestUrlProperty).toUrl();
}

QUrl QtNetworkReply::url() const
{
    return m_reply->url();
}

bool CustomNetworkReply::hasRawHeader(const QString &name) const
{
    return m_headers.contains(name);
}

QByteArray CustomNetworkReply::rawHeader(const QString &name) const
{
    // A multi-map's value() is the one inserted last.
    return m_headers.value(name);
}

QByteArray CustomNetworkReply::rawHeader(const char *name) const
{
    return rawHeader(QString::fromLatin1(name));
}

QList<QByteArray> CustomNetworkReply::rawHeaderValues(const QString &name) const
{
    return m_headers.values(name);
}

QMultiMap<QString, QByteArray> CustomNetworkReply::allRawHeaders() const
{
    return m_headers;
}

bool CustomNetworkReply::hasCookies() const
{
    return !m_cookies.isEmpty();
}

QList<QNetworkCookie> CustomNetworkReply::cookies() const
{
    return m_cookies;
}

qint64 CustomNetworkReply::bytesAvailable() const
{
    return m_body.size();
}

QByteArray CustomNetworkReply::readAll()
{
    return m_body;
}

QString CustomNetworkReply::hostAddress()
{
    return m_address;
}

QUrl CustomNetworkReply::requestUrl() const
{
    return m_requestUrl;
}

QUrl CustomNetworkReply::url() const
{
    return m_url;
}

quint8 CustomNetworkReply::flag() const
{
    return m_flag;
}

void CustomNetworkReply::addRawHeader(const QString &name, const QByteArray &value)
{
    m_headers.insert(name, value);
}

void CustomNetworkReply::registerMetaType()
{
    qRegisterMetaType<CustomNetworkReply>("CustomNetworkReply");
}
