// A system tray for the tests, the least a desktop panel does: it owns the
// freedesktop tray selection _NET_SYSTEM_TRAY_S<screen>, tells the clients
// that a tray manager is there, and docks each icon that asks into its own
// window in the screen's top right corner. It prints "ready" once it owns the
// selection and "docked WINDOW X Y" (the icon's centre on the screen) for each
// icon it docked; it ends when it loses the selection or is stopped.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

constexpr long RequestDock = 0;
constexpr int IconSize = 24;
constexpr int Slots = 4;

} // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "trayhost: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Atom selection = XInternAtom(display, selectionName.c_str(), False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom manager = XInternAtom(display, "MANAGER", False);
    const Atom orientation = XInternAtom(display, "_NET_SYSTEM_TRAY_ORIENTATION", False);
    const Atom visualAtom = XInternAtom(display, "_NET_SYSTEM_TRAY_VISUAL", False);

    // Outside the window manager's care, as a panel's tray is.
    const int width = IconSize * Slots;
    const int x = DisplayWidth(display, screen) - width;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, screen);
    attributes.event_mask = StructureNotifyMask | SubstructureNotifyMask;
    const Window tray =
        XCreateWindow(display, root, x, 0, width, IconSize, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    const long horizontal = 0;
    XChangeProperty(display, tray, orientation, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&horizontal), 1);
    const long visual = long(XVisualIDFromVisual(DefaultVisual(display, screen)));
    XChangeProperty(display, tray, visualAtom, XA_VISUALID, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&visual), 1);
    XMapRaised(display, tray);

    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        std::fprintf(stderr, "trayhost: another tray owns %s\n", selectionName.c_str());
        return 1;
    }
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = manager;
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = long(selection);
    announce.xclient.data.l[2] = long(tray);
    XSendEvent(display, root, False, StructureNotifyMask, &announce);
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);

    int docked = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear && event.xselectionclear.selection == selection)
            break;
        if (event.type != ClientMessage || event.xclient.message_type != opcode ||
            event.xclient.data.l[1] != RequestDock)
            continue;
        const auto icon = Window(event.xclient.data.l[2]);
        const int slot = docked % Slots;
        ++docked;
        XReparentWindow(display, icon, tray, slot * IconSize, 0);
        XResizeWindow(display, icon, IconSize, IconSize);
        XMapRaised(display, icon);
        XSync(display, False);
        std::printf("docked 0x%lx %d %d\n", icon, x + slot * IconSize + IconSize / 2, IconSize / 2);
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
