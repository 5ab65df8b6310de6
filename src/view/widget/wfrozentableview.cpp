/*
 * Lays up to three child tables (left, right, centre) over one table, each showing its slice of
 * the columns by hiding the rest. setFrozenColumns() builds them from the table's own header,
 * which holds the order and hidden flags that the sync methods copy. A change in one header
 * travels through the table's header to the others, and bits in m_guards stop the echo. Timers
 * then sync the hidden flags and call layoutParts(). While a centre part exists, the table paints
 * no cells itself and takes cell positions from the parts.
 */
#include "view/widget/wfrozentableview.h"

#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivatefrozen.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <utility>

// Sets guard bits for the length of a block. The destructor puts the whole earlier mask back
// instead of clearing its own bits, so a bit set by an outer scope survives an inner one. Scopes
// therefore have to end in the reverse order of their start.
class WFrozenTableView::GuardScope
{
public:
    GuardScope(WFrozenTableView *view, quint16 flags)
        : m_view(view)
        , m_saved(view->m_guards)
    {
        m_view->m_guards |= flags;
    }
    ~GuardScope() { m_view->m_guards = m_saved; }
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

private:
    WFrozenTableView *m_view;
    quint16 m_saved;
};

// --- WFrozenSubTableView ---

WFrozenSubTableView::WFrozenSubTableView(WFrozenTableView *table, TablePrivateTableView *owner,
                                         const QString &name, WHeaderView *sizeHintHeader)
    : WTableView(table, owner, name)
    , m_table(table)
{
    // The table's frozen header is passed in as the size-hint header, so it has to exist before
    // the first part is created.
    m_header = new WHeaderView(this, node, NodePointer(), sizeHintHeader);
    setHorizontalHeader(m_header);
    m_header->setSectionsMovable(table->horizontalHeader()->sectionsMovable());
    verticalHeader()->hide();
    // The keyboard focus stays with the table; refreshPartPalettes() makes up for the selection
    // colours that this would cost.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Both bars start switched off. layoutParts() turns on the centre's horizontal bar while the
    // table's own bar is visible.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table->verticalScrollMode());
    setShowGrid(table->showGrid());
    setSelectionMode(table->selectionMode());
    setSelectionBehavior(table->selectionBehavior());
    setItemDelegate(table->itemDelegate());
    // Delegates set for single columns are taken over as well; without a model there are no
    // columns to go through.
    if (QAbstractItemModel *own = table->model()) {
        for (int column = own->columnCount() - 1; column >= 0; --column)
            setItemDelegateForColumn(column, table->itemDelegateForColumn(column));
    }
}

// True for the rightmost part: the right one if it exists, otherwise the centre.
bool WFrozenSubTableView::hasRowTails() const
{
    return this == m_table->rightPart() || (this == m_table->centrePart() && !m_table->rightPart());
}

void WFrozenSubTableView::horizontalScrollbarValueChanged(int value)
{
    // A scroll towards an offset, in this part or in the table, is not recorded. Any other value
    // goes to the table, which stores it for itself and for the parts.
    if (testState(scrollingToOffset) || m_table->testState(scrollingToOffset))
        return;
    m_table->setLastHorizontalValue(value);
}

void WFrozenSubTableView::mousePressEvent(QMouseEvent *event)
{
    // The part asks for the cell and keeps the gesture, so that its
    // release finishes it; the table replays the press at the same cell
    // without asking again. The part never takes the focus.
    const QPointer<WFrozenSubTableView> self(this);
    // The base press can run code that destroys this part, so the QPointer is tested before a
    // member is touched.
    WTableView::mousePressEvent(event);
    if (self && m_table && pressedIndex().isValid())
        m_table->replayPress(event, this);
    event->accept();
}

void WFrozenSubTableView::wheelEvent(QWheelEvent *event)
{
    m_table->wheelFromPart(event);
}

// --- WFrozenHeaderView ---

WFrozenHeaderView::WFrozenHeaderView(WFrozenTableView *table, const NodePointer &owner)
    : WHeaderView(table, owner, NodePointer(), nullptr)
    , m_table(table)
{}

// Gives the part the order, resize mode, width and hidden flag of the table's column at this
// visual position. It has to be called for ascending positions: with the table at 2, 0, 1 and the
// part at 0, 1, 2, position 0 swaps to 2, 1, 0 and position 1 to 2, 0, 1. Finished positions are
// not touched again.
void WFrozenHeaderView::syncPartHeaderSection(WHeaderView *part, int visual)
{
    const int logical = logicalIndex(visual);
    // A part's header can have fewer sections than the table's; positions past its end are
    // skipped.
    if (logical < 0 || visual >= part->count())
        return;
    if (part->logicalIndex(visual) != logical)
        part->QHeaderView::swapSections(visual, part->QHeaderView::visualIndex(logical));
    part->QHeaderView::setSectionResizeMode(logical, QHeaderView::sectionResizeMode(logical));
    part->QHeaderView::resizeSection(logical, QHeaderView::sectionSize(logical));
    part->setSectionHidden(logical, isSectionHidden(logical));
}

void WFrozenHeaderView::setPartHeaders(WHeaderView *left, WHeaderView *right, WHeaderView *centre)
{
    // Stored even when all three are null, which is how this header gets its painting back in
    // paintEvent().
    m_left = left;
    m_right = right;
    m_centre = centre;
    if (!left && !right && !centre)
        return;
    for (WHeaderView *part : {left, right, centre}) {
        if (!part)
            continue;
        for (int visual = 0; visual < count(); ++visual)
            syncPartHeaderSection(part, visual);
        part->setVisible(isVisible());
        part->QHeaderView::setSortIndicator(sortIndicatorSection(), sortIndicatorOrder());
        part->QHeaderView::setSortIndicatorShown(isSortIndicatorShown());
        part->setPalette(palette());
    }
}

void WFrozenHeaderView::setVisible(bool visible)
{
    WHeaderView::setVisible(visible);
    for (WHeaderView *part : {m_left.data(), m_right.data(), m_centre.data()}) {
        if (part)
            part->setVisible(visible);
    }
}

QSize WFrozenHeaderView::sizeHint() const
{
    QSize hint = WHeaderView::sizeHint();
    // The tallest header counts: 24 for the table and 30 for a part give 30.
    for (WHeaderView *part : {m_left.data(), m_right.data(), m_centre.data()}) {
        if (part)
            hint.setHeight(std::max(hint.height(), part->QHeaderView::sizeHint().height()));
    }
    return hint;
}

