#include "view/fields/nwebcomponent.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"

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
    flags().stretchable = true;
    setAttributeWithoutCheck(aui::attr::scrollBars, aui::val::both, false);
    setAttributeWithoutCheck(aui::attr::stretch, aui::val::both, false);
    announceToParent();
}

NWebComponent::~NWebComponent() = default;

void NWebComponent::removing()
{
    if (auto *element = dynamic_cast<FormElement *>(parentNode().get());
        element && element->decoration() == this)
        element->setDecoration(nullptr);
    Node::removing();
}

void NWebComponent::childCreated(const NodePointer &child)
{
    if (child && child->tag() == aui::tag::PropertyDict)
        m_properties = child;
}

void NWebComponent::stretchFactors(int &horizontal, int &vertical)
{
    QString stretch;
    getAttribute(stretch, aui::attr::stretch);
    stretchKinds(stretch, horizontal, vertical);
}

FWidget *NWebComponent::createFieldController(const Shared<FormElement> &formElement,
                                              QWidget *parent)
{
    const int kind = isAttributeSet(aui::attr::componentType) ? FWebContainer::ScriptComponent
                                                              : FWebContainer::UrlComponent;
    return new FWebContainer(view(), formElement, Shared<Decoration>(this), parent, kind);
}
