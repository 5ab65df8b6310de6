#include "config/configurationhost.h"

#include "config/configurationmanager.h"
#include "connection/connectionhost.h"

#include <QMutex>

namespace {

ConfigurationHost *installedHost = nullptr;

} // namespace

ConfigurationHost::~ConfigurationHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ConfigurationHost *ConfigurationHost::instance()
{
    static ConfigurationHost defaultHost;
    return installedHost ? installedHost : &defaultHost;
}

void ConfigurationHost::install(ConfigurationHost *host)
{
    installedHost = host;
}

QString ConfigurationHost::expandPlaceholders(const QString &text, int port, const QString &user,
                                              const QString &second, bool flag)
{
    if (port < 1)
        port = ConnectionHost::instance()->listeningPort();
    QString result = text;
    return result.replace(QLatin1String("@SRVNUM"), QString::number(port - 6400));
}

int ConfigurationHost::listeningMode() const
{
    return 0;
}

void ConfigurationHost::listenOnEveryAddress() {}

QMutex *ConfigurationHost::fileInfoMutex()
{
    static QMutex mutex;
    return &mutex;
}

QWidget *ConfigurationHost::converterWarningParent()
{
    return nullptr;
}

QWidget *ConfigurationHost::currentParentWidget()
{
    return nullptr;
}

QObject *ConfigurationHost::terminalParent()
{
    return nullptr;
}

int ConfigurationHost::dialogsButtonsStyle() const
{
    return ConfigurationManager::instance()
        .monitorValue(QStringLiteral("dialogsButtonsStyle"), 2)
        .toString()
        .toInt();
}

void ConfigurationHost::terminalStarted(MOXTerminal *) {}

bool ConfigurationHost::terminalClosing(MOXTerminal *)
{
    return false;
}

void ConfigurationHost::checkIdle() {}

void ConfigurationHost::showTrayMessage(const QString &, const QString &) {}

bool ConfigurationHost::alwaysAcceptHostKey() const
{
    return false;
}
