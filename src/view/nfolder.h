// View class of the "Folder" element.
#pragma once

#include "view/aui/auifolder.h"

class NFolder : public AuiFolder
{
public:
    NFolder(View *view, const NodePointer &parent, int id)
        : AuiFolder(view, parent, id)
    {}
};