// Gives the position of a section as seen over the whole table. A right or centre section is
// shifted by the x of its part less the frame width: position 40 in a right part at x 451 with a
// frame of 1 gives 490.
int WFrozenHeaderView::sectionPosition(int logical) const
{
    const WFrozenSubTableView *centre = m_table->centrePart();
    if (!centre)
        return WHeaderView::sectionPosition(logical);
    const int v = QHeaderView::visualIndex(logical);
    const int fw = m_table->frameWidth();
    if (v < m_table->leftCount() && m_left)
        return m_left->QHeaderView::sectionPosition(logical);
    // m_rightStart is the last visual column of the centre, so the right part begins one after it.
    if (m_table->rightStart() >= 0 && v > m_table->rightStart() && m_right && m_table->rightPart())
        return m_right->QHeaderView::sectionPosition(logical) + m_table->rightPart()->x() - fw;
    return (m_centre ? m_centre->QHeaderView::sectionPosition(logical) : 0) + centre->x() - fw;
}

// Goes through the table, which sets the width on its own header and on those of the parts under
// guards. The table calls the QHeaderView version, so the request does not come back here.
void WFrozenHeaderView::resizeSection(int logical, int size)
{
    m_table->resizeSection(logical, size);
}

void WFrozenHeaderView::moveSection(int from, int to)
{
    m_table->moveSection(from, to);
}

// The table blocks the signals of the headers during the swap, so the slots for moved sections do
// not run.
void WFrozenHeaderView::swapSectionsSilently(int first, int second)
{
    m_table->swapSections(first, second);
}

void WFrozenHeaderView::setColors(const QColor &foreground, const QColor &background)
{
    m_table->setHeaderColors(foreground, background);
}

void WFrozenHeaderView::setSectionResizeMode(int logical, ResizeMode mode)
{
    // views() starts with the table itself, so its header is set together with those of the parts.
    for (WTableView *view : m_table->views())
        view->horizontalHeader()->setSectionResizeMode(logical, mode);
}

void WFrozenHeaderView::setSortIndicator(int logical, Qt::SortOrder order)
{
    for (WTableView *view : m_table->views())
        view->horizontalHeader()->setSortIndicator(logical, order);
}

void WFrozenHeaderView::setSortIndicatorShown(bool shown)
{
    for (WTableView *view : m_table->views())
        view->horizontalHeader()->setSortIndicatorShown(shown);
}

void WFrozenHeaderView::paintEvent(QPaintEvent *event)
{
    // The part headers paint while parts lie over the table.
    if (m_centre)
        return;
    WHeaderView::paintEvent(event);
}

// Finds the logical section at a point of this viewport in the header that is seen there. Beneath
// a frozen part this header can have a different section at the same x, so the part's header is
// asked instead.
int WFrozenHeaderView::sectionUnder(const QPoint &point) const
{
    const QHeaderView *picked = this;
    if (m_left && point.x() <= m_table->leftContentWidth())
        picked = m_left;
    else if (m_right && point.x() >= m_table->centreRightLimit())
        picked = m_right;
    if (picked == this)
        return logicalIndexAt(point);
    // The two viewports have different origins; global coordinates lead from one to the other.
    return picked->logicalIndexAt(
        picked->viewport()->mapFromGlobal(viewport()->mapToGlobal(point)));
}

void WFrozenHeaderView::mousePressEvent(QMouseEvent *event)
{
    // Recorded while a left or right part exists; the -1 otherwise leaves the release to the base
    // class.
    m_pressedSection = m_left || m_right ? sectionUnder(event->position().toPoint()) : -1;
    WHeaderView::mousePressEvent(event);
}

// Keeps a dragged column from being dropped into a frozen part. A release without a recorded
// section, or over a section that neither frozen header shows, takes the ordinary path.
void WFrozenHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    // Read and cleared in one step, so that a later release cannot pick up an old press.
    const int pressed = std::exchange(m_pressedSection, -1);
    const int under = m_left || m_right ? sectionUnder(event->position().toPoint()) : -1;
    const auto shows = [under](const WHeaderView *part) {
        return part && !part->isSectionHidden(under);
    };
    // The tests for negative values come first, because shows() uses the section under the mouse
    // as an index.
    if (pressed < 0 || under < 0 || !(shows(m_left) || shows(m_right))) {
        WHeaderView::mouseReleaseEvent(event);
        return;
    }
    // A section dropped over a frozen part goes back to its own place.
    event->accept();
    // The middle of the pressed section's own place: a section at 120 with a width of 80 gives x
    // 160.
    const QPoint back(sectionViewportPosition(pressed) + sectionSize(pressed) / 2, 2);
    const QPoint global = viewport()->mapToGlobal(back);
    // QHeaderView chooses its drop target on mouse moves, so a move back has to come before the
    // release. Like a real drag it carries no button of its own but the left one as held.
    QMouseEvent move(QEvent::MouseMove, back, global, Qt::NoButton, Qt::LeftButton,
                     event->modifiers(), QPointingDevice::primaryPointingDevice());
    // Delivered only when the pressed column may move.
    mouseMoveEvent(&move);
    QMouseEvent release(event->type(), back, global, event->button(), event->buttons(),
                        event->modifiers(), QPointingDevice::primaryPointingDevice());
    WHeaderView::mouseReleaseEvent(&release);
}

// --- WFrozenTableView ---

WFrozenTableView::WFrozenTableView(QWidget *parent, TablePrivateFrozenTableView *owner,
                                   const QString &name)
    : WTableView(parent, owner, name)
    , m_strategy(owner)
{}

WFrozenTableView::~WFrozenTableView() = default;

// Lists the table first, then the parts that exist. The broadcast loops rely on the table being in
// the list. The const_cast is needed because the views are handed out as non-const from a const
// method.
QList<WTableView *> WFrozenTableView::views() const
{
    QList<WTableView *> list{const_cast<WFrozenTableView *>(this)};
    for (WFrozenSubTableView *part : {m_left.data(), m_right.data(), m_centre.data()}) {
        if (part)
            list.append(part);
    }
    return list;
}

int WFrozenTableView::columnCountOfModel() const
{
    // Without a model this is 0; setFrozenColumns() then computes -1 as the last column and
    // creates no part.
    return model() ? model()->columnCount() : 0;
}

// Cancels the pending timer of this id before it starts the next one, so a burst of requests ends
// in a single run of the job.
void WFrozenTableView::restartTimer(int &id)
{
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, id);
    id = TimerManager::startTimer(timers, this, 0, "view\\widget\\WFrozenTableView", __LINE__);
}

