#include "plreportprintjob.h"

#include "plreport.h"
#include "printsystem.h"

#include <QImage>
#include <QPrinter>
#include <QXmlAttributes>

PLReportPrintJob::PLReportPrintJob(PLReport *report, QPrinter *printer, int fromIndex, int toIndex)
    : m_report(report)
    , m_printer(printer)
    , m_fromIndex(fromIndex)
    , m_toIndex(toIndex)
{
    m_painter.begin(m_printer);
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
    while (!m_ended && !m_waiting.isEmpty() && m_waiting.firstKey() == m_nextIndex) {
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
    // Ending the painting sends the job: a job the printing system refused
    // is a failure, not a print done.
    QString refusal;
    if (!m_painter.end())
        refusal = tr("The printer could not finish printing.");
    else if (m_printer->outputFormat() == QPrinter::NativeFormat &&
             !PrintSystem::lastJobAccepted(refusal))
        refusal = tr("The printing system refused the job: %1").arg(refusal);
    if (!refusal.isEmpty())
        emit abortedPrinting(refusal);
    else
        emit completedPrinting();
    deleteLater();
}

void PLReportPrintJob::reportHasErrors(const QString &, const QString &)
{
    cancel();
}

void PLReportPrintJob::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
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
