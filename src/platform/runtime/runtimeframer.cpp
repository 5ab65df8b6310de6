#include "runtimeframer.h"

#include <QtEndian>

namespace {
constexpr int headerBytes = 9;
constexpr quint32 maxLength = 0x10000000;
} // namespace

RuntimeFramer::RuntimeFramer(bool compressed)
    : m_compressed(compressed)
{
    if (m_compressed) {
        deflateInit(&m_out, 3);
        inflateInit(&m_in);
    }
}

RuntimeFramer::~RuntimeFramer()
{
    if (m_compressed) {
        deflateEnd(&m_out);
        inflateEnd(&m_in);
    }
}

QByteArray RuntimeFramer::encode(const QByteArray &message, int type)
{
    QByteArray payload;
    if (m_compressed && !message.isEmpty()) {
        payload.resize(deflateBound(&m_out, uLong(message.size())) + 16);
        m_out.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(message.constData()));
        m_out.avail_in = uInt(message.size());
        m_out.next_out = reinterpret_cast<Bytef *>(payload.data());
        m_out.avail_out = uInt(payload.size());
        deflate(&m_out, Z_SYNC_FLUSH);
        payload.resize(payload.size() - m_out.avail_out);
    } else {
        payload = message;
    }
    QByteArray frame(headerBytes, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), frame.data());
    qToBigEndian(quint32(message.size()), frame.data() + 4);
    frame[8] = char(type);
    return frame + payload;
}

bool RuntimeFramer::decode(const QByteArray &bytes, QList<Frame> *frames)
{
    m_buffer.append(bytes);
    qsizetype pos = 0;
    bool ok = true;
    while (m_buffer.size() - pos >= headerBytes) {
        const char *h = m_buffer.constData() + pos;
        const quint32 length = qFromBigEndian<quint32>(h);
        const quint32 plain = qFromBigEndian<quint32>(h + 4);
        if (length > maxLength || plain > maxLength || (!m_compressed && length != plain)) {
            ok = false;
            break;
        }
        if (quint64(m_buffer.size() - pos) < headerBytes + quint64(length))
            break;
        Frame frame;
        frame.type = quint8(h[8]);
        const QByteArray payload = m_buffer.mid(pos + headerBytes, length);
        if (m_compressed && length > 0) {
            frame.data.resize(plain);
            m_in.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(payload.constData()));
            m_in.avail_in = uInt(payload.size());
            m_in.next_out = reinterpret_cast<Bytef *>(frame.data.data());
            m_in.avail_out = uInt(plain);
            if (inflate(&m_in, Z_SYNC_FLUSH) != Z_OK || m_in.avail_out != 0) {
                ok = false;
                break;
            }
        } else {
            frame.data = payload;
        }
        frames->append(frame);
        pos += headerBytes + length;
    }
    m_buffer.remove(0, pos);
    return ok;
}
