#include "view/nvalue.h"

#include "controller/controllerui.h"
#include "view/auivocabulary.h"
#include "view/fwidget.h"
#include "view/view.h"

#include <QLineEdit>

void NValue::setValueFromClient(const QString &text)
{
    const NodePointer self(this);
    // Text goes into the current cell, as into the current field; the node
    // keeps the runtime's value until the runtime takes the new one.
    setFocusRequested(true);
    if (FWidget *own = controller()) {
        if (QLineEdit *edit = own->lineEdit())
            edit->setText(text);
    }
    if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr)
        queue->addConfigureEvent(self, aui::attr::value, text);
}
