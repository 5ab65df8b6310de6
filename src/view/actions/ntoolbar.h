// View class of the "ToolBar" element: one WToolBar in each window that shows
// it (its own window, or every registered window for a tool bar of the
// UserInterface), kept in step with the node.
#pragma once

#include "view/aui/auitoolbar.h"

#include <QHash>
#include <QPointer>

class WToolBar;

// A window (or the UserInterface) goes: the application tool bars and top
// menus, its own top menu and the start menu let go of what they built in it.
void releaseWindowCopies(View *view, const NodePointer &window);

class NToolBar : public AuiToolBar
{
    Q_OBJECT

public:
    NToolBar(View *view, const NodePointer &parent, int id);
    ~NToolBar() override;

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool isCompatRendered() const override { return false; }
    void showWidget() override;
    void hideWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    QString qaObjectName() const override;
    void createView() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyGradient(const QGradient &gradient) override;
    bool applyPixmap(const QPixmap &pixmap) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void createWindowToolBar(const NodePointer &window);
    void releaseWindowToolBar(const NodePointer &window);
    void setUsesTextLabel(WToolBar *toolBar, bool shown);
    void setTextShown(bool shown);
    void applyButtonStyle(const NodePointer &item, QWidget *button, bool shown);
    void refreshItemTexts();

    WToolBar *toolBarOf(const NodePointer &window) const;
    const QHash<NodePointer, QPointer<WToolBar>> &toolBars() const { return m_ToolBarByWindow; }
    // "textBesideIcon", "textFollowSystem" or else text under the icon.
    static Qt::ToolButtonStyle buttonStyleOf(const QString &textPosition);

public slots:
    void switchEnableText();

private:
    QHash<NodePointer, QPointer<WToolBar>> m_ToolBarByWindow;
    NodePointer m_ContextWindow;
};
