#pragma once

#include "common/chunkqueue.h"
#include "connection/cbeplugin.h"

#include <QByteArray>
#include <functional>
#include <zlib.h>

// Framing of the AUI protocol: a 9-byte big-endian header (payload length,
// uncompressed length, type) before each message, and optionally one zlib
// stream per direction for the whole connection.
class CBEAUIPlugin : public CBEPlugin
{
public:
    // Receives the payload of each file-transfer frame, in the worker thread.
    using FileTransferHandler = std::function<void(const QByteArray &payload)>;

    static constexpr int HeaderSize = 9;
    static constexpr quint32 MaxLength = 0x10000000;
    static constexpr int CompressionLevel = 3;

    CBEAUIPlugin(ConnectionBackEndThreadPrivate *threadPrivate, bool compressed,
                 FileTransferHandler fileTransfer = {});
    ~CBEAUIPlugin() override;

    void dataRead(const QByteArray &bytes) override;
    void writeData(const QByteArray &bytes, MsgType msgType) override;
    bool hasPartialMessage() const override;

    // The 9 header bytes for the given lengths and type.
    static QByteArray header(quint32 payloadLength, quint32 uncompressedLength, quint8 type);

private:
    // Inflates or copies the frame's payload onto the end of target.
    bool readPayload(QByteArray &target);
    void fail(const QString &text);

    // The AUI message being assembled; a file-transfer frame never joins it.
    QByteArray m_message;
    QByteArray m_fileTransferFrame;
    ChunkQueue m_queue;
    z_stream m_deflater{};
    z_stream m_inflater{};
    quint32 m_payloadLength = 0;
    quint32 m_uncompressedLength = 0;
    quint8 m_frameType = 0;
    bool m_headerRead = false;
    bool m_compressed;
    bool m_failed = false;
    FileTransferHandler m_fileTransfer;
};
