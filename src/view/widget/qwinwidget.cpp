/*
 * Embeds a Qt widget in a native host window and passes keyboard focus between the two. Focus
 * arriving from the host becomes a Tab or Backtab focus event, which focusInEvent() hands to the
 * first or last fitting child; focusNextPrevChild() gives it back once the chain is used up. An
 * event filter on the child widgets watches dialogs, disables the host while a modal one shows,
 * and restores its input and focus afterwards. m_reenableHost records that the host is disabled on
 * our account.
 */
#include "view/widget/qwinwidget.h"

#include "platform/hostwindow.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>

#include <xcb/xcb.h>

namespace {

// TabFocus is one bit of the policy, so StrongFocus and WheelFocus pass this test too.
bool acceptsTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled();
}

} // namespace

QWinWidget::QWinWidget(quintptr hostWindow)
    : QWidget(nullptr)
    , m_hostWindow(hostWindow)
{
    HostWindow::instance()->embed(this, hostWindow);
    QEvent embedding(QEvent::EmbeddingControl);
    QApplication::sendEvent(this, &embedding);
    move(0, 0);
    show();
}

QWinWidget::~QWinWidget()
{
    HostWindow *host = HostWindow::instance();
    // A modal dialog still showing must not leave the host disabled.
    if (m_reenableHost)
        host->setEnabled(m_hostWindow, true);
    host->release(this);
}

void QWinWidget::childEvent(QChildEvent *event)
{
    if (auto *child = qobject_cast<QWidget *>(event->child())) {
        if (event->added()) {
            child->installEventFilter(this);
        } else if (event->removed() && m_reenableHost) {
            // A child taken away while the host is disabled can no longer report its hiding
            // through the filter, so the host is enabled here.
            HostWindow::instance()->setEnabled(m_hostWindow, true);
            m_reenableHost = false;
            child->removeEventFilter(this);
        }
    }
    QWidget::childEvent(event);
}

bool QWinWidget::nativeEvent(const QByteArray &eventType, void *message, qintptr *)
{
    // The X11 counterpart of the host handing over its focus. X also sends
    // a focus-in when a keyboard grab ends, as when a popup of ours (a menu,
    // a combo box's list) closes: that is our own focus coming back.
    if (eventType == "xcb_generic_event_t" && message) {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client and is masked off before comparing.
        if ((event->response_type & 0x7f) == XCB_FOCUS_IN) {
            const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
            if (focus->event == xcb_window_t(winId()) && focus->mode != XCB_NOTIFY_MODE_GRAB &&
                focus->mode != XCB_NOTIFY_MODE_UNGRAB)
                hostFocusArrived();
        }
    }
    // Returning false lets Qt handle the event as well.
    return false;
}

void QWinWidget::hostFocusArrived()
{
    // With Shift held the user is tabbing backwards, so the focus should enter at the end of the
    // chain.
    QFocusEvent focusIn(QEvent::FocusIn, HostWindow::instance()->shiftDown()
                                             ? Qt::BacktabFocusReason
                                             : Qt::TabFocusReason);
    QApplication::sendEvent(this, &focusIn);
}

void QWinWidget::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus gained by a click or by activating the window stays where it is.
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    QWidget *candidate = nextInFocusChain();
    // The focus chain is a ring, so coming back to this widget means no child accepts Tab.
    while (candidate != this && !acceptsTab(candidate))
        candidate = candidate->nextInFocusChain();
    if (candidate == this)
        return;
    candidate->setFocus(reason);
    // Marks the focus as moved by keyboard, which lets styles show focus frames.
    candidate->setAttribute(Qt::WA_KeyboardFocusChange);
    candidate->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Shift+Tab from the host lands on our last widget: one step back from
    // the first, taken here, for Qt's own step hands a wrap of the chain to
    // an embedded platform window (XEmbed), which gives the focus back to
    // the host.
    if (reason == Qt::BacktabFocusReason) {
        QWidget *previous = candidate->previousInFocusChain();
        while (previous != candidate && (previous == this || !acceptsTab(previous)))
            previous = previous->previousInFocusChain();
        previous->setFocus(reason);
    }
}

bool QWinWidget::focusNextPrevChild(bool next)
{
    QWidget *current = QApplication::focusWidget();
    if (!current)
        current = this;
    if (next) {
        for (QWidget *w = current->nextInFocusChain(); w != current; w = w->nextInFocusChain()) {
            // Meeting a window means the chain has wrapped, so no later widget of ours is left.
            if (w->isWindow())
                break;
            if (acceptsTab(w))
                return QWidget::focusNextPrevChild(true);
        }
        // Our widgets are exhausted: the host's controls come next.
        HostWindow::instance()->setFocus(m_hostWindow);
        // Returning true tells Qt that the focus move is done.
        return true;
    }
    if (!current->isWindow()) {
        if (current->nextInFocusChain() == current)
            return QWidget::focusNextPrevChild(false);
        // Finds out, walking forwards, whether the window lies between the previous fitting widget
        // and the current one. In a ring of window, A, B, C, starting at A ends with the window,
        // so A is first and the host gets the focus; starting at B ends with A, and Qt steps back
        // to it.
        bool windowAfterLast = false;
        for (QWidget *w = current->nextInFocusChain(); w != current; w = w->nextInFocusChain()) {
            if (w->isWindow())
                windowAfterLast = true;
            else if (acceptsTab(w))
                windowAfterLast = false;
        }
        if (!windowAfterLast)
            return QWidget::focusNextPrevChild(false);
    }
    HostWindow::instance()->setFocus(m_hostWindow);
    return true;
}

bool QWinWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *child = qobject_cast<QWidget *>(watched);
    if (!child)
        return QWidget::eventFilter(watched, event);
    HostWindow *host = HostWindow::instance();
    switch (event->type()) {
    case QEvent::Show:
        if (child->isWindow()) {
            // Kept from the first dialog shown, so a later one does not overwrite where the focus
            // came from.
            if (!m_savedFocus) {
                m_savedFocus = host->focus();
                if (!m_savedFocus)
                    m_savedFocus = m_hostWindow;
            }
            hide();
            // The flag keeps a second modal dialog from disabling the host again.
            if (child->isModal() && !m_reenableHost) {
                host->setEnabled(m_hostWindow, false);
                m_reenableHost = true;
            }
        }
        break;
    case QEvent::Hide:
        if (m_reenableHost) {
            // The host takes input again before the focus is handed back to it.
            host->setEnabled(m_hostWindow, true);
            m_reenableHost = false;
        }
        host->setFocus(m_savedFocus ? m_savedFocus : m_hostWindow);
        if (child->testAttribute(Qt::WA_DeleteOnClose) && child->isWindow())
            deleteLater();
        break;
    case QEvent::Close:
        host->setActive(m_hostWindow);
        // This widget goes along with a dialog that deletes itself on closing. Deletion is
        // deferred because the filter is still running, and a repeated request has no further
        // effect.
        if (child->testAttribute(Qt::WA_DeleteOnClose))
            deleteLater();
        break;
    case QEvent::WindowDeactivate:
        if (child->isModal() && child->isHidden())
            host->bringToTop(m_hostWindow);
        break;
    default:
        break;
    }
    // Events are observed, not swallowed: the child still receives them.
    return QWidget::eventFilter(watched, event);
}
