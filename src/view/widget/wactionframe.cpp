/*
 * Shows a row or column of action buttons in a dock widget and scrolls it with arrow buttons when
 * it does not fit. WActionFrame passes dock changes to WActionFrameWidget, whose
 * on_dockLocationChanged() tears down and rebuilds frame, scroll area and button container for the
 * new orientation; the buttons themselves survive the rebuild. relayout() then decides whether the
 * arrows are needed, ensureActionVisible() computes scroll positions, and scrollTo() animates
 * towards one. Much of this runs from timers handled in timerEvent(), so that bursts of changes
 * are handled once. m_actions, m_currentIndex and the order in the button layout must be changed
 * together.
 */
#include "view/widget/wactionframe.h"

#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/widget/wbutton.h"
#include "view/widget/wtoolbuttonarrow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimerEvent>
#include <QWheelEvent>

namespace {

TimerManager *timersOf(const View *view)
{
    // A panel may have no view; the null manager is then handed on to the static TimerManager
    // calls.
    return view ? view->timerManager() : nullptr;
}

const QString minimalMode = QStringLiteral("minimal");

} // namespace

// --- WButtonContainer ---

WButtonContainer::WButtonContainer(QWidget *parent)
    : QWidget(parent)
{}

// --- WActionScrollArea ---

WActionScrollArea::WActionScrollArea(WActionFrameWidget *panel, bool vertical, QWidget *parent)
    : QScrollArea(parent)
    , m_panel(panel)
    , m_vertical(vertical)
    , m_measure(new QPushButton(QStringLiteral("I meas"), this))
{
    // Never shown: it only lends its height to minimumSizeHint() while the panel has no button to
    // measure.
    m_measure->hide();
}

QSize WActionScrollArea::sizeHint() const
{
    return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

QSize WActionScrollArea::minimumSizeHint() const
{
    // The first WButton found stands for all of them; -1 means that none was found.
    int buttonHeight = -1;
    for (const NodePointer &node : m_panel->actions()) {
        if (auto *button = qobject_cast<WButton *>(node->widget())) {
            buttonHeight = button->sizeHint().height();
            break;
        }
    }
    if (buttonHeight < 0) {
        m_measure->setFont(font());
        buttonHeight = m_measure->sizeHint().height();
    }
    const QWidget *container = widget();
    const QSize containerMinimum = container ? container->minimumSizeHint() : QSize(0, 0);
    if (m_vertical) {
        const QLayout *layout = container ? container->layout() : nullptr;
        // Two and a half buttons, so that the cut one hints at more: a height of 30 with a spacing
        // of 6 gives 30 * 5 / 2 + 6 = 81. The arrows' height is added even while they are hidden.
        int height = buttonHeight * 5 / 2 + (layout ? layout->spacing() : 0);
        if (const QWidget *navigation = m_panel->navigationContainer())
            height += navigation->sizeHint().height();
        return QSize(containerMinimum.width(), height);
    }
    // The width of a sample text serves as the minimum along the row, independent of the real
    // buttons; across it, the taller of button and container counts.
    const int width =
        fontMetrics().horizontalAdvance(QStringLiteral("00000Ok000000 + 0000Cancel00000"));
    return QSize(width, qMax(buttonHeight, containerMinimum.height()));
}

bool WActionScrollArea::event(QEvent *event)
{
    // The base class goes first. The area does not resize its widget by itself, so a new style or
    // changed buttons must lead to fitContainer().
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutRequest)
        fitContainer();
    return handled;
}

void WActionScrollArea::fitContainer()
{
    QWidget *container = widget();
    if (!container)
        return;
    if (m_vertical) {
        // Across the scroll direction the container fills the frame; along it, it takes the height
        // its buttons need, which may exceed the viewport.
        const QWidget *frame = m_panel->scrollFrame();
        container->resize(frame ? frame->width() : width(), container->minimumSizeHint().height());
    } else {
        container->resize(container->minimumSizeHint());
    }
}

// --- WActionScrollFrame ---

WActionScrollFrame::WActionScrollFrame(WActionScrollArea *area, WActionFrameWidget *panel,
                                       QWidget *parent)
    : QFrame(parent)
    , m_area(area)
    , m_panel(panel)
{}

QSize WActionScrollFrame::sizeHint() const
{
    // An initially expanded panel asks for the room of all its buttons, so that no scrolling is
    // needed if the host grants it.
    if (m_panel->initialExpand()) {
        if (const QWidget *container = m_panel->buttonContainer())
            return container->minimumSizeHint();
    }
    return QFrame::sizeHint();
}

QSize WActionScrollFrame::minimumSizeHint() const
{
    // The area is null between the frame's construction and setScrollArea() in build(), and a
    // layout may ask for the size in between.
    return m_area ? m_area->minimumSizeHint() : QFrame::minimumSizeHint();
}

// --- WActionFrameWidget ---

