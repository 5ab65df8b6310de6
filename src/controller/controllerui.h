// Event queue and sender of one application.
#pragma once

#include "view/node.h"

#include <QObject>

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

private:
    View *m_view = nullptr;
};
