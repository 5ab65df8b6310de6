/*
 * Passes attribute reads, writes and set tests on to the dynamic attribute store of Node, and
 * reports an empty static attribute table to match.
 */
#include "view/core/nodeunknown.h"

#include "view/core/auivocabulary.h"

NodeUnknown::NodeUnknown(View *view, const NodePointer &parent, int id, const QString &tagText)
    : Node(view, parent, id, aui::tag::Unknown)
    , m_tagText(tagText)
{}

NodeUnknown::~NodeUnknown() = default;

void NodeUnknown::getAttribute(QString &value, const char *name) const
{
    getDynamicAttribute(value, name);
}

void NodeUnknown::storeAttribute(const char *name, const QString &value)
{
    setDynamicAttribute(name, value);
}

bool NodeUnknown::isAttributeSet(const char *name) const
{
    return isDynamicAttributeSet(QString::fromLocal8Bit(name));
}

// Null goes with attributeCount() being 0: callers must check the count before indexing.
const char *const *NodeUnknown::attributeNames() const
{
    return nullptr;
}

const char *NodeUnknown::attributeName(int) const
{
    return nullptr;
}

int NodeUnknown::attributeCount() const
{
    return 0;
}

bool NodeUnknown::acceptsChild(const char *) const
{
    return true;
}
