// View class of the "UserInterface" element, the root of the tree.
#pragma once

#include "view/aui/auiuserinterface.h"

class NUserInterface : public AuiUserInterface
{
public:
    NUserInterface(View *view, const NodePointer &parent, int id);

    // An empty image and the "interactive" status where the runtime gave
    // none, then the separator and name replayed.
    void setDefaultAttributes() override;
};
