// The native side of top-level windows: entries of the window's system menu,
// the messages that carry their commands, and the glass frame of the desktop
// window manager. Only Windows has a system menu and a desktop window manager;
// elsewhere a window has neither, so nothing is added and composition is off.
#pragma once

#include <QByteArray>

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

} // namespace NativeWindow
