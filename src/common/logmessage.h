#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// One log record, for the debug console and the session log. Passed by value,
// also through queued signals from the connections' worker threads.
class LogMessage
{
    Q_GADGET

public:
    // One bit per kind of record.
    enum MessageType {
        Comment = 1,
        Krt = 2,      // a complete message received from the runtime
        FrontEnd = 4, // a message the front end sends to the runtime
        Error = 8,
        ReportViewer = 16,
        Shortcut = 32,
        FileTransfer = 64,
        Http = 256,
        WebContainer = 512,
        Accessibility = 1024,
        Omnivue = 2048,
        RequestInterceptor = 4096,
    };
    Q_ENUM(MessageType)

    // Verbosity, for the debug console's filter; the session log ignores it.
    // The values are stored as the console's minimum level.
    enum MessageLevel {
        Lowest = 0,
        Low = 10,
        High = 20,
        Highest = 100,
    };
    Q_ENUM(MessageLevel)

    LogMessage() = default;
    LogMessage(MessageType type, MessageLevel level, const QString &id, const QString &text)
        : type(type)
        , level(level)
        , id(id)
        , text(text)
    {}

    // Registers LogMessage and its two enums for queued signals.
    static void registerMetaTypes();
    // What a record keeps of a text from outside that may be of any length:
    // its beginning, and how much was cut.
    static QString excerpt(const QString &text, qsizetype limit = 4096);

    MessageType type = Comment;
    MessageLevel level = Lowest;
    // The connection number in decimal, "-2" for the Monitor's own comments;
    // records with the id "-1" never reach the session log.
    QString id;
    QString text;
};

Q_DECLARE_METATYPE(LogMessage)
