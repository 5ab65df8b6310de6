/*
 * Passes data through zlib on its way from or to another device. Reading pulls compressed bytes
 * into one buffer and inflates them straight into the caller's memory; writing deflates the
 * caller's bytes into that same buffer and hands them on. One z_stream, set up by open() and
 * released by close(), serves a single direction at a time, and the state records how far it got.
 * Written data is complete only after close(), which finishes the zlib stream.
 */
#include "qtiocompressor.h"

#include <QtDebug>

#include <limits>

#include <zlib.h>

class QtIOCompressorPrivate
{
public:
    // The first three states belong to reading, NothingWritten and BytesWritten to writing. Failed
    // serves both directions and makes further reads and writes return -1.
    enum State {
        AwaitingFirstByte,
        InStream,
        StreamEnded,
        NothingWritten,
        BytesWritten,
        Closed,
        Failed,
    };

    QtIOCompressorPrivate(QtIOCompressor *q, QIODevice *device, int level, int bufferSize)
        : q(q)
        , device(device)
        , compressionLevel(level)
        , bufferSize(bufferSize)
        , buffer(new unsigned char[size_t(bufferSize)])
    {}
    ~QtIOCompressorPrivate() { delete[] buffer; }

    // zlib's text for the code, not the stream's detail of the moment.
    void setZlibError(const QString &prefix, int code)
    {
        // zError indexes a table: only the codes zlib defines have a text.
        const char *message =
            code >= Z_VERSION_ERROR && code <= Z_NEED_DICT ? zError(code) : nullptr;
        QString text = prefix;
        if (message && *message)
            text += QString::fromLatin1(message);
        else
            text += QStringLiteral(" Unknown error, code ") + QString::number(code);
        q->setErrorString(text);
    }

    // Deflates the pending input and writes what it gives to the device.
    bool deflateInto(int flush)
    {
        int status;
        // A completely filled buffer may mean that deflate has more to give, so the loop runs
        // until a round leaves room. Such an extra round can find nothing to do and yield
        // Z_BUF_ERROR, which is no failure; only Z_STREAM_ERROR is treated as one.
        do {
            zStream.next_out = buffer;
            zStream.avail_out = uInt(bufferSize);
            status = deflate(&zStream, flush);
            if (status == Z_STREAM_ERROR) {
                state = Failed;
                setZlibError(QtIOCompressor::tr("Internal zlib error when compressing: "), status);
                return false;
            }
            const qint64 produced = bufferSize - qint64(zStream.avail_out);
            if (produced > 0 &&
                device->write(reinterpret_cast<const char *>(buffer), produced) != produced) {
                state = Failed;
                q->setErrorString(QtIOCompressor::tr("Error writing to underlying device: ") +
                                  device->errorString());
                return false;
            }
        } while (zStream.avail_out == 0);
        return true;
    }

    QtIOCompressor *q;
    QIODevice *device;
    // True when open() had to open the device itself; close() then closes it as well, while a
    // device that was already open stays open.
    bool managesDevice = false;
    z_stream zStream = {};
    int compressionLevel;
    int bufferSize;
    unsigned char *buffer;
    State state = Closed;
    int streamFormat = 0; // zlib
};

QtIOCompressor::QtIOCompressor(QIODevice *device, int compressionLevel, int bufferSize)
    : d(new QtIOCompressorPrivate(this, device, compressionLevel, bufferSize))
{
    // A null device is accepted here; open() then returns false.
    if (!device)
        return;
    connect(device, &QIODevice::readyRead, this, &QIODevice::readyRead);
}

QtIOCompressor::~QtIOCompressor()
{
    // Closing may still write the end of the stream, so it has to come before the delete, and the
    // underlying device must still exist.
    if (isOpen())
        close();
    delete d;
}

bool QtIOCompressor::open(OpenMode mode)
{
    if (isOpen()) {
        qWarning("QtIOCompressor::open: device already open");
        return false;
    }
    const bool read = mode & ReadOnly;
    const bool write = mode & WriteOnly;
    // Equal flags mean both directions or neither. Both are refused because the single z_stream
    // can either inflate or deflate.
    if (read == write) {
        qWarning("QtIOCompressor::open: QtIOCompressor can only be opened in the ReadOnly or "
                 "WriteOnly modes");
        return false;
    }
    if (!d->device)
        return false;
    if (d->device->isOpen()) {
        d->managesDevice = false;
        const OpenMode direction = read ? ReadOnly : WriteOnly;
        if (!(d->device->openMode() & direction)) {
            qWarning("QtIOCompressor::open: underlying device must be open in one of the ReadOnly "
                     "or WriteOnly modes");
            return false;
        }
    } else {
        d->managesDevice = true;
        if (!d->device->open(mode)) {
            setErrorString(tr("Error opening underlying device: ") + d->device->errorString());
            return false;
        }
    }

    // Clears what an earlier session left behind; the Z_NULL allocators make zlib use its own.
    d->zStream = {};
    d->zStream.zalloc = Z_NULL;
    d->zStream.zfree = Z_NULL;
    d->zStream.opaque = Z_NULL;
    int status;
    if (read) {
        d->state = QtIOCompressorPrivate::AwaitingFirstByte;
        d->zStream.next_in = Z_NULL;
        d->zStream.avail_in = 0;
        status = inflateInit(&d->zStream);
    } else {
        d->state = QtIOCompressorPrivate::NothingWritten;
        status = deflateInit(&d->zStream, d->compressionLevel);
    }
    if (status != Z_OK) {
        d->setZlibError(tr("Internal zlib error: "), status);
        d->state = QtIOCompressorPrivate::Failed;
        if (d->managesDevice)
            d->device->close();
        return false;
    }
    // Comes last, so that isOpen() stays false on each failing path above.
    return QIODevice::open(mode);
}

