// View class of the "CanvasOval" element: an ellipse in the rectangle of its start and end points.
#pragma once

#include "view/aui/auicanvasoval.h"

class NCanvasOval : public AuiCanvasOval
{
public:
    NCanvasOval(View *view, const NodePointer &parent, int id)
        : AuiCanvasOval(view, parent, id)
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
