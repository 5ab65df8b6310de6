#include "view/formelement.h"

#include "common/defaultvalues.h"

FormElement::FormElement(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

FormElement::~FormElement() = default;

void FormElement::notifyValue() {}

const QString &FormElement::getInclude() const
{
    return emptyString();
}

const QString &FormElement::getColName() const
{
    return emptyString();
}

bool FormElement::isSetColName() const
{
    return false;
}

bool FormElement::hasColName() const
{
    return false;
}
