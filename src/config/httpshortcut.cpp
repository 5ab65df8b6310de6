#include "config/httpshortcut.h"

#include "config/configurationhost.h"
#include "config/shortcutserializer.h"
#include "connection/cbehttpv2.h"
#include "connection/connectionhost.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

constexpr int recentlyEndedLimit = 10;

QHash<int, HTTPShortcut> &registry()
{
    static QHash<int, HTTPShortcut> shortcuts;
    return shortcuts;
}

QList<HTTPShortcut> &recentlyEnded()
{
    static QList<HTTPShortcut> shortcuts;
    return shortcuts;
}

const QRegularExpression &applicationPath()
{
    static const QRegularExpression expression(QStringLiteral("(.*)/.a/r/(.*)"));
    return expression;
}

bool holdsItsKey(const QString &certificateFile)
{
    return certificateFile.endsWith(QLatin1String("p12")) ||
           certificateFile.endsWith(QLatin1String("pfx"));
}

QString cryptoAPIText(int kind)
{
    switch (kind) {
    case HTTPShortcut::ISSUER:
        return QStringLiteral("ISSUER");
    case HTTPShortcut::HASH:
        return QStringLiteral("HASH");
    case HTTPShortcut::ANY:
        return QStringLiteral("ANY");
    case HTTPShortcut::ASK:
        return QStringLiteral("ASK");
    default:
        return QStringLiteral("SUBJECT");
    }
}

} // namespace

HTTPShortcut::HTTPShortcut()
    : AuthenticatedShortcut(Http)
{}

HTTPShortcut::HTTPShortcut(const QString &name, bool inSettings, const QString &location)
    : AuthenticatedShortcut(name, inSettings, location)
{
    m_Type = Http;
    setPasswordRequired(true);
    const ShortcutSerializer *store = serializer();
    const QString at = keyLocation();
    const auto text = [store, &at](const char *key, const QVariant &defaultValue = QString()) {
        return store->value(at, QLatin1String(key), defaultValue).toString();
    };

    m_Url = QUrl::fromEncoded(text("url").toLatin1(), QUrl::TolerantMode);
    const QString certificate = text("certificate", 0);
    if (certificate.contains(QLatin1String("disabled"), Qt::CaseInsensitive))
        m_Certificate = Disabled;
    else if (certificate.contains(QLatin1String("file"), Qt::CaseInsensitive))
        m_Certificate = File;
    else if (certificate.contains(QLatin1String("system"), Qt::CaseInsensitive))
        m_Certificate = System;
    else
        m_Certificate = Disabled;

    if (m_Certificate == File) {
        m_CertificateFile = text("certificateFile");
        if (!holdsItsKey(m_CertificateFile))
            m_CertificateKeyFile = text("certificateKeyFile");
    } else if (m_Certificate == System) {
        m_CryptoAPI = cryptoAPISearchType(text("cryptoAPI", 0));
        if (m_CryptoAPI == SUBJECT)
            m_CryptoAPISubject = text("cryptoAPISubject");
        else if (m_CryptoAPI == ISSUER)
            m_CryptoAPIIssuer = text("cryptoAPIIssuer");
        else if (m_CryptoAPI == HASH)
            m_CryptoAPIHash = text("cryptoAPIHash");
    }
}

Shortcut *HTTPShortcut::clone() const
{
    return new HTTPShortcut(*this);
}

void HTTPShortcut::saveConnectionProperties(ShortcutSerializer *serializer)
{
    ShortcutSerializer *store = storeFor(serializer);
    const QString at = keyLocation();
    store->setValue(at, QStringLiteral("url"), QString::fromLatin1(m_Url.toEncoded()));
    const QString certificate = m_Certificate == File     ? QStringLiteral("file")
                                : m_Certificate == System ? QStringLiteral("system")
                                                          : QStringLiteral("disabled");
    store->setValue(at, QStringLiteral("certificate"), certificate);
    if (m_Certificate == File) {
        store->setValue(at, QStringLiteral("certificateFile"), m_CertificateFile);
        if (!holdsItsKey(m_CertificateFile))
            store->setValue(at, QStringLiteral("certificateKeyFile"), m_CertificateKeyFile);
    } else if (m_Certificate == System) {
        store->setValue(at, QStringLiteral("cryptoAPI"), cryptoAPIText(m_CryptoAPI));
        if (m_CryptoAPI == SUBJECT)
            store->setValue(at, QStringLiteral("cryptoAPISubject"), m_CryptoAPISubject);
        else if (m_CryptoAPI == ISSUER)
            store->setValue(at, QStringLiteral("cryptoAPIIssuer"), m_CryptoAPIIssuer);
        else if (m_CryptoAPI == HASH)
            store->setValue(at, QStringLiteral("cryptoAPIHash"), m_CryptoAPIHash);
    }
}

