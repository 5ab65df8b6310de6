#include "view/fields/nwebcomponent.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"

NWebComponent::NWebComponent(View *view, const NodePointer &parent, int id)
    : AuiWebComponent(view, parent, id)
{
    if (parent && parent->tag() == aui::tag::TableColumn) {
        // A table cannot host web components: the application ends, and the
        // node stays unfinished.
        if (view && view->controllerUI())
            view->controllerUI()->sendDestroyEvent(
                -3, QStringLiteral("Cannot initialize table including web component"));
        return;
    }
    setAttributeWithoutCheck(aui::attr::scrollBars, aui::val::both, false);
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::both, false);
    announceToParent();
}
