#include "view/tableprivatetableview.h"

#include "view/ntable.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wtablemodel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

// The view widget: it draws the model and hands clicks, keys and wheel
// turns on; it never scrolls or moves its current row by itself.
class TableViewWidget : public QTableView
{
public:
    TableViewWidget(TablePrivateTableView *strategy, QWidget *parent)
        : QTableView(parent)
        , m_strategy(strategy)
    {}

    // The view follows the scroll bar's value: its first row is the offset.
    void followScrollBar()
    {
        // A non-zero step makes the view read the bar; it scrolls by what
        // really changed.
        scrollContentsBy(0, 1);
    }

    void scrollTo(const QModelIndex &, ScrollHint) override {}

    QSize sizeHint() const override
    {
        if (!m_strategy)
            return QTableView::sizeHint();
        return QSize(m_strategy->preferredWidth(), m_strategy->preferredHeight());
    }

    QSize minimumSizeHint() const override
    {
        return m_strategy ? m_strategy->minimumSize() : QTableView::minimumSizeHint();
    }

    void forget() { m_strategy = nullptr; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The table node's filter moves rows through the runtime; the view
        // has no navigation of its own.
        event->ignore();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        setFocus(Qt::MouseFocusReason);
        const QModelIndex index = indexAt(event->position().toPoint());
        if (m_strategy && index.isValid())
            m_strategy->cellPressed(index, *event);
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    TablePrivateTableView *m_strategy;
};

TablePrivateTableView::TablePrivateTableView(const NodePointer &node)
    : TablePrivate(node)
{}

TablePrivateTableView::~TablePrivateTableView()
{
    if (m_view) {
        m_view->forget();
        m_view->setModel(nullptr);
    }
}

QWidget *TablePrivateTableView::createView(QWidget *parent)
{
    const QString name = node() ? node()->qaObjectName() : QString();
    // No Qt parent: the strategy deletes the model, and a parent widget
    // that went first must not take it along.
    auto *model = new WTableModel(nullptr, this, name);
    setModel(model);
    m_view = new TableViewWidget(this, parent);
    m_view->setObjectName(name);
    m_view->setModel(model);
    m_view->setAutoScroll(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->horizontalHeader()->setObjectName(name + QLatin1String("_HHEADER"));
    m_view->verticalHeader()->setObjectName(name + QLatin1String("_VHEADER"));
    m_view->viewport()->setObjectName(name + QLatin1String("_VIEWPORT"));
    m_view->horizontalScrollBar()->setObjectName(name + QLatin1String("_HSCROLL"));
    // The bar's value is the table's offset: a move asks the runtime and
    // the view follows the answer, not the bar.
    m_scrollBar = new WScrollBar(Qt::Vertical, m_view);
    m_scrollBar->setObjectName(name + QLatin1String("_ScrollBar"));
    m_view->setVerticalScrollBar(m_scrollBar);
    QObject::disconnect(m_scrollBar, nullptr, m_view, nullptr);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m_view;
}

QTableView *TablePrivateTableView::tableView() const
{
    return m_view.data();
}

QWidget *TablePrivateTableView::widget() const
{
    return m_view.data();
}

QWidget *TablePrivateTableView::viewport() const
{
    return m_view ? m_view->viewport() : nullptr;
}

int TablePrivateTableView::fittingRowCount() const
{
    const int row = rowHeight();
    return m_view && row > 0 ? m_view->viewport()->height() / row : 0;
}

void TablePrivateTableView::setCurrentRow(int row)
{
    m_currentRow = row;
    QItemSelectionModel *selection = selectionModel();
    if (!m_view || !selection || !model())
        return;
    if (row < 0 || row >= model()->rowCount()) {
        selection->clearCurrentIndex();
        selection->clearSelection();
        return;
    }
    const int column = std::max(0, selection->currentIndex().column());
    const QItemSelectionModel::SelectionFlags command =
        m_view->selectionMode() == QAbstractItemView::NoSelection
            ? QItemSelectionModel::NoUpdate
            : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selection->setCurrentIndex(model()->index(row, column), command);
}

int TablePrivateTableView::currentViewRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : m_currentRow;
}

int TablePrivateTableView::currentPageRow() const
{
    const Node *table = node().get();
    return std::max(-1, currentViewRow() - (table ? table->getOffset() : 0));
}

void TablePrivateTableView::setScrollMaximum(int maximum)
{
    if (!m_scrollBar)
        return;
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setOwnerUpdating(true);
    m_scrollBar->setRange(0, std::max(0, maximum));
    m_scrollBar->setOwnerUpdating(false);
}

void TablePrivateTableView::setScrollPageStep(int step)
{
    if (!m_scrollBar)
        return;
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setOwnerUpdating(true);
    m_scrollBar->setPageStep(std::max(1, step));
    m_scrollBar->setOwnerUpdating(false);
}

void TablePrivateTableView::setScrollValue(int value)
{
    if (!m_scrollBar)
        return;
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setOwnerUpdating(true);
    if (value > m_scrollBar->maximum())
        m_scrollBar->setMaximum(value);
    m_scrollBar->setValue(value);
    m_scrollBar->setOwnerUpdating(false);
}

void TablePrivateTableView::setOffset(int offset)
{
    setScrollValue(std::max(0, offset));
    if (m_view)
        m_view->followScrollBar();
}

void TablePrivateTableView::updateRow(int row)
{
    if (!m_view || !model() || row < 0 || row >= model()->rowCount())
        return;
    const QRect first = m_view->visualRect(model()->index(row, 0));
    m_view->viewport()->update(QRect(0, first.top(), m_view->viewport()->width(), first.height()));
}

int TablePrivateTableView::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

int TablePrivateTableView::extraWidth() const
{
    return 2 * frameWidth() + verticalScrollBarWidth();
}

int TablePrivateTableView::extraHeight() const
{
    const QHeaderView *header = headerView();
    const int headerHeight = header && !header->isHidden() ? header->sizeHint().height() : 0;
    return 2 * frameWidth() + headerHeight;
}

void TablePrivateTableView::setMinimumRowHeight(int height)
{
    if (!m_view)
        return;
    QHeaderView *rows = m_view->verticalHeader();
    if (height > rows->defaultSectionSize())
        rows->setDefaultSectionSize(height);
}

int TablePrivateTableView::columnWidth(int column) const
{
    return m_view ? m_view->columnWidth(column) : 0;
}

int TablePrivateTableView::rowHeight() const
{
    return m_view ? m_view->verticalHeader()->defaultSectionSize() : 0;
}

void TablePrivateTableView::setCurrentCell(int row, int column)
{
    m_cellRow = row;
    m_cellColumn = column;
}

void TablePrivateTableView::applyCurrentCell()
{
    syncCurrentIndex();
}

void TablePrivateTableView::syncCurrentIndex()
{
    QItemSelectionModel *selection = selectionModel();
    if (!selection || !model() || m_cellRow < 0 || m_cellColumn < 0)
        return;
    const QModelIndex cell = model()->index(m_cellRow, m_cellColumn);
    if (cell.isValid() && selection->currentIndex() != cell)
        selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

void TablePrivateTableView::setShowGrid(bool on)
{
    if (m_view)
        m_view->setShowGrid(on);
}

bool TablePrivateTableView::showGrid() const
{
    return m_view && m_view->showGrid();
}

void TablePrivateTableView::setSelectionMode(int mode)
{
    if (m_view)
        m_view->setSelectionMode(QAbstractItemView::SelectionMode(mode));
}

void TablePrivateTableView::clearSelection()
{
    if (QItemSelectionModel *selection = selectionModel())
        selection->clearSelection();
}

void TablePrivateTableView::refreshView()
{
    if (m_view)
        m_view->viewport()->update();
}

QModelIndex TablePrivateTableView::currentIndex() const
{
    return m_view ? m_view->currentIndex() : QModelIndex();
}

QRect TablePrivateTableView::visualRect(const QModelIndex &index) const
{
    return m_view ? m_view->visualRect(index) : QRect();
}

void TablePrivateTableView::setRowSelected(int row, bool selected)
{
    QItemSelectionModel *selection = selectionModel();
    if (!selection || !model() || row < 0 || row >= model()->rowCount() ||
        model()->columnCount() == 0)
        return;
    const QItemSelection rowRange(model()->index(row, 0),
                                  model()->index(row, model()->columnCount() - 1));
    selection->select(rowRange,
                      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TablePrivateTableView::setColumnWidth(int column, int width)
{
    if (m_view && width > 0)
        m_view->setColumnWidth(column, width);
}

void TablePrivateTableView::setColumnHidden(int column, bool hidden)
{
    if (m_view)
        m_view->setColumnHidden(column, hidden);
}

bool TablePrivateTableView::isColumnHidden(int column) const
{
    return m_view && m_view->isColumnHidden(column);
}

void TablePrivateTableView::resizeColumnToContents(int column)
{
    if (m_view)
        m_view->resizeColumnToContents(column);
}

void TablePrivateTableView::clearCurrent()
{
    m_cellRow = -1;
    m_cellColumn = -1;
}

int TablePrivateTableView::verticalScrollBarWidth() const
{
    return m_scrollBar ? m_scrollBar->sizeHint().width() : 0;
}

int TablePrivateTableView::frameWidth() const
{
    return m_view ? m_view->frameWidth() : 0;
}

int TablePrivateTableView::rowHeightAt(int row) const
{
    return m_view ? m_view->rowHeight(row) : 0;
}

QScrollBar *TablePrivateTableView::scrollBar() const
{
    return m_scrollBar.data();
}

QItemSelectionModel *TablePrivateTableView::selectionModel() const
{
    return m_view ? m_view->selectionModel() : nullptr;
}

int TablePrivateTableView::horizontalScrollBarHeight() const
{
    return m_view ? m_view->horizontalScrollBar()->sizeHint().height() : 0;
}

QList<QWidget *> TablePrivateTableView::widgets() const
{
    QList<QWidget *> list;
    if (!m_view)
        return list;
    list << m_view.data() << m_view->viewport() << m_view->horizontalHeader();
    if (m_scrollBar)
        list << m_scrollBar.data();
    return list;
}

QHeaderView *TablePrivateTableView::headerView() const
{
    return m_view ? m_view->horizontalHeader() : nullptr;
}

bool TablePrivateTableView::isOwnHeader(QObject *object) const
{
    return m_view && object && object == m_view->horizontalHeader();
}

void TablePrivateTableView::cellPressed(const QModelIndex &index, const QMouseEvent &press)
{
    auto *table = dynamic_cast<NTable *>(node().get());
    if (!table)
        return;
    // Kept for the time of the call: its buttons and modifiers decide a row
    // selection.
    m_pendingMouseEvent.reset(press.clone());
    const NodePointer keep(node());
    table->setCurrentCellFromView(index.row() - table->getOffset(), index.column(), -1);
    m_pendingMouseEvent.reset();
}
