#include "plquillet.h"

#include "plaboutdialog.h"
#include "plgotowidget.h"
#include "pliconset.h"
#include "plloaderrordialog.h"
#include "plprintingseam.h"
#include "plreportmanager.h"
#include "plreportprinter.h"
#include "pltabbedreportsvgwidget.h"
#include "ui_plquillet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShortcut>

#include <cstdio>

namespace {
const char productTitle[] = "Ostrand Report Viewer";

// Shown as written, whatever catalogue is installed.
const char listenHint[] =
    "Please check :\n - Your firewall and NAT router configuration,\n - If a program or another "
    "Report Viewer's instance is already listening to this port.";

QSettings viewerSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelmar"),
                     QStringLiteral("Ostrand Report Viewer"));
}

QString listeningLine(int port)
{
    return QStringLiteral("INFO: listening on port %1\n").arg(port);
}

void writeOut(const QString &message)
{
    const QByteArray bytes = message.toLatin1();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int showBox(QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QWidget *parent,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return PLDialogRunner::instance()->exec(&box);
}
} // namespace

PLQuillet::PLQuillet()
    : ui(std::make_unique<Ui::UIQuillet>())
{
    initQuilletResources();
    ui->setupUi(this);
    setWindowTitle(QString::fromLatin1(productTitle));

    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : double(m_referenceDensity);
    m_iconSet = iconSetForDpi(dpi);
    if (m_iconSet != 1)
        applyIconSet(m_iconSet);

    for (QToolBar *bar : {ui->fileToolBar, ui->viewToolBar, ui->zoomToolBar})
        bar->setIconSize(QSize(24, 24));

    m_goToWidget = new PLGoToWidget(this);
    ui->viewToolBar->addWidget(m_goToWidget);
    connect(m_goToWidget, &PLGoToWidget::navigateToPage, this, &PLQuillet::navigateToPage);

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    statusBar()->addPermanentWidget(m_pageLabel, 1);
    m_listenLabel = new QLabel(this);
    m_listenLabel->setObjectName(QStringLiteral("listenLabel"));
    PLReportManager *manager = PLReportManager::getInstance();
    if (manager->isListening())
        m_listenLabel->setText(tr("Listening on port %1").arg(manager->getListenPort()));
    statusBar()->addPermanentWidget(m_listenLabel, 0);

    ui->firstPageAction->setShortcut(QKeySequence::MoveToStartOfDocument);
    ui->lastPageAction->setShortcut(QKeySequence::MoveToEndOfDocument);

    ui->printAction->setEnabled(false);
    ui->zoomInAction->setEnabled(false);
    ui->zoomOutAction->setEnabled(false);
    ui->closeReportAction->setEnabled(false);
    connect(ui->openFileAction, &QAction::triggered, this, [this] { openFile(); });
    connect(ui->openProcessAct, &QAction::triggered, this, [this] { openProcess(); });
    connect(ui->exitAction, &QAction::triggered, this, &QWidget::close);
    connect(ui->aboutAction, &QAction::triggered, this, &PLQuillet::about);
    connect(ui->aboutQtAction, &QAction::triggered, qApp, &QApplication::aboutQt);
    ui->openURLAct->setEnabled(false);
    connect(ui->openURLAct, &QAction::triggered, this, [this] { openURL(); });

    ui->centralwidget->setBackgroundRole(QPalette::Dark);
    ui->centralwidget->setAutoFillBackground(true);
    m_tabbedWidget = new PLTabbedReportSvgWidget(ui->centralwidget);
    m_reportWidget = m_tabbedWidget;
    auto *layout = new QGridLayout(ui->centralwidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabbedWidget, 0, 0);
    m_tabbedWidget->hide();
    updatePageLabel();
    m_goToWidget->setEnabled(false);
    m_goToWidget->setCurrentPageNumber(0);
    m_goToWidget->setPageCount(0);
    for (QAction *action :
         {ui->firstPageAction, ui->previousPageAction, ui->lastPageAction, ui->nextPageAction})
        action->setEnabled(false);

    const QSettings settings = viewerSettings();
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("windowState")).toByteArray(), 0);
    m_maximised = settings.value(QStringLiteral("isMaximize"), false).toBool();

    PLTabbedReportSvgWidget *tabs = m_tabbedWidget;
    connect(ui->closeReportAction, &QAction::triggered, tabs,
            &PLTabbedReportSvgWidget::closeReport);
    connect(ui->zoomOutAction, &QAction::triggered, tabs, &PLTabbedReportSvgWidget::zoomOut);
    connect(ui->zoomInAction, &QAction::triggered, tabs, &PLTabbedReportSvgWidget::zoomIn);
    connect(ui->firstPageAction, &QAction::triggered, tabs, &PLTabbedReportSvgWidget::firstPage);
    connect(ui->lastPageAction, &QAction::triggered, tabs, &PLTabbedReportSvgWidget::lastPage);
    connect(ui->nextPageAction, &QAction::triggered, tabs, &PLTabbedReportSvgWidget::nextPage);
    connect(ui->previousPageAction, &QAction::triggered, tabs,
            &PLTabbedReportSvgWidget::previousPage);
    connect(ui->visualAlignmentAidAction, &QAction::toggled, tabs,
            &PLTabbedReportSvgWidget::visualAlignmentAid);
    auto *pageDown = new QShortcut(QKeySequence::MoveToNextPage, this);
    pageDown->setContext(Qt::WindowShortcut);
    connect(pageDown, &QShortcut::activated, tabs, &PLTabbedReportSvgWidget::pageDown);
    auto *pageUp = new QShortcut(QKeySequence::MoveToPreviousPage, this);
    pageUp->setContext(Qt::WindowShortcut);
    connect(pageUp, &QShortcut::activated, tabs, &PLTabbedReportSvgWidget::pageUp);
    connect(tabs, &PLTabbedReportSvgWidget::changedPage, this, &PLQuillet::onWidgetChangedPage);
    connect(tabs, &PLTabbedReportSvgWidget::changedReport, this, &PLQuillet::onWidgetChangedReport);
    connect(tabs, &PLTabbedReportSvgWidget::changedZoom, this, &PLQuillet::onWidgetChangedZoom);
    connect(ui->printAction, &QAction::triggered, this, &PLQuillet::print);
    connect(manager, &PLReportManager::loadedPage, this, &PLQuillet::onManagerLoadedPage);
    connect(manager, &PLReportManager::abortedLoading, this, &PLQuillet::onManagerAbortedLoading);
    // Without it a failed print run would end without a word.
    connect(manager, &PLReportManager::abortedPrinting, this, &PLQuillet::onManagerAbortedPrinting);
}

