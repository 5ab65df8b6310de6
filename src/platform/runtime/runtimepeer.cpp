#include "runtimepeer.h"

#include "runtimeframer.h"

#include <QNetworkProxy>
#include <QProcessEnvironment>

namespace {

QByteArray option(const char *key, const QString &value)
{
    return QByteArray("{") + key + " \"" + value.toUtf8() + "\"}";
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
    // The stand-in does no file transfer.
    text += option("filetransfer", QStringLiteral("0"));
    if (!m_options.frontEndId.isEmpty())
        text += option("frontEndID", m_options.frontEndId);
    if (!m_options.procId.isEmpty())
        text += option("procId", m_options.procId);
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
    // Pings keep the connection alive; they are not answers.
    if (m_waiting && type != 2 && m_state == State::Running) {
        m_waiting = false;
        runScript();
    }
}

void RuntimePeer::runScript()
{
    while (!m_waiting && m_nextStep < m_steps.size()) {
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
        }
    }
}

void RuntimePeer::onDisconnected()
{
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

QByteArray RuntimePeer::record() const
{
    QByteArray text;
    for (const Message &m : m_received) {
        text += '[' + QByteArray::number(m.type) + "] " + m.data;
        if (!m.data.endsWith('\n'))
            text += '\n';
    }
    return text;
}
