#include "runtimepeer.h"

#include "runtimeframer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QTimerEvent>
#include <QtEndian>

#include <utility>

namespace {

QByteArray option(const char *key, const QString &value)
{
    return QByteArray("{") + key + " \"" + value.toUtf8() + "\"}";
}

// Kinds of the file-transfer payloads.
enum : quint8 { PutFile = 1, GetFile = 2, Body = 3, Eof = 4, Status = 5, Ack = 6 };
constexpr int chunkBytes = 32000;
constexpr int statusSourceError = 4;
const QByteArray cachedMarker = QByteArrayLiteral("!!__cached__!!");

QByteArray bigEndian(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

qint32 readInt(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

// The client's names: a length that counts the bytes, then the bytes.
bool clientName(const QByteArray &payload, qsizetype at, QByteArray *name)
{
    if (payload.size() < at + 4)
        return false;
    const qint32 length = readInt(payload, at);
    if (length < 0 || payload.size() - (at + 4) < length)
        return false;
    *name = payload.mid(at + 4, length);
    return true;
}

// The runtime's names count a terminating zero.
QByteArray runtimeName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    return bigEndian(qint32(bytes.size() + 1)) + bytes + '\0';
}

} // namespace

RuntimePeer::Options RuntimePeer::Options::fromEnvironment()
{
    Options options;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString server = env.value(QStringLiteral("TRLSERVER"));
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int number = server.mid(colon + 1).toInt(&ok);
    if (ok) {
        options.port = quint16(6400 + number);
        if (colon > 0)
            options.host = server.left(colon);
    }
    options.frontEndId = env.value(QStringLiteral("_TRLFEID"));
    return options;
}

RuntimePeer::RuntimePeer(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_socket, &QTcpSocket::connected, this, &RuntimePeer::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &RuntimePeer::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &RuntimePeer::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_state == State::Connecting)
            finish(m_socket.errorString());
    });
}

RuntimePeer::~RuntimePeer() = default;

QByteArray RuntimePeer::hello() const
{
    QByteArray text = "meta Connection{";
    text += option("protocolVersion", QStringLiteral("102"));
    text += option("interfaceVersion", QStringLiteral("110"));
    text += option("runtimeVersion", m_options.runtimeVersion);
    if (!m_options.rendering.isEmpty())
        text += option("rendering", m_options.rendering);
    text += option("encoding", m_options.encoding);
    text += option("encapsulation",
                   m_options.encapsulation ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_options.compression)
        text += option("compression", QStringLiteral("zlib"));
    if (m_options.fileTransfer) {
        text += option("filetransfer", QStringLiteral("1"));
        text += option("filetransferVersion", QStringLiteral("2"));
    } else {
        text += option("filetransfer", QStringLiteral("0"));
    }
    if (!m_options.frontEndId.isEmpty())
        text += option("frontEndID", m_options.frontEndId);
    if (!m_options.procId.isEmpty())
        text += option("procId", m_options.procId);
    if (!m_options.procIdParent.isEmpty())
        text += option("procIdParent", m_options.procIdParent);
    if (!m_options.procIdWaiting.isEmpty())
        text += option("procIdWaiting", m_options.procIdWaiting);
    text += option("programName", m_options.programName);
    text += "}\n";
    return text;
}

void RuntimePeer::start()
{
    m_state = State::Connecting;
    m_socket.connectToHost(m_options.host, m_options.port);
}

void RuntimePeer::onConnected()
{
    m_state = State::Handshake;
    // A runtime answers each of the client's small messages at once; held
    // back for the client's delayed ACK, a file's body would wait behind its
    // acknowledgement.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket.write(hello());
}

void RuntimePeer::send(const QByteArray &message, int type)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    m_socket.write(m_framer ? m_framer->encode(message, type) : message);
}

void RuntimePeer::close()
{
    m_socket.disconnectFromHost();
}

