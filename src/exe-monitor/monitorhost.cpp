#include "exe-monitor/monitorhost.h"

#include "common/logmessage.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"

#include <QCoreApplication>
#include <QHostAddress>

MonitorConnectionHost::MonitorConnectionHost()
{
    ConnectionHost::install(this);
}

MonitorConnectionHost::~MonitorConnectionHost()
{
    if (ConnectionHost::instance() == this)
        ConnectionHost::install(nullptr);
}

void MonitorConnectionHost::writeLog(const LogMessage &record)
{
    // Worker threads log too: the record crosses as a queued call with its
    // own copies of the strings.
    QMetaObject::invokeMethod(
        &Monitor::instance(),
        [record] {
            Monitor::instance().writeLog(record.type, record.level, record.text, record.id);
        },
        Qt::AutoConnection);
}

bool MonitorConnectionHost::isQAMode() const
{
    return Monitor::instance().modeFlags() & Monitor::qaMode;
}

void MonitorConnectionHost::showWarning(const QString &title, const QString &text)
{
    MessageBoxManager::instance()->enqueue(title, text, nullptr, QMessageBox::Warning,
                                           QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

int MonitorConnectionHost::queueMessageBox(const QString &title, const QString &text,
                                           QWidget *parent, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QObject *receiver)
{
    return MessageBoxManager::instance()->enqueue(title, text, parent, icon, buttons, defaultButton,
                                                  receiver);
}

QMessageBox::StandardButton
MonitorConnectionHost::execMessageBox(const QString &title, const QString &text, QWidget *parent,
                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    return MessageBoxManager::instance()->exec(title, text, parent, icon, buttons, defaultButton);
}

int MonitorConnectionHost::securityLevel() const
{
    // -1 until the options are read: the option's default.
    const int level = Monitor::instance().securityLevel();
    return level == -1 ? 2 : level;
}

bool MonitorConnectionHost::isDebugMode() const
{
    return Monitor::instance().isDebug();
}

int MonitorConnectionHost::listeningPort() const
{
    return Monitor::instance().port();
}

bool MonitorConnectionHost::askAuthorization(const QHostAddress &localAddress,
                                             const QHostAddress &peerAddress,
                                             const QString &peerName, bool keyWarning)
{
    Monitor &monitor = Monitor::instance();
    // Unattended runs without boxes accept, as they always have.
    if (monitor.stateFlags() & Monitor::errorBoxesOff)
        return true;
    QString text =
        QCoreApplication::translate("Monitor", "A runtime system at %1 (%2) asks to display an "
                                               "application through %3.")
            .arg(peerAddress.toString(), peerName, localAddress.toString());
    if (keyWarning)
        text += QLatin1Char('\n') +
                QCoreApplication::translate("Monitor", "It was not started by this client.");
    text += QLatin1Char('\n') + QCoreApplication::translate("Monitor", "Allow the connection?");
    return MessageBoxManager::instance()->exec(
               QCoreApplication::translate("Monitor", "Ostrand Desktop Client"), text, nullptr,
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

QWidget *MonitorConnectionHost::dialogParent()
{
    return Monitor::instance().currentParentWidget();
}

void MonitorConnectionHost::connectionStopped(int connectionNumber)
{
    // The idle check and the shutdown count the rows that are left.
    Monitor &monitor = Monitor::instance();
    monitor.removeConnection(connectionNumber);
    monitor.resetCursor();
}

void MonitorConnectionHost::addApplication(int connectionNumber, const QString &name,
                                           const QString &kind, const QString &rendering,
                                           const QString &webClientVersion,
                                           const QString &webClientTheme)
{
    ConnectionsModel::Row row;
    row.id = connectionNumber;
    row.name = name;
    row.type = kind;
    row.rendering = rendering;
    row.wpkVersion = webClientVersion;
    row.wpkTheme = webClientTheme;
    Monitor::instance().addApplication(row);
}

void MonitorConnectionHost::setApplicationName(int connectionNumber, const QString &name)
{
    Monitor::instance().connections().setName(connectionNumber, name);
}

void MonitorConnectionHost::setApplicationWindows(int connectionNumber, const QStringList &windows)
{
    Monitor::instance().connections().setWindows(connectionNumber, windows);
}

QIcon MonitorConnectionHost::applicationIcon() const
{
    return Monitor::instance().icon();
}

QNetworkAccessManager *MonitorConnectionHost::networkAccessManager()
{
    return Monitor::instance().network();
}

void MonitorConnectionHost::traceId(const QString &text, const char *function, const char *file,
                                    int line, int id)
{
    Monitor::instance().traceId(text, function, file, line, id);
}

MonitorConfigurationHost::MonitorConfigurationHost()
{
    ConfigurationHost::install(this);
}

MonitorConfigurationHost::~MonitorConfigurationHost()
{
    if (ConfigurationHost::instance() == this)
        ConfigurationHost::install(nullptr);
}

QString MonitorConfigurationHost::expandPlaceholders(const QString &text, int port,
                                                     const QString &user, const QString &second,
                                                     bool flag)
{
    return Monitor::instance().expandPlaceholders(text, port, user, second, flag);
}

int MonitorConfigurationHost::listeningMode() const
{
    return Monitor::instance().listeningMode();
}

void MonitorConfigurationHost::listenOnEveryAddress()
{
    Monitor::instance().listenOnEveryAddress();
}

QMutex *MonitorConfigurationHost::fileInfoMutex()
{
    return Monitor::instance().fileInfoMutex();
}

QWidget *MonitorConfigurationHost::converterWarningParent()
{
    Monitor &monitor = Monitor::instance();
    return monitor.windows().isEmpty() ? monitor.defaultParentWidget() : monitor.windows().first();
}

QWidget *MonitorConfigurationHost::currentParentWidget()
{
    return Monitor::instance().currentParentWidget();
}

QObject *MonitorConfigurationHost::terminalParent()
{
    return &Monitor::instance();
}
