#include "plbytearray.h"

#include <cstdlib>

PLByteArray::PLByteArray()
    : m_data(static_cast<char *>(std::malloc(size_t(m_capacity))))
{
    Q_CHECK_PTR(m_data);
}

PLByteArray::~PLByteArray()
{
    std::free(m_data);
}

void PLByteArray::grow()
{
    const int capacity = m_capacity * 2;
    char *data = static_cast<char *>(std::realloc(m_data, size_t(capacity)));
    Q_CHECK_PTR(data);
    m_data = data;
    m_capacity = capacity;
}
