#pragma once

#include "plbytesequence.h"

#include <cstring>

// A growable byte buffer that is cleared and refilled for every name of a
// stream; its storage only grows.
class PLARN_EXPORT PLByteArray : public PLByteSequence
{
public:
    PLByteArray();
    ~PLByteArray() override;

    const char *getBytes() const override { return m_data; }
    int getSize() const override { return m_size; }
    virtual void clear() { m_size = 0; }

    void append(char byte)
    {
        if (m_size == m_capacity)
            grow();
        m_data[m_size++] = byte;
    }
    void append(const char *bytes, int count)
    {
        while (m_capacity - m_size < count)
            grow();
        std::memcpy(m_data + m_size, bytes, size_t(count));
        m_size += count;
    }
    // Appends the first count (at most 16) of the sixteen readable bytes at
    // bytes: one fixed-size copy, the rest of it overwritten later.
    void appendFromSixteen(const char *bytes, int count)
    {
        while (m_capacity - m_size < 16)
            grow();
        std::memcpy(m_data + m_size, bytes, 16);
        m_size += count;
    }
    int capacity() const { return m_capacity; }

private:
    void grow();

    int m_capacity = 1024;
    int m_size = 0;
    char *m_data = nullptr;
};
