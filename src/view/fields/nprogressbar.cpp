#include "view/fields/nprogressbar.h"

#include "view/fields/fnumericfields.h"

void NProgressBar::afterChildrenBuilt()
{
    afterUpdateDone();
}

FWidget *NProgressBar::createFieldController(const Shared<FormElement> &formElement,
                                             QWidget *parent)
{
    return new FProgressBar(view(), formElement, Shared<Decoration>(this), parent);
}
