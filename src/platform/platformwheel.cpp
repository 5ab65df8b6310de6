// On X11 through the server's test extension: buttons 4 and 5 turn the wheel
// up and down, 6 and 7 sideways.
#include "platform/platformwheel.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace PlatformWheel {

bool send(const QPoint &global, const QString &direction)
{
#if defined(Q_OS_WIN)
    POINT cursor;
    GetCursorPos(&cursor);
    SetCursorPos(cursor.x, cursor.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = cursor.x * 65535 / GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = cursor.y * 65535 / GetSystemMetrics(SM_CYSCREEN);
    if (direction == QLatin1String("down") || direction == QLatin1String("up")) {
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_WHEEL;
        input.mi.mouseData = direction == QLatin1String("down") ? DWORD(-120) : 120;
    } else if (direction == QLatin1String("right") || direction == QLatin1String("left")) {
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_HWHEEL;
        input.mi.mouseData = direction == QLatin1String("right") ? DWORD(-120) : 120;
    } else {
        return false;
    }
    Q_UNUSED(global);
    return SendInput(1, &input, sizeof(input)) == 1;
#else
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    unsigned int button = 0;
    if (direction == QLatin1String("up"))
        button = 4;
    else if (direction == QLatin1String("down"))
        button = 5;
    else if (direction == QLatin1String("left"))
        button = 6;
    else if (direction == QLatin1String("right"))
        button = 7;
    if (button == 0)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return false;
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    return true;
#endif
}

} // namespace PlatformWheel
