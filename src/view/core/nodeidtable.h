// The View's nodes by identifier. The runtime numbers its nodes from 0
// upwards, so most identifiers index a vector; one far beyond the nodes held
// (or below 0) goes to a hash, so that no identifier makes the table grow
// without end.
#pragma once

#include "view/core/node.h"

#include <QHash>

#include <vector>

class NodeIdTable
{
public:
    const NodePointer &value(int id) const
    {
        if (id >= 0 && size_t(id) < m_dense.size())
            return m_dense[size_t(id)];
        const auto it = m_sparse.constFind(id);
        return it != m_sparse.cend() ? it.value() : null();
    }
    // A null node removes the entry.
    void set(int id, const NodePointer &node);
    void remove(int id) { set(id, nullptr); }
    qsizetype size() const { return m_denseCount + m_sparse.size(); }
    // Hands every entry over, in identifier order, and leaves the table empty.
    std::vector<std::pair<int, NodePointer>> takeAll();

private:
    static const NodePointer &null();

    std::vector<NodePointer> m_dense;
    qsizetype m_denseCount = 0;
    // Only identifiers at or beyond the vector's end, or below 0.
    QHash<int, NodePointer> m_sparse;
};
