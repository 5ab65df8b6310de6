#include "exe-monitor/startup.h"
#include "platform/automationfrontend.h"

int main(int argc, char **argv)
{
    return automationEntry(argc, argv, moxMain);
}
