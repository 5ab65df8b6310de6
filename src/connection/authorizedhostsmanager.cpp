#include "connection/authorizedhostsmanager.h"

#include "common/datafolders.h"
#include "common/environmentswitches.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "platform/ownerfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QTime>

namespace {

const QString hostsTag = QStringLiteral("hosts");
const QString hostTag = QStringLiteral("host");
const QString ipAttribute = QStringLiteral("ip");
const QString nameAttribute = QStringLiteral("name");
const QString certificateErrorAttribute = QStringLiteral("certificateError");
const QString digestAttribute = QStringLiteral("digest");
const QString declarationTarget = QStringLiteral("xml");
const QString declarationData = QStringLiteral("version=\"1.0\" encoding=\"utf-8\"");
// hosts.xml is outside input; a file this large is not a list of hosts.
constexpr qint64 largestFile = 16 * 1024 * 1024;

void logError(const QString &text)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Error, LogMessage::Lowest, QStringLiteral("-2"), text));
}

void trace(const QString &text)
{
    if (!connectionDebugEnabled())
        return;
    ConnectionHost::instance()->writeLog(LogMessage(
        LogMessage::Comment, LogMessage::Lowest, QStringLiteral("-2"),
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(':') + text));
}

bool isLoopback(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4) == QHostAddress(QHostAddress::LocalHost);
    return address == QHostAddress(QHostAddress::LocalHostIPv6);
}

} // namespace

QStringList hostAddresses(const QString &host)
{
    QHostAddress literal;
    if (literal.setAddress(host))
        return {host};
    QStringList result;
    const QList<QHostAddress> found = QHostInfo::fromName(host).addresses();
    for (const QHostAddress &address : found)
        result.append(address.toString());
    return result;
}

AuthorizedHostsManager *AuthorizedHostsManager::instance()
{
    static AuthorizedHostsManager manager(versionDataPath() + QLatin1Char('/') +
                                          DataNames::knownHostsFile);
    return &manager;
}

AuthorizedHostsManager::AuthorizedHostsManager(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_FilePath(filePath)
{
    load();
}

void AuthorizedHostsManager::load()
{
    m_Document = QDomDocument();
    m_Unreadable.clear();
    const QFileInfo info(m_FilePath);
    // Nothing to lose: the list starts empty.
    if (!info.isFile() || info.size() == 0)
        return;
    QFile file(m_FilePath);
    QString message;
    int line = 0;
    int column = 0;
    if (info.size() > largestFile)
        m_Unreadable = QStringLiteral("larger than %1 bytes").arg(largestFile);
    else if (!file.open(QIODevice::ReadOnly))
        m_Unreadable = file.errorString();
    else if (!m_Document.setContent(&file, &message, &line, &column))
        m_Unreadable =
            QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
    else if (m_Document.firstChildElement(hostsTag).isNull())
        m_Unreadable = QStringLiteral("no \"hosts\" element");
    if (!m_Unreadable.isEmpty()) {
        // The user may still want what it holds: it is not written over
        // with an empty list.
        m_Document = QDomDocument();
        logError(QStringLiteral("The known hosts in %1 cannot be read (%2): the list is empty, "
                                "and the file is left as it is until the list changes")
                     .arg(m_FilePath, m_Unreadable));
        return;
    }
    const QDomNode first = m_Document.firstChild();
    if (first.isProcessingInstruction())
        first.toProcessingInstruction().setData(declarationData);
    else
        m_Document.insertBefore(
            m_Document.createProcessingInstruction(declarationTarget, declarationData), first);
}

QDomElement AuthorizedHostsManager::hostsElement()
{
    QDomElement hosts = m_Document.firstChildElement(hostsTag);
    if (hosts.isNull()) {
        m_Document.appendChild(
            m_Document.createProcessingInstruction(declarationTarget, declarationData));
        hosts = m_Document.createElement(hostsTag);
        m_Document.appendChild(hosts);
    }
    return hosts;
}

QDomElement AuthorizedHostsManager::isHostAuthorized(const QString &ip, const QString &name,
                                                     const QString &certificateError,
                                                     const QString &digest) const
{
    const QDomElement hosts = m_Document.firstChildElement(hostsTag);
    for (QDomNode node = hosts.lastChild(); !node.isNull(); node = node.previousSibling()) {
        const QDomElement host = node.toElement();
        if (host.isNull() || host.tagName() != hostTag)
            continue;
        if (host.attribute(ipAttribute) != ip || host.attribute(nameAttribute) != name)
            continue;
        if (!certificateError.isEmpty() &&
            host.attribute(certificateErrorAttribute) != certificateError)
            continue;
        if (!digest.isEmpty() && host.attribute(digestAttribute) != digest)
            continue;
        return host;
    }
    return {};
}

void AuthorizedHostsManager::addHost(const QString &ip, const QString &name,
                                     const QString &certificateError, const QString &digest)
{
    if (!isHostAuthorized(ip, name, certificateError, digest).isNull())
        return;
    QDomElement host = m_Document.createElement(hostTag);
    host.setAttribute(ipAttribute, ip);
    host.setAttribute(nameAttribute, name);
    host.setAttribute(certificateErrorAttribute, certificateError);
    host.setAttribute(digestAttribute, digest);
    hostsElement().appendChild(host);
}

bool AuthorizedHostsManager::ensureWritable() const
{
    const QFileInfo info(m_FilePath);
    if (info.exists() && info.isFile() && info.isWritable())
        return true;
    if (info.exists())
        return false;
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder) && !makePrivateFolder(folder))
        return false;
    // The list decides who is let in: nobody else may change it.
    QFile file(m_FilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QFileInfo(m_FilePath).isFile();
    file.close();
    return true;
}