// Rebuilds the parts for new counts, and may be called again at will. The order matters: the old
// parts go first, the header has to stand before parts are created, and the parts' signals are
// connected after their widths and hidden flags are set. Connected earlier, that set-up would
// reach the table as if the user had dragged a section.
void WFrozenTableView::setFrozenColumns(int left, int right)
{
    // An editor open on the current cell may live in one of the old parts. It is closed before
    // they go and opened again near the end, when the new parts exist.
    const QModelIndex current = currentIndex();
    QAbstractItemView *shower = viewForIndex(current);
    const bool editorOpen = current.isValid() && shower && shower->indexWidget(current);
    if (editorOpen)
        AbstractItemView::closePersistentEditor(current);

    // Of 10 columns with 1 frozen on the left and 2 on the right, last is 9 and m_rightStart is 7:
    // the left part shows visual column 0, the centre 1 to 7, the right part 8 and 9. A start of
    // -1 stands for no right part.
    const int last = columnCountOfModel() - 1;
    m_leftCount = left;
    m_rightStart = right < 1 ? -1 : last - right;

    // The connection is made anew below; left in place, it would run the slot once more per resize
    // after each call.
    disconnect(horizontalHeader(), &QHeaderView::sectionResized, nullptr, nullptr);
    // The pointer is cleared at once while the object lives on until deleteLater() takes effect.
    // From here on the table counts as having no parts.
    for (QPointer<WFrozenSubTableView> *part : {&m_left, &m_right, &m_centre}) {
        if (*part) {
            (*part)->detachFromTable();
            (*part)->hide();
            (*part)->deleteLater();
        }
        *part = nullptr;
    }
    // Read before the header may be replaced; the headers of the new parts are shown accordingly
    // at the end.
    const bool headerVisible = !horizontalHeader()->isHidden();
    const QString name = objectName();
    // Created on the first call and kept for later ones.
    if (!m_frozenHeader) {
        m_frozenHeader = new WFrozenHeaderView(this, node);
        if (m_strategy) {
            m_strategy->installFrozenHeader(m_frozenHeader);
            m_strategy->setUpHeader(m_frozenHeader, name + QLatin1String("_HHEADER"));
        } else {
            setHorizontalHeader(m_frozenHeader);
        }
    }
    // A stretching last section would change widths while they are being copied, so it is switched
    // off here and restored in the last steps.
    const bool stretch = m_frozenHeader->stretchLastSection();
    m_frozenHeader->QHeaderView::setStretchLastSection(false);
    m_frozenHeader->resizeFillSuppressed = true;
    disconnect(m_frozenHeader, &QHeaderView::sectionResized, nullptr, nullptr);
    disconnect(m_frozenHeader, &QHeaderView::sectionMoved, nullptr, nullptr);

    // The left part has to leave at least one column over: of 10 columns 9 may be frozen, while 10
    // give no left part.
    const bool leftExists = m_leftCount > 0 && m_leftCount <= last;
    // The centre has to keep a column between the two. With 10 columns and 1 on the left, 8 on the
    // right give a start of 1 and a centre of one column; 9 give a start of 0 and no right part.
    const bool rightExists = m_rightStart >= 0 &&
                             m_rightStart >= (m_leftCount < 1 ? 0 : m_leftCount) &&
                             m_rightStart < last;
    if (leftExists)
        m_left = createPart(name, QStringLiteral("LEFT"));
    if (rightExists)
        m_right = createPart(name, QStringLiteral("RIGHT"));
    if (leftExists || rightExists)
        m_centre = createPart(name, QStringLiteral("CENTER"));
    // A count that got no part drops to 0, so later tests of visual indexes do not take its
    // columns for frozen ones.
    if (!leftExists)
        m_leftCount = std::min(m_leftCount, 0);
    if (!rightExists)
        m_rightStart = -1;

    QWidget *barBox = horizontalScrollBar()->parentWidget();
    if (m_centre) {
        // Both corners are created together and reused by later calls, so the left pointer stands
        // for the pair.
        if (!m_leftCorner) {
            m_leftCorner = new FakeCornerButton(this);
            m_rightCorner = new FakeCornerButton(this);
        }
        viewport()->stackUnder(m_leftCorner);
        if (barBox && barBox != this)
            barBox->stackUnder(m_leftCorner);
        lendHorizontalBar(true);
    } else {
        if (m_leftCorner) {
            m_leftCorner->hide();
            m_rightCorner->hide();
        }
        lendHorizontalBar(false);
        viewport()->update();
    }

    // Copies order, widths and visibility while the new parts' signals are not yet connected to
    // the table.
    m_frozenHeader->setPartHeaders(m_left ? m_left->partHeader() : nullptr,
                                   m_right ? m_right->partHeader() : nullptr,
                                   m_centre ? m_centre->partHeader() : nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &WFrozenTableView::on_HorizontalHeader_sectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            &WFrozenTableView::on_HorizontalHeader_sectionMoved);
    if (m_left) {
        // The same three steps follow for each part: set it up, hide the columns of the others,
        // then connect its signals.
        configurePart(m_left, name, QStringLiteral("LEFT"));
        syncLeftHidden();
        connect(m_left->horizontalHeader(), &QHeaderView::sectionResized, this,
                &WFrozenTableView::on_LeftHorizontalHeader_sectionResized);
        connect(m_left->horizontalHeader(), &QHeaderView::sectionMoved, this,
                &WFrozenTableView::on_LeftHorizontalHeader_sectionMoved);
    }
    if (m_right) {
        configurePart(m_right, name, QStringLiteral("RIGHT"));
        syncRightHidden();
        connect(m_right->horizontalHeader(), &QHeaderView::sectionResized, this,
                &WFrozenTableView::on_RightHorizontalHeader_sectionResized);
        connect(m_right->horizontalHeader(), &QHeaderView::sectionMoved, this,
                &WFrozenTableView::on_RightHorizontalHeader_sectionMoved);
    }
    if (m_centre) {
        configurePart(m_centre, name, QStringLiteral("CENTER"));
        syncCentreHidden();
        connect(m_centre->horizontalHeader(), &QHeaderView::sectionResized, this,
                &WFrozenTableView::on_Center_sectionResized);
        connect(m_centre->horizontalHeader(), &QHeaderView::sectionMoved, this,
                &WFrozenTableView::on_Center_sectionMoved);
        setHorizontalScrollMode(ScrollPerPixel);
        // The table's viewport and the box of its bar go to the bottom of the stack, as the parts
        // have to cover them.
        viewport()->lower();
        if (barBox && barBox != this)
            barBox->lower();
        refreshPartPalettes();
        layoutParts();
    }
    // The editor is reopened once the new parts exist and are laid out, so it can land in the one
    // that now shows the cell.
    if (editorOpen)
        AbstractItemView::openPersistentEditor(current);
    viewport()->update();
    // The strategy gets the new list, since the parts it may have been given before are about to
    // be deleted.
    if (m_strategy)
        m_strategy->setViews(views());
    if (headerVisible) {
        for (WTableView *view : views())
            view->horizontalHeader()->setVisible(true);
    }
    m_frozenHeader->update();
    // The stretch setting returns while the fill is still suppressed; that flag is released last.
    m_frozenHeader->QHeaderView::setStretchLastSection(stretch);
    m_frozenHeader->resizeFillSuppressed = false;
}

