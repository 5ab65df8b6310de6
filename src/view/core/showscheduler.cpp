#include "view/core/showscheduler.h"

#include "common/monotonicclock.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "controller/controllerui.h"
#include "view/actions/nstartmenu.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/sizefixable.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"

#include <QTimerEvent>
#include <QWidget>

namespace {

// The source position every show pass is registered under.
const char *const sourceName = "view\\ShowScheduler";
constexpr int passLine = 49;

bool isWindowOrRoot(const NodePointer &node)
{
    return node->tag() == aui::tag::Window || node->tag() == aui::tag::UserInterface;
}

// The main window of a queued node when it sits in an MDI sub-window.
WMainWindow *mdiChildMainWindow(QWidget *widget)
{
    auto *main = qobject_cast<WMainWindow *>(widget);
    return main && qobject_cast<WMdiSubWindow *>(main->parentWidget()) ? main : nullptr;
}

} // namespace

ShowScheduler::ShowScheduler(View *view)
    : m_view(view)
{}

ShowScheduler::~ShowScheduler()
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_passCallId);
    TimerManager::stopTimer(timers, m_retryTimerId);
    // Widgets registered here may outlive the View: they must not reach back.
    for (SizeFixable *fixable : std::as_const(m_sizeFixables))
        fixable->view = nullptr;
    m_pendingFocusWindow = nullptr;
    m_pendingCurrent = nullptr;
    for (const NodePointer &node : std::as_const(m_toBeShown))
        node->flags().queuedToBeShown = false;
}

void ShowScheduler::schedulePass()
{
    if (m_passCallId == 0)
        m_passCallId = TimerManager::queueCall(m_view->timerManager(), this, sourceName, passLine);
}

void ShowScheduler::reportWrongFlag(const NodePointer &node, int line)
{
    m_view->raiseError(QStringLiteral("Wrong node flag(%1) of node %2(%3) in %4:%5")
                           .arg(QLatin1String("getToBeShown"))
                           .arg(node->id())
                           .arg(QLatin1String(node->tag()), QLatin1String(sourceName))
                           .arg(line));
}

void ShowScheduler::show(const NodePointer &node)
{
    const NodePointer copy = node;
    addToBeShown(copy);
}

void ShowScheduler::addToBeShown(const NodePointer &node)
{
    if (!node)
        return;
    if (node->flags().queuedToBeShown) {
        m_toBeShown.removeOne(node);
    } else if (m_view->qaChecks() && m_toBeShown.removeOne(node)) {
        reportWrongFlag(node, 98);
    }
    m_toBeShown.append(node);
    node->flags().queuedToBeShown = true;
    schedulePass();
}

void ShowScheduler::removeToBeShown(const NodePointer &node)
{
    if (!node)
        return;
    const bool flagged = node->flags().queuedToBeShown;
    if (flagged || m_view->qaChecks()) {
        if (isWindowOrRoot(node) && m_toBeShown.removeOne(node) && !flagged)
            reportWrongFlag(node, 150);
        node->flags().queuedToBeShown = false;
    }
    if (m_pendingCurrent == node)
        m_pendingCurrent = nullptr;
    if (m_pendingFocusWindow == node)
        m_pendingFocusWindow = nullptr;
}

void ShowScheduler::addSizeFixable(SizeFixable *widget)
{
    if (!widget)
        return;
    m_sizeFixables.removeAll(widget);
    m_sizeFixables.prepend(widget);
    widget->view = m_view;
    schedulePass();
}

void ShowScheduler::removeSizeFixable(SizeFixable *widget)
{
    m_sizeFixables.removeOne(widget);
}

void ShowScheduler::setPendingCurrent(const NodePointer &node)
{
    m_pendingCurrent = node;
    if (node)
        schedulePass();
}

void ShowScheduler::setPendingFocusWindow(const NodePointer &node)
{
    m_pendingFocusWindow = node;
    schedulePass();
}

bool ShowScheduler::isToBeShown(const NodePointer &node) const
{
    if (!node)
        return false;
    if (isWindowOrRoot(node))
        return m_toBeShown.contains(node);
    const NodePointer window = node->window();
    return window && m_toBeShown.contains(window);
}

