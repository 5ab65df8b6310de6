// View class of the "WebComponent" element.
#pragma once

#include "view/aui/auiwebcomponent.h"

class NWebComponent : public AuiWebComponent
{
public:
    NWebComponent(View *view, const NodePointer &parent, int id);
};