WFrozenSubTableView *WFrozenTableView::createPart(const QString &tableName, const QString &partName)
{
    // Table "T" and part "LEFT" give "T_LEFT_FROZEN", from which the names of the two scroll bars
    // are formed.
    const QString name = QStringLiteral("%1_%2_FROZEN").arg(tableName, partName);
    auto *part = new WFrozenSubTableView(this, m_strategy, name, m_frozenHeader);
    part->horizontalScrollBar()->setObjectName(name + QLatin1String("_HSCROLL"));
    auto *vertical = new WScrollBar(Qt::Vertical);
    vertical->setObjectName(name + QLatin1String("_VSCROLL"));
    vertical->setTracking(true);
    vertical->setMinimum(0);
    // Signals stay blocked while the bar takes over the table's range and value and is given to
    // the part, so this set-up is not heard as scrolling.
    vertical->blockSignals(true);
    QScrollBar *own = WTableView::QTableView::verticalScrollBar();
    vertical->setMaximum(own->maximum());
    vertical->setValue(own->value());
    part->setVerticalScrollBar(vertical);
    // Taking a bar connects it to the scroll area's own slots. Those connections are cut here, and
    // the table's slot then becomes the listener for the value.
    disconnect(vertical, &QAbstractSlider::valueChanged, nullptr, nullptr);
    disconnect(vertical, &QAbstractSlider::rangeChanged, nullptr, nullptr);
    vertical->blockSignals(false);
    connect(vertical, &QAbstractSlider::valueChanged, this,
            &WFrozenTableView::on_subScrollValueChanged);
    part->show();
    return part;
}

void WFrozenTableView::configurePart(WFrozenSubTableView *part, const QString &tableName,
                                     const QString &partName)
{
    // With one selection model for all, a cell selected in a part is also selected in the table
    // and in the other parts.
    part->setSelectionModel(selectionModel());
    // The same row height everywhere keeps a row on one line across the parts.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    part->verticalHeader()->setMinimumSectionSize(rowHeight);
    part->verticalHeader()->setDefaultSectionSize(rowHeight);
    if (node)
        part->installEventFilter(node.get());
    if (m_strategy)
        m_strategy->setUpHeader(part->horizontalHeader(),
                                QStringLiteral("%1_%2_FROZEN_HHEADER").arg(tableName, partName));
    // Whatever was connected to these signals so far is dropped; setFrozenColumns() connects the
    // table's slots after the hidden flags are set.
    disconnect(part->horizontalHeader(), &QHeaderView::sectionResized, nullptr, nullptr);
    disconnect(part->horizontalHeader(), &QHeaderView::sectionMoved, nullptr, nullptr);
    viewport()->stackUnder(part);
    QWidget *barBox = horizontalScrollBar()->parentWidget();
    if (barBox && barBox != this)
        barBox->stackUnder(part);
    part->raise();
}

// Walks the table's visual order but hides by logical index, the key that both headers share. With
// m_leftCount 2 and the order 3, 0, 1, the part shows columns 3 and 0. A column hidden in the
// table stays hidden here too.
void WFrozenTableView::syncLeftHidden()
{
    if (!m_left)
        return;
    // QHeaderView hides a section by resizing it to 0 and reports that as a resize. Without the
    // guard the 0 would be passed on as the new width of the column.
    GuardScope guard(this, syncingHidden);
    QHeaderView *own = horizontalHeader();
    QHeaderView *part = m_left->horizontalHeader();
    const int count = own->count();
    for (int visual = 0; visual < count; ++visual) {
        const int logical = own->logicalIndex(visual);
        part->setSectionHidden(logical, visual >= m_leftCount || own->isSectionHidden(logical));
    }
}

void WFrozenTableView::syncCentreHidden()
{
    if (!m_centre)
        return;
    GuardScope guard(this, syncingHidden);
    QHeaderView *own = horizontalHeader();
    QHeaderView *part = m_centre->horizontalHeader();
    const int count = own->count();
    // Both ends belong to the centre: with m_leftCount 1 and m_rightStart 7 it shows 1 to 7.
    // Without a right part it runs to the last column.
    const int end = m_rightStart < 0 ? count - 1 : m_rightStart;
    for (int visual = 0; visual < count; ++visual) {
        const int logical = own->logicalIndex(visual);
        const bool outside = visual < m_leftCount || visual > end;
        part->setSectionHidden(logical, outside || own->isSectionHidden(logical));
    }
}

void WFrozenTableView::syncRightHidden()
{
    if (!m_right)
        return;
    GuardScope guard(this, syncingHidden);
    QHeaderView *own = horizontalHeader();
    QHeaderView *part = m_right->horizontalHeader();
    const int count = own->count();
    for (int visual = 0; visual < count; ++visual) {
        const int logical = own->logicalIndex(visual);
        // The start itself still belongs to the centre, so a start of 7 hides 0 to 7 here and
        // leaves 8 and 9.
        const bool outside = m_rightStart < 0 || visual <= m_rightStart;
        part->setSectionHidden(logical, outside || own->isSectionHidden(logical));
    }
}

// Puts off the sync of the hidden flags to timers. Painting is off in the meantime, so that
// columns do not flash up in a part where they do not belong; timerEvent() turns it on again. A
// layout is requested too, because the widths of the parts depend on which sections are hidden.
void WFrozenTableView::scheduleHiddenSync()
{
    if (m_left) {
        setUpdatesEnabled(false);
        restartTimer(m_leftSyncTimer);
    }
    if (m_right) {
        setUpdatesEnabled(false);
        restartTimer(m_rightSyncTimer);
    }
    if (m_centre) {
        setUpdatesEnabled(false);
        restartTimer(m_centreSyncTimer);
    }
    scheduleLayout();
}

void WFrozenTableView::scheduleLayout()
{
    restartTimer(m_layoutTimer);
}

// Runs the delayed jobs; an id of 0 is not accepted as a match. Each timer is stopped before its
// job, which makes it fire once and lets the job request a new run.
void WFrozenTableView::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    const int id = event->timerId();
    if (id == m_leftSyncTimer && id != 0) {
        TimerManager::stopTimer(timers, m_leftSyncTimer);
        syncLeftHidden();
        setUpdatesEnabled(true);
    } else if (id == m_centreSyncTimer && id != 0) {
        TimerManager::stopTimer(timers, m_centreSyncTimer);
        syncCentreHidden();
        setUpdatesEnabled(true);
    } else if (id == m_rightSyncTimer && id != 0) {
        TimerManager::stopTimer(timers, m_rightSyncTimer);
        syncRightHidden();
        setUpdatesEnabled(true);
    } else if (id == m_layoutTimer && id != 0) {
        TimerManager::stopTimer(timers, m_layoutTimer);
        layoutParts();
    } else {
        WTableView::timerEvent(event);
    }
}

// --- propagation of resizes and moves ---

