/*
 * Blocks join at the back and leave from the front, with m_offset marking how much of the oldest
 * chunk is already read.
 */
#include "common/chunkqueue.h"

#include <cstring>

void ChunkQueue::append(const QByteArray &block)
{
    m_chunks.append(block);
    m_size += quint32(block.size());
}

bool ChunkQueue::read(quint32 n, char *destination)
{
    if (n == 0 || n > m_size)
        return false;
    m_size -= n;
    // With chunks of 3 and 5 bytes and n = 4, the first pass takes 3 bytes and drops its chunk;
    // the second takes 1 and leaves m_offset at 1.
    while (true) {
        const QByteArray &chunk = m_chunks.first();
        const quint32 length = quint32(chunk.size());
        if (m_offset + n < length) {
            if (destination)
                std::memcpy(destination, chunk.constData() + m_offset, n);
            m_offset += n;
            return true;
        }
        // The read reaches the end of this chunk: take the rest and drop it.
        const quint32 rest = length - m_offset;
        if (destination) {
            std::memcpy(destination, chunk.constData() + m_offset, rest);
            destination += rest;
        }
        m_chunks.removeFirst();
        n -= rest;
        m_offset = 0;
        if (n == 0)
            return true;
    }
}
