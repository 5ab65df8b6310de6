// The tree strategy: a Table with a TreeInfo shown as a WTreeView over a
// WTreeModel, whose first column carries the tree. It maps between the
// tree's visible rows and the program rows the runtime knows.
#pragma once

#include "view/tables/tableprivateitemview.h"
#include "view/widget/wtreeview.h"

#include <QPointer>

class WTreeModel;

class TablePrivateTreeView : public TablePrivateItemView
{
public:
    explicit TablePrivateTreeView(const NodePointer &node);
    ~TablePrivateTreeView() override;

    int viewKind() const override { return 1; }
    bool isTree() const override { return true; }
    QWidget *widget() const override;
    QWidget *viewport() const override;
    void setCurrentRow(int row) override;
    int currentViewRow() const override;
    int currentViewRowAgain() const override { return currentViewRow(); }
    int currentPageRow() const override;
    void updateRow(int row) override;
    void setOffset(int offset) override;
    QWidget *currentEditorWidget() const override;
    int currentColumn() const override { return 0; }
    int rowHeight() const override;
    int rowHeightAt(int) const override { return rowHeight(); }
    void setMinimumRowHeight(int height) override;
    int columnWidth(int column) const override;
    void setColumnWidth(int column, int width) override;
    void setColumnHidden(int column, bool hidden) override;
    bool isColumnHidden(int column) const override;
    void resizeColumnToContents(int column) override;
    void clearSelection() override;
    int frameWidth() const override;
    void setSelectionMode(int mode) override;
    void refreshView() override;
    void setRowSelected(int row, bool selected) override;
    void clearCurrent() override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool isCurrentCellActive() const override;
    QAbstractItemDelegate *itemDelegateForColumn(int column) const override;
    void setItemDelegate(QAbstractItemDelegate *delegate) override;
    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate) override;
    void setVerticalScrollBar() override;
    void setHorizontalHeader() override;
    int horizontalScrollBarHeight() const override;
    void setUpHeader(QHeaderView *header, const QString &name) override;
    int columnViewportPosition(int column) const override;
    void copyVisibleColumn(int column) override;
    void copyVisibleTable() override;

    WTreeView *treeView() const { return m_treeView.data(); }
    WTreeModel *treeModel() const;
    // The texts "Copy Visible Column" and "Copy Visible Tree" put on the
    // clipboard.
    QString visibleColumnText(int column) const;
    QString visibleTreeText() const;

protected:
    QWidget *createView(QWidget *parent) override;

private:
    // The program rows the copy entries take: the offset and the count.
    std::pair<int, int> visibleRows() const;
    QString treeRowText(const QModelIndex &index) const;

    NodePointer m_treeInfo;
    QPointer<WTreeView> m_treeView;
};
