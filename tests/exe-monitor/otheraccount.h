// A process of another account, the user nobody, for the tests of who may
// reach the client's ports: made through setpriv, where root runs the test.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <unistd.h>

namespace OtherAccount {

inline QStringList setprivArguments()
{
    return {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            QStringLiteral("--clear-groups")};
}

// Why no process of the user nobody can run the program here; empty when
// one can.
inline QString problem(const QString &program)
{
    if (::geteuid() != 0)
        return QStringLiteral("a process of another user needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv is missing");
    QProcess check;
    check.start(QStringLiteral("setpriv"),
                setprivArguments() +
                    QStringList{QStringLiteral("test"), QStringLiteral("-x"), program});
    if (!check.waitForFinished(10000) || check.exitCode() != 0)
        return QStringLiteral("the user nobody cannot run %1").arg(program);
    return QString();
}

inline QProcessEnvironment environment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

inline const QString &python()
{
    static const QString path = QStringLiteral("/usr/bin/python3");
    return path;
}

// Whether the socket table's row of the loopback connection from one port to
// the other belongs to no process and shows root (uid 0) as its user, as a
// closed end's row comes to whoever made it. Both ends are compared: on a
// busy machine other connections leave from the same port.
inline bool isOrphanedAsRoot(quint16 from, quint16 to)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const auto end = [](quint16 port) {
        return "0100007F:" + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
    };
    const QByteArray local = end(from);
    const QByteArray remote = end(to);
    // The table's size reads as 0: it is read up to the end a read finds,
    // the heading first.
    table.readLine();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 10 && fields.at(1) == local && fields.at(2) == remote)
            return fields.at(7) == "0" && fields.at(9) == "0";
    }
    return false;
}

// As the user nobody: connects to the port on 127.0.0.1, writes the bytes
// in one write and closes, then ends. The caller's thread waits for that,
// and for the closed end's row to show root as its user, without handling
// an event: the client sees the connection only then. True when all that
// came.
inline bool sendAndClose(quint16 port, const QByteArray &bytes)
{
    QProcess peer;
    peer.setProcessEnvironment(environment());
    peer.start(QStringLiteral("setpriv"),
               setprivArguments() +
                   QStringList{python(), QStringLiteral("-c"),
                               QStringLiteral("import socket, sys\n"
                                              "s = socket.create_connection(('127.0.0.1', %1))\n"
                                              "s.sendall(bytes.fromhex(sys.argv[1]))\n"
                                              "print(s.getsockname()[1], flush=True)\n"
                                              "s.close()\n")
                                   .arg(port),
                               QString::fromLatin1(bytes.toHex())});
    if (!peer.waitForFinished(20000) || peer.exitStatus() != QProcess::NormalExit ||
        peer.exitCode() != 0)
        return false;
    const quint16 from = quint16(peer.readAllStandardOutput().trimmed().toUInt());
    const QDeadlineTimer deadline(10000);
    while (!isOrphanedAsRoot(from, port)) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace OtherAccount
