// The system's table of processes (/proc/PID/stat), for tests that look for
// the programs they, or the programs they started, left running.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

struct ProcessEntry
{
    qint64 pid = 0;
    char state = 0;
    qint64 parent = 0;
    qint64 group = 0;
};

inline QList<ProcessEntry> processTable()
{
    QList<ProcessEntry> table;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "PID (NAME) STATE PPID PGRP ...": the name may hold blanks and
        // brackets, so the fields are read after its last ")".
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (close < 0 || fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        table.append(
            {pid, fields.at(0).at(0), fields.at(1).toLongLong(), fields.at(2).toLongLong()});
    }
    return table;
}

// The program a process runs, its links resolved; empty once it is gone.
inline QString processProgram(qint64 pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}
