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
        QString programName = QStringLiteral("mox-runtime");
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
    void start();
    // Sends one message (framed when framing was agreed).
    void send(const QByteArray &message, int type = 1);
    void close();

    QByteArray hello() const;
    State state() const { return m_state; }
    bool framing() const { return m_framing; }
    bool compressed() const { return m_compressed; }
    const QList<Message> &received() const { return m_received; }
    QString errorText() const { return m_error; }
    // Every received message as text: "[type] " and the message.
    QByteArray record() const;

signals:
    void handshakeDone(bool accepted);
    void messageReceived(int type, QByteArray data);
    void finished();

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void handleAnswer(const QByteArray &line);
    void receive(int type, const QByteArray &data);
    void runScript();
    void finish(const QString &error);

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
};
