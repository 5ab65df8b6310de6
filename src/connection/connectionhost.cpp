#include "connection/connectionhost.h"

#include "common/logmessage.h"
#include "connection/httpsessionevents.h"
#include "connection/httpshortcuthandle.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {
ConnectionHost *installedHost = nullptr;
} // namespace

ConnectionHost::~ConnectionHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ConnectionHost *ConnectionHost::instance()
{
    static ConnectionHost fallback;
    return installedHost ? installedHost : &fallback;
}

void ConnectionHost::install(ConnectionHost *host)
{
    installedHost = host;
}

void ConnectionHost::writeLog(const LogMessage &record)
{
    const QString line = record.id + QLatin1Char(':') + record.text;
    if (record.type == LogMessage::Error)
        qWarning().noquote() << line;
    else if (record.level == LogMessage::Lowest)
        qInfo().noquote() << line;
}

bool ConnectionHost::wouldWriteLog(const LogMessage &) const
{
    return true;
}

bool ConnectionHost::isQAMode() const
{
    return false;
}

namespace {

bool (*qaActiveHook)() = nullptr;
void (*qaNotifyHook)(const QString &) = nullptr;

} // namespace

void ConnectionHost::installQAState(bool (*isActive)(), void (*notify)(const QString &))
{
    qaActiveHook = isActive;
    qaNotifyHook = notify;
}

bool ConnectionHost::isQAModeActive() const
{
    return qaActiveHook && qaActiveHook();
}

void ConnectionHost::notifyQAConnections(const QString &text)
{
    if (qaNotifyHook)
        qaNotifyHook(text);
}

void ConnectionHost::showWarning(const QString &title, const QString &text)
{
    qWarning().noquote() << title + QLatin1String(": ") + text;
}

int ConnectionHost::queueMessageBox(const QString &title, const QString &text, QWidget *,
                                    QMessageBox::Icon, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton, QObject *, int)
{
    qWarning().noquote() << title + QLatin1String(": ") + text;
    return 0;
}

QMessageBox::StandardButton ConnectionHost::execMessageBox(const QString &title,
                                                           const QString &text, QWidget *,
                                                           QMessageBox::Icon,
                                                           QMessageBox::StandardButtons,
                                                           QMessageBox::StandardButton)
{
    qWarning().noquote() << title + QLatin1String(": ") + text
                         << QLatin1String("(no one to answer)");
    return QMessageBox::NoButton;
}

int ConnectionHost::securityLevel() const
{
    return 2;
}

RuntimeAdmission ConnectionHost::askAuthorization(const QHostAddress &, const QHostAddress &,
                                                  const QString &, bool, bool, bool)
{
    return RuntimeAdmission::Refused;
}

bool ConnectionHost::errorBoxesOff() const
{
    return false;
}

bool ConnectionHost::isDebugMode() const
{
    return false;
}

int ConnectionHost::listeningPort() const
{
    return 6400;
}

QWidget *ConnectionHost::dialogParent()
{
    return nullptr;
}

QWidget *ConnectionHost::defaultParent()
{
    return nullptr;
}

QMessageBox *ConnectionHost::openMessageBox(QWidget *) const
{
    return nullptr;
}

void ConnectionHost::connectionStopped(int)
{
    // Only a GUI application has an override cursor.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void ConnectionHost::addApplication(int, const QString &, const QString &, const QString &,
                                    const QString &, const QString &)
{}

void ConnectionHost::setApplicationName(int, const QString &) {}

void ConnectionHost::setApplicationWindows(int, const QStringList &) {}

void ConnectionHost::setApplicationWebClient(int, const QString &, const QString &) {}

ConnectionHost::WebClientOptions ConnectionHost::webClientOptions() const
{
    return WebClientOptions();
}

QIcon ConnectionHost::applicationIcon() const
{
    return QIcon();
}

void ConnectionHost::traceId(const QString &, const char *, const char *, int, int) {}

QNetworkAccessManager *ConnectionHost::networkAccessManager()
{
    // A child of the application, so that it goes before the application.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

void ConnectionHost::watchNetworkManager(QNetworkAccessManager *) {}

QList<int> ConnectionHost::httpRetryDelays() const
{
    return {1, 1, 1, 2, 2, 2, 4, 4, 4};
}

void ConnectionHost::ssoLoginRequest(const HTTPShortcutHandle &, const QUrl &, const QByteArray &,
                                     const QUrl &, int id, QWidget *)
{
    emit HttpSessionEvents::instance()->ssoResult(QUrl(), id);
}

void ConnectionHost::promptRequest(const HTTPShortcutHandle &, const QUrl &, const QString &,
                                   QWidget *)
{}

void ConnectionHost::closePromptDialog(const QString &) {}

void ConnectionHost::sessionClosed(const HTTPShortcutHandle &, const QUrl &,
                                   const QString &sessionId)
{
    emit HttpSessionEvents::instance()->closeSession(sessionId);
}

std::unique_ptr<HTTPShortcutHandle> ConnectionHost::findHttpShortcut(int)
{
    return nullptr;
}

QObject *ConnectionHost::processParent()
{
    return nullptr;
}

QString ConnectionHost::language() const
{
    return QLocale::system().name();
}

void ConnectionHost::checkIdle() {}

bool ConnectionHost::isDestroying() const
{
    return false;
}

bool ConnectionHost::consoleDisplaysHttp() const
{
    return false;
}
