#include "controller/krtfiletransfermanager.h"

#include "common/userfilewriter.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionlimits.h"
#include "controller/auiconnection.h"
#include "controller/auiescape.h"
#include "regularfile.h"

#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>
#include <QtEndian>

#include <atomic>

namespace {

std::atomic<int> managerCounter{0};

constexpr int fixedBytes = 5; // kind and id

void appendInt(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToBigEndian(value, raw);
    bytes.append(raw, 4);
}

qint32 readInt(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

QByteArray payloadHead(quint8 kind, int id)
{
    QByteArray bytes;
    bytes.append(char(kind));
    appendInt(bytes, id);
    return bytes;
}

} // namespace

const QByteArray KRTFileTransferManager::imageExtensions = QByteArrayLiteral(
    ".svg;.SVG;.png;.PNG;.gif;.GIF;.jpg;.JPG;.tif;.TIF;.tiff;.TIFF;.bmp;.BMP;.ico;.ICO");

KRTFileTransferManager::KRTFileTransferManager(ConnectionBackEndThreadPrivate *writer,
                                               AUIConnection *connection)
    : QObject(writer)
    , m_writer(writer)
    , m_connection(connection)
    , m_managerId(managerCounter.fetch_add(1))
{
    connect(writer, &ConnectionBackEndThreadPrivate::bytesWritten, this,
            &KRTFileTransferManager::onBytesWritten);
}

KRTFileTransferManager::~KRTFileTransferManager()
{
    // A put the runtime did not finish leaves the user's file as it was.
    for (const auto &transfer : std::as_const(m_files))
        transfer->discard();
}

KRTFileTransferManager::FTFileTransfer::~FTFileTransfer() = default;

void KRTFileTransferManager::FTFileTransfer::discard()
{
    writer.reset();
    file.close();
}

QString KRTFileTransferManager::ftStatusText(int status)
{
    switch (status) {
    case Success:
        return QStringLiteral("Success");
    case InterruptedKRT:
        return QStringLiteral("Interrupted (KRT)");
    case SocketError:
        return QStringLiteral("Socket Error (Can't happen, this stops controller)");
    case Aborted:
        return QStringLiteral("Aborted");
    case SourceError:
        return QStringLiteral("Error with source file (read)");
    case DestinationError:
        return QStringLiteral("Error with destination file (write)");
    case InvalidState:
        return QStringLiteral("Invalide State (KRT)");
    case NotAvailable:
        return QStringLiteral("Service not available");
    default:
        return QString();
    }
}

QString KRTFileTransferManager::stateText(FTState state)
{
    switch (state) {
    case FTState::Init:
        return QStringLiteral("Init");
    case FTState::Asked:
        return QStringLiteral("Asked");
    case FTState::Sending:
        return QStringLiteral("Sending");
    case FTState::Eof:
        return QStringLiteral("EOF");
    case FTState::Error:
        return QStringLiteral("Error");
    }
    return QString();
}

void KRTFileTransferManager::write(const QByteArray &payload)
{
    m_writer->writeData(payload, 5);
}

void KRTFileTransferManager::sendStatus(int status, int id)
{
    QByteArray bytes = payloadHead(FT_STATUS, id);
    appendInt(bytes, status);
    write(bytes);
}

void KRTFileTransferManager::reportError(int status, int id)
{
    emit writeLog(true, QStringLiteral("FT error: ") + ftStatusText(status));
    sendStatus(status, id);
}

void KRTFileTransferManager::sendAccept(int id, const QString &name)
{
    const QByteArray encoded = m_connection->fromUnicode(name);
    QByteArray bytes = payloadHead(FT_ACK, id);
    appendInt(bytes, qint32(encoded.size()));
    bytes += encoded;
    write(bytes);
}

void KRTFileTransferManager::scheduleNext()
{
    if (!m_ready)
        return;
    m_ready = false;
    QTimer::singleShot(m_slowDown == 1 ? 500 : m_slowDown, this, &KRTFileTransferManager::next);
}

void KRTFileTransferManager::onGetFile(int uid, const QString &path, const QString &cacheFilePath,
                                       bool sendSizeAndModif, qint64 size, qint64 modificationTime)
{
    const int FTid = getFile(uid, path, cacheFilePath, sendSizeAndModif, size, modificationTime);
    emit FTstarted(uid, FTid);
}

int KRTFileTransferManager::getFile(int uid, const QString &path, const QString &cacheFilePath,
                                    bool sendSizeAndModif, qint64 size, qint64 modificationTime)
{
    emit writeLog(false, QStringLiteral("KRTFileTransferManager::getFile: ") + path);
    int FTid = 0;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        const FTImageRequest &r = it.value();
        if (r.path == path && r.size == size && r.modificationTime == modificationTime &&
            r.cacheFilePath == cacheFilePath) {
            FTid = it.key();
            break;
        }
    }
    if (FTid == 0) {
        FTImageRequest request;
        request.uid = uid;
        request.sendSizeAndModif = sendSizeAndModif;
        request.path = path;
        request.size = size;
        request.modificationTime = modificationTime;
        request.cacheFilePath = cacheFilePath;
        request.FTid = FTid = m_nextRequestId--;
        m_images.insert(FTid, request);
        ++m_pendingCount;
    }
    emit writeLog(false,
                  QStringLiteral("KRTFileTransferManager::getFile: %1(%2)").arg(path).arg(FTid));
    scheduleNext();
    return FTid;
}