WActionFrameWidget::WActionFrameWidget(View *view, const QString &name, bool textsShown,
                                       Qt::Alignment textAlignment, const QString &spacingMode,
                                       QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_textsShown(textsShown)
    , m_textAlignment(textAlignment)
    , m_spacingMode(spacingMode)
{
    setObjectName(name);
}

WActionFrameWidget::~WActionFrameWidget()
{
    // Timers are stopped while the view can still be asked for its manager, and the buttons drop
    // their pointer to this panel, which they may outlive.
    TimerManager *timers = timersOf(m_view);
    TimerManager::stopTimer(timers, m_relayoutTimer);
    TimerManager::stopTimer(timers, m_navigationTimer);
    TimerManager::stopTimer(timers, m_showHiddenTimer);
    TimerManager::stopTimer(timers, m_animationTimer);
    for (const NodePointer &node : std::as_const(m_actions)) {
        if (auto *button = qobject_cast<WButton *>(node->widget()))
            button->setPanel(nullptr);
    }
}

bool WActionFrameWidget::isVertical() const
{
    // A panel in no dock area, such as a floating one, counts as vertical too.
    return m_dockArea != Qt::TopDockWidgetArea && m_dockArea != Qt::BottomDockWidgetArea;
}

QWidget *WActionFrameWidget::buttonContainer() const
{
    return m_container.data();
}

QWidget *WActionFrameWidget::scrollFrame() const
{
    return m_scrollFrame.data();
}

QScrollArea *WActionFrameWidget::scrollArea() const
{
    return m_scrollArea.data();
}

QScrollBar *WActionFrameWidget::scrollBar() const
{
    // Null before the first build(). The bar is chosen by the orientation, so m_dockArea must be
    // set before this is asked.
    if (!m_scrollArea)
        return nullptr;
    return isVertical() ? m_scrollArea->verticalScrollBar() : m_scrollArea->horizontalScrollBar();
}

QBoxLayout *WActionFrameWidget::containerLayout() const
{
    return m_container ? qobject_cast<QBoxLayout *>(m_container->layout()) : nullptr;
}

QWidget *WActionFrameWidget::buttonOf(const NodePointer &node) const
{
    return node ? node->widget() : nullptr;
}

bool WActionFrameWidget::isLive(const NodePointer &node) const
{
    return node && !node->flags().removed;
}

int WActionFrameWidget::indexOf(const NodePointer &node) const
{
    return int(m_actions.indexOf(node));
}

NodePointer WActionFrameWidget::actionAt(int index) const
{
    // Any index out of range, -1 included, gives a null node.
    return index >= 0 && index < m_actions.size() ? m_actions.at(index) : NodePointer();
}

int WActionFrameWidget::scrollValue() const
{
    const QScrollBar *bar = scrollBar();
    return bar ? bar->value() : 0;
}

int WActionFrameWidget::scrollMaximum() const
{
    const QScrollBar *bar = scrollBar();
    return bar ? bar->maximum() : 0;
}

int WActionFrameWidget::positionAlong(const QWidget *widget) const
{
    return isVertical() ? widget->y() : widget->x();
}

// --- building ---

void WActionFrameWidget::on_dockLocationChanged(Qt::DockWidgetArea area, bool force)
{
    // The same area again changes nothing unless forced; a rebuild is needed otherwise because
    // layout direction, frame and scroll bar all follow the area.
    if (!force && int(area) == m_dockArea)
        return;
    m_dockArea = int(area);
    tearDown();
    build();
}

void WActionFrameWidget::tearDown()
{
    // Rescues the buttons from the container before it is deleted; a button left inside would be
    // destroyed with it as its child.
    QBoxLayout *buttons = containerLayout();
    // Backwards, since removing an entry shifts only those already visited.
    for (qsizetype i = m_actions.size() - 1; i >= 0; --i) {
        const NodePointer &node = m_actions.at(i);
        if (!isLive(node)) {
            // The index must keep naming the same action: with the current one at 4, dropping a
            // dead node at 2 makes it 3, and dropping the current one itself leaves -1.
            if (i == m_currentIndex)
                m_currentIndex = -1;
            else if (i < m_currentIndex)
                --m_currentIndex;
            m_actions.removeAt(i);
            continue;
        }
        if (QWidget *button = buttonOf(node)) {
            if (buttons)
                buttons->removeWidget(button);
            // setParent() hides a widget, so the state is read before the move and put back after
            // it.
            const bool hidden = button->isHidden();
            button->setParent(this);
            button->setHidden(hidden);
        }
    }
    // A widget takes only one layout, so the old one must go before build() installs the next.
    delete layout();
    // Takes the scroll area, the container, the arrows and both spacers with it, as they are its
    // descendants.
    delete m_scrollFrame.data();
    delete m_topSpacer.data();
    delete m_groupBox.data();
    delete m_titleLabel.data();
}

void WActionFrameWidget::build()
{
    const bool vertical = isVertical();
    const QBoxLayout::Direction direction =
        vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    const QString name = objectName();
    // By default only a vertical panel gets the group box; the other cases show the title in a
    // bold label instead.
    const bool framed =
        m_decoration == DecorationYes || (m_decoration == DecorationDefault && vertical);

    auto *panelLayout = new QBoxLayout(direction, this);
    panelLayout->setSpacing(0);
    QWidget *host = this;
    QBoxLayout *hostLayout = panelLayout;
    if (framed) {
        m_topSpacer = new QWidget(this);
        m_topSpacer->setObjectName(name + QLatin1String("-TopShifter"));
        m_topSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // One pixel for now; setTitle() raises it when the title is empty and the style calls for
        // it.
        m_topSpacer->setFixedHeight(1);
        panelLayout->addWidget(m_topSpacer);
        m_groupBox = new QGroupBox(this);
        m_groupBox->setObjectName(name + QLatin1String("-Group"));
        // A style set on a widget is not passed on to its children, so the group box and the
        // container get the panel's style explicitly.
        m_groupBox->setStyle(style());
        hostLayout = new QBoxLayout(direction, m_groupBox);
        panelLayout->addWidget(m_groupBox);
        host = m_groupBox;
    } else {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setObjectName(name + QLatin1String("-Label"));
        QFont bold = m_titleLabel->font();
        bold.setWeight(QFont::Bold);
        m_titleLabel->setFont(bold);
        m_titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const Qt::Alignment alignment = vertical ? Qt::AlignHCenter : Qt::AlignVCenter;
        m_titleLabel->setAlignment(alignment);
        // The label stays hidden until there is both a title and an action; addAction(),
        // removeAction() and setTitle() keep it so.
        m_titleLabel->hide();
        panelLayout->addWidget(m_titleLabel, 0, alignment);
    }

    // Frame and area need each other: the frame is made with a null area, becomes the area's
    // parent, and learns of it through setScrollArea() below.
    m_scrollFrame = new WActionScrollFrame(nullptr, this, host);
    m_scrollFrame->setObjectName(name + QLatin1String("-ScrollFrame"));
    hostLayout->addWidget(m_scrollFrame);
    m_scrollArea = new WActionScrollArea(this, vertical, m_scrollFrame);
    m_scrollArea->setObjectName(name + QLatin1String("-ScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The bars are never seen, but their value and range still drive the scrolling and the state
    // of the arrows.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollFrame->setScrollArea(m_scrollArea);
    QScrollBar *bar = scrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            &WActionFrameWidget::scheduleUpdateNavigationButtons);
    connect(bar, &QScrollBar::rangeChanged, this,
            &WActionFrameWidget::scheduleUpdateNavigationButtons);
    // Resizes and wheel turns of the frame arrive in eventFilter().
    m_scrollFrame->installEventFilter(this);

    m_navigation = new QWidget(m_scrollFrame);
    m_navigation->setObjectName(name + QLatin1String("-NavigationContainer"));
    m_navigation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *navigationLayout = new QHBoxLayout(m_navigation);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    navigationLayout->setSpacing(0);
    // The calls below set the order in the strip: previous, show hidden, next. The arrows take no
    // focus, so a click leaves it where it was, and their wheel turns go through eventFilter() as
    // well.
    const auto arrow = [&](const char *suffix) {
        auto *button = new WToolButtonArrow(m_navigation, WToolButtonArrow::DownArrow);
        button->setObjectName(name + QLatin1String(suffix));
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        navigationLayout->addWidget(button);
        return button;
    };
    m_previous = arrow("-BtnPrev");
    m_showHidden = arrow("-BtnShowHidden");
    m_showHidden->setText(QStringLiteral("+"));
    m_next = arrow("-BtnNext");
    connect(m_previous, &QToolButton::clicked, this, &WActionFrameWidget::previousClicked);
    connect(m_next, &QToolButton::clicked, this, &WActionFrameWidget::nextClicked);
    connect(m_showHidden, &QToolButton::clicked, this, &WActionFrameWidget::showHidden);

    // Hands the stored title to the newly made group box or label.
    setTitle(m_title);
    m_container = new WButtonContainer(m_scrollArea);
    m_container->setObjectName(name + QLatin1String("-ButtonContainer"));
    m_container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_container->setStyle(style());
    m_container->installEventFilter(this);
    // The layout must be in place before setWidget() takes the container, as QScrollArea requires.
    auto *buttons = new QBoxLayout(direction, m_container);
    buttons->setSizeConstraint(QLayout::SetMinimumSize);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_container);
    // The container's size is set by fitContainer() and relayout(), not by the scroll area.
    m_scrollArea->setWidgetResizable(false);
    // After setWidget(), which turns this filling on for the widget it is given.
    m_container->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->setProperty("bgRoleProperty", 2);

    // The two spacers bracket the buttons: addAction() inserts behind this one and not past the
    // end spacer.
    m_startSpacer = new QWidget(m_container);
    m_startSpacer->setObjectName(name + QLatin1String("-StartSpacer"));
    m_startSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(m_startSpacer);
    // The index moves on only when a node is kept, because a removal brings the next node to the
    // same place.
    for (qsizetype i = 0; i < m_actions.size();) {
        const NodePointer node = m_actions.at(i);
        if (!isLive(node)) {
            m_actions.removeAt(i);
            continue;
        }
        if (QWidget *button = buttonOf(node)) {
            // The button keeps its own hidden state although the new parent hides it.
            const bool hidden = button->isHidden();
            button->setParent(m_container);
            buttons->addWidget(button);
            button->setHidden(hidden);
            if (auto *own = qobject_cast<WButton *>(button))
                own->setPanel(this);
        }
        ++i;
    }
    m_endSpacer = new QWidget(m_container);
    m_endSpacer->setObjectName(name + QLatin1String("-EndSpacer"));
    m_endSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(m_endSpacer);

    // Comes last, as it sets margins and spacings on the layouts made above.
    applySpacingMode(m_spacingMode);
    // A horizontal panel keeps the height of its hint; a vertical one may grow and shrink both
    // ways.
    if (vertical)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// --- buttons ---

void WActionFrameWidget::addAction(const NodePointer &node)
{
    // Adding an action twice has no effect, so an index lookup by node stays unambiguous.
    if (!node || m_actions.contains(node))
        return;
    QWidget *button = buttonOf(node);
    QBoxLayout *buttons = containerLayout();
    // Before the first build(), or for a node without a widget, only the list is filled; build()
    // places the buttons it finds there.
    if (!buttons || !button) {
        m_actions.append(node);
    } else {
        // The nearest preceding sibling whose button stands here.
        NodePointer before;
        QWidget *beforeButton = nullptr;
        if (const NodePointer &parent = node->parentNode()) {
            const QList<NodePointer> &siblings = parent->childNodes();
            // With siblings A, B, C of which A and C are placed, adding B finds A. A sibling
            // without a button in this container, or not in the list, is passed over.
            for (qsizetype i = siblings.indexOf(node) - 1; i >= 0; --i) {
                QWidget *candidate = buttonOf(siblings.at(i));
                if (candidate && candidate->parentWidget() == m_container &&
                    m_actions.contains(siblings.at(i))) {
                    before = siblings.at(i);
                    beforeButton = candidate;
                    break;
                }
            }
        }
        // In the layout start spacer, A, C, end spacer, A is at 1, so B goes to 2. Without a
        // preceding sibling it goes right behind the start spacer.
        int position = beforeButton ? buttons->indexOf(beforeButton) + 1
                                    : buttons->indexOf(m_startSpacer.data()) + 1;
        // The end spacer caps the position, so that it stays the last item.
        const int end = buttons->indexOf(m_endSpacer.data());
        if (end >= 0)
            position = qMin(position, end);
        if (button->parentWidget() != m_container)
            button->setParent(m_container);
        buttons->insertWidget(position, button);
        button->show();
        if (auto *own = qobject_cast<WButton *>(button))
            own->setPanel(this);
        // The list follows the same order as the layout: behind the sibling found, or at the
        // front.
        const qsizetype at = before ? m_actions.indexOf(before) + 1 : 0;
        m_actions.insert(at, node);
        // An action at or behind the insertion point moves one place on and the current index
        // moves with it; -1 stays, as it is below any place.
        if (m_currentIndex >= at)
            ++m_currentIndex;
    }
    if (m_titleLabel && !m_title.isEmpty() && m_titleLabel->isHidden()) {
        m_titleLabel->setText(m_title);
        m_titleLabel->show();
    }
}

void WActionFrameWidget::removeAction(const NodePointer &node)
{
    const int index = indexOf(node);
    if (index < 0)
        return;
    // The button is only hidden and released from the panel; it is not deleted here and remains
    // the container's child.
    if (QWidget *button = buttonOf(node)) {
        if (QBoxLayout *buttons = containerLayout())
            buttons->removeWidget(button);
        if (auto *own = qobject_cast<WButton *>(button))
            own->setPanel(nullptr);
        button->hide();
    }
    // Read before the removal below, while the indices still agree: a current index of 3 becomes 2
    // when the action at 1 goes.
    if (index == m_currentIndex)
        m_currentIndex = -1;
    else if (index < m_currentIndex)
        --m_currentIndex;
    m_actions.removeAt(index);
    if (m_titleLabel && m_actions.isEmpty())
        m_titleLabel->hide();
}

void WActionFrameWidget::clearActions()
{
    // The argument refers to an element of the list itself, so removeAction() must not use the
    // node after taking it out.
    while (!m_actions.isEmpty())
        removeAction(m_actions.first());
}

void WActionFrameWidget::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
    if (m_groupBox) {
        QString shown = title;
        // The style tells where the group box draws its title, and an empty title is handled
        // accordingly.
        const int hint =
            m_groupBox->style()->styleHint(QStyle::SH_GroupBox_TextLabelVerticalAlignment);
        if (hint == Qt::AlignVCenter && m_topSpacer) {
            if (!title.isEmpty()) {
                if (m_topSpacer->height() > 1)
                    m_topSpacer->setFixedHeight(1);
            } else if (m_topSpacer->height() <= 1) {
                // With a centred title style an empty title leaves the spacer to add the room: a
                // line spacing of 16 gives 16 / 2 + 1 = 9 pixels. A later title sets it back to 1.
                m_topSpacer->setFixedHeight(m_groupBox->fontMetrics().lineSpacing() / 2 + 1);
            }
        } else if (hint == Qt::AlignTop && title.isEmpty()) {
            // A blank instead of an empty text keeps the group box's title row.
            shown = QStringLiteral(" ");
        }
        m_groupBox->setTitle(shown);
    } else if (m_titleLabel) {
        m_titleLabel->setText(title);
        if (title.isEmpty())
            m_titleLabel->hide();
        else if (!m_actions.isEmpty())
            m_titleLabel->show();
    }
}

void WActionFrameWidget::setCurrentAction(const NodePointer &node)
{
    // A node that is not in the panel clears the current action; one that is there but hidden or
    // inactive leaves the former one in place.
    const int index = indexOf(node);
    if (index < 0)
        m_currentIndex = -1;
    else if (index != m_currentIndex && isActionButtonAvailable(node))
        m_currentIndex = index;
}

bool WActionFrameWidget::isActionButtonAvailable(const NodePointer &node)
{
    return node && !node->isHidden() && node->widget() && node->getActive();
}

void WActionFrameWidget::setButtonSpacing(int spacing)
{
    // -1 stands for the spacing of the current mode; any other value is used as it is and outlasts
    // later mode changes.
    m_buttonSpacing = spacing;
    QBoxLayout *buttons = containerLayout();
    if (!buttons)
        return;
    if (spacing == -1)
        applyLayoutSpacing(buttons,
                           m_spacingMode == minimalMode ? minimalMode : QStringLiteral("system"));
    else
        buttons->setSpacing(spacing);
}

void WActionFrameWidget::applySpacingMode(const QString &mode)
{
    m_spacingMode = mode;
    // The panel's own layout gets margins of 1 in minimal mode, else those of the style. It exists
    // only after build().
    if (QLayout *own = layout()) {
        if (mode == minimalMode) {
            own->setContentsMargins(1, 1, 1, 1);
        } else {
            QStyle *current = style();
            own->setContentsMargins(current->pixelMetric(QStyle::PM_LayoutLeftMargin),
                                    current->pixelMetric(QStyle::PM_LayoutTopMargin),
                                    current->pixelMetric(QStyle::PM_LayoutRightMargin),
                                    current->pixelMetric(QStyle::PM_LayoutBottomMargin));
        }
    }
    if (m_groupBox && m_groupBox->layout()) {
        applyLayoutSpacing(m_groupBox->layout(), mode);
        applyLayoutMargins(m_groupBox->layout(), mode, -1, 0, -1, -1);
    }
    const QString chosen = mode == minimalMode ? minimalMode : QStringLiteral("system");
    // In a horizontal panel the arrows keep the spacing of 0 that build() gave them.
    if (m_navigation && m_navigation->layout() && isVertical())
        applyLayoutSpacing(m_navigation->layout(), chosen);
    // A spacing set by setButtonSpacing() takes precedence over the mode.
    if (m_buttonSpacing == -1) {
        if (QBoxLayout *buttons = containerLayout())
            applyLayoutSpacing(buttons, chosen);
    }
}

// --- visibility and scrolling ---

bool WActionFrameWidget::isButtonVisible(QWidget *widget, bool fullyOnly) const
{
    // Only buttons of this very panel count; spacers and buttons that were moved to another panel
    // are never visible here.
    auto *button = qobject_cast<WButton *>(widget);
    if (!button || button->panel() != this || !m_container || !m_scrollArea)
        return false;
    QStyleOptionButton option;
    option.initFrom(button);
    // The contents rectangle is used rather than the whole button, so a clipped border alone does
    // not make it count as hidden.
    QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    contents.translate(button->mapTo(m_container.data(), QPoint(0, 0)));
    // Scrolling moves the container to a negative position: at y = -40 with a viewport 100 high,
    // the rows 40 to 139 of the container are in view.
    const QRect visible(-m_container->pos(), m_scrollArea->viewport()->size());
    if (visible.contains(contents))
        return true;
    if (fullyOnly)
        return false;
    const QRect shown = visible.intersected(contents);
    // Less than a fifth may be cut off: of 30 pixels, 5 hidden ones pass (25 < 30) and 6 do not
    // (30 < 30 fails).
    if (isVertical())
        return (contents.height() - shown.height()) * 5 < contents.height();
    // Horizontally it is less than an eighth: of 80 pixels, 9 hidden ones pass (72 < 80), 10 do
    // not.
    return (contents.width() - shown.width()) * 8 < contents.width();
}

QList<QWidget *> WActionFrameWidget::collectVisibleButtons(int *first, int *last) const
{
    // The list holds the panel's shown buttons in layout order, scrolled out of view or not;
    // *first and *last are the places in that list of the outermost ones in view, both -1 when
    // none is.
    QList<QWidget *> found;
    *first = -1;
    *last = -1;
    const QBoxLayout *buttons = containerLayout();
    if (!buttons)
        return found;
    for (int i = 0; i < buttons->count(); ++i) {
        QWidget *widget = buttons->itemAt(i)->widget();
        // This skips the spacers, and buttons hidden by their own state rather than by scrolling.
        if (!qobject_cast<WButton *>(widget) || widget->isHidden())
            continue;
        if (isButtonVisible(widget, false)) {
            if (*first < 0)
                *first = int(found.size());
            *last = int(found.size());
        }
        found.append(widget);
    }
    return found;
}

QList<QWidget *> WActionFrameWidget::hiddenButtons() const
{
    int first = -1;
    int last = -1;
    QList<QWidget *> hidden;
    // What remains are the buttons that are shown in principle but scrolled out of view.
    for (QWidget *button : collectVisibleButtons(&first, &last)) {
        if (!isButtonVisible(button, false))
            hidden.append(button);
    }
    return hidden;
}

int WActionFrameWidget::ensureActionVisible(bool forward, int index)
{
    // Computes a scroll value and does not scroll. With an index it aims at that action; with -1
    // it answers where a step forward or backward would lead, which is how
    // updateNavigationButtons() uses it.
    const int current = scrollValue();
    const int maximum = scrollMaximum();
    int first = -1;
    int last = -1;
    const QList<QWidget *> visible = collectVisibleButtons(&first, &last);
    const int count = int(visible.size());
    // With no button in view there is nothing to count steps from, so the position stays.
    if (first < 0)
        return current;
    int k = 0;
    if (index >= 0) {
        // The index counts m_actions, while "at" counts the shown buttons; the two differ as soon
        // as one is hidden.
        const int at = int(visible.indexOf(buttonOf(actionAt(index))));
        if (at < 0 || isButtonVisible(visible.at(at), true))
            return current;
        if (at == 0)
            return 0;
        if (at == count - 1)
            return maximum;
        // The direction follows from the target, whatever was passed in. With 2 to 5 in view and
        // the target at 7, k is 2 and the first button in view becomes 4, which brings 7 in when
        // the buttons are equally large.
        if (at >= last) {
            forward = true;
            k = at - last;
        } else {
            forward = false;
            k = first - at;
        }
    }
    if (forward) {
        // The last button is in view already: the step stays at the end, or returns to the start
        // when wrapping. With one button missing, the next step goes straight to the end.
        if (last == count - 1)
            return m_wrap ? 0 : maximum;
        if (last == count - 2)
            return maximum;
    } else {
        // The mirror image for the way back: from the first button to the end when wrapping, from
        // the second to the very start.
        if (first == 0)
            return m_wrap ? maximum : 0;
        if (first == 1)
            return 0;
    }
    // A page step moves by the buttons in view less one: with 2 to 5 in view k is 3, and button 5,
    // last before, becomes the first, so one stays as a landmark.
    if (index < 0)
        k = m_pageSteps ? qMax(last - first, 1) : 1;
    const int destination = forward ? qMin(first + k, count - 1) : qMax(first - k, 0);
    const QBoxLayout *buttons = containerLayout();
    // Half the gap is left in front of the destination button.
    const int half = buttons ? buttons->spacing() / 2 : 0;
    // The container's position is the negative scroll value, so the two cancel out: at value 40
    // with the container at -40, a button at 120 and a spacing of 6 give 40 - 40 + 120 - 3 = 117.
    int result =
        current + positionAlong(m_container.data()) + positionAlong(visible.at(destination)) - half;
    if (forward) {
        result = qMin(result, maximum);
        // Results within half a gap of either end snap to it, because updateNavigationButtons()
        // compares with exactly 0 and the maximum.
        if (result + half >= maximum)
            result = maximum;
    } else if (result < 0 || result <= half) {
        result = 0;
    }
    return result;
}

void WActionFrameWidget::scrollTo(int value)
{
    QScrollBar *bar = scrollBar();
    if (!bar || value == bar->value())
        return;
    // Clamped to the range; if that gives the present value, animationStep() ends at once.
    m_scrollTarget = qBound(0, value, bar->maximum());
    // An eighth of the way per step, at least 2 pixels: 100 pixels give steps of 12, one each 20
    // ms.
    m_scrollStep = qMax(qAbs(m_scrollTarget - bar->value()) / 8, 2);
    // A new target replaces a running animation, and its first step is made right away.
    TimerManager::stopTimer(timersOf(m_view), m_animationTimer);
    m_animationTimer = TimerManager::startTimer(timersOf(m_view), this, 20, __FILE__, __LINE__);
    animationStep();
}

void WActionFrameWidget::animationStep()
{
    TimerManager *timers = timersOf(m_view);
    // Each step uses its timer once: it is stopped here and started again at the end only if the
    // animation goes on.
    TimerManager::stopTimer(timers, m_animationTimer);
    QScrollBar *bar = scrollBar();
    // A target of -1 means that no animation is wanted.
    if (!bar || m_scrollTarget < 0) {
        m_scrollTarget = -1;
        return;
    }
    // A range that shrank below the target ends the animation at its end.
    if (m_scrollTarget > bar->maximum()) {
        m_scrollTarget = -1;
        bar->setValue(bar->maximum());
        updateNavigationButtons();
        return;
    }
    const int current = bar->value();
    if (current == m_scrollTarget) {
        m_scrollTarget = -1;
        // Skipped during the animation, as updateNavigationButtons() returns while its timer is
        // set, so the arrows are brought up to date at the end.
        updateNavigationButtons();
        return;
    }
    const int distance = qAbs(m_scrollTarget - current);
    // Slows down near the target: 100 pixels away with a step of 12, seven steps leave 16, then
    // moves of 5 leave 11, 6 and 1.
    int move = m_scrollStep;
    if (distance < 20 && m_scrollStep > 5)
        move = 5;
    else if (distance < 10 && m_scrollStep > 3)
        move = 3;
    // Keeps the last move from overshooting: with 1 pixel left it is 1, not 5.
    move = qMin(distance, move);
    bar->setValue(current + (m_scrollTarget > current ? move : -move));
    // Also started after the move that reaches the target; the next call finds the value equal and
    // ends the animation.
    m_animationTimer = TimerManager::startTimer(timers, this, 20, __FILE__, __LINE__);
}

int WActionFrameWidget::nextActiveIndex(int start) const
{
    const int count = int(m_actions.size());
    const auto search = [&](int from) {
        for (int i = from; i < count; ++i) {
            if (isActionButtonAvailable(m_actions.at(i)))
                return i;
        }
        return -1;
    };
    // The start itself is a candidate, and a negative one begins at 0. -1 comes back when no
    // action is available.
    int found = search(qMax(start, 0));
    // Wrapping searches again from the front: with four actions of which only 1 is available, a
    // start at 2 gives 1. From 0 the first search has seen them all.
    if (found < 0 && m_wrap && start > 0)
        found = search(0);
    return found;
}

int WActionFrameWidget::previousActiveIndex(int start) const
{
    const int count = int(m_actions.size());
    const auto search = [&](int from) {
        // A start past the end is cut to the last action; a negative one finds nothing in this
        // pass and leaves it to the wrapping below.
        for (int i = qMin(from, count - 1); i >= 0; --i) {
            if (isActionButtonAvailable(m_actions.at(i)))
                return i;
        }
        return -1;
    };
    int found = search(start);
    if (found < 0 && m_wrap && start < count - 1)
        found = search(count - 1);
    return found;
}

bool WActionFrameWidget::hasVisibleActiveAction() const
{
    for (const NodePointer &node : m_actions) {
        const QWidget *button = buttonOf(node);
        // Asks the button, not the node, whether it is hidden; a button that is merely scrolled
        // away still counts.
        if (button && !button->isHidden() && node->getActive())
            return true;
    }
    return false;
}

// --- layout pass ---

void WActionFrameWidget::relayout()
{
    // Nothing to arrange before build() or while the frame is hidden; showEvent() schedules a pass
    // for when it shows.
    if (!m_scrollFrame || m_scrollFrame->isHidden() || !m_container || !m_scrollArea)
        return;
    TimerManager *timers = timersOf(m_view);
    // A running animation aims at a value of the old range, so it is given up together with its
    // target.
    TimerManager::stopTimer(timers, m_animationTimer);
    TimerManager::stopTimer(timers, m_navigationTimer);
    m_scrollTarget = -1;
    const bool vertical = isVertical();
    const int width = m_scrollFrame->width();
    const int height = m_scrollFrame->height();
    const QSize minimum = m_container->minimumSizeHint();
    // A changed size can lead back here through eventFilter(); the nested call finds the container
    // at its size already and does not resize it again.
    if (vertical)
        m_container->resize(width, minimum.height());
    else
        m_container->resize(minimum);
    const int length = vertical ? m_container->height() : m_container->width();
    const int room = vertical ? height : width;
    // Everything fits: the arrows go and the area shrinks to the buttons. With 300 pixels of room
    // and a length of 200, m_align 1 gives an offset of 50, 2 gives 100 and other values 0.
    if (length <= room) {
        m_navigation->hide();
        const int free = room - length;
        const int offset = m_align == 1 ? free / 2 : m_align == 2 ? free : 0;
        if (vertical)
            m_scrollArea->setGeometry(0, offset, width, length);
        else
            m_scrollArea->setGeometry(offset, 0, length, height);
    } else {
        m_navigation->show();
        // The arrows take their strip at the end of the frame, below or to the right, and the
        // scroll area gets what is left.
        const QSize hint = m_navigation->sizeHint();
        if (vertical) {
            m_scrollArea->setGeometry(0, 0, width, height - hint.height());
            m_navigation->setGeometry(0, height - hint.height(), width, hint.height());
        } else {
            m_scrollArea->setGeometry(0, 0, width - hint.width(), height);
            m_navigation->setGeometry(width - hint.width(), 0, hint.width(), height);
        }
    }
    // updateNavigationButtons() may show or hide the previous arrow, which changes the strip's
    // size hint, so the geometry is worked out once more. m_inRelayout stops the second pass from
    // starting a third.
    const bool previousHidden = m_previous->isHidden();
    updateNavigationButtons();
    if (previousHidden != m_previous->isHidden() && !m_inRelayout) {
        m_inRelayout = true;
        relayout();
        m_inRelayout = false;
    }
}

void WActionFrameWidget::updateNavigationButtons()
{
    // Left alone during an animation, since the arrows would flicker with each step.
    if (m_animationTimer || !m_previous || !m_next)
        return;
    const bool vertical = isVertical();
    const int maximum = scrollMaximum();
    // The arrows show where a click would lead, so both directions are computed without scrolling.
    const int forward = ensureActionVisible(true, -1);
    const int backward = ensureActionVisible(false, -1);
    using Kind = WToolButtonArrow::ArrowTypeExt;
    Kind next;
    // The end forms mean that the click reaches an end of the range. When wrapping turns a forward
    // step into a jump to 0, the next arrow points back.
    if (forward == maximum)
        next = vertical ? Kind::DownArrowEnd : Kind::RightArrowEnd;
    else if (forward == 0)
        next = vertical ? Kind::UpArrowEnd : Kind::LeftArrowEnd;
    else
        next = vertical ? Kind::DownArrow : Kind::RightArrow;
    Kind previous;
    // Tested in the opposite order, so that an empty range, where 0 is also the maximum, gives two
    // different arrows.
    if (backward == 0)
        previous = vertical ? Kind::UpArrowEnd : Kind::LeftArrowEnd;
    else if (backward == maximum)
        previous = vertical ? Kind::DownArrowEnd : Kind::RightArrowEnd;
    else
        previous = vertical ? Kind::UpArrow : Kind::LeftArrow;
    m_next->setArrowTypeExt(next);
    m_previous->setArrowTypeExt(previous);
    // When wrapping at an end makes both arrows lead to the same end, one is enough and the
    // previous one goes.
    m_previous->setHidden(next == previous);
}

void WActionFrameWidget::scheduleUpdateNavigationButtons()
{
    TimerManager *timers = timersOf(m_view);
    // Restarting the timer merges a run of value and range changes into one update, made after the
    // current event.
    TimerManager::stopTimer(timers, m_navigationTimer);
    m_navigationTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WActionFrameWidget::showHidden()
{
    TimerManager *timers = timersOf(m_view);
    // The menu opens from the timer, so the arrow's click is finished before the menu starts its
    // own event loop.
    TimerManager::stopTimer(timers, m_showHiddenTimer);
    m_showHiddenTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WActionFrameWidget::runShowHiddenMenu()
{
    QWidget *parent = this;
    if (m_view && m_view->userInterfaceNode() && m_view->userInterfaceNode()->widget())
        parent = m_view->userInterfaceNode()->widget();
    // Guarded, because the parent may be destroyed while the menu's event loop runs and would take
    // the menu with it; the delete at the end then gets null. No member is used after that loop.
    QPointer<QMenu> menu = new QMenu(parent);
    int first = -1;
    int last = -1;
    bool shownBetween = false;
    for (QWidget *widget : collectVisibleButtons(&first, &last)) {
        if (isButtonVisible(widget, false)) {
            shownBetween = true;
            continue;
        }
        // The separator marks where the visible buttons lie between those cut off before and
        // after; with none cut off before, the menu is still empty and gets none.
        if (shownBetween && !menu->isEmpty())
            menu->addSeparator();
        shownBetween = false;
        // Valid without a check, as collectVisibleButtons() returns only WButton widgets.
        auto *button = static_cast<WButton *>(widget);
        const NodePointer node = button->getOwnerNode();
        QAction *entry = menu->addAction(
            button->icon(), button->fullText().isEmpty() ? button->text() : button->fullText());
        entry->setEnabled(node && node->getActive());
        // The action is the receiver, so the connection ends with it if it is destroyed while the
        // menu is open.
        if (auto *action = dynamic_cast<ActionNode *>(node.get()))
            connect(entry, &QAction::triggered, action, &ActionNode::clicked);
    }
    if (m_view)
        m_view->execPopupMenu(menu, QCursor::pos());
    else
        menu->exec(QCursor::pos());
    delete menu.data();
}

// --- texts, floating ---

void WActionFrameWidget::switchTextVisibility()
{
    m_textsShown = !m_textsShown;
    for (const NodePointer &node : std::as_const(m_actions)) {
        auto *button = qobject_cast<WButton *>(buttonOf(node));
        if (!button)
            continue;
        // Hiding only empties the buttons; the texts live on in the nodes. To show them again, a
        // text that was set is sent through attributeChanged() as if it were new, and the name
        // stands in otherwise.
        if (!m_textsShown)
            button->setText(QString());
        else if (node->isSetText())
            node->attributeChanged(aui::attr::text, node->getText());
        else
            button->setText(node->getName());
    }
}

void WActionFrameWidget::on_topLevelChanged(bool topLevel)
{
    if (!topLevel || m_actions.isEmpty())
        return;
    // Falls back to the first action when no current one is set or the index no longer fits; the
    // list is not empty here.
    const int index = m_currentIndex >= 0 && m_currentIndex < m_actions.size() ? m_currentIndex : 0;
    if (QWidget *button = buttonOf(m_actions.at(index)))
        setWidgetFocus(button, Qt::ShortcutFocusReason, __FILE__, __LINE__);
}

// --- events ---

QSize WActionFrameWidget::sizeHint() const
{
    QSize hint = layout() ? layout()->sizeHint() : QWidget::sizeHint();
    // One pixel more until the panel is visible, so the hint of an initially expanded panel
    // changes when it shows.
    if (m_initialExpand && !isVisible())
        hint.rheight() += 1;
    return hint;
}

bool WActionFrameWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_container.data()) {
            // The frame's size hint may come from the container, so the layouts above must ask for
            // it again.
            if (m_scrollFrame)
                m_scrollFrame->updateGeometry();
            relayout();
        } else if (watched == m_scrollFrame.data()) {
            // In a vertical panel the container follows the frame's width; its height depends on
            // the buttons and is kept.
            if (isVertical() && m_container)
                m_container->resize(m_scrollFrame->width(), m_container->height());
            relayout();
        }
    } else if (event->type() == QEvent::Wheel &&
               (watched == m_container.data() || watched == m_scrollFrame.data() ||
                qobject_cast<WToolButtonArrow *>(watched))) {
        // Turning the wheel down moves on to the following buttons.
        const int delta = -static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A purely horizontal turn gives 0 and no signal, but the event is consumed all the same,
        // so the hidden scroll bars never act on it.
        if (delta != 0)
            emit wheelUpDown(delta);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WActionFrameWidget::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = timersOf(m_view);
    const int id = event->timerId();
    if (id == m_relayoutTimer) {
        // These timers are meant to fire once, so each is stopped before its work, which may start
        // it anew. animationStep() stops its own.
        TimerManager::stopTimer(timers, m_relayoutTimer);
        relayout();
    } else if (id == m_navigationTimer) {
        TimerManager::stopTimer(timers, m_navigationTimer);
        updateNavigationButtons();
    } else if (id == m_showHiddenTimer) {
        TimerManager::stopTimer(timers, m_showHiddenTimer);
        runShowHiddenMenu();
    } else if (id == m_animationTimer && id != 0) {
        animationStep();
    } else {
        QWidget::timerEvent(event);
    }
}

void WActionFrameWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TimerManager *timers = timersOf(m_view);
    // Postponed to the event loop, when the layouts have given the frame its size; showing again
    // before that restarts the wait.
    TimerManager::stopTimer(timers, m_relayoutTimer);
    m_relayoutTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WActionFrameWidget::wheelEvent(QWheelEvent *event)
{
    // Accepting ends the event's way here. WActionFrame::wheelEvent() sends its events to this
    // panel, and one left unaccepted would travel up to the parent and come back.
    event->accept();
}

QString WActionFrameWidget::dockWidgetAreaName() const
{
    int area = m_dockArea;
    auto *dock = qobject_cast<QDockWidget *>(parentWidget());
    auto *main = dock ? qobject_cast<QMainWindow *>(dock->parentWidget()) : nullptr;
    // The main window's own answer goes before the stored area; that one serves while the panel is
    // not in a dock or the dock is not placed.
    if (main && main->dockWidgetArea(dock) != Qt::NoDockWidgetArea)
        area = int(main->dockWidgetArea(dock));
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return QStringLiteral("left");
    case Qt::RightDockWidgetArea:
        return QStringLiteral("right");
    case Qt::TopDockWidgetArea:
        return QStringLiteral("top");
    case Qt::BottomDockWidgetArea:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("no");
    }
}

