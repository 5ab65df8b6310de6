// The graphics items of the canvas shapes: the standard items, made QObjects
// so that an animation can drive the rectangle of the ellipse and the
// rectangle shapes through the property "rect".
#pragma once

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QObject>

class WGraphicsEllipseItem : public QObject, public QGraphicsEllipseItem
{
    Q_OBJECT
    Q_PROPERTY(QRectF rect READ rect WRITE setRect)

public:
    using QGraphicsEllipseItem::QGraphicsEllipseItem;
};

class WGraphicsRectItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
    Q_PROPERTY(QRectF rect READ rect WRITE setRect)

public:
    using QGraphicsRectItem::QGraphicsRectItem;
};

class WGraphicsLineItem : public QObject, public QGraphicsLineItem
{
    Q_OBJECT

public:
    using QGraphicsLineItem::QGraphicsLineItem;
};

class WGraphicsPolygonItem : public QObject, public QGraphicsPolygonItem
{
    Q_OBJECT

public:
    using QGraphicsPolygonItem::QGraphicsPolygonItem;
};

class WGraphicsSimpleTextItem : public QObject, public QGraphicsSimpleTextItem
{
    Q_OBJECT

public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
};
