// View class of the "LocalAction" element.
#pragma once

#include "view/aui/auilocalaction.h"

class NLocalAction : public AuiLocalAction
{
public:
    NLocalAction(View *view, const NodePointer &parent, int id)
        : AuiLocalAction(view, parent, id)
    {}
};
