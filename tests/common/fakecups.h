// A printing system of the tests' own (fakecups.py beside this file, named
// by MOX_FAKECUPS): IPP over HTTP on the loopback, which libcups reaches
// through CUPS_SERVER; its log says which requests it had. The same runs
// the relay that stalls jobs (ipprelay.py, named by MOX_IPPRELAY).
#pragma once

#include "testprocess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>

class FakeCups
{
public:
    // Started with fakecups.py's options; false when it does not listen.
    bool start(const QStringList &options)
    {
        return startScript(QStringLiteral(MOX_FAKECUPS), options);
    }

#ifdef MOX_IPPRELAY
    // The relay in front of upstream, holding the requests it names, and
    // every request after the first `after` when that is not negative.
    bool startRelay(const QString &upstream, const QString &hold = QString(), int after = -1)
    {
        QStringList options{QStringLiteral("--upstream"), upstream};
        if (!hold.isEmpty())
            options << QStringLiteral("--hold") << hold;
        if (after >= 0)
            options << QStringLiteral("--after") << QString::number(after);
        return startScript(QStringLiteral(MOX_IPPRELAY), options);
    }
#endif

    bool startScript(const QString &script, const QStringList &options)
    {
        // The system's own: another user's Python may not be reachable.
        const QString python = QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable()
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStandardPaths::findExecutable(QStringLiteral("python3"));
        m_process.start(python, QStringList{script} + options);
        const QDeadlineTimer deadline(30000);
        while (m_port == 0 && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            read();
        }
        return m_port != 0;
    }

    QString server() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(m_port);
    }

    // The log so far, "REQUEST <operation> <uri>" and "JOB <printer> <bytes>"
    // (the relay's: "REQUEST <operation>" and "HELD <operation>").
    QStringList lines()
    {
        read();
        return m_lines;
    }

    qsizetype count(const QString &prefix)
    {
        qsizetype n = 0;
        for (const QString &line : lines())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // The requests of the next seconds are not answered.
    bool silence(int seconds)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (!socket.waitForConnected(10000))
            return false;
        socket.write("GET /silence?seconds=" + QByteArray::number(seconds) +
                     " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray reply;
        while (!reply.contains("\r\n\r\n") && socket.waitForReadyRead(10000))
            reply += socket.readAll();
        return reply.startsWith("HTTP/1.1 200");
    }

private:
    void read()
    {
        // Only what the pipe holds by now: QProcess reads it in on a wait.
        while (m_process.waitForReadyRead(10))
            ;
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            if (line.startsWith(QLatin1String("PORT ")))
                m_port = line.mid(5).toInt();
            else
                m_lines.append(line);
        }
    }

    TestProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
    int m_port = 0;
};
