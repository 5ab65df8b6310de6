// The View's nodes by identifier. The runtime numbers its nodes from 0
// upwards, so most identifiers index a vector; one far beyond the nodes held
// (or below 0) goes to a hash, so that no identifier makes the table grow
// without end.
#pragma once

#include "view/core/node.h"

#include <QHash>

#include <utility>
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
    // Empties the table, then hands every entry to take(id, node) in
    // identifier order.
    template<class Take>
    void takeAll(Take take)
    {
        std::vector<NodePointer> dense = std::exchange(m_dense, {});
        std::vector<std::pair<int, NodePointer>> sparse = takeSparse();
        m_denseCount = 0;
        auto it = sparse.begin();
        for (; it != sparse.end() && it->first < 0; ++it)
            take(it->first, it->second);
        for (size_t id = 0; id < dense.size(); ++id) {
            if (dense[id])
                take(int(id), dense[id]);
        }
        for (; it != sparse.end(); ++it)
            take(it->first, it->second);
    }

private:
    static const NodePointer &null();
    // The hashed entries, sorted by identifier; the hash is left empty.
    std::vector<std::pair<int, NodePointer>> takeSparse();

    std::vector<NodePointer> m_dense;
    qsizetype m_denseCount = 0;
    // Only identifiers at or beyond the vector's end, or below 0.
    QHash<int, NodePointer> m_sparse;
};
