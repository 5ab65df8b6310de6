// View class of the "VBox" element.
#pragma once

#include "view/aui/auivbox.h"

class NVBox : public AuiVBox
{
public:
    NVBox(View *view, const NodePointer &parent, int id)
        : AuiVBox(view, parent, id)
    {}

    // At least the sum of the children's gridHeight (hidden ones too): grid
    // placement spans the box over all its children's rows.
    int getGridHeight() const override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void createView() override;
};
