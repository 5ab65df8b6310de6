// View class of the "TopMenu" element: its groups as menus of the menu bar of
// its own window, or of every window for a top menu of the UserInterface.
#pragma once

#include "view/aui/auitopmenu.h"

#include <QChar>
#include <QHash>
#include <QPointer>

class QMenuBar;
class QSvgRenderer;

class NTopMenu : public AuiTopMenu
{
    Q_OBJECT

public:
    NTopMenu(View *view, const NodePointer &parent, int id);
    ~NTopMenu() override;

    void removing() override;
    void releaseView() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;

    void createWindowMenuBar(const NodePointer &window);
    void releaseWindowMenu(const NodePointer &window);
    void assignMnemonic(const NodePointer &child);
    void releaseMnemonic(const NodePointer &child);
    QMenuBar *menuBarOf(const NodePointer &window) const;
    QHash<QChar, NodePointer> &mnemonics() { return m_Mnemonics; }

    // A window's own top menu: the TopMenu created last in the window itself
    // or in one of its Forms.
    static NTopMenu *ownTopMenuOf(const NodePointer &window);
    // Render pass: the windows queued for their own top menu get it built.
    static void installOwnTopMenus(View *view);

    // The shared letter rule of the top menus: a child's "_Text" gets "&" in
    // front of the first free, non-blank letter of the table, or keeps its
    // own "&"; the letter is entered for the child.
    static void assignMnemonicIn(QHash<QChar, NodePointer> &table, const NodePointer &child);
    static void releaseMnemonicIn(QHash<QChar, NodePointer> &table, const NodePointer &child);

public slots:
    void aboutToHide();
    void highlighted(int id);
    void clicked(int id);
    void TopMenuCommandHovered();
    void TopMenuCommandActionPerformed();

private:
    QHash<QChar, NodePointer> m_Mnemonics;
    QHash<NodePointer, QPointer<QMenuBar>> m_MenuBarByWindow;
    // Creation order, to tell a window's latest TopMenu.
    quint64 m_Serial = 0;
};

// The SVG of a menu entry as a pixmap: 16 x 16 for an image-font glyph, else
// the SVG's own size (start menus and top menus).
QPixmap renderMenuSvgIcon(QSvgRenderer *renderer, Node::pixmapType type);
