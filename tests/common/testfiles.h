// Small file helpers shared by tests that prepare and inspect real files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Writes data to path, creating its folder; fails the calling test on error.
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), qint64(data.size()));
}

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Whether this process holds the file open (a worker still reading it).
inline bool heldOpen(const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(descriptors.filePath(entry)) == target)
            return true;
    }
    return false;
}

// A file of a thousand gigabytes that takes no room: reading it takes far
// longer than any test.
inline bool makeHugeSparseFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 40);
}
