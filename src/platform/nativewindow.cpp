#include "platform/nativewindow.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

// X11 and Wayland windows have no system menu of the application's own and no
// desktop window manager library: every entry is missing, no message carries
// a system command and composition counts as disabled.

namespace {

// Other platforms may answer for X11 too (offscreen does) without a
// connection to a server.
xcb_connection_t *xcbConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    static const xcb_atom_t atom = [connection] {
        const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }();
    return atom;
}

} // namespace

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

bool framesComeLater()
{
    return xcbConnection() != nullptr;
}

bool frameMargins(const QWidget *window, QMargins *margins)
{
    xcb_connection_t *connection = xcbConnection();
    if (!connection || !window->isWindow())
        return false;
    const xcb_atom_t atom = frameExtentsAtom(connection);
    const auto id = xcb_window_t(window->internalWinId());
    if (!id || atom == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool found = reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
                       xcb_get_property_value_length(reply) == 16;
    if (found) {
        // Left, right, top, bottom.
        const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(reply));
        *margins = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
    std::free(reply);
    return found;
}

} // namespace NativeWindow
