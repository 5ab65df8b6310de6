// Arbitrary bytes from the runtime through the framing plug-in, plain or
// inflating, cut into reads of varying size; then every message delivered is
// framed again by one plug-in, with the input itself, and must read back
// unchanged through another.
//
// The first byte picks the mode: bit 0 inflation, bits 1-7 the pattern of
// reads (0: everything in one read).
#include "connection/cbeauiplugin.h"
#include "connection/connectionbackendthreadprivate.h"
#include "moxsupport.h"

#include <cstdlib>

namespace {

// The worker-side object of a back end without transport: records what the
// plug-in delivers and writes.
class RecordingPrivate : public ConnectionBackEndThreadPrivate
{
public:
    RecordingPrivate()
        : ConnectionBackEndThreadPrivate(nullptr)
    {
        connect(this, &ConnectionBackEndThreadPrivate::dataRead, this,
                [this](const QByteArray &bytes) {
                    if (!bytes.isEmpty())
                        delivered.append(bytes);
                });
        connect(this, &ConnectionBackEndThreadPrivate::connectionEnded, this,
                [this] { ended = true; });
    }
    void start() override {}
    void writeToPeer(const QByteArray &bytes, int) override { written.append(bytes); }
    void helloMessageParsed() override {}

    QList<QByteArray> delivered;
    QList<QByteArray> written;
    QList<QByteArray> transfers;
    bool ended = false;
};

// What a message must look like to be delivered on its own.
bool deliverable(const QByteArray &message)
{
    return message.size() > 2 && message.endsWith('\n') && message.at(message.size() - 2) != '\\';
}

void checkRoundTrip(bool compressed, const QList<QByteArray> &messages)
{
    RecordingPrivate writer;
    RecordingPrivate reader;
    CBEAUIPlugin out(&writer, compressed);
    CBEAUIPlugin in(&reader, compressed);
    QList<QByteArray> expected;
    for (const QByteArray &message : messages) {
        out.writeData(message, CBEPlugin::AuiMessage);
        if (deliverable(message))
            expected.append(message);
    }
    for (const QByteArray &frame : std::as_const(writer.written))
        in.dataRead(frame);
    if (writer.ended || reader.ended || reader.delivered != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return -1;
    const bool compressed = data[0] & 1;
    const quint8 pattern = data[0] >> 1;
    const QByteArray stream = fuzz::boundedFrames(fuzz::bytesOf(data + 1, size - 1));
    QList<QByteArray> delivered;
    {
        RecordingPrivate p;
        CBEAUIPlugin plugin(&p, compressed,
                            [&p](const QByteArray &payload) { p.transfers.append(payload); });
        for (const QByteArray &read : fuzz::cutIntoReads(stream, pattern)) {
            plugin.dataRead(read);
            if (p.ended)
                break;
        }
        delivered = p.delivered;
    }
    // The input itself as one more message: deflate sees arbitrary bytes too.
    delivered.append(stream);
    checkRoundTrip(compressed, delivered);
    return 0;
}
