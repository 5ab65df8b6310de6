#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A printer's paper bins as its driver lists them: bin numbers as the
// Windows device mode numbers them, and their names.
namespace PrinterBins {

// False with a system error code when the printer's bins cannot be read.
bool readBins(const QString &printerName, QList<int> &bins, int &errorCode);
bool readBinNames(const QString &printerName, QStringList &names, int &errorCode);

// The input slots of a PPD file, as bins and names; false when the file
// cannot be read. Slots named like a standard bin get its number, others a
// driver-specific number from 256 up.
bool readPpdInputSlots(const QString &ppdPath, QList<int> &bins, QStringList &names);

// The Windows bin of a standard input-slot name, or 0 when it is none.
int standardBin(const QString &slotName);

} // namespace PrinterBins
