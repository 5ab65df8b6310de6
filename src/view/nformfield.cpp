#include "view/nformfield.h"

#include "view/auivocabulary.h"
#include "view/decoration.h"

NFormField::NFormField(View *view, const NodePointer &parent, int id)
    : AuiFormField(view, parent, id)
{
    // Inactive until the runtime activates the field.
    setAttributeWithoutCheck(aui::attr::active, QStringLiteral("0"), false);
}

void NFormField::childCreated(const NodePointer &child)
{
    if (auto *decoration = qobject_cast<Decoration *>(child.get()))
        setDecoration(decoration);
}
