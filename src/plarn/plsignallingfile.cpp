#include "plsignallingfile.h"

PLSignallingFile::PLSignallingFile(const QString &name)
    : QFile(name)
{
    connect(this, &PLSignallingFile::queuedSignal, this, &PLSignallingFile::queuedSlot,
            Qt::QueuedConnection);
    startNextChunk();
}

PLSignallingFile::PLSignallingFile(const QString &name, QObject *parent)
    : QFile(name, parent)
{
    connect(this, &PLSignallingFile::queuedSignal, this, &PLSignallingFile::queuedSlot,
            Qt::QueuedConnection);
}

PLSignallingFile::PLSignallingFile(QObject *parent)
    : QFile(parent)
{
    connect(this, &PLSignallingFile::queuedSignal, this, &PLSignallingFile::queuedSlot,
            Qt::QueuedConnection);
}

bool PLSignallingFile::open(OpenMode mode)
{
    return QFile::open(mode | Unbuffered);
}

void PLSignallingFile::queuedSlot()
{
    if (!isOpen())
        return;
    m_chunkRemaining = qMin(QFile::bytesAvailable(), ChunkSize);
    if (m_chunkRemaining != 0)
        emit readyRead();
    else
        emit readChannelFinished();
}

qint64 PLSignallingFile::readData(char *data, qint64 maxSize)
{
    if (m_chunkRemaining <= 0)
        return 0;
    const qint64 n = QFile::readData(data, qMin(maxSize, m_chunkRemaining));
    if (n > 0)
        m_chunkRemaining -= n;
    if (n <= 0 || m_chunkRemaining <= 0) {
        m_chunkRemaining = 0;
        startNextChunk();
    }
    return n;
}
