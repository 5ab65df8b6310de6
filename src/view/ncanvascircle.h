// View class of the "CanvasCircle" element: a circle whose bounding square has its top-left corner
// at the start point.
#pragma once

#include "view/aui/auicanvascircle.h"

class NCanvasCircle : public AuiCanvasCircle
{
public:
    NCanvasCircle(View *view, const NodePointer &parent, int id)
        : AuiCanvasCircle(view, parent, id)
    {}

    QRectF geometry() const;

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
    void createAnimation() override;
    void setAnimationTarget(const QRectF &target) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyGradient(const QGradient &gradient) override;
};
