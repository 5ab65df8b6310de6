#include "plcrondlearguments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

PLCrondleArguments::PLCrondleArguments(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return;
    const QString &first = arguments.at(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help"))
        m_status = ShowUsage;
    else if (first == QLatin1String("-V") || first == QLatin1String("--version"))
        m_status = ShowVersion;
    else if (first.startsWith(QLatin1Char('-')))
        m_status = ShowUsage;
    else
        m_status = UsageError;
}

QString crondleUsageText(const QString &programPath)
{
    const QString name = programPath.split(QDir::separator()).last();
    QString text = QStringLiteral("Usage: ") + name +
                   QCoreApplication::translate("QObject", " [OPTIONS]") + QLatin1Char('\n');
    text += QCoreApplication::translate(
                "QObject", "-V, --version       Display version information", "crondle") +
            QLatin1Char('\n');
    text += QCoreApplication::translate(
                "QObject", "-h, --help          Display this help information", "crondle") +
            QLatin1Char('\n');
    return text;
}

QString crondleVersionText(const QString &programPath)
{
    const QString base = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
    QString text = QStringLiteral("%1 %2 build-%3\n")
                       .arg(base, QStringLiteral("5.01.01"), QStringLiteral("202504081202"));
    text += QStringLiteral("Ostrand Report Viewer - Printer Information\n");
    QString target = QStringLiteral("__w64v142");
    if (target.startsWith(QLatin1String("__")))
        target.remove(0, 2);
    text += QStringLiteral("Target %1\n").arg(target);
    text += QLatin1Char('\n');
    text += QStringLiteral("Kelmar*\n");
    text += QStringLiteral("Copyright (c) 2002-2025 Kelmar. All rights reserved.\n");
    text += QStringLiteral("* Kelmar and Ostrand are trademarks of Kelmar.\n");
    text += QLatin1Char('\n');
    return text;
}
