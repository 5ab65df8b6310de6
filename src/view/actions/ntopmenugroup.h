// View class of the "TopMenuGroup" element: one menu per window of its top
// menu, in the menu bar or in the menu of its parent group.
#pragma once

#include "view/aui/auitopmenugroup.h"

#include <QChar>
#include <QHash>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

class NTopMenuGroup : public AuiTopMenuGroup
{
public:
    NTopMenuGroup(View *view, const NodePointer &parent, int id);
    ~NTopMenuGroup() override;

    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void showWidget() override;
    void hideWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    virtual void populateMenu(const NodePointer &window, QAction *groupAction);

    void createMenuBarMenu(const NodePointer &window, QMenuBar *menuBar);
    void createSubMenu(const NodePointer &window, QAction *parentAction);
    void releaseWindowMenu(const NodePointer &window);
    void assignMnemonic(const NodePointer &child);
    void releaseMnemonic(const NodePointer &child);
    QAction *actionOf(const NodePointer &window) const;
    QMenu *menuOf(const NodePointer &window) const;
    QMenu *lastMenu() const;

private:
    void finishMenu(const NodePointer &window, QMenu *menu);

    QHash<QChar, NodePointer> m_Mnemonics;
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
    QPointer<QMenu> m_LastMenu;
};
