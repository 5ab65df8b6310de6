#include "platform/nativewindow.h"

// X11 and Wayland windows have no system menu of the application's own and no
// desktop window manager library: every entry is missing, no message carries
// a system command and composition counts as disabled.

namespace NativeWindow {

bool appendSystemMenuEntry(QWidget *, int, const QByteArray &)
{
    return false;
}

bool setSystemMenuCloseEnabled(QWidget *, bool)
{
    return false;
}

int applicationCommand(const QByteArray &, void *)
{
    return -1;
}

bool isCompositionChange(const QByteArray &, void *)
{
    return false;
}

bool resolveDwmFunctions()
{
    return false;
}

bool isCompositionEnabled()
{
    return false;
}

bool extendFrameIntoClientArea(QWidget *)
{
    return false;
}

} // namespace NativeWindow
