// View class of the "HBox" element.
#pragma once

#include "view/aui/auihbox.h"
#include "view/nodes/gridspandefaults.h"

class NHBox : public AuiHBox
{
public:
    NHBox(View *view, const NodePointer &parent, int id)
        : AuiHBox(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void createView() override;
    // A box with spacer items answers its parent's font.
    QFont font() override;
};
