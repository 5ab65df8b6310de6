#pragma once

// Small helpers of the updater tests: files, trees and archives made with
// Debian's zip or Python's zipfile in a temporary folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

inline bool writeTestFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(content) == content.size();
}

inline QByteArray readTestFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray linkTarget(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

// Every entry below root: files with their content (a large one, sparse say,
// by its size), links with their target, folders as "<dir>".
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink())
            tree[rel] = "-> " + linkTarget(info.filePath());
        else if (info.isDir())
            tree[rel] = "<dir>";
        else if (info.size() > 16 * 1024 * 1024)
            tree[rel] = "<" + QByteArray::number(info.size()) + " bytes>";
        else
            tree[rel] = readTestFile(info.filePath());
    }
    return tree;
}

// Runs a tool in folder; true when it ends with status 0.
inline bool runTool(const QString &folder, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return false;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << args << p.readAllStandardError();
        return false;
    }
    return true;
}

// Writes etc/checksummox of an installation with md5sum, listing every file.
inline bool writeChecksumList(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    QProcess p;
    p.setWorkingDirectory(root);
    p.start("md5sum", files);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    return writeTestFile(root + "/etc/checksummox", p.readAllStandardOutput());
}

// Writes a zip archive with fixtures/makezip.py from its entries, in order:
// "dir:NAME", "file:NAME=TEXT", "link:NAME=TARGET", "zeros:NAME=SIZE" (zip64)
// and "short:NAME=SIZE:CLAIMED" (headers that claim a smaller size).
inline bool makeZip(const QString &path, const QStringList &entries)
{
    return runTool(QFileInfo(path).absolutePath(), "python3",
                   QStringList{qEnvironmentVariable("MOX_TEST_FIXTURES") + "/makezip.py", path} +
                       entries);
}
