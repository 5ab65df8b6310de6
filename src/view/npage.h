// View class of the "Page" element.
#pragma once

#include "view/aui/auipage.h"

class NPage : public AuiPage
{
public:
    NPage(View *view, const NodePointer &parent, int id)
        : AuiPage(view, parent, id)
    {}

    // Makes the page the current tab of its folder unless it is hidden (the
    // folder's tab widget comes with the containers).
    void showInFolder() {}
};
