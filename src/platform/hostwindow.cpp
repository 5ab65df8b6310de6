#include "platform/hostwindow.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

HostWindow *installed = nullptr;

xcb_connection_t *xcbConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool isOwnWindow(quintptr handle)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (const QWindow *window : windows) {
        if (window->handle() && window->winId() == handle)
            return true;
    }
    return false;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// X11: the reparenting, the focus, raising, activation and the Shift state
// are real; X has no call to disable a window, which is only recorded.
class X11HostWindow : public RecordingHostWindow
{
public:
    bool isForeignWindow(quintptr host) const override
    {
        xcb_connection_t *connection = xcbConnection();
        if (!connection || host == 0 || host > 0xffffffffu || isOwnWindow(host))
            return false;
        const xcb_get_window_attributes_cookie_t cookie =
            xcb_get_window_attributes(connection, xcb_window_t(host));
        xcb_get_window_attributes_reply_t *reply =
            xcb_get_window_attributes_reply(connection, cookie, nullptr);
        const bool live = reply != nullptr;
        free(reply);
        return live;
    }

    bool embed(QWidget *widget, quintptr host) override
    {
        RecordingHostWindow::embed(widget, host);
        if (!xcbConnection() || !isForeignWindow(host))
            return false;
        QWindow *foreign = QWindow::fromWinId(WId(host));
        if (!foreign)
            return false;
        widget->winId();
        QWindow *own = widget->windowHandle();
        if (!own) {
            delete foreign;
            return false;
        }
        own->setParent(foreign);
        m_foreign.insert(widget, foreign);
        return true;
    }

    void release(QWidget *widget) override
    {
        RecordingHostWindow::release(widget);
        QPointer<QWindow> foreign = m_foreign.take(widget);
        if (!foreign)
            return;
        // The foreign window is not ours: ours leaves it before it goes.
        if (QWindow *own = widget->windowHandle(); own && own->parent() == foreign)
            own->setParent(nullptr);
        delete foreign.data();
    }

    void setFocus(quintptr window) override
    {
        RecordingHostWindow::setFocus(window);
        if (xcb_connection_t *connection = xcbConnection(); connection && window != 0) {
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window),
                                XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
    }

    quintptr focus() const override
    {
        xcb_connection_t *connection = xcbConnection();
        if (!connection)
            return RecordingHostWindow::focus();
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const quintptr window = reply ? reply->focus : 0;
        free(reply);
        return window;
    }

    void setActive(quintptr host) override
    {
        RecordingHostWindow::setActive(host);
        xcb_connection_t *connection = xcbConnection();
        const xcb_window_t root =
            connection ? rootWindow(connection) : xcb_window_t(XCB_WINDOW_NONE);
        if (root == XCB_WINDOW_NONE || host == 0 || host > 0xffffffffu)
            return;
        // The window manager activates: source 1, a request of an application.
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xcb_window_t(host);
        message.type = atom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 1;
        message.data.data32[1] = XCB_CURRENT_TIME;
        const QWindow *ours = QGuiApplication::focusWindow();
        message.data.data32[2] = ours ? xcb_window_t(ours->winId()) : xcb_window_t(XCB_WINDOW_NONE);
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
    }

    void bringToTop(quintptr host) override
    {
        RecordingHostWindow::bringToTop(host);
        xcb_connection_t *connection = xcbConnection();
        if (!connection || host == 0 || host > 0xffffffffu)
            return;
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, xcb_window_t(host), XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(connection);
    }

    bool shiftDown() const override
    {
        xcb_connection_t *connection = xcbConnection();
        const xcb_window_t root =
            connection ? rootWindow(connection) : xcb_window_t(XCB_WINDOW_NONE);
        if (root == XCB_WINDOW_NONE)
            return RecordingHostWindow::shiftDown();
        xcb_query_pointer_reply_t *reply =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        const bool down = reply && (reply->mask & XCB_MOD_MASK_SHIFT);
        free(reply);
        return down;
    }

private:
    QHash<QWidget *, QPointer<QWindow>> m_foreign;
};

} // namespace

HostWindow *HostWindow::instance()
{
    if (installed)
        return installed;
    // Owned by the application: it must outlive every host widget.
    static QPointer<QObject> owner;
    static HostWindow *platform = nullptr;
    if (!platform) {
        if (xcbConnection())
            platform = new X11HostWindow;
        else
            platform = new RecordingHostWindow;
        if (qApp) {
            owner = new QObject(qApp);
            QObject::connect(owner.data(), &QObject::destroyed, [] {
                delete platform;
                platform = nullptr;
            });
        }
    }
    return platform;
}

void HostWindow::install(HostWindow *host)
{
    installed = host;
}

bool RecordingHostWindow::isForeignWindow(quintptr host) const
{
    return host != 0 && !deadHandles.contains(host) && !isOwnWindow(host);
}

bool RecordingHostWindow::embed(QWidget *widget, quintptr host)
{
    Q_UNUSED(widget)
    note(QStringLiteral("embed %1").arg(host));
    return true;
}

void RecordingHostWindow::release(QWidget *widget)
{
    Q_UNUSED(widget)
    note(QStringLiteral("release"));
}

void RecordingHostWindow::setEnabled(quintptr host, bool enabled)
{
    note(QStringLiteral("enable %1 %2").arg(host).arg(enabled ? 1 : 0));
    m_disabled.removeAll(host);
    if (!enabled)
        m_disabled.append(host);
}

void RecordingHostWindow::setFocus(quintptr window)
{
    note(QStringLiteral("focus %1").arg(window));
    m_focus = window;
}

void RecordingHostWindow::setActive(quintptr host)
{
    note(QStringLiteral("activate %1").arg(host));
}

void RecordingHostWindow::bringToTop(quintptr host)
{
    note(QStringLiteral("top %1").arg(host));
}