void WFrozenTableView::on_HorizontalHeader_sectionResized(int logical, int, int newSize)
{
    // Set while hidden flags are synced and during the broadcasts below, which reach the parts by
    // themselves.
    if (guarded(syncingHidden))
        return;
    {
        // Marks the resizes that follow as caused by the table, so partResized() does not send
        // them back.
        GuardScope guard(this, inMainResize);
        const int v = horizontalHeader()->visualIndex(logical);
        // A part is passed widths for the columns it keeps hidden; QHeaderView remembers the size
        // of a hidden section until it is shown. With m_leftCount 1 and m_rightStart 7, visual
        // column 3 goes to the left and right headers but not to the centre's.
        if (m_left && !guarded(leftResizing) && v >= m_leftCount)
            m_left->horizontalHeader()->resizeSection(logical, newSize);
        if (m_right && !guarded(rightResizing) && v <= m_rightStart)
            m_right->horizontalHeader()->resizeSection(logical, newSize);
        if (m_centre && !guarded(centreResizing) &&
            (v < m_leftCount || (m_rightStart != -1 && v > m_rightStart)))
            m_centre->horizontalHeader()->resizeSection(logical, newSize);
        columnResized(logical, 0, newSize);
        scheduleLayout();
    }
    if (m_frozenHeader)
        m_frozenHeader->on_HorizontalHeaderSectionResized(logical, 0, newSize);
}

// Carries a resize made in a part's header to the table's header, whose slot then tells the other
// parts. The flag names the part where the change began, so that it is not told again.
void WFrozenTableView::partResized(Guard flag, QTableView *part, int logical, int oldSize,
                                   int newSize)
{
    // A signal that the table itself caused ends here; otherwise the two headers would go on
    // calling each other.
    if (guarded(syncingHidden) || guarded(inMainResize) || !part)
        return;
    {
        GuardScope guard(this, flag);
        horizontalHeader()->resizeSection(logical, newSize);
    }
    // columnResized() is a protected slot of QTableView, so it is invoked by name.
    if (auto *sub = qobject_cast<WFrozenSubTableView *>(part))
        QMetaObject::invokeMethod(sub, "columnResized", Q_ARG(int, logical), Q_ARG(int, oldSize),
                                  Q_ARG(int, newSize));
}

void WFrozenTableView::on_LeftHorizontalHeader_sectionResized(int logical, int old, int size)
{
    partResized(leftResizing, m_left, logical, old, size);
}

void WFrozenTableView::on_RightHorizontalHeader_sectionResized(int logical, int old, int size)
{
    partResized(rightResizing, m_right, logical, old, size);
}

void WFrozenTableView::on_Center_sectionResized(int logical, int old, int size)
{
    partResized(centreResizing, m_centre, logical, old, size);
}

void WFrozenTableView::on_HorizontalHeader_sectionMoved(int logical, int oldVisual, int newVisual)
{
    // moveSection() and swapSections() set this bit while they change all the headers themselves.
    if (guarded(movingAll))
        return;
    {
        GuardScope guard(this, inMainMove);
        // The part where the move began is left out. The others get the same visual indexes, since
        // each header holds the full order, hidden sections included.
        if (m_left && !guarded(leftMoving))
            m_left->horizontalHeader()->moveSection(oldVisual, newVisual);
        if (m_right && !guarded(rightMoving))
            m_right->horizontalHeader()->moveSection(oldVisual, newVisual);
        if (m_centre && !guarded(centreMoving))
            m_centre->horizontalHeader()->moveSection(oldVisual, newVisual);
        columnMoved(logical, oldVisual, newVisual);
        // A move can cross a frozen border: with m_leftCount 1, moving visual column 3 to 0 brings
        // it into the left part and pushes the former first column into the centre.
        scheduleHiddenSync();
    }
    // A matrix is not told of the move, nor is the table's node once detachFromTable() has cleared
    // m_strategy.
    if (auto *table = dynamic_cast<NTable *>(node.get());
        table && m_strategy && !m_strategy->isMatrix())
        table->on_HorizontalHeaderSectionMoved(logical, oldVisual, newVisual);
}

// Does for moves what partResized() does for widths: the table's header moves first, and its slot
// passes the move to the remaining parts.
void WFrozenTableView::partMoved(Guard flag, QTableView *part, int logical, int oldVisual,
                                 int newVisual)
{
    if (guarded(movingAll) || guarded(inMainMove) || !part)
        return;
    {
        GuardScope guard(this, flag);
        horizontalHeader()->moveSection(oldVisual, newVisual);
    }
    if (auto *sub = qobject_cast<WFrozenSubTableView *>(part))
        QMetaObject::invokeMethod(sub, "columnMoved", Q_ARG(int, logical), Q_ARG(int, oldVisual),
                                  Q_ARG(int, newVisual));
}

void WFrozenTableView::on_LeftHorizontalHeader_sectionMoved(int logical, int from, int to)
{
    partMoved(leftMoving, m_left, logical, from, to);
}

void WFrozenTableView::on_RightHorizontalHeader_sectionMoved(int logical, int from, int to)
{
    partMoved(rightMoving, m_right, logical, from, to);
}

void WFrozenTableView::on_Center_sectionMoved(int logical, int from, int to)
{
    partMoved(centreMoving, m_centre, logical, from, to);
}

// Lets a part scroll the table while a drag is active; at other times the part's value is ignored.
// The comparison with the table's own bar ends the round trip once both stand at the same value.
void WFrozenTableView::on_subScrollValueChanged(int value)
{
    auto *items = dynamic_cast<TablePrivateItemView *>(strategy);
    if (items && items->testViewFlag(TablePrivateItemView::dragActive) &&
        value != QTableView::verticalScrollBar()->value())
        verticalScrollbarValueChanged(value);
}

// --- broadcasts ---

void WFrozenTableView::setColumnWidth(int column, int width)
{
    // The loop sets all the views itself, so the slots must not spread the change a second time;
    // syncingHidden alone already ends both resize slots at their first test.
    GuardScope guard(this, syncingHidden | leftResizing | centreResizing | rightResizing);
    // The QTableView version is called on each view, the table included, so the loop cannot come
    // back to this method.
    for (WTableView *view : views())
        view->QTableView::setColumnWidth(column, width);
    scheduleLayout();
}

void WFrozenTableView::setColumnHidden(int column, bool hidden)
{
    {
        GuardScope guard(this, syncingHidden | leftResizing | centreResizing | rightResizing);
        // Showing a column shows it in all the parts for the moment, for example a centre column
        // in the left part too. The sync scheduled below hides it again where it does not belong.
        for (WTableView *view : views()) {
            if (view == this) {
                QTableView::setColumnHidden(column, hidden);
                continue;
            }
            // A part shows only its own columns; the copies follow.
            view->QTableView::setColumnHidden(column, hidden);
        }
    }
    scheduleHiddenSync();
}

void WFrozenTableView::resizeColumnToContents(int column)
{
    GuardScope guard(this, syncingHidden | leftResizing | centreResizing | rightResizing);
    for (WTableView *view : views())
        view->QTableView::resizeColumnToContents(column);
    scheduleLayout();
}

void WFrozenTableView::setDefaultRowHeight(int height)
{
    GuardScope guard(this, syncingHidden | leftResizing | centreResizing | rightResizing);
    // Parts and table need the same height, or the rows would no longer line up across the
    // borders.
    for (WTableView *view : views())
        view->verticalHeader()->setDefaultSectionSize(height);
    scheduleLayout();
}

