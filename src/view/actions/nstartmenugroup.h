// View class of the "StartMenuGroup" element: a submenu of the start menu,
// with an item in the pop-up tree, a menu in each menu host and an item in
// each dock tree.
#pragma once

#include "view/aui/auistartmenugroup.h"

#include <QAction>
#include <QChar>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTreeWidgetItem>

class QIcon;
class QMenu;
class QMenuBar;
class WStartMenuTree;

class NStartMenuGroup : public AuiStartMenuGroup
{
public:
    NStartMenuGroup(View *view, const NodePointer &parent, int id);
    ~NStartMenuGroup() override;

    void removing() override;
    void setDefaultAttributes() override;
    void childCreated(const NodePointer &child) override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void createView() override;
    void afterChildrenBuilt() override;

    void createMenuBarMenu(const NodePointer &window, QMenuBar *menuBar);
    void createSubMenu(const NodePointer &window, QAction *parentAction);
    void populateMenu(const NodePointer &window, QAction *action);
    void releaseWindowMenu(const NodePointer &window);
    void createTreeItems(const NodePointer &window, WStartMenuTree *tree);
    void createChildTreeItems(const NodePointer &window, QTreeWidgetItem *item);
    void releaseTreeItems(const NodePointer &window);
    // Drops the window's tree items of the group and everything in it
    // without deleting them: they go with the tree or the parent item.
    void forgetTreeItems(const NodePointer &window);
    void addChildGroupToWindows(const NodePointer &group);
    void addCommandToWindows(const NodePointer &command);
    void releaseMnemonic(const NodePointer &child);
    QString qaAttributeValue(const NodePointer &window, const QString &name) const;

    QTreeWidgetItem *popupItem() const { return m_PopupItem; }
    QAction *actionOf(const NodePointer &window) const;
    // The group's menu in a window's menu bar; null where it is a tree item.
    QMenu *menuOf(const NodePointer &window) const;
    // The menu made last, in any window; null when none is left.
    QMenu *lastMenu() const { return m_LastMenu.data(); }
    QTreeWidgetItem *treeItemOf(const NodePointer &window) const
    {
        return m_TreeItemByWindow.value(window);
    }
    QHash<QChar, NodePointer> &mnemonics() { return m_Mnemonics; }

private:
    // hidden and disabled again; the image too for a new menu or tree entry.
    void reapply(bool withImage = false);
    void setTreeItem(const NodePointer &window, QTreeWidgetItem *item);

    QTreeWidgetItem *m_PopupItem = nullptr;
    QHash<QChar, NodePointer> m_Mnemonics;
    QHash<NodePointer, QTreeWidgetItem *> m_TreeItemByWindow;
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
    QPointer<QMenu> m_LastMenu;
    QPixmap m_Pixmap;
};

// The mnemonic rules of the start menu: a top-level group never tries its
// last character and keeps its own letter; other entries are marked only
// while their "_Text" is empty.
void assignStartMenuMnemonic(QHash<QChar, NodePointer> &table, const NodePointer &entry,
                             bool topLevel);
void releaseStartMenuMnemonic(QHash<QChar, NodePointer> &table, const NodePointer &entry);

// Shows the icon on every copy of a start-menu entry: the menu actions, the
// pop-up tree's item and the dock trees' items.
template<typename Actions, typename TreeItems>
void setStartMenuEntryIcon(const QIcon &icon, const Actions &actions, QTreeWidgetItem *popupItem,
                           const TreeItems &treeItems)
{
    for (QAction *action : actions)
        if (action)
            action->setIcon(icon);
    if (popupItem)
        popupItem->setIcon(0, icon);
    for (QTreeWidgetItem *item : treeItems)
        item->setIcon(0, icon);
}
