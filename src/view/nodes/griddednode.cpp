/*
 * Translates the cell positions of child nodes into rows and columns of a Qt grid layout. Showing
 * and hiding a child run the same placeChildWidget, with add true or false, and the laidOut mark
 * keeps the two calls paired. With enhanced gridding a cell is three layout columns wide, and the
 * gaps between children are spacer columns that neighbours share by count. The size in cells is
 * computed from the child nodes alone, without the grid widget. ScrollArea children carry their
 * cells as widget properties, which the overlay and hit tests read back.
 */
#include "view/nodes/griddednode.h"

#include "view/core/auivocabulary.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nscrollgrid.h"
#include "view/widget/wbasegrid.h"
#include "view/widget/wgrid2.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPoint>
#include <QSpacerItem>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const char fromRowProperty[] = "_fromRow";
const char toRowProperty[] = "_toRow";
const char fromColProperty[] = "_fromCol";
const char toColProperty[] = "_toCol";

// Cell numbers are worked out in 64 bits: the runtime's positions and spans
// may be anything up to the int range, and their sums must not wrap.
qint64 position(int value)
{
    // A negative position counts as cell 0.
    return std::max(value, 0);
}

int clampedToInt(qint64 value)
{
    // The lower bound of 1 keeps a container without visible children at one cell by one cell.
    return int(std::clamp<qint64>(value, 1, std::numeric_limits<int>::max()));
}

// Cells below limit covered by the union of half-open spans.
qint64 coveredLength(std::vector<std::pair<qint64, qint64>> &spans, qint64 limit)
{
    // Sorted by start, the spans can be merged in one pass that remembers only the furthest end so
    // far.
    std::sort(spans.begin(), spans.end());
    qint64 covered = 0;
    qint64 end = 0;
    // The second member is the end of the span, not its length. For the spans 0-3, 2-5 and 7-9
    // with limit 8 the pass adds 3, then 2 (from 3 to 5), then 1 (from 7 to 8), which makes 6.
    for (const auto &[from, span] : spans) {
        const qint64 to = std::min(span, limit);
        const qint64 start = std::max(from, end);
        if (to > start) {
            covered += to - start;
            end = to;
        }
    }
    return covered;
}

} // namespace

