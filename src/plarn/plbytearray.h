#pragma once

#include "plbytesequence.h"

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
    int capacity() const { return m_capacity; }

private:
    void grow();

    int m_capacity = 1024;
    int m_size = 0;
    char *m_data = nullptr;
};
