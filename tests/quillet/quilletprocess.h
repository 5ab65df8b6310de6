#pragma once

// Test support: quillet as a real process under offscreen, with its own
// settings and runtime folders, read as the main program and console
// clients read it.

#include "../common/testprocess.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(PLARN_FIXTURES "/") + name;
}

// A report of pageCount pages of width x height points, each with a black
// bar.
inline QByteArray generatedReport(int pageCount, int width = 595, int height = 842)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) +
                     "\">\n<pageSet>\n";
    for (int i = 0; i < pageCount; ++i)
        out += "<page><g id=\"p" + QByteArray::number(i) +
               "\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"black\"/></g></page>\n";
    out += "</pageSet>\n</svg>\n";
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

class QuilletProcess
{
public:
    QuilletProcess()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        // Under the sanitizers: LeakSanitizer's thread tracer trips over
        // glib's thread-local slices at exit (a fatal error, not a leak), so
        // the program runs on Qt's own event dispatcher there.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
    }
    // Ended as the main program ends it, in order; killed only when that
    // does not end it.
    ~QuilletProcess() { process.end(10000); }

    void setEnvironment(const QString &name, const QString &value)
    {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(name, value);
        process.setProcessEnvironment(env);
    }

    bool start(const QStringList &arguments, const QString &workingDirectory = QString())
    {
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(QUILLET_PATH), arguments);
        return process.waitForStarted(10000);
    }

    // Runs to the end with stdin closed; false when it does not end.
    bool run(const QStringList &arguments, const QString &workingDirectory = QString())
    {
        if (!start(arguments, workingDirectory))
            return false;
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return false;
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return true;
    }

    // Waits until stdout holds a whole line, and takes it.
    QByteArray readLine(int timeout = 30000)
    {
        const QDeadlineTimer deadline(timeout);
        for (;;) {
            out += process.readAllStandardOutput();
            const qsizetype end = out.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = out.left(end + 1);
                out.remove(0, end + 1);
                return line;
            }
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return QByteArray();
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

    QByteArray readBytes(qsizetype count, int timeout = 30000)
    {
        const QDeadlineTimer deadline(timeout);
        for (;;) {
            out += process.readAllStandardOutput();
            if (out.size() >= count) {
                const QByteArray bytes = out.left(count);
                out.remove(0, count);
                return bytes;
            }
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return QByteArray();
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

    void send(const QByteArray &bytes)
    {
        process.write(bytes);
        process.waitForBytesWritten(10000);
    }

    // Sends one command line; the text reply up to and including "$\n".
    QByteArray command(const QByteArray &line)
    {
        send(line + '\n');
        return textReply();
    }

    QByteArray textReply()
    {
        QByteArray reply;
        for (;;) {
            const QByteArray line = readLine();
            if (line.isEmpty())
                return reply + "<no prompt>";
            reply += line;
            if (line == "$\n")
                return reply;
        }
    }

    // Sends a command that answers in frames; their bytes joined, and any
    // text line (an error) in errors.
    QByteArray binaryCommand(const QByteArray &line, QByteArray *errors, int *frames = nullptr)
    {
        send(line + '\n');
        QByteArray payload;
        for (;;) {
            const QByteArray text = readLine();
            if (text.isEmpty() || text == "$\n")
                return payload;
            bool ok = false;
            const qsizetype length = text.trimmed().toLongLong(&ok);
            if (ok) {
                payload += readBytes(length);
                if (frames)
                    ++*frames;
            } else if (errors) {
                *errors += text;
            }
        }
    }

    // Asks until the current report has been read whole.
    bool waitLoaded()
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QByteArray reply = command("isLoading");
            if (reply == "false\n$\n")
                return true;
            if (reply != "true\n$\n")
                return false;
        }
        return false;
    }

    bool waitFinished(int timeout = 30000)
    {
        if (!process.waitForFinished(timeout))
            return false;
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return true;
    }

    QTemporaryDir m_home;
    TestProcess process;
    QByteArray out;
    QByteArray err;
};
