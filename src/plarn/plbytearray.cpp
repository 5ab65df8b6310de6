#include "plbytearray.h"

#include <cstdlib>
#include <cstring>

PLByteArray::PLByteArray()
    : m_data(static_cast<char *>(std::malloc(size_t(m_capacity))))
{
    Q_CHECK_PTR(m_data);
}

PLByteArray::~PLByteArray()
{
    std::free(m_data);
}

void PLByteArray::append(const char *bytes, int count)
{
    while (m_size + count > m_capacity)
        grow();
    std::memcpy(m_data + m_size, bytes, size_t(count));
    m_size += count;
}

void PLByteArray::grow()
{
    const int capacity = m_capacity * 2;
    char *data = static_cast<char *>(std::realloc(m_data, size_t(capacity)));
    Q_CHECK_PTR(data);
    m_data = data;
    m_capacity = capacity;
}
