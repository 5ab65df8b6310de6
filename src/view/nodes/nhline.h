// View class of the "HLine" element: a sunken horizontal separator line
// placed like any grid child.
#pragma once

#include "view/aui/auihline.h"
#include "view/nodes/gridspandefaults.h"

class NHLine : public AuiHLine
{
public:
    NHLine(View *view, const NodePointer &parent, int id)
        : AuiHLine(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
    void createView() override;
};
