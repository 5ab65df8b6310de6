#pragma once

#include "plarn_global.h"

#include <QIODevice>

class QtIOCompressorPrivate;

// A sequential device that inflates a zlib stream read from another device
// as its bytes arrive.
class PLARN_INTERNAL_EXPORT QtIOCompressor : public QIODevice
{
    Q_OBJECT

public:
    explicit QtIOCompressor(QIODevice *device, int compressionLevel = 6, int bufferSize = 65500);
    ~QtIOCompressor() override;

    bool isSequential() const override { return true; }
    bool open(OpenMode mode) override;
    void close() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    friend class QtIOCompressorPrivate;
    QtIOCompressorPrivate *d;
};
