#pragma once

#include <QByteArray>
#include <QList>
#include <zlib.h>

// The runtime's side of the frame format: a 9-byte big-endian header
// (payload length, uncompressed length, type) and, when compression was
// agreed, one deflate stream per direction for the whole connection.
class RuntimeFramer
{
public:
    struct Frame
    {
        int type = 0;
        QByteArray data;
    };

    explicit RuntimeFramer(bool compressed);
    ~RuntimeFramer();
    RuntimeFramer(const RuntimeFramer &) = delete;
    RuntimeFramer &operator=(const RuntimeFramer &) = delete;

    // One frame of the given type holding the message.
    QByteArray encode(const QByteArray &message, int type);
    // Appends received bytes; answers the frames they complete. False when
    // the stream is broken (bad header or bad compressed data).
    bool decode(const QByteArray &bytes, QList<Frame> *frames);
    bool hasPartialFrame() const { return !m_buffer.isEmpty(); }

private:
    bool m_compressed;
    z_stream m_out{};
    z_stream m_in{};
    QByteArray m_buffer;
};