void RuntimePeer::onReadyRead()
{
    const QByteArray bytes = m_socket.readAll();
    qsizetype pos = 0;
    // The answer to the hello is always a raw line, even when it switches the
    // framing on for everything after it.
    while (!m_framer && pos < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) {
            m_lineBuffer += bytes.mid(pos);
            return;
        }
        const QByteArray line = m_lineBuffer + bytes.mid(pos, end + 1 - pos);
        m_lineBuffer.clear();
        pos = end + 1;
        if (m_state == State::Handshake)
            handleAnswer(line);
        else
            receive(0, line);
    }
    if (m_framer && pos < bytes.size()) {
        QList<RuntimeFramer::Frame> frames;
        const bool ok = m_framer->decode(bytes.mid(pos), &frames);
        for (const RuntimeFramer::Frame &frame : frames)
            receive(frame.type, frame.data);
        if (!ok) {
            finish(QStringLiteral("The client sent a corrupt frame."));
            m_socket.abort();
        }
    }
}

void RuntimePeer::handleAnswer(const QByteArray &line)
{
    receive(0, line);
    if (line == "filetransfer\n") {
        // The web client's rendering: confirm as a raw line; from then on
        // both sides frame when framing was offered, never compressed, and
        // nothing goes out before the client speaks again.
        m_webClientMode = true;
        m_framing = m_options.encapsulation;
        m_compressed = false;
        m_socket.write("filetransfer\n");
        if (m_framing)
            m_framer = std::make_unique<RuntimeFramer>(false);
        m_awaitingClientMeta = true;
        m_state = State::Running;
        emit handshakeDone(true);
        return;
    }
    if (line.startsWith("meta Client")) {
        m_framing = line.contains("{encapsulation \"1\"}");
        m_compressed = m_framing && line.contains("{compression \"zlib\"}");
    } else if (line.startsWith("client ")) {
        m_framing = line.contains(" encapsulation: 1");
        m_compressed = m_framing && line.contains(" compression: zlib");
    } else {
        emit handshakeDone(false);
        finish(QString::fromUtf8(line.trimmed()));
        m_socket.disconnectFromHost();
        return;
    }
    if (m_framing)
        m_framer = std::make_unique<RuntimeFramer>(m_compressed);
    m_state = State::Running;
    emit handshakeDone(true);
    runScript();
}

void RuntimePeer::receive(int type, const QByteArray &data)
{
    m_received.append({type, data});
    emit messageReceived(type, data);
    if (type == 5) {
        handleFileFrame(data);
        return;
    }
    if (m_awaitingClientMeta) {
        if (!data.startsWith("meta Client"))
            return;
        m_awaitingClientMeta = false;
        runScript();
        return;
    }
    // Pings keep the connection alive; they are not answers.
    if (m_waiting && type != 2 && m_state == State::Running) {
        m_waiting = false;
        runScript();
    }
}

void RuntimePeer::addSteps(const QList<RuntimeStep> &steps)
{
    m_steps += steps;
    if (m_state == State::Running)
        runScript();
}

void RuntimePeer::runScript()
{
    while (!m_awaitingClientMeta && !m_waiting && !m_fileStep && m_nextStep < m_steps.size()) {
        const RuntimeStep &step = m_steps.at(m_nextStep++);
        switch (step.kind) {
        case RuntimeStep::Send:
            send(step.message);
            break;
        case RuntimeStep::Wait:
            m_waiting = true;
            break;
        case RuntimeStep::Close:
            close();
            return;
        case RuntimeStep::PutFile:
        case RuntimeStep::GetFile:
            startFileStep(step);
            break;
        case RuntimeStep::Hold:
            m_holding = true;
            break;
        case RuntimeStep::Release:
            release();
            break;
        }
    }
}

void RuntimePeer::onDisconnected()
{
    // A client that lets a runtime in answers its hello first: closing
    // before that is how it refuses one.
    if (m_state == State::Handshake) {
        finish(QStringLiteral("the client closed the connection without answering the hello: it "
                              "did not let this runtime in (refused, asked about with no one to "
                              "answer, or not holding its key)"));
        return;
    }
    finish(QString());
}

