// The plain table strategy: a WTableView over the model, with the vertical
// scroll bar of the strategy whose value is the table's offset. The view
// never moves its current row or its page on its own: clicks, keys and
// scrolls go to the table node, which asks the runtime, and the runtime's
// answer moves the view.
#pragma once

#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtableview.h"

class TablePrivateTableView : public TablePrivateItemView
{
public:
    explicit TablePrivateTableView(const NodePointer &node);
    ~TablePrivateTableView() override;

    int viewKind() const override { return 0; }
    QWidget *widget() const override;
    void setCurrentRow(int row) override;
    int currentViewRow() const override;
    int currentViewRowAgain() const override { return currentViewRow(); }
    void setOffset(int offset) override;
    int currentPageRow() const override;
    void updateRow(int row) override;
    QWidget *viewport() const override;
    QWidget *currentEditorWidget() const override;
    int currentColumn() const override;
    void setMinimumRowHeight(int height) override;
    int columnWidth(int column) const override;
    int rowHeight() const override;
    void setCurrentCell(int row, int column) override;
    void applyCurrentCell() override;
    void syncCurrentIndex() override;
    void setShowGrid(bool on) override;
    bool showGrid() const override;
    void setSelectionMode(int mode) override;
    void closeCurrentEditor() override;
    void clearSelection() override;
    void refreshView() override;
    void setRowSelected(int row, bool selected) override;
    void setColumnWidth(int column, int width) override;
    void setColumnHidden(int column, bool hidden) override;
    bool isColumnHidden(int column) const override;
    void resizeColumnToContents(int column) override;
    void clearCurrent() override;
    int frameWidth() const override;
    int rowHeightAt(int row) const override;
    int horizontalScrollBarHeight() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool isCurrentCellActive() const override;
    QAbstractItemDelegate *itemDelegateForColumn(int column) const override;
    void setItemDelegate(QAbstractItemDelegate *delegate) override;
    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate) override;
    void setVerticalScrollBar() override;
    void setHorizontalHeader() override;
    void setUpHeader(QHeaderView *header, const QString &name) override;
    int columnViewportPosition(int column) const override;

    WTableView *tableView() const { return m_tableView.data(); }

protected:
    QWidget *createView(QWidget *parent) override;
    QPointer<WTableView> m_tableView;
};
