#pragma once

#include "plarn_global.h"

#include <QMap>
#include <QObject>
#include <QPainter>

#include <memory>

class PLReport;
class QPrinter;
class QTemporaryFile;
class QXmlAttributes;

namespace PrintSystem {
class JobHandOver;
struct JobTicket;
enum class JobOutcome;
} // namespace PrintSystem

// Prints the pages of one report onto one printer while the report loads:
// each printable page once, in index order, and ends when the report has.
// A printer of the printing system gets the pages as a PDF file, handed
// over off this thread once the report has ended: the job ends when the
// system took it, or failed when it did not.
class PLARN_EXPORT PLReportPrintJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int ToEnd = 2147483647;

    // Takes the printer and begins painting on it (on a file, for a printer
    // of the printing system).
    PLReportPrintJob(PLReport *report, QPrinter *printer, int fromIndex, int toIndex);
    ~PLReportPrintJob() override;

    void startPrinting();
    PLReport *getReport() const { return m_report; }
    QPrinter *getPrinter() const { return m_printer; }

    Q_INVOKABLE virtual void newPrintablePage(const QString &systemId, int index,
                                              bool containsUpdates);
    Q_INVOKABLE virtual void reportCompleted(const QString &systemId);
    virtual void reportHasErrors(const QString &systemId, const QString &message);
    void cancel();

    static void applyRenderHints(QPainter &painter, const QXmlAttributes &attributes);

signals:
    void printedPage(int index);
    void completedPrinting();
    void canceledPrinting();
    void abortedPrinting(QString errorString);

private:
    void printWaitingPages();
    bool printPage(int index, bool containsUpdates);
    void abort(const QString &errorString);
    void finish();
    void paintToFile(QPrinter *printer);
    void handedOver(PrintSystem::JobOutcome outcome, const QString &message);

    PLReport *m_report;
    QPrinter *m_printer;
    int m_fromIndex;
    int m_toIndex;
    QPainter m_painter;
    // Pages announced but not yet printed, waiting for those before them.
    QMap<int, bool> m_waiting;
    int m_nextIndex = 0;
    bool m_sheetStarted = false;
    bool m_ended = false;
    // For a printer of the printing system: where and how it prints, the
    // file painted on, and its hand-over once painted.
    std::unique_ptr<PrintSystem::JobTicket> m_ticket;
    std::unique_ptr<QTemporaryFile> m_document;
    std::unique_ptr<PrintSystem::JobHandOver> m_handOver;
};
