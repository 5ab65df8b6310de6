// View class of the "MenuAction" element: one choice of a Menu, shown as a
// button of the menu window or of a panel, as an entry of a pop-up menu or
// as a button of a message box (the last two built by the menu).
#pragma once

#include "view/aui/auimenuaction.h"

#include <QAction>
#include <QPointer>

class NMenu;

class NMenuAction : public AuiMenuAction
{
public:
    NMenuAction(View *view, const NodePointer &parent, int id);
    ~NMenuAction() override;
    // Never drawn in the traditional mode's fixed-pitch font.
    bool isCompatRendered() const override { return false; }

    // The button stands in the window's Dialog panel (a hot key docked apart
    // from the ring menu).
    bool isInActionPanel() const { return m_InActionPanel; }
    NMenu *menu() const;
    QString menuStyle() const;
    // The label with an "&" before its first letter, unless it has one or
    // ALT and that letter is another active action's key.
    QString withMnemonic(const QString &label);
    void setPopupAction(QAction *entry) { m_PopupAction = entry; }
    QAction *popupAction() const { return m_PopupAction.data(); }
    void restoreFocus();
    void onButtonEnabledChange(QWidget *button);

    // ActionNode
    ActionFrame *actionPanel() override;
    void createActionView() override;
    void releaseActionView() override;
    void clicked() override;
    bool perform() override;
    void setImage(QSvgRenderer *renderer, const QString &imageName, int pixmapType) override;

    // Node
    void createView() override;
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void takeFocus() override;
    // The comment of the panel's current choice: the status line follows
    // the panel, while the tooltip keeps the choice's own comment.
    const QString &getComment() const override;
    bool isSetComment() const override;
    bool hasComment() const override;
    void show() override;
    void hide() override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void makeCurrentInPanel();
    bool handleButtonKey(QKeyEvent *event);

    bool m_EnabledValue = false;
    bool m_InActionPanel = false;
    bool m_PopupEntry = false;
    int m_EnableTimer = 0;
    // Set while a mouse enter or leave shows a comment.
    bool m_CommentGuard = false;
    QPointer<QAction> m_PopupAction;
};
