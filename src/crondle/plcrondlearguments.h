#pragma once

// crondle's command line: only its first argument counts.

#include <QStringList>

class PLCrondleArguments
{
public:
    enum Status { ListPrinters = 0, ShowUsage = 1, ShowVersion = 2, UsageError = 3 };

    // The whole command line, program path first.
    explicit PLCrondleArguments(const QStringList &arguments);
    virtual ~PLCrondleArguments() = default;

    int status() const { return m_status; }

private:
    int m_status = ListPrinters;
};

QString crondleUsageText(const QString &programPath);
QString crondleVersionText(const QString &programPath);
