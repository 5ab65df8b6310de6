// The canvas shapes with an inside (arc, circle, oval, polygon, rectangle):
// a style's background or gradient fills them, else their fill colour; the
// circle, oval and rectangle can glide to a new rectangle.
#pragma once

#include <QColor>
#include <QGradient>

template<typename Element>
class FilledCanvasShape : public Element
{
public:
    using Element::Element;

    void applyColors(const QColor &, const QColor &background) override
    {
        this->fillWith(background);
    }
    void applyGradient(const QGradient &gradient) override { this->fillWithGradient(gradient); }
    void applyPen(int state) override { this->applyOutlinePen(state); }
};

template<typename Element>
class AnimatedCanvasShape : public FilledCanvasShape<Element>
{
public:
    using FilledCanvasShape<Element>::FilledCanvasShape;

    void createAnimation() override { this->createRectAnimation(); }
};
