#include "plversion.h"

namespace {
const char compilerTarget[] = "__w64v142";
}

namespace PLVersion {

QString productName()
{
    return QStringLiteral("Ostrand Report Viewer");
}

QString version()
{
    return QStringLiteral("5.01.01");
}

QString build()
{
    return QStringLiteral("202504081202");
}

QString target()
{
    QString text = QString::fromLatin1(compilerTarget);
    if (text.startsWith(QLatin1String("__")))
        text.remove(0, 2);
    return text;
}

QString vendorName()
{
    return QStringLiteral("Kelmar");
}

QString secondVendorName()
{
    return QString();
}

QString licenceLine()
{
    return QStringLiteral("Licensed to the holder of an Ostrand runtime licence.");
}

QString rightsLine()
{
    return QStringLiteral("Copyright (c) 2002-2025 Kelmar. All rights reserved.");
}

QString trademarkNotice()
{
    return QStringLiteral("Kelmar and Ostrand are trademarks of Kelmar.\n"
                          "Other names may be trademarks of their respective owners.");
}

QString secondTrademarkNotice()
{
    return QString();
}

QString partnerName()
{
    return QStringLiteral("Halvard Systems");
}

} // namespace PLVersion

QString versionText(const QString &programName, const QString &productName)
{
    using namespace PLVersion;
    QString text = QStringLiteral("%1 %2 build-%3\n").arg(programName, version(), build());
    text += QStringLiteral("%1\n").arg(productName);
    text += QStringLiteral("Target %1\n").arg(target());
    text += QLatin1Char('\n');
    text += QStringLiteral("%1*\n").arg(vendorName());
    if (!secondVendorName().isEmpty())
        text += QStringLiteral("%1**\n").arg(secondVendorName());
    if (!licenceLine().isEmpty())
        text += QStringLiteral("%1\n").arg(licenceLine());
    text += QStringLiteral("%1\n").arg(rightsLine());
    if (!trademarkNotice().isEmpty())
        text += QStringLiteral("* %1").arg(trademarkNotice());
    if (!secondTrademarkNotice().isEmpty())
        text += QStringLiteral("\n** %1").arg(secondTrademarkNotice());
    return text;
}
