#include "view/nprogressbar.h"

#include "view/fnumericfields.h"

void NProgressBar::afterChildrenBuilt()
{
    afterUpdateDone();
}

FWidget *NProgressBar::createFieldController(const Shared<FormElement> &formElement,
                                             QWidget *parent)
{
    return new FProgressBar(view(), formElement, Shared<Decoration>(this), parent);
}
