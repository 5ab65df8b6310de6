// Base of the canvas shape elements (arc, circle, line, oval, polygon,
// rectangle, text): each owns one graphics item in its canvas's scene. The
// base puts the item into the scene, applies the styles that shapes know
// (shadow, opacity, animation, border) and writes the element as 4GL source.
#pragma once

#include "view/core/node.h"

#include <QRectF>

class NCanvas;
class QGradient;
class QGraphicsItem;
class QPropertyAnimation;

class CanvasItem : public Node
{
public:
    // Canvas y runs up from 0 to 1000; the scene's y is Side - y.
    static constexpr int Side = 1001;

    CanvasItem(View *view, const NodePointer &parent, int id, const char *tag);
    ~CanvasItem() override;

    QGraphicsItem *item() const { return m_item; }
    QPropertyAnimation *animation() const { return m_animation; }
    NCanvas *canvas() const;

    // The element's lines of the canvas export: the createChild line, then
    // one line per set attribute in declaration order.
    virtual QString exportSource() const;
    // Every canvas element declares fillColor and replays it through this.
    virtual void notifyFillColor() {}
    // The canvas view got this size (pixels); texts keep their pixel size.
    virtual void adjustToViewSize(int width, int height);
    virtual void createShadow();
    virtual void setOpacity(double opacity);
    virtual void invalidateIfGradient();
    virtual void setupAnimation();
    virtual void startAnimation(const QRectF &target);
    virtual void applyPen(int state);
    virtual void createAnimation();
    virtual void setAnimationTarget(const QRectF &target);

    // A value as a 4GL string literal's content: backslashes, double quotes
    // and line feeds escaped, so that no value breaks out of its literal.
    static QString escapedLiteral(const QString &value);

    // --- Node ---
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    // The common part of building a shape, run once the shape made its item.
    void createView() override;
    // The element's styles, unless the "*" styles match a better state.
    void styleAttribute(QString &value, int attribute, int *state) override;

protected:
    // The shape's own pen and brush colour from a colour name.
    QColor fillColorValue() const;
    // A shape's brush: a style's background when valid, else the fill colour.
    void fillWith(const QColor &background);
    void fillWithGradient(const QGradient &gradient);
    // A filled shape's new fill colour: its brush, kept, and the pen that
    // may follow it.
    void takeFillColor(const char *name, const QString &value);
    // An animation of the item's "rect", made once.
    void createRectAnimation();
    // The outline of a filled shape: black, or its fill colour when the
    // style's "border" says no.
    void applyOutlinePen(int state);

    QGraphicsItem *m_item = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    bool m_geometryDirty = false;
};
