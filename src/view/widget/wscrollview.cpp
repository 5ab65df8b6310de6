#include "view/widget/wscrollview.h"

#include "common/timermanager.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

const char timerSource[] = "view\\widget\\WScrollView";

TimerManager *timersOf(const View *view)
{
    return view ? view->timerManager() : nullptr;
}

NWindow *windowOf(const NodePointer &form)
{
    return form ? dynamic_cast<NWindow *>(form->parentNode().get()) : nullptr;
}

} // namespace

WScrollView::WScrollView(View *view, const NodePointer &form, WMainWindow *window, QWidget *parent,
                         const QString &name, bool adaptMinSize)
    : QScrollArea(parent)
    , m_view(view)
    , m_form(form)
    , m_window(window)
    , m_adaptMinSize(adaptMinSize)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setObjectName(name + QLatin1String("_qt_hbar"));
    verticalScrollBar()->setObjectName(name + QLatin1String("_qt_vbar"));
    // The area's own reaction to a new range is replaced by ours, which
    // also keeps the focused field in view.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        disconnect(bar, &QScrollBar::rangeChanged, nullptr, nullptr);
        connect(bar, &QScrollBar::rangeChanged, this, &WScrollView::updateScroll);
    }
    QResizeEvent initial(size(), size());
    QScrollArea::resizeEvent(&initial);
    if (m_window)
        m_window->installEventFilter(this);
}

WScrollView::~WScrollView()
{
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_updateTimer);
    TimerManager::stopTimer(timers, m_minimumResetTimer);
    m_form = nullptr;
}

void WScrollView::setContent(QWidget *content)
{
    // The area would have the grid fill its background; the grid keeps its
    // own choice.
    const bool fills = content && content->autoFillBackground();
    setWidget(content);
    if (content)
        content->setAutoFillBackground(fills);
    m_content = content;
    setWidgetResizable(true);
}

void WScrollView::restartMinimumResetTimer()
{
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_minimumResetTimer);
    m_minimumResetTimer = TimerManager::startTimer(timers, this, 400, timerSource, __LINE__);
}

QString WScrollView::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WScrollView::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QSize WScrollView::sizeHint() const
{
    if (!m_content)
        return QSize(0, 0);
    const QSize hint = m_content->sizeHint();
    if (!m_window)
        return hint;
    return hint.boundedTo(QSize(m_window->getMaxWidth(), m_window->getMaxHeight()));
}

QSize WScrollView::minimumSizeHint() const
{
    // Asked again while the window is measured below: see there.
    if (m_computingHint)
        return QSize(0, 0);
    QSize hint = m_content ? m_content->minimumSizeHint() : QSize(0, 0);
    m_computingHint = true;

    WMainWindow *main = m_window.data();
    if (main) {
        const int maxW = main->getMaxWidth();
        const int maxH = main->getMaxHeight();
        int frameW = main->getLastFrameWidth();
        int frameH = main->getLastFrameHeight();
        bool fits = false;
        if ((frameW == 0 || frameH == 0) && !m_initialHintStored) {
            m_initialHint = hint;
            m_initialHintStored = true;
            // The window's minimum with the whole form. Its layouts ask this
            // area again on the way and keep that answer as the area's
            // minimum: given the whole form, a form taller than the screen
            // would open a window taller than the screen. They get nothing,
            // and the form is added afterwards.
            QSize first = main->firstMinimumSizeHint();
            if (first != QSize(-1, -1)) {
                first += m_initialHint.expandedTo(QSize(0, 0));
                frameW = first.width();
                frameH = first.height();
                fits = first.width() <= maxW && first.height() <= maxH;
            }
        }
        if ((m_adaptMinSize || main->isMaximized()) && !main->isInNativeHost() && !fits) {
            if (frameW < 1)
                frameW = main->frameGeometry().width();
            if (frameH < 1)
                frameH = main->frameGeometry().height();
            const int roomW = maxW - frameW;
            const int roomH = maxH - frameH;
            const int extraW = hint.width() - width();
            const int extraH = hint.height() - height();
            if (roomH < extraH)
                hint.setHeight(height() + roomH);
            // A scroll bar that becomes needed takes room across it. A hidden
            // bar has no geometry of its own yet: its size hint tells.
            if (roomW < extraW) {
                hint.setWidth(width() + roomW);
                const int barHeight = horizontalScrollBar()->sizeHint().height();
                if (extraH <= roomH + barHeight)
                    hint.setHeight(hint.height() + barHeight);
            } else if (roomH < extraH) {
                const int barWidth = verticalScrollBar()->sizeHint().width();
                if (extraW <= roomW + barWidth)
                    hint.setWidth(hint.width() + barWidth);
            }
            const int marginW = frameW - width();
            const int marginH = frameH - height();
            if (hint.height() + marginH > maxH)
                hint.setHeight(maxH - marginH);
            if (hint.width() + marginW > maxW)
                hint.setWidth(maxW - marginW);
        }
    }
    hint.setWidth(qMax(hint.width(), m_minimumWidthFloor));
    hint.setHeight(qMax(hint.height(), m_minimumHeightFloor));
    m_lastMinimumHint = hint;
    m_computingHint = false;
    return hint;
}

