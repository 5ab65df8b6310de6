// View class of the "TreeItem" element: one row of a tree table, at its
// buffer position "row", nested under its parent item. It announces its row
// to the tree model when it arrives and leaves, shows an expander while its
// children are not sent, and keeps one model cell per column.
#pragma once

#include "view/aui/auitreeitem.h"

#include <QList>

class WTreeItem;
class WTreeModel;

class NTreeItem : public AuiTreeItem
{
public:
    enum ItemFlag : quint16 {
        removingItem = 0x001,
        removalBegun = 0x002,
        rebuild = 0x004,
        fullRebuild = 0x008,
        beingAppended = 0x010,
        insertionBegun = 0x020,
        placeholder = 0x040,
        stateChanged = 0x080,
        // Not among the model's rows until its insertion is begun.
        unannounced = 0x100,
        modelRowPending = 0x200,
        previousExpanded = 0x400,
        previousHasChildren = 0x800,
    };

    NTreeItem(View *view, const NodePointer &parent, int id);
    ~NTreeItem() override;

    void removing() override;
    // The remove orders ids[first..] of one order set follow each other:
    // removes this item, ids[first], with the following siblings the next
    // ids name, and answers how many ids it took (at least 1).
    int removeWithFollowing(const QList<int> &ids, int first);
    void releaseView() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    void createView() override;
    void creationDone() override;

    // The cell of a column, the cells made on first use; null without model.
    WTreeItem *insertModelItems(int column, int count);
    NodePointer childNodeAt(int column) const;
    // The same, uncounted: for the model's questions per row.
    Node *cellValueAt(int column) const;
    void buildModelItems(bool force);

    bool testItemFlag(ItemFlag flag) const { return (m_itemFlags & flag) != 0; }
    void setItemFlag(ItemFlag flag, bool on)
    {
        m_itemFlags = on ? quint16(m_itemFlags | flag) : quint16(m_itemFlags & ~flag);
    }
    int modelItemCount() const { return int(m_modelItems.size()); }
    // The tree model of the table that holds this item's TreeInfo.
    WTreeModel *treeModel() const;

private:
    void announceRow(int position);
    void deleteModelItems();
    bool parentIsFlagged(ItemFlag flag) const;

    NodePointer m_table;
    QList<WTreeItem *> m_modelItems;
    quint16 m_itemFlags = beingAppended;
};
