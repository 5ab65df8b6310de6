// View class of the "ValueList" element: the Values of a table column or
// of a screen array. A screen array places its cells itself.
#pragma once

#include "view/aui/auivaluelist.h"

class NValueList : public AuiValueList
{
public:
    NValueList(View *view, const NodePointer &parent, int id)
        : AuiValueList(view, parent, id)
    {}

    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    void scheduleShow() override;
};
