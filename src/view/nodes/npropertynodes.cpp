// The property nodes of a web component: each change marks the properties of
// the component's controller, which sends the whole tree after the render
// pass.
#include "view/core/auivocabulary.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/nodes/nproperty.h"
#include "view/nodes/npropertyarray.h"
#include "view/nodes/npropertydict.h"

namespace {

Node *enclosingField(Node *node)
{
    for (Node *up = node ? node->parentNode().get() : nullptr; up; up = up->parentNode().get())
        if (up->tag() == aui::tag::FormField)
            return up;
    return nullptr;
}

FWebContainer *controllerOf(Node *node)
{
    auto *field = dynamic_cast<FormElement *>(enclosingField(node));
    return field ? qobject_cast<FWebContainer *>(field->controller()) : nullptr;
}

void markProperties(Node *node)
{
    if (FWebContainer *controller = controllerOf(node))
        controller->markPropertiesPending();
}

} // namespace

void NPropertyDict::setDefaultAttributes()
{
    if (parentNode())
        parentNode()->childCreated(NodePointer(this));
    markProperties(this);
}

void NPropertyDict::attributeChanged(const char *name, const QString &value)
{
    markProperties(this);
    AuiPropertyDict::attributeChanged(name, value);
}

void NPropertyArray::setDefaultAttributes()
{
    markProperties(this);
}

void NPropertyArray::attributeChanged(const char *name, const QString &value)
{
    markProperties(this);
    AuiPropertyArray::attributeChanged(name, value);
}

void NProperty::setDefaultAttributes()
{
    markProperties(this);
}

void NProperty::attributeChanged(const char *name, const QString &value)
{
    markProperties(this);
    AuiProperty::attributeChanged(name, value);
}

void NProperty::removing()
{
    // Nothing to tell while the component or its field goes.
    bool leaving = false;
    Node *field = enclosingField(this);
    for (Node *up = parentNode().get(); up; up = up->parentNode().get()) {
        if (up->flags().removed || up->flags().beingRemoved)
            leaving = true;
        if (up == field)
            break;
    }
    if (field && !leaving)
        markProperties(this);
    AuiProperty::removing();
}
