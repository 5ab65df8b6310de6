// One terminal session of a direct shortcut, carried by the outside terminal
// program. The runner keeps its own copy of the shortcut; once started it
// lives on by itself and deletes itself when the session ends.
#pragma once

#include "config/directshortcut.h"

#include <QAbstractSocket>
#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QTcpSocket>
#include <QWidget>

class MOXTerminal : public QObject
{
    Q_OBJECT

public:
    MOXTerminal(const DirectShortcut &shortcut, QObject *parent);
    ~MOXTerminal() override;

    // Checks the terminal program, the host name and the port, each failure
    // told in a box; then probes the host for the local address that reaches
    // it. False when nothing was started: the caller deletes the runner.
    bool start();

    const DirectShortcut &shortcut() const { return m_Shortcut; }
    QDateTime startTime() const { return m_StartTime; }
    // The terminal program's process id, 0 while it does not run.
    qint64 processId() const { return m_Process.processId(); }
    QProcess &process() { return m_Process; }
    // Whether the terminal program's window is shown, and that window (0
    // while the program has none).
    bool isShown() const { return m_Shown; }
    void setShown(bool shown) { m_Shown = shown; }
    WId terminalWindow() const { return m_TerminalWindow; }
    void setTerminalWindow(WId window) { m_TerminalWindow = window; }

    // Ends the session: leaves the shell's list (which deletes it later) or
    // deletes itself later, then lets the shell end when nothing runs.
    void close();

    // The terminal program beside this program; a shell or a test may name
    // another one.
    static QString terminalProgramPath();
    static void setTerminalProgramPath(const QString &path);

private slots:
    void on_m_TcpSocket_connected();
    void on_m_TcpSocket_error(QAbstractSocket::SocketError error);

private:
    void message(const QString &text);

    DirectShortcut m_Shortcut;
    QDateTime m_StartTime;
    QTcpSocket m_TcpSocket;
    QString m_LocalAddress;
    bool m_Closing = false;
    bool m_Shown = true;
    WId m_TerminalWindow = 0;
    QProcess m_Process;
};