// The frozen header's own resizeSection() leads here, so the loop has to call the QHeaderView
// version on the headers.
void WFrozenTableView::resizeSection(int logical, int size)
{
    {
        GuardScope guard(this, syncingHidden | leftResizing | centreResizing | rightResizing);
        for (WTableView *view : views())
            view->horizontalHeader()->QHeaderView::resizeSection(logical, size);
    }
    scheduleHiddenSync();
}

void WFrozenTableView::moveSection(int from, int to)
{
    {
        // A second move through the slots would spoil the order: moving 0 to 2 turns A, B, C into
        // B, C, A, and once more into C, A, B. movingAll ends both slots at their first test.
        GuardScope guard(this, movingAll | leftMoving | centreMoving);
        for (WTableView *view : views())
            view->horizontalHeader()->QHeaderView::moveSection(from, to);
    }
    scheduleHiddenSync();
}

void WFrozenTableView::swapSections(int first, int second)
{
    {
        GuardScope guard(this, movingAll | leftMoving | centreMoving);
        for (WTableView *view : views()) {
            QHeaderView *own = view->horizontalHeader();
            // blockSignals() returns the earlier state, which is put back afterwards, so a header
            // that was already blocked stays blocked.
            const bool blocked = own->blockSignals(true);
            own->QHeaderView::swapSections(first, second);
            own->blockSignals(blocked);
        }
    }
    scheduleHiddenSync();
}

void WFrozenTableView::setHeaderColors(const QColor &foreground, const QColor &background)
{
    for (WTableView *view : views()) {
        QHeaderView *own = view->horizontalHeader();
        // Starting from the application's palette for the header's class keeps colours of an
        // earlier call from lingering. The three groups are then set alike, so the colours also
        // hold in an inactive window or a disabled header.
        own->setPalette(QApplication::palette(own));
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            ::setColors(own, foreground, background, group);
    }
}

bool WFrozenTableView::isHorizontalScrollBarVisible() const
{
    return horizontalScrollBar()->isVisible();
}

// --- geometry ---

int WFrozenTableView::leftContentWidth() const
{
    if (!m_left)
        return 0;
    QHeaderView *part = m_left->horizontalHeader();
    // Limited to the section count, because the part can have fewer sections than the number
    // frozen.
    const int end = std::min(part->count(), m_leftCount);
    int width = 0;
    for (int visual = 0; visual < end; ++visual) {
        const int logical = part->logicalIndex(visual);
        // Widths of 80 and 120 give 200, or 80 when the second column is hidden.
        if (!part->isSectionHidden(logical))
            width += part->sectionSize(logical);
    }
    return width;
}

int WFrozenTableView::rightContentWidth() const
{
    if (!m_right || m_rightStart < 0)
        return 0;
    QHeaderView *part = m_right->horizontalHeader();
    int width = 0;
    // Starts one past the centre's last column and relies on the part having the same visual order
    // as the table.
    for (int visual = m_rightStart + 1; visual < part->count(); ++visual) {
        const int logical = part->logicalIndex(visual);
        if (!part->isSectionHidden(logical))
            width += part->sectionSize(logical);
    }
    return width;
}

int WFrozenTableView::centreContentWidth() const
{
    if (!m_centre)
        return 0;
    QHeaderView *part = m_centre->horizontalHeader();
    int width = 0;
    // The order is of no matter to a sum, so logical indexes do. Frozen columns are left out
    // because syncCentreHidden() has hidden them, so the result holds after that sync.
    for (int logical = 0; logical < part->count(); ++logical) {
        if (!part->isSectionHidden(logical))
            width += part->sectionSize(logical);
    }
    return width;
}

int WFrozenTableView::contentRightEdge() const
{
    // A width of 400 with a frame of 1, a visible bar of 16 and a line width of 1 gives 382.
    int edge = width() - frameWidth();
    if (QTableView::verticalScrollBar()->isVisible())
        edge -= QTableView::verticalScrollBar()->width() + lineWidth();
    return edge;
}

int WFrozenTableView::centreRightLimit() const
{
    // With the bar shown the limit is counted back from the right edge: an edge of 382 and right
    // columns of 100 give 282.
    if (isHorizontalScrollBarVisible())
        return contentRightEdge() - rightContentWidth();
    return viewport()->x() + centreContentWidth();
}

// The base class picks the new cell and its choice is returned unchanged; what is added here is
// horizontal scrolling for cells of the centre.
QModelIndex WFrozenTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = WTableView::moveCursor(action, modifiers);
    if (!index.isValid())
        return index;
    const int visual = horizontalHeader()->visualIndex(index.column());
    // A negative value means that there is no border on that side. Frozen columns do not scroll,
    // so nothing is done for their cells.
    const bool inCentre =
        (m_leftCount < 0 || visual >= m_leftCount) && (m_rightStart < 0 || visual <= m_rightStart);
    if (!inCentre)
        return index;
    QScrollBar *bar = horizontalScrollBar();
    if (action == MoveLeft && m_left) {
        const int x = baseVisualRect(index).left();
        if (x < leftContentWidth())
            bar->setValue(bar->value() - (leftContentWidth() - x));
    } else if (action == MoveRight && m_right) {
        const int x = baseVisualRect(index).right();
        const int limit = centreRightLimit();
        if (x > limit)
            bar->setValue(bar->value() + (x - limit) +
                          (verticalHeader()->isVisible() ? verticalHeader()->width() : 0));
    }
    return index;
}

void WFrozenTableView::lendHorizontalBar(bool toTheParts)
{
    // The parts paint and take the clicks of the table's own bar while
    // they stand over it; otherwise the table has it back.
    auto *bar = qobject_cast<NoPaintScrollBar *>(horizontalScrollBar());
    QWidget *barBox = horizontalScrollBar()->parentWidget();
    // The flag is written on a change only. When the bar comes back it has to be repainted, since
    // it drew nothing while lent.
    if (bar && bar->noPaint != toTheParts) {
        bar->noPaint = toTheParts;
        if (!toTheParts)
            bar->update();
    }
    horizontalScrollBar()->setAttribute(Qt::WA_TransparentForMouseEvents, toTheParts);
    if (barBox && barBox != this)
        barBox->setAttribute(Qt::WA_TransparentForMouseEvents, toTheParts);
}

