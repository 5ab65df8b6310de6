/*
 * Connects one WLineEdit to the base class, which does the work on values and focus. The
 * constructor creates the widget and puts the event filter on it; from then on mouse presses
 * become focus requests with a cursor position, and keys are offered to the accelerators before
 * the editor sees them.
 */
#include "view/fields/fedit.h"

#include "view/widget/wlineedit.h"

#include <QKeyEvent>
#include <QMouseEvent>

FEdit::FEdit(View *view, const Shared<FormElement> &formElement,
             const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *edit = new WLineEdit(parent, name, this);
    // The same widget serves as the field's widget and as its line edit, the one lineEdit() is
    // used for below.
    setWidgets(edit, edit);
    refreshAccessibility();
    if (isInValueContainer())
        edit->setFrame(false);
    installEventFilterOn(edit);
}

// The widget belongs to the widget tree; it notices the controller is gone.
FEdit::~FEdit() = default;

void FEdit::setFrame(bool on)
{
    if (QLineEdit *edit = lineEdit())
        edit->setFrame(on);
}

int FEdit::getPixelWidth() const
{
    return FWidget::getPixelWidth() + 4;
}

bool FEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A press counts with either button, a double click just with the left one; other double
    // clicks go to the base.
    if (type == QEvent::MouseButtonPress ||
        (type == QEvent::MouseButtonDblClick &&
         static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Also a press on the label a form layout made for the field.
        if (QLineEdit *edit = lineEdit())
            requestFocusAt(
                edit->cursorPositionAt(edit->mapFromGlobal(mouse->globalPosition().toPoint())));
        // The focus request has been made by now, even when the debug click consumes the event.
        if (formElement() && formElement()->handleDebugClick(lineEdit(), mouse))
            return true;
    } else if (type == QEvent::KeyPress) {
        if (handleAcceleratorKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return FWidget::eventFilter(watched, event);
}
