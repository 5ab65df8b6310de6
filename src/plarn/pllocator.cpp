#include "pllocator.h"

PLLocator::~PLLocator() = default;

void PLLocator::setPos(qint64 start, qint64 end)
{
    m_start = start;
    m_end = end;
}

void PLLocator::setStartPos(qint64 start)
{
    m_start = start;
}
