#include "connection/plvmanager.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace {

QPointer<PLVManager> &managerPointer()
{
    static QPointer<PLVManager> manager;
    return manager;
}

} // namespace

PLVManager *PLVManager::instance()
{
    QPointer<PLVManager> &manager = managerPointer();
    if (!manager) {
        QObject *parent = ConnectionHost::instance()->processParent();
        manager = new PLVManager(parent ? parent : QCoreApplication::instance());
    }
    return manager;
}

bool PLVManager::isViewerRunning()
{
    const QPointer<PLVManager> &manager = managerPointer();
    return manager && manager->m_Process.state() != QProcess::NotRunning;
}

PLVManager::PLVManager(QObject *parent)
    : QObject(parent)
    , m_Port(ConnectionHost::instance()->listeningPort() + 300)
    , m_Process(this)
{
    connect(&m_Process, &QProcess::errorOccurred, this, &PLVManager::processError);
    connect(&m_Process, &QProcess::finished, this, &PLVManager::processFinished);
    connect(&m_Process, &QProcess::started, this, &PLVManager::processStarted);
    connect(&m_Process, &QProcess::readyReadStandardOutput, this, &PLVManager::processStdOut);
    // The viewer's warnings go where this program's go: read by nobody
    // here, they would pile up in the process's buffer for as long as it
    // runs.
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PLVManager::~PLVManager()
{
    m_Process.disconnect(this);
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.terminate();
        if (!m_Process.waitForFinished(3000))
            m_Process.kill();
        m_Process.waitForFinished(1000);
    }
}

void PLVManager::log(int level, const QString &text)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::ReportViewer, LogMessage::MessageLevel(level), QString(), text));
}

void PLVManager::startProcess(int mode)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/./");
    QString program = folder + QStringLiteral("quillet");
    const QString configured = qEnvironmentVariable("KMV_PLV_PATH");
    if (!configured.isEmpty())
        program = configured;
    QStringList arguments;
    if (mode == VersionQuery)
        arguments << QStringLiteral("--version");
    else if (mode == Listening)
        arguments << QStringLiteral("--listen") << QString::number(m_Port)
                  << QStringLiteral("--silent") << QStringLiteral("--language")
                  << ConnectionHost::instance()->language();
    log(0, QStringLiteral("Start quillet executable... : %1 %2")
               .arg(program, arguments.join(QLatin1Char(' '))));
    m_Mode = mode;
    m_Ready = false;
    m_LineStart.clear();
    m_LineStartComplete = false;
    m_Process.setWorkingDirectory(folder);
    m_Process.start(program, arguments, QIODevice::ReadWrite);
}

void PLVManager::startPLV()
{
    if (m_Process.state() == QProcess::NotRunning) {
        startProcess(Listening);
        return;
    }
    // A viewer still starting says when it is ready; a version query ends
    // before the viewer starts.
    if (m_Mode == Listening && m_Ready)
        emit PLVStarted(m_Port);
    else if (m_Mode == VersionQuery)
        m_StartAfterQuery = true;
}

void PLVManager::processStdOut()
{
    if (ConnectionHost::instance()->isDestroying())
        return;
    const QByteArray output = m_Process.readAllStandardOutput();
    log(10, QStringLiteral("Report Viewer STDOUT: %1").arg(QString::fromLocal8Bit(output)));
    const QString text = QString::fromUtf8(output);
    if (m_Mode == Listening) {
        if (!m_Ready && readyLineIn(output)) {
            log(0, QStringLiteral("Viewer is now ready (STD OUT...)"));
            m_PortRetries = 0;
            m_Ready = true;
            emit PLVStarted(m_Port);
        }
    } else if (m_Mode == VersionQuery) {
        m_Version = text;
        emit versionChanged(m_Version);
    }
}

bool PLVManager::readyLineIn(const QByteArray &output)
{
    // The ready line may follow other lines in one read, or be cut between
    // two: only the start of each line counts.
    static const QByteArray ready = QByteArrayLiteral("INFO: listening");
    for (const char c : output) {
        if (c == '\n') {
            m_LineStart.clear();
            m_LineStartComplete = false;
            continue;
        }
        if (m_LineStartComplete)
            continue;
        m_LineStart += c;
        if (m_LineStart.size() < ready.size())
            continue;
        m_LineStartComplete = true;
        if (qstrnicmp(m_LineStart.constData(), ready.constData(), ready.size()) == 0)
            return true;
    }
    return false;
}

void PLVManager::reportFailure(const QString &text)
{
    emit PLVFailsToStart();
    ConnectionHost::instance()->queueMessageBox(
        tr("Report"),
        tr("A report has been initiated but the report viewer application is not "
           "available.\nError returned by the system:\n") +
            text,
        nullptr, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

void PLVManager::processError(QProcess::ProcessError error)
{
    if (ConnectionHost::instance()->isDestroying())
        return;
    log(0, QStringLiteral("Quillet Process returned error (%1) %2 ")
               .arg(int(error))
               .arg(m_Process.errorString()));
    if (error != QProcess::FailedToStart)
        return;
    if (m_Mode == Listening) {
        reportFailure(m_Process.errorString());
        return;
    }
    // A query that cannot start never finishes: a viewer asked for meanwhile
    // starts once QProcess is done with the failed start.
    if (m_Mode == VersionQuery && std::exchange(m_StartAfterQuery, false))
        QMetaObject::invokeMethod(this, &PLVManager::startPLV, Qt::QueuedConnection);
}

void PLVManager::processFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (ConnectionHost::instance()->isDestroying())
        return;
    if (exitCode == 5 && exitStatus == QProcess::NormalExit && m_Mode == Listening) {
        log(0, QStringLiteral("Quillet Process stopped with exit status %1 (port in use - %2). "
                              "Port was %3, retry with port +1)")
                   .arg(int(exitStatus))
                   .arg(exitCode)
                   .arg(m_Port));
        // Every port taken: the start fails instead of trying forever.
        if (++m_PortRetries > MaxPortRetries || m_Port >= 65535) {
            m_PortRetries = 0;
            reportFailure(tr("No free port for the report viewer."));
            ConnectionHost::instance()->checkIdle();
            return;
        }
        ++m_Port;
        startPLV();
        return;
    }
    if (exitStatus == QProcess::CrashExit) {
        log(0, QStringLiteral("Quillet Process stopped with exit status %1 (crash - %2).")
                   .arg(int(exitStatus))
                   .arg(exitCode));
        ConnectionHost::instance()->queueMessageBox(
            tr("Report"),
            tr("A report has been initiated but the report viewer application stopped "
               "unexpectedly.\nError returned by the system:\n") +
                m_Process.errorString(),
            nullptr, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
    } else {
        log(0, QStringLiteral("Quillet Process stopped with exit status %1 (%2).")
                   .arg(int(exitStatus))
                   .arg(exitCode));
    }
    if (m_Mode != VersionQuery) {
        ConnectionHost::instance()->checkIdle();
    } else if (std::exchange(m_StartAfterQuery, false)) {
        startPLV();
    }
}

void PLVManager::processStarted() {}

void PLVManager::queryVersion()
{
    if (m_Version.isEmpty()) {
        if (m_Process.state() == QProcess::NotRunning)
            startProcess(VersionQuery);
        return;
    }
    emit versionChanged(m_Version);
}
