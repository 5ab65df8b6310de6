#include "view/nodes/nscrollarea.h"

#include "common/timermanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/ngrid.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/tables/offsetscroller.h"
#include "view/widget/wscrollbar.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

const QString thinBarStyle = QStringLiteral(
    "QScrollBar:vertical {    border: 0px solid #999999;    border-top-width: 1px;    "
    "border-bottom-width: 1px;    border-left-width: 0px;    border-right-width: 0px;    "
    "background-color: none;    width:0.45em;        margin: 0px 0px 0px 0px;}"
    "QScrollBar::handle:vertical {    border-radius: 0.2em;    background-color: gray;    "
    "min-height: 1em;}QScrollBar::add-line:vertical {    height: 0px;    "
    "subcontrol-position: bottom;    subcontrol-origin: margin;}"
    "QScrollBar::sub-line:vertical {    height: 0px;    subcontrol-position: top;    "
    "subcontrol-origin: margin;}");

// Where the registry records the bar's timers, as the debugging list names
// them.
const char barTimerSource[] = "view\\NScrollArea";
constexpr int barAutoHideLine = 358;
constexpr int barPositionLine = 397;
constexpr int barRepositionLine = 218;

GriddedNode *recordContainer(const Node *node, bool groupToo)
{
    const NodePointer &parent = node->parentNode();
    if (!parent)
        return nullptr;
    const char *tag = parent->tag();
    if (tag == aui::tag::Grid || tag == aui::tag::Screen || (groupToo && tag == aui::tag::Group))
        return dynamic_cast<GriddedNode *>(parent.get());
    return nullptr;
}

} // namespace

// --- ScrollAreaMouseFilter ---

ScrollAreaMouseFilter::ScrollAreaMouseFilter(const NodePointer &node, QObject *parent)
    : QObject(parent)
    , m_node(node)
{}

ScrollAreaMouseFilter::~ScrollAreaMouseFilter()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_node = nullptr;
}

bool ScrollAreaMouseFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    auto *area = dynamic_cast<NScrollArea *>(m_node.get());
    if (area && mouse->buttons() == Qt::NoButton &&
        area->isNearBar(mouse->globalPosition().toPoint()))
        area->scheduleScrollUpdate();
    return false;
}

// --- NScrollArea ---

NScrollArea::NScrollArea(View *view, const NodePointer &parent, int id)
    : AuiScrollArea(view, parent, id)
{
    if (auto *folder = dynamic_cast<NFolder *>(ancestorByTag(aui::tag::Folder).get()))
        connect(folder, &NFolder::checkVisibility, this, &NScrollArea::applyPageVisibility);
}

NScrollArea::~NScrollArea() = default;

NodePointer NScrollArea::findForScreenRecord(const NodePointer &field)
{
    const NodePointer &parent = field ? field->parentNode() : NodePointer();
    if (!parent || !field->hasScreenRecord())
        return NodePointer();
    const QString &record = field->getScreenRecord();
    for (const NodePointer &child : parent->childNodes()) {
        if (child->tag() == aui::tag::ScrollArea && child->getName() == record)
            return child;
    }
    return NodePointer();
}

bool NScrollArea::storedActive() const
{
    // Never set reads as 0.
    return getActive();
}

