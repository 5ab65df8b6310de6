// View class of the "PropertyDict" element: a part of a web component's property
// tree; every change tells the component's controller.
#pragma once

#include "view/aui/auipropertydict.h"

class NPropertyDict : public AuiPropertyDict
{
public:
    NPropertyDict(View *view, const NodePointer &parent, int id)
        : AuiPropertyDict(view, parent, id)
    {}

    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
};
