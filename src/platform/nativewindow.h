// The native side of top-level windows: entries of the window's system menu,
// the messages that carry their commands, the glass frame of the desktop
// window manager, and the frame an X11 window manager draws. Only Windows has
// a system menu and a desktop window manager; elsewhere a window has neither,
// so nothing is added and composition is off.
#pragma once

#include <QByteArray>
#include <QMargins>

class QWidget;

namespace NativeWindow {

// Appends a separator and an entry with the command id and the text (in the
// local 8-bit code page) to the window's system menu. False when the window
// has no system menu.
bool appendSystemMenuEntry(QWidget *window, int commandId, const QByteArray &localText);

// Greys out (or enables again) the close entry of the window's system menu.
// False when the window has no system menu.
bool setSystemMenuCloseEnabled(QWidget *window, bool enabled);

// The application command (a command id without any of the bits 0xF000) that a
// native system-command message carries; -1 for every other message.
int applicationCommand(const QByteArray &eventType, void *message);

// The native message says that desktop composition was switched on or off.
bool isCompositionChange(const QByteArray &eventType, void *message);

// Loads the desktop window manager's functions once per process; whether its
// composition query is available.
bool resolveDwmFunctions();

// Composition is available, its query succeeds and it is on.
bool isCompositionEnabled();

// Extends the glass frame over the window's whole client area; false when
// that failed or there is no desktop window manager.
bool extendFrameIntoClientArea(QWidget *window);

// The window manager frames a top-level window only after it is mapped, so
// that a position given before counts for the client area (X11).
bool framesComeLater();

// The frame an X11 window manager drew around a top-level window, read from
// the X server now; false before it drew one and on other platforms, where
// Qt's own frame is the answer. The window manager frames a window only after
// it is mapped; Qt's frame follows once the window system has reported the
// change (a filter of every application reads it again, nativewindow.cpp).
bool frameMargins(const QWidget *window, QMargins *margins);

} // namespace NativeWindow
