/*
 * Translates the table strategy's operations into calls on a Qt table view and its model.
 * createView makes model, view and delegate, and the other methods check the view pointer first,
 * because the parent widget may delete the view before the strategy goes. Rows count from the
 * start of the table, and currentPageRow subtracts the node's offset to get the row within the
 * page. The editor works in two steps: setCurrentCell closes the open editor and records a cell,
 * then applyCurrentCell opens the editor there.
 */
#include "view/tables/tableprivatetableview.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/widget/wheaderview.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtabledrag.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"

#include <QHeaderView>
#include <QScrollBar>

TablePrivateTableView::TablePrivateTableView(const NodePointer &owner)
    : TablePrivateItemView(owner)
{}

TablePrivateTableView::~TablePrivateTableView()
{
    // The pointer is null if the view has already been destroyed, and then there is nothing to
    // detach.
    if (m_tableView) {
        m_tableView->detachFromTable();
        // The model goes with the strategy; the view stays in the widget
        // tree until its parent goes.
        m_tableView->setModel(nullptr);
    }
}

QWidget *TablePrivateTableView::createView(QWidget *parent)
{
    const QString name = node() ? node()->qaObjectName() : QString();
    // No Qt parent: the strategy deletes the model, and a parent widget
    // that went first must not take it along.
    setModel(new WTableModel(nullptr, this, name));
    m_tableView = new WTableView(parent, this, name);
    m_tableView->installSelectionModel();
    itemViewPart = m_tableView;
    // Must follow the assignment of m_tableView, through which setItemDelegate installs the
    // delegate.
    setItemDelegate(new WLineEditDelegate(this, 0));
    return m_tableView;
}

QWidget *TablePrivateTableView::widget() const
{
    return m_tableView.data();
}

QWidget *TablePrivateTableView::viewport() const
{
    return m_tableView ? m_tableView->viewport() : nullptr;
}

