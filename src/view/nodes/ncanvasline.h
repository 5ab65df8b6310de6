// View class of the "CanvasLine" element: a line from its start to its end point; a width
// below 2 draws one pixel at any scale.
#pragma once

#include "view/aui/auicanvasline.h"

class NCanvasLine : public AuiCanvasLine
{
public:
    NCanvasLine(View *view, const NodePointer &parent, int id)
        : AuiCanvasLine(view, parent, id)
    {}

    QLineF geometry() const;
    // The pen width of a "width" text: 0 (one pixel at any scale) below 2.
    static int penWidth(const QString &width);

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
};
