#include "view/widget/wmdisubwindow.h"

#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtabbedmdi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>

#include <algorithm>

namespace {

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

NodePointer focusTarget(const View *view)
{
    if (!view)
        return {};
    return view->currentNode() ? view->currentNode() : view->userInterfaceNode();
}

} // namespace

WMdiSubWindow::WMdiSubWindow(const NodePointer &node, QWidget *, Qt::WindowFlags flags)
    : QMdiSubWindow(nullptr, flags)
    , m_node(node)
    , m_view(node ? node->view() : nullptr)
{
    setFocusPolicy(Qt::ClickFocus);
    if (QMenu *menu = systemMenu()) {
        menu->addSeparator();
        QAction *hardCopy = menu->addAction(tr("&HardCopy"));
        hardCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+P")));
        connect(hardCopy, &QAction::triggered, this,
                qOverload<bool>(&WMdiSubWindow::on_HardCopyTriggered));
    }
    // Ctrl+W closes through the application's close action, not at once.
    // Some keyboard schemes give the close action Ctrl+F4 first.
    const auto hasControlW = [](const QAction *action) {
        const QList<QKeySequence> keys = action->shortcuts();
        return std::any_of(keys.cbegin(), keys.cend(), [](const QKeySequence &key) {
            return key.toString(QKeySequence::PortableText) == QLatin1String("Ctrl+W");
        });
    };
    const QList<QAction *> own = actions();
    for (auto it = own.crbegin(); it != own.crend(); ++it) {
        if (hasControlW(*it)) {
            disconnect(*it, nullptr, this, nullptr);
            connect(*it, &QAction::triggered, this, &WMdiSubWindow::on_CTRL_W_Triggered);
            break;
        }
    }
    connect(qApp, &QApplication::focusChanged, this, &WMdiSubWindow::onFocusChanged,
            Qt::UniqueConnection);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QMdiSubWindow::focusInEvent(&focusIn);
}

WMdiSubWindow::~WMdiSubWindow()
{
    TimerManager::stopTimer(timersOf(m_view), m_focusTimer);
}

void WMdiSubWindow::on_HardCopyTriggered(bool)
{
    on_HardCopyTriggered();
}

void WMdiSubWindow::on_HardCopyTriggered()
{
    if (auto *main = qobject_cast<WMainWindow *>(m_node ? m_node->widget() : nullptr))
        main->print(true);
}

void WMdiSubWindow::on_CTRL_W_Triggered()
{
    ControllerUI *events = m_view ? m_view->controllerUI() : nullptr;
    QKeyEvent own(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("CTRL+W"));
    // A held Ctrl+W fires this again when it is played back: offered as a
    // new key it would be held again, and played back for good.
    QKeyEvent *key = events && events->replayingKey() ? events->replayingKey() : &own;
    if (events && events->filterKeyPress(key))
        return;
    close();
}

void WMdiSubWindow::closeEvent(QCloseEvent *event)
{
    // The runtime removes the window; the sub-window never closes by itself.
    event->ignore();
    if (!m_node || !m_view)
        return;
    if (auto *window = dynamic_cast<NWindow *>(m_node.get()); window && !window->hasActiveDialog())
        return;
    QString close;
    m_node->styleAttribute(close, StyleAttribute::windowOptionClose, nullptr);
    if (close == QLatin1String("no"))
        return;
    if (ControllerUI *events = m_view->controllerUI())
        events->sendCloseAction(m_node);
}

void WMdiSubWindow::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

bool WMdiSubWindow::focusNextPrevChild(bool)
{
    return true;
}

bool WMdiSubWindow::contains(const QWidget *widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void WMdiSubWindow::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_skipFocusChange) {
        m_skipFocusChange = false;
        return;
    }
    if (!now || now == old || !contains(now))
        return;
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_focusTimer);
    m_focusTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WMdiSubWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != 0 && event->timerId() == m_focusTimer) {
        TimerManager::stopTimer(timersOf(m_view), m_focusTimer);
        if (m_node)
            handleFocusChange();
        return;
    }
    QMdiSubWindow::timerEvent(event);
}

