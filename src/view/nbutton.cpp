#include "view/nbutton.h"

#include "view/auivocabulary.h"
#include "view/gridspandefaults.h"

void NButton::setDefaultAttributes()
{
    setAttributeWithoutCheck(aui::attr::sizePolicy, aui::val::initial, false);
    setAttributeWithoutCheck(aui::attr::hidden, QStringLiteral("0"), false);
    setDefaultGridSpans(this);
}
