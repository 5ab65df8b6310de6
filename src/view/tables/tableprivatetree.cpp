/*
 * Shows a table as a tree by joining a WTreeView to a WTreeModel and translating between view
 * indexes and the program rows the node counts in. A new current row or offset is not pushed into
 * the view directly: the model is asked to schedule a rebuild, and refreshView asks it to run a
 * pending one. Selection goes through setRowSelected, which lifts the selection model's block for
 * its one select call. The view belongs to its Qt parent and can vanish before this object, so the
 * forwarding methods test the pointer first.
 */
#include "view/tables/tableprivatetree.h"

#include "view/core/auivocabulary.h"
#include "view/tables/ntable.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wheaderview.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/witemdelegatefortree.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtreemodel.h"
#include "view/widget/wtreeview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>

TablePrivateTreeView::TablePrivateTreeView(const NodePointer &owner)
    : TablePrivateItemView(owner)
{
    // m_treeInfo stays null when the owner is not an NTable.
    if (const auto *table = dynamic_cast<const NTable *>(owner.get()))
        m_treeInfo = table->treeInfo;
}

TablePrivateTreeView::~TablePrivateTreeView()
{
    // The model goes with the strategy; the view stays in the widget tree
    // until its parent goes.
    if (m_treeView) {
        // m_treeView is a QPointer, so it is already null if the parent widget deleted the view
        // first. Otherwise the view outlives this object, and its strategy and model links must be
        // cut before they dangle.
        m_treeView->strategy = nullptr;
        m_treeView->setModel(nullptr);
    }
    m_treeInfo = nullptr;
}

QWidget *TablePrivateTreeView::createView(QWidget *parent)
{
    const QString name = node() ? node()->qaObjectName() : QString();
    // No Qt parent: the strategy deletes the model.
    setModel(new WTreeModel(nullptr, this, name));
    // Has to be assigned before the two delegate calls below: they forward to m_treeView and would
    // do nothing while it is null.
    m_treeView = new WTreeView(parent, this);
    itemViewPart = m_treeView;
    setItemDelegate(new WLineEditDelegate(this, 0));
    // In Qt a column's delegate takes precedence over the view-wide one set above. It also makes
    // itemDelegateForColumn(0) non-null, so ValueContainerNode::installItemDelegate leaves column
    // 0 alone.
    setItemDelegateForColumn(0, new WItemDelegateForTree(m_treeView, this));
    return m_treeView;
}

WTreeModel *TablePrivateTreeView::treeModel() const
{
    return qobject_cast<WTreeModel *>(model());
}

QWidget *TablePrivateTreeView::widget() const
{
    return m_treeView.data();
}

QWidget *TablePrivateTreeView::viewport() const
{
    return m_treeView ? m_treeView->viewport() : nullptr;
}

// Prefers the program row of the view's current index and falls back to the node's current row
// when there is no view or model, or when the index maps to no row.
int TablePrivateTreeView::currentViewRow() const
{
    const WTreeModel *own = treeModel();
    const int row = m_treeView && own ? own->programRowOf(m_treeView->currentIndex()) : -1;
    if (row != -1)
        return row;
    return node() ? node()->getCurrentRow() : -1;
}

int TablePrivateTreeView::currentPageRow() const
{
    // Subtracted in 64 bits so that the difference cannot overflow an int. Row 12 with offset 10
    // gives 2; row 3 with offset 10 gives -7, which is reported as -1. There is no upper limit:
    // row 40 with offset 10 gives 30, even if the page is shorter.
    const qint64 row = qint64(currentViewRow()) - (node() ? node()->getOffset() : 0);
    return row < -1 ? -1 : int(row);
}

void TablePrivateTreeView::setCurrentRow(int row)
{
    WTreeModel *own = treeModel();
    if (!own)
        return;
    // currentViewRow may be answering from the node, so a row can count as unchanged although the
    // view has no current index. The selection below then still reaches it outside a display
    // array.
    if (row != currentViewRow()) {
        // The rebuild makes the table's current row the view's.
        own->refreshBufferedRows();
        own->scheduleRebuild();
        return;
    }
    // Outside a display array the selection follows the current row, so it is renewed here. A
    // display array keeps its selection apart from the current row.
    if (!node() || node()->getDialogType() != aui::val::DisplayArray)
        setRowSelected(row, true);
}

void TablePrivateTreeView::updateRow(int row)
{
    if (m_treeView)
        m_treeView->updateRowRegion(row);
}

void TablePrivateTreeView::setOffset(int offset)
{
    // The scroll bar takes the new offset and the view is marked for a relayout before the rebuild
    // is asked for.
    setScrollValue(offset);
    if (m_treeView)
        m_treeView->relayoutPending = true;
    if (WTreeModel *own = treeModel())
        own->scheduleRebuild();
}

