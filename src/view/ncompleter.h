// View class of the "Completer" element.
#pragma once

#include "view/aui/auicompleter.h"

class NCompleter : public AuiCompleter
{
public:
    NCompleter(View *view, const NodePointer &parent, int id)
        : AuiCompleter(view, parent, id)
    {}
};
