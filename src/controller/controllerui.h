// Event queue and sender of one application.
#pragma once

#include "view/node.h"

#include <QObject>
#include <QStringList>

class View;

class ControllerUI : public QObject
{
    Q_OBJECT

public:
    explicit ControllerUI(View *view);
    ~ControllerUI() override;

    View *view() const { return m_view; }

    // Drops the events still queued for the node and clears its
    // pending-events flag.
    void removeNodeEvents(const NodePointer &node);

    // Tells the runtime at once that the client gives the application up,
    // even while an order is in flight, and marks the View as failed. On a
    // connection rendered through the web client the web client reports it
    // instead.
    void sendDestroyEvent(int status, const QString &message);

    // Complete front-call answers ("{ FunctionCallEvent 0 ...") waiting to be
    // sent, oldest first; each goes out alone, ahead of other events.
    void addFunctionCallReturn(const QString &answer);
    const QStringList &functionCallReturns() const { return m_functionCallReturns; }
    // A front call awaits its answer, or an answer awaits sending.
    bool isFunctionCallPending() const;

private:
    View *m_view = nullptr;
    QStringList m_functionCallReturns;
};
