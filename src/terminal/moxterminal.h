// One terminal session of a direct shortcut, carried by the outside terminal
// program. The runner keeps its own copy of the shortcut; once started it
// lives on by itself and deletes itself when the session ends.
#pragma once

#include "config/directshortcut.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QWidget>

#include <memory>

class QNetworkReply;
class QTextCodec;
class QTextDecoder;

// A terminal string of a running program with how much of its text the
// output has matched so far.
struct ActiveTerminalString
{
    TerminalString string;
    int position = 0;
    // The expected text in lower case.
    QString lowered;

    explicit ActiveTerminalString(const TerminalString &s);
};

// A property answer of the terminal program.
struct QaTrlttyAnswer
{
    int number = 0;
    QString status;
    QString text;
};

class MOXTerminal : public QObject
{
    Q_OBJECT

public:
    // The runner's state.
    enum State {
        Created = 0,
        Launched = 1,
        Running = 2,
        OutputSeen = 3,
        Destroyed = 4,
        PortFound = 5
    };
    // Bits of the flags.
    enum Flag : quint8 {
        WindowShown = 0x01,
        CloseRequested = 0x02,
        PortKnown = 0x04,
        HostCommandRequested = 0x08,
        Closing = 0x10,
        RestartRequested = 0x20,
        ProcessStarted = 0x40,
    };

    MOXTerminal(const DirectShortcut &shortcut, QObject *parent);
    ~MOXTerminal() override;

    // Checks the terminal program, the host name and the port, each failure
    // told in a box; then probes the host for the local address that reaches
    // it. False when nothing was started: the caller deletes the runner.
    bool start();
    // Starts (or starts again) the terminal program for a forwarding port
    // (-1: none).
    void launch(int port);
    // The program's command line; writes the session it loads as the last
    // step. Empty when nothing is to be started. (A launch writes the
    // session only once it holds it.)
    QStringList arguments(int port);
    bool askCredentials();
    QString userName();
    QString password();

    const DirectShortcut &shortcut() const { return m_Shortcut; }
    QDateTime startTime() const { return m_StartTime; }
    // The terminal program's process id, 0 while it does not run.
    qint64 processId() const { return m_TerminalProcess.processId(); }
    QProcess &process() { return m_TerminalProcess; }
    // Whether the terminal program's window is shown, and that window (0
    // while the program has none).
    bool isShown() const { return m_Flags & WindowShown; }
    void setShown(bool shown);
    WId terminalWindow() const { return m_TerminalWindow; }
    void setTerminalWindow(WId window) { m_TerminalWindow = window; }
    int state() const { return m_State; }
    quint8 flags() const { return m_Flags; }
    int forwardingStage() const { return m_ForwardingStage; }
    int forwardingPortFound() const { return m_ForwardingPortFound; }

    // Queues the bytes and a carriage return for the program's window; false
    // when the program does not run.
    bool writeToTerminal(const QByteArray &bytes);
    // The property answers and the scan for the terminal strings.
    void processTerminalOutput(const QString &text);
    // Decoded output as the program wrote it, after its handle line: to the
    // line collector, the port parser or the scan, as the runner awaits.
    void readTerminalOutput(const QString &text);
    // False only for the end-terminal action: the scan of the output stops.
    bool runTerminalStringAction(const TerminalString &string, const QString &text);
    void sendHostCommand();
    // Asks the program for a property of one of its objects; waits for the
    // program's next output or its end.
    QString getProp(const QString &object, const QString &property, QString *error);

    // Ends the session: leaves the shell's list (which deletes it later) or
    // deletes itself later, then lets the shell end when nothing runs.
    void close();
    void stopProcesses();
    void showTrayMessage(const QString &text);

