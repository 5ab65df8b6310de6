// Credentials asked for by servers and proxies, and TLS certificates that
// could not be confirmed, answered for every network access manager.
#include "config/loginbox.h"
#include "config/passwordstore.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/networkauthentication.h"
#include "connection/sessiontunnel.h"
#include "exe-monitor/ftcpserver.h"
#include "exe-monitor/monitor.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QLineEdit>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <utility>

namespace {

void setCredentials(QUrl &url, const QString &user, const QString &password)
{
    url.setUserName(user);
    // An empty password is still a password.
    url.setPassword(password.isNull() ? QStringLiteral("") : password);
}

QString certificateRow(const QString &label, const QString &value)
{
    return label + QStringLiteral("</td><td>") + value.toHtmlEscaped();
}

} // namespace

void Monitor::on_authenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    answerAuthentication(reply->url(), authenticator);
}

void Monitor::on_authenticationRequired(const QUrl &requestUrl, QAuthenticator *authenticator)
{
    answerAuthentication(requestUrl, authenticator);
}

void Monitor::on_proxyAuthenticationRequired(const QNetworkProxy &asked,
                                             QAuthenticator *authenticator)
{
    // An HTTP session asks in the name of its relay's stand-in for the proxy.
    const QNetworkProxy proxy = SessionTunnel::upstreamOf(asked);
    QUrl url;
    url.setScheme(proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("socks")
                                                             : QStringLiteral("http"));
    url.setUserName(proxy.user());
    url.setPassword(proxy.password());
    url.setHost(proxy.hostName());
    url.setPort(proxy.port());

    // The network layer keeps what it was given and asks again only when the
    // proxy refused it: with an empty authenticator for an HTTP proxy's 407
    // to CONNECT and a SOCKS proxy's refused login, which the URL's or the
    // stored credentials would answer again without end. The user is asked.
    const QObject *asker = sender();
    const auto key = qMakePair(asker, url.adjusted(QUrl::RemoveUserInfo).toString());
    const auto refused = m_ProxyAnswers.constFind(key);
    if (asker && refused != m_ProxyAnswers.cend() && authenticator->user().isEmpty() &&
        authenticator->password().isEmpty()) {
        const auto [user, password] = *refused;
        m_ProxyAnswers.remove(key);
        if (!askCredentials(url, authenticator->realm(), user, password, authenticator))
            return;
    } else {
        answerAuthentication(url, authenticator);
    }
    if (!asker || authenticator->user().isEmpty())
        return;
    if (!std::exchange(m_ProxyAskers[asker], true)) {
        // Another manager may be made where this one was.
        connect(asker, &QObject::destroyed, this, [this, asker] {
            m_ProxyAskers.remove(asker);
            m_ProxyAnswers.removeIf(
                [asker](const auto &entry) { return entry.key().first == asker; });
        });
    }
    m_ProxyAnswers.insert(key, {authenticator->user(), authenticator->password()});
}

bool Monitor::askCredentials(const QUrl &url, const QString &realm, const QString &user,
                             const QString &password, QAuthenticator *authenticator)
{
    NetworkAuthentication record(url.adjusted(QUrl::RemoveUserInfo), 0, realm.toLatin1(),
                                 QString());
    setCredentials(record.url, user, password);
    loginBoxRequested(&record);
    if (record.status == NetworkAuthentication::Cancelled)
        return false;
    if (!record.passwordKey.isEmpty() && !record.url.userName().isEmpty() &&
        !record.url.password().isEmpty())
        storeAuthentication(&record);
    authenticator->setUser(record.url.userName());
    authenticator->setPassword(record.url.password());
    return true;
}

void Monitor::answerAuthentication(const QUrl &url, QAuthenticator *authenticator)
{
    NetworkAuthentication record(url, 0, QByteArray(), QString());
    // Both set means the server refused them: the store is not asked again.
    if (authenticator->user().isEmpty() || authenticator->password().isEmpty())
        record = findStoredAuthentication(url);
    // The store reads an empty password as a missing one: answering with a
    // stored user name and no password would be refused without end, and
    // the login box would never come.
    if (record.url.userName().isEmpty() || record.url.password().isEmpty()) {
        if (!url.userName().isEmpty() && !url.password().isEmpty()) {
            record.url = url;
        } else {
            record.realm = authenticator->realm().toLatin1();
            setCredentials(record.url, authenticator->user(), authenticator->password());
            loginBoxRequested(&record);
            if (record.status == NetworkAuthentication::Cancelled)
                return;
        }
        if (!record.passwordKey.isEmpty() && !record.url.userName().isEmpty() &&
            !record.url.password().isEmpty())
            storeAuthentication(&record);
    }
    authenticator->setUser(record.url.userName());
    authenticator->setPassword(record.url.password());
}

