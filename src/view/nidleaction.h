// View class of the "IdleAction" element.
#pragma once

#include "view/aui/auiidleaction.h"

class NIdleAction : public AuiIdleAction
{
public:
    NIdleAction(View *view, const NodePointer &parent, int id)
        : AuiIdleAction(view, parent, id)
    {}

    // Restarts the idle timer unless the runtime is busy (the timer comes
    // with the idle actions).
    void restartTimer(bool force) { Q_UNUSED(force) }
};