GriddedNode::GriddedNode(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{
    if (const NodePointer enclosing = window()) {
        QString value;
        enclosing->styleAttribute(value, StyleAttribute::enhanceGridding, nullptr);
        m_enhancedGridding = value == QLatin1String("1");
    }
    m_columnFactor = m_enhancedGridding ? 3 : 1;
}

GriddedNode::~GriddedNode() = default;

int GriddedNode::columnFactor() const
{
    return m_columnFactor;
}

void GriddedNode::reserveFrameSpace(int, int, int, int, int) {}

QWidget *GriddedNode::layoutWidget() const
{
    return m_gridWidget.data();
}

WBaseGrid *GriddedNode::gridWidget() const
{
    return m_gridWidget.data();
}

void GriddedNode::setGridWidget(WBaseGrid *grid)
{
    // Setting the same grid again must keep the counts, since its spacer columns are still in use.
    if (grid == m_gridWidget)
        return;
    // The items of the old grid went, or go, with its layout.
    m_spacerCounts.clear();
    m_spacerItems.clear();
    m_gridWidget = grid;
}

WBaseGrid *GriddedNode::createGridWidget(QWidget *parent, const QString &name,
                                         const QString &layoutName)
{
    auto *grid = new WGrid2(parent, name, layoutName);
    grid->setAcceptDrops(true);
    // A row the runtime leaves empty stays one line high.
    grid->setEmptyRowHeight(heightOfLines(QFontMetrics(grid->font()), 1));
    QGridLayout *layout = grid->getGridLayout();
    layout->setSpacing(formSpacing());
    if (m_enhancedGridding) {
        // The horizontal gaps become spacer columns of this width; the
        // vertical gaps stay.
        m_savedHorizontalSpacing = layout->spacing();
        // This sets both directions to 0, so the vertical gap has to be put back after it.
        layout->setSpacing(0);
        layout->setVerticalSpacing(m_savedHorizontalSpacing);
    }
    return grid;
}

void GriddedNode::insertChildWidget(const NodePointer &child, int)
{
    if (!child || child->flags().laidOut || !m_gridWidget)
        return;
    QWidget *childWidget = child->widget();
    // A child whose widget is this very grid cannot be placed inside itself.
    if (!childWidget || childWidget == m_gridWidget)
        return;
    placeChildWidget(child, childWidget, true, m_gridWidget);
    child->flags().laidOut = true;
    updateScrollGridLayout();
}

void GriddedNode::removeChildWidget(const NodePointer &child)
{
    if (!child || !child->flags().laidOut || !m_gridWidget)
        return;
    QWidget *childWidget = child->widget();
    if (!childWidget)
        return;
    placeChildWidget(child, childWidget, false, m_gridWidget);
    child->flags().laidOut = false;
    updateScrollGridLayout();
}

void GriddedNode::updateScrollGridLayout()
{
    NScrollGrid::updateLayoutAbove(this);
}

void GriddedNode::placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                                   WBaseGrid *grid)
{
    if (!child || !widget || !grid)
        return;
    // Positions are scaled to layout columns first. With factor 3, a child at x 2 that is 2 cells
    // wide covers the columns 6 to 11.
    const qint64 factor = columnFactor();
    qint64 fromRow = position(child->getPosY());
    qint64 fromCol = position(child->getPosX()) * factor;
    // The children sit in the parent's grid here, so this node's own position is added to theirs.
    if (inheritsPosition()) {
        fromRow += position(getPosY());
        fromCol += position(getPosX()) * factor;
    }
    // The last row is inclusive, and a span below 1 counts as 1: row 4 with height 3 ends at row
    // 6. The check against MaxCell below comes before the narrowing casts, so these lose nothing.
    const qint64 toRow = fromRow + std::max(1, child->getGridHeight()) - 1;
    qint64 toCol = fromCol + factor * std::max(1, child->getGridWidth()) - 1;
    // Neither added nor removed: the pair stays balanced through the
    // laid-out mark, which is set all the same.
    if (toRow > MaxCell || toCol > MaxCell)
        return;

    const char *const childTag = child->tag();
    if (m_enhancedGridding && childTag != aui::tag::Label && childTag != aui::tag::RipLABEL) {
        // Groups and tables shrink by one column on each side, so their spacers lie within their
        // own cells: the columns 6 to 11 become 7 to 10, with spacers at 6 and, for a group, at
        // 11.
        if (childTag == aui::tag::Group || childTag == aui::tag::Table) {
            ++fromCol;
            --toCol;
        } else {
            // Other children grow into the neighbouring cells instead. One-cell children at x 1
            // and x 3 take the columns 2 to 6 and 8 to 12, and both use column 7, in the middle of
            // the empty cell between them, as their spacer. At x 0 there is nothing to the left to
            // grow into.
            if (fromCol > 2)
                --fromCol;
            ++toCol;
        }
        // No spacer is made for a child that starts in the first three layout columns.
        if (fromCol >= factor)
            setSpacerColumn(int(fromRow), int(fromCol - 1), add, grid);
        if (childTag != aui::tag::Table)
            setSpacerColumn(int(fromRow), int(toCol + 1), add, grid);
    }
    if (childTag == aui::tag::Group) {
        auto *group = dynamic_cast<GriddedNode *>(child.get());
        if (group && group->inheritsPosition())
            group->reserveFrameSpace(int(fromRow), int(toRow), int(fromCol), int(toCol),
                                     m_savedHorizontalSpacing);
    }
    // Removal stops only here, because the spacer columns above have to be released with the same
    // numbers that took them.
    if (!add) {
        grid->remove(widget);
        return;
    }

    // An empty alignment lets the widget fill its cells.
    Qt::Alignment alignment;
    if (childTag == aui::tag::RipLABEL && child->isAttributeSet(aui::attr::justify)) {
        QString justify;
        child->getAttribute(justify, aui::attr::justify);
        // A value other than right or center aligns to the left.
        alignment = justify == aui::val::right    ? Qt::AlignRight
                    : justify == aui::val::center ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    }
    // In a resizable scroll grid this replaces a label's justification. An aligned widget keeps
    // its own size instead of filling the cells; lines are left out and go on stretching.
    if (tag() == aui::tag::ScrollGrid && childTag != aui::tag::HLine) {
        auto *scrollGrid = dynamic_cast<NScrollGrid *>(this);
        if (scrollGrid && scrollGrid->isResizable())
            alignment = Qt::AlignLeft | Qt::AlignTop;
    }

    if (childTag == aui::tag::ScrollArea) {
        // The area itself takes only the last column; its cells are
        // remembered for the overlay and hit tests.
        grid->addMultiCellWidget(widget, int(fromRow), int(toRow), int(toCol), int(toCol),
                                 Qt::AlignRight);
        // Puts the area behind its sibling widgets, which may share its cells.
        widget->lower();
        widget->setProperty(fromRowProperty, int(fromRow));
        widget->setProperty(toRowProperty, int(toRow));
        widget->setProperty(fromColProperty, int(fromCol));
        widget->setProperty(toColProperty, int(toCol));
    } else if (fromRow == toRow && fromCol == toCol) {
        grid->addWidget(widget, int(fromRow), int(fromCol), alignment);
    } else {
        grid->addMultiCellWidget(widget, int(fromRow), int(toRow), int(fromCol), int(toCol),
                                 alignment);
    }
}