    // The terminal program beside this program; a shell or a test may name
    // another one.
    static QString terminalProgramPath();
    static void setTerminalProgramPath(const QString &path);
    // The one registry session every launch writes and the program loads.
    static QString sessionName();
    // The shortcut's password after "-x" replaced by four asterisks.
    static QString maskedArguments(const QStringList &arguments);

signals:
    // The QA wait is over: the program or the runner ended.
    void qaWaitOver();

private slots:
    void on_m_TcpSocket_connected();
    void on_m_TcpSocket_error(QAbstractSocket::SocketError error);
    void on_m_TerminalProcess_started();
    void on_m_TerminalProcess_finished(int exitCode, QProcess::ExitStatus exitStatus);
    void on_m_TerminalProcess_error(QProcess::ProcessError error);
    void on_m_TerminalProcess_readyReadStandardOutput();
    void on_m_TerminalProcess_readyReadStandardError();
    void on_m_TerminalProcess_readyReadStandardOutputForPortForwarding();
    void on_m_TerminalProcess_readyReadStandardOutputForLineBuffer();
    void on_m_CommandProcess_finished(int exitCode, QProcess::ExitStatus exitStatus);
    void on_m_CommandProcess_error(QProcess::ProcessError error);
    void on_m_CommandProcess_readyReadStandardOutput();
    void on_m_Http_done();
    void on_MessageBoxManager_executed(int id, QMessageBox::StandardButton result);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    enum class Reading { Normal, LineBuffer, PortText };

    void message(const QString &text, const QString &suffix, QMessageBox::Icon icon);
    void log(int level, const QString &text) const;
    QString expand(const QString &text, int port, const QString &user, const QString &host,
                   bool markers) const;
    int effectivePort() const { return m_Shortcut.effectivePort(); }
    QString protocolWord() const;
    QString readOutput();
    QString decode(const QByteArray &bytes);
    QByteArray encode(const QString &text) const;
    void parsePortText();
    void killTimerId(int &id);
    void cancelTrayMessage();
    void killCommand();
    void killTerminalProcess();
    QStringList commandLine(int port);
    // False, told in a box, when the session could not be written whole.
    bool writeSession();
    // Writes the session and starts the program once no other launch of
    // this account is between its session write and the program's read.
    void startProgram();
    void releaseSession();
    // The length of the lines collected from more when they were complete
    // and their action ran, else -1.
    qsizetype collectLines(const QString &more);
    void addStartError(const QByteArray &line);

    DirectShortcut m_Shortcut;
    QDateTime m_StartTime;
    QTcpSocket m_TcpSocket;
    QProcess m_TerminalProcess;
    QProcess m_CommandProcess;
    int m_CommandTimer = 0;
    int m_CommandTimeout = -1;
    int m_State = Created;
    int m_ForwardingStage = 0;
    int m_ForwardingPortFound = -1;
    QString m_UserName;
    QString m_Password;
    QString m_HostName;
    QString m_LocalAddress;
    QTextCodec *m_Codec = nullptr;
    std::unique_ptr<QTextDecoder> m_Decoder;
    QStringDecoder m_LocalDecoder;
    WId m_TerminalWindow = 0;
    int m_SendTimer = 0;
    QList<QByteArray> m_SendQueue;
    int m_PortTextTimer = 0;
    QList<ActiveTerminalString> m_Active;
    QString m_PortText;
    Reading m_Reading = Reading::Normal;
    std::unique_ptr<TerminalString> m_Pending;
    int m_PendingLineCount = -1;
    QString m_LineBuffer;
    quint8 m_Flags = 0;
    int m_OpenDialogs = 0;
    int m_EndTerminalBox = 0;
    QString m_TrayTitle;
    QString m_TrayText;
    int m_TrayTimer = 0;
    unsigned m_QaRequests = 0;
    std::unique_ptr<QaTrlttyAnswer> m_QaAnswer;
    QPointer<QNetworkReply> m_Reply;
    // The command line of the launch waiting for the session.
    QStringList m_LaunchArguments;
    int m_LockTimer = 0;
    QDeadlineTimer m_LockDeadline;
    // What the program said on standard error before its window came up.
    QString m_StartErrors;
    // Standard error not handled yet: it came before the program's output.
    QByteArray m_HeldErrors;
    bool m_HeldErrorsCut = false;
};
