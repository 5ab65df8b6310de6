// A process of this account holding thousands of loopback connections, as on
// a busy machine: the system's socket tables then run to thousands of rows,
// far past what one read of them returns.
#pragma once

#include "testprocess.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class LoopbackCrowd
{
public:
    // Starts the holder of count connections (both their ends); true once
    // all are open. problem() says why not.
    bool start(int count)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            m_problem = QStringLiteral("python3 is missing");
            return false;
        }
        m_process.start(
            python, {QStringLiteral("-c"), QString::fromLatin1(script), QString::number(count)});
        QByteArray said;
        const QDeadlineTimer deadline(120000);
        while (!said.contains('\n') && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            said += m_process.readAllStandardOutput();
        }
        if (said.startsWith("HOLDING "))
            return true;
        m_problem = QStringLiteral("the holder of %1 connections did not start: %2 %3")
                        .arg(count)
                        .arg(QString::fromLatin1(said.trimmed()),
                             QString::fromLocal8Bit(m_process.readAllStandardError().trimmed()));
        return false;
    }
    QString problem() const { return m_problem; }

private:
    // Each connection takes two descriptors; it prints "HOLDING n" and holds
    // them until its input closes.
    static constexpr const char *script =
        "import resource, socket, sys\n"
        "count = int(sys.argv[1])\n"
        "soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)\n"
        "need = 2 * count + 64\n"
        "if soft < need:\n"
        "    resource.setrlimit(resource.RLIMIT_NOFILE, (min(need, hard), hard))\n"
        "server = socket.socket()\n"
        "server.bind(('127.0.0.1', 0))\n"
        "server.listen(512)\n"
        "held = []\n"
        "for _ in range(count):\n"
        "    held.append(socket.create_connection(server.getsockname()))\n"
        "    held.append(server.accept()[0])\n"
        "print('HOLDING', count, flush=True)\n"
        "sys.stdin.read()\n";

    TestProcess m_process;
    QString m_problem;
};
