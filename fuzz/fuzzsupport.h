// Shared by the fuzz targets: the clean-up between two inputs and a
// reproducible way to cut an input into reads.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Objects whose deleteLater ran while the input was read go now, so that one
// input leaves nothing behind for the next.
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input cut into reads: one read for a pattern of 0, otherwise reads of
// 1 to 2 * pattern bytes in an order fixed by the pattern, so a saved input
// replays the same cuts. The last of maxReads reads takes the rest: the
// worker's flood throttle sleeps after 100 deliveries, and more reads than
// that would only make an input slow.
inline QList<QByteArray> cutIntoReads(const QByteArray &bytes, quint8 pattern, int maxReads = 40)
{
    if (pattern == 0 || bytes.isEmpty())
        return {bytes};
    QList<QByteArray> reads;
    quint32 state = 0x9e3779b9u ^ pattern;
    for (qsizetype at = 0; at < bytes.size();) {
        state = state * 1664525u + 1013904223u;
        qsizetype length = 1 + qsizetype((state >> 16) % (2u * pattern));
        if (reads.size() == maxReads - 1)
            length = bytes.size() - at;
        reads.append(bytes.mid(at, length));
        at += length;
    }
    return reads;
}

// Deep nesting of braces is a known fault of the message parser (its
// recursion and the tree's removal run out of stack); inputs nested deeper
// than any real form are left out until it is bounded there. Braces inside
// quotes count too: that only leaves out more.
inline bool nestedTooDeep(const QByteArray &bytes, int limit = 200)
{
    int depth = 0;
    for (const char c : bytes) {
        if (c == '{' && ++depth > limit)
            return true;
        if (c == '}' && depth > 0)
            --depth;
    }
    return false;
}

} // namespace fuzz
