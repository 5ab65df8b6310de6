// A process's memory as the system counts it (/proc/PID/status), and the
// programs a process started, for tests that bound what a program holds.
#pragma once

#include "processtable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <sys/stat.h>

// A field of /proc/PID/status in bytes: "VmRSS" (resident now) or "VmHWM"
// (the most it was resident so far); -1 when the process is gone.
inline qint64 processMemory(qint64 pid, const char *field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// A bound on what a program may hold, as the test means it; under the
// sanitizers every block carries guards and freed blocks are kept a while
// (a quarter of a gigabyte by default), so the bound there allows for them.
inline qint64 memoryBound(qint64 bytes)
{
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        return 3 * bytes + (qint64(256) << 20);
    return bytes;
}

// The processes whose parent is pid, whose program is named name and whose
// arguments hold argument when it is given.
inline QList<qint64> childrenNamed(qint64 pid, const QString &name,
                                   const QByteArray &argument = QByteArray())
{
    QList<qint64> found;
    for (const ProcessEntry &process : processTable()) {
        if (process.parent != pid || QFileInfo(processProgram(process.pid)).fileName() != name)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(process.pid));
        if (argument.isEmpty() ||
            (command.open(QIODevice::ReadOnly) && command.readAll().split('\0').contains(argument)))
            found.append(process.pid);
    }
    return found;
}

// Whether the process holds a TCP socket that listens.
inline bool listensOnTcp(qint64 pid)
{
    QList<QByteArray> listening;
    for (const char *table : {"tcp", "tcp6"}) {
        QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QLatin1String(table)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "sl local remote st ... uid timeout inode": state 0A is LISTEN.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields.at(3) == "0A")
                listening.append("socket:[" + fields.at(9) + "]");
        }
    }
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &entry : descriptors.entryList(QDir::Files | QDir::System)) {
        const QByteArray target =
            QFile::encodeName(QFile::symLinkTarget(descriptors.filePath(entry)));
        for (const QByteArray &socket : listening)
            if (target.endsWith(socket))
                return true;
    }
    return false;
}

// The largest file the process holds open that has no name any more (a
// spool file removed once open), in bytes; 0 when there is none.
inline qint64 largestUnnamedOpenFile(qint64 pid)
{
    qint64 largest = 0;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &entry : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString link = descriptors.filePath(entry);
        if (!QFile::symLinkTarget(link).endsWith(QLatin1String(" (deleted)")))
            continue;
        struct stat info;
        if (::stat(QFile::encodeName(link).constData(), &info) == 0 && S_ISREG(info.st_mode))
            largest = qMax<qint64>(largest, info.st_size);
    }
    return largest;
}
