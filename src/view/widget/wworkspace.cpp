#include "view/widget/wworkspace.h"

#include "common/textutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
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

    m_next = new QAction(this);
    m_next->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    connect(m_next, &QAction::triggered, this, &QMdiArea::activateNextSubWindow);
    m_previous = new QAction(this);
    m_previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    connect(m_previous, &QAction::triggered, this, &QMdiArea::activatePreviousSubWindow);
    addAction(m_next);
    addAction(m_previous);
    updateSwitchActions();

    const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
    if (root) {
        QString menu;
        root->styleAttribute(menu, StyleAttribute::windowMenu, nullptr);
        if (isTrueString(menu))
            createWindowMenu();
    }
    connect(this, &QMdiArea::subWindowActivated, this, &WWorkspace::subWindowActivation);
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

QIcon WWorkspace::defaultIcon() const
{
    return window()->windowIcon();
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
    else if (auto *own = qobject_cast<QMdiSubWindow *>(window))
        setActiveSubWindow(own);
}

QString WWorkspace::activeSubWindowStr() const
{
    const QMdiSubWindow *active = activeSubWindow();
    return active ? active->objectName() : QString();
}

QString WWorkspace::stackingOrderList() const
{
    QStringList names;
    const QList<QMdiSubWindow *> stack = subWindowList(QMdiArea::StackingOrder);
    for (const QMdiSubWindow *sub : stack)
        names.append(sub->objectName());
    return names.join(QLatin1Char('|'));
}

void WWorkspace::subWindowActivation(QMdiSubWindow *subWindow)
{
    if (auto *own = qobject_cast<WMdiSubWindow *>(subWindow))
        own->focusCurrentNode();
}

int WWorkspace::scrollDelta(int length, int position, int extent)
{
    if (position + extent > length)
        return extent < length ? length - extent - position - 50 : 50 - position;
    if (position < 0)
        return 50 - position;
    return 0;
}

void WWorkspace::ensureVisible()
{
    View *view = m_view.data();
    if (!view)
        return;
    const NodePointer node = view->currentNode() ? view->currentNode() : view->userInterfaceNode();
    QWidget *widget = node ? node->widget() : nullptr;
    if (!widget)
        return;
    const NodePointer window = node->window();
    const QWidget *windowWidget = window ? window->widget() : nullptr;
    if (windowWidget && windowWidget->isWindow())
        return;
    // A field, or a screen array's current cell when it has a widget; a
    // table is never scrolled to.
    QWidget *shown = nullptr;
    if (node->tag() == aui::tag::FormField) {
        shown = widget;
    } else if (auto *matrix = dynamic_cast<NMatrix *>(node.get())) {
        const NodePointer cell = matrix->currentValue();
        shown = cell ? cell->widget() : nullptr;
    }
    if (!shown)
        return;
    const QRect rect(shown->mapTo(this, QPoint(0, 0)), shown->size());
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    if (horizontal->isVisible())
        horizontal->setValue(horizontal->value() -
                             scrollDelta(horizontal->width(), rect.x(), rect.width()));
    if (vertical->isVisible())
        vertical->setValue(vertical->value() -
                           scrollDelta(vertical->height(), rect.y(), rect.height()));
}

void WWorkspace::contextMenuEvent(QContextMenuEvent *event)
{
    // The Control-click belongs to the debug tools.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    QAbstractScrollArea::contextMenuEvent(event);
}

bool WWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool switchKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (subWindowList().size() >= 2 && switchKey &&
            key->modifiers().testFlag(Qt::ControlModifier))
            return QMdiArea::eventFilter(watched, event);
        return false;
    }
    // The active sub-window stays active while the application is in the
    // background.
    if (event->type() == QEvent::ApplicationDeactivate)
        return true;
    return QMdiArea::eventFilter(watched, event);
}

void WWorkspace::childEvent(QChildEvent *event)
{
    QMdiArea::childEvent(event);
    updateSwitchActions();
}

bool WWorkspace::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        QMetaObject::invokeMethod(this, &WWorkspace::updateSwitchActions, Qt::QueuedConnection);
    return QMdiArea::viewportEvent(event);
}

void WWorkspace::updateSwitchActions()
{
    if (!m_next || !m_previous)
        return;
    const bool several = subWindowList().size() > 1;
    m_next->setEnabled(several);
    m_previous->setEnabled(several);
}
