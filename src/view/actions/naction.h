// View class of the "Action" element: a runtime action of a Dialog or Menu.
#pragma once

#include "view/aui/auiaction.h"

class NAction : public AuiAction
{
public:
    NAction(View *view, const NodePointer &parent, int id)
        : AuiAction(view, parent, id)
    {}
    // Never drawn in the traditional mode's fixed-pitch font.
    bool isCompatRendered() const override { return false; }

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void takeFocus() override;
    ActionFrame *actionPanel() override;
};