void ShowScheduler::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id != 0 && id == m_passCallId) {
        TimerManager::stopTimer(m_view->timerManager(), m_passCallId);
        performShowPass();
    } else if (id != 0 && id == m_retryTimerId) {
        TimerManager::stopTimer(m_view->timerManager(), m_retryTimerId);
        showQueued();
    } else {
        QObject::timerEvent(event);
        return;
    }
    endOfScheduling();
}

void ShowScheduler::endOfScheduling()
{
    if (m_passCallId != 0 || m_retryTimerId != 0)
        return;
    emit schedulingPerformed();
    if (m_flushWanted) {
        m_flushWanted = false;
        if (ControllerUI *controller = m_view->controllerUI())
            controller->flush();
    }
}

void ShowScheduler::finishIfIdle()
{
    TimerManager::stopTimer(m_view->timerManager(), m_passCallId);
    endOfScheduling();
}

void ShowScheduler::performShowPass()
{
    // A test-automation remote controller never gets windows shown.
    if (m_view->mdiMode() == View::QaRemote) {
        finishIfIdle();
        return;
    }
    if (!m_toBeShown.isEmpty())
        showQueued();
    if (!m_sizeFixables.isEmpty()) {
        fixSizes();
        return;
    }
    if (m_pendingCurrent) {
        const NodePointer current = std::exchange(m_pendingCurrent, nullptr);
        QWidget *widget = current->widget();
        if (widget && widget->isVisible()) {
            if (auto *window = dynamic_cast<NWindow *>(current.get()))
                window->activate();
        }
        schedulePass();
        return;
    }
    if (m_pendingFocusWindow) {
        const NodePointer window = std::exchange(m_pendingFocusWindow, nullptr);
        if (auto *w = dynamic_cast<NWindow *>(window.get()))
            w->applyPendingFocus();
        return;
    }
    // A pass asked for by this one (a current window waiting for its parent)
    // must run: cancelling it here would leave that window unshown for good.
    if (m_passCallId != 0)
        return;
    finishIfIdle();
}

NodePointer ShowScheduler::currentWindow() const
{
    auto *ui = dynamic_cast<NUserInterface *>(m_view->userInterfaceNode().get());
    const NodePointer current = ui ? ui->currentWindow() : NodePointer();
    return current && !current->flags().removed ? current : NodePointer();
}

void ShowScheduler::showQueued()
{
    if (!showQueuedWindows())
        return;
    const NodePointer current = currentWindow();
    if (current && current->widget() && current->widget()->isVisible())
        setPendingCurrent(current);
}

bool ShowScheduler::showQueuedWindows()
{
    const qsizetype countBefore = m_toBeShown.size();

    // One maximised MDI child maximises every MDI child queued with it.
    for (const NodePointer &node : std::as_const(m_toBeShown)) {
        WMainWindow *main = mdiChildMainWindow(node->widget());
        if (!main || !main->mustMaximize())
            continue;
        for (const NodePointer &other : std::as_const(m_toBeShown)) {
            if (WMainWindow *child = mdiChildMainWindow(other->widget())) {
                child->setMaximized(true);
            }
        }
        break;
    }

    const NodePointer current = currentWindow();
    bool currentQueued = false;
    QList<NodePointer> shown;
    for (qsizetype i = 0; i < m_toBeShown.size();) {
        const NodePointer node = m_toBeShown.at(i);
        if (current && node == current) {
            currentQueued = true;
            ++i;
            continue;
        }
        if (showNode(node)) {
            shown.append(node);
            m_toBeShown.removeAt(i);
        } else {
            ++i;
        }
    }
    if (currentQueued) {
        // The current window comes last, after its parent is on screen.
        if (parentShownInPass(current, shown))
            return false;
        if (showNode(current))
            m_toBeShown.removeOne(current);
    }
    if (countBefore == 0 || m_toBeShown.size() == countBefore)
        return false;
    if (auto *startMenu = dynamic_cast<NStartMenu *>(m_view->startMenu().get()))
        startMenu->resetTreeMinimumSizes();
    if (m_toBeShown.isEmpty() && m_retryTimerId != 0) {
        TimerManager::stopTimer(m_view->timerManager(), m_retryTimerId);
        if (m_passCallId == 0)
            endOfScheduling();
    }
    return true;
}

