#include "plpapersource.h"

#include "printerbins.h"

#include <QCoreApplication>
#include <QDebug>

namespace {
const char *const sourceNames[] = {"OnlyOne",     "Lower",          "Middle",        "Manual",
                                   "Envelope",    "EnvelopeManual", "Auto",          "Tractor",
                                   "SmallFormat", "LargeFormat",    "LargeCapacity", "Cassette",
                                   "FormSource",  "MaxPageSource"};
constexpr int sourceNameCount = int(sizeof sourceNames / sizeof sourceNames[0]);

void writeFailure(const QString &error)
{
    qDebug().noquote() << QStringLiteral("ERROR getSources() failed. Reason:") + error;
}
} // namespace

QPrinter::PaperSource PLPaperSource::convertWindowsSourceToQtSource(int bin)
{
    switch (bin) {
    case 12:
    case 13:
        return QPrinter::PaperSource(-1);
    case 14:
        return QPrinter::Cassette;
    case 15:
        return QPrinter::FormSource;
    default:
        if (bin >= 1 && bin <= 11)
            return QPrinter::PaperSource(bin - 1);
        return QPrinter::PaperSource(bin);
    }
}

QString PLPaperSource::getPaperSourceDescription(QPrinter::PaperSource source)
{
    const int value = int(source);
    if (value >= 0 && value < sourceNameCount)
        return QString::fromLatin1(sourceNames[value]);
    return QString::number(value);
}

int PLPaperSource::sourceFromName(const QString &name)
{
    // The last name is only an end mark, never a source to choose.
    for (int i = 0; i < sourceNameCount - 1; ++i)
        if (name == QLatin1String(sourceNames[i]))
            return i;
    return -1;
}

bool PLPaperSource::getSourcesWin(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                                  QList<QString> &names, QString &error)
{
    error.clear();
    QList<int> bins;
    int code = 0;
    if (!PrinterBins::readBins(printerName, bins, code)) {
        error = QCoreApplication::translate(
                    "QObject", "DeviceCapablities(DC_BINS) failed for printer %1 , error=\"%2\"")
                    .arg(printerName, QString::number(code));
        return false;
    }
    for (int bin : bins)
        sources.append(convertWindowsSourceToQtSource(bin));
    QStringList binNames;
    if (!PrinterBins::readBinNames(printerName, binNames, code)) {
        error =
            QCoreApplication::translate(
                "QObject", "DeviceCapablities(DC_BINNAMES) failed for printer %1 , error=\"%2\"")
                .arg(printerName, QString::number(code));
        return false;
    }
    names += binNames;
    return true;
}

bool PLPaperSource::getSources(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                               QList<QString> &names, QString &error)
{
    return getSourcesWin(printerName, sources, names, error);
}

void PLPaperSource::getSources(const QString &printerName, QList<QPrinter::PaperSource> &sources,
                               QList<QString> &names)
{
    QString error;
    if (!getSources(printerName, sources, names, error))
        writeFailure(error);
}

QPrinter::PaperSource PLPaperSource::getNonStandardSource(const QString &printerName,
                                                          const QString &sourceName)
{
    QList<QPrinter::PaperSource> sources;
    QList<QString> names;
    QString error;
    if (!getSources(printerName, sources, names, error)) {
        writeFailure(error);
        return QPrinter::PaperSource(-1);
    }
    if (names.size() < sources.size())
        return QPrinter::PaperSource(-1);
    for (int i = 0; i < sources.size(); ++i)
        if (names.at(i).trimmed() == sourceName)
            return sources.at(i);
    return QPrinter::PaperSource(-1);
}