void KRTFileTransferManager::next()
{
    m_ready = true;
    // A GET transfer already streaming, or whose end waits for the runtime's
    // status, is not queued again: it would get an empty body and a second end.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.value()->type == GET && it.value()->state == FTState::Init &&
            it.value()->file.isOpen() && !m_sendQueue.contains(it.key())) {
            m_sendQueue.append(it.key());
            sendChunk();
            return;
        }
    }
    if (m_images.isEmpty())
        return;
    FTImageRequest &request = m_images.begin().value();
    if (request.state != FTState::Init)
        return;
    request.state = FTState::Asked;
    askFile(request.FTid, request.path, request.sendSizeAndModif, request.size,
            request.modificationTime);
}

void KRTFileTransferManager::askFile(int FTid, const QString &path, bool sendSizeAndModif,
                                     qint64 size, qint64 modificationTime)
{
    QString name = path;
    if (sendSizeAndModif)
        name += QStringLiteral("?s=%2&t=%3").arg(size).arg(modificationTime);
    emit writeLog(false, QStringLiteral("FT: ask KRT for file %1 (ident=%4)").arg(name).arg(FTid));
    const QByteArray encoded = m_connection->fromUnicode(name);
    QByteArray bytes = payloadHead(FT_GETFILE, FTid);
    appendInt(bytes, qint32(encoded.size()));
    bytes += encoded;
    appendInt(bytes, qint32(imageExtensions.size()));
    bytes += imageExtensions;
    bytes.append(2, '\0');
    write(bytes);
}

void KRTFileTransferManager::sendChunk()
{
    if (m_sendQueue.isEmpty())
        return;
    // Until the socket has written what it holds; its bytesWritten goes on.
    if (m_writer->bytesToWrite() >= MaxUnwrittenBytes)
        return;
    const int id = m_sendQueue.first();
    const auto transfer = m_files.value(id);
    if (!transfer)
        return;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    qint64 read = transfer->file.read(chunk.data(), ChunkSize);
    if (read < 0)
        read = 0;
    chunk.resize(read);
    emit writeLog(false,
                  QStringLiteral("FT: send file %1 (ident=%2) to KRT").arg(transfer->name).arg(id));
    transfer->state = FTState::Sending;
    write(payloadHead(FT_BODY, id) + chunk);
    if (read == ChunkSize) {
        if (m_chunkTimer)
            killTimer(m_chunkTimer);
        m_chunkTimer = startTimer(0);
        return;
    }
    write(payloadHead(FT_EOF, id));
    transfer->state = FTState::Eof;
    m_sendQueue.removeAll(id);
    // The next GET waiting behind this one.
    if (!m_sendQueue.isEmpty() && !m_chunkTimer)
        m_chunkTimer = startTimer(0);
}

