// View class of the "StartMenu" element: the application's menu of program
// commands as menus of a window's menu bar, as a dock tree at the left of a
// window, and as the pop-up tree window "STARTMENU".
#pragma once

#include "common/livepointer.h"
#include "view/aui/auistartmenu.h"

#include <QChar>
#include <QHash>
#include <QPointer>
#include <QSize>

class QLabel;
class QMenuBar;
class QTreeWidgetItem;
class WMainWindow;
class WStartMenuTree;

class NStartMenu : public AuiStartMenu
{
    Q_OBJECT

public:
    NStartMenu(View *view, const NodePointer &parent, int id);
    ~NStartMenu() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void childCreated(const NodePointer &child) override;
    void attributeChanged(const char *name, const QString &value) override;
    void takeFocus() override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void createView() override;

    void createWindowMenu(const NodePointer &window);
    void createWindowTree(const NodePointer &window);
    void releaseWindowMenu(const NodePointer &window);
    void releaseWindowTree(const NodePointer &window);
    void activateTree();
    bool treeHasFocus() const;
    void resetTreeMinimumSizes();
    void addGroupToWindows(const NodePointer &group);
    void forgetItem(QTreeWidgetItem *item);
    void fileItem(QTreeWidgetItem *item, const NodePointer &command);
    void releaseMnemonic(const NodePointer &group);

    // For the groups, the test player and tests.
    QHash<QChar, NodePointer> &mnemonics() { return m_Mnemonics; }
    WMainWindow *popupWindow() const;
    WStartMenuTree *popupTree() const;
    QMenuBar *menuBarOf(const NodePointer &window) const;
    WStartMenuTree *treeOf(const NodePointer &window) const;
    const QHash<QTreeWidgetItem *, NodePointer> &commandItems() const { return m_CommandByItem; }
    const QSize &popupSize() const { return m_PopupSize; }
    int pendingCommandId() const { return m_PendingCommandId; }
    int activationTimerId() const { return m_ActivationTimer; }
    bool isReleasing() const { return m_Releasing; }

public slots:
    void tree_double_clicked(QTreeWidgetItem *item, int column);
    void tree_item_selected(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void poptree_item_selected(QTreeWidgetItem *item, QTreeWidgetItem *previous);
    void itemActivated(int id);
    void highlighted(int id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Activates the tree's current item (a command that is not disabled).
    bool activateItem(QTreeWidgetItem *item);
    void closePopup();
    QString settingsHostKey(const NodePointer &window) const;

    QString m_SettingsKeyPrefix;
    QHash<QTreeWidgetItem *, NodePointer> m_CommandByItem;
    QHash<QChar, NodePointer> m_Mnemonics;
    LivePointer<WMainWindow> m_PopupWindow;
    QSize m_PopupSize{-1, -1};
    QPointer<QLabel> m_PopupCommentLabel;
    QHash<NodePointer, QPointer<QMenuBar>> m_MenuBarByWindow;
    QHash<NodePointer, QPointer<WStartMenuTree>> m_TreeByWindow;
    int m_ActivationTimer = 0;
    int m_MinimumSizeTimer = 0;
    int m_PendingCommandId = -1;
    // The command whose activation is pending, held so that a reused id
    // never sends another node.
    NodePointer m_PendingCommand;
    bool m_DefaultSizesForced = false;
    bool m_ClosePopupAfterActivation = false;
    bool m_Releasing = false;
};