NetworkAuthentication Monitor::findStoredAuthentication(const QUrl &url)
{
    PasswordStore *store = PasswordStore::instance();
    const int port = url.port(defaultPortForScheme(url.scheme()));
    const QString hostKey = hostPortKey(url);
    QString user;
    QString key;
    QString password;
    if (!url.userName().isEmpty()) {
        user = expandPlaceholders(url.userName(), port, url.userName(), QString(), false);
        key = user + passwordHostKey(url.host(), port);
        password = store->password(key);
    }
    if (password.isEmpty()) {
        user = store->userName(hostKey);
        key = user + passwordHostKey(url.host(), port);
        password = store->password(key);
    }
    NetworkAuthentication record(url, 0, QByteArray(), key);
    setCredentials(record.url, user, password);
    return record;
}

void Monitor::storeAuthentication(NetworkAuthentication *networkAuthentication)
{
    PasswordStore *store = PasswordStore::instance();
    store->removePassword(networkAuthentication->passwordKey);
    if (!networkAuthentication->store())
        return;
    store->setUserName(hostPortKey(networkAuthentication->url),
                       networkAuthentication->url.userName());
    store->setPassword(networkAuthentication->passwordKey, networkAuthentication->url.password());
}

void Monitor::loginBoxRequested(NetworkAuthentication *networkAuthentication)
{
    QUrl &url = networkAuthentication->url;
    QString heading = QString::fromLatin1(networkAuthentication->realm);
    if (heading.isEmpty())
        heading = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString();
    LoginBox box(QString(), url.userName(), url.password(), QString(), heading + tr(" login:"),
                 QString(), false, currentParentWidget());
    if (box.execLogin() != 1) {
        networkAuthentication->status = NetworkAuthentication::Cancelled;
        return;
    }
    const QString typed = box.m_UserNameLineEdit->text();
    const QString user = expandPlaceholders(typed, -1, typed, QString(), false);
    setCredentials(url, user, box.m_PasswordLineEdit->text());
    const int port = url.port(defaultPortForScheme(url.scheme()));
    networkAuthentication->passwordKey = user + passwordHostKey(url.host(), port);
    networkAuthentication->status = NetworkAuthentication::Accepted;
    networkAuthentication->setStore(box.m_SaveCheckBox->isChecked());
}

void Monitor::onSslErrors(QNetworkReply *rep, const QList<QSslError> &errors)
{
    if (m_SecurityLevel == 3) {
        rep->setProperty(sslDialogProperty, QString::fromLatin1(sslDialogRejected));
        return;
    }
    const QSslCertificate certificate =
        errors.isEmpty() ? rep->sslConfiguration().peerCertificate() : errors.first().certificate();
    const QString host = rep->url().host();
    const QString address = hostAddresses(host).value(0);
    const int port = rep->url().port();
    const QString digest =
        QString::fromLatin1(certificate.digest(QCryptographicHash::Sha1).toBase64());

    // Names and certificate fields come from the network: escaped, they
    // cannot change what the question shows.
    QString text = QStringLiteral("<p>") + tr("Could not confirm the identity of the host \"") +
                   host.toHtmlEscaped() + QStringLiteral(" - (") + address.toHtmlEscaped() +
                   QLatin1Char(':') + QString::number(port) + QLatin1Char(')') + QLatin1Char('"') +
                   QStringLiteral(".</p>");
    text += QStringLiteral("<p>") + tr("Would you like to authorize it anyway ?") +
            QStringLiteral("</p>");
    text += QStringLiteral("<p>") + tr("Errors:") + QStringLiteral("</p><p></p>");
    text += QStringLiteral("<table width=\"100%%\" bgcolor=#ffffff>");
    for (qsizetype i = errors.size() - 1; i >= 0; --i)
        text += QStringLiteral("<tr><td>") + errors.at(i).errorString().toHtmlEscaped() +
                QStringLiteral("</td></tr>");
    text += QStringLiteral("</table>");
    text += QStringLiteral("<p>") + tr("Certificate:") + QStringLiteral("</p><p></p>");

    const std::pair<const char *, QSslCertificate::SubjectInfo> subjectRows[] = {
        {QT_TR_NOOP("Country Name"), QSslCertificate::CountryName},
        {QT_TR_NOOP("State or Province Name"), QSslCertificate::StateOrProvinceName},
        {QT_TR_NOOP("Locality Name"), QSslCertificate::LocalityName},
        {QT_TR_NOOP("Organization Name"), QSslCertificate::Organization},
        {QT_TR_NOOP("Organizational Unit Name"), QSslCertificate::OrganizationalUnitName},
        {QT_TR_NOOP("Common Name"), QSslCertificate::CommonName},
    };
    QStringList rows;
    for (const auto &[label, info] : subjectRows)
        rows.append(certificateRow(tr(label), certificate.subjectInfo(info).join(tr(", "))));
    rows.append(certificateRow(tr("Effective Date"), certificate.effectiveDate().toString()));
    rows.append(certificateRow(tr("Expiry Date"), certificate.expiryDate().toString()));
    text += QStringLiteral("<table width=\"100%%\" bgcolor=#ffffff><tr><td>") +
            rows.join(QStringLiteral("</td></tr><tr><td>")) + QStringLiteral("</td></tr></table>");

    if (AuthorizedHostsManager::instance()->acceptCertificate(text, address, host, QString(),
                                                              digest, nullptr))
        rep->ignoreSslErrors();
    else
        rep->setProperty(sslDialogProperty, QString::fromLatin1(sslDialogRejected));
}