bool WScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !m_window || watched != m_window.data())
        return false;
    NWindow *window = windowOf(m_form);
    if (!window || window->widget() != m_window.data() ||
        window->testWindowFlag(NWindow::FormScrollTimer) || !m_adaptMinSize)
        return false;
    const auto *ui =
        m_view ? dynamic_cast<NUserInterface *>(m_view->userInterfaceNode().get()) : nullptr;
    const NodePointer current = ui ? ui->currentWindowNode() : NodePointer();
    if (current.get() != window || current->flags().beingRemoved)
        return false;
    if (!window->actionPanel() && !window->ringMenu())
        return false;
    // The window opens on the whole form where the screen has room for it.
    const QSize hint = sizeHint();
    const int maxW = m_window->getMaxWidth();
    const int maxH = m_window->getMaxHeight();
    if (m_window->width() < maxW && hint.width() < maxW)
        setMinimumWidth(hint.width());
    if (m_window->height() < maxH && hint.height() < maxH)
        setMinimumHeight(hint.height());
    return false;
}

void WScrollView::scrollToWidget(QScrollArea *area, QWidget *widget)
{
    if (!area || !widget || !area->widget() || !area->widget()->isAncestorOf(widget))
        return;
    area->ensureWidgetVisible(widget, 50, 50);
    const QWidget *viewport = area->viewport();
    if (widget->width() > viewport->width())
        area->horizontalScrollBar()->setValue(0);
    if (widget->height() > viewport->height())
        area->verticalScrollBar()->setValue(0);
}

void WScrollView::updateScroll()
{
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_updateTimer);
    m_updateTimer = TimerManager::startTimer(timers, this, 0, timerSource, __LINE__);
}

void WScrollView::keepFocusInView()
{
    // Setting the policy again lays the area out anew.
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    if (QWidget *focus = QApplication::focusWidget())
        scrollToWidget(this, focus);
}

void WScrollView::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = timersOf(m_view);
    if (event->timerId() == m_updateTimer) {
        TimerManager::stopTimer(timers, m_updateTimer);
        keepFocusInView();
    } else if (event->timerId() == m_minimumResetTimer) {
        TimerManager::stopTimer(timers, m_minimumResetTimer);
        setMinimumWidth(0);
        setMinimumHeight(0);
    } else {
        QScrollArea::timerEvent(event);
    }
}

void WScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    keepFocusInView();
}

void WScrollView::mousePressEvent(QMouseEvent *event)
{
    const NodePointer ui = m_view ? m_view->userInterfaceNode() : NodePointer();
    if (ui && ui->handleDebugClick(this, event))
        return;
    QScrollArea::mousePressEvent(event);
}
