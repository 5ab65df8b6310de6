#pragma once

#include "runtimescript.h"

#include <QObject>
#include <QTcpSocket>
#include <memory>

class RuntimeFramer;

// Stand-in for the language runtime on a direct connection: connects to the
// client's listener, sends the "meta Connection" hello with the options it
// offers, switches framing and compression on when the answer agrees to them,
// plays a script of orders and records every message the client sends.
class RuntimePeer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 6400;
        bool encapsulation = true;
        bool compression = true;
        // 3.x runtimes are rendered natively by the client.
        QString runtimeVersion = QStringLiteral("3.20.05");
        QString rendering;
        QString encoding = QStringLiteral("UTF-8");
        QString frontEndId;
        QString procId;
        // A child program's parent and the program waiting for it.
        QString procIdParent;
        QString procIdWaiting;
        QString programName = QStringLiteral("mox-runtime");
        // Offers file transfer (version 2) in the hello.
        bool fileTransfer = false;
        // Folder whose files answer the client's file asks; relative names
        // of putfile and getfile steps are taken inside it.
        QString filesDir;
        // Folder of the web client's files, asked for as "wpk://" names by a
        // client that renders through it (offers file transfer too).
        QString wpkDir;
        // Defaults taken from the environment a client gives the runtimes it
        // starts: TRLSERVER ("host:n", port 6400 + n) and _TRLFEID.
        static Options fromEnvironment();
    };

    // One message from the client: type 0 for raw lines, else the frame type.
    struct Message
    {
        int type = 0;
        QByteArray data;
    };

    enum class State { Idle, Connecting, Handshake, Running, Finished };

    explicit RuntimePeer(const Options &options, QObject *parent = nullptr);
    ~RuntimePeer() override;

    void setScript(const QList<RuntimeStep> &steps) { m_steps = steps; }
    // Appends steps to a running script and runs them when it is idle.
    void addSteps(const QList<RuntimeStep> &steps);
    void start();
    // Sends one message (framed when framing was agreed).
    void send(const QByteArray &message, int type = 1);
    void close();

    QByteArray hello() const;
    State state() const { return m_state; }
    bool framing() const { return m_framing; }
    bool compressed() const { return m_compressed; }
    // The client answered the hello with the file-transfer exchange of the
    // web client's rendering.
    bool webClientMode() const { return m_webClientMode; }
    const QList<Message> &received() const { return m_received; }
    QString errorText() const { return m_error; }
    // Every received message as text: "[type] " and the message; a
    // file-transfer frame as one line (fileFrameText).
    QByteArray record() const;
    // "KIND id=N" with " name=...", " status=N" or " bytes=N": one frame of
    // type 5 as the record shows it.
    static QByteArray fileFrameText(const QByteArray &payload);
    // One record line for a message.
    static QByteArray recordLine(int type, const QByteArray &data);

    // While holding, the answers to the client's file asks wait; release()
    // answers them in order and stops holding.
    void setHolding(bool holding) { m_holding = holding; }
    void release();
    int heldCount() const { return int(m_heldAsks.size()); }
    // Status of the last putfile or getfile step (-1 while none ended).
    int lastFileStatus() const { return m_lastFileStatus; }
    int fileAsksServed() const { return m_asksServed; }

signals:
    void handshakeDone(bool accepted);
    void messageReceived(int type, QByteArray data);
    void finished();
    // A putfile or getfile step ended with the client's status (0 success).
    void fileStepFinished(int status);

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void handleAnswer(const QByteArray &line);
    void receive(int type, const QByteArray &data);
    void runScript();
    void finish(const QString &error);
    // --- file transfer ---
    struct Stream
    {
        qint32 id = 0;
        QByteArray data;
        qsizetype pos = 0;
    };
    struct FileStep
    {
        RuntimeStep::Kind kind = RuntimeStep::PutFile;
        qint32 id = 0;
        QString local;
        QByteArray data; // putfile: the bytes to put; getfile: the bytes got
        bool accepted = false;
    };
    QString localPath(const QString &name) const;
    void sendFileFrame(quint8 kind, qint32 id, const QByteArray &rest = QByteArray());
    void startFileStep(const RuntimeStep &step);
    void endFileStep(int status);
    void handleFileFrame(const QByteArray &payload);
    void serveAsk(qint32 id, const QByteArray &name);
    void sendNextChunk();
    void timerEvent(QTimerEvent *event) override;

    bool m_holding = false;
    QList<QPair<qint32, QByteArray>> m_heldAsks;
    QList<Stream> m_streams;
    int m_chunkTimer = 0;
    qint32 m_nextFileId = 1;
    std::unique_ptr<FileStep> m_fileStep;
    int m_lastFileStatus = -1;
    int m_asksServed = 0;

    Options m_options;
    QTcpSocket m_socket;
    QList<RuntimeStep> m_steps;
    qsizetype m_nextStep = 0;
    bool m_waiting = false;
    State m_state = State::Idle;
    bool m_framing = false;
    bool m_compressed = false;
    std::unique_ptr<RuntimeFramer> m_framer;
    QByteArray m_lineBuffer;
    QList<Message> m_received;
    QString m_error;
    bool m_finishedEmitted = false;
    bool m_webClientMode = false;
    // In that mode the script waits for the client's "meta Client".
    bool m_awaitingClientMeta = false;
};