PLQuillet::~PLQuillet() = default;

void PLQuillet::applyIconSet(int set)
{
    const std::pair<QAction *, const char *> icons[] = {
        {ui->openFileAction, "folder_open.png"},
        {ui->closeReportAction, "close.png"},
        {ui->printAction, "printer.png"},
        {ui->exitAction, "exit.png"},
        {ui->zoomOutAction, "view_zoomOut.png"},
        {ui->zoomInAction, "view_zoomIn.png"},
        {ui->firstPageAction, "navigate_beginning.png"},
        {ui->lastPageAction, "navigate_end.png"},
        {ui->nextPageAction, "navigate_right.png"},
        {ui->previousPageAction, "navigate_left.png"},
    };
    for (const auto &[action, file] : icons)
        action->setIcon(QIcon(iconPath(set, QString::fromLatin1(file))));
}

void PLQuillet::display()
{
    if (m_maximised)
        showMaximized();
    else
        showNormal();
}

bool PLQuillet::listen(int port, bool allowRemote)
{
    if (PLReportManager::getInstance()->listenAt(port, allowRemote)) {
        // Written from the event loop: the main program takes this line as
        // the sign that reports can come.
        QMetaObject::invokeMethod(this, "displayMessage", Qt::QueuedConnection,
                                  Q_ARG(QString, listeningLine(port)));
        showListening(port);
        return true;
    }
    reportListenFailure(port);
    return false;
}

bool PLQuillet::listenBeforeWindow(int port, bool allowRemote, bool silent,
                                   std::unique_ptr<PLQuillet> &window)
{
    if (!PLReportManager::getInstance()->listenAt(port, allowRemote)) {
        window = std::make_unique<PLQuillet>();
        window->setSilent(silent);
        window->reportListenFailure(port);
        return false;
    }
    // Building the window (its fonts and icons above all) takes longer than
    // the rest of the start: the main program waits for the line, and the
    // reports it then sends are read only once this call has returned.
    QMetaObject::invokeMethod(
        qApp,
        [&window, port, silent] {
            writeOut(listeningLine(port));
            window = std::make_unique<PLQuillet>();
            window->setSilent(silent);
            window->showListening(port);
        },
        Qt::QueuedConnection);
    return true;
}

