// View class of the "PropertyArray" element: a part of a web component's property
// tree; every change tells the component's controller.
#pragma once

#include "view/aui/auipropertyarray.h"

class NPropertyArray : public AuiPropertyArray
{
public:
    NPropertyArray(View *view, const NodePointer &parent, int id)
        : AuiPropertyArray(view, parent, id)
    {}

    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
};
