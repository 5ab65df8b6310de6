#include "view/actionnode.h"

#include "common/defaultvalues.h"
#include "controller/controllerui.h"
#include "view/view.h"

ActionNode::ActionNode(View *view, const NodePointer &parent, int id, const char *tag)
    : Node(view, parent, id, tag)
{}

ActionNode::~ActionNode() = default;

bool ActionNode::isPerformable() const
{
    if (!hasActive() || !getActive())
        return false;
    const NodePointer &parent = parentNode();
    return !parent || !parent->hasActive() || parent->getActive();
}

bool ActionNode::perform()
{
    View *owner = view();
    if (!owner || !owner->controllerUI() || !isPerformable())
        return false;
    owner->controllerUI()->addActionEvent(NodePointer(this));
    return true;
}

const QString &ActionNode::getAcceleratorName() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName2() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName3() const
{
    return emptyString();
}

const QString &ActionNode::getAcceleratorName4() const
{
    return emptyString();
}

const QString &ActionNode::getContextMenu() const
{
    return emptyString();
}

const QString &ActionNode::getDefaultView() const
{
    return emptyString();
}

bool ActionNode::isSetDefaultView() const
{
    return false;
}

void ActionNode::notifyActive() {}

void ActionNode::notifyImage() {}

void ActionNode::notifyText() {}
