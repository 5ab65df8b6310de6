// The authenticating server or proxy of the fixtures as a process of the
// test, ended with it.
#pragma once

#include "../common/testprocess.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

class Peer
{
public:
    ~Peer() { stop(); }
    void stop()
    {
        if (process.state() != QProcess::NotRunning)
            process.closeWriteChannel();
        process.end(5000);
    }
    TestProcess process;
    int port = 0;
};

// The Python server (or another script of the fixtures) prints "PORT n"
// once it listens.
inline bool startServer(Peer &peer, const QStringList &arguments,
                        const QString &name = QStringLiteral("authserver.py"))
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script = qEnvironmentVariable("MOX_TEST_FIXTURES") + QLatin1Char('/') + name;
    if (python.isEmpty() || !QFileInfo::exists(script))
        return false;
    peer.process.start(python, QStringList{script} + arguments);
    QByteArray line;
    QDeadlineTimer deadline(20000);
    while (!line.endsWith('\n') && !deadline.hasExpired()) {
        if (peer.process.state() == QProcess::NotRunning)
            return false;
        peer.process.waitForReadyRead(200);
        line += peer.process.readAllStandardOutput();
    }
    if (!line.startsWith("PORT "))
        return false;
    peer.port = line.mid(5).trimmed().toInt();
    return peer.port > 0;
}
