#include "plreport.h"

#include "plreportprintjob.h"
#include "plxmlcontenthandler.h"

#include <QCoreApplication>
#include <QDebug>

namespace {
int titleCounter = 0;

QString initialTitle(const QString &systemId)
{
    if (!systemId.isEmpty())
        return systemId;
    return PLReport::tr("Report %1").arg(++titleCounter);
}
} // namespace

PLReport::PLReport(QIODevice *device, const QString &systemId)
    : m_spooler(device, this, systemId)
    , m_title(initialTitle(systemId))
{}

PLReport::~PLReport()
{
    m_destroying = true;
    // Jobs print through this report; none may outlive it.
    for (PLReportPrintJob *job : existingJobs()) {
        job->cancel();
        delete job;
    }
    closeSource();
    emit deleting();
    PLRemoteException *exception = m_exception;
    while (exception) {
        PLRemoteException *next = exception->getWrappedException();
        delete exception;
        exception = next;
    }
}

void PLReport::startLoading()
{
    m_spooler.startLoading();
}

QString PLReport::getSystemIdOrTitle() const
{
    const QString id = getSystemId();
    return id.isEmpty() ? m_title : id;
}

QSizeF PLReport::getSize()
{
    return m_spooler.getSize();
}

QIODevice *PLReport::getPageSVG(int index)
{
    return m_spooler.getPageSVG(index);
}

void PLReport::render(QPainter *painter, int index)
{
    m_spooler.render(painter, index);
}

void PLReport::reload(int index)
{
    m_spooler.load(index, true);
}

QString PLReport::hyperlinkAtLocation(const QPointF &point)
{
    return m_spooler.hyperlinkAtLocation(point);
}

QRectF PLReport::screenBoundingRect(const QString &id)
{
    return m_spooler.screenBoundingRect(id);
}

int PLReport::indexOfPageContainingId(const QString &id)
{
    return m_spooler.indexOfPageContainingId(id);
}

PLReportPrintJob *PLReport::createPrintJob(QPrinter *printer, int fromIndex, int toIndex)
{
    auto *job = new PLReportPrintJob(this, printer, fromIndex, toIndex);
    m_printJobs.append(job);
    connect(job, &PLReportPrintJob::printedPage, this, &PLReport::onPrintJobPrintedPage);
    connect(job, &PLReportPrintJob::completedPrinting, this,
            &PLReport::onPrintJobCompletedPrinting);
    connect(job, &PLReportPrintJob::canceledPrinting, this, &PLReport::onPrintJobCanceledPrinting);
    connect(job, &PLReportPrintJob::abortedPrinting, this, &PLReport::onPrintJobAbortedPrinting);
    return job;
}

QList<PLReportPrintJob *> PLReport::existingJobs() const
{
    QList<PLReportPrintJob *> jobs;
    for (const auto &job : m_printJobs)
        if (job)
            jobs.append(job);
    return jobs;
}

QList<PLReportPrintJob *> PLReport::getRunningPrintJobs() const
{
    return existingJobs();
}

void PLReport::cancel()
{
    for (PLReportPrintJob *job : existingJobs())
        job->cancel();
    emit canceledLoading();
}

void PLReport::setDisplayed(bool displayed)
{
    if (m_destroying)
        return;
    m_displayed = displayed;
    if (!displayed)
        closeWhenUnused();
}

void PLReport::closeWhenUnused()
{
    if (m_displayed || m_destroying || !existingJobs().isEmpty())
        return;
    closeSource();
    deleteLater();
}

void PLReport::closeSource()
{
    if (m_closed)
        return;
    m_closed = true;
    m_spooler.close();
}

void PLReport::dropEndedJob(PLReportPrintJob *job)
{
    m_printJobs.removeIf(
        [job](const QPointer<PLReportPrintJob> &entry) { return !entry || entry == job; });
}

void PLReport::onPrintJobPrintedPage(int index)
{
    emit printedPage(qobject_cast<PLReportPrintJob *>(sender()), index);
}

void PLReport::onPrintJobCompletedPrinting()
{
    auto *job = qobject_cast<PLReportPrintJob *>(sender());
    dropEndedJob(job);
    emit completedPrinting(job);
    closeWhenUnused();
}

void PLReport::onPrintJobCanceledPrinting()
{
    auto *job = qobject_cast<PLReportPrintJob *>(sender());
    dropEndedJob(job);
    emit canceledPrinting(job);
    closeWhenUnused();
}

void PLReport::onPrintJobAbortedPrinting(QString errorString)
{
    auto *job = qobject_cast<PLReportPrintJob *>(sender());
    dropEndedJob(job);
    emit abortedPrinting(job, errorString);
    closeWhenUnused();
}

void PLReport::newReport(const QString &) {}

void PLReport::setReportTitle(const QString &, const QString &title)
{
    if (!title.isEmpty())
        m_title = title;
}

void PLReport::newPage(const QString &, int index)
{
    // Pages are announced in index order.
    m_pagesLoaded = qMax(m_pagesLoaded, index + 1);
    emit loadedPage(index);
}

