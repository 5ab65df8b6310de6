// View class of the "ToolBarItem" element: one button in each tool bar of its
// ToolBar, performing the item's action.
#pragma once

#include "view/aui/auitoolbaritem.h"

#include <QHash>
#include <QPointer>

class QAction;
class QToolBar;
class WToolBarButton;

class NToolBarItem : public AuiToolBarItem
{
    Q_OBJECT

public:
    NToolBarItem(View *view, const NodePointer &parent, int id);
    ~NToolBarItem() override;

    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool isCompatRendered() const override { return false; }
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    QString qaObjectName() const override { return QString(); }
    void createView() override;
    void updateAccessibility() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void createButton(const NodePointer &window, QToolBar *toolBar);
    void applyIcon(const QPixmap &pixmap, const QString &imageName);
    void forgetWindow(const NodePointer &window);

    WToolBarButton *buttonOf(const NodePointer &window) const;
    QAction *actionOf(const NodePointer &window) const;
    const QHash<NodePointer, QPointer<WToolBarButton>> &buttons() const { return m_ButtonByWindow; }
    // The square side of the item's icons from its scaleIcon style (or its
    // ToolBar's): 0 when the style is a false text (pad only).
    int iconSide(QString *scale = nullptr);

public slots:
    void clicked();

private:
    bool enabledFor(const NodePointer &window, const QString &value) const;
    QString styleOf(int attribute);

    QHash<NodePointer, QPointer<WToolBarButton>> m_ButtonByWindow;
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
};

// The number formed by the digits of a text, every other character dropped
// (0 when there are none or too many).
int toIntIgnoringNonDigits(const QString &text);
