#include "view/widget/wdatetimepicker.h"

#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fdatetimeformats.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionSpinBox>

WDateTimePicker::WDateTimePicker(QWidget *parent, FWidget *controller)
    : QDateTimeEdit(parent)
    , m_controller(controller)
{}

WDateTimePicker::~WDateTimePicker() = default;

QSize WDateTimePicker::sizeHint() const
{
    QSize hint = QDateTimeEdit::sizeHint();
    if (!hasFrame() && m_controller)
        hint.setHeight(hint.height() - 2 * m_controller->frameWidth());
    return hint;
}

void WDateTimePicker::initStyleOption(QStyleOptionSpinBox *option) const
{
    QDateTimeEdit::initStyleOption(option);
}

void WDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    FWidget *own = m_controller.data();
    const bool copyKeys = event->modifiers() == Qt::ControlModifier &&
                          (event->key() == Qt::Key_A || event->key() == Qt::Key_C);
    if (own && !(copyKeys && own->activeState() != 1)) {
        View *view = own->view();
        if (ControllerUI *queue = view ? view->controllerUI() : nullptr;
            queue && queue->filterKeyPress(event))
            return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void WDateTimePicker::contextMenuEvent(QContextMenuEvent *event)
{
    // Control with the right button is the debug click.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    const QPointer<FWidget> own(m_controller.data());
    const FormElement *element = own ? own->formElement() : nullptr;
    const bool plain = !element || !element->getActive() || isReadOnly();
    const QPointer<View> view(own ? own->view() : nullptr);
    const QPointer<QMenu> menu(lineEdit()->createStandardContextMenu());
    if (plain) {
        if (view)
            view->fillDefaultContextMenu(own.data(), this, menu.data());
    } else {
        menu->setStyle(style());
        if (view && view->actionManager())
            view->actionManager()->populateContextMenu(menu.data());
    }
    if (own && own->isArrayCell() && own->doContextMenuInTable(event, menu.data()))
        return;
    if (view && !view->isClosed()) {
        view->execPopupMenu(menu.data(), event->globalPos());
    } else if (ConnectionHost *host = ConnectionHost::instance()) {
        host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "contextMenuEvent",
                      "view\\widget\\WDateTimePicker", 67, -2);
    }
    // The menu's loop may have ended the field and this widget.
    delete menu.data();
}

void WDateTimePicker::onTextChanged()
{
    FWidget *own = m_controller.data();
    if (!own || isReadOnly() || own->isConstruct() || !own->decoration() ||
        !own->decoration()->getAutoNext())
        return;
    if (lineEdit()->cursorPosition() >= displayFormat().size())
        own->performNextField();
}

QString accessibleDateTimeValue(const QDateTime &value, const QString &displayFormat)
{
    QString format = displayFormat;
    format.replace(QLatin1String("MM"), QLatin1String("MMMM"));
    return formatFieldDateTime(value, format).replace(QLatin1Char('/'), QLatin1Char(' '));
}

AccessibleDateTimeEdit::AccessibleDateTimeEdit(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::SpinBox)
{}

QString AccessibleDateTimeEdit::text(QAccessible::Text type) const
{
    const auto *edit = qobject_cast<const QDateTimeEdit *>(object());
    if (!edit || !edit->isVisible())
        return QString();
    switch (type) {
    case QAccessible::Name:
        return edit->accessibleName();
    case QAccessible::Description:
        return edit->accessibleDescription();
    case QAccessible::Value:
        return accessibleDateTimeValue(edit->dateTime(), edit->displayFormat());
    default:
        return QString();
    }
}

QAccessibleInterface *accessibleDateTimeEditFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("QDateTimeEdit") ||
         className == QLatin1String("WDateTimePicker")) &&
        object && object->isWidgetType())
        return new AccessibleDateTimeEdit(static_cast<QWidget *>(object));
    return nullptr;
}