QWidget *TablePrivateTreeView::currentEditorWidget() const
{
    return m_treeView ? m_treeView->indexWidget(currentIndex()) : nullptr;
}

// One height serves every row and lives in the model. Without a model it is 0, so a caller that
// divides by it must test first, as visibleRows does.
int TablePrivateTreeView::rowHeight() const
{
    const WTreeModel *own = treeModel();
    return own ? own->treeRowHeight() : 0;
}

void TablePrivateTreeView::setMinimumRowHeight(int height)
{
    if (WTreeModel *own = treeModel())
        own->raiseRowHeight(height);
}

int TablePrivateTreeView::columnWidth(int column) const
{
    return m_treeView ? m_treeView->columnWidth(column) : 0;
}

void TablePrivateTreeView::setColumnWidth(int column, int width)
{
    if (m_treeView)
        m_treeView->setColumnWidth(column, width);
}

void TablePrivateTreeView::setColumnHidden(int column, bool hidden)
{
    if (m_treeView)
        m_treeView->setColumnHidden(column, hidden);
}

bool TablePrivateTreeView::isColumnHidden(int column) const
{
    return m_treeView && m_treeView->isColumnHidden(column);
}

void TablePrivateTreeView::resizeColumnToContents(int column)
{
    if (m_treeView)
        m_treeView->resizeColumnToContents(column);
}

void TablePrivateTreeView::clearSelection()
{
    if (m_treeView)
        m_treeView->clearSelection();
}

int TablePrivateTreeView::frameWidth() const
{
    return m_treeView ? m_treeView->frameWidth() : 0;
}

void TablePrivateTreeView::setSelectionMode(int mode)
{
    if (m_treeView)
        m_treeView->setSelectionMode(QAbstractItemView::SelectionMode(mode));
}

void TablePrivateTreeView::refreshView()
{
    if (WTreeModel *own = treeModel())
        own->runPendingRebuild();
}

namespace {

// Any part of the row under its parent is in a range, whatever the flags.
bool rowInSelection(const QItemSelection &ranges, const QModelIndex &index)
{
    // Row numbers count within a parent, so the parents are compared too: a range of rows 2 to 4
    // under one parent holds its row 3, but not row 3 of another. Two invalid parents are equal,
    // which covers the top-level rows.
    for (const QItemSelectionRange &range : ranges) {
        if (range.parent() == index.parent() && range.top() <= index.row() &&
            index.row() <= range.bottom())
            return true;
    }
    return false;
}

} // namespace

// In a display array rows are selected independently: the current index and the other selected
// rows stay. In other dialogs the row also becomes the current index, and other selected rows are
// cleared.
void TablePrivateTreeView::setRowSelected(int row, bool selected)
{
    WTreeModel *own = treeModel();
    QItemSelectionModel *selection = selectionModel();
    if (!own || !selection)
        return;
    const bool display = node() && node()->getDialogType() == aui::val::DisplayArray;
    // As below, before the row is looked up: the rebuild asks for every row.
    if (display && !selected && selection->selection().isEmpty())
        return;
    // Column 0, because selectedRows below returns column 0 indexes and the two are compared.
    const QModelIndex index = own->indexForRow(row, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel::SelectionFlags flags =
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
        QItemSelectionModel::Rows;
    if (!display) {
        const QModelIndexList rows = selection->selectedRows();
        for (const QModelIndex &other : rows) {
            if (other != index) {
                flags |= QItemSelectionModel::Clear;
                break;
            }
        }
        // NoUpdate moves the current index without touching the selection, which the select call
        // below changes.
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        flags |= QItemSelectionModel::Current;
    } else if (!selected && !rowInSelection(selection->selection(), index)) {
        // The rebuild deselects every unselected row of a display array: a
        // row no range touches has nothing to lose.
        return;
    }
    // The strategy selects; the view's own clicks never do.
    auto *blocked = qobject_cast<WBlockedItemSelectionModel *>(selection);
    // The old state is restored rather than set to true, so a call made while the block is already
    // lifted leaves it lifted.
    const bool was = blocked && blocked->blocked;
    if (blocked)
        blocked->blocked = false;
    selection->select(index, flags);
    if (blocked)
        blocked->blocked = was;
}

void TablePrivateTreeView::clearCurrent()
{
    TablePrivateItemView::clearCurrent();
    if (m_treeView)
        m_treeView->clearFocus();
}

// The indexes Qt passes are ignored; the data comes from the view's own drag object.
QMimeData *TablePrivateTreeView::mimeData(const QModelIndexList &) const
{
    return m_treeView ? m_treeView->drag().mimeData() : nullptr;
}

bool TablePrivateTreeView::isCurrentCellActive() const
{
    const WTreeModel *own = treeModel();
    if (!own || !node() || !isViewCurrentNode())
        return false;
    return own->programRowOf(contextIndex()) == node()->getCurrentRow();
}

QAbstractItemDelegate *TablePrivateTreeView::itemDelegateForColumn(int column) const
{
    return m_treeView ? m_treeView->itemDelegateForColumn(column) : nullptr;
}

void TablePrivateTreeView::setItemDelegate(QAbstractItemDelegate *delegate)
{
    if (m_treeView)
        m_treeView->setItemDelegate(delegate);
}

void TablePrivateTreeView::setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate)
{
    if (m_treeView)
        m_treeView->setItemDelegateForColumn(column, delegate);
}

