// View class of the "StartMenuCommand" element: a command of the start menu,
// an item in the pop-up tree, an entry in each menu host and an item in each
// dock tree; choosing it sends an ActionEvent for the node itself.
#pragma once

#include "view/aui/auistartmenucommand.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>

class QAction;
class QTreeWidgetItem;

class NStartMenuCommand : public AuiStartMenuCommand
{
    Q_OBJECT

public:
    NStartMenuCommand(View *view, const NodePointer &parent, int id);
    ~NStartMenuCommand() override;

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void createView() override;

    void createAction(const NodePointer &window, QAction *groupAction);
    void createTreeItem(const NodePointer &window, QTreeWidgetItem *groupItem);
    void releaseWindowMenu(const NodePointer &window);
    void releaseTreeItem(const NodePointer &window);
    QString qaAttributeValue(const NodePointer &window, const QString &name) const;

    QTreeWidgetItem *popupItem() const { return m_PopupItem; }
    QAction *actionOf(const NodePointer &window) const;
    QTreeWidgetItem *treeItemOf(const NodePointer &window) const
    {
        return m_TreeItemByWindow.value(window);
    }
    bool hasActionIn(const NodePointer &window) const { return m_ActionByWindow.contains(window); }

public slots:
    void actionPerformed();
    void hovered();

private:
    void reapply();

    QTreeWidgetItem *m_PopupItem = nullptr;
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
    QHash<NodePointer, QTreeWidgetItem *> m_TreeItemByWindow;
    QPixmap m_Pixmap;
};
