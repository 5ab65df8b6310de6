#include "connection/cbeauiplugin.h"

#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionlimits.h"

#include <QtEndian>

namespace {

QString zlibMessage(const z_stream &stream, int result)
{
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    return QString::fromLatin1(zError(result));
}

} // namespace

CBEAUIPlugin::CBEAUIPlugin(ConnectionBackEndThreadPrivate *threadPrivate, bool compressed,
                           FileTransferHandler fileTransfer)
    : CBEPlugin(threadPrivate)
    , m_compressed(compressed)
    , m_fileTransfer(std::move(fileTransfer))
{
    if (m_compressed) {
        // Both streams zlib format (RFC 1950) with zlib's defaults.
        inflateInit(&m_inflater);
        deflateInit(&m_deflater, CompressionLevel);
    }
}

CBEAUIPlugin::~CBEAUIPlugin()
{
    if (m_compressed) {
        inflateEnd(&m_inflater);
        deflateEnd(&m_deflater);
    }
}

QByteArray CBEAUIPlugin::header(quint32 payloadLength, quint32 uncompressedLength, quint8 type)
{
    QByteArray bytes(HeaderSize, Qt::Uninitialized);
    qToBigEndian(payloadLength, bytes.data());
    qToBigEndian(uncompressedLength, bytes.data() + 4);
    bytes[8] = char(type);
    return bytes;
}

void CBEAUIPlugin::fail(const QString &text)
{
    // The stream state is lost: nothing more is read or written here.
    m_failed = true;
    m_threadPrivate->reportFailure(text);
}

void CBEAUIPlugin::writeData(const QByteArray &bytes, MsgType msgType)
{
    if (msgType == RawLine) {
        m_threadPrivate->writeRawData(bytes, RawLine);
        return;
    }
    if (m_failed)
        return;

    QByteArray output(HeaderSize, '\0');
    if (!bytes.isEmpty()) {
        if (m_compressed) {
            m_deflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
            m_deflater.avail_in = uInt(bytes.size());
            int result;
            uInt step;
            do {
                // One step is almost always enough: deflate rarely grows data
                // by more than the 1024 extra bytes.
                const qsizetype used = output.size();
                step = uInt(bytes.size() + 1024);
                output.resize(used + step);
                m_deflater.next_out = reinterpret_cast<Bytef *>(output.data() + used);
                m_deflater.avail_out = step;
                result = deflate(&m_deflater, Z_SYNC_FLUSH);
                output.resize(used + (step - m_deflater.avail_out));
            } while (result == Z_OK && m_deflater.avail_out == 0);
            if (result != Z_OK) {
                // A frame with partial output would desynchronise the peer's
                // inflater: write nothing and end the connection.
                fail(QStringLiteral("Zlib deflate error: %1\nThis application will be stopped now")
                         .arg(zlibMessage(m_deflater, result)));
                return;
            }
        } else {
            output.append(bytes);
        }
    }
    const quint8 type = msgType == IdleAuiMessage ? quint8(AuiMessage) : quint8(msgType);
    qToBigEndian(quint32(output.size() - HeaderSize), output.data());
    qToBigEndian(quint32(bytes.size()), output.data() + 4);
    output[8] = char(type);
    m_threadPrivate->writeRawData(output, msgType);
}

bool CBEAUIPlugin::readPayload(QByteArray &target)
{
    const qsizetype start = target.size();
    if (!m_compressed) {
        target.resize(start + m_payloadLength);
        m_queue.read(m_payloadLength, target.data() + start);
        return true;
    }
    QByteArray payload(m_payloadLength, Qt::Uninitialized);
    m_queue.read(m_payloadLength, payload.data());
    target.resize(start + m_uncompressedLength);
    m_inflater.next_in = reinterpret_cast<Bytef *>(payload.data());
    m_inflater.avail_in = uInt(payload.size());
    m_inflater.next_out = reinterpret_cast<Bytef *>(target.data() + start);
    m_inflater.avail_out = uInt(m_uncompressedLength);
    const int result = inflate(&m_inflater, Z_SYNC_FLUSH);
    QString reason;
    if (result != Z_OK)
        reason = zlibMessage(m_inflater, result);
    else if (m_inflater.avail_out != 0 || m_inflater.avail_in != 0)
        // The header's length disagrees with what the payload holds.
        reason = QStringLiteral("the uncompressed length does not match the frame header");
    if (reason.isEmpty())
        return true;
    target.clear();
    fail(QStringLiteral("Zlib inflate error: %1\nThe Runtime system sent an invalid message.\n"
                        "This application will be stopped now")
             .arg(reason));
    return false;
}

void CBEAUIPlugin::dataRead(const QByteArray &bytes)
{
    if (m_failed)
        return;
    m_queue.append(bytes);
    bool frameCompleted = false;
    for (;;) {
        if (!m_headerRead) {
            if (m_queue.size() < quint32(HeaderSize))
                break;
            char raw[HeaderSize];
            m_queue.read(HeaderSize, raw);
            m_payloadLength = qFromBigEndian<quint32>(raw);
            m_uncompressedLength = qFromBigEndian<quint32>(raw + 4);
            m_frameType = quint8(raw[8]);
            m_headerRead = true;
            // Checked before anything is allocated for the frame.
            if (m_payloadLength > MaxLength || m_uncompressedLength > MaxLength ||
                (!m_compressed && m_payloadLength != m_uncompressedLength)) {
                fail(QStringLiteral(
                    "The protocol header has been corrupted, the application will be closed."));
                return;
            }
            // A continued message counts as a whole, before anything is
            // allocated for this frame.
            const qsizetype held = m_frameType == FileTransfer ? 0 : m_message.size();
            if (qsizetype(m_payloadLength) > ConnectionLimits::MaxMessageBytes ||
                held + qsizetype(m_uncompressedLength) > ConnectionLimits::MaxMessageBytes) {
                fail(QStringLiteral("The runtime system sent a message of more than %1 bytes, "
                                    "the application will be closed.")
                         .arg(ConnectionLimits::MaxMessageBytes));
                return;
            }
        }
        if (m_queue.size() < m_payloadLength)
            break;
        if (m_payloadLength > 0) {
            if (m_frameType == FileTransfer) {
                if (!readPayload(m_fileTransferFrame))
                    return;
                if (m_fileTransfer)
                    m_fileTransfer(m_fileTransferFrame);
                m_fileTransferFrame.clear();
            } else if (!readPayload(m_message)) {
                return;
            } else if (m_message.size() > 2 && m_message.endsWith('\n') &&
                       m_message.at(m_message.size() - 2) != '\\') {
                // A line feed escaped by a backslash continues in the next frame.
                m_threadPrivate->emitDataRead(m_message);
                m_message.clear();
            }
        }
        m_headerRead = false;
        m_payloadLength = 0;
        frameCompleted = true;
    }
    if (frameCompleted)
        m_threadPrivate->emitDataRead(QByteArray());
}

bool CBEAUIPlugin::hasPartialMessage() const
{
    return m_headerRead || m_queue.size() > 0 || !m_message.isEmpty();
}
