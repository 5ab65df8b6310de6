// View class of the "Menu" element: a choice the runtime waits for, shown
// as a small menu window ("dialog" in the style), a pop-up menu ("popup"),
// a message box ("winmsg") or, by default, as buttons of the window's ring
// menu panel.
#pragma once

#include "common/livepointer.h"
#include "view/actions/qareadycheck.h"
#include "view/aui/auimenu.h"

#include <QLabel>
#include <QList>
#include <QPoint>
#include <QPointer>

class ActionFrame;
class NMenuAction;
class NWindow;
class QMainWindow;
class QMenu;
class QPushButton;
class WMessageBox;

class NMenu : public AuiMenu
{
    Q_OBJECT

public:
    enum Presentation { NotBuilt, MenuWindow, PopupMenu, MessageWindow, RingMenu };

    NMenu(View *view, const NodePointer &parent, int id);
    // Never drawn in the traditional mode's fixed-pitch font.
    bool isCompatRendered() const override { return false; }
    ~NMenu() override;

    // The style, "default" when unset.
    QString effectiveStyle() const;
    bool usesActionPanel() const;
    Presentation presentation() const { return m_Presentation; }
    // The window's ring-menu panel while the menu shows as a ring menu.
    ActionFrame *ringMenuFrame();
    // Resolves a typed key to a choice: one match is performed, several move
    // the focus to the next of them.
    bool performByMnemonic(const QString &key);
    // The character an "&" marks in a label, else its first character.
    static QChar mnemonicOf(const QString &label);
    void focusPreviousChoice(const NodePointer &choice);
    void focusNextChoice(const NodePointer &choice);
    QWidget *dialogParentWidget();
    NMenuAction *focusedChoice(QObject *button);
    QPushButton *messageButtonOf(const NodePointer &choice);
    void equalizeButtonHeights(int height);
    void noteChoicePerformed() { m_ChoicePerformed = true; }

    QMainWindow *menuWindow() const;
    const QaReadyCheck &qaReady() const { return m_QaReady; }
    QMenu *popupMenu() const { return m_PopupMenu.data(); }
    WMessageBox *messageBox() const;
    QLabel *commentLabel() const { return m_CommentLabel; }
    QPoint popupPosition() const { return m_PopupPos; }

    // Node
    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;
    void applyFont(int *state) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void afterChildrenBuilt() override;

public slots:
    void on_m_MessageBoxDestroyed();
    void showLater();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // On the remote control's View: a 0 ms timer, then its QA module
    // delivers the next notification.
    void startQaFlush();
    void buildMenuWindow();
    void preparePopup();
    void runPopup();
    void buildRingMenu();
    void execMessageWindow();
    void attachRingMenuPanel(NWindow *window, ActionFrame *frame);
    void activateRing(const QString &value);
    void focusStep(const NodePointer &choice, bool forward);
    void tearDown(bool forRebuild);
    bool isGone() const;

    Presentation m_Presentation = NotBuilt;
    LivePointer<QMainWindow> m_MenuWindow;
    QPoint m_PopupPos;
    QPointer<QLabel> m_ImageLabel;
    QPointer<QLabel> m_CommentLabel;
    LivePointer<WMessageBox> m_MessageBox;
    int m_PopupTimer = 0;
    int m_MessageTimer = 0;
    int m_PopupHiddenTimer = 0;
    int m_QaFlushTimer = 0;
    int m_ButtonHeight = 0;
    bool m_PanelAttached = false;
    LivePointer<QMenu> m_PopupMenu;
    QPointer<QWidget> m_WatchedParent;
    QaReadyCheck m_QaReady;
    QList<int> m_ButtonIds;
    QList<int> m_ButtonKinds;
    int m_ButtonCount = 0;
    bool m_FocusRedirected = false;
    bool m_ChoicePerformed = false;
};
