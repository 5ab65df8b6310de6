// View class of the "TopMenuCommand" element.
#pragma once

#include "view/aui/auitopmenucommand.h"

class NTopMenuCommand : public AuiTopMenuCommand
{
public:
    NTopMenuCommand(View *view, const NodePointer &parent, int id)
        : AuiTopMenuCommand(view, parent, id)
    {}
};
