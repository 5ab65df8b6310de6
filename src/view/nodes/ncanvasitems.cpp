// The seven canvas shapes: their graphics items, geometry in scene units and
// reactions to attribute changes. Geometry changes are applied once per
// update, after the runtime's whole batch of attributes arrived.
#include "view/core/auivocabulary.h"
#include "view/nodes/ncanvas.h"
#include "view/nodes/ncanvasarc.h"
#include "view/nodes/ncanvascircle.h"
#include "view/nodes/ncanvasline.h"
#include "view/nodes/ncanvasoval.h"
#include "view/nodes/ncanvaspolygon.h"
#include "view/nodes/ncanvasrectangle.h"
#include "view/nodes/ncanvastext.h"
#include "view/styles/colornames.h"
#include "view/widget/wcanvasview.h"
#include "view/widget/wgraphicsitems.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The rectangle between two canvas points, in scene units.
QRectF spannedRect(int x1, int y1, int x2, int y2)
{
    // Canvas y grows upwards and scene y downwards, so the larger y gives the top edge. The points
    // may be any two opposite corners: (300, 200) and (100, 500) give left 100, top Side - 500,
    // width 200 and height 300.
    const qreal left = std::min<qreal>(x1, x2);
    const qreal top = CanvasItem::Side - std::max<qreal>(y1, y2);
    // The conversion to qreal comes before the subtraction, so two far apart int coordinates
    // cannot overflow.
    return QRectF(left, top, std::abs(qreal(x1) - x2), std::abs(qreal(y1) - y2));
}

// The bounding square of a circle whose top-left corner is the start point.
QRectF squareAt(int x, int y, int diameter)
{
    // Only y is mirrored. The square then extends down and to the right from the start point, as
    // scene rectangles do.
    return QRectF(x, CanvasItem::Side - qreal(y), diameter, diameter);
}

// The cast gives null for a null item and for one without a brush, such as a line item; both are
// left as they are.
void setBrushColor(QGraphicsItem *item, const QString &name)
{
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item))
        shape->setBrush(QBrush(colorFromName(name)));
}

// Item must be the Qt class that declares setRect(): the ellipse and the rectangle item each have
// their own, and their common base has none. A null item or one of another class is ignored.
template<typename Item>
void setItemRect(QGraphicsItem *item, const QRectF &rect)
{
    if (auto *shape = dynamic_cast<Item *>(item))
        shape->setRect(rect);
}

// The size of the canvas's first view, or an empty size.
QSize firstViewSize(const NCanvas *canvas)
{
    // QSize() is -1 x -1, not 0 x 0. NCanvasText::adjustToViewSize() rejects anything below 1, so
    // a missing canvas or view ends there.
    const QGraphicsView *shownIn = canvas ? canvas->firstView() : nullptr;
    return shownIn ? shownIn->viewport()->size() : QSize();
}

} // namespace

// --- arc ---

QRectF NCanvasArc::geometry() const
{
    return squareAt(getStartX(), getStartY(), getDiameter());
}

// The item is built from the attributes known so far and stored in m_item before
// CanvasItem::createView() runs. Each shape in this file keeps that order.
void NCanvasArc::createView()
{
    auto *arc = new WGraphicsEllipseItem(geometry());
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    arc->setStartAngle(getStartDegrees() * 16);
    // An extent of 90 degrees becomes 1440. A negative extent runs clockwise from the start angle.
    arc->setSpanAngle(getExtentDegrees() * 16);
    m_item = arc;
    CanvasItem::createView();
}

// Angles go straight to the item, since each stands on its own. Start point and diameter together
// make one square, so they only set the flag, and afterUpdateDone() reads the final values through
// geometry().
void NCanvasArc::attributeChanged(const char *name, const QString &value)
{
    // Null as long as there is no item; the angles are then skipped here, and createView() reads
    // them from the node.
    auto *arc = dynamic_cast<QGraphicsEllipseItem *>(m_item);
    if (name == aui::attr::fillColor) {
        takeFillColor(name, value);
    } else if (name == aui::attr::startDegrees) {
        if (arc)
            arc->setStartAngle(value.toInt() * 16);
    } else if (name == aui::attr::extentDegrees) {
        if (arc)
            arc->setSpanAngle(value.toInt() * 16);
    } else if (name == aui::attr::diameter || name == aui::attr::startX ||
               name == aui::attr::startY) {
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

// However many of startX, startY and diameter changed in the batch, the square is set once. The
// base call is made whether or not the geometry changed.
void NCanvasArc::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        setItemRect<QGraphicsEllipseItem>(m_item, geometry());
        invalidateIfGradient();
    }
    AuiCanvasArc::afterUpdateDone();
}

// --- circle ---

QRectF NCanvasCircle::geometry() const
{
    return squareAt(getStartX(), getStartY(), getDiameter());
}

