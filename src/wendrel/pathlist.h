#pragma once

#include <cstdint>

// A growable list of paths that it does not own.
class PathList
{
public:
    PathList();
    ~PathList();
    PathList(const PathList &) = delete;
    PathList &operator=(const PathList &) = delete;

    // Returns the index of the new item.
    std::uint32_t append(const char *path);
    std::uint32_t count() const { return m_count; }
    std::uint32_t capacity() const { return m_capacity; }
    const char *at(std::uint32_t i) const { return m_items[i]; }

private:
    const char **m_items;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity;
};
