/*
 * Receives the desktop's composition broadcasts through a hidden native window and passes the new
 * state to the registered widgets. Each native message is tested in nativeEvent; a composition
 * change leads to compositionChanged, which first drops the widgets that have died.
 */
#include "view/widget/windownotifier.h"

#include "platform/nativewindow.h"

WindowNotifier *WindowNotifier::instance()
{
    // Lives until the process ends; never deleted after the application.
    static WindowNotifier *const notifier = new WindowNotifier;
    return notifier;
}

WindowNotifier::WindowNotifier()
    : QWidget(nullptr)
{
    setAttribute(Qt::WA_NativeWindow);
    // Asking for the id creates the native window now; a widget that is never shown would
    // otherwise have none to receive messages.
    winId();
}

void WindowNotifier::addWidget(QWidget *widget)
{
    dropDeadWidgets();
    if (widget)
        m_widgets.append(widget);
}

QList<QWidget *> WindowNotifier::widgets() const
{
    QList<QWidget *> live;
    for (const QPointer<QWidget> &widget : m_widgets)
        if (widget)
            live.append(widget);
    return live;
}

void WindowNotifier::dropDeadWidgets()
{
    m_widgets.removeIf([](const QPointer<QWidget> &widget) { return widget.isNull(); });
}

void WindowNotifier::compositionChanged(bool enabled)
{
    dropDeadWidgets();
    for (QWidget *widget : widgets()) {
        widget->setAttribute(Qt::WA_NoSystemBackground, enabled);
        widget->update();
    }
}

bool WindowNotifier::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (NativeWindow::isCompositionChange(eventType, message))
        compositionChanged(NativeWindow::resolveDwmFunctions() &&
                           NativeWindow::isCompositionEnabled());
    // The message is passed on in either case, so the notifier only listens and does not consume
    // it.
    return QWidget::nativeEvent(eventType, message, result);
}
