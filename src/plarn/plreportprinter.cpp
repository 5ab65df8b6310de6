#include "plreportprinter.h"

#include "foreground.h"
#include "plpapersource.h"
#include "plprintdialogprocess.h"
#include "plprintingseam.h"
#include "plreport.h"
#include "plreportprintjob.h"
#include "printsystem.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QXmlAttributes>

#include <memory>
#include <optional>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
QString dialogProgram;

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
    enableWindows();
    delete m_progress.data();
}

void PLReportPrinter::setDialogProgram(const QString &program)
{
    dialogProgram = program;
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
    if (showDialog && !dialogProgram.isEmpty()) {
        showDialogApart(std::move(printer));
        return;
    }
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

void PLReportPrinter::showDialogApart(std::unique_ptr<QPrinter> printer)
{
    struct Run
    {
        std::unique_ptr<QPrinter> printer;
        bool timedOut = false;
        // Ended by this program: on quit, or with its report.
        bool stopped = false;
    };
    auto run = std::make_shared<Run>();
    run->printer = std::move(printer);
    const int lastPage =
        m_report->isLoading() ? PLReportPrintJob::ToEnd : m_report->getPrintablePageCount();
    const QStringList arguments = QStringList{QString::fromLatin1(PLPrintDialogProcess::option)} +
                                  PLPrintDialogProcess::arguments(*run->printer, lastPage);

    auto *child = new QProcess(this);
    m_dialog = child;
    const pid_t parentId = ::getpid();
    // It goes with this program, however this one ends.
    child->setChildProcessModifier([parentId] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parentId)
            ::_exit(127);
    });
    child->setStandardInputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    const QByteArray shown = QByteArray(PLPrintDialogProcess::shownLine) + '\n';
    auto *bound = new QTimer(child);
    bound->setSingleShot(true);
    connect(child, &QProcess::readyReadStandardOutput, bound, [child, bound, shown] {
        // Kept to its end. Once shown, the dialog says every second that
        // its loop runs: the user may take the time it is open, a question
        // to the printing system (another printer chosen, the confirmation)
        // only the bound.
        const QByteArray seen = child->peek(child->bytesAvailable());
        if (!seen.startsWith(shown))
            return;
        if (seen.endsWith("\naccepted\n") || seen.endsWith("\nrejected\n"))
            bound->stop();
        else
            bound->start(PrintSystem::answerTimeout);
    });
    // Asked by the dialog, the printing system may never answer: without
    // the dialog shown, or alive while open, within the bound, printing
    // cannot start.
    connect(bound, &QTimer::timeout, child, [child, run] {
        run->timedOut = true;
        child->kill();
    });
    const auto stop = [child, run] {
        run->stopped = true;
        child->kill();
    };
    connect(qApp, &QCoreApplication::aboutToQuit, child, stop);
    connect(m_report.data(), &QObject::destroyed, child, stop);
    const auto ended = [this, child, run, shown] {
        if (m_dialog != child)
            return;
        m_dialog = nullptr;
        const QByteArray output = child->readAllStandardOutput();
        child->deleteLater();
        enableWindows();
        if (run->timedOut && !PLPrintDialogProcess::accepted(output)) {
            fail(tr("Cannot print: The printing system does not answer."));
            return;
        }
        // Neither answer came: the dialog's program died, or never ran.
        if (!PLPrintDialogProcess::accepted(output) && !output.endsWith("\nrejected\n") &&
            !run->stopped && m_report) {
            fail(tr("Cannot print: The print dialog ended unexpectedly."));
            return;
        }
        if (!PLPrintDialogProcess::accepted(output) || !m_report) {
            deleteLater();
            return;
        }
        // Setting the printer chosen asks the printing system again.
        auto missing = std::make_shared<QString>();
        PLPrinterSource::instance()->whenAnswering(
            this,
            [run, output, missing] {
                if (!PLPrintDialogProcess::apply(output, run->printer.get(), missing.get()))
                    run->printer.reset();
            },
            [this, run, missing](bool answered) {
                if (!answered)
                    fail(tr("Cannot print: The printing system does not answer."));
                else if (!m_report)
                    deleteLater();
                else if (!run->printer)
                    fail(tr("Cannot print to printer %1: No such printer found.").arg(*missing));
                else
                    startPrinting(std::move(run->printer), false);
            });
    };
    connect(child, &QProcess::finished, this, ended);
    connect(child, &QProcess::errorOccurred, this, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });

    // As the dialog's modal loop here would.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible() && window->isEnabled()) {
            window->setEnabled(false);
            m_disabledWindows << window;
        }
    bound->start(PrintSystem::answerTimeout);
    child->start(dialogProgram, arguments);
}

void PLReportPrinter::enableWindows()
{
    for (const QPointer<QWidget> &window : std::as_const(m_disabledWindows))
        if (window)
            window->setEnabled(true);
    m_disabledWindows.clear();
}
