// Node of an element tag that no element class handles. It keeps the tree
// whole: the runtime can still set attributes on it, add children to it and
// remove it. It has no view.
#pragma once

#include "view/core/node.h"

class NodeUnknown : public Node
{
    Q_OBJECT

public:
    NodeUnknown(View *view, const NodePointer &parent, int id, const QString &tagText);
    ~NodeUnknown() override;

    // The tag as the runtime sent it.
    const QString &tagText() const { return m_tagText; }

    // Every attribute is a dynamic one.
    void getAttribute(QString &value, const char *name) const override;
    void storeAttribute(const char *name, const QString &value) override;
    bool isAttributeSet(const char *name) const override;
    const char *const *attributeNames() const override;
    const char *attributeName(int index) const override;
    int attributeCount() const override;
    bool acceptsChild(const char *tag) const override;

private:
    QString m_tagText;
};
