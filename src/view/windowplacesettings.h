// A window's place as the user's settings keep it, under the window's group:
// its state, position and size, and where its action panel and ring menu
// dock. Shared by the user interface's main window and the MDI container.
#pragma once

#include <QString>

class ActionFrame;
class QMainWindow;
class QPoint;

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
// Where the floatable docks of the panel and the ring menu (when another
// frame) sit now.
void saveDockAreas(const QString &group, const QMainWindow *main, ActionFrame *panel,
                   ActionFrame *ringMenu);

} // namespace WindowPlaceSettings
