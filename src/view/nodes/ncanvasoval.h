// View class of the "CanvasOval" element: an ellipse in the rectangle of its start and end points.
#pragma once

#include "view/aui/auicanvasoval.h"
#include "view/nodes/canvasshape.h"

class NCanvasOval : public AnimatedCanvasShape<AuiCanvasOval>
{
public:
    NCanvasOval(View *view, const NodePointer &parent, int id)
        : AnimatedCanvasShape(view, parent, id)
    {}

    QRectF geometry() const;

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
};
