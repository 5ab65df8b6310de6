// View class of the "TopMenu" element.
#pragma once

#include "view/aui/auitopmenu.h"

class NTopMenu : public AuiTopMenu
{
public:
    NTopMenu(View *view, const NodePointer &parent, int id)
        : AuiTopMenu(view, parent, id)
    {}

    // Builds this top menu into the window's menu bar (the menus come with
    // the menu nodes).
    void createWindowMenuBar(const NodePointer &window) { Q_UNUSED(window) }
};
