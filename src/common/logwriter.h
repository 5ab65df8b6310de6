#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QString>

#include <memory>

class LogMessage;

// Sink of the session log: the file a recorded session is appended to, one
// line per record, flushed at once so that an abrupt end loses nothing.
class LogWriter
{
public:
    virtual ~LogWriter();

    virtual void write(const LogMessage &message) = 0;

    // Producers start the clock before their first record, so that the first
    // line shows the time since the recording began rather than since opening.
    void startClockIfInvalid();

    QString fileName() const { return m_fileName; }
    bool isOpen() const;

protected:
    // Opens fileName for appending (created readable by its owner only) and
    // writes the version line.
    explicit LogWriter(const QString &fileName);

    // Appends bytes and flushes; the caller holds m_mutex.
    void writeLocked(const QByteArray &bytes);

    QElapsedTimer m_clock;
    QString m_fileName;
    QFile m_file;
    mutable QMutex m_mutex;

private:
    bool m_writeErrorReported = false;
};

// The session log's text format: "LOGVERSION=2", then "id:TYPE:ms:text" lines.
class TextLogWriter : public LogWriter
{
public:
    explicit TextLogWriter(const QString &fileName);

    void write(const LogMessage &message) override;
};

// Held by the Monitor while a recording runs.
struct SessionLog
{
    std::unique_ptr<LogWriter> writer;
    int kind = 0; // 0: text, the only kind
};

// Replaces the holder's writer (closing its file) by a new text writer on fileName.
void openSessionLog(SessionLog &log, const QString &fileName);

// The producers' side: splits the text at line feeds, drops empty parts and
// writes one record per line, starting the clock first. Writes nothing when
// log or its writer is null, or when the id is "-1".
void writeSessionLog(SessionLog *log, const LogMessage &message);
