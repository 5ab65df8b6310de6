// View class of the "WebComponent" element: a field shown by a web page. It
// keeps the component's property tree and makes the field's controller.
#pragma once

#include "view/aui/auiwebcomponent.h"

class NWebComponent : public AuiWebComponent
{
public:
    NWebComponent(View *view, const NodePointer &parent, int id);
    ~NWebComponent() override;

    // The root PropertyDict; null until one comes.
    const NodePointer &properties() const { return m_properties; }

    // A web component may leave its field: no destroy event, the field
    // only stops showing its value through it.
    void removing() override;
    void childCreated(const NodePointer &child) override;
    void stretchFactors(int &horizontal, int &vertical) override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;

private:
    NodePointer m_properties;
};
