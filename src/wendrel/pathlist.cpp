/*
 * Keeps path pointers in a heap array that doubles when full. The strings are not copied, so each
 * must outlive its use through the list.
 */
#include "pathlist.h"

#include "memory.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr std::uint32_t kInitialCapacity = 64;
}

PathList::PathList()
    : m_items(static_cast<const char **>(wendrelAlloc(kInitialCapacity * sizeof(const char *))))
    , m_capacity(kInitialCapacity)
{}

PathList::~PathList()
{
    std::free(m_items);
}

std::uint32_t PathList::append(const char *path)
{
    // The 65th path finds all 64 slots taken and moves the list to 128.
    if (m_count + 1 > m_capacity) {
        std::uint32_t grown = m_capacity * 2;
        if (grown < m_count + 1)
            grown = m_count + 1;
        auto *items = static_cast<const char **>(wendrelAlloc(grown * sizeof(const char *)));
        std::memcpy(items, m_items, m_count * sizeof(const char *));
        std::free(m_items);
        m_items = items;
        m_capacity = grown;
    }
    m_items[m_count] = path;
    return m_count++;
}
