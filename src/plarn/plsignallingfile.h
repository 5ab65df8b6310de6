#pragma once

#include "plarn_global.h"

#include <QFile>

// A file handed to its reader in chunks, each announced from the event loop,
// so that a large report is indexed while the program stays responsive.
class PLARN_EXPORT PLSignallingFile : public QFile
{
    Q_OBJECT

public:
    static constexpr qint64 ChunkSize = 4194300;

    explicit PLSignallingFile(const QString &name);
    PLSignallingFile(const QString &name, QObject *parent);
    explicit PLSignallingFile(QObject *parent);

    // Always unbuffered: a read-ahead buffer would cross chunk boundaries.
    bool open(OpenMode mode) override;
    qint64 bytesAvailable() const override { return m_chunkRemaining; }

signals:
    void queuedSignal();

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private slots:
    void queuedSlot();

private:
    void startNextChunk() { emit queuedSignal(); }

    qint64 m_chunkRemaining = 0;
};
