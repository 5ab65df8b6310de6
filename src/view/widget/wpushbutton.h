// The push button of a Button node (and the base of the action panels'
// buttons): sized from its node, its text alignment kept as a style sheet,
// the image it shows reported to test automation.
#pragma once

#include "view/core/node.h"
#include "view/widget/sizefixable.h"

#include <QPushButton>

class View;

class WPushButton : public QPushButton, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName)
    Q_PROPERTY(bool shown READ isVisible)
    Q_PROPERTY(int commonMinimumHeight READ getCommonMinimumHeight)
    Q_PROPERTY(QString pixMapData READ pixMapDataStr WRITE setPixMapDataStr)

public:
    // actionView: the button of an action panel (no size policy of its own).
    // Qt::AlignJustify as alignment means automatic. The accessible name and
    // description come from the node's tag and comment, and are logged.
    WPushButton(QWidget *parent, const QString &name, View *view, const NodePointer &node,
                bool actionView, Qt::Alignment alignment);
    ~WPushButton() override;

    virtual void setText(const QString &text);
    virtual void enabledChange(bool enabled);
    void setImageName(const QString &name, Node::pixmapType type);
    QString imageName() const;
    const QString &rawImageName() const { return m_imageName; }
    const QString &pixMapDataStr() const { return m_pixMapData; }
    void setPixMapDataStr(const QString &data) { m_pixMapData = data; }
    const NodePointer &getOwnerNode() const { return m_node; }
    bool hasAlreadyBeenShown() const { return m_shownOnce; }
    void setFixedSizeDependsOnImage(bool on) { m_fixedSizeDependsOnImage = on; }
    void setSizeHint(const QSize &size) { m_explicitSizeHint = size; }
    Qt::Alignment textAlignment() const { return m_alignment; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int getMinimumWidth() const;
    static int getCommonMinimumHeight();
    static void resetMinimumHeight();
    // The row height of the character-cell grid the button sits in.
    int getCompatHeight() const;
    QSize sizeHintInt(int width, int height) const;

signals:
    void enabledChangeSignal(WPushButton *button);

public slots:
    void setTextAlignment(Qt::Alignment alignment);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool hitButton(const QPoint &position) const override;
    void applyStyleSheet();
    View *ownerView() const { return m_view; }

private:
    // The node's window lays its form out in character cells.
    bool isCompat() const;

    static int ms_MinimumHeight;

    QString m_imageName;
    QString m_pixMapData;
    View *m_view = nullptr;
    NodePointer m_node;
    bool m_fixedSizeDependsOnImage = false;
    bool m_fixedSizeMode = false;
    bool m_shownOnce = false;
    Qt::Alignment m_alignment;
    QSize m_explicitSizeHint{-1, -1};
};
