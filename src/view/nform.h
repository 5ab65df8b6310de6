// View class of the "Form" element.
#pragma once

#include "view/aui/auiform.h"

class NForm : public AuiForm
{
public:
    NForm(View *view, const NodePointer &parent, int id)
        : AuiForm(view, parent, id)
    {}

    // Scrolls the form to the node's widget (the scroll area comes with the
    // form's layout).
    void ensureNodeVisible(const NodePointer &previous, const NodePointer &node)
    {
        Q_UNUSED(previous)
        Q_UNUSED(node)
    }
    // The form's visibleId element waits to be brought into view.
    bool isVisibleIdPending() const { return m_visibleIdPending; }
    void setVisibleIdPending(bool on) { m_visibleIdPending = on; }
    // Restarts the timer after which the form updates its widget's geometry.
    void restartGeometryTimer() {}

private:
    bool m_visibleIdPending = false;
};
