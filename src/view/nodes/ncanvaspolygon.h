// View class of the "CanvasPolygon" element: a polygon through the pairs of its "xyList".
#pragma once

#include "view/aui/auicanvaspolygon.h"
#include "view/nodes/canvasshape.h"

#include <QPolygonF>

class NCanvasPolygon : public FilledCanvasShape<AuiCanvasPolygon>
{
public:
    NCanvasPolygon(View *view, const NodePointer &parent, int id)
        : FilledCanvasShape(view, parent, id)
    {}

    // The points of an "xyList": pairs of vertical and horizontal canvas
    // coordinates; an odd or empty list gives no point.
    static QPolygonF polygonFromList(const QString &list);

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
};