void RuntimePeer::finish(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    m_state = State::Finished;
    if (m_finishedEmitted)
        return;
    m_finishedEmitted = true;
    emit finished();
}

QByteArray RuntimePeer::recordLine(int type, const QByteArray &data)
{
    QByteArray line = '[' + QByteArray::number(type) + "] ";
    line += type == 5 ? fileFrameText(data) : data;
    if (!line.endsWith('\n'))
        line += '\n';
    return line;
}

QByteArray RuntimePeer::record() const
{
    QByteArray text;
    for (const Message &m : m_received)
        text += recordLine(m.type, m.data);
    return text;
}

QByteArray RuntimePeer::fileFrameText(const QByteArray &payload)
{
    if (payload.size() < 5)
        return "SHORT bytes=" + QByteArray::number(payload.size());
    static const char *const kinds[] = {"PUTFILE", "GETFILE", "BODY", "EOF", "STATUS", "ACK"};
    const quint8 kind = quint8(payload.at(0));
    QByteArray text =
        kind >= 1 && kind <= 6 ? QByteArray(kinds[kind - 1]) : "KIND" + QByteArray::number(kind);
    text += " id=" + QByteArray::number(readInt(payload, 1));
    QByteArray name;
    switch (kind) {
    case GetFile:
    case Ack:
        text += clientName(payload, 5, &name) ? " name=" + name : QByteArray(" name?");
        break;
    case Body:
        text += " bytes=" + QByteArray::number(payload.size() - 5);
        break;
    case Status:
        text += payload.size() >= 9 ? " status=" + QByteArray::number(readInt(payload, 5))
                                    : QByteArray(" status?");
        break;
    default:
        break;
    }
    return text;
}