void NCanvasCircle::createView()
{
    m_item = new WGraphicsEllipseItem(geometry());
    CanvasItem::createView();
}

void NCanvasCircle::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::fillColor) {
        takeFillColor(name, value);
    } else if (name == aui::attr::diameter || name == aui::attr::startX ||
               name == aui::attr::startY) {
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

void NCanvasCircle::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        // With an animation the new square is handed to startAnimation() and not set here, as
        // setting it would make the circle jump to its end state at once.
        if (m_animation)
            startAnimation(geometry());
        else
            setItemRect<QGraphicsEllipseItem>(m_item, geometry());
        invalidateIfGradient();
    }
    AuiCanvasCircle::afterUpdateDone();
}

// --- oval ---

QRectF NCanvasOval::geometry() const
{
    // Start and end may be swapped on either axis; spannedRect() puts them in order, so the size
    // never turns negative.
    return spannedRect(getStartX(), getStartY(), getEndX(), getEndY());
}

void NCanvasOval::createView()
{
    m_item = new WGraphicsEllipseItem(geometry());
    CanvasItem::createView();
}

// A move usually changes several of the four coordinates. Applying them one by one would show, or
// animate to, rectangles made of old and new corners.
void NCanvasOval::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::fillColor) {
        takeFillColor(name, value);
    } else if (name == aui::attr::startX || name == aui::attr::startY || name == aui::attr::endX ||
               name == aui::attr::endY) {
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

void NCanvasOval::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        if (m_animation)
            startAnimation(geometry());
        else
            setItemRect<QGraphicsEllipseItem>(m_item, geometry());
        invalidateIfGradient();
    }
    AuiCanvasOval::afterUpdateDone();
}

// --- rectangle ---

QRectF NCanvasRectangle::geometry() const
{
    return spannedRect(getStartX(), getStartY(), getEndX(), getEndY());
}

// Same course as the oval, with a rectangle item; afterUpdateDone() must therefore cast to
// QGraphicsRectItem, or the new rectangle would be dropped without notice.
void NCanvasRectangle::createView()
{
    m_item = new WGraphicsRectItem(geometry());
    CanvasItem::createView();
}

void NCanvasRectangle::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::fillColor) {
        takeFillColor(name, value);
    } else if (name == aui::attr::startX || name == aui::attr::startY || name == aui::attr::endX ||
               name == aui::attr::endY) {
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

void NCanvasRectangle::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        if (m_animation)
            startAnimation(geometry());
        else
            setItemRect<QGraphicsRectItem>(m_item, geometry());
    }
    AuiCanvasRectangle::afterUpdateDone();
}

// --- line ---

QLineF NCanvasLine::geometry() const
{
    // Both ends are mirrored one by one and not sorted, so the line keeps its direction from start
    // to end.
    return QLineF(getStartX(), Side - qreal(getStartY()), getEndX(), Side - qreal(getEndY()));
}

int NCanvasLine::penWidth(const QString &width)
{
    const int value = width.toInt();
    // Qt draws a pen of width 0 one pixel wide whatever the transformation. "1", an empty text, a
    // non-number and negative values all give 0, while "2" stays 2 and is stretched with the
    // scene.
    return value < 2 ? 0 : value;
}

void NCanvasLine::createView()
{
    m_item = new WGraphicsLineItem(geometry());
    CanvasItem::createView();
    // Comes after the item exists, because the width branch of attributeChanged() has no effect
    // without a line item.
    notifyWidth();
}

void NCanvasLine::attributeChanged(const char *name, const QString &value)
{
    auto *line = dynamic_cast<QGraphicsLineItem *>(m_item);
    if (name == aui::attr::fillColor) {
        if (line) {
            // A line has no brush, so its fill colour is the pen's colour. pen() returns a copy:
            // it is changed and set again, which keeps the width when the colour changes and the
            // other way round.
            QPen pen = line->pen();
            pen.setColor(colorFromName(value));
            line->setPen(pen);
        }
    } else if (name == aui::attr::width) {
        if (line) {
            QPen pen = line->pen();
            pen.setWidth(penWidth(value));
            line->setPen(pen);
        }
    } else if (name == aui::attr::startX || name == aui::attr::startY || name == aui::attr::endX ||
               name == aui::attr::endY) {
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

void NCanvasLine::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        if (auto *line = dynamic_cast<QGraphicsLineItem *>(m_item))
            line->setLine(geometry());
        invalidateIfGradient();
    }
    AuiCanvasLine::afterUpdateDone();
}

// --- polygon ---