// Places the parts from left to right inside the frame and then restores the stacking order. With
// x0 1, a right edge of 601 and contents of 100, 600 and 150, the left part starts at 1, the
// centre at 101 with a width cut to 350, and the right part at 451.
void WFrozenTableView::layoutParts()
{
    QWidget *barBox = horizontalScrollBar()->parentWidget();
    // Without parts, or before the window is visible, nothing is placed and the table keeps its
    // own bar.
    if (!m_centre || !window()->isVisible()) {
        lendHorizontalBar(false);
        if (summaryLine)
            summaryLine->update();
        return;
    }
    const int fw = frameWidth();
    lendHorizontalBar(true);
    // Header plus viewport: the left and right parts end where the table's horizontal bar begins.
    const int h = horizontalHeader()->height() + viewport()->height();
    const int x0 = fw + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    int centreW = centreContentWidth();
    const int edge = contentRightEdge();
    int leftW = 0;
    int centreX = x0;
    if (m_left) {
        leftW = leftContentWidth();
        m_left->setGeometry(x0, fw, leftW, h);
        m_left->raise();
        centreX = x0 + leftW;
    }
    int rightX = edge;
    int rightW = 0;
    if (m_right) {
        rightW = rightContentWidth();
        // A right part wider than the viewport gets half of it: 700 in a viewport of 600 becomes
        // 300.
        if (rightW > viewport()->width())
            rightW = viewport()->width() / 2;
        // When room is short the centre gives way first, because it can scroll: 101 + 600 + 150
        // exceeds 601, which leaves 601 - 150 - 101 = 350.
        if (centreX + centreW + rightW > edge) {
            centreW = edge - rightW - centreX;
            if (centreW < 0)
                rightW = edge - centreX;
        }
        rightX = edge - rightW;
        // With room to spare the right part moves up to the centre and fills the rest. For a
        // centre of 200 it would start at 451; it moves to 301 and grows from 150 to 300.
        if (centreX + centreW < rightX) {
            rightW += rightX - (centreX + centreW);
            rightX = centreX + centreW;
        }
        m_right->setGeometry(rightX, fw, rightW, h);
        m_right->raise();
    } else {
        // Without a right part the centre takes all the space up to the edge, however narrow its
        // columns are.
        centreW = edge - centreX;
    }
    if (centreW <= 0) {
        // Moved far out of sight rather than hidden, so it keeps its size and its visible state.
        m_centre->move(-10000, -10000);
    } else {
        int centreH = h;
        if (isHorizontalScrollBarVisible()) {
            m_centre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // The centre reaches down over the table's own bar and shows its bar in that place: a
            // height of 302 with a frame of 1 gives 300.
            centreH = height() - 2 * fw;
            const int barH = horizontalScrollBar()->height();
            const int barY = height() - barH - fw;
            // The corners cover the strip of the bar below the left and right parts. At a height
            // of 302, with a bar of 16 and a frame of 1, the strip starts at 285.
            if (m_leftCorner) {
                m_leftCorner->setGeometry(x0, barY, leftW, barH);
                m_leftCorner->setVisible(m_left);
                m_leftCorner->raise();
                m_rightCorner->setGeometry(rightX, barY, rightW, barH);
                m_rightCorner->setVisible(m_right);
                m_rightCorner->raise();
            }
            if (barBox && barBox != this)
                barBox->lower();
        } else {
            if (m_leftCorner) {
                m_leftCorner->hide();
                m_rightCorner->hide();
            }
            m_centre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        m_centre->setGeometry(centreX, fw, centreW, centreH);
        m_centre->raise();
        m_centre->show();
    }
    if (m_strategy)
        setMinimumSize(m_strategy->minimumSize());
    // The parts were raised: the summary line goes over them again.
    if (summaryLine)
        summaryLine->update();
    // Comes last, when the new geometry and stacking of the parts are settled.
    updateSummaryLine();
}

// Takes the rectangle of a cell from the part that shows its column and shifts it into the table's
// terms. Other position queries of this class build on it.
QRect WFrozenTableView::baseVisualRect(const QModelIndex &index) const
{
    if (!m_centre || !index.isValid())
        return WTableView::baseVisualRect(index);
    const int v = horizontalHeader()->visualIndex(index.column());
    const int fw = frameWidth();
    if (m_left && v < m_leftCount)
        return m_left->baseVisualRect(index);
    if (m_right && m_rightStart >= 0 && v > m_rightStart)
        return m_right->baseVisualRect(index).translated(m_right->x() - fw, 0);
    // A centre at x 101 with a frame of 1 shifts by 100. A cell partly scrolled away, at -30 in
    // the centre, then starts at 70 and is cut to 100, where a left part of that width ends.
    QRect rect = m_centre->baseVisualRect(index).translated(m_centre->x() - fw, 0);
    if (m_left && rect.left() < m_left->width())
        rect.setLeft(m_left->width());
    if (m_right && m_right->x() < rect.right())
        rect.setRight(m_right->x());
    return rect;
}

// Does not return null: the table itself stands in when there are no parts or the index is
// invalid, and the centre takes the columns that are not frozen.
QAbstractItemView *WFrozenTableView::viewForIndex(const QModelIndex &index)
{
    if (!m_centre || !index.isValid())
        return this;
    const int v = horizontalHeader()->visualIndex(index.column());
    if (m_left && v < m_leftCount)
        return m_left;
    if (m_right && m_rightStart >= 0 && v > m_rightStart)
        return m_right;
    return m_centre;
}

bool WFrozenTableView::isColumnOnScreen(int column)
{
    if (!m_centre)
        return WTableView::isColumnOnScreen(column);
    // The hidden flags tell which part owns the column; one that neither frozen part shows is
    // looked up in the centre.
    if (m_left && !m_left->horizontalHeader()->isSectionHidden(column))
        return m_left->isColumnOnScreen(column);
    if (m_right && !m_right->horizontalHeader()->isSectionHidden(column))
        return m_right->isColumnOnScreen(column);
    return m_centre->isColumnOnScreen(column);
}

int WFrozenTableView::columnViewportPosition(int column) const
{
    if (!m_centre || !model())
        return WTableView::columnViewportPosition(column);
    // Measured on the cell in row 0. In a model without rows that index is invalid, and
    // baseVisualRect() leaves it to the base class.
    return baseVisualRect(model()->index(0, column)).left();
}

int WFrozenTableView::rowViewportPosition(int row) const
{
    // Without a left part there is no frozen cell to measure: the table's
    // own position of the row holds for every part.
    if (!m_centre || !m_left || !model() || m_leftCount < 1)
        return WTableView::rowViewportPosition(row);
    // The last column of the left part serves as the measure: with m_leftCount 2 that is visual
    // column 1.
    const int column = horizontalHeader()->logicalIndex(m_leftCount - 1);
    return baseVisualRect(model()->index(row, column)).top();
}

// Goes through the parts in screen order: left, centre, right. The first one with a shown section
// gives the answer, and a centre without width is passed over.
int WFrozenTableView::firstVisibleColumn(bool onScreenOnly)
{
    if (!m_centre)
        return WTableView::firstVisibleColumn(onScreenOnly);
    auto hasShown = [](QTableView *part) {
        QHeaderView *own = part ? part->horizontalHeader() : nullptr;
        // A header of 10 sections with 9 hidden still shows one; with all 10 hidden the part is
        // skipped.
        return own && own->count() > own->hiddenSectionCount();
    };
    if (hasShown(m_left))
        return m_left->firstVisibleColumn(onScreenOnly);
    if (m_centre->width() > 0 && hasShown(m_centre))
        return m_centre->firstVisibleColumn(onScreenOnly);
    if (hasShown(m_right))
        return m_right->firstVisibleColumn(onScreenOnly);
    return -1;
}

// Continues inside the part that shows the column and, at its end, with the first column of the
// next part: after the last left column comes the first of the centre. A column that no part shows
// gives -1.
int WFrozenTableView::nextVisibleColumn(int column, bool onScreenOnly)
{
    if (!m_centre)
        return WTableView::nextVisibleColumn(column, onScreenOnly);
    auto shows = [column](QTableView *part) {
        return part && !part->horizontalHeader()->isSectionHidden(column);
    };
    auto first = [onScreenOnly](WFrozenSubTableView *part) {
        return part ? part->firstVisibleColumn(onScreenOnly) : -1;
    };
    int next = -1;
    if (shows(m_left)) {
        next = m_left->nextVisibleColumn(column, onScreenOnly);
        if (next < 0 && m_centre->width() > 0)
            next = first(m_centre);
        if (next < 0)
            next = first(m_right);
    } else if (shows(m_centre)) {
        next = m_centre->width() > 0 ? m_centre->nextVisibleColumn(column, onScreenOnly) : -1;
        if (next < 0)
            next = first(m_right);
    } else if (shows(m_right)) {
        // No part follows the right one, so its answer is final; the limit to columns on screen is
        // not applied here.
        next = m_right->nextVisibleColumn(column, false);
    }
    return next;
}

int WFrozenTableView::lastVisibleColumn()
{
    if (!m_centre)
        return WTableView::lastVisibleColumn();
    // Searches from the right part back to the left one, and within a part from the highest visual
    // position down. The result is the last column as seen, given as a logical index.
    for (WFrozenSubTableView *part : {m_right.data(), m_centre.data(), m_left.data()}) {
        QHeaderView *own = part ? part->horizontalHeader() : nullptr;
        if (!own)
            continue;
        for (int visual = own->count() - 1; visual >= 0; --visual) {
            const int logical = own->logicalIndex(visual);
            if (!own->isSectionHidden(logical))
                return logical;
        }
    }
    return -1;
}

void WFrozenTableView::setDragEnabled(bool on)
{
    for (WTableView *view : views())
        view->QTableView::setDragEnabled(on);
}

// Repeats a part's press on the table at the same cell. A press beside the cells has no index and
// is dropped.
void WFrozenTableView::replayPress(QMouseEvent *event, QTableView *part)
{
    const QModelIndex index = part->indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // The cell lies elsewhere in the table's own layout. If it starts at (340, 40) there and at
    // (40, 40) in the part, a press at (50, 45) becomes (350, 45).
    const QPoint shift =
        QTableView::visualRect(index).topLeft() - part->visualRect(index).topLeft();
    const QPointF position = event->position() + shift;
    const QPointF global = viewport()->mapToGlobal(position);
    QMouseEvent replayed(QEvent::MouseButtonPress, position, global, event->button(),
                         event->buttons(), event->modifiers(),
                         QPointingDevice::primaryPointingDevice());
    // Handling the press can destroy the table, so the flag is reset only if it still exists.
    const QPointer<WFrozenTableView> self(this);
    setForwardedPress(true);
    mousePressEvent(&replayed);
    if (self)
        setForwardedPress(false);
}

void WFrozenTableView::refreshPartPalettes()
{
    if (!m_centre)
        return;
    QPalette shared = palette();
    // An item view without focus paints its selection in the inactive colours, and the parts do
    // not take the focus. While the table has it, the active highlight colours are therefore
    // copied into the inactive group.
    if (hasFocus()) {
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            shared.setBrush(QPalette::Inactive, role, shared.brush(QPalette::Active, role));
    }
    for (WFrozenSubTableView *part : {m_left.data(), m_right.data(), m_centre.data()}) {
        if (part)
            part->setPalette(shared);
    }
}

void WFrozenTableView::setLastHorizontalValue(int value)
{
    // Stored in the table first, then directly in the parts, so that they all hold the same last
    // value.
    WTableView::setLastHorizontalValue(value);
    for (WFrozenSubTableView *part : {m_centre.data(), m_left.data(), m_right.data()}) {
        if (part)
            part->WTableView::setLastHorizontalValue(value);
    }
}

void WFrozenTableView::baseScrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The centre holds the columns that scroll, so it does the scrolling while parts exist.
    if (m_centre)
        m_centre->scrollTo(index, hint);
    else
        WTableView::baseScrollTo(index, hint);
}