void GriddedNode::setSpacerColumn(int row, int column, bool add, WBaseGrid *grid)
{
    if (add) {
        // A column seen for the first time starts at 0. The count is kept per column and not per
        // row, so later children in other rows share the item made for the first.
        int &count = m_spacerCounts[column];
        if (count++ > 0)
            return;
        int width = m_savedHorizontalSpacing;
        // Children in the parent's grid need the gap that was saved for that grid.
        if (inheritsPosition()) {
            if (const auto *parent = dynamic_cast<const GriddedNode *>(parentNode().get()))
                width = parent->savedHorizontalSpacing();
        }
        // With a height of 0 the item widens its column and adds nothing to the row.
        auto *item = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_spacerItems.insert(column, item);
        grid->addItem(item, row, column);
        return;
    }
    // A column without a use is left alone: a child whose position changed
    // while it was shown releases columns it never took.
    const auto count = m_spacerCounts.find(column);
    if (count == m_spacerCounts.end())
        return;
    if (--*count > 0)
        return;
    m_spacerCounts.erase(count);
    // The item must leave the layout before it is deleted, or the layout would keep a pointer to
    // freed memory.
    if (QSpacerItem *item = m_spacerItems.take(column)) {
        grid->removeItem(item);
        delete item;
    }
}

QSize GriddedNode::gridSize()
{
    return computeGridSize();
}

QSize GriddedNode::computeGridSize() const
{
    std::vector<std::pair<qint64, qint64>> columns;
    std::vector<std::pair<qint64, qint64>> rows;
    qint64 columnExtent = 0;
    qint64 rowExtent = 0;
    // Below each possible position, so the first visible child sets the extent even at cell 0.
    qint64 furthestX = -1;
    qint64 furthestY = -1;
    bool someHidden = false;
    for (const NodePointer &child : childNodes()) {
        if (child->isHidden()) {
            someHidden = true;
            continue;
        }
        // Unscaled cells here; the column factor comes in once, at the end.
        const qint64 x = position(child->getPosX());
        const qint64 y = position(child->getPosY());
        const qint64 w = child->effectiveGridWidth();
        const qint64 h = child->effectiveGridHeight();
        // The child placed furthest decides, the last of equals: a wide
        // child at 0 does not widen the grid past a narrow one at 4.
        if (x >= furthestX) {
            furthestX = x;
            columnExtent = x + w;
        }
        if (y >= furthestY) {
            furthestY = y;
            rowExtent = y + h;
        }
        columns.emplace_back(x, x + w);
        rows.emplace_back(y, y + h);
    }
    // The cells that only hidden children would take do not count.
    if (someHidden) {
        // The extent serves as the limit and is then replaced by the cells covered below it.
        // Visible children at 0 and 6, each 2 wide, reach to 8 but cover only 4. As soon as one
        // child is hidden, other gaps drop out too.
        columnExtent = coveredLength(columns, columnExtent);
        rowExtent = coveredLength(rows, rowExtent);
    }
    return QSize(clampedToInt(columnExtent * columnFactor()), clampedToInt(rowExtent));
}

QRect GriddedNode::childSpanRect(const NodePointer &child, const WBaseGrid *grid) const
{
    if (!child || !grid || child->tag() != aui::tag::ScrollArea)
        return QRect();
    const QWidget *widget = child->widget();
    if (!widget)
        return QRect();
    const auto cell = [widget](const char *property) {
        return widget->property(property).toInt();
    };
    // The first and the last cell are enough, since the united rectangle takes in all that lies
    // between them.
    return grid->cellRect(cell(fromRowProperty), cell(fromColProperty))
        .united(grid->cellRect(cell(toRowProperty), cell(toColProperty)));
}

bool GriddedNode::childSpanContains(const NodePointer &child, const QPoint &globalPoint) const
{
    const WBaseGrid *grid = m_gridWidget.data();
    const QRect span = childSpanRect(child, grid);
    // A null grid also yields a null rectangle, so grid can be used below this test.
    if (span.isNull())
        return false;
    // Both corners are inclusive in a QRect, so mapping them one by one keeps the size.
    const QRect global(grid->mapToGlobal(span.topLeft()), grid->mapToGlobal(span.bottomRight()));
    return global.contains(globalPoint);
}

void GriddedNode::placeOverSpan(const NodePointer &child, QWidget *widget)
{
    const WBaseGrid *grid = m_gridWidget.data();
    const NodePointer enclosing = findWindow();
    QWidget *windowWidget = enclosing ? enclosing->widget() : nullptr;
    if (!widget || !grid || !windowWidget)
        return;
    const QRect span = childSpanRect(child, grid);
    // The span's last pixel column is right(), so three free pixels remain before the overlay.
    const QPoint topLeft(span.right() + 4, span.top());
    const QPoint bottomRight(span.right() + 4 + widget->sizeHint().width(), span.bottom() + 1);
    // Comes before setGeometry, whose coordinates are relative to the new parent. Qt hides a
    // widget that changes its parent, so showing it is up to the caller.
    widget->setParent(windowWidget);
    // Through global coordinates: the grid may sit in another top-level
    // widget than the window's (a detached form).
    widget->setGeometry(QRect(windowWidget->mapFromGlobal(grid->mapToGlobal(topLeft)),
                              windowWidget->mapFromGlobal(grid->mapToGlobal(bottomRight))));
}
