#include "view/widget/wcheckbox.h"

#include "connection/connectionhost.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

bool usesProxyStyle(const QWidget *widget)
{
    const QStyle *style = widget->style();
    return style && (style->inherits("MOXXPStyle") || style->inherits("MOXVistaStyle"));
}

} // namespace

void runFieldContextMenu(FWidget *controller, QWidget *widget, QContextMenuEvent *event,
                         QWidget *menuWidget)
{
    if (!controller || (event->modifiers() & Qt::ControlModifier))
        return;
    const QPointer<View> view(controller->view());
    if (!view)
        return;
    QPointer<QMenu> menu = view->createDefaultContextMenu(controller, widget);
    if (controller->handleContextMenuEvent(event, menuWidget)) {
        delete menu.data();
        return;
    }
    if (controller->isArrayCell() && controller->doContextMenuInTable(event, menu.data()))
        return;
    if (!view || view->isClosed()) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        view->execPopupMenu(menu.data(), event->globalPos());
    }
    delete menu.data();
}

WCheckBox::WCheckBox(QWidget *parent, const QString &name, FWidget *controller)
    : QCheckBox(parent)
    , SizeFixable(this, false)
    , m_controller(controller)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

QSize WCheckBox::sizeHint() const
{
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return fixedSize;
    QSize hint = QCheckBox::sizeHint();
    if (text().isEmpty()) {
        // As high as a labelled box in the same font and state.
        QCheckBox labelled(QStringLiteral("MMMM000000"));
        labelled.setTristate(isTristate());
        labelled.setCheckState(checkState());
        labelled.setFont(font());
        labelled.setStyle(style());
        hint.setHeight(std::max(hint.height(), labelled.sizeHint().height()));
    }
    return hint;
}

QSize WCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

QString WCheckBox::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WCheckBox::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QString WCheckBox::checkBackgroundColor() const
{
    if (usesProxyStyle(this))
        return QColor(Qt::white).name();
    return palette().color(QPalette::Base).name();
}

void WCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.setBackground(Qt::white);
    // The focus frame shows whatever the focus reason.
    option.state |= QStyle::State_KeyboardFocusChange;
    painter.drawControl(QStyle::CE_CheckBox, option);
}

void WCheckBox::contextMenuEvent(QContextMenuEvent *event)
{
    runFieldContextMenu(m_controller.data(), this, event, this);
}

void WCheckBox::showEvent(QShowEvent *event)
{
    QCheckBox::showEvent(event);
    FWidget *own = m_controller.data();
    if (!own || (own->formElement() && own->formElement()->isInValueContainer()) ||
        (fixedSize.width() >= 0 && fixedSize.height() >= 0))
        return;
    View *owner = own->view();
    if (owner && owner->showScheduler() && own->decoration() &&
        own->decoration()->getSizePolicy() == QLatin1String("initial")) {
        view = owner;
        owner->showScheduler()->addSizeFixable(this);
    }
}

AccessibleCheckBox::AccessibleCheckBox(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::CheckBox)
{}

QAccessible::State AccessibleCheckBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checked = false;
    state.checkStateMixed = false;
    if (const auto *box = qobject_cast<const QCheckBox *>(widget())) {
        state.checked = box->checkState() == Qt::Checked;
        state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    }
    return state;
}

QAccessibleInterface *accessibleCheckBoxFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("WCheckBox") || className == QLatin1String("QCheckBox")) &&
        object && object->isWidgetType())
        return new AccessibleCheckBox(static_cast<QWidget *>(object));
    return nullptr;
}
