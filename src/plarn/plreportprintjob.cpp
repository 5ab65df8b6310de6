#include "plreportprintjob.h"

#include "jobhandover.h"
#include "plreport.h"

#include <QDir>
#include <QImage>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>
#include <QXmlAttributes>

PLReportPrintJob::PLReportPrintJob(PLReport *report, QPrinter *printer, int fromIndex, int toIndex)
    : m_report(report)
    , m_printer(printer)
    , m_fromIndex(fromIndex)
    , m_toIndex(toIndex)
{
    // The toolkit's own printer hands its job over when painting ends, on
    // this thread and without a bound.
    if (printer->outputFormat() == QPrinter::NativeFormat)
        paintToFile(printer);
    m_painter.begin(m_printer);
}

void PLReportPrintJob::paintToFile(QPrinter *printer)
{
    m_ticket = std::make_unique<PrintSystem::JobTicket>();
    m_ticket->printer = printer->printerName();
    m_ticket->title = printer->docName();
    const auto option = [this](const QByteArray &name, const QByteArray &value) {
        m_ticket->options.append({name, value});
    };
    // What the toolkit's printer tells the printing system of its own.
    const QPageLayout layout = printer->pageLayout();
    option("media", layout.pageSize().key().toUtf8());
    if (printer->copyCount() > 1) {
        option("copies", QByteArray::number(printer->copyCount()));
        if (printer->collateCopies())
            option("Collate", "True");
    }
    switch (printer->duplex()) {
    case QPrinter::DuplexNone:
        option("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        option("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                      : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        option("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        option("sides", "two-sided-short-edge");
        break;
    }
    // The print dialog's options of the queue, name and value in turn, under
    // the key the toolkit's CUPS support keeps them (its private header).
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList chosen = printer->printEngine()->property(cupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        option(chosen.at(i).toUtf8(), chosen.at(i + 1).toUtf8());

    // Owner-only, and gone with the job.
    m_document = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                  QStringLiteral("/plarn-print-XXXXXX.pdf"));
    // The printer turned to a file keeps its page layout, document name and
    // copies (which a file holds once); it asks the printing system nothing.
    printer->setOutputFormat(QPrinter::PdfFormat);
    // A file that cannot be made leaves no name: painting then fails to begin.
    printer->setOutputFileName(m_document->open() ? m_document->fileName()
                                                  : QDir::tempPath() + QStringLiteral("/"));
    m_document->close();
}

PLReportPrintJob::~PLReportPrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
    delete m_printer;
}

void PLReportPrintJob::startPrinting()
{
    if (!m_painter.isActive()) {
        // Told from the event loop, once the caller holds the job.
        QMetaObject::invokeMethod(
            this, [this] { abort(tr("The printer could not start printing.")); },
            Qt::QueuedConnection);
        return;
    }
    // Only pages the report announced: a page may become printable after
    // later ones.
    for (int index : m_report->getPrintablePageIndexes())
        QMetaObject::invokeMethod(this, "newPrintablePage", Qt::QueuedConnection,
                                  Q_ARG(QString, m_report->getSystemId()), Q_ARG(int, index),
                                  Q_ARG(bool, true));
    if (!m_report->isLoading())
        QMetaObject::invokeMethod(this, "reportCompleted", Qt::QueuedConnection,
                                  Q_ARG(QString, m_report->getSystemId()));
}

void PLReportPrintJob::newPrintablePage(const QString &, int index, bool containsUpdates)
{
    if (m_ended || index < m_nextIndex || m_waiting.contains(index))
        return;
    // A printer that could not begin fails the job from the event loop
    // (startPrinting); until then nothing is printed or finished.
    if (!m_painter.isActive())
        return;
    m_waiting.insert(index, containsUpdates);
    printWaitingPages();
}

void PLReportPrintJob::printWaitingPages()
{
    while (!m_ended && !m_waiting.isEmpty()) {
        // A later page announced means every index before it was either
        // indexed or dropped: the index of a dropped page group is stepped
        // over instead of waited for.
        while (m_nextIndex < m_waiting.firstKey() && !m_report->hasPage(m_nextIndex))
            ++m_nextIndex;
        if (m_waiting.firstKey() != m_nextIndex)
            return;
        const bool updates = m_waiting.take(m_nextIndex);
        const int index = m_nextIndex++;
        if (!printPage(index, updates))
            return;
        emit printedPage(index);
    }
}

bool PLReportPrintJob::printPage(int index, bool containsUpdates)
{
    if (index < m_fromIndex || index > m_toIndex)
        return true;
    if (m_sheetStarted && !m_printer->newPage()) {
        abort(tr("The printer could not start a new sheet."));
        return false;
    }
    m_sheetStarted = true;
    const QXmlAttributes &attributes = *m_report->getPrintingAttributes();
    m_painter.save();
    if (containsUpdates)
        m_report->reload(index);
    applyRenderHints(m_painter, attributes);
    if (attributes.value(QStringLiteral("plvRenderToBitmap")) == QLatin1String("true")) {
        const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
        const QSizeF size = m_report->getSize();
        QImage image(int(size.width() / 72 * 300), int(size.height() / 72 * 300),
                     QImage::Format_RGB32);
        if (!image.isNull()) {
            image.fill(Qt::white);
            QPainter imagePainter(&image);
            applyRenderHints(imagePainter, attributes);
            m_report->render(&imagePainter, index);
            imagePainter.end();
            m_painter.drawImage(QRectF(0, 0, paper.width(), paper.height()), image);
        }
    } else {
        m_report->render(&m_painter, index);
    }
    m_painter.restore();
    return true;
}

void PLReportPrintJob::applyRenderHints(QPainter &painter, const QXmlAttributes &attributes)
{
    const QString smooth = attributes.value(QStringLiteral("plvSmoothPixmapTransform"));
    if (smooth == QLatin1String("false"))
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    else if (smooth == QLatin1String("true"))
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QString antialias = attributes.value(QStringLiteral("plvAntialias"));
    if (antialias == QLatin1String("false"))
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
    else if (antialias == QLatin1String("true"))
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, true);
}

