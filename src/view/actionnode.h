// Base of the action-like elements (Action, IdleAction, MenuAction,
// LocalAction). Holds no attribute value; the element classes do.
#pragma once

#include "view/node.h"

class ActionNode : public Node
{
    Q_OBJECT

public:
    ActionNode(View *view, const NodePointer &parent, int id, const char *tag);
    ~ActionNode() override;

    // Row sent with the node's next action event; -1 when none.
    int pendingRow() const { return m_pendingRow; }
    void setPendingRow(int row) { m_pendingRow = row; }

    // Active, under a parent (Dialog, Menu) that has no active state or is
    // active.
    bool isPerformable() const;
    // Queues an action event for the runtime when the action may run;
    // answers whether it may.
    bool perform();

    // Accessors shared by the actions, with Node's default answers.
    virtual const QString &getAcceleratorName() const;
    virtual const QString &getAcceleratorName2() const;
    virtual const QString &getAcceleratorName3() const;
    virtual const QString &getAcceleratorName4() const;
    virtual const QString &getContextMenu() const;
    virtual const QString &getDefaultView() const;
    virtual bool isSetDefaultView() const;
    virtual void notifyActive();
    virtual void notifyImage();
    virtual void notifyText();

private:
    int m_pendingRow = -1;
};
