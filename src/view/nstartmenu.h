// View class of the "StartMenu" element.
#pragma once

#include "view/aui/auistartmenu.h"

class NStartMenu : public AuiStartMenu
{
public:
    NStartMenu(View *view, const NodePointer &parent, int id)
        : AuiStartMenu(view, parent, id)
    {}

    // The start-menu tree's minimum sizes follow the windows just shown.
    void resetTreeMinimumSizes() {}
    // Takes the start menu and its tree out of a window (the menus come with
    // the menu nodes).
    void releaseWindowMenu(const NodePointer &window) { Q_UNUSED(window) }
    void releaseWindowTree(const NodePointer &window) { Q_UNUSED(window) }
};
