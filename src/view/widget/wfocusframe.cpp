/*
 * Follows one watched widget with a frame that is a sibling or cousin of it, not a child. An
 * update picks the right parent, computes the geometry from the style's margins, then shows or
 * hides the frame. Requests arrive directly or through a short timer, and both end in
 * myUpdateInt(). Whenever the frame goes away over a table view, the cells it covered are marked
 * dirty.
 */
#include "view/widget/wfocusframe.h"

#include "view/widget/wtableview.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTimerEvent>

namespace {

// setDirtyRegion is protected; a member pointer taken through a subclass
// reaches it without a cast of the view.
struct DirtyRegionAccess : QAbstractItemView
{
    using QAbstractItemView::setDirtyRegion;
};

// Looks at the ancestors below the window. A scroll area that is itself the window is not found,
// and neither is the widget itself.
QAbstractScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up && !up->isWindow();
         up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up))
            return area;
    }
    return nullptr;
}

} // namespace

WFocusFrame::WFocusFrame(QWidget *parent)
    : QFocusFrame(parent)
{
    setObjectName(QStringLiteral("mox_mac_focusframe"));
}

WFocusFrame::~WFocusFrame()
{
    myKillTimer();
}

void WFocusFrame::setWidget(QWidget *widget)
{
    QFocusFrame::setWidget(widget);
    // Read back from the base class instead of copied from the argument, so both agree on what is
    // watched.
    m_watched = QFocusFrame::widget();
}

QWidget *WFocusFrame::widget() const
{
    return QFocusFrame::widget();
}

QWidget *WFocusFrame::focusFrameParent(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (QAbstractScrollArea *area = enclosingScrollArea(widget)) {
        // In a table the frame shares the parent of the cell's widget. It moves with the cells
        // that way and is clipped by the same parent.
        if (qobject_cast<WTableView *>(area))
            return widget->parentWidget();
        if (auto *scroll = qobject_cast<QScrollArea *>(area); scroll && scroll->widget())
            return scroll->widget();
        return area;
    }
    return widget->window();
}

void WFocusFrame::setHidden(bool hidden)
{
    // Stored first, because the update in the other branch ends in showInt(), which tests it.
    m_hidden = hidden;
    if (hidden) {
        hide();
        checkInvalidateWTableView();
    } else {
        myUpdateInt();
    }
}

void WFocusFrame::doUpdate()
{
    myUpdateInt();
}

void WFocusFrame::myUpdate()
{
    myUpdateInt();
}

void WFocusFrame::doUpdateLater()
{
    restartTimer();
}

void WFocusFrame::restartTimer()
{
    // Requests at 0, 4 and 8 ms lead to one update at about 18 ms, as each request cancels the
    // timer before it.
    myKillTimer();
    m_updateTimer = startTimer(10, Qt::CoarseTimer);
}

void WFocusFrame::myKillTimer()
{
    // -1 means that no timer runs, so calling this twice does no harm.
    if (m_updateTimer == -1)
        return;
    killTimer(m_updateTimer);
    m_updateTimer = -1;
}

void WFocusFrame::myUpdateInt()
{
    QWidget *watched = m_watched.data();
    if (!watched)
        return;
    QWidget *parent = focusFrameParent(watched);
    // QWidget::setParent() also hides the widget; the frame comes back through showInt() below.
    if (parent && parentWidget() != parent)
        setParent(parent);
    // A frame that lies wholly outside its parent, for example after scrolling, is hidden like one
    // that updateSize() rejects.
    if (updateSize() && parentWidget() && parentWidget()->rect().intersects(geometry())) {
        QStyleOption option;
        initStyleOption(&option);
        // The style decides whether the frame lies over the widget or shows around it from below.
        if (style()->styleHint(QStyle::SH_FocusFrame_AboveWidget, &option, this))
            raise();
        else
            stackUnder(watched);
        showInt();
        return;
    }
    hide();
    checkInvalidateWTableView();
}

void WFocusFrame::showInt()
{
    // Keeps the frame away while setHidden(true) holds, though its geometry goes on being updated.
    if (m_hidden)
        return;
    show();
    repaint();
}

void WFocusFrame::hideInt()
{
    hide();
    checkInvalidateWTableView();
}

int WFocusFrame::horizontalMargin()
{
    QStyleOption option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this);
}

int WFocusFrame::verticalMargin()
{
    QStyleOption option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_FocusFrameVMargin, &option, this);
}

// Returns false when there is nothing to frame or the widget's tab page is not current, and true
// otherwise, also when nothing had to move.
bool WFocusFrame::updateSize()
{
    QWidget *watched = m_watched.data();
    if (!watched)
        return false;
    QRect r = watched->rect();
    if (m_checkTabs) {
        // The window itself may be the tab widget.
        for (QWidget *up = watched->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<QMdiSubWindow *>(up))
                break;
            // Tab widgets can be nested, so the walk goes on after a match until a sub-window or
            // the window ends it.
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                QWidget *page = tabs->currentWidget();
                if (!page || (page != watched && !page->isAncestorOf(watched))) {
                    hide();
                    checkInvalidateWTableView();
                    return false;
                }
            }
            if (up->isWindow())
                break;
        }
    }
    const int h = horizontalMargin();
    const int v = verticalMargin();
    // A widget of 100 by 20 at (30, 40) in the parent, with margins of 2, gets a frame of 104 by
    // 24 at (28, 38).
    r.adjust(-h, -v, h, v);
    if (QWidget *parent = focusFrameParent(watched); parent && parent != watched)
        r.translate(watched->mapTo(parent, QPoint(0, 0)));
    if (r == geometry())
        return true;
    setGeometry(r);
    showInt();
    return true;
}

void WFocusFrame::checkInvalidateWTableView()
{
    QWidget *watched = m_watched.data();
    if (!watched)
        return;
    auto *table = qobject_cast<WTableView *>(enclosingScrollArea(watched));
    if (!table)
        return;
    QWidget *viewport = table->viewport();
    const QRect own = watched->rect();
    // Mapped through global coordinates, because the widget need not be a direct child of the
    // viewport.
    const QRect mapped(viewport->mapFromGlobal(watched->mapToGlobal(own.topLeft())),
                       viewport->mapFromGlobal(watched->mapToGlobal(own.bottomRight())));
    // Clipped before the margins are added; a widget scrolled out of view leaves an empty
    // rectangle and needs no repaint.
    QRect dirty = mapped & viewport->rect();
    if (dirty.isEmpty())
        return;
    const int h = horizontalMargin();
    const int v = verticalMargin();
    dirty.adjust(-h, -v, h, v);
    (table->*(&DirtyRegionAccess::setDirtyRegion))(QRegion(dirty));
}

bool WFocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    return QFocusFrame::eventFilter(watched, event);
}

void WFocusFrame::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_updateTimer || m_updateTimer == -1)
        return;
    // Stopped before the update, so the timer fires once and a request made during the update can
    // start a new one.
    myKillTimer();
    myUpdateInt();
}

void WFocusFrame::paintEvent(QPaintEvent *event)
{
    if (m_watched)
        QFocusFrame::paintEvent(event);
}
