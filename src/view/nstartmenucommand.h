// View class of the "StartMenuCommand" element.
#pragma once

#include "view/aui/auistartmenucommand.h"

class NStartMenuCommand : public AuiStartMenuCommand
{
public:
    NStartMenuCommand(View *view, const NodePointer &parent, int id)
        : AuiStartMenuCommand(view, parent, id)
    {}
};
