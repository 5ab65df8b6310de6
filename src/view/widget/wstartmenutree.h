// The tree that shows a StartMenu in a dock of a window or in the pop-up
// window; keys go to the application first.
#pragma once

#include "view/core/node.h"

#include <QPointer>
#include <QTreeWidget>

class WStartMenuTree : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString selectedText READ selectedText)

public:
    WStartMenuTree(QWidget *parent, const QString &name, const QSize &preferred,
                   const QSize &minimum, const NodePointer &node, View *view);
    ~WStartMenuTree() override;

    QString paletteBackgroundColor() const;
    QString selectedText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void on_itemExpanded(QTreeWidgetItem *item);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize m_preferred;
    QSize m_minimum;
    NodePointer m_node;
    QPointer<View> m_view;
    bool m_adjusted = false;
    int m_adjustTimer = 0;
};
