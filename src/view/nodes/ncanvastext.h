// View class of the "CanvasText" element: a text anchored at its start point that keeps
// its font's pixel size however the canvas stretches.
#pragma once

#include "view/aui/auicanvastext.h"

#include <QPointF>

class NCanvasText : public AuiCanvasText
{
public:
    NCanvasText(View *view, const NodePointer &parent, int id)
        : AuiCanvasText(view, parent, id)
    {}

    // Top-left corner of a text of size (in scene units) anchored at point.
    static QPointF anchoredPosition(const QString &anchor, const QPointF &point, int width,
                                    int height);

    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    void afterUpdateDone() override;
    void adjustToViewSize(int width, int height) override;
};
