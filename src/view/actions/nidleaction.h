// View class of the "IdleAction" element: an action the client performs
// after a time without user input in its application (idle action) or
// every period (timer action, "isTimer" "1").
#pragma once

#include "view/aui/auiidleaction.h"

#include <QElapsedTimer>

class NIdleAction : public AuiIdleAction
{
public:
    NIdleAction(View *view, const NodePointer &parent, int id);
    ~NIdleAction() override;

    // Starts the countdown again. A timer action restarts only when forced
    // (its timeout changed); an idle action on every call, and none runs
    // while the runtime is busy.
    void restartTimer(bool force);
    int timerId() const { return m_timerId; }
    int interval() const { return m_interval; }
    // Milliseconds since the countdown last started; -1 when none runs.
    qint64 countdownAge() const
    {
        return m_timerId != 0 && m_countdownStart.isValid() ? m_countdownStart.elapsed() : -1;
    }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void createView() override;
    bool perform() override;
    // No panel button.
    void createActionView() override {}
    void releaseActionView() override {}

protected:
    void timerEvent(QTimerEvent *event) override;

public:
    void stopTimer();

private:
    void startTimer();

    int m_timerId = 0;
    int m_interval = 0;
    // When the countdown last started.
    QElapsedTimer m_countdownStart;
};
