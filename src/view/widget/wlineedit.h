// The line edit of a field, as far as the focus routine needs it: the mark
// that the routine was asked to focus it, its form element and the refresh of
// the edit actions.
#pragma once

#include <QLineEdit>

class FormElement;

class WLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit WLineEdit(QWidget *parent = nullptr, const QString &name = QString());

    // Set by setWidgetFocus whenever it is asked to focus this line edit,
    // cleared by the render pass once the field is no longer current; while
    // clear, a focus the edit kept is given up first.
    bool focusGiven() const { return m_focusGiven; }
    void setFocusGiven(bool on) { m_focusGiven = on; }

    // The form element of the field: the node to which the View maps this
    // line edit or its nearest mapped parent; null outside a field.
    FormElement *formElement() const;

public slots:
    // The copy, cut and paste actions follow this field while it has the
    // focus or is the current field.
    void updateLocalActionViews();

private:
    bool m_focusGiven = false;
};

// The line edit has the focus, or its parent has it and the field is a
// ComboBox.
bool lineEditHasFocus(QLineEdit *lineEdit);
