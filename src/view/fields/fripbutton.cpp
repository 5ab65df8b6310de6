#include "view/fields/fripbutton.h"

#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fripcommon.h"
#include "view/widget/wpushbutton.h"

#include <QKeyEvent>

FRipBUTTON::FRipBUTTON(View *view, const Shared<FormElement> &formElement,
                       const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *button =
        new WPushButton(parent, name, view, NodePointer(decoration.get()), false, Qt::AlignJustify);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(QStringLiteral(" "));
    setWidgets(button, nullptr);
    connect(button, &QPushButton::clicked, this, &FRipBUTTON::clicked);
    installEventFilterOn(button);
}

FRipBUTTON::~FRipBUTTON() = default;

WPushButton *FRipBUTTON::button() const
{
    return qobject_cast<WPushButton *>(widget());
}

QString FRipBUTTON::configText() const
{
    const QString config = ripConfig(decoration());
    return config.isEmpty() ? QStringLiteral("dummy") : config;
}

void FRipBUTTON::updateAttribute(const char *name, const QString &value)
{
    WPushButton *own = button();
    if (name == aui::attr::active) {
        if (own)
            own->setEnabled(value == QLatin1String("1"));
        return;
    }
    if (name == aui::attr::config) {
        if (own)
            own->setText(value.isEmpty() ? QStringLiteral("dummy") : value);
        return;
    }
    if (name == aui::attr::value) {
        if (ripApplyEnableValue(value, own))
            return;
        if (own) {
            own->setEnabled(true);
            own->setText(value.isEmpty() ? configText() : value);
        }
        return;
    }
    FWidget::updateAttribute(name, value);
}

void FRipBUTTON::setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly)
{
    if (!framesOnly)
        FWidget::setBackgroundPixmap(pixmap, false);
}

void FRipBUTTON::clicked()
{
    if (!ripWindowIsCurrent(this))
        return;
    ripPerformAction(this, ripConfig(decoration()).toLower(), false);
}

bool FRipBUTTON::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
        if ((queue && queue->filterKeyPress(static_cast<QKeyEvent *>(event))) || isReadOnly())
            return true;
    }
    return FWidget::eventFilter(watched, event);
}
