#include "exe-monitor/mox.h"

#include "common/datafolders.h"
#include "exe-monitor/monitor.h"

MOX::MOX(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setObjectName(QStringLiteral("MOX"));
    setWindowTitle(DataNames::productName);
    setWindowIcon(Monitor::instance().icon());
    Monitor::instance().registerWindow(this);
}

MOX::~MOX()
{
    Monitor::instance().unregisterWindow(this);
}

void MOX::loadOptions()
{
    setWindowIcon(Monitor::instance().icon());
}
