/*
 * Keeps a window's place in the settings and translates between the position Qt works with and
 * that of the outer frame. The group is put straight before each key with no separator added.
 * frameOf and moveFrameTo both ask the native window for its margins first and fall back on Qt.
 * saveDockAreas writes under the same kind of keys that dockArea reads back at the next start.
 */
#include "view/core/windowplacesettings.h"

#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "platform/nativewindow.h"
#include "view/actions/actionframe.h"
#include "view/compat/nwindowprivatemodern.h"
#include "view/core/storedviewsettings.h"
#include "view/nodes/nwindow.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace WindowPlaceSettings {

const QString stateKey = QStringLiteral("state");
const QString posXKey = QStringLiteral("posX");
const QString posYKey = QStringLiteral("posY");
const QString widthKey = QStringLiteral("width");
const QString heightKey = QStringLiteral("height");
const QString actionPanelKey = QStringLiteral("actionPanelPosition");
const QString ringMenuKey = QStringLiteral("ringMenuPosition");

// With useStore false the settings are neither read nor written, and the style alone decides.
int dockArea(const QString &group, const QString &key, const QString &styled, bool useStore)
{
    QString text;
    if (useStore && storedViewSettingEquals(group, key, styled))
        text = SettingsManager::instance().value(group + key, QString()).toString();
    // Empty when the store is not used, when the style has changed, or when no area was stored
    // under the key.
    if (text.isEmpty()) {
        text = styled;
        // A later change of the style makes the user's stored place
        // obsolete.
        if (useStore)
            storeViewSetting(group, key, styled);
    }
    return NWindowPrivateModern::dockAreaFromText(text);
}

void savePlace(const QString &group, const QString &state, const QPoint &position)
{
    SettingsManager &store = SettingsManager::instance();
    store.setValue(group + stateKey, state);
    store.setValue(group + posXKey, position.x());
    store.setValue(group + posYKey, position.y());
}

QRect frameOf(const QWidget *widget)
{
    QMargins margins;
    if (NativeWindow::frameMargins(widget, &margins))
        return widget->geometry().marginsAdded(margins);
    return widget->frameGeometry();
}

void moveFrameTo(QWidget *widget, const QPoint &point)
{
    QMargins margins;
    if (!NativeWindow::frameMargins(widget, &margins)) {
        widget->move(point);
        return;
    }
    // What Qt will add by itself is taken off again. With real margins of 4 left and 30 top, a Qt
    // frame still at 0,0 and the point 100,50, the move goes to 104,80; once Qt knows the frame as
    // 4,30 it goes to 100,50.
    const QPoint qtFrame = widget->geometry().topLeft() - widget->pos();
    widget->move(point + QPoint(margins.left(), margins.top()) - qtFrame);
}

void saveDockAreas(const QString &group, const QMainWindow *main, ActionFrame *panel,
                   ActionFrame *ringMenu)
{
    const auto save = [&](ActionFrame *frame, const QString &key) {
        QDockWidget *dock = frame ? frame->dockWidget() : nullptr;
        // A dock that cannot float is skipped, so an area stored earlier stays as it was.
        if (dock && dock->features().testFlag(QDockWidget::DockWidgetFloatable))
            SettingsManager::instance().setValue(group + key,
                                                 toolBarAreaName(int(main->dockWidgetArea(dock))));
    };
    // One frame serving both keeps both places: the next run must find them
    // equal again.
    save(panel, actionPanelKey);
    save(ringMenu, ringMenuKey);
}

} // namespace WindowPlaceSettings
