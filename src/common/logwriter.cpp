#include "common/logwriter.h"

#include "common/logmessage.h"

#include <QMutexLocker>
#include <QtDebug>

namespace {

QString sessionLogName(LogMessage::MessageType type)
{
    switch (type) {
    case LogMessage::Comment:
        return QStringLiteral("COMMENT");
    case LogMessage::Krt:
        return QStringLiteral("KRT");
    case LogMessage::FrontEnd:
        return QStringLiteral("FE");
    case LogMessage::Error:
        return QStringLiteral("ERROR");
    case LogMessage::Shortcut:
        return QStringLiteral("SHORTCUT");
    case LogMessage::Http:
        return QStringLiteral("HTTP");
    case LogMessage::WebContainer:
        return QStringLiteral("WEBCONTAINER");
    case LogMessage::Accessibility:
        return QStringLiteral("ACCESSIBILITY");
    case LogMessage::Omnivue:
        return QStringLiteral("OMNIVUE");
    case LogMessage::RequestInterceptor:
        return QStringLiteral("REQUEST_INTERCEPTOR");
    default:
        // Report-viewer and file-transfer records, and unknown kinds.
        return QString();
    }
}

} // namespace

LogWriter::LogWriter(const QString &fileName)
    : m_fileName(fileName)
    , m_file(fileName)
{
    QMutexLocker lock(&m_mutex);
    // Session logs carry whole conversations with the runtime: keep a new
    // file private to its owner.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("Cannot open session log %s: %s", qPrintable(fileName),
                 qPrintable(m_file.errorString()));
        return;
    }
    writeLocked(QByteArrayLiteral("LOGVERSION=2\n"));
}

LogWriter::~LogWriter()
{
    QMutexLocker lock(&m_mutex);
    m_file.close();
}

void LogWriter::startClockIfInvalid()
{
    QMutexLocker lock(&m_mutex);
    if (!m_clock.isValid())
        m_clock.start();
}

bool LogWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

void LogWriter::writeLocked(const QByteArray &bytes)
{
    // A file that failed to open was reported then; stay quiet for each record.
    if (!m_file.isOpen())
        return;
    if ((m_file.write(bytes) != bytes.size() || !m_file.flush()) && !m_writeErrorReported) {
        m_writeErrorReported = true;
        qWarning("Cannot write session log %s: %s", qPrintable(m_fileName),
                 qPrintable(m_file.errorString()));
    }
}

TextLogWriter::TextLogWriter(const QString &fileName)
    : LogWriter(fileName)
{}

void TextLogWriter::write(const LogMessage &message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 elapsed = m_clock.elapsed();
    // Each runtime message shows the time since the previous one; every
    // other record the time since the last runtime message.
    if (message.type == LogMessage::Krt)
        m_clock.restart();
    // One multi-argument arg(): a "%1" inside the id or the text stays as it is.
    const QString line = QStringLiteral("%1:%2:%3:%4\n")
                             .arg(message.id, sessionLogName(message.type),
                                  QString::number(int(elapsed)), message.text);
    writeLocked(line.toUtf8());
}

void openSessionLog(SessionLog &log, const QString &fileName)
{
    log.writer.reset();
    log.writer = std::make_unique<TextLogWriter>(fileName);
}

void writeSessionLog(SessionLog *log, const LogMessage &message)
{
    if (!log || !log->writer || message.id == QLatin1String("-1"))
        return;
    const QStringList lines = message.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        log->writer->startClockIfInvalid();
        log->writer->write(LogMessage(message.type, message.level, message.id, line));
    }
}
