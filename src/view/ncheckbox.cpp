#include "view/ncheckbox.h"

#include "view/auivocabulary.h"

NCheckBox::NCheckBox(View *view, const NodePointer &parent, int id)
    : AuiCheckBox(view, parent, id)
{
    announceToParent();
    setAttributeWithoutCheck(aui::attr::valueChecked, QStringLiteral("1"), false);
    setAttributeWithoutCheck(aui::attr::valueUnchecked, QStringLiteral("0"), false);
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}
