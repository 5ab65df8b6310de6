#include "plreportmanager.h"

#include "plsignallingfile.h"
#include "regularfile.h"

#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

PLReportManager *PLReportManager::m_instance = nullptr;

PLReportManager *PLReportManager::getInstance()
{
    if (!m_instance)
        m_instance = new PLReportManager;
    return m_instance;
}

void PLReportManager::deleteInstance()
{
    PLReportManager *instance = m_instance;
    m_instance = nullptr;
    delete instance;
}

PLReportManager::~PLReportManager()
{
    const QList<QPointer<PLReport>> reports = m_reports;
    for (const auto &report : reports)
        delete report.data();
    delete m_server;
    m_server = nullptr;
}

bool PLReportManager::listenAt(int port, bool allowRemote)
{
    stopListening();
    m_server = new QTcpServer(this);
    // Senders reach this machine, never a proxy the environment names.
    m_server->setProxy(QNetworkProxy::NoProxy);
    connect(m_server, &QTcpServer::newConnection, this, &PLReportManager::newConnection);
    const auto p = quint16(port);
    // The port must be free on both the loopback and the general address,
    // whichever the server then takes.
    auto probe = std::make_unique<QTcpServer>();
    probe->setProxy(QNetworkProxy::NoProxy);
    if (!probe->listen(QHostAddress::LocalHost, p))
        return false;
    probe->close();
    if (!probe->listen(QHostAddress::Any, p))
        return false;
    probe.reset();
    return m_server->listen(allowRemote ? QHostAddress::Any : QHostAddress::LocalHost, p);
}

void PLReportManager::stopListening()
{
    delete m_server;
    m_server = nullptr;
}

bool PLReportManager::isListening() const
{
    return m_server && m_server->isListening();
}

int PLReportManager::getListenPort() const
{
    return m_server ? int(m_server->serverPort()) : -1;
}

bool PLReportManager::loadReport(const QString &fileName, QString &errorString, bool blocking)
{
    std::unique_ptr<QFile> file(blocking ? new QFile(fileName) : new PLSignallingFile(fileName));
    // A blocking load (the image mode) reads what its command line names, a
    // pipe too, as command-line readers do. Any other runs on the window's
    // thread, which must not wait for a pipe's writer nor read a device
    // without end.
    QString reason;
    const bool opened = blocking ? file->open(QIODevice::ReadOnly)
                                 : openRegularFile(*file, fileName, &reason,
                                                   QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!opened) {
        if (blocking)
            reason = file->errorString();
        errorString = tr("Cannot open file \"%1\" for reading, error: %2")
                          .arg(QString::fromLocal8Bit(fileName.toLocal8Bit()),
                               QString::fromLocal8Bit(reason.toLocal8Bit()));
        return false;
    }
    auto *report = new PLReport(file.release(), fileName);
    report->setReportTitle(fileName,
                           QFileInfo(fileName).fileName().section(QLatin1Char('.'), 0, 0));
    doLoadReport(report);
    return true;
}

void PLReportManager::loadReport(QIODevice *device)
{
    doLoadReport(new PLReport(device, QString()));
}

void PLReportManager::loadReportFromProcess(const QString &command)
{
    auto *process = new QProcess;
    const QStringList args = QProcess::splitCommand(command);
    if (!args.isEmpty())
        process->start(args.first(), args.mid(1), QIODevice::ReadOnly);
    doLoadReport(new PLReport(process, command));
}

void PLReportManager::doLoadReport(PLReport *report)
{
    m_reports.append(report);
    // A destroyed report leaves the list.
    connect(report, &QObject::destroyed, this, [this] {
        m_reports.removeIf([](const QPointer<PLReport> &entry) { return entry.isNull(); });
    });
    connect(report, &PLReport::loadedPage, this, &PLReportManager::onReportLoadedPage);
    connect(report, &PLReport::loadedPrintablePage, this,
            &PLReportManager::onReportLoadedPrintablePage);
    connect(report, &PLReport::completedLoading, this, &PLReportManager::onReportCompletedLoading);
    connect(report, &PLReport::canceledLoading, this, &PLReportManager::onReportCanceledLoading);
    connect(report, &PLReport::abortedLoading, this, &PLReportManager::onReportAbortedLoading);
    connect(report, &PLReport::deleting, this, &PLReportManager::onReportDeleting);
    connect(report, &PLReport::printedPage, this, &PLReportManager::onReportPrintedPage);
    connect(report, &PLReport::completedPrinting, this,
            &PLReportManager::onReportCompletedPrinting);
    connect(report, &PLReport::canceledPrinting, this, &PLReportManager::onReportCanceledPrinting);
    connect(report, &PLReport::abortedPrinting, this, &PLReportManager::onReportAbortedPrinting);
    report->startLoading();
}

QList<PLReport *> PLReportManager::getReports() const
{
    QList<PLReport *> reports;
    for (const auto &report : m_reports)
        if (report)
            reports.append(report);
    return reports;
}

QList<PLReport *> PLReportManager::getLoadingReports() const
{
    QList<PLReport *> reports;
    for (PLReport *report : getReports())
        if (report->isLoading())
            reports.append(report);
    return reports;
}

QList<PLReportPrintJob *> PLReportManager::getRunningPrintJobs() const
{
    QList<PLReportPrintJob *> jobs;
    for (PLReport *report : getReports())
        jobs += report->getRunningPrintJobs();
    return jobs;
}

PLReport *PLReportManager::senderReport() const
{
    return static_cast<PLReport *>(sender());
}

void PLReportManager::onReportLoadedPage(int index)
{
    emit loadedPage(senderReport(), index);
}

void PLReportManager::onReportLoadedPrintablePage(int index, bool containsUpdates)
{
    emit loadedPrintablePage(senderReport(), index, containsUpdates);
}

void PLReportManager::onReportCompletedLoading()
{
    emit completedLoading(senderReport());
}

void PLReportManager::onReportCanceledLoading()
{
    emit canceledLoading(senderReport());
}

void PLReportManager::onReportAbortedLoading(QString errorString, PLRemoteException *exception)
{
    emit abortedLoading(senderReport(), errorString, exception);
}

void PLReportManager::onReportDeleting()
{
    emit deleting(senderReport());
}

void PLReportManager::onReportPrintedPage(PLReportPrintJob *printJob, int index)
{
    emit printedPage(printJob, index);
}

void PLReportManager::onReportCompletedPrinting(PLReportPrintJob *printJob)
{
    emit completedPrinting(printJob);
}

void PLReportManager::onReportCanceledPrinting(PLReportPrintJob *printJob)
{
    emit canceledPrinting(printJob);
}

void PLReportManager::onReportAbortedPrinting(PLReportPrintJob *printJob, QString errorString)
{
    emit abortedPrinting(printJob, errorString);
}

void PLReportManager::newConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The report owns the socket from here on, not the server.
        socket->setParent(nullptr);
        loadReport(socket);
    }
}
