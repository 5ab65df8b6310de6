// The test program's own resident memory, as the system counts it.
#pragma once

#include <QFile>
#include <QtGlobal>

// Bytes; 0 where /proc/self/status cannot be read.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The file's size reads as 0: lines are read until one gives none.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}
