#include "plreportprinter.h"

#include "foreground.h"
#include "plpapersource.h"
#include "plprintingseam.h"
#include "plreport.h"
#include "plreportprintjob.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QXmlAttributes>

#include <memory>
#include <optional>

namespace {
bool readInt(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        value = v;
    return ok;
}
} // namespace

PLReportPrinter::PLReportPrinter(PLReport *report, QWidget *parent)
    : m_progress(new QProgressDialog(parent))
    , m_report(report)
    , m_parent(parent)
{
    m_progress->setLabelText(QObject::tr("Printing...%1").arg(report->getTitle()));
    m_progress->setCancelButtonText(QObject::tr("&Cancel"));
    m_progress->setRange(0, 0);
    m_progress->setWindowTitle(QObject::tr("Printing..."));
    m_progress->reset();
}

PLReportPrinter::~PLReportPrinter()
{
    delete m_progress.data();
}

// What printing needs of the printing system, asked in one question: the
// printer, set up as the report and its attributes say.
struct PLReportPrinter::Setup
{
    // Given.
    bool showDialog = false;
    std::optional<QXmlAttributes> attributes;
    QSizeF size;
    // Asked.
    std::unique_ptr<QPrinter> printer;
    // Why printing cannot start, when it cannot.
    QString failure;

    // Steps up to the print dialog, and after it without one; may wait on
    // the printing system.
    void ask();
};

void PLReportPrinter::Setup::ask()
{
    printer.reset(PLPrinterSource::instance()->createPrinter());
    QSizeF pageSize = size;
    bool landscape = pageSize.width() > pageSize.height();
    QPageSize::SizeMatchPolicy policy = QPageSize::FuzzyMatch;
    const auto value = [this](const char *name) {
        return attributes->value(QLatin1String(name));
    };

    if (attributes) {
        const QString printerName = value("printerName");
        if (printerName.isEmpty() && !showDialog &&
            !PLPrinterSource::instance()->hasDefaultPrinter()) {
            failure = tr("Cannot print to default printer: No default printer found.");
            return;
        }
        if (!printerName.isEmpty()) {
            // The toolkit keeps the printer it had when there is no such one.
            printer->setPrinterName(printerName);
            if (printer->printerName() != printerName) {
                failure = tr("Cannot print to printer %1: No such printer found.").arg(printerName);
                return;
            }
        }
        const QString match = value("plvSizeMatchPolicy");
        if (match == QLatin1String("FuzzyOrientationMatch"))
            policy = QPageSize::FuzzyOrientationMatch;
        else if (match == QLatin1String("ExactMatch"))
            policy = QPageSize::ExactMatch;
        const QString orientation = value("orientationRequested");
        if (orientation == QLatin1String("landscape"))
            landscape = true;
        else if (orientation == QLatin1String("portrait"))
            landscape = false;
    }
    if (landscape)
        pageSize.transpose();
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), policy));
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (showDialog || !attributes)
        return;

    int from = 0;
    int to = 0;
    if (!value("fromPage").isEmpty())
        readInt(value("fromPage"), from);
    if (!value("toPage").isEmpty())
        readInt(value("toPage"), to);
    if (from != 0 || to != 0)
        printer->setFromTo(from, to);
    const QString paperSource = value("paperSource");
    if (!paperSource.isEmpty()) {
        int source = PLPaperSource::sourceFromName(paperSource);
        if (source < 0 && !readInt(paperSource, source))
            source = PLPaperSource::getNonStandardSource(value("printerName"), paperSource);
        if (source != -1)
            PLPaperSource::setPrinterSource(printer.get(), source);
    }
    const QString collate = value("sheetCollate");
    if (collate == QLatin1String("collated"))
        printer->setCollateCopies(true);
    else if (collate == QLatin1String("uncollated"))
        printer->setCollateCopies(false);
    int copies = 0;
    if (readInt(value("copies"), copies))
        printer->setCopyCount(copies);
}