void TablePrivateTreeView::setVerticalScrollBar()
{
    // Laid over the view's own bar, which keeps the scroll area's geometry.
    if (m_treeView && ownScrollBar)
        m_treeView->setOwnScrollBar(ownScrollBar);
}

void TablePrivateTreeView::setHorizontalHeader()
{
    if (m_treeView && header)
        m_treeView->setHeader(header);
}

int TablePrivateTreeView::horizontalScrollBarHeight() const
{
    // A hidden bar takes no room, yet height() would still report its last geometry.
    if (!m_treeView || !m_treeView->horizontalScrollBar()->isVisible())
        return 0;
    return m_treeView->horizontalScrollBar()->height();
}

void TablePrivateTreeView::setUpHeader(QHeaderView *own, const QString &name)
{
    if (own) {
        own->setSectionResizeMode(QHeaderView::Interactive);
        own->setStretchLastSection(true);
        own->setSectionsMovable(true);
    }
    TablePrivateItemView::setUpHeader(own, name);
}

int TablePrivateTreeView::columnViewportPosition(int column) const
{
    return m_treeView ? m_treeView->columnViewportPosition(column) : -1;
}

std::pair<int, int> TablePrivateTreeView::visibleRows() const
{
    const int height = rowHeight();
    // With a viewport of 105 and rows of 20, 105 % 20 leaves 5, so the row cut off at the bottom
    // adds one to the fitting count. A height of 0 skips the modulo, which would divide by zero.
    const int partial = height > 0 ? viewportHeight() % height : 0;
    const int count = fittingRowCount() + (partial != 0 ? 1 : 0);
    return {node() ? std::max(0, node()->getOffset()) : 0, count};
}

QString TablePrivateTreeView::treeRowText(const QModelIndex &index) const
{
    const QHeaderView *own = headerView();
    const WTreeModel *tree = treeModel();
    if (!own || !tree)
        return QString();
    QStringList cells;
    for (int visual = 0; visual < own->count(); ++visual) {
        // Sections can be moved, so the cells follow the order on screen: if logical column 2 was
        // dragged to the front, visual 0 yields 2.
        const int column = own->logicalIndex(visual);
        if (column < 0 || isColumnHidden(column))
            continue;
        // An invalid index gives empty cells rather than none, so the row keeps its shape: three
        // shown columns still produce two tabs.
        cells.append(index.isValid()
                         ? tree->data(index.siblingAtColumn(column), Qt::DisplayRole).toString()
                         : QString());
    }
    return cells.join(QLatin1Char('\t'));
}

QString TablePrivateTreeView::visibleColumnText(int column) const
{
    const WTreeModel *own = treeModel();
    if (!own)
        return QString();
    const auto [first, count] = visibleRows();
    QString text;
    // Each row adds its newline even when its text is empty, so the result has exactly count
    // lines.
    for (int i = 0; i < count; ++i)
        text += own->data(own->indexForRow(first + i, column), Qt::DisplayRole).toString() +
                QLatin1Char('\n');
    return text;
}

QString TablePrivateTreeView::visibleTreeText() const
{
    const WTreeModel *own = treeModel();
    if (!own)
        return QString();
    const auto [first, count] = visibleRows();
    QString text;
    for (int i = 0; i < count; ++i)
        text += treeRowText(own->indexForRow(first + i, 0)) + QLatin1Char('\n');
    return text;
}

void TablePrivateTreeView::copyVisibleColumn(int column)
{
    if (isPasswordColumn(column))
        return;
    QGuiApplication::clipboard()->setText(visibleColumnText(column), QClipboard::Clipboard);
}

void TablePrivateTreeView::copyVisibleTable()
{
    QGuiApplication::clipboard()->setText(visibleTreeText(), QClipboard::Clipboard);
}