// Stops the delayed jobs so that none runs on a detached table, and detaches the parts as well.
// Clearing m_strategy is why its other uses in this class test it first.
void WFrozenTableView::detachFromTable()
{
    WTableView::detachFromTable();
    TimerManager *timers = node && node->view() ? node->view()->timerManager() : nullptr;
    for (int *id : {&m_leftSyncTimer, &m_centreSyncTimer, &m_rightSyncTimer, &m_layoutTimer})
        TimerManager::stopTimer(timers, *id);
    for (WFrozenSubTableView *part : {m_left.data(), m_right.data(), m_centre.data()}) {
        if (part)
            part->detachFromTable();
    }
    m_strategy = nullptr;
}

// --- events ---

bool WFrozenTableView::eventFilter(QObject *object, QEvent *event)
{
    QWidget *barBox = horizontalScrollBar()->parentWidget();
    // If the box of the scroll bar is raised it would cover the parts, so it is pushed down again
    // and the event ends here.
    if (m_centre && object == barBox && event->type() == QEvent::ZOrderChange) {
        barBox->lower();
        return true;
    }
    return false;
}

void WFrozenTableView::focusInEvent(QFocusEvent *event)
{
    // The base class goes first; the palettes depend on hasFocus(), so they are renewed on gaining
    // and on losing the focus.
    WTableView::focusInEvent(event);
    refreshPartPalettes();
}

void WFrozenTableView::focusOutEvent(QFocusEvent *event)
{
    WTableView::focusOutEvent(event);
    refreshPartPalettes();
}

void WFrozenTableView::paintEvent(QPaintEvent *event)
{
    // The parts paint the cells while they lie over the table.
    if (m_centre)
        return;
    WTableView::paintEvent(event);
}

void WFrozenTableView::scrollContentsBy(int dx, int dy)
{
    // The table has no pixels of its own on screen to shift while the parts cover it.
    if (m_centre)
        return;
    WTableView::scrollContentsBy(dx, dy);
}

void WFrozenTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles)
{
    // Likewise no cell of the table's own viewport needs a repaint then.
    if (m_centre)
        return;
    WTableView::dataChanged(topLeft, bottomRight, roles);
}

void WFrozenTableView::updateGeometries()
{
    WTableView::updateGeometries();
    // The base class has just arranged the scroll bars, so their box is put beneath the parts
    // afterwards.
    QWidget *barBox = horizontalScrollBar()->parentWidget();
    if (barBox && barBox != this)
        barBox->lower();
}

void WFrozenTableView::resizeEvent(QResizeEvent *event)
{
    WTableView::resizeEvent(event);
    // The direct call makes the parts follow at once; the scheduled one repeats the layout from
    // the event loop, with the sizes that hold by then.
    layoutParts();
    scheduleLayout();
}
