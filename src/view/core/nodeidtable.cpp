/*
 * Stores a node in the vector or the hash by how far its identifier lies beyond the entries held,
 * and moves hashed entries over when the vector grows past them. Lookup asks just one of the two,
 * so an identifier inside the vector's range must not stay in the hash.
 */
#include "view/core/nodeidtable.h"

#include <algorithm>

namespace {

// The vector reaches at most this far beyond twice the entries held.
constexpr qsizetype DenseSlack = 4096;

} // namespace

const NodePointer &NodeIdTable::null()
{
    static const NodePointer none;
    return none;
}

void NodeIdTable::set(int id, const NodePointer &node)
{
    if (id >= 0 && size_t(id) >= m_dense.size() && node &&
        qsizetype(id) < 2 * size() + DenseSlack) {
        // Grow by half at least, and take over the hashed entries now in reach.
        const size_t grown = std::max(size_t(id) + 1, m_dense.size() + m_dense.size() / 2);
        // With 100 entries filling a vector of 100, identifier 100 gives a grown size of 150, well
        // below the limit of 4296.
        const size_t end = std::min(grown, size_t(2 * size() + DenseSlack));
        m_dense.resize(std::max(end, size_t(id) + 1));
        for (auto it = m_sparse.begin(); it != m_sparse.end();) {
            if (it.key() >= 0 && size_t(it.key()) < m_dense.size()) {
                m_dense[size_t(it.key())] = std::move(it.value());
                ++m_denseCount;
                it = m_sparse.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (id >= 0 && size_t(id) < m_dense.size()) {
        NodePointer &entry = m_dense[size_t(id)];
        // Counted before the slot is overwritten: filling an empty one adds 1, clearing a filled
        // one takes 1, replacing a node adds 0.
        m_denseCount += (node ? 1 : 0) - (entry ? 1 : 0);
        entry = node;
    } else if (node) {
        m_sparse.insert(id, node);
    } else {
        m_sparse.remove(id);
    }
}

std::vector<std::pair<int, NodePointer>> NodeIdTable::takeSparse()
{
    std::vector<std::pair<int, NodePointer>> all;
    all.reserve(size_t(m_sparse.size()));
    for (auto it = m_sparse.begin(); it != m_sparse.end(); ++it)
        all.emplace_back(it.key(), std::move(it.value()));
    m_sparse = {};
    std::sort(all.begin(), all.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return all;
}
