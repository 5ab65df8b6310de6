#include "exe-monitor/monitorhost.h"

#include "common/logmessage.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"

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

int MonitorConnectionHost::securityLevel() const
{
    return Monitor::instance().securityLevel();
}

bool MonitorConnectionHost::isDebugMode() const
{
    return Monitor::instance().isDebug();
}

int MonitorConnectionHost::listeningPort() const
{
    return Monitor::instance().port();
}
