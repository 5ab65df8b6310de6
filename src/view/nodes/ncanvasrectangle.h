// View class of the "CanvasRectangle" element: the rectangle of its start and end points.
#pragma once

#include "view/aui/auicanvasrectangle.h"
#include "view/nodes/canvasshape.h"

class NCanvasRectangle : public AnimatedCanvasShape<AuiCanvasRectangle>
{
public:
    NCanvasRectangle(View *view, const NodePointer &parent, int id)
        : AnimatedCanvasShape(view, parent, id)
    {}

    QRectF geometry() const;

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
};
