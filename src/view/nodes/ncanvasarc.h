// View class of the "CanvasArc" element: a pie slice of the circle whose bounding square starts at
// its start point.
#pragma once

#include "view/aui/auicanvasarc.h"
#include "view/nodes/canvasshape.h"

class NCanvasArc : public FilledCanvasShape<AuiCanvasArc>
{
public:
    NCanvasArc(View *view, const NodePointer &parent, int id)
        : FilledCanvasShape(view, parent, id)
    {}

    // The bounding square in scene units.
    QRectF geometry() const;

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
};
