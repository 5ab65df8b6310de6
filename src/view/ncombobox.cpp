#include "view/ncombobox.h"

#include "view/auivocabulary.h"

NComboBox::NComboBox(View *view, const NodePointer &parent, int id)
    : AuiComboBox(view, parent, id)
{
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
    announceToParent();
}