bool ShowScheduler::parentShownInPass(const NodePointer &window, const QList<NodePointer> &shown)
{
    auto *w = dynamic_cast<NWindow *>(window.get());
    if (!w || !w->isSetParent())
        return false;
    const int parentId = w->getParent();
    for (const NodePointer &node : shown) {
        if (node->id() == parentId) {
            schedulePass();
            return true;
        }
    }
    return false;
}

bool ShowScheduler::frontCallGuardHolds(qint64 creationTime, bool anyModule) const
{
    const NodePointer &call = m_view->pendingFunctionCall();
    if (!call)
        return false;
    if (!anyModule) {
        QString module;
        call->getAttribute(module, aui::attr::moduleName);
        if (module == QLatin1String("webcomponent"))
            return false;
    }
    // A monotonic clock: a window made just before midnight is no younger
    // for it.
    return MonotonicClock::nowMsecs() - creationTime < FrontCallGuardMsecs;
}

void ShowScheduler::restartRetryTimer(int line)
{
    TimerManager *timers = m_view->timerManager();
    TimerManager::stopTimer(timers, m_retryTimerId);
    m_retryTimerId = TimerManager::startTimer(timers, this, RetryMsecs, sourceName, line);
}

bool ShowScheduler::showNode(const NodePointer &node)
{
    if (auto *window = dynamic_cast<NWindow *>(node.get())) {
        if (frontCallGuardHolds(window->creationTime(), false)) {
            restartRetryTimer(382);
            return false;
        }
        QWidget *windowWidget = node->widget();
        QWidget *widget =
            windowWidget && window->isMdiChild() ? windowWidget->parentWidget() : windowWidget;
        if (widget) {
            sendResizeEvents(widget, true);
            QSize size = window->storedSize();
            if (size.width() < 1 || size.height() < 1)
                size = widget->sizeHint();
            if (auto *main = qobject_cast<WMainWindow *>(windowWidget)) {
                size = size.boundedTo(QSize(main->getMaxWidth(), main->getMaxHeight()));
                const bool isCurrent = node == currentWindow();
                if (main->mustMaximize() || main->mustMinimize() || main->mustSetFullScreen()) {
                    if (!window->isMdiChild())
                        widget->resize(size);
                    if (main->mustMaximize()) {
                        if (window->isMdiChild() && isCurrent)
                            widget->showMaximized();
                        else
                            widget->showNormal();
                    } else if (main->mustMinimize()) {
                        widget->showMinimized();
                    } else if (window->isMdiChild() && isCurrent) {
                        widget->showFullScreen();
                    } else {
                        widget->showNormal();
                    }
                } else {
                    if (size.width() > 0 && size.height() > 0)
                        widget->resize(size);
                    widget->show();
                }
            } else {
                if (size.width() > 0 && size.height() > 0)
                    widget->resize(size);
                widget->show();
            }
            if (window->isMdiChild())
                widget->raise();
            node->flags().visibilityApplied = true;
        }
        node->flags().queuedToBeShown = false;
        return true;
    }
    if (node->tag() == aui::tag::UserInterface) {
        auto *ui = dynamic_cast<NUserInterface *>(node.get());
        if (ui && frontCallGuardHolds(ui->creationTime(), true)) {
            restartRetryTimer(515);
            return false;
        }
        if (QWidget *widget = node->widget()) {
            sendResizeEvents(widget, true);
            node->showWidget();
            node->raiseAndActivate(widget, widget);
        }
        node->flags().queuedToBeShown = false;
        return true;
    }
    node->flags().queuedToBeShown = false;
    return true;
}

void ShowScheduler::fixSizes()
{
    for (qsizetype i = m_sizeFixables.size() - 1; i >= 0; --i) {
        SizeFixable *entry = m_sizeFixables.at(i);
        QWidget *widget = entry->widget.data();
        if (!widget)
            continue;
        bool adjusted = false;
        if (entry->adjustFirst && widget->isVisible()) {
            widget->adjustSize();
            adjusted = true;
        }
        QSize size = widget->size();
        if (!entry->adjustFirst || size.width() <= 0 || size.height() <= 0)
            size = widget->sizeHint();
        entry->fixedSize = size;
        if (adjusted)
            widget->updateGeometry();
    }
    m_sizeFixables.clear();
    schedulePass();
}