void QtIOCompressor::close()
{
    if (!isOpen())
        return;
    if (openMode() & ReadOnly) {
        inflateEnd(&d->zStream);
        d->state = QtIOCompressorPrivate::AwaitingFirstByte;
    } else {
        // Nothing written means nothing finished: opening and closing alone leaves the device
        // without even an empty zlib stream. After a failure the end is not written either.
        if (d->state == QtIOCompressorPrivate::BytesWritten)
            d->deflateInto(Z_FINISH);
        deflateEnd(&d->zStream);
        d->state = QtIOCompressorPrivate::Closed;
    }
    if (d->managesDevice)
        d->device->close();
    // Resets the open mode, which the choice between inflateEnd and deflateEnd above still needed.
    QIODevice::close();
}

qint64 QtIOCompressor::bytesAvailable() const
{
    if (!(openMode() & ReadOnly))
        return 0;
    // A readiness hint: inflating may or may not turn what is there into bytes.
    if (d->state == QtIOCompressorPrivate::InStream)
        return 1;
    if (d->state == QtIOCompressorPrivate::AwaitingFirstByte && d->device->bytesAvailable() > 0)
        return 1;
    return QIODevice::bytesAvailable() > 0 ? 1 : 0;
}

qint64 QtIOCompressor::readData(char *data, qint64 maxSize)
{
    if (d->state == QtIOCompressorPrivate::StreamEnded)
        return 0;
    if (d->state == QtIOCompressorPrivate::Failed)
        return -1;
    if (maxSize <= 0)
        return 0;

    // zlib counts in uInt while maxSize has 64 bits, so a larger request is cut and answered with
    // a short read.
    const uInt room = uInt(qMin<qint64>(maxSize, std::numeric_limits<uInt>::max()));
    d->zStream.next_out = reinterpret_cast<Bytef *>(data);
    d->zStream.avail_out = room;

    int status;
    for (;;) {
        // Input left from the last call is used up before the device is asked again, so the buffer
        // has to stay untouched between calls.
        if (d->zStream.avail_in == 0) {
            const qint64 got = d->device->read(reinterpret_cast<char *>(d->buffer), d->bufferSize);
            if (got == -1) {
                d->state = QtIOCompressorPrivate::Failed;
                setErrorString(tr("Error reading data from underlying device: ") +
                               d->device->errorString());
                return -1;
            }
            // Before the first byte an empty read just returns 0 and keeps the state, so reading
            // can be tried again later. Once in the stream, an empty read still goes on to
            // inflate, which may hold output from earlier input.
            if (d->state != QtIOCompressorPrivate::InStream) {
                if (got == 0)
                    return 0;
                d->state = QtIOCompressorPrivate::InStream;
            }
            d->zStream.next_in = d->buffer;
            d->zStream.avail_in = uInt(got);
        }

        status = inflate(&d->zStream, Z_SYNC_FLUSH);
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR) {
            d->state = QtIOCompressorPrivate::Failed;
            d->setZlibError(tr("Internal zlib error when decompressing: "), status);
            return -1;
        }
        // No progress was possible, usually for lack of input; what was inflated so far is
        // returned, which may be 0 bytes.
        if (status == Z_BUF_ERROR)
            return qint64(room - d->zStream.avail_out);
        if (status == Z_STREAM_END)
            break;
        if (d->zStream.avail_out == 0)
            return qint64(room);
    }

    // Later reads return 0 from here on. Unused input goes back last byte first, because
    // ungetChar() puts a byte in front: for a rest of AB, B is returned and then A, and the device
    // next reads A.
    d->state = QtIOCompressorPrivate::StreamEnded;
    // Whatever follows the zlib stream belongs to the device, in its order.
    for (uInt i = d->zStream.avail_in; i > 0; --i)
        d->device->ungetChar(char(d->zStream.next_in[i - 1]));
    d->zStream.avail_in = 0;
    return qint64(room - d->zStream.avail_out);
}

qint64 QtIOCompressor::writeData(const char *data, qint64 maxSize)
{
    if (d->state == QtIOCompressorPrivate::Failed)
        return -1;
    // The cast is for zlib's pointer type; deflate only reads its input.
    d->zStream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    d->zStream.avail_in = uInt(qMin<qint64>(maxSize, std::numeric_limits<uInt>::max()));
    if (!d->deflateInto(Z_NO_FLUSH))
        return -1;
    // Tells close() that there is a stream to finish, even if deflate has kept all the input to
    // itself so far.
    d->state = QtIOCompressorPrivate::BytesWritten;
    // The distance next_in moved is the number of bytes taken, which is less than maxSize when
    // that exceeds a uInt.
    return qint64(d->zStream.next_in - reinterpret_cast<const Bytef *>(data));
}
