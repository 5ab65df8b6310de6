// View class of the "ActionDefaultList" element: default attributes of
// actions, for one Form or, outside forms, for the whole application.
#pragma once

#include "view/aui/auiactiondefaultlist.h"

class NActionDefaultList : public AuiActionDefaultList
{
public:
    // Becomes its Form's list, or the View's global list outside forms.
    NActionDefaultList(View *view, const NodePointer &parent, int id);

    void removing() override;
    // The first ActionDefault child of that name; null when none.
    NodePointer findActionDefault(const QString &name) const;

private:
    NodePointer m_owningForm;
};
