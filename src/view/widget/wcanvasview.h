// The graphics view and scene of a Canvas: the view stretches the canvas's
// 1001 x 1001 scene over its whole viewport, the scene turns clicks on the
// shapes into key events for the runtime and shows their tool tips.
#pragma once

#include "view/core/node.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>

class View;

class WCanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    // The side of the square scene, in canvas units: one more than the
    // largest coordinate, so that an item on the far edge (x or y 1000)
    // still shows. The viewport spans the whole scene.
    static constexpr int SceneSide = 1001;

    WCanvasView(QGraphicsScene *scene, QWidget *parent, View *view, const NodePointer &node);
    ~WCanvasView() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<View> m_view;
    NodePointer m_node;
};

class WGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    WGraphicsScene(QObject *parent, View *view);
    ~WGraphicsScene() override;

    // The items at a scene position, topmost first; when none, those within
    // five view pixels of it.
    QList<QGraphicsItem *> itemsNear(const QPointF &position) const;
    // The node of an item, or null when the View no longer knows it.
    NodePointer nodeOfItem(const QGraphicsItem *item) const;

protected:
    void helpEvent(QGraphicsSceneHelpEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointer<View> m_view;
};
