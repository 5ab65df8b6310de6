// The hosts the user has allowed, kept in hosts.xml in the per-version data
// folder: runtimes that connect without the expected key (or at a security
// level that asks about every connection), and servers whose TLS certificate
// could not be confirmed. Also asks the user about hosts not on the list.
// GUI thread only.
#pragma once

#include "connection/connectionhost.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHostAddress>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// One entry as the known-hosts dialog shows it.
struct HostRecord
{
    QString name;
    QString ip;
    QString certificateError;
    QString digest;

    bool operator==(const HostRecord &) const = default;
};

// The peer of an accepted socket: its address, the local address it reached
// and the peer name the socket reported (may be empty).
struct SocketPeer
{
    QHostAddress peerAddress;
    QHostAddress localAddress;
    QString peerName;
};

// The text itself when it is an address, else the addresses a host lookup
// finds (blocking); empty when there are none.
QStringList hostAddresses(const QString &host);

class AuthorizedHostsManager : public QObject
{
    Q_OBJECT

public:
    // The process's manager over versionDataPath() + "/hosts.xml", loaded on
    // first use.
    static AuthorizedHostsManager *instance();
    // A manager over the given file, loaded at once.
    explicit AuthorizedHostsManager(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_FilePath; }
    // Why the file could not be read when it was loaded; empty when it was,
    // or when there was none (or an empty one) to read.
    QString unreadable() const { return m_Unreadable; }

    // The last matching "host" element, or a null element. An empty
    // certificate error or digest matches any.
    QDomElement isHostAuthorized(const QString &ip, const QString &name,
                                 const QString &certificateError, const QString &digest) const;
    // Adds an entry unless an equal one exists; the file is not written.
    void addHost(const QString &ip, const QString &name, const QString &certificateError,
                 const QString &digest);
    // The root element, made when missing.
    QDomElement hostsElement();
    // Writes the file (atomically); false when it cannot be written. A file
    // that could not be read is left as it is while the list stays empty;
    // once it changed, the old file is kept beside the new one under a name
    // the log gives.
    bool save();
    // Every entry, from the last to the first.
    QList<HostRecord> hosts() const;
    // True when the file exists and is writable, or could be made.
    bool ensureWritable() const;

    // May the runtime at the peer connect? Asks unless the host is known;
    // Yes to All remembers it. Where no box can be shown (error boxes off)
    // the answer is unattendedAnswer.
    bool askAuthorization(const SocketPeer &peer, bool keyMismatch, bool unattendedAnswer = true);
    // The same, saying how it was settled. Without storedEntries the list is
    // neither asked nor offered to remember the host.
    RuntimeAdmission admitRuntime(const SocketPeer &peer, bool keyMismatch, bool unattendedAnswer,
                                  bool storedEntries);
    // May the TLS connection go on? The message is rich text made by the
    // caller; Yes to All remembers every address of the name.
    bool acceptCertificate(const QString &message, const QString &ip, const QString &name,
                           const QString &certificateError, const QString &digest, QWidget *parent);

    // The peer's name: the name the socket reported, the local host name for
    // a loopback or local peer, else a reverse lookup (the address text when
    // that fails).
    static QString socketToName(const SocketPeer &peer);

private:
    void load();
    // Moves the unreadable file aside, under a name no file has; that name,
    // or empty (and why) when it could not be moved.
    QString keepUnreadable(QString *error);
    QMessageBox::StandardButton authorizationBox(const QString &title, const QString &text,
                                                 QWidget *parent,
                                                 QMessageBox::StandardButton unattended,
                                                 bool offerToRemember);

    QString m_FilePath;
    QDomDocument m_Document;
    QString m_Unreadable;
    bool m_Asking = false;
};
