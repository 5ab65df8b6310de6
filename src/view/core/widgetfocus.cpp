#include "view/core/widgetfocus.h"

#include "connection/connectionhost.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/fields/formelement.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QWidget>

namespace {

const QString remoteControlWindowName = QStringLiteral("qa_remote_controller_Window");
const QString errorTitle = QStringLiteral("Error");

void reportNullFocus(const char *file, int line)
{
    const QString text =
        QStringLiteral("NULL focus in %1,%2!!").arg(QString::fromUtf8(file)).arg(line);
    auto *mainWindow = qobject_cast<WMainWindow *>(QApplication::activeWindow());
    if (View *view = mainWindow ? View::ofWidget(mainWindow) : nullptr)
        view->raiseError(text);
    else
        ConnectionHost::instance()->showWarning(errorTitle, text);
}

void focusLineEdit(WLineEdit *edit, Qt::FocusReason reason)
{
    // A focus the line edit kept from before the render pass is given up, so
    // that it is taken again below only when the runtime asked for it.
    if (lineEditHasFocus(edit) && !edit->focusGiven())
        edit->clearFocus();
    const FormElement *element = edit->formElement();
    if (!lineEditHasFocus(edit) && element && element->focusRequested())
        edit->setFocus(reason);
    edit->updateLocalActionViews();
    edit->setFocusGiven(true);
}

} // namespace

void setWidgetFocus(QWidget *target, Qt::FocusReason reason, const char *file, int line)
{
    if (!target) {
        reportNullFocus(file, line);
        return;
    }
    if (QApplication::focusWidget() != target) {
        // The remote control drives the applications; its own widgets keep
        // whatever focus the user gave them.
        if (target->window()->objectName() == remoteControlWindowName)
            return;
        if (auto *edit = qobject_cast<WLineEdit *>(target))
            focusLineEdit(edit, reason);
        else
            target->setFocus(reason);
    }
    ViewText::lastFocusRequest() = target;
}
