// View class of the "FormField" element: one field of a form.
#pragma once

#include "view/aui/auiformfield.h"

class NFormField : public AuiFormField
{
public:
    NFormField(View *view, const NodePointer &parent, int id);

    // A new decoration child becomes the field's decoration.
    void childCreated(const NodePointer &child) override;
};