void PLQuillet::showListening(int port)
{
    m_listenLabel->setText(tr("Listening on port %1").arg(port));
}

void PLQuillet::reportListenFailure(int port)
{
    displayMessage(QStringLiteral("ERROR: listening on port %1\n").arg(port));
    if (!m_silent)
        showBox(QMessageBox::Warning, tr("Error"),
                tr("Failed to listen on port %1").arg(port) + QLatin1Char('\n') +
                    QString::fromLatin1(listenHint),
                QMessageBox::Ok, this);
    m_listenLabel->setText(QString());
}

void PLQuillet::displayMessage(QString message) const
{
    writeOut(message);
}

void PLQuillet::updatePageLabel()
{
    if (m_pageCount > 0)
        m_pageLabel->setText(tr("Page: %1 of %2").arg(m_currentPage).arg(m_pageCount));
    else
        m_pageLabel->setText(QString());
}

void PLQuillet::openFile()
{
    openFile(QString());
}

void PLQuillet::openFile(QString path)
{
    if (path.isNull())
        path = QFileDialog::getOpenFileName(this, tr("Open SVG File"), m_lastFile,
                                            QStringLiteral("*.svg"));
    if (path.isEmpty())
        return;
    QString error;
    if (PLReportManager::getInstance()->loadReport(path, error, m_blockingLoad)) {
        if (!path.startsWith(QLatin1String(":/")))
            m_lastFile = path;
    } else {
        showBox(QMessageBox::Critical, tr("Load Error"), error, QMessageBox::Ok, this);
    }
}

void PLQuillet::openProcess()
{
    openProcess(QString());
}

void PLQuillet::openProcess(QString cmd)
{
    bool confirmed = true;
    if (cmd.isNull())
        cmd = QInputDialog::getText(this, tr("Open Process"), tr("Command to execute"),
                                    QLineEdit::Normal, m_lastCommand, &confirmed);
    if (!confirmed || cmd.isEmpty())
        return;
    PLReportManager::getInstance()->loadReportFromProcess(cmd);
    m_lastCommand = cmd;
}

void PLQuillet::openURL() {}

void PLQuillet::openURL(QString) {}

void PLQuillet::navigateToPage(int index)
{
    m_reportWidget->setCurrentPageIndex(index);
}

void PLQuillet::closeReport()
{
    m_reportWidget->closeReport();
}

void PLQuillet::print()
{
    PLReport *report = m_reportWidget->getCurrentReport();
    if (!report)
        return;
    // The printer deletes itself when printing ends or cannot start.
    auto *printer = new PLReportPrinter(report, this);
    printer->start(true, report->getPrintingAttributes());
}

void PLQuillet::about()
{
    PLAboutDialog box(this);
    box.prepare();
    PLDialogRunner::instance()->exec(&box);
}

void PLQuillet::onManagerLoadedPage(PLReport *report, int index)
{
    if (report->shouldPrintSilently()) {
        if (index == 0) {
            auto *printer = new PLReportPrinter(report, this);
            printer->start(report->shouldDisplayPrintDialog(), report->getPrintingAttributes());
        }
        return;
    }
    if (index == 0) {
        if (!isVisible())
            display();
        m_reportWidget->displayReport(report);
        ui->printAction->setEnabled(true);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        raise();
        activateWindow();
    }
    m_pageCount = m_reportWidget->getPageCount();
    updatePageLabel();
    m_goToWidget->setEnabled(m_pageCount != 0);
    if (m_pageCount == 1)
        m_goToWidget->setCurrentPageNumber(m_currentPage);
    m_goToWidget->setPageCount(m_pageCount);
    if (m_pageCount > m_reportWidget->getCurrentPageIndex() + 1) {
        ui->lastPageAction->setEnabled(true);
        ui->nextPageAction->setEnabled(true);
    }
    m_reportWidget->setSelectionMode(PLPageView::Panning);
}

