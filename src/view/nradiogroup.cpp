#include "view/nradiogroup.h"

#include "view/auivocabulary.h"

NRadioGroup::NRadioGroup(View *view, const NodePointer &parent, int id)
    : AuiRadioGroup(view, parent, id)
{
    announceToParent();
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
}