void PLReportPrinter::start(bool showDialog, const QXmlAttributes *attributes)
{
    if (!m_report) {
        deleteLater();
        return;
    }
    // Every printer call may wait on the printing system without end: they
    // are asked in one question off this thread, with a bound. The
    // attributes may be gone by its answer.
    auto setup = std::make_shared<Setup>();
    setup->showDialog = showDialog;
    if (attributes)
        setup->attributes = *attributes;
    setup->size = m_report->getSize();
    PLPrinterSource::instance()->whenAnswering(
        this, [setup] { setup->ask(); },
        [this, setup](bool answered) {
            if (!answered)
                fail(tr("Cannot print: The printing system does not answer."));
            else if (!m_report)
                deleteLater();
            else if (!setup->failure.isEmpty())
                fail(setup->failure);
            else
                startPrinting(std::move(setup->printer), setup->showDialog);
        });
}

void PLReportPrinter::fail(const QString &text)
{
    // Said before the box, which waits for the user: the log has it at once.
    qWarning().noquote() << QStringLiteral("Error Printing: ") + text;
    QMessageBox box(QMessageBox::Critical, tr("Printing Error"), text, QMessageBox::Ok, m_parent);
    PLDialogRunner::instance()->exec(&box);
    deleteLater();
}

void PLReportPrinter::startPrinting(std::unique_ptr<QPrinter> printer, bool showDialog)
{
    if (showDialog) {
        // The dialog asks the printing system itself, on this thread.
        QWidget *dialogParent = m_parent && m_parent->isVisible() ? m_parent.data() : nullptr;
        std::unique_ptr<QMainWindow> focusWindow;
        if (!dialogParent) {
            // Without a visible window the dialog would open behind others.
            focusWindow = std::make_unique<QMainWindow>();
            focusWindow->setWindowTitle(QStringLiteral("Print Report"));
            focusWindow->setFixedSize(1, 1);
            focusWindow->show();
            Foreground::bringToFront(focusWindow.get());
            dialogParent = focusWindow.get();
        }
        int result = QDialog::Rejected;
        {
            // Gone before the window it belongs to.
            QPrintDialog dialog(printer.get(), dialogParent);
            dialog.setMinMax(1, m_report->isLoading() ? PLReportPrintJob::ToEnd
                                                      : m_report->getPrintablePageCount());
            const bool quit = QGuiApplication::quitOnLastWindowClosed();
            QGuiApplication::setQuitOnLastWindowClosed(false);
            result = PLDialogRunner::instance()->exec(&dialog);
            QGuiApplication::setQuitOnLastWindowClosed(quit);
        }
        if (focusWindow)
            focusWindow->close();
        focusWindow.reset();
        if (result != QDialog::Accepted || !m_report) {
            deleteLater();
            return;
        }
    }

    m_fromIndex = qMax(printer->fromPage() - 1, 0);
    m_progress->setMinimum(qMin(m_fromIndex, m_report->getPrintablePageCount()));
    m_toIndex = printer->toPage() - 1;
    if (m_toIndex < 0 && m_report->isLoading()) {
        m_toIndex = PLReportPrintJob::ToEnd;
        m_progress->setMaximum(0);
    } else {
        // A chosen range ends the bar at its last page, as a loaded report
        // without one ends it at its own.
        if (m_toIndex < 0)
            m_toIndex = m_report->getCurrentNumberOfPages() - 1;
        m_progress->setMaximum(m_toIndex);
    }
    printer->setDocName(QObject::tr("Ostrand Scriptor - %1").arg(m_report->getTitle()));

    m_job = m_report->createPrintJob(printer.release(), m_fromIndex, m_toIndex);
    connect(m_job, &PLReportPrintJob::printedPage, this, &PLReportPrinter::onJobPrintedPage);
    connect(m_job, &PLReportPrintJob::completedPrinting, this,
            &PLReportPrinter::onJobCompletedPrintingOrCanceled);
    connect(m_job, &PLReportPrintJob::canceledPrinting, this,
            &PLReportPrinter::onJobCompletedPrintingOrCanceled);
    // A printer that fails ends the job too.
    connect(m_job, &PLReportPrintJob::abortedPrinting, this,
            &PLReportPrinter::onJobCompletedPrintingOrCanceled);
    m_job->startPrinting();
}

void PLReportPrinter::onJobPrintedPage(int)
{
    if (m_progress && m_progress->wasCanceled()) {
        if (m_job)
            m_job->cancel();
        return;
    }
    if (m_progress)
        m_progress->setValue(m_pagesDone);
    ++m_pagesDone;
}

void PLReportPrinter::onJobCompletedPrintingOrCanceled()
{
    if (m_progress)
        m_progress->hide();
    deleteLater();
}