QPolygonF NCanvasPolygon::polygonFromList(const QString &list)
{
    // Skipping empty parts lets repeated blanks pass without shifting the pairs.
    const QStringList parts = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QPolygonF polygon;
    // A list such as "10 20 30" is refused as a whole, as there is no telling which number lacks
    // its partner.
    if (parts.isEmpty() || parts.size() % 2 != 0)
        return polygon;
    polygon.reserve(parts.size() / 2);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The first of a pair is the vertical coordinate; a non-number reads 0.
        const int vertical = parts.at(i).toInt();
        const int horizontal = parts.at(i + 1).toInt();
        // "100 200 300 400" gives the points (200, Side - 100) and (400, Side - 300).
        polygon.append(QPointF(horizontal, Side - qreal(vertical)));
    }
    return polygon;
}

void NCanvasPolygon::createView()
{
    m_item = new WGraphicsPolygonItem(polygonFromList(getXyList()));
    CanvasItem::createView();
}

void NCanvasPolygon::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::fillColor) {
        setBrushColor(m_item, value);
    } else if (name == aui::attr::xyList) {
        // The whole outline comes in one attribute, so it is set at once; unlike the other shapes,
        // the polygon needs no flag and no afterUpdateDone().
        if (auto *polygon = dynamic_cast<QGraphicsPolygonItem *>(m_item))
            polygon->setPolygon(polygonFromList(value));
        applyPen(0);
        invalidateIfGradient();
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

// --- text ---

QPointF NCanvasText::anchoredPosition(const QString &anchor, const QPointF &point, int width,
                                      int height)
{
    const qreal x = point.x();
    const qreal y = point.y();
    // Integer halves: for a 41 x 21 text at (100, 100) they are 20 and 10, so "n" gives (80, 100).
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    if (anchor == QLatin1String("nw"))
        return QPointF(x, y);
    if (anchor == QLatin1String("n"))
        return QPointF(x - halfWidth, y);
    if (anchor == QLatin1String("ne"))
        return QPointF(x - width, y);
    // Centres the text vertically. The odd unit goes above the point: with height 21 the top is
    // 100 - 21 + 10 = 89.
    if (anchor == QLatin1String("w"))
        return QPointF(x, y - height + halfHeight);
    if (anchor == QLatin1String("e"))
        return QPointF(x - width, y - height + halfHeight);
    if (anchor == QLatin1String("s"))
        return QPointF(x - halfWidth, y - height);
    if (anchor == QLatin1String("se"))
        return QPointF(x - width, y - height);
    // "sw" and anything else: above the start point, starting there.
    return QPointF(x, y - height);
}

void NCanvasText::createView()
{
    auto *text = new WGraphicsSimpleTextItem(getText());
    const NCanvas *owner = canvas();
    const QWidget *shownIn = owner ? owner->widget() : nullptr;
    // The font starts from that of the canvas widget, or from the application's default font while
    // there is no such widget.
    text->setFont(computeFont(shownIn ? shownIn->font() : QFont(), 0));
    m_item = text;
    CanvasItem::createView();
    const QGraphicsView *first = owner ? owner->firstView() : nullptr;
    // Position and scale depend on the view's size. While no view is visible they are left to a
    // later adjustToViewSize() call.
    if (first && first->isVisible())
        adjustToViewSize(first->viewport()->width(), first->viewport()->height());
}

void NCanvasText::attributeChanged(const char *name, const QString &value)
{
    auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(m_item);
    if (name == aui::attr::fillColor) {
        setBrushColor(m_item, value);
    } else if (name == aui::attr::text) {
        if (text)
            text->setText(value);
    } else if (name == aui::attr::startX || name == aui::attr::startY ||
               name == aui::attr::anchor) {
        // The anchor counts as geometry too, since it decides which corner or edge of the text
        // lies on the start point.
        m_geometryDirty = true;
    } else {
        CanvasItem::attributeChanged(name, value);
    }
}

void NCanvasText::afterUpdateDone()
{
    if (m_geometryDirty) {
        m_geometryDirty = false;
        const QSize size = firstViewSize(canvas());
        // Without a view the size is -1 x -1 and the call returns without moving the text.
        adjustToViewSize(size.width(), size.height());
        invalidateIfGradient();
    }
    AuiCanvasText::afterUpdateDone();
}

void NCanvasText::adjustToViewSize(int width, int height)
{
    auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(m_item);
    // Also keeps the divisions below from dividing by zero.
    if (!text || width < 1 || height < 1)
        return;
    const QFontMetrics metrics(text->font());
    // Converts pixels to scene units, in 64 bits so that the product cannot overflow. A text 50
    // pixels wide in a view 500 pixels wide takes a tenth of Side.
    const int sceneWidth = int(qint64(metrics.horizontalAdvance(text->text())) * Side / width);
    const int sceneHeight = int(qint64(metrics.height()) * Side / height);
    const QPointF start(getStartX(), Side - qreal(getStartY()));
    text->setPos(anchoredPosition(getAnchor(), start, sceneWidth, sceneHeight));
    // Undoes the view's stretch: the text keeps its font's pixel size.
    text->setTransform(QTransform::fromScale(qreal(Side) / width, qreal(Side) / height));
}
