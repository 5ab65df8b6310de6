/*
 * Runs a countdown that ends in an action event queued with the controller, either once per period
 * or after a stretch without input. Both kinds share one timer id and one interval, which the
 * timeout attribute sets. For the idle kind, an application-wide event filter restarts the
 * countdown on mouse and key events of its own view. createView sets up the registrations and the
 * filter, and removing() takes them down again.
 */
#include "view/actions/nidleaction.h"

#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QTimerEvent>
#include <QWidget>

#include <limits>

NIdleAction::NIdleAction(View *view, const NodePointer &parent, int id)
    : AuiIdleAction(view, parent, id)
{}

NIdleAction::~NIdleAction()
{
    // The pointer is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

void NIdleAction::stopTimer()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_timerId);
}

void NIdleAction::startTimer()
{
    // There is room for one timer id only, so the running timer has to end before its id is
    // overwritten.
    stopTimer();
    m_timerId = TimerManager::startTimer(view() ? view()->timerManager() : nullptr, this,
                                         m_interval, __FILE__, __LINE__, false);
    m_countdownStart.start();
}

void NIdleAction::restartTimer(bool force)
{
    if (getIsTimer()) {
        // A period that drops to nothing stops the timer rather than keeping
        // the old one.
        if (m_interval < 1)
            stopTimer();
        else if (force)
            startTimer();
        return;
    }
    const View *owner = view();
    if (m_interval < 1 || !owner || owner->isProcessing())
        stopTimer();
    else
        startTimer();
}

bool NIdleAction::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every event of the process: the cheap tests first.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType() || getIsTimer())
        return false;
    View *owner = view();
    if (!owner)
        return false;
    // The cast is valid because isWidgetType() was tested above.
    auto *target = static_cast<QWidget *>(watched);
    bool ours = m_timerId != 0 && View::ofWidget(target) == owner;
    if (!ours && owner->mdiMode() == View::MdiChild) {
        // The nearest main window up the parent chain decides for an MDI child; the walk ends
        // there even if that window belongs to another view.
        for (QWidget *w = target; w; w = w->parentWidget()) {
            if (qobject_cast<WMainWindow *>(w)) {
                ours = View::ofWidget(w) == owner;
                break;
            }
        }
    }
    if (ours)
        restartTimer(false);
    // The filter only watches: returning false lets the event reach its target.
    return false;
}

void NIdleAction::timerEvent(QTimerEvent *event)
{
    if (m_timerId != 0 && event->timerId() == m_timerId) {
        // Holds a reference across perform(), because the code after it still reads this node.
        const NodePointer keep(this);
        View *owner = view();
        if (getIsTimer()) {
            // A tick that falls in a bad moment is dropped without stopping the timer, so the next
            // period tries again.
            if (owner && !owner->currentFieldMustUnsetPalette() && !owner->serverPromptShown())
                perform();
        } else {
            // The idle kind fires once per countdown. If the application is not quiet nothing is
            // queued, and a full new countdown begins: with an interval of 10000 the next attempt
            // comes ten seconds later.
            stopTimer();
            ControllerUI *queue = owner ? owner->controllerUI() : nullptr;
            const auto *root =
                owner ? dynamic_cast<const NUserInterface *>(owner->userInterfaceNode().get())
                      : nullptr;
            const bool quiet =
                queue && queue->eventsOrder().isEmpty() &&
                !(root && root->isFrontCallDialogOpen()) && !owner->dragLoopRunning() &&
                !owner->currentFieldMustUnsetPalette() && !owner->serverPromptShown();
            if (quiet)
                perform();
            // perform() may have led to removal, and a removed node must not get a new timer.
            if (!flags().removed)
                restartTimer(false);
        }
    }
    QObject::timerEvent(event);
}

void NIdleAction::removing()
{
    stopTimer();
    if (qApp)
        qApp->removeEventFilter(this);
    if (View *owner = view()) {
        owner->actionManager()->removeAction(ActionNodePointer(this));
        if (auto *root = dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get()))
            root->idleActions().removeAll(NodePointer(this));
    }
    AuiIdleAction::removing();
}

void NIdleAction::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::timeout)
        return;
    // Not a number counts as 0: no timer.
    const qint64 milliseconds = qint64(value.trimmed().toInt()) * 1000;
    // The product is formed in 64 bits and then clamped: "30" gives 30000, while "3000000" gives
    // 3000000000 and is cut to 2147483647. A negative timeout stays negative, which restartTimer
    // treats as no timer.
    m_interval = int(qBound(qint64(std::numeric_limits<int>::min()), milliseconds,
                            qint64(std::numeric_limits<int>::max())));
    restartTimer(true);
}

void NIdleAction::createView()
{
    View *owner = view();
    if (!owner)
        return;
    owner->actionManager()->registerAction(ActionNodePointer(this));
    if (auto *root = dynamic_cast<NUserInterface *>(owner->userInterfaceNode().get())) {
        // Keeps the action from being listed twice if createView runs again.
        if (!root->idleActions().contains(NodePointer(this)))
            root->idleActions().append(NodePointer(this));
    }
    if (qApp)
        qApp->installEventFilter(this);
    notifyTimeout();
}

bool NIdleAction::perform()
{
    View *owner = view();
    const NodePointer &parent = parentNode();
    // Nothing is queued, and false is returned, unless the parent is active.
    if (!owner || !owner->controllerUI() || !parent || !parent->getActive())
        return false;
    owner->controllerUI()->addActionEvent(NodePointer(this));
    return true;
}
