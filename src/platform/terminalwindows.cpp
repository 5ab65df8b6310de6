#include "platform/terminalwindows.h"

namespace {

class PlatformTerminalWindows : public TerminalWindows
{
public:
    void showWindow(quintptr, bool) override {}
};

TerminalWindows *installed = nullptr;

} // namespace

TerminalWindows *TerminalWindows::instance()
{
    static PlatformTerminalWindows platform;
    return installed ? installed : &platform;
}

void TerminalWindows::install(TerminalWindows *windows)
{
    installed = windows;
}
