/*
 * Registers the log record's types with Qt and shortens long texts.
 */
#include "common/logmessage.h"

void LogMessage::registerMetaTypes()
{
    qRegisterMetaType<LogMessage>("LogMessage");
    qRegisterMetaType<LogMessage::MessageType>("LogMessage::MessageType");
    qRegisterMetaType<LogMessage::MessageLevel>("LogMessage::MessageLevel");
}

QString LogMessage::excerpt(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // The note exceeds the limit: 5000 characters at 4096 end in "(904 more characters cut)".
    return text.left(limit) +
           QStringLiteral("... (%1 more characters cut)").arg(text.size() - limit);
}
