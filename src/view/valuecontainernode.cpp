/*
 * Sorts the children of a repeated field into a value list and a decoration, and answers comment
 * and value queries from those two references. Both are null until childCreated has seen such a
 * child and again once removing has run, so each getter tests them first.
 */
#include "view/valuecontainernode.h"

#include "common/defaultvalues.h"
#include "view/auivocabulary.h"

ValueContainerNode::ValueContainerNode(View *view, const NodePointer &parent, int id,
                                       const char *tag)
    : Node(view, parent, id, tag)
{}

ValueContainerNode::~ValueContainerNode() = default;

void ValueContainerNode::childCreated(const NodePointer &child)
{
    if (!child)
        return;
    if (child->tag() == aui::tag::ValueList)
        m_valueList = child;
    else if (child->tag() != aui::tag::Value)
        m_decoration = child;
}

void ValueContainerNode::removing()
{
    // Cleared before the base class runs, so valueList() and decoration() already give null during
    // Node::removing.
    m_valueList = nullptr;
    m_decoration = nullptr;
    Node::removing();
}

const QString &ValueContainerNode::getComment() const
{
    // The result is a reference, so the fallback must outlive the call; a temporary QString would
    // dangle.
    return m_decoration ? m_decoration->getComment() : emptyString();
}

bool ValueContainerNode::isSetComment() const
{
    return m_decoration && m_decoration->isSetComment();
}

bool ValueContainerNode::hasComment() const
{
    return m_decoration && m_decoration->hasComment();
}

NodePointer ValueContainerNode::valueAt(int index) const
{
    if (!m_valueList)
        return NodePointer();
    const QList<NodePointer> &values = m_valueList->childNodes();
    return index >= 0 && index < values.size() ? values.at(index) : NodePointer();
}

void ValueContainerNode::makeValueCurrent(const NodePointer &, int) {}

int ValueContainerNode::columnIndex() const
{
    return 0;
}
