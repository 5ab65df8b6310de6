// View class of the "HBox" element.
#pragma once

#include "view/aui/auihbox.h"
#include "view/gridspandefaults.h"

class NHBox : public AuiHBox
{
public:
    NHBox(View *view, const NodePointer &parent, int id)
        : AuiHBox(view, parent, id)
    {}

    void setDefaultAttributes() override { setDefaultGridSpans(this); }

    // Recorded when the box builds its view; the children of a box with a
    // SpacerItem child look further up for the widget that lays them out.
    bool hasSpacerItemChild() const { return m_hasSpacerItemChild; }
    void setHasSpacerItemChild(bool has) { m_hasSpacerItemChild = has; }

private:
    bool m_hasSpacerItemChild = false;
};
