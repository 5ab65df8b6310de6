#include "plprinterlist.h"

#include "plpapersource.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinterInfo>

#include <utility>

namespace {
const QList<std::pair<int, const char *>> &descriptionTable()
{
    static const QList<std::pair<int, const char *>> table = {
        {QPageSize::A0, "A0 (841 x 1189 mm)"},
        {QPageSize::A1, "A1 (594 x 841 mm)"},
        {QPageSize::A2, "A2 (420 x 594 mm)"},
        {QPageSize::A3, "A3 (297 x 420 mm)"},
        {QPageSize::A4, "A4 (210 x 297 mm, 8.26 x 11.69 inches)"},
        {QPageSize::A5, "A5 (148 x 210 mm)"},
        {QPageSize::A6, "A6 (105 x 148 mm)"},
        {QPageSize::A7, "A7 (74 x 105 mm)"},
        {QPageSize::A8, "A8 (52 x 74 mm)"},
        {QPageSize::A9, "A9 (37 x 52 mm)"},
        {QPageSize::B0, "B0 (1000 x 1414 mm)"},
        {QPageSize::B1, "B1 (707 x 1000 mm)"},
        {QPageSize::B2, "B2 (500 x 707 mm)"},
        {QPageSize::B3, "B3 (353 x 500 mm)"},
        {QPageSize::B4, "B4 (250 x 353 mm)"},
        {QPageSize::B5, "B5 (176 x 250 mm, 6.93 x 9.84 inches)"},
        {QPageSize::B6, "B6 (125 x 176 mm)"},
        {QPageSize::B7, "B7 (88 x 125 mm)"},
        {QPageSize::B8, "B8 (62 x 88 mm)"},
        {QPageSize::B9, "B9 (44 x 62 mm)"},
        {QPageSize::B10, "B10 (31 x 44 mm)"},
        {QPageSize::C5E, "C5E (163 x 229 mm)"},
        {QPageSize::Comm10E, "Comm10E (105 x 241 mm, U.S. Common 10 Envelope)"},
        {QPageSize::DLE, "DLE (110 x 220 mm)"},
        {QPageSize::Executive, "Executive 7.5 x 10 inches, 190.5 x 254 mm"},
        {QPageSize::Folio, "Folio (210 x 330 mm)"},
        {QPageSize::Ledger, "Ledger (431.8 x 279.4 mm)"},
        {QPageSize::Legal, "Legal 8.5 x 14 inches, 215.9 x 355.6 mm"},
        {QPageSize::Letter, "Letter 8.5 x 11 inches, 215.9 x 279.4 mm"},
        {QPageSize::Tabloid, "Tabloid (279.4 x 431.8 mm)"},
        {QPageSize::Custom, "Custom Unknown, or a user defined size"},
    };
    return table;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("PLCrondle", text);
}
} // namespace

PLPrinterList::~PLPrinterList() = default;

PLSystemPrinterList::PLSystemPrinterList() = default;

PLSystemPrinterList::~PLSystemPrinterList() = default;

QList<PLPrinterEntry> PLSystemPrinterList::printers()
{
    // The list is asked for once: the toolkit asks for the whole list again
    // for a printer's isDefault and for every new printer object, which made
    // the time grow with the square of the printers.
    QList<PLPrinterEntry> entries;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PLPrinterEntry entry;
        entry.name = info.printerName();
        entry.isDefault = !defaultName.isEmpty() && entry.name == defaultName;
        for (const QPageSize &size : info.supportedPageSizes())
            entry.pageSizes.append(int(size.id()));
        entries.append(entry);
    }
    return entries;
}

void PLSystemPrinterList::paperSources(const QString &printerName, QList<int> &sources,
                                       QList<QString> &names)
{
    PLPaperSource::getSources(printerName, sources, names);
}

QPrinter *PLSystemPrinterList::printerFor(const QString &printerName)
{
    // One printer object given each name in turn: each one made asks for
    // the default printer, and without one for every printer.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (m_printer->printerName() != printerName)
        m_printer->setPrinterName(printerName);
    return m_printer.get();
}

bool PLSystemPrinterList::acceptsPaperSource(const QString &printerName, int source)
{
    QPrinter *printer = printerFor(printerName);
    PLPaperSource::setPrinterSource(printer, source);
    return PLPaperSource::printerSource(printer) == source;
}

bool PLSystemPrinterList::supportsMultipleCopies(const QString &printerName)
{
    return printerFor(printerName)->supportsMultipleCopies();
}

QString paperSizeDescription(int pageSizeId)
{
    for (const auto &[id, description] : descriptionTable())
        if (id == pageSizeId)
            return translated(description);
    return QStringLiteral("Unknown type %1").arg(pageSizeId);
}

QStringList printerListLines(PLPrinterList &list)
{
    QStringList lines;
    writePrinterList(list, [&lines](const QString &line) { lines.append(line); });
    return lines;
}

void writePrinterList(PLPrinterList &list, const std::function<void(const QString &)> &add)
{
    add(translated("PRINT SERVICES"));
    const QList<PLPrinterEntry> printers = list.printers();
    add(translated("Found %1 print services").arg(printers.size()));
    const QString indent = QStringLiteral("            ");
    for (qsizetype number = 0; number < printers.size(); ++number) {
        const PLPrinterEntry &printer = printers.at(number);
        QString heading =
            translated("    Service no %1 Printer : %2").arg(number).arg(printer.name);
        if (printer.isDefault)
            heading += translated(" (Default Printer)");
        add(heading);
        add(translated("        Service supports the following %1 paper sizes")
                .arg(printer.pageSizes.size()));
        int customSizes = 0;
        for (int id : printer.pageSizes) {
            if (id == QPageSize::Custom)
                ++customSizes;
            else
                add(indent + paperSizeDescription(id));
        }
        if (customSizes == 1)
            add(indent + paperSizeDescription(QPageSize::Custom));
        else if (customSizes > 1)
            add(indent + QStringLiteral("%1 (%2 formats)")
                             .arg(paperSizeDescription(QPageSize::Custom))
                             .arg(customSizes));
        QList<int> sources;
        QList<QString> names;
        list.paperSources(printer.name, sources, names);
        if (sources.size() == names.size() && !sources.isEmpty()) {
            add(translated("        Service supports the following %1 paper sources")
                    .arg(sources.size()));
            for (qsizetype i = 0; i < sources.size(); ++i) {
                QString line =
                    indent +
                    QStringLiteral("%1 (%2)").arg(
                        names.at(i), PLPaperSource::getPaperSourceDescription(sources.at(i)));
                if (!list.acceptsPaperSource(printer.name, sources.at(i)))
                    line += translated(" (not settable)");
                add(line);
            }
        }
        if (!list.supportsMultipleCopies(printer.name))
            add(translated("        Service does not support multiple copies"));
    }
}
