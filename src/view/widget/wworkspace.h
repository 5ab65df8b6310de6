// The MDI area of a container application: the windows of the container and
// of its child applications, each in a sub-window.
#pragma once

#include "view/widget/windowmenucontainer.h"

#include <QMdiArea>
#include <QPointer>

class QAction;
class View;

class WWorkspace : public QMdiArea, public WindowMenuContainer
{
    Q_OBJECT
    Q_PROPERTY(QString activeSubWindowStr READ activeSubWindowStr)
    Q_PROPERTY(QString stackingOrderList READ stackingOrderList)

public:
    WWorkspace(QWidget *parent, const QString &name, View *view);

    View *view() const { return m_view.data(); }

    WMainWindow *mainWindow() const override;
    // The sub-windows in creation order.
    QList<QWidget *> windows() const override;
    QIcon defaultIcon() const override;
    bool canCascade() const override { return true; }
    bool canTile() const override { return true; }
    void showWindow(QWidget *window) override;
    void cascade() override { cascadeSubWindows(); }
    void tile() override { tileSubWindows(); }

    QString activeSubWindowStr() const;
    QString stackingOrderList() const;
    QAction *nextWindowAction() const { return m_next; }
    QAction *previousWindowAction() const { return m_previous; }

    // The scroll that brings a rectangle of the given extent at the given
    // position into a view of the given length, with a 50-pixel margin.
    static int scrollDelta(int length, int position, int extent);

public slots:
    // Scrolls the current field into view.
    void ensureVisible();
    void subWindowActivation(QMdiSubWindow *subWindow);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    // Sub-windows are the viewport's children: their coming and going reach
    // the area here.
    bool viewportEvent(QEvent *event) override;

private:
    void updateSwitchActions();

    QPointer<View> m_view;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
};
