// What the automation class changes in the Monitor beyond plain values.
#include "exe-monitor/monitor.h"

#include "config/httpshortcut.h"
#include "controller/pingmanager.h"

void Monitor::setFixedPingTimeout(int seconds)
{
    m_PingTimeout = seconds;
    m_OptionFlags |= pingTimeoutFixed;
    PingManager::setPingTimeout(m_PingTimeout);
}

void Monitor::startAutomationApplication(const QString &appName)
{
    m_AppName = appName;
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl::fromEncoded(m_SrvUrl.toLatin1()));
    shortcut.setUserName(m_ForcedUserName);
    HTTPShortcut &running = httpShortcutRegistryEntry(shortcut.id());
    running = shortcut;
    running.run();
}