QString RuntimePeer::localPath(const QString &name) const
{
    if (m_options.filesDir.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(m_options.filesDir).filePath(name);
}

void RuntimePeer::sendFileFrame(quint8 kind, qint32 id, const QByteArray &rest)
{
    send(char(kind) + bigEndian(id) + rest, 5);
}

void RuntimePeer::startFileStep(const RuntimeStep &step)
{
    m_fileStep = std::make_unique<FileStep>();
    m_fileStep->kind = step.kind;
    m_fileStep->id = m_nextFileId++;
    if (step.kind == RuntimeStep::PutFile) {
        m_fileStep->local = localPath(step.first);
        QFile file(m_fileStep->local);
        if (!file.open(QIODevice::ReadOnly)) {
            m_fileStep.reset();
            finish(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
            close();
            return;
        }
        m_fileStep->data = file.readAll();
        sendFileFrame(PutFile, m_fileStep->id, QByteArray(4, '\0') + runtimeName(step.second));
    } else {
        m_fileStep->local = localPath(step.second);
        sendFileFrame(GetFile, m_fileStep->id, runtimeName(step.first));
    }
}

void RuntimePeer::endFileStep(int status)
{
    m_lastFileStatus = status;
    m_fileStep.reset();
    emit fileStepFinished(status);
    runScript();
}

void RuntimePeer::release()
{
    m_holding = false;
    const auto held = std::exchange(m_heldAsks, {});
    for (const auto &ask : held)
        serveAsk(ask.first, ask.second);
}

void RuntimePeer::handleFileFrame(const QByteArray &payload)
{
    if (payload.size() < 5)
        return;
    const quint8 kind = quint8(payload.at(0));
    const qint32 id = readInt(payload, 1);
    FileStep *step = m_fileStep && m_fileStep->id == id ? m_fileStep.get() : nullptr;
    switch (kind) {
    case GetFile: {
        // The client's ask: its name, then the extension list we do not need.
        QByteArray name;
        if (!clientName(payload, 5, &name))
            return;
        if (m_holding)
            m_heldAsks.append({id, name});
        else
            serveAsk(id, name);
        break;
    }
    case Ack:
        if (!step)
            return;
        step->accepted = true;
        if (step->kind == RuntimeStep::PutFile) {
            m_streams.append({id, step->data, 0});
            sendNextChunk();
        }
        break;
    case Body:
        if (step && step->kind == RuntimeStep::GetFile)
            step->data += payload.mid(5);
        break;
    case Eof:
        if (step && step->kind == RuntimeStep::GetFile) {
            QFile file(step->local);
            const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                 file.write(step->data) == step->data.size();
            sendFileFrame(Status, id, bigEndian(written ? 0 : 5));
            endFileStep(written ? 0 : 5);
        }
        break;
    case Status: {
        if (payload.size() < 9)
            return;
        const int status = readInt(payload, 5);
        if (status != 0) {
            // The client aborted or refused: stop sending to it.
            for (qsizetype i = m_heldAsks.size() - 1; i >= 0; --i) {
                if (m_heldAsks.at(i).first == id)
                    m_heldAsks.removeAt(i);
            }
            for (qsizetype i = m_streams.size() - 1; i >= 0; --i) {
                if (m_streams.at(i).id == id)
                    m_streams.removeAt(i);
            }
        }
        if (step && (status != 0 || step->kind == RuntimeStep::PutFile))
            endFileStep(status);
        break;
    }
    default:
        break;
    }
}

void RuntimePeer::serveAsk(qint32 id, const QByteArray &name)
{
    ++m_asksServed;
    QByteArray path = name;
    qint64 size = -1;
    qint64 time = -1;
    if (const qsizetype query = name.lastIndexOf('?'); query >= 0) {
        path = name.left(query);
        for (const QByteArray &item : name.mid(query + 1).split('&')) {
            if (item.startsWith("s="))
                size = item.mid(2).toLongLong();
            else if (item.startsWith("t="))
                time = item.mid(2).toLongLong();
        }
    }
    // A runtime file reference names the file after its prefix.
    if (path.startsWith("__VM__/"))
        path = path.mid(7);
    QString folder = m_options.filesDir;
    QString relative = QString::fromUtf8(path);
    if (path.startsWith("wpk://")) {
        // The web client's names are URL paths; they stay inside its folder.
        folder = m_options.wpkDir;
        relative = QDir::cleanPath(QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(6))));
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            folder.clear();
    }
    QFile file(folder.isEmpty() ? QString() : QDir(folder).filePath(relative));
    const QFileInfo info(file.fileName());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        sendFileFrame(Status, id, bigEndian(statusSourceError));
        return;
    }
    const qint64 modified = info.lastModified().toSecsSinceEpoch();
    if (size == info.size() && time == modified) {
        sendFileFrame(Ack, id, runtimeName(QString::fromLatin1(cachedMarker)));
        return;
    }
    sendFileFrame(Ack, id,
                  runtimeName(QString::fromUtf8(path) +
                              QStringLiteral("?s=%1&t=%2").arg(info.size()).arg(modified)));
    m_streams.append({id, file.readAll(), 0});
    sendNextChunk();
}

// One body per pass of the event loop, as the runtime streams its files.
void RuntimePeer::sendNextChunk()
{
    if (m_streams.isEmpty() || m_chunkTimer != 0)
        return;
    m_chunkTimer = startTimer(0);
}

void RuntimePeer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_chunkTimer) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_chunkTimer);
    m_chunkTimer = 0;
    if (m_streams.isEmpty())
        return;
    Stream &stream = m_streams.first();
    const QByteArray chunk = stream.data.mid(stream.pos, chunkBytes);
    stream.pos += chunk.size();
    sendFileFrame(Body, stream.id, chunk);
    if (chunk.size() < chunkBytes) {
        sendFileFrame(Eof, stream.id);
        m_streams.removeFirst();
    }
    sendNextChunk();
}