void KRTFileTransferManager::onBytesWritten()
{
    if (!m_sendQueue.isEmpty() && !m_chunkTimer)
        m_chunkTimer = startTimer(0);
}

void KRTFileTransferManager::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_chunkTimer) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_chunkTimer);
    m_chunkTimer = 0;
    if (!m_sendQueue.isEmpty())
        sendChunk();
}

void KRTFileTransferManager::dropPayload(const QByteArray &payload, const char *why)
{
    emit writeLog(true, QStringLiteral("FT: dropped a payload of %1 bytes (kind %2): %3")
                            .arg(payload.size())
                            .arg(payload.isEmpty() ? -1 : int(quint8(payload.at(0))))
                            .arg(QLatin1String(why)));
}

void KRTFileTransferManager::dropTransfer(int id)
{
    m_files.remove(id);
    m_sendQueue.removeAll(id);
}

void KRTFileTransferManager::failPut(int id, FTFileTransfer &transfer)
{
    emit writeLog(true, QStringLiteral("FT: put (ident=%1): %2")
                            .arg(id)
                            .arg(transfer.writer ? transfer.writer->errorString() : QString()));
    transfer.discard();
    reportError(DestinationError, id);
}

KRTFileTransferManager::FTImageRequest
KRTFileTransferManager::takeImage(QHash<int, FTImageRequest>::iterator it)
{
    const FTImageRequest request = it.value();
    m_heldBytes -= request.data.size();
    m_images.erase(it);
    --m_pendingCount;
    return request;
}

qint64 KRTFileTransferManager::sizeBound(const FTImageRequest &request)
{
    if (request.announcedSize >= 0)
        return qMin(request.announcedSize, ConnectionLimits::MaxRequestedFileBytes);
    return ConnectionLimits::MaxRequestedFileBytes;
}

void KRTFileTransferManager::endTooLarge(QHash<int, FTImageRequest>::iterator it, qint64 bound)
{
    const int FTid = it.key();
    const FTImageRequest request = takeImage(it);
    emit writeLog(true, QStringLiteral("FT: the runtime sends more than %1 bytes for file %2 "
                                       "(ident=%3): the transfer ends")
                            .arg(bound)
                            .arg(request.path)
                            .arg(FTid));
    reportError(Aborted, FTid);
    emit imageError(FTid, request.path);
    scheduleNext();
}