void PLQuillet::onWidgetChangedReport(PLReport *report, int pageCount, int currentPageIndex)
{
    m_pageCount = pageCount;
    m_currentPage = pageCount != 0 ? currentPageIndex + 1 : 0;
    updatePageLabel();
    m_goToWidget->setEnabled(m_pageCount != 0);
    m_goToWidget->setCurrentPageNumber(m_currentPage);
    m_goToWidget->setPageCount(m_pageCount);
    ui->firstPageAction->setEnabled(currentPageIndex > 0);
    ui->previousPageAction->setEnabled(currentPageIndex > 0);
    ui->lastPageAction->setEnabled(currentPageIndex + 1 < pageCount);
    ui->nextPageAction->setEnabled(currentPageIndex + 1 < pageCount);
    ui->zoomInAction->setEnabled(!m_reportWidget->isZoomAtMax());
    ui->zoomOutAction->setEnabled(!m_reportWidget->isZoomAtMin());
    if (!report) {
        ui->printAction->setEnabled(false);
        ui->zoomInAction->setEnabled(false);
        ui->zoomOutAction->setEnabled(false);
        ui->closeReportAction->setEnabled(false);
    } else {
        // A "[*]" of the report's own would be taken for the modified mark.
        QString title = report->getSystemIdOrTitle();
        title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
        setWindowTitle(QStringLiteral("%1 - %2").arg(title, QString::fromLatin1(productTitle)));
        ui->closeReportAction->setEnabled(true);
    }
}

void PLQuillet::onWidgetChangedPage(int index)
{
    m_currentPage = m_reportWidget->getCurrentPageIndex() + 1;
    updatePageLabel();
    m_goToWidget->setEnabled(m_pageCount != 0);
    m_goToWidget->setCurrentPageNumber(m_currentPage);
    m_goToWidget->setPageCount(m_pageCount);
    ui->firstPageAction->setEnabled(index > 0);
    ui->previousPageAction->setEnabled(index > 0);
    const bool more = index + 1 < m_reportWidget->getPageCount();
    ui->lastPageAction->setEnabled(more);
    ui->nextPageAction->setEnabled(more);
}

void PLQuillet::onWidgetChangedZoom(bool maxReached, bool minReached)
{
    ui->zoomInAction->setEnabled(!maxReached);
    ui->zoomOutAction->setEnabled(!minReached);
}

void PLQuillet::onManagerAbortedLoading(PLReport *, QString msg, PLRemoteException *exception)
{
    // Said before the box, which waits for the user: the log has it at once.
    qWarning().noquote() << QStringLiteral("Error loading: ") + msg;
    if (exception) {
        PLLoadErrorDialog dialog(this, tr("Load Error"),
                                 msg + QStringLiteral("\nCause:") + exception->getMessage(),
                                 msg + QStringLiteral("\nCause:") + exception->getStackTrace(true));
        PLDialogRunner::instance()->exec(&dialog);
    } else {
        showBox(QMessageBox::Critical, tr("Load Error"), msg, QMessageBox::Ok, this);
    }
}

void PLQuillet::onManagerAbortedPrinting(PLReportPrintJob *, QString errorString)
{
    // Said before the box, which waits for the user: the log has it at once.
    qWarning().noquote() << QStringLiteral("Error Printing: ") + errorString;
    showBox(QMessageBox::Critical, tr("Printing Error"), errorString, QMessageBox::Ok, this);
}

bool PLQuillet::canClose()
{
    PLReportManager *manager = PLReportManager::getInstance();
    const QList<PLReportPrintJob *> jobs = manager->getRunningPrintJobs();
    const QList<PLReport *> loading = manager->getLoadingReports();
    const qsizetype running = jobs.size() + loading.size();
    if (running == 0)
        return true;
    QString question;
    if (running == 1 && !jobs.isEmpty())
        question = tr("Report \"%1\" is still printing\nAre you sure you want to quit?")
                       .arg(jobs.first()->getReport()->getTitle());
    else if (running == 1)
        question = tr("Report \"%1\" is not complete\nAre you sure you want to quit?")
                       .arg(loading.first()->getTitle());
    else
        question = tr("There are %1 running jobs that will be canceled.\nAre you sure you want "
                      "to quit?")
                       .arg(running);
    return showBox(QMessageBox::Warning, tr("Report Viewer"), question,
                   QMessageBox::Yes | QMessageBox::Cancel, this,
                   QMessageBox::Cancel) != QMessageBox::Cancel;
}

void PLQuillet::closeEvent(QCloseEvent *event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    QSettings settings = viewerSettings();
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("windowState"), saveState(0));
    settings.setValue(QStringLiteral("isMaximize"), isMaximized());
    m_reportWidget->closeAllReports();
    event->accept();
}