bool NScrollArea::isNearBar(const QPoint &globalPoint) const
{
    // A hidden bar counts too: hovering where it sits brings it back.
    const WScrollBar *bar = m_scrollBar.data();
    if (!bar)
        return false;
    const QRect area(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    return area.adjusted(-HoverMargin, 0, HoverMargin, 0).contains(globalPoint);
}

void NScrollArea::createView()
{
    bool valid = false;
    m_displayTime = 1;
    if (View *owner = view(); owner && owner->userInterfaceNode()) {
        QString value;
        owner->userInterfaceNode()->styleAttribute(value, StyleAttribute::thinScrollbarDisplayTime,
                                                   nullptr);
        const int seconds = value.toInt(&valid);
        if (valid)
            m_displayTime = seconds;
    }
    const QString name = qaObjectName();
    const NodePointer &parent = parentNode();
    QWidget *parentWidget = parent ? parent->widget() : nullptr;
    auto *bar = new WScrollBar(Qt::Vertical, parentWidget);
    bar->hide();
    m_scrollBar = bar;
    auto *filter = new ScrollAreaMouseFilter(NodePointer(this), bar);
    qApp->installEventFilter(filter);

    const auto *enclosing = dynamic_cast<NWindow *>(window().get());
    if (enclosing && enclosing->isCompatWindow()) {
        setWidget(bar);
    } else {
        auto *overlay = new QWidget(parentWidget);
        overlay->setObjectName(name + QLatin1String("_OVERLAY"));
        m_overlay = overlay;
        setWidget(overlay);
        overlay->installEventFilter(this);
        if (QWidget *top = overlay->window(); top != overlay)
            top->installEventFilter(this);
    }
    bar->installEventFilter(this);
    bar->setStyleSheet(thinBarStyle);
    bar->setFixedWidth(bar->sizeHint().width());
    bar->setObjectName(name);
    if (view())
        view()->addQWidget(bar, NodePointer(this));
    if (parentWidget)
        parentWidget->installEventFilter(this);
    bar->setMinimum(0);
    bar->setTracking(true);
    bar->setMaximum(0);
    connect(bar, &QScrollBar::valueChanged, this, &NScrollArea::scrollChanged);
    m_offsetScroller = std::make_unique<OffsetScroller>(this, bar);
    notifyActive();
    notifySize();
    notifyPageSize();
    notifyOffset();
    afterUpdateDone();
}

void NScrollArea::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::active) {
        if (value == QLatin1String("1") && m_scrollBar)
            m_scrollBar->setEnabled(true);
        return;
    }
    if (name == aui::attr::size || name == aui::attr::offset || name == aui::attr::pageSize ||
        name == aui::attr::currentRow) {
        m_rangeDirty = true;
        return;
    }
    AuiScrollArea::attributeChanged(name, value);
}

void NScrollArea::scheduleScrollUpdate()
{
    if (!m_scrollBar || !m_pageVisible || (m_overlay && !m_overlay->isVisible()) ||
        m_displayTime < 0 || !storedActive())
        return;
    m_wantedVisible = true;
    if (m_overlay && !m_positioned) {
        TimerManager *timers = view() ? view()->timerManager() : nullptr;
        TimerManager::stopTimer(timers, m_positionTimer);
        m_positionTimer =
            TimerManager::startTimer(timers, this, 0, barTimerSource, barPositionLine);
        m_positioned = true;
    } else if (m_positionTimer == 0) {
        showBar();
    }
}

void NScrollArea::showBar()
{
    WScrollBar *bar = m_scrollBar.data();
    if (!bar || m_displayTime < 0)
        return;
    bar->show();
    bar->raise();
    bar->show();
    if (m_displayTime > 0) {
        TimerManager *timers = view() ? view()->timerManager() : nullptr;
        TimerManager::stopTimer(timers, m_autoHideTimer);
        const int interval = int(std::min<qint64>(qint64(m_displayTime) * 1000, INT_MAX));
        m_autoHideTimer =
            TimerManager::startTimer(timers, this, interval, barTimerSource, barAutoHideLine);
    }
}

void NScrollArea::hideWanted()
{
    if (!m_wantedVisible)
        return;
    m_wantedVisible = false;
    if (m_scrollBar)
        m_scrollBar->hide();
}

void NScrollArea::positionBar()
{
    if (!m_overlay || !m_scrollBar || m_displayTime < 0)
        return;
    GriddedNode *container = recordContainer(this, true);
    if (container)
        container->placeOverSpan(NodePointer(this), m_scrollBar);
}

