#include "view/widget/wworkspace.h"

#include "view/view.h"
#include "view/widget/wmainwindow.h"
#include "view/widgetfocus.h"

#include <QMdiSubWindow>
#include <QScrollBar>

WWorkspace::WWorkspace(QWidget *parent, const QString &name, View *view)
    : QMdiArea(parent)
    , m_view(view)
{
    setObjectName(name);
    horizontalScrollBar()->setObjectName(name + QLatin1String("_hscroll"));
    verticalScrollBar()->setObjectName(name + QLatin1String("_vscroll"));
    setActivationOrder(QMdiArea::StackingOrder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

WMainWindow *WWorkspace::mainWindow() const
{
    return qobject_cast<WMainWindow *>(window());
}

QList<QWidget *> WWorkspace::windows() const
{
    QList<QWidget *> list;
    const QList<QMdiSubWindow *> subWindows = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *subWindow : subWindows)
        list.append(subWindow);
    return list;
}

void WWorkspace::showWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    setWidgetFocus(window, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    // A widget that is no sub-window of this area is ignored here.
    if (auto *subWindow = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        setActiveSubWindow(subWindow);
}
