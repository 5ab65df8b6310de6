#pragma once

#include <QByteArray>
#include <QList>

// First-in first-out queue of received byte blocks, from which the framing
// reads whole frames without joining the blocks first. One thread only.
class ChunkQueue
{
public:
    // Queues a copy of a received block.
    void append(const QByteArray &block);

    // Removes n bytes from the front, copying them to destination when it is
    // not null. False, and nothing removed, when n is 0 or fewer than n bytes
    // are queued.
    bool read(quint32 n, char *destination);

    // Unread bytes over all chunks.
    quint32 size() const { return m_size; }
    // Read position inside the oldest chunk.
    quint32 offset() const { return m_offset; }
    qsizetype chunkCount() const { return m_chunks.size(); }

private:
    QList<QByteArray> m_chunks;
    quint32 m_size = 0;
    quint32 m_offset = 0;
};
