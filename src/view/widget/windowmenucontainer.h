// What the two MDI containers, the workspace and the tabbed container, offer
// the nodes of the windows they hold, and the Window menu that lists them.
#pragma once

#include "view/core/node.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QPixmap;
class WindowMenu;
class WMainWindow;

class WindowMenuContainer
{
public:
    virtual ~WindowMenuContainer();

    // The container widget's top-level window; null when it is not one.
    virtual WMainWindow *mainWindow() const = 0;
    // The windows the container lists, in its order.
    virtual QList<QWidget *> windows() const = 0;
    // The window icon of the container's top-level window.
    virtual QIcon defaultIcon() const = 0;
    virtual bool canCascade() const = 0;
    virtual bool canTile() const = 0;
    // Brings one window to the front; null does nothing.
    virtual void showWindow(QWidget *window) = 0;
    virtual void setWindowIcon(const NodePointer &window, const QPixmap &pixmap);
    virtual void setWindowTitle(const NodePointer &window, const QString &title);
    virtual void cascade() {}
    virtual void tile() {}

    WindowMenu *windowMenu() const { return m_windowMenu; }

    // The windows of child applications that stay separate top-level
    // windows, most recent last. Guarded: such a window may close before its
    // container.
    QList<QPointer<QWidget>> &windowList() { return m_windowList; }

protected:
    // Made by the container once its widget stands.
    void createWindowMenu();

private:
    WindowMenu *m_windowMenu = nullptr;
    QList<QPointer<QWidget>> m_windowList;
};

// The "&Window" menu of a container's main window: cascade, tile and one
// entry per window. An entry leaves with its window.
class WindowMenu : public QObject
{
    Q_OBJECT

public:
    explicit WindowMenu(WindowMenuContainer *container);
    ~WindowMenu() override;

    QMenu *menu() const { return m_menu.data(); }
    void addWindow(QWidget *window);
    void removeWindow(QWidget *window);
    QAction *entry(QWidget *window) const { return m_entries.value(window); }

public slots:
    void cascadeSubWindows();
    void tileSubWindows();
    void showWindow();

private:
    WindowMenuContainer *m_container;
    QPointer<QMenu> m_menu;
    QHash<QWidget *, QAction *> m_entries;
};