void NScrollArea::applyPageVisibility(QWidget *page)
{
    QWidget *own = widget();
    if (page && own && (page == own || page->isAncestorOf(own))) {
        m_pageVisible = true;
        return;
    }
    hideWanted();
    m_pageVisible = false;
}

void NScrollArea::afterUpdateDone()
{
    if (m_rangeDirty) {
        if (m_offsetScroller)
            m_offsetScroller->flushPending(true);
        if (storedActive())
            scheduleScrollUpdate();
        else if (m_scrollBar)
            hideWanted();
        m_rangeDirty = false;
    }
    AuiScrollArea::afterUpdateDone();
}

void NScrollArea::scrollChanged(int value)
{
    if (m_offsetScroller)
        m_offsetScroller->scrollChanged(value);
}

bool NScrollArea::wheelInside(const QPoint &globalPoint) const
{
    const NodePointer &parent = parentNode();
    const NodePointer self(const_cast<NScrollArea *>(this));
    if (const auto *grid = dynamic_cast<const NGrid *>(parent.get()))
        return grid->childSpanContains(self, globalPoint);
    if (parent && parent->tag() == aui::tag::Group) {
        if (const auto *group = dynamic_cast<const GriddedNode *>(parent.get()))
            return group->childSpanContains(self, globalPoint);
    }
    return false;
}

bool NScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *overlayWindow = m_overlay ? m_overlay->window() : nullptr;
    const bool onOverlay = watched == m_overlay.data() || watched == overlayWindow;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (onOverlay && m_overlay) {
            TimerManager *timers = view() ? view()->timerManager() : nullptr;
            TimerManager::stopTimer(timers, m_positionTimer);
            m_positionTimer =
                TimerManager::startTimer(timers, this, 0, barTimerSource, barRepositionLine);
        }
        break;
    case QEvent::Hide:
        if (watched == m_overlay.data())
            hideWanted();
        break;
    case QEvent::Show:
        if (watched == m_overlay.data())
            scheduleScrollUpdate();
        break;
    case QEvent::Wheel: {
        if (!storedActive())
            break;
        WScrollBar *bar = m_scrollBar.data();
        if (!bar || (m_displayTime < 0 && widget() == bar))
            break;
        if (m_wheelGuard)
            return true;
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().x() > 0)
            break;
        if (m_forced || wheelInside(wheel->globalPosition().toPoint())) {
            m_wheelGuard = true;
            bar->takeWheel(wheel);
            event->accept();
            if (m_displayTime < 0)
                bar->hide();
            m_wheelGuard = false;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton && isNearBar(mouse->globalPosition().toPoint()))
            scheduleScrollUpdate();
        break;
    }
    default:
        break;
    }
    return AuiScrollArea::eventFilter(watched, event);
}

void NScrollArea::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    const int id = event->timerId();
    if (id != 0 && id == m_autoHideTimer) {
        const WScrollBar *bar = m_scrollBar.data();
        if (bar && (bar->isSliderDown() || isNearBar(QCursor::pos()))) {
            const int interval = int(std::min<qint64>(qint64(m_displayTime) * 1000, INT_MAX));
            TimerManager::stopTimer(timers, m_autoHideTimer);
            m_autoHideTimer =
                TimerManager::startTimer(timers, this, interval, barTimerSource, barAutoHideLine);
            return;
        }
        TimerManager::stopTimer(timers, m_autoHideTimer);
        hideWanted();
    } else if (id != 0 && id == m_positionTimer) {
        TimerManager::stopTimer(timers, m_positionTimer);
        positionBar();
        if (m_wantedVisible)
            showBar();
    } else {
        AuiScrollArea::timerEvent(event);
    }
}

void NScrollArea::removing()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_autoHideTimer);
    TimerManager::stopTimer(timers, m_positionTimer);
    m_offsetScroller.reset();
    if (m_scrollBar && m_scrollBar.data() != widget())
        delete m_scrollBar.data();
    AuiScrollArea::removing();
}
