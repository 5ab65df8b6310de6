// Log records of every component go to the debug console and, while a
// session is recorded, to the session log.
#include "exe-monitor/monitor.h"

#include "common/logwriter.h"
#include "exe-monitor/debugconsole.h"

#include <QWidget>

namespace {

// The console switch of a kind: its flag byte and bit; none for kinds that
// are always shown.
struct ConsoleSwitch
{
    int byte = -1; // 0: option flags, 1: console flags
    quint8 bit = 0;
};

ConsoleSwitch consoleSwitch(LogMessage::MessageType type)
{
    switch (type) {
    case LogMessage::Error:
        return {0, Monitor::consoleDisplaysErrors};
    case LogMessage::ReportViewer:
        return {0, Monitor::consoleDisplaysPLV};
    case LogMessage::Shortcut:
        return {1, Monitor::consoleDisplaysShortcuts};
    case LogMessage::FileTransfer:
        return {1, Monitor::consoleDisplaysFileTransfer};
    case LogMessage::Http:
        return {1, Monitor::consoleDisplaysHTTP};
    case LogMessage::WebContainer:
        return {1, Monitor::consoleDisplaysWebContainer};
    case LogMessage::Accessibility:
        return {1, Monitor::consoleDisplaysAccessibility};
    case LogMessage::Omnivue:
        return {1, Monitor::consoleDisplaysOmnivue};
    default:
        return {};
    }
}

} // namespace

void Monitor::setDebugConsole(QWidget *console)
{
    m_DebugConsole = console;
}

void Monitor::setOptionSwitch(quint8 optionFlag, bool on)
{
    if (on)
        m_OptionFlags |= optionFlag;
    else
        m_OptionFlags &= quint8(~optionFlag);
}

void Monitor::setConsoleSwitch(quint8 consoleFlag, bool on)
{
    if (on)
        m_ConsoleFlags |= consoleFlag;
    else
        m_ConsoleFlags &= quint8(~consoleFlag);
}

void Monitor::setRecordingFile(const QString &fileName)
{
    if (fileName.isEmpty()) {
        m_OptionFlags &= quint8(~recording);
        m_LogRecorder.reset();
        return;
    }
    if (!m_LogRecorder)
        m_LogRecorder = std::make_unique<SessionLog>();
    openSessionLog(*m_LogRecorder, fileName);
    m_OptionFlags |= recording;
}

QString Monitor::recordingFile() const
{
    if (!isRecording() || !m_LogRecorder || !m_LogRecorder->writer)
        return QString();
    return m_LogRecorder->writer->fileName();
}

DebugConsole *Monitor::consoleShowing(LogMessage::MessageType type,
                                      LogMessage::MessageLevel level) const
{
    const ConsoleSwitch sw = consoleSwitch(type);
    const quint8 flags = sw.byte == 0 ? m_OptionFlags : m_ConsoleFlags;
    const bool switchedOn = sw.byte == -1 || (flags & sw.bit);
    if (!switchedOn || int(level) > m_ConsoleMinimumLevel)
        return nullptr;
    auto *console = qobject_cast<DebugConsole *>(m_DebugConsole.data());
    return console && console->isVisible() ? console : nullptr;
}

void Monitor::writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                       const QString &message, const QString &sourceIdent)
{
    if (DebugConsole *console = consoleShowing(type, level))
        console->appendLog(type, message, sourceIdent);

    if ((m_OptionFlags & recording) && m_LogRecorder)
        writeSessionLog(m_LogRecorder.get(), LogMessage(type, level, sourceIdent, message));
}

bool Monitor::wouldWriteLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                            const QString &sourceIdent) const
{
    if (consoleShowing(type, level))
        return true;
    // As writeSessionLog: records of no connection stay out.
    return (m_OptionFlags & recording) && m_LogRecorder && m_LogRecorder->writer &&
           sourceIdent != QLatin1String("-1");
}

void Monitor::traceId(const QString &msg, const char *func, const char *file, int line, int id)
{
    if (!(m_ModeFlags & qaMode))
        return;
    const QString path = QString::fromLocal8Bit(file);
    const QString text =
        QStringLiteral("%1():%2:%3: %4")
            .arg(QString::fromLatin1(func), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1),
                 QString::number(line), msg);
    writeLog(LogMessage::Comment, LogMessage::Highest, text, QString::number(id));
}

void Monitor::trace(const QString &msg, const char *func, const char *file, int line)
{
    traceId(msg, func, file, line, -2);
}
