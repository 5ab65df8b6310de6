#include "view/widget/wbuttongroup.h"

#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcheckbox.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMouseEvent>

void registerInitialSize(FWidget *controller, SizeFixable *widget)
{
    if (!controller ||
        (controller->formElement() && controller->formElement()->isInValueContainer()) ||
        (widget->fixedSize.width() >= 0 && widget->fixedSize.height() >= 0))
        return;
    View *owner = controller->view();
    if (owner && owner->showScheduler() && controller->decoration() &&
        controller->decoration()->getSizePolicy() == QLatin1String("initial")) {
        widget->view = owner;
        owner->showScheduler()->addSizeFixable(widget);
    }
}

// --- WRadioButton ---

WRadioButton::WRadioButton(const QString &text, QWidget *parent, const QString &name,
                           FWidget *controller)
    : QRadioButton(text, parent)
    , SizeFixable(this, false)
    , m_controller(controller)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

QSize WRadioButton::sizeHint() const
{
    const QSize base = QRadioButton::sizeHint();
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return QSize(fixedSize.width(), base.height());
    return base;
}

QSize WRadioButton::minimumSizeHint() const
{
    return sizeHint();
}

QString WRadioButton::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WRadioButton::paletteBackgroundColor() const
{
    const QWidget *group = parentWidget();
    return group ? group->palette().color(group->backgroundRole()).name()
                 : palette().color(backgroundRole()).name();
}

void WRadioButton::mouseReleaseEvent(QMouseEvent *event)
{
    QRadioButton::mouseReleaseEvent(event);
    // Not on to the group frame.
    event->accept();
}

void WRadioButton::contextMenuEvent(QContextMenuEvent *event)
{
    runFieldContextMenu(m_controller.data(), this, event, parentWidget());
}

void WRadioButton::showEvent(QShowEvent *event)
{
    QRadioButton::showEvent(event);
    registerInitialSize(m_controller.data(), this);
}

// --- WButtonGroup ---

WButtonGroup::WButtonGroup(int orientation, QWidget *parent, const QString &name,
                           FWidget *controller)
    : QFrame(parent)
    , SizeFixable(this, false)
    , m_controller(controller)
    , m_group(new QButtonGroup(this))
    , m_orientation(orientation)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    QBoxLayout *layout = nullptr;
    if (orientation == 1)
        layout = new QHBoxLayout(this);
    else if (orientation == 2)
        layout = new QVBoxLayout(this);
    setFrameShape(QFrame::NoFrame);
    if (layout)
        layout->setContentsMargins(0, 0, 0, 0);
}

void WButtonGroup::insertButton(QAbstractButton *button)
{
    m_group->addButton(button, int(m_group->buttons().size()));
    if (layout())
        layout()->addWidget(button);
}

QAbstractButton *WButtonGroup::firstCheckedButton() const
{
    for (QAbstractButton *button : m_group->buttons()) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

QSize WButtonGroup::sizeHint() const
{
    const QSize base = QFrame::sizeHint();
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return QSize(fixedSize.width(), base.height());
    return base;
}

QSize WButtonGroup::minimumSizeHint() const
{
    return sizeHint();
}

QString WButtonGroup::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WButtonGroup::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

void WButtonGroup::contextMenuEvent(QContextMenuEvent *event)
{
    FWidget *own = m_controller.data();
    if (!own)
        return;
    const QPointer<WButtonGroup> guard(this);
    if (own->handleContextMenuEvent(event, this) || !guard || !m_controller)
        return;
    const View *owner = own->view();
    if (own->isInValueContainer() || (owner && owner->contextMenuReplay())) {
        if (auto *first = findChild<WRadioButton *>())
            QCoreApplication::sendEvent(first, event);
    }
}

void WButtonGroup::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    registerInitialSize(m_controller.data(), this);
}
