// The model of a tree table: the rows are the TreeItem nodes under the
// table's TreeInfo, nested as the runtime nests them; an index carries the
// TreeItem's id. Children the runtime has not sent yet stand as one
// placeholder row, so that the view draws an expand arrow.
#pragma once

#include "view/widget/wtablemodel.h"

#include <QPointer>

class NTable;
class NTreeItem;
class WTreeView;

// The cell of one column of a tree row; owned by its TreeItem node.
class WTreeItem : public WTableItem
{
    Q_OBJECT

public:
    WTreeItem(TablePrivate *strategy, int row, int column);
    ~WTreeItem() override;

    bool notifyChanged() override;
    void setTreeItemNode(const NodePointer &item) override { setTreeItem(item); }
    int treeItemId() const override;
    void setValueNode(const NodePointer &value) override { setValue(value); }
    int valueId() const override;
    int treeExpanded() const override { return isExpanded(); }

    void setTreeItem(const NodePointer &item);
    void setValue(const NodePointer &value);
    const NodePointer &value() const { return m_value; }
    // 1 or 0 as the tree view shows the row; -1 when it cannot tell.
    int isExpanded() const;

private:
    NodePointer m_value;
    // Not a counted reference: the TreeItem owns this cell.
    QPointer<Node> m_treeItem;
};

class WTreeModel : public WTableModel
{
    Q_OBJECT

public:
    enum TreeFlag : quint8 {
        resyncNeeded = 0x01,
        rowsRemapped = 0x02,
    };
    // The internal id of a placeholder row carries this bit and the id of
    // the TreeItem it stands under, so that it reports that item as parent.
    static constexpr quintptr PlaceholderBit = quintptr(1) << 30 << 30;
    static bool isPlaceholderId(quintptr id) { return (id & PlaceholderBit) != 0; }

    WTreeModel(QObject *parent, TablePrivate *strategy, const QString &name);
    ~WTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    // Every row has the table's columns; only column 0 has children.
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex indexForRow(int row, int column) const override;
    QModelIndex indexForItemRow(int row, int column) const override;
    void addRows(int) override {}
    void removeLastRows(int) override {}
    void setRowCount(int) override {}
    void updateBufferWindow() override {}
    WTableItem *item(const QModelIndex &index) const override;
    WTableItem *item(int row, int column) const override;
    void refreshBufferedRows() override;
    NodePointer valueNode(const QModelIndex &index, bool skipHidden) const override;
    int rowOf(const QModelIndex &index) const override;
    // While a rebuild refreshes its rows, the cells' changes are gathered
    // and told at its end, as ranges of sibling rows.
    void updateIndex(const QModelIndex &index) override;
    virtual void scheduleRebuild();

    NodePointer treeItemForRow(int programRow) const;
    NodePointer treeItemNode(const QModelIndex &index) const;
    int programRowOf(const QModelIndex &index) const;
    QModelIndex parentIndex(const NodePointer &treeItem) const;
    // The index of a TreeItem in column 0, whatever its parent.
    QModelIndex itemIndex(const NodePointer &treeItem) const;
    void setItemRow(const NodePointer &treeItem, int oldRow, int newRow);
    bool beginInsertTreeItem(const NodePointer &treeItem, bool notify, int position);
    void endInsertTreeItem();
    // The item is in its parent's list, its insertion not begun yet.
    void hideUntilInserted(Node *treeItem) { m_hidden = treeItem; }
    bool beginRemoveTreeItem(const NodePointer &treeItem, bool notify);
    void endRemoveTreeItem();
    // Begins the removal of count sibling rows from first's on as one range;
    // false (nothing begun) when they must leave one by one. While it runs,
    // the items' own removals begin nothing.
    bool beginRemoveTreeItems(const NodePointer &first, int count);
    void endRemoveTreeItems();
    void showPlaceholder(const NodePointer &treeItem, const QModelIndex &index);
    void hidePlaceholder(const NodePointer &treeItem, const QModelIndex &index);
    void rebuild();
    // The TreeInfo reset after its first filling, or its leaving.
    void resetTree(const NodePointer &rootInfo);
    bool isRebuildPending() const { return m_rebuildTimer != 0; }
    // Runs a pending rebuild now; false when none was pending.
    bool runPendingRebuild();

    const NodePointer &rootInfo() const { return m_rootInfo; }
    int treeRowHeight() const { return m_rowHeight; }
    void raiseRowHeight(int height) { m_rowHeight = std::max(m_rowHeight, height); }
    bool testTreeFlag(TreeFlag flag) const { return (m_treeFlags & flag) != 0; }
    int rebuildCount() const { return m_rebuildCount; }

    // Rows of the buffer beyond this are not registered: a runtime row must
    // not make the client allocate without end.
    static constexpr int MaxTreeRows = MaxBufferRows;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    NTreeItem *treeItemOf(quintptr id) const;
    Node *nodeOf(quintptr id) const;
    WTreeView *treeView() const;
    int tableOffset() const;
    // The children of a node the model shows: a TreeItem whose insertion
    // is not begun yet is not among them.
    int shownChildCount(const Node *node) const;
    // The shown child at a row, and the row of a shown child.
    Node *shownChildAt(const Node *node, int row) const;
    int shownPosition(const Node *item) const;
    // The position of the hidden item under node; -1 when none is there.
    int hiddenPosition(const Node *node) const;
    void endPendingChange();
    // Tells the gathered changes: each run of sibling rows with the same
    // changed columns as one range, in the order they were first told.
    void tellGatheredChanges();
    void setTreeFlag(TreeFlag flag, bool on)
    {
        m_treeFlags = on ? quint8(m_treeFlags | flag) : quint8(m_treeFlags & ~flag);
    }

    QList<NodePointer> m_treeItems;
    // The one TreeItem that is in its parent's list but not among the
    // model's rows: its insertion is not begun yet, or its removal is.
    QPointer<Node> m_hidden;
    // 1 while a row insertion, 2 while a row removal is begun and not ended.
    int m_pendingChange = 0;
    // Set between beginRemoveTreeItems and endRemoveTreeItems.
    bool m_rangeRemoval = false;
    NodePointer m_tableNode;
    // The same node as a table, cast once: it never changes.
    NTable *m_table = nullptr;
    NodePointer m_rootInfo;
    int m_rebuildTimer = 0;
    int m_rowHeight = 0;
    int m_rebuildCount = 0;
    // A gathered cell and its row's parent, taken while the row is at hand.
    struct Gathered
    {
        QModelIndex index;
        const Node *parent = nullptr;
    };
    QList<Gathered> m_gathered;
    bool m_gathering = false;
    quint8 m_treeFlags = 0;
};
