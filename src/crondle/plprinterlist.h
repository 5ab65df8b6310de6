#pragma once

// What crondle asks of the machine's printers: the seam between its output
// and the printing toolkit, so that tests can describe printers in a table.

#include <QList>
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

struct PLPrinterEntry
{
    QString name;
    bool isDefault = false;
    // Page-size identifiers of the toolkit (QPageSize::PageSizeId), in its
    // order; custom sizes appear as QPageSize::Custom.
    QList<int> pageSizes;
};

class PLPrinterList
{
public:
    virtual ~PLPrinterList();

    virtual QList<PLPrinterEntry> printers() = 0;
    virtual void paperSources(const QString &printerName, QList<int> &sources,
                              QList<QString> &names) = 0;
    // Whether a printer object for the printer keeps the source it is given.
    virtual bool acceptsPaperSource(const QString &printerName, int source) = 0;
    virtual bool supportsMultipleCopies(const QString &printerName) = 0;
};

// The printers that the toolkit's print support sees (CUPS on Linux).
class PLSystemPrinterList : public PLPrinterList
{
public:
    PLSystemPrinterList();
    ~PLSystemPrinterList() override;

    QList<PLPrinterEntry> printers() override;
    void paperSources(const QString &printerName, QList<int> &sources,
                      QList<QString> &names) override;
    bool acceptsPaperSource(const QString &printerName, int source) override;
    bool supportsMultipleCopies(const QString &printerName) override;

private:
    QPrinter *printerFor(const QString &printerName);

    std::unique_ptr<QPrinter> m_printer;
};

// The description of a page-size identifier, from the 31-row table, or
// "Unknown type %1".
QString paperSizeDescription(int pageSizeId);

// Writes the printer list a line at a time (each without its line end), as
// the printers are asked.
void writePrinterList(PLPrinterList &list, const std::function<void(const QString &)> &add);
QStringList printerListLines(PLPrinterList &list);
