// The MDI area of a container application: the windows of the container and
// of its child applications, each in a sub-window.
#pragma once

#include "view/widget/windowmenucontainer.h"

#include <QMdiArea>
#include <QPointer>

class View;

class WWorkspace : public QMdiArea, public WindowMenuContainer
{
    Q_OBJECT

public:
    WWorkspace(QWidget *parent, const QString &name, View *view);

    View *view() const { return m_view.data(); }

    WMainWindow *mainWindow() const override;
    // The sub-windows in creation order.
    QList<QWidget *> windows() const override;
    void showWindow(QWidget *window) override;

private:
    QPointer<View> m_view;
};
