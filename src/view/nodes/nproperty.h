// View class of the "Property" element: a part of a web component's property
// tree; every change tells the component's controller.
#pragma once

#include "view/aui/auiproperty.h"

class NProperty : public AuiProperty
{
public:
    NProperty(View *view, const NodePointer &parent, int id)
        : AuiProperty(view, parent, id)
    {}

    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    void removing() override;
};