QString AuthorizedHostsManager::keepUnreadable(QString *error)
{
    const QString stem = m_FilePath + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString kept = stem;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = stem + QStringLiteral("-%1").arg(n);
    // QFile never renames over an existing file.
    QFile file(m_FilePath);
    if (!file.rename(kept)) {
        *error = file.errorString();
        return QString();
    }
    return kept;
}

bool AuthorizedHostsManager::save()
{
    // The list as loaded from an unreadable file was empty: while it still
    // is, the file stays as it is.
    const bool unreadable = !m_Unreadable.isEmpty();
    if (unreadable && hosts().isEmpty())
        return true;
    if (!ensureWritable())
        return false;
    // Written beside and renamed over the old file: a failed or interrupted
    // write never leaves a truncated list. An unreadable file is moved
    // aside rather than written over in place.
    QSaveFile file(m_FilePath);
    file.setDirectWriteFallback(!unreadable);
    // Owner-only, also a file an earlier run left open to others.
    if (!openOwnerOnly(file))
        return false;
    QTextStream stream(&file);
    m_Document.save(stream, 2);
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    QString kept;
    if (unreadable) {
        QString error;
        kept = keepUnreadable(&error);
        if (kept.isEmpty()) {
            logError(QStringLiteral("The known hosts are not saved: the unreadable %1 could not "
                                    "be moved aside (%2)")
                         .arg(m_FilePath, error));
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (!kept.isEmpty())
            QFile::rename(kept, m_FilePath);
        return false;
    }
    if (!kept.isEmpty()) {
        logError(QStringLiteral("The unreadable known hosts of %1 are kept as %2; the list is "
                                "written anew")
                     .arg(m_FilePath, kept));
        m_Unreadable.clear();
    }
    return true;
}

QList<HostRecord> AuthorizedHostsManager::hosts() const
{
    QList<HostRecord> records;
    const QDomElement hosts = m_Document.firstChildElement(hostsTag);
    for (QDomElement host = hosts.lastChildElement(hostTag); !host.isNull();
         host = host.previousSiblingElement(hostTag)) {
        records.append({host.attribute(nameAttribute), host.attribute(ipAttribute),
                        host.attribute(certificateErrorAttribute),
                        host.attribute(digestAttribute)});
    }
    return records;
}

QString AuthorizedHostsManager::socketToName(const SocketPeer &peer)
{
    trace(QStringLiteral("start of socketToName"));
    if (!peer.peerName.isEmpty()) {
        trace(QStringLiteral("end of socketToName, return = %1").arg(peer.peerName));
        return peer.peerName;
    }
    QString name;
    if (peer.peerAddress == peer.localAddress || isLoopback(peer.peerAddress)) {
        trace(QStringLiteral("before QHostInfo::localHostName();"));
        name = QHostInfo::localHostName();
        trace(QStringLiteral("after QHostInfo::localHostName();"));
    } else {
        const QString address = peer.peerAddress.toString();
        trace(QStringLiteral("before QHostInfo::fromName(%1);").arg(address));
        const QHostInfo info = QHostInfo::fromName(address);
        trace(QStringLiteral("after QHostInfo::fromName;"));
        if (info.error() != QHostInfo::NoError) {
            name = address;
        } else {
            trace(QStringLiteral("before hostInfo.hostName();"));
            name = info.hostName();
            trace(QStringLiteral("after hostInfo.hostName();"));
        }
    }
    trace(QStringLiteral("end of socketToName, return = %1").arg(name));
    return name;
}

bool AuthorizedHostsManager::askAuthorization(const SocketPeer &peer, bool keyMismatch,
                                              bool unattendedAnswer)
{
    return admitRuntime(peer, keyMismatch, unattendedAnswer, true) != RuntimeAdmission::Refused;
}

RuntimeAdmission AuthorizedHostsManager::admitRuntime(const SocketPeer &peer, bool keyMismatch,
                                                      bool unattendedAnswer, bool storedEntries)
{
    trace(QStringLiteral("start of AuthorizedHostsManager::askAuthorization"));
    const QString name = socketToName(peer);
    const QString ip = peer.peerAddress.toString();
    if (storedEntries && !isHostAuthorized(ip, name, QString(), QString()).isNull()) {
        trace(QStringLiteral("after isHostAuthorized - returned true"));
        trace(QStringLiteral("end of AuthorizedHostsManager::askAuthorization"));
        return RuntimeAdmission::ByStoredEntry;
    }
    trace(QStringLiteral("after isHostAuthorized - returned false - show message box"));
    QString text = QLatin1Char('"') + name + QStringLiteral(" - (") + ip + QLatin1Char(')') +
                   tr("\" tries to establish a connection");
    if (keyMismatch)
        text += tr(" but does not have the correct security key.\n\nWARNING: The security key "
                   "mechanism detects and prevents malicious applications from using the Ostrand "
                   "Desktop Client to access your machine.\nOverriding this mechanism to allow a "
                   "connection can introduce security risks; override with care.\n");
    else
        text += QLatin1Char('.');
    text += tr("\nDo you want to authorize the connection ?");
    // Unattended runs without boxes keep admitting their runtimes, unless
    // the caller knows better.
    const QMessageBox::StandardButton answer =
        authorizationBox(tr("New connection"), text, nullptr,
                         unattendedAnswer ? QMessageBox::Yes : QMessageBox::No, storedEntries);
    RuntimeAdmission admission = RuntimeAdmission::Refused;
    if (answer == QMessageBox::Yes) {
        admission = ConnectionHost::instance()->errorBoxesOff() ? RuntimeAdmission::WithoutAsking
                                                                : RuntimeAdmission::ByUser;
    } else if (answer == QMessageBox::YesToAll) {
        addHost(ip, socketToName(peer), QString(), QString());
        save();
        admission = RuntimeAdmission::ByUser;
    }
    trace(QStringLiteral("end of AuthorizedHostsManager::askAuthorization"));
    return admission;
}

bool AuthorizedHostsManager::acceptCertificate(const QString &message, const QString &ip,
                                               const QString &name, const QString &certificateError,
                                               const QString &digest, QWidget *parent)
{
    if (!isHostAuthorized(ip, name, certificateError, digest).isNull())
        return true;
    // Without boxes nobody can look at the certificate: trusting it silently
    // would defeat TLS.
    const QMessageBox::StandardButton answer =
        authorizationBox(tr("Certificate mismatch"), message, parent, QMessageBox::No, true);
    if (answer == QMessageBox::Yes)
        return true;
    if (answer != QMessageBox::YesToAll)
        return false;
    const QStringList addresses = hostAddresses(name);
    for (const QString &address : addresses)
        addHost(address, name, certificateError, digest);
    save();
    return true;
}

QMessageBox::StandardButton
AuthorizedHostsManager::authorizationBox(const QString &title, const QString &text, QWidget *parent,
                                         QMessageBox::StandardButton unattended,
                                         bool offerToRemember)
{
    ConnectionHost *host = ConnectionHost::instance();
    if (host->errorBoxesOff()) {
        host->writeLog(
            LogMessage(LogMessage::Error, LogMessage::Lowest, QStringLiteral("-2"),
                       QStringLiteral("%1: answered %2 without asking (error boxes are off)")
                           .arg(title, unattended == QMessageBox::Yes ? QStringLiteral("Yes")
                                                                      : QStringLiteral("No"))));
        return unattended;
    }
    if (m_Asking)
        return QMessageBox::No;
    m_Asking = true;
    if (!parent)
        parent = host->dialogParent();
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (offerToRemember && ensureWritable())
        buttons |= QMessageBox::YesToAll;
    // A stray Enter must not admit a runtime or a certificate.
    const QMessageBox::StandardButton answer =
        host->execMessageBox(title, text, parent, QMessageBox::Warning, buttons, QMessageBox::No);
    m_Asking = false;
    return answer;
}
