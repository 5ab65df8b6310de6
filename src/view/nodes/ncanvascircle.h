// View class of the "CanvasCircle" element: a circle whose bounding square has its top-left corner
// at the start point.
#pragma once

#include "view/aui/auicanvascircle.h"
#include "view/nodes/canvasshape.h"

class NCanvasCircle : public AnimatedCanvasShape<AuiCanvasCircle>
{
public:
    NCanvasCircle(View *view, const NodePointer &parent, int id)
        : AnimatedCanvasShape(view, parent, id)
    {}

    QRectF geometry() const;

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
};
