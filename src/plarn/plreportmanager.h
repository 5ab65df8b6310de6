#pragma once

#include "plreport.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;

// The process-wide entry point: one report per file, command, device or TCP
// connection, with every report signal relayed with its report.
class PLARN_EXPORT PLReportManager : public QObject
{
    Q_OBJECT

public:
    static PLReportManager *getInstance();
    static void deleteInstance();

    bool listenAt(int port, bool allowRemote);
    void stopListening();
    bool isListening() const;
    int getListenPort() const;

    bool loadReport(const QString &fileName, QString &errorString, bool blocking);
    void loadReport(QIODevice *device);
    void loadReportFromProcess(const QString &command);

    QList<PLReport *> getReports() const;
    QList<PLReport *> getLoadingReports() const;
    QList<PLReportPrintJob *> getRunningPrintJobs() const;

signals:
    void loadedPage(PLReport *report, int index);
    void loadedPrintablePage(PLReport *report, int index, bool containsUpdates);
    void completedLoading(PLReport *report);
    void canceledLoading(PLReport *report);
    void abortedLoading(PLReport *report, QString errorString, PLRemoteException *exception);
    void deleting(PLReport *report);
    void printedPage(PLReportPrintJob *printJob, int index);
    void completedPrinting(PLReportPrintJob *printJob);
    void canceledPrinting(PLReportPrintJob *printJob);
    void abortedPrinting(PLReportPrintJob *printJob, QString errorString);

private slots:
    void onReportLoadedPage(int index);
    void onReportLoadedPrintablePage(int index, bool containsUpdates);
    void onReportCompletedLoading();
    void onReportCanceledLoading();
    void onReportAbortedLoading(QString errorString, PLRemoteException *exception);
    void onReportDeleting();
    void onReportPrintedPage(PLReportPrintJob *printJob, int index);
    void onReportCompletedPrinting(PLReportPrintJob *printJob);
    void onReportCanceledPrinting(PLReportPrintJob *printJob);
    void onReportAbortedPrinting(PLReportPrintJob *printJob, QString errorString);
    void newConnection();

private:
    PLReportManager() = default;
    ~PLReportManager() override;
    void doLoadReport(PLReport *report);
    PLReport *senderReport() const;

    static PLReportManager *m_instance;
    QList<QPointer<PLReport>> m_reports;
    QTcpServer *m_server = nullptr;
};