void PLReport::newPrintablePage(const QString &systemId, int index, bool containsUpdates)
{
    ++m_printablePages;
    m_printableIndexes.append(index);
    for (PLReportPrintJob *job : existingJobs())
        job->newPrintablePage(systemId, index, containsUpdates);
    emit loadedPrintablePage(index, containsUpdates);
}

void PLReport::reportCompleted(const QString &systemId)
{
    m_loadingFinished = true;
    for (PLReportPrintJob *job : existingJobs())
        job->reportCompleted(systemId);
    emit completedLoading();
}

void PLReport::reportHasErrors(const QString &systemId, const QString &message)
{
    m_title += tr("(Error)");
    for (PLReportPrintJob *job : existingJobs())
        job->reportHasErrors(systemId, message);
    emit abortedLoading(message, nullptr);
    m_loadingFinished = true;
}

void PLReport::unexpectedEOF(const QString &systemId)
{
    m_title += tr("(Error)");
    const QString text = tr("Premature end of file");
    for (PLReportPrintJob *job : existingJobs())
        job->reportHasErrors(systemId, text);
    emit abortedLoading(text, m_exception);
    m_loadingFinished = true;
}

void PLReport::processingInstruction(const QString &, const QString &target, const QString &data)
{
    if (target == QLatin1String("Configure")) {
        appendAttributes(data);
    } else if (target == QLatin1String("ShowPrintDialog")) {
        m_printRequested = true;
        m_printDialogRequested = true;
    } else if (target == QLatin1String("PrintOnDefaultPrinter")) {
        m_printRequested = true;
        m_printDialogRequested = false;
    } else if (target == QLatin1String("PrintOnNamedPrinter")) {
        m_printRequested = true;
        m_printDialogRequested = false;
        appendAttributes(data);
    } else if (target == QLatin1String("Exception") ||
               target == QLatin1String("WrappedException")) {
        QXmlAttributes attributes;
        bool ok = false;
        appendAttributes(attributes, data, ok, nullptr);
        if (!ok)
            return;
        auto *exception = new PLRemoteException(attributes.value(QStringLiteral("className")),
                                                attributes.value(QStringLiteral("message")),
                                                attributes.value(QStringLiteral("stackTrace")));
        if (target == QLatin1String("Exception") || !m_exception) {
            // The head it replaces is freed with it; nothing else holds it
            // past the signal that passed it.
            PLRemoteException *old = m_exception;
            m_exception = exception;
            while (old) {
                PLRemoteException *next = old->getWrappedException();
                delete old;
                old = next;
            }
        } else {
            m_exception->setWrappedException(exception);
        }
    }
}

void PLReport::appendAttributes(const QString &list)
{
    bool ok = false;
    QString error;
    appendAttributes(m_printingAttributes, list, ok, &error);
    if (!ok)
        qDebug().noquote() << QStringLiteral("ERROR: PLPageView::processingInstruction(), error=") +
                                  error;
}

void PLReport::appendAttributes(QXmlAttributes &attributes, const QString &list, bool &ok,
                                QString *error)
{
    ok = true;
    int state = 0;
    int nameStart = 0;
    QString name;
    int valueStart = 0;
    QChar quote;
    const auto fail = [&](int i, bool afterValue) {
        ok = false;
        if (error) {
            const char *text =
                afterValue
                    ? QT_TRANSLATE_NOOP("QObject", "Unexpected character '%1' at position %2 in "
                                                   "attribute list '%3\"")
                    : QT_TRANSLATE_NOOP("QObject", "Unexpected character '%1' at position %2 in "
                                                   "attribute list \"%3\"");
            *error = QCoreApplication::translate("QObject", text)
                         .arg(QString(list.at(i)), QString::number(i), list);
        }
    };
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        switch (state) {
        case 0:
            if (c.isLetter()) {
                nameStart = i;
                state = 1;
            } else if (!c.isSpace()) {
                fail(i, false);
                return;
            }
            break;
        case 1:
            if (c.isLetterOrNumber())
                break;
            if (c.isSpace() || c == QLatin1Char('=')) {
                name = list.mid(nameStart, i - nameStart);
                state = c.isSpace() ? 2 : 3;
            } else {
                fail(i, false);
                return;
            }
            break;
        case 2:
            if (c == QLatin1Char('=')) {
                state = 3;
            } else if (!c.isSpace()) {
                fail(i, false);
                return;
            }
            break;
        case 3:
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                valueStart = i;
                state = 4;
            } else if (!c.isSpace()) {
                fail(i, false);
                return;
            }
            break;
        case 4:
            if (c == quote) {
                const QString value = PLXmlContentHandler::decodeCharacterReferences(
                    list.mid(valueStart + 1, i - valueStart - 1));
                attributes.append(name, QString(), name, value);
                state = 5;
            }
            break;
        default:
            if (c.isSpace()) {
                state = 0;
            } else {
                fail(i, true);
                return;
            }
            break;
        }
    }
    if (state != 0 && state != 5) {
        ok = false;
        if (error)
            *error = QCoreApplication::translate("QObject",
                                                 "Unexpected end of attribute list '%1\" (%2)")
                         .arg(list, QString::number(state));
    }
}
