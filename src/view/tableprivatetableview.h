// The plain table strategy: one table view over the model, with a vertical
// scroll bar of its own whose value is the table's offset. The view never
// moves its current row or its page on its own: clicks, keys and scrolls go
// to the table node, which asks the runtime, and the runtime's answer moves
// the view.
#pragma once

#include "view/tableprivate.h"

#include <QPointer>

#include <memory>

class QTableView;
class WScrollBar;
class TableViewWidget;

class TablePrivateTableView : public TablePrivate
{
public:
    explicit TablePrivateTableView(const NodePointer &node);
    ~TablePrivateTableView() override;

    int viewKind() const override { return 0; }
    int fittingRowCount() const override;
    QWidget *widget() const override;
    bool isItemView() const override { return true; }
    void setCurrentRow(int row) override;
    int currentViewRow() const override;
    void setScrollMaximum(int maximum) override;
    void setScrollPageStep(int step) override;
    void setScrollValue(int value) override;
    void setOffset(int offset) override;
    int currentPageRow() const override;
    void updateRow(int row) override;
    QWidget *viewport() const override;
    int currentColumn() const override;
    int extraWidth() const override;
    int extraHeight() const override;
    void setMinimumRowHeight(int height) override;
    int columnWidth(int column) const override;
    int rowHeight() const override;
    void setCurrentCell(int row, int column) override;
    void applyCurrentCell() override;
    void syncCurrentIndex() override;
    void setShowGrid(bool on) override;
    bool showGrid() const override;
    void setSelectionMode(int mode) override;
    void clearSelection() override;
    bool hasColumns() const override { return true; }
    void refreshView() override;
    QModelIndex currentIndex() const override;
    QRect visualRect(const QModelIndex &index) const override;
    void setRowSelected(int row, bool selected) override;
    void setColumnWidth(int column, int width) override;
    void setColumnHidden(int column, bool hidden) override;
    bool isColumnHidden(int column) const override;
    void resizeColumnToContents(int column) override;
    void clearCurrent() override;
    int verticalScrollBarWidth() const override;
    int frameWidth() const override;
    int rowHeightAt(int row) const override;
    QScrollBar *scrollBar() const override;
    QItemSelectionModel *selectionModel() const override;
    int horizontalScrollBarHeight() const override;
    QList<QWidget *> widgets() const override;
    QHeaderView *headerView() const override;
    bool isOwnHeader(QObject *object) const override;
    const QMouseEvent *pendingMouseEvent() const override { return m_pendingMouseEvent.get(); }

    QTableView *tableView() const;
    // The view was clicked: the node hears of the cell with the press kept
    // for the time of the call.
    void cellPressed(const QModelIndex &index, const QMouseEvent &press);

protected:
    QWidget *createView(QWidget *parent) override;

private:
    QPointer<TableViewWidget> m_view;
    QPointer<WScrollBar> m_scrollBar;
    std::unique_ptr<QMouseEvent> m_pendingMouseEvent;
    int m_currentRow = -1;
    int m_cellRow = -1;
    int m_cellColumn = -1;
};
