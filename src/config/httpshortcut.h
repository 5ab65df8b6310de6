// An application opened through an application server, with the client
// certificate of its HTTPS connection; and the process-wide registry that
// finds the shortcut of a running HTTP application by its id.
#pragma once

#include "config/authenticatedshortcut.h"
#include "connection/httpshortcuthandle.h"

#include <QHash>
#include <QList>
#include <QUrl>

class HTTPShortcut : public AuthenticatedShortcut
{
public:
    enum Certificate { Disabled = 0, File = 1, System = 2 };
    enum CryptoAPISearch { SUBJECT = 0, ISSUER = 1, HASH = 2, ANY = 3, ASK = 4 };

    HTTPShortcut();
    HTTPShortcut(const QString &name, bool inSettings, const QString &location);
    HTTPShortcut(const HTTPShortcut &other) = default;
    HTTPShortcut &operator=(const HTTPShortcut &other) = default;

    Shortcut *clone() const override;
    bool start() override;
    void saveConnectionProperties(ShortcutSerializer *serializer) override;

    QUrl url() const { return m_Url; }
    void setUrl(const QUrl &url) { m_Url = url; }
    int certificate() const { return m_Certificate; }
    void setCertificate(int mode) { m_Certificate = mode; }
    QString certificateFile() const { return m_CertificateFile; }
    void setCertificateFile(const QString &file) { m_CertificateFile = file; }
    QString certificateKeyFile() const { return m_CertificateKeyFile; }
    void setCertificateKeyFile(const QString &file) { m_CertificateKeyFile = file; }
    int cryptoAPI() const { return m_CryptoAPI; }
    void setCryptoAPI(int kind) { m_CryptoAPI = kind; }
    QString cryptoAPISubject() const { return m_CryptoAPISubject; }
    void setCryptoAPISubject(const QString &text) { m_CryptoAPISubject = text; }
    QString cryptoAPIIssuer() const { return m_CryptoAPIIssuer; }
    void setCryptoAPIIssuer(const QString &text) { m_CryptoAPIIssuer = text; }
    QString cryptoAPIHash() const { return m_CryptoAPIHash; }
    void setCryptoAPIHash(const QString &text) { m_CryptoAPIHash = text; }

    // The URL up to its last "/.a/r/" (any character in place of the dot).
    QUrl applicationServerUrl() const;
    // The path after the last "/.a/r/"; empty without one.
    QString applicationName() const;

private:
    QUrl m_Url;
    int m_Certificate = Disabled;
    QString m_CertificateFile;
    QString m_CertificateKeyFile;
    int m_CryptoAPI = SUBJECT;
    QString m_CryptoAPISubject;
    QString m_CryptoAPIIssuer;
    QString m_CryptoAPIHash;
};

// The copy of a shortcut that an HTTP back end keeps, and its way into the
// registry of running HTTP shortcuts.
class HTTPShortcutRef : public HTTPShortcutHandle
{
public:
    explicit HTTPShortcutRef(const HTTPShortcut &shortcut);

    std::unique_ptr<HTTPShortcutHandle> clone() const override;
    int id() const override;
    QString userName() const override;
    QUrl url() const override;
    void setUrl(const QUrl &url) override;
    void registerRunning() const override;
    void ended() const override;

    const HTTPShortcut &shortcut() const { return m_shortcut; }

private:
    HTTPShortcut m_shortcut;
};

// "SUBJECT" 0, "ISSUER" 1, "HASH" 2, "ANY" 3, "ASK" 4 by containment without
// regard to case, in that order; 0 when none.
int cryptoAPISearchType(const QString &text);

// The registry's entry for the id; a default shortcut is inserted for an id
// that has none.
HTTPShortcut &httpShortcutRegistryEntry(int id);
// A copy of the registered shortcut of the id, else of the most recently
// ended one, else a default shortcut; the registry is left as it is.
HTTPShortcut findHTTPShortcut(int id);
// An HTTP application ended: its entry leaves the registry and its shortcut
// heads the list of the ten recently ended.
void httpShortcutEnded(const HTTPShortcut &shortcut);
const QHash<int, HTTPShortcut> &httpShortcutRegistry();
const QList<HTTPShortcut> &recentlyEndedHTTPShortcuts();
