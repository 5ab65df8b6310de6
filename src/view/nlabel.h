// View class of the "Label" element: static text in a container, or the
// decoration of a field shown as a label.
#pragma once

#include "view/aui/auilabel.h"

class NLabel : public AuiLabel
{
public:
    NLabel(View *view, const NodePointer &parent, int id);

    // Grid spans only for a label that stands alone in a container.
    void setDefaultAttributes() override;

    bool isStandalone() const { return m_standalone; }

private:
    bool m_standalone = false;
};
