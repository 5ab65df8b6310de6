// View class of the "StyleAttribute" element: hands its value to its style
// once it has both a name and a value.
#pragma once

#include "view/aui/auistyleattribute.h"

class NStyleAttribute : public AuiStyleAttribute
{
public:
    NStyleAttribute(View *view, const NodePointer &parent, int id);
    ~NStyleAttribute() override;

    void storeAttribute(const char *name, const QString &value) override;
    // The name it was handed over under, once it was.
    const QString &getName() const override;

private:
    QString m_registeredName;
    bool m_registered = false;
};

// The style attribute id of a node's name; StyleAttribute::unknownId when it
// names no style attribute.
int styleAttributeIdOf(const NodePointer &node);
