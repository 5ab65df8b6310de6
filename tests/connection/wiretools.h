#pragma once

// The runtime's side of the wire for tests, written against zlib directly so
// that the framing under test is checked by an independent implementation.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <zlib.h>

namespace wire {

inline QByteArray header(quint32 payload, quint32 plain, quint8 type)
{
    QByteArray h(9, '\0');
    qToBigEndian(payload, h.data());
    qToBigEndian(plain, h.data() + 4);
    h[8] = char(type);
    return h;
}

struct Frame
{
    int type = -1;
    quint32 plainLength = 0;
    QByteArray payload;
};

// One outgoing deflate stream (sync flush, as the runtime writes it).
class Deflater
{
public:
    explicit Deflater(int level = Z_DEFAULT_COMPRESSION) { deflateInit(&m_z, level); }
    ~Deflater() { deflateEnd(&m_z); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    QByteArray compress(const QByteArray &plain)
    {
        QByteArray out(int(deflateBound(&m_z, uLong(plain.size()))) + 64, '\0');
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        m_z.avail_in = uInt(plain.size());
        m_z.next_out = reinterpret_cast<Bytef *>(out.data());
        m_z.avail_out = uInt(out.size());
        deflate(&m_z, Z_SYNC_FLUSH);
        out.resize(out.size() - m_z.avail_out);
        return out;
    }
    QByteArray frame(const QByteArray &plain, quint8 type = 1)
    {
        const QByteArray payload = plain.isEmpty() ? QByteArray() : compress(plain);
        return header(quint32(payload.size()), quint32(plain.size()), type) + payload;
    }

private:
    z_stream m_z{};
};

inline QByteArray plainFrame(const QByteArray &message, quint8 type = 1)
{
    return header(quint32(message.size()), quint32(message.size()), type) + message;
}

// Splits received bytes into frames and inflates them with one stream.
class Reader
{
public:
    explicit Reader(bool compressed)
        : m_compressed(compressed)
    {
        if (compressed)
            inflateInit(&m_z);
    }
    ~Reader()
    {
        if (m_compressed)
            inflateEnd(&m_z);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Frames completed by these bytes; the plain message replaces the payload.
    QList<Frame> feed(const QByteArray &bytes)
    {
        m_buffer += bytes;
        QList<Frame> frames;
        while (m_buffer.size() >= 9) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            if (quint32(m_buffer.size()) < 9 + length)
                break;
            Frame f;
            f.plainLength = qFromBigEndian<quint32>(m_buffer.constData() + 4);
            f.type = quint8(m_buffer.at(8));
            f.payload = m_buffer.mid(9, length);
            m_buffer.remove(0, 9 + length);
            if (m_compressed && length > 0)
                f.payload = inflateAll(f.payload, f.plainLength);
            frames.append(f);
        }
        return frames;
    }
    bool inflateOk() const { return m_ok; }

private:
    QByteArray inflateAll(const QByteArray &payload, quint32 plainLength)
    {
        QByteArray out(int(plainLength), '\0');
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(payload.constData()));
        m_z.avail_in = uInt(payload.size());
        m_z.next_out = reinterpret_cast<Bytef *>(out.data());
        m_z.avail_out = uInt(out.size());
        const int r = inflate(&m_z, Z_SYNC_FLUSH);
        if ((r != Z_OK && r != Z_BUF_ERROR) || m_z.avail_out != 0 || m_z.avail_in != 0)
            m_ok = false;
        return out;
    }

    bool m_compressed;
    bool m_ok = true;
    z_stream m_z{};
    QByteArray m_buffer;
};

} // namespace wire
