#include "view/widget/wlineedit.h"

#include "view/auivocabulary.h"
#include "view/formelement.h"
#include "view/localactionmanager.h"
#include "view/view.h"

WLineEdit::WLineEdit(QWidget *parent, const QString &name)
    : QLineEdit(parent)
{
    setObjectName(name);
}

FormElement *WLineEdit::formElement() const
{
    View *view = View::ofWidget(const_cast<WLineEdit *>(this));
    if (!view)
        return nullptr;
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const NodePointer node = view->nodeOfWidget(const_cast<QWidget *>(w)))
            return dynamic_cast<FormElement *>(node.get());
    }
    return nullptr;
}

void WLineEdit::updateLocalActionViews()
{
    FormElement *element = formElement();
    View *view = element ? element->view() : nullptr;
    if (!view || !view->localActionManager())
        return;
    if (lineEditHasFocus(this) || view->currentNode().get() == element)
        view->localActionManager()->setFocusNode(NodePointer(element));
}

bool lineEditHasFocus(QLineEdit *lineEdit)
{
    if (!lineEdit)
        return false;
    if (lineEdit->hasFocus())
        return true;
    const QWidget *parent = lineEdit->parentWidget();
    if (!parent || !parent->hasFocus())
        return false;
    const auto *edit = qobject_cast<WLineEdit *>(lineEdit);
    const FormElement *element = edit ? edit->formElement() : nullptr;
    const Node *decoration = element ? element->decoration() : nullptr;
    return decoration && decoration->tag() == aui::tag::ComboBox;
}
