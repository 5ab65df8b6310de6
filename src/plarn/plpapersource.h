#pragma once

#include "plarn_global.h"

#include <QList>
#include <QPrinter>
#include <QString>

// The paper sources of a printer, under the names its driver gives them.
class PLARN_EXPORT PLPaperSource
{
public:
    static void getSources(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                           QList<QString> &names);
    // -1 when no source has that name or the printer's lists cannot be read.
    static QPrinter::PaperSource getNonStandardSource(const QString &printerName,
                                                      const QString &sourceName);
    static QString getPaperSourceDescription(QPrinter::PaperSource source);
    // The paper source of a bin number; -1 for bins that have none.
    static QPrinter::PaperSource convertWindowsSourceToQtSource(int bin);
    // The source named like one of the standard names, or -1.
    static int sourceFromName(const QString &name);

private:
    static bool getSources(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                           QList<QString> &names, QString &error);
    static bool getSourcesWin(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                              QList<QString> &names, QString &error);
};