void KRTFileTransferManager::processFrame(const QByteArray &payload)
{
    if (payload.size() < fixedBytes) {
        dropPayload(payload, "shorter than its kind and id");
        return;
    }
    const quint8 kind = quint8(payload.at(0));
    const int id = readInt(payload, 1);

    // The runtime's names: a length that counts a terminating zero, then the
    // bytes. Null when the payload does not hold what it announces.
    const auto readName = [&](qsizetype at, QString *name) {
        if (payload.size() < at + 4)
            return false;
        const qint32 length = readInt(payload, at);
        if (length < 1 || payload.size() - (at + 4) < length)
            return false;
        *name = m_connection->toUnicode(payload.mid(at + 4, length - 1));
        return true;
    };

    switch (kind) {
    case FT_PUTFILE: {
        QString name;
        if (!readName(fixedBytes + 4, &name)) {
            dropPayload(payload, "its name is longer than the payload");
            return;
        }
        if (m_files.contains(id) || m_images.contains(id)) {
            reportError(InvalidState, id);
            return;
        }
        auto transfer = std::make_shared<FTFileTransfer>();
        transfer->type = PUT;
        transfer->name = name;
        // The new content waits until its end has come, so that a put that
        // fails or is cut off leaves the user's file as it was; then it
        // takes the old content's place in the same file to everyone.
        transfer->writer = std::make_unique<UserFileWriter>();
        if (!transfer->writer->open(name)) {
            failPut(id, *transfer);
            return;
        }
        if (!transfer->writer->warning().isEmpty())
            emit writeLog(
                true,
                QStringLiteral("FT: put (ident=%1): %2").arg(id).arg(transfer->writer->warning()));
        m_files.insert(id, transfer);
        sendAccept(id, name);
        break;
    }
    case FT_GETFILE: {
        QString name;
        if (!readName(fixedBytes, &name)) {
            dropPayload(payload, "its name is longer than the payload");
            return;
        }
        if (m_files.contains(id) || m_images.contains(id)) {
            reportError(InvalidState, id);
            return;
        }
        auto transfer = std::make_shared<FTFileTransfer>();
        transfer->type = GET;
        transfer->name = name;
        m_files.insert(id, transfer);
        FTAccess(QStringLiteral("%1|%2").arg(m_managerId).arg(id), true);
        break;
    }
    case FT_BODY: {
        emit writeLog(false, QStringLiteral("KRTFileTransferManager FT_BODY, id = ") +
                                 QString::number(id));
        const QByteArray data = payload.mid(fixedBytes);
        if (auto it = m_images.find(id); it != m_images.end()) {
            // Each body is a message of its own: what they add up to is
            // bounded here, for each file and for the connection's files.
            const qint64 bound = sizeBound(*it);
            if (it->data.size() + data.size() > bound ||
                m_heldBytes + data.size() > ConnectionLimits::MaxRequestedFileBytes) {
                endTooLarge(it, bound);
                break;
            }
            it->data += data;
            m_heldBytes += data.size();
            it->state = FTState::Sending;
        } else if (const auto transfer = m_files.value(id)) {
            if (transfer->type == GET) {
                // The client's file is only read for a GET; a body for it is
                // the runtime's mistake.
                reportError(InvalidState, id);
                return;
            }
            transfer->state = FTState::Sending;
            if (!transfer->writer->write(data)) {
                failPut(id, *transfer);
                dropTransfer(id);
            }
        } else {
            sendStatus(InvalidState, id);
        }
        break;
    }
    case FT_EOF: {
        if (auto it = m_images.find(id); it != m_images.end()) {
            const FTImageRequest request = takeImage(it);
            emit imageReceived(id, request.uid, request.data, request.size,
                               request.modificationTime);
            sendStatus(Success, id);
        } else if (const auto transfer = m_files.value(id)) {
            dropTransfer(id);
            // The new content that cannot take the file's place is a
            // failed write, not a success.
            if (!transfer->writer) {
                transfer->file.close();
                sendStatus(Success, id);
            } else if (transfer->writer->commit()) {
                if (!transfer->writer->warning().isEmpty())
                    emit writeLog(true, QStringLiteral("FT: put (ident=%1): %2")
                                            .arg(id)
                                            .arg(transfer->writer->warning()));
                transfer->discard();
                sendStatus(Success, id);
            } else {
                failPut(id, *transfer);
            }
        } else {
            reportError(InvalidState, id);
        }
        scheduleNext();
        break;
    }
    case FT_STATUS: {
        if (payload.size() < fixedBytes + 4) {
            dropPayload(payload, "shorter than a status");
            return;
        }
        const int status = readInt(payload, fixedBytes);
        if (status != Success) {
            if (auto it = m_images.find(id); it != m_images.end()) {
                const QString path = takeImage(it).path;
                emit imageError(id, path);
                emit writeLog(true, QStringLiteral("FT: getFile error %1: %2 (ident=%3)")
                                        .arg(status)
                                        .arg(ftStatusText(status))
                                        .arg(id));
            } else if (const auto transfer = m_files.value(id)) {
                emit writeLog(true, QStringLiteral("FT: error %1: %2 (ident=%3)")
                                        .arg(status)
                                        .arg(ftStatusText(status))
                                        .arg(id));
                transfer->discard();
                dropTransfer(id);
            }
        } else if (const auto transfer = m_files.value(id);
                   transfer && transfer->state == FTState::Eof) {
            transfer->file.close();
            dropTransfer(id);
        }
        scheduleNext();
        break;
    }
    case FT_ACK: {
        QString name;
        if (!readName(fixedBytes, &name)) {
            dropPayload(payload, "its name is longer than the payload");
            return;
        }
        const auto it = m_images.find(id);
        if (it == m_images.end())
            return;
        static const QRegularExpression sizeAndTime(QStringLiteral(".*?s=(.*)&t=(.*)"));
        const QRegularExpressionMatch match = sizeAndTime.match(name);
        if (match.hasMatch()) {
            bool ok = false;
            const qint64 size = match.captured(1).toLongLong(&ok);
            if (ok) {
                it->size = size;
                if (size >= 0)
                    it->announcedSize = size;
            }
            const qint64 time = match.captured(2).toLongLong(&ok);
            if (ok)
                it->modificationTime = time;
        }
        it->name = name;
        if (name == QLatin1String(cachedMarker)) {
            emit writeLog(false,
                          QStringLiteral("FT_ACK: Received: '%1' (ident=%2)").arg(name).arg(id));
            const QString cacheFilePath = takeImage(it).cacheFilePath;
            emit receivedCached(id, cacheFilePath);
            scheduleNext();
        } else if (it->announcedSize > ConnectionLimits::MaxRequestedFileBytes) {
            // Not worth waiting for.
            endTooLarge(it, ConnectionLimits::MaxRequestedFileBytes);
        }
        break;
    }
    default:
        break;
    }
}