QUrl HTTPShortcut::applicationServerUrl() const
{
    QUrl server = m_Url;
    QString path = m_Url.path(QUrl::FullyDecoded);
    path.replace(applicationPath(), QStringLiteral("\\1"));
    server.setPath(path, QUrl::DecodedMode);
    return server;
}

QString HTTPShortcut::applicationName() const
{
    QString path = m_Url.path(QUrl::FullyDecoded);
    if (!applicationPath().match(path).hasMatch())
        return QString();
    return path.replace(applicationPath(), QStringLiteral("\\2"));
}

bool HTTPShortcut::start()
{
    if (!m_Url.isValid()) {
        ConnectionHost::instance()->queueMessageBox(
            QCoreApplication::translate("HTTPShortcut", "Start an application"),
            QCoreApplication::translate("HTTPShortcut",
                                        "Some information needed are missing. Please check %1's "
                                        "settings.")
                .arg(name()),
            ConfigurationHost::instance()->currentParentWidget(), QMessageBox::Warning,
            QMessageBox::Ok, QMessageBox::NoButton, nullptr);
        return false;
    }
    CBEHttpV2::startApplication(HTTPShortcutRef(*this), applicationServerUrl(), applicationName());
    return true;
}

HTTPShortcutRef::HTTPShortcutRef(const HTTPShortcut &shortcut)
    : m_shortcut(shortcut)
{}

std::unique_ptr<HTTPShortcutHandle> HTTPShortcutRef::clone() const
{
    return std::make_unique<HTTPShortcutRef>(m_shortcut);
}

int HTTPShortcutRef::id() const
{
    return m_shortcut.id();
}

QString HTTPShortcutRef::userName() const
{
    return m_shortcut.userName();
}

QUrl HTTPShortcutRef::url() const
{
    return m_shortcut.url();
}

void HTTPShortcutRef::setUrl(const QUrl &url)
{
    m_shortcut.setUrl(url);
}

void HTTPShortcutRef::registerRunning() const
{
    httpShortcutRegistryEntry(m_shortcut.id()) = m_shortcut;
}

void HTTPShortcutRef::ended() const
{
    httpShortcutEnded(m_shortcut);
}

int cryptoAPISearchType(const QString &text)
{
    static const char *const kinds[] = {"SUBJECT", "ISSUER", "HASH", "ANY", "ASK"};
    for (int i = 0; i < 5; ++i) {
        if (text.contains(QLatin1String(kinds[i]), Qt::CaseInsensitive))
            return i;
    }
    return HTTPShortcut::SUBJECT;
}

HTTPShortcut &httpShortcutRegistryEntry(int id)
{
    return registry()[id];
}

HTTPShortcut findHTTPShortcut(int id)
{
    // Looked up without inserting: an unknown id leaves nothing behind.
    const auto found = registry().constFind(id);
    if (found != registry().cend() && found->id() == id)
        return *found;
    for (const HTTPShortcut &shortcut : std::as_const(recentlyEnded())) {
        if (shortcut.id() == id)
            return shortcut;
    }
    return HTTPShortcut();
}

void httpShortcutEnded(const HTTPShortcut &shortcut)
{
    registry().remove(shortcut.id());
    recentlyEnded().prepend(shortcut);
    while (recentlyEnded().size() > recentlyEndedLimit)
        recentlyEnded().removeLast();
}

const QHash<int, HTTPShortcut> &httpShortcutRegistry()
{
    return registry();
}

const QList<HTTPShortcut> &recentlyEndedHTTPShortcuts()
{
    return recentlyEnded();
}
