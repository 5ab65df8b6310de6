// View class of the "SpacerItem" element.
#pragma once

#include "view/aui/auispaceritem.h"

class NSpacerItem : public AuiSpacerItem
{
public:
    NSpacerItem(View *view, const NodePointer &parent, int id)
        : AuiSpacerItem(view, parent, id)
    {}
};