void PLReportPrintJob::reportCompleted(const QString &)
{
    if (m_ended || !m_painter.isActive())
        return;
    // Pages still waiting for a gap that never filled print in order now.
    while (!m_ended && !m_waiting.isEmpty()) {
        m_nextIndex = m_waiting.firstKey();
        printWaitingPages();
    }
    if (m_ended)
        return;
    finish();
}

void PLReportPrintJob::finish()
{
    m_ended = true;
    if (!m_painter.end()) {
        emit abortedPrinting(tr("The printer could not finish printing."));
        deleteLater();
        return;
    }
    if (!m_ticket) {
        emit completedPrinting();
        deleteLater();
        return;
    }
    m_ticket->file = m_document->fileName();
    m_handOver = std::make_unique<PrintSystem::JobHandOver>(
        *m_ticket, this, [this](PrintSystem::JobOutcome outcome, const QString &message) {
            handedOver(outcome, message);
        });
}

void PLReportPrintJob::handedOver(PrintSystem::JobOutcome outcome, const QString &message)
{
    m_handOver.reset();
    m_document.reset();
    // Only a job the system has whole counts as printed; one it did not
    // take goes nowhere else.
    switch (outcome) {
    case PrintSystem::JobOutcome::Taken:
        emit completedPrinting();
        break;
    case PrintSystem::JobOutcome::Refused:
        emit abortedPrinting(tr("The printing system refused the job: %1").arg(message));
        break;
    case PrintSystem::JobOutcome::Silent:
        emit abortedPrinting(tr("The printing system did not take the job: it does not answer."));
        break;
    }
    deleteLater();
}

void PLReportPrintJob::reportHasErrors(const QString &, const QString &)
{
    cancel();
}

void PLReportPrintJob::cancel()
{
    if (m_ended && !m_handOver)
        return;
    m_ended = true;
    if (m_handOver) {
        // What the system has of the document stays unfinished.
        m_handOver.reset();
    } else {
        m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
    }
    emit canceledPrinting();
    deleteLater();
}

void PLReportPrintJob::abort(const QString &errorString)
{
    if (m_ended)
        return;
    m_ended = true;
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
    emit abortedPrinting(errorString);
    deleteLater();
}