void WMdiSubWindow::handleFocusChange()
{
    ++focusChangedCount;
    if (!contains(QApplication::focusWidget()))
        return;
    if (isCurrentWindow()) {
        const NodePointer target = focusTarget(m_view);
        QWidget *widget = target ? target->widget() : nullptr;
        if (!widget)
            return;
        if (!m_view->currentNode() && contains(widget))
            target->takeFocus();
        return;
    }
    activateMdiSubWindow(this);
}

void WMdiSubWindow::focusInEvent(QFocusEvent *event)
{
    if (m_inFocusHandling)
        return;
    m_inFocusHandling = true;
    if (isCurrentWindow() && focusCurrentNode())
        event->ignore();
    m_inFocusHandling = false;
}

bool WMdiSubWindow::isCurrentWindow() const
{
    const NodePointer target = focusTarget(m_view);
    if (!target || !m_node)
        return false;
    const NodePointer window = target->window();
    return window.get() == m_node.get();
}

bool WMdiSubWindow::focusCurrentNode()
{
    if (m_activating && !isCurrentWindow())
        return false;
    ++focusCurrentNodeCount;
    View *view = m_view.data();
    if (!view || view->isProcessing() || view->isWaiting())
        return false;
    const NodePointer root = view->userInterfaceNode();
    if (!root || root->flags().beingRemoved)
        return false;
    if (auto *ui = dynamic_cast<NUserInterface *>(root.get())) {
        if (WindowMenuContainer *container = ui->windowMenuContainer()) {
            QList<QPointer<QWidget>> &list = container->windowList();
            while (!list.isEmpty() && !list.last())
                list.removeLast();
            if (!list.isEmpty()) {
                QWidget *last = list.last();
                if (!last->hasFocus())
                    setWidgetFocus(last, Qt::ShortcutFocusReason, __FILE__, __LINE__);
                return true;
            }
        }
    }
    focusTarget(view)->takeFocus();
    return true;
}

// --- the free functions ---

WMdiSubWindow *addToMdiArea(const NodePointer &node, WMainWindow *window, QMdiArea *area,
                            const QString &name, Qt::WindowFlags flags, bool maximize,
                            bool minimize, bool sizable)
{
    if (!window || !area)
        return nullptr;
    QMdiSubWindow *current = currentSubWindow(area);
    auto *sub = new WMdiSubWindow(node, nullptr, flags);
    sub->setObjectName(name + QLatin1String("_MDISubWindow"));
    sub->setWidget(window);
    sub->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    sub->setPalette(QApplication::palette());
    if (!current) {
        if (maximize)
            window->setMaximized(true);
        else if (minimize)
            window->setMinimized(true);
    } else if (current->isMaximized()) {
        window->setMaximized(true);
    }
    // The area parents the sub-window to its viewport, which is the area's.
    area->addSubWindow(sub);
    if (!sizable)
        sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return sub;
}

void removeFromMdiArea(QMdiArea *area, QWidget *subWindow)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(subWindow);
    if (!area || !sub)
        return;
    const bool maximized = sub->isMaximized();
    const bool fullScreen = sub->isFullScreen();
    area->removeSubWindow(sub);
    const QList<QMdiSubWindow *> rest = area->subWindowList(QMdiArea::CreationOrder);
    if (!(maximized || fullScreen) || rest.isEmpty())
        return;
    QMdiSubWindow *last = rest.last();
    if (maximized && last->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        last->showMaximized();
    else if (fullScreen)
        last->showFullScreen();
}

QMdiSubWindow *currentSubWindow(QMdiArea *area)
{
    if (!area)
        return nullptr;
    QMdiSubWindow *active = area->activeSubWindow();
    if (active && active->isVisible())
        return active;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return active;
}

void activateMdiSubWindow(QMdiSubWindow *subWindow)
{
    QMdiArea *area = subWindow ? subWindow->mdiArea() : nullptr;
    if (!area || area->activeSubWindow() == subWindow)
        return;
    auto *own = qobject_cast<WMdiSubWindow *>(subWindow);
    if (own)
        own->setActivating(true);
    area->setActiveSubWindow(subWindow);
    if (own)
        own->setActivating(false);
}
