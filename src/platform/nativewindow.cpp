#include "platform/nativewindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>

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

// Qt reads a top-level window's frame when the window system reports a move
// or a resize, and keeps it until the next one. A window manager may write
// the frame's extents after the window's last such report (openbox does when
// it frames a window where it already stands), so QWidget::frameGeometry
// would miss the frame for as long as the window stays put. When a window's
// extents change, it is told again where it is, after Qt itself has seen the
// change, and Qt reads the frame anew.
class FrameExtentsFollower : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        xcb_connection_t *connection = xcbConnection();
        if (!connection || notify->atom != frameExtentsAtom(connection))
            return false;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && xcb_window_t(window->winId()) == notify->window) {
                QCoreApplication::postEvent(window,
                                            new QMoveEvent(window->position(), window->position()));
                break;
            }
        }
        return false;
    }
};

// Every application of the process follows its windows' frames.
void followFrameExtents()
{
    static FrameExtentsFollower follower;
    QCoreApplication::instance()->installNativeEventFilter(&follower);
}
Q_COREAPP_STARTUP_FUNCTION(followFrameExtents)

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
