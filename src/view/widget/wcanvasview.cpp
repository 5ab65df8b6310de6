#include "view/widget/wcanvasview.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/canvasitem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

WCanvasView::WCanvasView(QGraphicsScene *scene, QWidget *parent, View *view,
                         const NodePointer &node)
    : QGraphicsView(scene, parent)
    , m_view(view)
    , m_node(node)
{}

WCanvasView::~WCanvasView()
{
    m_node = nullptr;
}

bool WCanvasView::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events reach the viewport; the view watches both.
    if (watched != this && watched != viewport())
        return QGraphicsView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Presses only open the debug views: shapes act on the release.
        if (m_node)
            m_node->handleDebugClick(this, static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return QGraphicsView::eventFilter(watched, event);
}

QSize WCanvasView::sizeHint() const
{
    if (!m_node)
        return QGraphicsView::sizeHint();
    const QFontMetrics metrics(font());
    const int lines = m_node->effectiveGridHeight();
    return QSize(m_node->textWidth(metrics, m_node->effectiveGridWidth()),
                 m_node->heightOfLines(metrics, lines) + 6 * lines);
}

QSize WCanvasView::minimumSizeHint() const
{
    return sizeHint();
}

void WCanvasView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    const int width = viewport()->width();
    const int height = viewport()->height();
    if (m_node) {
        const QList<NodePointer> children = m_node->childNodes();
        for (const NodePointer &child : children) {
            if (auto *item = dynamic_cast<CanvasItem *>(child.get()))
                item->adjustToViewSize(width, height);
        }
    }
    resetTransform();
    const QRectF bounds = mapToScene(QRect(0, 0, width, height)).boundingRect();
    if (QGraphicsScene *own = scene()) {
        own->invalidate(own->sceneRect(), QGraphicsScene::AllLayers);
        setSceneRect(own->sceneRect());
    }
    scale(bounds.width() / SceneSide, bounds.height() / SceneSide);
}

WGraphicsScene::WGraphicsScene(QObject *parent, View *view)
    : QGraphicsScene(parent)
    , m_view(view)
{}

WGraphicsScene::~WGraphicsScene() = default;

QList<QGraphicsItem *> WGraphicsScene::itemsNear(const QPointF &position) const
{
    QList<QGraphicsItem *> found =
        items(position, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    if (!found.isEmpty())
        return found;
    const QList<QGraphicsView *> shownIn = views();
    const QWidget *viewport = shownIn.isEmpty() ? nullptr : shownIn.first()->viewport();
    if (!viewport || viewport->width() < 1 || viewport->height() < 1)
        return found;
    const QRectF area = sceneRect();
    const int tolerance =
        int(5 * std::max(area.height() / viewport->height(), area.width() / viewport->width()));
    const QRectF square(position.x() - tolerance, position.y() - tolerance, 2 * tolerance,
                        2 * tolerance);
    return items(square, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
}

NodePointer WGraphicsScene::nodeOfItem(const QGraphicsItem *item) const
{
    if (!item || !m_view)
        return NodePointer();
    const QVariant id = item->data(0);
    return id.isValid() ? m_view->nodeById(id.toInt()) : NodePointer();
}

void WGraphicsScene::helpEvent(QGraphicsSceneHelpEvent *event)
{
    for (const QGraphicsItem *item : itemsNear(event->scenePos())) {
        // An item whose node went has nothing to say.
        if (!nodeOfItem(item))
            continue;
        const QString tip = item->toolTip();
        if (!tip.isEmpty()) {
            QToolTip::showText(event->screenPos(), tip, nullptr, QRect(), -1);
            event->setAccepted(true);
            return;
        }
    }
    QToolTip::showText(event->screenPos(), QString());
    event->setAccepted(false);
}

void WGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void WGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const char *attribute = event->button() == Qt::LeftButton    ? aui::attr::acceleratorKey1
                            : event->button() == Qt::RightButton ? aui::attr::acceleratorKey3
                                                                 : nullptr;
    for (const QGraphicsItem *item : itemsNear(event->scenePos())) {
        const NodePointer node = nodeOfItem(item);
        if (!node)
            continue;
        if (attribute && node->isAttributeSet(attribute)) {
            QString key;
            node->getAttribute(key, attribute);
            if (m_view && m_view->controllerUI())
                m_view->controllerUI()->addKeyEvent(key, node->id());
            break;
        }
        // Texts let a click through to the shapes below.
        if (node->tag() != aui::tag::CanvasText)
            break;
    }
    QGraphicsScene::mouseReleaseEvent(event);
}
