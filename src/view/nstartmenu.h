// View class of the "StartMenu" element.
#pragma once

#include "view/aui/auistartmenu.h"

class NStartMenu : public AuiStartMenu
{
public:
    NStartMenu(View *view, const NodePointer &parent, int id)
        : AuiStartMenu(view, parent, id)
    {}

    // Builds the start menu into a window or root window, as a menu or as a
    // dock tree (the menus come with the menu nodes).
    void createWindowMenu(const NodePointer &window) { Q_UNUSED(window) }
    void createWindowTree(const NodePointer &window) { Q_UNUSED(window) }
    // The start-menu tree's minimum sizes follow the windows just shown.
    void resetTreeMinimumSizes() {}
    // Takes the start menu and its tree out of a window (the menus come with
    // the menu nodes).
    void releaseWindowMenu(const NodePointer &window) { Q_UNUSED(window) }
    void releaseWindowTree(const NodePointer &window) { Q_UNUSED(window) }
};
