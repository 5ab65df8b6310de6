// What the two MDI containers, the workspace and the tabbed container, offer
// the nodes of the windows they hold.
#pragma once

#include "view/node.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPixmap;
class WMainWindow;

class WindowMenuContainer
{
public:
    virtual ~WindowMenuContainer() = default;

    // The container widget's top-level window; null when it is not one.
    virtual WMainWindow *mainWindow() const = 0;
    // The windows the container lists, in its order.
    virtual QList<QWidget *> windows() const = 0;
    // Brings one window to the front.
    virtual void showWindow(QWidget *window) = 0;
    virtual void setWindowIcon(const NodePointer &window, const QPixmap &pixmap)
    {
        Q_UNUSED(window)
        Q_UNUSED(pixmap)
    }
    virtual void setWindowTitle(const NodePointer &window, const QString &title)
    {
        Q_UNUSED(window)
        Q_UNUSED(title)
    }

    // The windows of child applications that stay separate top-level
    // windows, most recent last. Guarded: such a window may close before its
    // container.
    QList<QPointer<QWidget>> &windowList() { return m_windowList; }

private:
    QList<QPointer<QWidget>> m_windowList;
};
