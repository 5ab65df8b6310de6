// The field controller of a form element of a View, as the class the test
// expects; null when the node is no form element or has another controller.
#pragma once

#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"

template<class T>
T *controllerOf(View *view, int id)
{
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(id).get()) : nullptr;
    return element ? qobject_cast<T *>(element->controller()) : nullptr;
}
