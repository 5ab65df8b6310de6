// The application server's replies as the HTTP back end reads them: headers,
// cookies, body, host and URLs, over a live network reply or over content
// held in the object itself.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMultiMap>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

class QNetworkReply;

class INetworkReply
{
public:
    virtual ~INetworkReply();

    virtual bool hasRawHeader(const QString &name) const = 0;
    virtual QByteArray rawHeader(const QString &name) const = 0;
    virtual QByteArray rawHeader(const char *name) const = 0;
    // The value split at ", " (empty parts kept).
    virtual QList<QByteArray> rawHeaderValues(const QString &name) const = 0;
    virtual QMultiMap<QString, QByteArray> allRawHeaders() const = 0;
    virtual bool hasCookies() const = 0;
    virtual QList<QNetworkCookie> cookies() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // The host of url(), fully decoded.
    virtual QString host() const;
    virtual QString hostAddress() = 0;
    // The port of url(); -1 when it names none.
    virtual int port() const;
    virtual QUrl requestUrl() const = 0;
    virtual QUrl url() const = 0;
};

// Over a reply of a network access manager, which the caller keeps and
// deletes. readAll() consumes the body: first what the caller had already
// read of it (taken), then what the reply still holds.
class QtNetworkReply : public INetworkReply
{
public:
    explicit QtNetworkReply(QNetworkReply *reply, const QByteArray &taken = QByteArray());

    bool hasRawHeader(const QString &name) const override;
    QByteArray rawHeader(const QString &name) const override;
    QByteArray rawHeader(const char *name) const override;
    QList<QByteArray> rawHeaderValues(const QString &name) const override;
    QMultiMap<QString, QByteArray> allRawHeaders() const override;
    bool hasCookies() const override;
    QList<QNetworkCookie> cookies() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    // May block on a host-name lookup; the answer is kept once found.
    QString hostAddress() override;
    QUrl requestUrl() const override;
    QUrl url() const override;

    QNetworkReply *reply() const { return m_reply; }

private:
    QNetworkReply *m_reply;
    QByteArray m_taken;
    QString m_address;
};

// Over content of its own; a value type that travels in variants and queued
// signals. readAll() leaves the body in place.
class CustomNetworkReply : public INetworkReply
{
public:
    CustomNetworkReply() = default;

    bool hasRawHeader(const QString &name) const override;
    QByteArray rawHeader(const QString &name) const override;
    QByteArray rawHeader(const char *name) const override;
    QList<QByteArray> rawHeaderValues(const QString &name) const override;
    QMultiMap<QString, QByteArray> allRawHeaders() const override;
    bool hasCookies() const override;
    QList<QNetworkCookie> cookies() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    QString hostAddress() override;
    QUrl requestUrl() const override;
    QUrl url() const override;
    virtual quint8 flag() const;

    void addRawHeader(const QString &name, const QByteArray &value);
    void setBody(const QByteArray &body) { m_body = body; }
    void setHostAddress(const QString &address) { m_address = address; }
    void setRequestUrl(const QUrl &url) { m_requestUrl = url; }
    void setUrl(const QUrl &url) { m_url = url; }
    void setCookies(const QList<QNetworkCookie> &cookies) { m_cookies = cookies; }

    static void registerMetaType();

private:
    quint8 m_flag = 1;
    QMultiMap<QString, QByteArray> m_headers;
    QByteArray m_body;
    QString m_address;
    QUrl m_requestUrl;
    QUrl m_url;
    QList<QNetworkCookie> m_cookies;
};

Q_DECLARE_METATYPE(CustomNetworkReply)