void KRTFileTransferManager::FTAccess(const QString &key, bool answer)
{
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar < 0 || key.left(bar).toInt() != m_managerId)
        return;
    const int id = key.mid(bar + 1).toInt();
    emit writeLog(false, QStringLiteral("SBM answer : for (%1) = %2").arg(id).arg(answer ? 1 : 0));
    const auto transfer = m_files.value(id);
    if (!transfer || transfer->type != GET)
        return;
    // Opened without waiting, and then what was opened is checked: a name
    // looked at first and opened after may have become a pipe between the
    // two, whose open waits for a writer that may never come.
    if (answer && openRegularFile(transfer->file, transfer->name)) {
        sendAccept(id, transfer->name);
        scheduleNext();
        return;
    }
    reportError(SourceError, id);
    dropTransfer(id);
}

void KRTFileTransferManager::stopFTPicture(const QString &path)
{
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        if (it->path != path)
            continue;
        const int FTid = it.key();
        reportError(Aborted, FTid);
        takeImage(it);
        // Other requesters that share the transfer learn that it ended.
        emit imageError(FTid, path);
        return;
    }
}

void KRTFileTransferManager::onSlowDownFT(int slowDown)
{
    m_slowDown = slowDown;
}

void KRTFileTransferManager::onGetFTCount()
{
    emit returnFTCount(m_pendingCount);
}

void KRTFileTransferManager::onGetFTImageListCount()
{
    emit returnFTCount(int(m_images.size()));
}

QString KRTFileTransferManager::snapshot() const
{
    QStringList images;
    for (const FTImageRequest &r : m_images) {
        images.append(
            QStringLiteral("{ \"FTid\":%1, \"FTuid\":%2, \"sendSizeAndModif\":%3, \"url\":\"%4\", "
                           "\"state\":\"%5\", \"name\":\"%6\", \"size\":%7, "
                           "\"modificationTime\":%8, \"cacheFile\":\"%9\" }")
                .arg(QString::number(r.FTid), QString::number(r.uid),
                     QString::number(r.sendSizeAndModif ? 1 : 0), auiEscape(r.path),
                     stateText(r.state), auiEscape(r.name), QString::number(r.size),
                     QString::number(r.modificationTime), auiEscape(r.cacheFilePath)));
    }
    QStringList files;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        files.append(
            QStringLiteral("{ \"FTid\":%1, \"type\":\"%2\", \"file\":\"%3\", "
                           "\"state\": \"%4\" }")
                .arg(QString::number(it.key()),
                     it.value()->type == GET ? QStringLiteral("GET") : QStringLiteral("PUT"),
                     auiEscape(it.value()->name), stateText(it.value()->state)));
    }
    return QStringLiteral("{ \"imageList\" : [") + images.join(QStringLiteral(", ")) +
           QStringLiteral("], \"fileList\" : [") + files.join(QStringLiteral(", ")) +
           QStringLiteral("]}");
}

void KRTFileTransferManager::onGetFTSnapshot()
{
    emit returnFTSnapshot(snapshot());
}