QString WActionFrameWidget::decorationName() const
{
    switch (m_decoration) {
    case DecorationNo:
        return QStringLiteral("no");
    case DecorationYes:
        return QStringLiteral("yes");
    case DecorationDockable:
        return QStringLiteral("dockable");
    default:
        return QStringLiteral("default");
    }
}

int WActionFrameWidget::styleTitleAlignment() const
{
    return m_groupBox
               ? m_groupBox->style()->styleHint(QStyle::SH_GroupBox_TextLabelVerticalAlignment)
               : 0;
}

// --- WActionFrame ---

WActionFrame::WActionFrame(View *view, const QString &name, QWidget *mainWindow, bool textsShown,
                           Qt::Alignment textAlignment, const QString &spacingMode)
    : QDockWidget(mainWindow)
{
    setObjectName(name + QLatin1String("-DockWidget"));
    // The user can neither close, move nor float the dock; the empty widget set below replaces its
    // title bar.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_title = new QWidget(this);
    m_title->setObjectName(name + QLatin1String("-Title"));
    setTitleBarWidget(m_title);
    setFocusPolicy(Qt::NoFocus);
    // The panel starts empty: its inner widgets are made by build(), which the first dock location
    // signal triggers.
    m_panel = new WActionFrameWidget(view, name, textsShown, textAlignment, spacingMode, this);
    setWidget(m_panel);
    // A lambda, because the slot has a second parameter whose default value a direct connection
    // cannot supply.
    connect(this, &QDockWidget::dockLocationChanged, m_panel,
            [panel = m_panel](Qt::DockWidgetArea area) { panel->on_dockLocationChanged(area); });
    connect(this, &QDockWidget::topLevelChanged, m_panel, &WActionFrameWidget::on_topLevelChanged);
}

WActionFrame::~WActionFrame() = default;

QString WActionFrame::paletteBackgroundColor() const
{
    return palette().color(QPalette::Window).name();
}

QString WActionFrame::paletteForegroundColor() const
{
    return palette().color(QPalette::WindowText).name();
}

void WActionFrame::wheelEvent(QWheelEvent *event)
{
    // The dock's own wheel turns go to the panel, which accepts them.
    QCoreApplication::sendEvent(m_panel, event);
}
