// View class of the "Menu" element.
#pragma once

#include "view/aui/auimenu.h"
#include "view/auivocabulary.h"

class NMenu : public AuiMenu
{
public:
    NMenu(View *view, const NodePointer &parent, int id)
        : AuiMenu(view, parent, id)
    {
        setAttributeWithoutCheck(aui::attr::style, aui::val::default_, false);
    }
};
