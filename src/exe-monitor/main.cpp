#include "exe-monitor/mox.h"
#include "exe-monitor/startup.h"
#include "platform/automationfrontend.h"

int main(int argc, char **argv)
{
    MOX::registerAutomationClass();
    return automationEntry(argc, argv, moxMain);
}
