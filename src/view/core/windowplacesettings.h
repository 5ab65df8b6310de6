// A window's place as the user's settings keep it, under the window's group:
// its state, position and size, and where its action panel and ring menu
// dock. Shared by the user interface's main window, the MDI container and the
// traditional root window. A top-level window's position is its frame's.
#pragma once

#include <QString>

class ActionFrame;
class QMainWindow;
class QPoint;
class QRect;
class QWidget;

namespace WindowPlaceSettings {

extern const QString stateKey;
extern const QString posXKey;
extern const QString posYKey;
extern const QString widthKey;
extern const QString heightKey;
extern const QString actionPanelKey;
extern const QString ringMenuKey;

// The dock area of one action frame: the stored one while the style still
// says what it said when it was stored; otherwise the style's, which then
// becomes the stored mark.
int dockArea(const QString &group, const QString &key, const QString &styled, bool useStore);
void savePlace(const QString &group, const QString &state, const QPoint &position);

// A top-level window's frame as the X server knows it now (see
// NativeWindow::frameMargins); Qt's frame otherwise.
QRect frameOf(const QWidget *widget);
// Moves a widget so that its frame starts at point. Qt places a window's
// client area at the point plus the frame Qt knows, which can lag behind the
// frame the window manager drew.
void moveFrameTo(QWidget *widget, const QPoint &point);
// Where the floatable docks of the panel and the ring menu sit now, under
// both keys when one frame serves both.
void saveDockAreas(const QString &group, const QMainWindow *main, ActionFrame *panel,
                   ActionFrame *ringMenu);

} // namespace WindowPlaceSettings
