// View class of the "RowInfoList" element.
#pragma once

#include "view/aui/auirowinfolist.h"

class NRowInfoList : public AuiRowInfoList
{
public:
    NRowInfoList(View *view, const NodePointer &parent, int id)
        : AuiRowInfoList(view, parent, id)
    {}
};
