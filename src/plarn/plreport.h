#pragma once

#include "pliabstractreportprogresslistener.h"
#include "plremoteexception.h"
#include "plreportprintjob.h"
#include "plsvgrenderer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QXmlAttributes>

class PLReportPrintJob;
class QPrinter;

// One report: its stream, read and indexed while it arrives, its pages
// rendered on demand, its printing requests and its print jobs.
class PLARN_EXPORT PLReport : public QObject, public PLIAbstractReportProgressListener
{
    Q_OBJECT

public:
    PLReport(QIODevice *device, const QString &systemId);
    ~PLReport() override;

    void startLoading();

    QString getSystemId() const { return m_spooler.getSystemId(); }
    QString getTitle() const { return m_title; }
    QString getSystemIdOrTitle() const;
    bool isLoading() const { return !m_loadingFinished; }
    // One past the last page's index: a dropped page group keeps its index,
    // so every page stays reachable by index.
    int getCurrentNumberOfPages() const { return m_pagesLoaded; }
    int getPrintablePageCount() const { return m_printablePages; }
    // The pages announced printable so far, in the order they came.
    const QList<int> &getPrintablePageIndexes() const { return m_printableIndexes; }
    QSizeF getSize();

    QIODevice *getPageSVG(int index);
    bool hasPage(int index) const { return m_spooler.hasPage(index); }
    void render(QPainter *painter, int index);
    // Why a page that was asked for cannot be drawn; empty when it can.
    QString pageError(int index) const { return m_spooler.pageError(index); }
    void reload(int index);
    QString hyperlinkAtLocation(const QPointF &point);
    QRectF screenBoundingRect(const QString &id);
    int indexOfPageContainingId(const QString &id);

    bool shouldPrintSilently() const { return m_printRequested; }
    bool shouldDisplayPrintDialog() const { return m_printDialogRequested; }
    const QXmlAttributes *getPrintingAttributes() const { return &m_printingAttributes; }
    PLReportPrintJob *createPrintJob(QPrinter *printer, int fromIndex, int toIndex);
    QList<PLReportPrintJob *> getRunningPrintJobs() const;
    void cancel();
    void setDisplayed(bool displayed);
    bool isDisplayed() const { return m_displayed; }
    bool isClosed() const { return m_closed; }

    static void appendAttributes(QXmlAttributes &attributes, const QString &list, bool &ok,
                                 QString *error);

    // The progress of reading the stream.
    void processingInstruction(const QString &systemId, const QString &target,
                               const QString &data) override;
    void newReport(const QString &systemId) override;
    void setReportTitle(const QString &systemId, const QString &title) override;
    void newPage(const QString &systemId, int index) override;
    void newPrintablePage(const QString &systemId, int index, bool containsUpdates) override;
    void reportCompleted(const QString &systemId) override;
    void unexpectedEOF(const QString &systemId) override;
    void reportHasErrors(const QString &systemId, const QString &message) override;

signals:
    void loadedPage(int index);
    void loadedPrintablePage(int index, bool containsUpdates);
    void completedLoading();
    void canceledLoading();
    void abortedLoading(QString errorString, PLRemoteException *exception);
    void deleting();
    void printedPage(PLReportPrintJob *printJob, int index);
    void completedPrinting(PLReportPrintJob *printJob);
    void canceledPrinting(PLReportPrintJob *printJob);
    void abortedPrinting(PLReportPrintJob *printJob, QString errorString);

private slots:
    void onPrintJobPrintedPage(int index);
    void onPrintJobCompletedPrinting();
    void onPrintJobCanceledPrinting();
    void onPrintJobAbortedPrinting(QString errorString);

private:
    void appendAttributes(const QString &list);
    QList<PLReportPrintJob *> existingJobs() const;
    void dropEndedJob(PLReportPrintJob *job);
    void closeWhenUnused();
    void closeSource();

    PLSvgRenderer m_spooler;
    int m_pagesLoaded = 0;
    int m_printablePages = 0;
    bool m_loadingFinished = false;
    bool m_displayed = false;
    QList<QPointer<PLReportPrintJob>> m_printJobs;
    QString m_title;
    bool m_printRequested = false;
    bool m_printDialogRequested = false;
    QXmlAttributes m_printingAttributes;
    PLRemoteException *m_exception = nullptr;
    QList<int> m_printableIndexes;
    bool m_closed = false;
    bool m_destroying = false;
};
