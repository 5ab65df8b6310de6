// Tells the windows with a glass background that desktop composition was
// switched, so that they repaint with or without their system background.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class WindowNotifier : public QWidget
{
    Q_OBJECT

public:
    // The process-wide notifier: never shown, but with a native window of its
    // own from the start so that the desktop's broadcasts reach it.
    static WindowNotifier *instance();

    // A widget that wants to hear of composition changes; it may be destroyed
    // at any time.
    void addWidget(QWidget *widget);
    // The widgets still alive.
    QList<QWidget *> widgets() const;

    // Composition is now on (or off): every live widget goes without (or
    // with) its system background and repaints.
    void compositionChanged(bool enabled);

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    WindowNotifier();
    void dropDeadWidgets();

    // Guarded: a window closed and deleted since it was added must not be
    // touched by the next change.
    QList<QPointer<QWidget>> m_widgets;
};
