#include "plpapersource.h"

#include "printerbins.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPrintEngine>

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

int PLPaperSource::convertWindowsSourceToQtSource(int bin)
{
    switch (bin) {
    case 12:
    case 13:
        return -1;
    case 14:
        return QPrinter::Cassette;
    case 15:
        return QPrinter::FormSource;
    default:
        if (bin >= 1 && bin <= 11)
            return bin - 1;
        return bin;
    }
}

QString PLPaperSource::getPaperSourceDescription(int source)
{
    if (source >= 0 && source < sourceNameCount)
        return QString::fromLatin1(sourceNames[source]);
    return QString::number(source);
}

void PLPaperSource::setPrinterSource(QPrinter *printer, int source)
{
    if (source >= 0 && source <= QPrinter::LastPaperSource)
        printer->setPaperSource(QPrinter::PaperSource(source));
    else if (QPrintEngine *engine = printer->printEngine())
        engine->setProperty(QPrintEngine::PPK_PaperSource, source);
}

int PLPaperSource::printerSource(const QPrinter *printer)
{
    const QPrintEngine *engine = printer->printEngine();
    return engine ? engine->property(QPrintEngine::PPK_PaperSource).toInt() : -1;
}

int PLPaperSource::sourceFromName(const QString &name)
{
    // The last name is only an end mark, never a source to choose.
    for (int i = 0; i < sourceNameCount - 1; ++i)
        if (name == QLatin1String(sourceNames[i]))
            return i;
    return -1;
}

bool PLPaperSource::getSourcesWin(const QString &printerName, QList<int> &sources,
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

bool PLPaperSource::getSources(const QString &printerName, QList<int> &sources,
                               QList<QString> &names, QString &error)
{
    return getSourcesWin(printerName, sources, names, error);
}

void PLPaperSource::getSources(const QString &printerName, QList<int> &sources,
                               QList<QString> &names)
{
    QString error;
    if (!getSources(printerName, sources, names, error))
        writeFailure(error);
}

int PLPaperSource::getNonStandardSource(const QString &printerName, const QString &sourceName)
{
    QList<int> sources;
    QList<QString> names;
    QString error;
    if (!getSources(printerName, sources, names, error)) {
        writeFailure(error);
        return -1;
    }
    if (names.size() < sources.size())
        return -1;
    for (int i = 0; i < sources.size(); ++i)
        if (names.at(i).trimmed() == sourceName)
            return sources.at(i);
    return -1;
}
