#pragma once

#include "plarn_global.h"

#include <QList>
#include <QPrinter>
#include <QString>

// The paper sources of a printer, under the names its driver gives them.
// Sources are QPrinter::PaperSource numbers held as int: driver bins (256 and
// up) and "none" (-1) lie outside what that enumeration can hold.
class PLARN_EXPORT PLPaperSource
{
public:
    static void getSources(const QString &printerName, QList<int> &sources, QList<QString> &names);
    // -1 when no source has that name or the printer's lists cannot be read.
    static int getNonStandardSource(const QString &printerName, const QString &sourceName);
    static QString getPaperSourceDescription(int source);
    // The paper source of a bin number; -1 for bins that have none.
    static int convertWindowsSourceToQtSource(int bin);
    // The source named like one of the standard names, or -1.
    static int sourceFromName(const QString &name);
    // Selects a source on the printer, and reads back the one selected; a
    // driver bin goes to the print engine as the number it is.
    static void setPrinterSource(QPrinter *printer, int source);
    static int printerSource(const QPrinter *printer);

private:
    static bool getSources(const QString &printerName, QList<int> &sources, QList<QString> &names,
                           QString &error);
    static bool getSourcesWin(const QString &printerName, QList<int> &sources,
                              QList<QString> &names, QString &error);
};
