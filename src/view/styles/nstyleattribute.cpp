#include "view/styles/nstyleattribute.h"

#include "view/core/auivocabulary.h"
#include "view/styles/styleregistry.h"

NStyleAttribute::NStyleAttribute(View *view, const NodePointer &parent, int id)
    : AuiStyleAttribute(view, parent, id)
{}

NStyleAttribute::~NStyleAttribute() = default;

void NStyleAttribute::storeAttribute(const char *name, const QString &value)
{
    AuiStyleAttribute::storeAttribute(name, value);
    if (m_registered || !isSetName() || !isSetValue())
        return;
    // Handed over once: later changes stay on this node.
    m_registered = true;
    m_registeredName = AuiStyleAttribute::getName();
    if (const NodePointer &style = parentNode())
        style->childCreated(NodePointer(this));
}

const QString &NStyleAttribute::getName() const
{
    return m_registered ? m_registeredName : AuiStyleAttribute::getName();
}

int styleAttributeIdOf(const NodePointer &node)
{
    return node ? StyleAttribute::idOf(node->getName()) : StyleAttribute::unknownId;
}
