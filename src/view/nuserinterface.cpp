#include "view/nuserinterface.h"

#include "common/defaultvalues.h"
#include "view/auivocabulary.h"

NUserInterface::NUserInterface(View *view, const NodePointer &parent, int id)
    : AuiUserInterface(view, parent, id)
{}

void NUserInterface::setDefaultAttributes()
{
    setAttributeWithoutCheck(aui::attr::image, emptyString(), false);
    setAttributeWithoutCheck(aui::attr::runtimeStatus, aui::val::interactive, false);
    notifyDecimalSeparator();
    notifyName();
}
