#pragma once

#include "plarn_global.h"

// A range of the plain report stream: its first and last byte, both
// included. A range whose end lies before its start holds no bytes.
class PLARN_EXPORT PLLocator
{
public:
    PLLocator() = default;
    PLLocator(qint64 start, qint64 end)
        : m_start(start)
        , m_end(end)
    {}
    PLLocator(const PLLocator &) = default;
    PLLocator &operator=(const PLLocator &) = default;
    virtual ~PLLocator();

    virtual void setPos(qint64 start, qint64 end);
    virtual void setStartPos(qint64 start);
    void setEndPos(qint64 end) { m_end = end; }

    qint64 getStartPos() const { return m_start; }
    qint64 getEndPos() const { return m_end; }
    qint64 getLength() const { return m_end - m_start + 1; }
    bool contains(const PLLocator &other) const
    {
        return other.m_start >= m_start && other.m_end <= m_end;
    }
    bool operator<(const PLLocator &other) const
    {
        return m_start < other.m_start || (m_start == other.m_start && m_end < other.m_end);
    }

protected:
    qint64 m_start = 0;
    qint64 m_end = 0;
};