void TablePrivateTableView::setCurrentRow(int row)
{
    if (!m_tableView)
        return;
    // In an input array a negative row is ignored, so the view keeps its current row.
    if (row < 0 && node() && node()->getDialogType() == aui::val::InputArray)
        return;
    m_tableView->selectRow(row);
    if (row < 0) {
        // Both records of the current cell are emptied: the strategy's own index and the one in
        // the selection model. NoUpdate moves the current index without touching the selection,
        // which selectRow has already dealt with.
        currentIndexField = QPersistentModelIndex();
        if (QItemSelectionModel *selection = m_tableView->selectionModel())
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

int TablePrivateTableView::currentViewRow() const
{
    return m_tableView ? m_tableView->currentOrEditorRow() : -1;
}

int TablePrivateTableView::currentPageRow() const
{
    // Row 12 with offset 10 gives 2. Row 5 with the same offset gives -5, which becomes -1, the
    // value for no row on the page. A row below the page is not cut off, so the result can exceed
    // the page size. The 64-bit subtraction cannot overflow.
    const qint64 row = qint64(currentViewRow()) - (node() ? node()->getOffset() : 0);
    return row < -1 ? -1 : int(row);
}

void TablePrivateTableView::setOffset(int offset)
{
    // Scroll bar and view are moved separately, so both calls are needed to keep them on the same
    // offset.
    setScrollValue(offset);
    if (m_tableView)
        m_tableView->scrollToOffset(offset);
}

void TablePrivateTableView::updateRow(int row)
{
    // Repainting is limited to the row's own rectangle, which itemViewPart supplies.
    if (m_tableView && itemViewPart)
        m_tableView->viewport()->update(itemViewPart->rowRect(row));
}

QWidget *TablePrivateTableView::currentEditorWidget() const
{
    return editorWidgetAt(currentIndex());
}

int TablePrivateTableView::currentColumn() const
{
    return m_tableView ? m_tableView->cellEditorColumn() : -1;
}

void TablePrivateTableView::setMinimumRowHeight(int height)
{
    if (!m_tableView)
        return;
    QHeaderView *rows = m_tableView->verticalHeader();
    // The height can grow here but not shrink: with rows of 24, a request for 20 changes nothing.
    if (rows->defaultSectionSize() < height)
        rows->setDefaultSectionSize(height);
}

int TablePrivateTableView::columnWidth(int column) const
{
    return m_tableView ? m_tableView->columnWidth(column) : 0;
}

int TablePrivateTableView::rowHeight() const
{
    // This is the default for all rows; rowHeightAt asks for the actual height of one row.
    return m_tableView ? m_tableView->verticalHeader()->defaultSectionSize() : 0;
}

void TablePrivateTableView::setCurrentCell(int row, int column)
{
    if (!m_tableView)
        return;
    // Asking for the cell already recorded leaves an open editor alone.
    if (row == m_tableView->cellEditorRow() && column == m_tableView->cellEditorColumn())
        return;
    // The editor is hidden before the new cell is recorded, while the view still holds the cell
    // the editor belongs to.
    m_tableView->hideCellEditor();
    m_tableView->setCellEditorCell(row, column);
}

void TablePrivateTableView::applyCurrentCell()
{
    if (m_tableView)
        m_tableView->showCellEditor(m_tableView->cellEditorRow(), m_tableView->cellEditorColumn());
}

void TablePrivateTableView::syncCurrentIndex()
{
    if (!m_tableView || !model())
        return;
    // If the recorded row and column give no valid index, the current cell stays as it is. The
    // comparison below also avoids making the same cell current twice.
    const QModelIndex cell =
        model()->index(m_tableView->cellEditorRow(), m_tableView->cellEditorColumn());
    if (cell.isValid() && cell != currentIndex())
        m_tableView->makeCurrent(cell);
}

void TablePrivateTableView::closeCurrentEditor()
{
    if (m_tableView)
        m_tableView->hideCellEditor();
}

void TablePrivateTableView::setShowGrid(bool on)
{
    if (m_tableView)
        m_tableView->setShowGrid(on);
}

bool TablePrivateTableView::showGrid() const
{
    return m_tableView && m_tableView->showGrid();
}

void TablePrivateTableView::setSelectionMode(int mode)
{
    if (!m_tableView)
        return;
    m_tableView->setSelectionMode(QAbstractItemView::SelectionMode(mode));
    // The choice between whole rows and single cells does not apply to a matrix, which takes over
    // the mode alone.
    if (isMatrix())
        return;
    const auto *table = dynamic_cast<const NTable *>(node().get());
    const bool cells = table && table->getFocusOnField();
    const auto behaviour = cells ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows;
    // Leaving early when the behaviour is unchanged keeps the existing selection; otherwise each
    // call in cell mode would clear it.
    if (m_tableView->selectionBehavior() == behaviour)
        return;
    m_tableView->setSelectionBehavior(behaviour);
    if (cells) {
        QItemSelectionModel *selection = m_tableView->selectionModel();
        // The index is saved first because clear() resets the selection model's current index
        // along with the selection. Afterwards that one cell is made current and selected again,
        // so no whole row selected under the former behaviour remains.
        const QModelIndex current = currentIndex();
        selection->clear();
        if (current.isValid())
            selection->setCurrentIndex(current, QItemSelectionModel::SelectCurrent);
    }
}

void TablePrivateTableView::clearSelection()
{
    if (m_tableView)
        m_tableView->clearSelection();
}

void TablePrivateTableView::refreshView()
{
    if (m_tableView)
        m_tableView->refreshViewport();
}

void TablePrivateTableView::setRowSelected(int row, bool selected)
{
    QItemSelectionModel *selection = selectionModel();
    if (!selection || !model())
        return;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid())
        return;
    // The Rows flag widens column 0 to the entire row. Without a Clear flag other selected rows
    // keep their state, so rows can be switched one at a time.
    selection->select(index,
                      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                          QItemSelectionModel::Rows);
}

void TablePrivateTableView::setColumnWidth(int column, int width)
{
    if (m_tableView)
        m_tableView->setColumnWidth(column, width);
}

void TablePrivateTableView::setColumnHidden(int column, bool hidden)
{
    if (m_tableView)
        m_tableView->setColumnHidden(column, hidden);
}

bool TablePrivateTableView::isColumnHidden(int column) const
{
    return m_tableView && m_tableView->isColumnHidden(column);
}

void TablePrivateTableView::resizeColumnToContents(int column)
{
    if (m_tableView)
        m_tableView->resizeColumnToContents(column);
}

void TablePrivateTableView::clearCurrent()
{
    TablePrivateItemView::clearCurrent();
    if (m_tableView)
        m_tableView->clearFocus();
}

int TablePrivateTableView::frameWidth() const
{
    return m_tableView ? m_tableView->frameWidth() : 0;
}

int TablePrivateTableView::rowHeightAt(int row) const
{
    return m_tableView ? m_tableView->rowHeight(row) : 0;
}

int TablePrivateTableView::horizontalScrollBarHeight() const
{
    // A hidden scroll bar takes up no space, so it counts as 0 whatever height the widget has.
    if (!m_tableView || !m_tableView->horizontalScrollBar()->isVisible())
        return 0;
    return m_tableView->horizontalScrollBar()->height();
}

QMimeData *TablePrivateTableView::mimeData(const QModelIndexList &) const
{
    // The runtime said what the drag carries.
    return m_tableView ? m_tableView->drag().mimeData() : nullptr;
}

bool TablePrivateTableView::isCurrentCellActive() const
{
    // Take a current cell at row 3, column 1 and a context cell at row 3, column 2. A display
    // array answers true because the row matches, a construct answers false, and other dialog
    // types answer true only if column 2 is marked noEntry.
    const QModelIndex context = contextIndex();
    const auto *table = dynamic_cast<const NTable *>(node().get());
    if (!context.isValid() || !table || !isViewCurrentNode())
        return false;
    if (table->getCurrentRow() != context.row())
        return false;
    const QString &type = table->getDialogType();
    if (type == aui::val::DisplayArray)
        return true;
    if (table->getCurrentColumn() == context.column())
        return true;
    if (type == aui::val::Construct)
        return false;
    // A noEntry column counts as active when its row is current, even though the current column is
    // a different one.
    const NodePointer column = table->columnNode(context.column());
    return column && column->getNoEntry();
}

QAbstractItemDelegate *TablePrivateTableView::itemDelegateForColumn(int column) const
{
    return m_tableView ? m_tableView->itemDelegateForColumn(column) : nullptr;
}

void TablePrivateTableView::setItemDelegate(QAbstractItemDelegate *delegate)
{
    if (m_tableView)
        m_tableView->setItemDelegate(delegate);
}

void TablePrivateTableView::setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate)
{
    if (m_tableView)
        m_tableView->setItemDelegateForColumn(column, delegate);
}

void TablePrivateTableView::setVerticalScrollBar()
{
    // Qt deletes the bar the view had before and makes the view the parent of the new one. From
    // then on the bar goes with the view, and the guarded pointer turns null.
    if (m_tableView && ownScrollBar)
        m_tableView->setVerticalScrollBar(ownScrollBar);
}

void TablePrivateTableView::setHorizontalHeader()
{
    // The table view takes ownership of the header in the same way, so header also becomes null
    // when the view is destroyed.
    if (m_tableView && header)
        m_tableView->setHorizontalHeader(header);
}

void TablePrivateTableView::setUpHeader(QHeaderView *own, const QString &name)
{
    // A null header skips these settings but is still handed on to the base class.
    if (own) {
        own->setHighlightSections(false);
        own->setSectionsMovable(true);
    }
    TablePrivateItemView::setUpHeader(own, name);
}

int TablePrivateTableView::columnViewportPosition(int column) const
{
    // Without a view the answer is -1, whereas the width and height queries answer 0.
    return m_tableView ? m_tableView->columnViewportPosition(column) : -1;
}
