#include "foreground.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Foreground {

void bringToFront(QWidget *window)
{
    if (!window)
        return;
#ifdef Q_OS_WIN
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD ownThread = GetCurrentThreadId();
    const bool attach = foregroundThread != ownThread;
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
#else
    window->raise();
    window->activateWindow();
#endif
}

} // namespace Foreground
