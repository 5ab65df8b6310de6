#pragma once

// Test support: SVG trees built in code. The graphics nodes come with the
// parser; a filled box stands in for them here.

#include "svg/qtsvgstructurenode.h"
#include "svg/qtsvgtinydocument.h"

#include <QImage>
#include <QPainter>

class BoxNode : public QtSvgNode
{
public:
    BoxNode(QtSvgNode *parent, const QRectF &rect)
        : QtSvgNode(parent)
        , m_rect(rect)
    {}
    void draw(QPainter *painter) override
    {
        applyStyles(painter);
        painter->drawRect(m_rect);
        revertStyles(painter);
    }
    NodeKind nodeKind() const override { return NodeKind::Rect; }
    QRectF localBounds() override { return m_rect; }

private:
    QRectF m_rect;
};

inline BoxNode *addBox(QtSvgStructureNode *parent, const QRectF &rect,
                       const QString &id = QString())
{
    auto *box = new BoxNode(parent, rect);
    box->setId(id);
    parent->addChild(box, id);
    return box;
}

template<class Node, class... Args>
Node *addGroup(QtSvgStructureNode *parent, const QString &id, Args... args)
{
    auto *node = new Node(parent, args...);
    node->setId(id);
    parent->addChild(node, id);
    return node;
}

inline void fill(QtSvgNode *node, const QColor &color)
{
    node->addStyleProperty(new QtSvgFillStyle(color), QString());
}

inline void transform(QtSvgNode *node, const QTransform &t)
{
    node->addStyleProperty(new QtSvgTransformStyle(t), QString());
}

// The document drawn into a white image of the given size.
inline QImage render(QtSvgTinyDocument &document, int width = 100, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // No smoothing at the edges the tests look at.
    document.drawInto(&painter, QRectF());
    return image;
}

inline QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}
