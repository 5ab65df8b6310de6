// View class of the "TreeInfo" element.
#pragma once

#include "view/aui/auitreeinfo.h"

class NTreeInfo : public AuiTreeInfo
{
public:
    NTreeInfo(View *view, const NodePointer &parent, int id)
        : AuiTreeInfo(view, parent, id)
    {}
};
