#pragma once

// quillet's command line: the mode it asks for and the options given.

#include <QMap>
#include <QString>
#include <QStringList>

class PLReportArguments
{
public:
    enum Status { Run = 0, ShowUsage = 1, ShowVersion = 2, UsageError = 3 };
    enum Option {
        Listen = 0,
        File = 1,
        AllowRemoteConnections = 2,
        Silent = 3,
        Webkit = 4,
        ImagesFromFile = 5,
        CommandInterpreter = 6,
        CommandInterpreterNG = 7,
        Language = 8,
    };

    // The whole command line, program path first.
    explicit PLReportArguments(const QStringList &arguments);
    virtual ~PLReportArguments() = default;

    int status() const { return m_status; }
    bool contains(int option) const { return m_options.contains(option); }
    // Empty when the option was not given.
    QString value(int option) const { return m_options.value(option); }
    const QMap<int, QString> &options() const { return m_options; }

private:
    int m_status = Run;
    QMap<int, QString> m_options;
};

// What -h prints: the usage line and the options, each line translated.
QString quilletUsageText(const QString &programPath);
