// View class of the "Screen" element: a Grid of the traditional screen
// layout. Its tag is "Grid" from construction on; it also answers tag queries
// for "Screen".
#pragma once

#include "view/core/auivocabulary.h"
#include "view/nodes/ngrid.h"

class NScreen : public NGrid
{
public:
    NScreen(View *view, const NodePointer &parent, int id)
        : NGrid(view, parent, id)
    {
        setAlternativeTag(aui::tag::Screen);
    }

    bool isScreen() const override { return true; }
    const char *elementName() const override { return aui::tag::Screen; }
};
