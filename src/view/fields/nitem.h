// View class of the "Item" element: one entry of a choice list. It has no
// widget; it tells whoever shows the list that an entry came, went or
// changed: the field controller of a FormField, the column of a table or
// screen array, or a Completer.
#pragma once

#include "view/aui/auiitem.h"

class NItem : public AuiItem
{
public:
    NItem(View *view, const NodePointer &parent, int id)
        : AuiItem(view, parent, id)
    {}

    void removing() override;
    // Tells the owner before the value is stored; the Node default is not run.
    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
};
