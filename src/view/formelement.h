// Base of the FormField and Value elements: the nodes that own a field
// controller and a decoration. Holds no attribute value.
#pragma once

#include "view/node.h"

#include <QPointer>

class FormElement : public Node
{
    Q_OBJECT

public:
    FormElement(View *view, const NodePointer &parent, int id, const char *tag);
    ~FormElement() override;

    // The decoration child that says how the value is shown; none at first.
    Node *decoration() const { return m_decoration.data(); }
    void setDecoration(Node *decoration) { m_decoration = decoration; }
    // Set by takeFocus, cleared by afterUpdate; read when the focus moves.
    bool focusRequested() const { return m_focusRequested; }
    void setFocusRequested(bool requested) { m_focusRequested = requested; }

    // Accessors shared by the form elements, with Node's default answers.
    virtual void notifyValue();
    virtual const QString &getInclude() const;
    virtual const QString &getColName() const;
    virtual bool isSetColName() const;
    virtual bool hasColName() const;

private:
    QPointer<Node> m_decoration;
    bool m_focusRequested = false;
};
