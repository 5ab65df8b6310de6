/*
 * Cuts a table view down to one bare column and answers size, comment and password questions from
 * the node and its decoration. createWidget leads straight to createView, which fills in the
 * model, view, delegate, scroll bar and header that the inherited methods later work on. Preferred
 * sizes are worked out on first request and kept in cached fields, where -1 means not yet known.
 * The row, cell and editor methods pass their arguments on to the view and do nothing while there
 * is none.
 */
#include "view/tables/tableprivatematrix.h"

#include "view/core/view.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wheaderview.h"
#include "view/widget/witemdelegate.h"
#include "view/widget/wmatrix.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"

#include <QHeaderView>

TablePrivateMatrix::TablePrivateMatrix(const NodePointer &owner)
    : TablePrivateTableView(owner)
{}

QWidget *TablePrivateMatrix::createWidget(QWidget *parent)
{
    // Only the view: scroll bar and header are made by createView.
    return createView(parent);
}

QWidget *TablePrivateMatrix::createView(QWidget *parent)
{
    const QString name = node() ? node()->qaObjectName() : QString();
    auto *own = new WTableModel(nullptr, this, name);
    setModel(own);
    // The single column is added before the view is built, so column 0 already exists when the
    // view is set up.
    own->addColumn(QString());
    m_tableView = new WMatrix(parent, this, name);
    WTableView *view = m_tableView;
    view->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    view->QTableView::verticalScrollBar()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->hide();
    view->QTableView::setDragEnabled(false);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->viewport()->setAcceptDrops(false);
    view->setAcceptDrops(false);
    view->setDropIndicatorShown(false);
    view->installSelectionModel();
    itemViewPart = view;
    // setItemDelegate reaches the view through m_tableView and does nothing while that is null, so
    // the view must be stored first.
    setItemDelegate(new WLineEditDelegate(this, 0));
    createOwnScrollBar(view, name);
    ownScrollBar->hide();
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header = new WHeaderView(view, node(), NodePointer(), nullptr);
    // A widget hidden explicitly stays hidden when its parent is shown, so the header does not
    // appear along with the view.
    header->hide();
    // Takes no argument but reads m_tableView and header, and skips the work if either is null, so
    // both are assigned before this call.
    setHorizontalHeader();
    return view;
}

const Node *TablePrivateMatrix::decorationNode() const
{
    // The result is a borrowed pointer, null when the node is of another class or has no
    // decoration; callers then answer false or an empty string.
    const auto *container = dynamic_cast<const ValueContainerNode *>(node().get());
    return container ? container->decoration().get() : nullptr;
}

int TablePrivateMatrix::fittingRowCount() const
{
    const int row = rowHeight();
    // Whole rows count: a viewport of 105 pixels with rows of 20 gives 5. The test on the row
    // height also prevents a division by zero.
    return row > 0 ? viewportHeight() / row : 0;
}

int TablePrivateMatrix::preferredWidth()
{
    if (cachedPreferredWidth == -1) {
        auto *container = dynamic_cast<ValueContainerNode *>(node().get());
        // The cell size must be brought up to date before cellWidth is read. A result of 0 is
        // cached as well, since -1 alone triggers the computation.
        if (container)
            container->updateCellSize();
        cachedPreferredWidth = container ? std::max(0, container->cellWidth()) : 0;
    }
    return cachedPreferredWidth;
}

int TablePrivateMatrix::preferredHeight()
{
    if (cachedPreferredHeight == -1) {
        auto *container = dynamic_cast<ValueContainerNode *>(node().get());
        // The tallest of three heights wins, with 10 pixels as the floor. With a cell height of
        // 18, a view row height of 22, a page size of 5 and a frame of 1, the result is 22 * 5 + 2
        // = 112.
        const int row = std::max({10, container ? container->cellHeight() : 0, rowHeight()});
        // The product is formed in 64 bits so that a large page size cannot overflow int before
        // the cap to Qt's largest widget size.
        const qint64 height =
            qint64(row) * std::max(0, node() ? node()->getPageSize() : 0) + 2 * frameWidth();
        cachedPreferredHeight = int(std::min<qint64>(height, QWIDGETSIZE_MAX));
    }
    return cachedPreferredHeight;
}

bool TablePrivateMatrix::hasComment() const
{
    const Node *d = decorationNode();
    return d && d->hasComment() && d->isSetComment();
}

QString TablePrivateMatrix::comment() const
{
    const Node *d = decorationNode();
    return d ? d->getComment() : QString();
}

bool TablePrivateMatrix::isPasswordColumn(int) const
{
    const Node *d = decorationNode();
    return d && d->hasIsPassword() && d->isSetIsPassword() && d->getIsPassword();
}

bool TablePrivateMatrix::isCurrentCellActive() const
{
    const QModelIndex context = contextIndex();
    // Rows alone are compared, because the view has a single column.
    if (!context.isValid() || !node() || node()->getCurrentRow() != context.row())
        return false;
    // The pending-context-menu mark alone counts: no operation sets the
    // flag that was to come with it.
    return isViewCurrentNode() || node()->flags().contextMenuPending;
}

void TablePrivateMatrix::selectRow(int row)
{
    if (m_tableView)
        m_tableView->selectRow(row);
}

void TablePrivateMatrix::setCurrentCellMatrix(int row, int column)
{
    if (m_tableView)
        m_tableView->showCellEditor(row, column);
}

void TablePrivateMatrix::setEditorCell(int row, int column)
{
    if (m_tableView)
        m_tableView->setCellEditorCell(row, column);
}

void TablePrivateMatrix::closeCellEditor()
{
    if (m_tableView)
        m_tableView->hideCellEditor();
}

bool TablePrivateMatrix::selectionModeIsNone() const
{
    // Having no view counts as having no selection, so the answer is then true.
    return !m_tableView || m_tableView->selectionMode() == QAbstractItemView::NoSelection;
}

bool TablePrivateMatrix::hasOwnCellDelegate() const
{
    // A delegate set for column 0 takes precedence over the view-wide one. The cast also accepts
    // subclasses of WLineEditDelegate, so those do not count as the decoration's own; with the
    // delegate createView installs, the answer is false.
    const QAbstractItemDelegate *delegate = itemDelegateForColumn(0);
    if (!delegate && m_tableView)
        delegate = m_tableView->itemDelegate();
    return delegate && !qobject_cast<const WLineEditDelegate *>(delegate);
}
