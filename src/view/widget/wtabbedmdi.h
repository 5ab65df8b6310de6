// The tabbed MDI container: every window of a container application, and
// every child application's root window, is one tab. Closing a tab asks the
// runtime to close the window; the tab goes when the window goes.
#pragma once

#include "view/widget/windowmenucontainer.h"
#include "view/widget/wtabwidget.h"

#include <QPointer>
#include <QToolButton>

class View;

// The close button on one tab: active only under the mouse, and never for a
// window that may not be closed.
class WCloseTabButton : public QToolButton
{
    Q_OBJECT

public:
    WCloseTabButton(bool closable, QWidget *parent);
    bool isClosable() const { return m_closable; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const bool m_closable;
};

class WTabbedMdi : public WTabWidget, public WindowMenuContainer
{
    Q_OBJECT

public:
    // Close methods: no button, one in the tab bar's corner, one per tab, both.
    enum CloseMethod { CloseNone = 0, CloseCorner = 1, ClosePage = 2, CloseBoth = 3 };
    static int closeMethodFromText(const QString &text);

    WTabbedMdi(View *view, QWidget *parent, const QString &name, int closeMethod);
    ~WTabbedMdi() override;

    void addWindow(const NodePointer &node);
    void removeWindow(const NodePointer &node);
    int indexOfNode(const Node *node) const;
    const QList<NodePointer> &tabNodes() const { return m_nodes; }
    QToolButton *cornerCloseButton() const { return m_cornerButton; }
    const QList<WCloseTabButton *> &closeButtons() const { return m_closeButtons; }
    int closeMethod() const { return m_closeMethod; }

    WMainWindow *mainWindow() const override;
    QList<QWidget *> windows() const override;
    QIcon defaultIcon() const override;
    bool canCascade() const override { return false; }
    bool canTile() const override { return false; }
    void showWindow(QWidget *window) override;
    void setWindowIcon(const NodePointer &window, const QPixmap &pixmap) override;
    void setWindowTitle(const NodePointer &window, const QString &title) override;

    QSize sizeHint() const override;

public slots:
    void tabChanged(int index);
    void closeClicked(bool checked = false);
    void closeTabClicked(bool checked = false);
    void on_PrevNext_Clicked(bool checked = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool pageButtons() const { return m_closeMethod == ClosePage || m_closeMethod == CloseBoth; }
    bool cornerButton() const { return m_closeMethod == CloseCorner || m_closeMethod == CloseBoth; }
    QString label(const QString &text) const;
    void placeCloseButton(int index);
    void placeCloseButtons();
    void closeNode(const NodePointer &node);
    void restartUpdateTimer();

    QPointer<QToolButton> m_cornerButton;
    QList<NodePointer> m_nodes;
    QList<WCloseTabButton *> m_closeButtons;
    QPointer<View> m_view;
    int m_closeMethod;
    int m_updateTimer = 0;
};
