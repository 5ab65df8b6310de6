#include "config/localshortcut.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/textutils.h"
#include "config/configurationhost.h"
#include "config/shortcutserializer.h"
#include "connection/connectionhost.h"
#include "connection/frontendid.h"

#include <QDir>
#include <QFileInfo>

namespace {

void appendTail(QString &captured, const QString &text)
{
    captured += text;
    if (captured.size() > LocalShortcut::outputTail)
        captured.remove(0, captured.size() - LocalShortcut::outputTail);
}

} // namespace

LocalShortcut::LocalShortcut()
    : Shortcut(Local)
{}

LocalShortcut::LocalShortcut(const QString &name, bool inSettings, const QString &location)
    : Shortcut(name, inSettings, location)
{
    m_Type = Local;
    const ShortcutSerializer *store = serializer();
    const QString at = keyLocation();
    m_Executable = store->value(at, QStringLiteral("executable"), QString()).toString();
    m_WorkingDirectory = store->value(at, QStringLiteral("workingDirectory"), QString()).toString();
    m_Parameters = store->value(at, QStringLiteral("parameters"), QString()).toString();
}

LocalShortcut::LocalShortcut(const LocalShortcut &other)
    : QObject()
    , Shortcut(other)
    , m_Executable(other.m_Executable)
    , m_WorkingDirectory(other.m_WorkingDirectory)
    , m_Parameters(other.m_Parameters)
{}

LocalShortcut::~LocalShortcut()
{
    m_BeingDestroyed = true;
    if (m_Process) {
        // Deleting the process ends a child that still runs.
        m_Process->disconnect(this);
        m_Process->deleteLater();
    }
}

Shortcut *LocalShortcut::clone() const
{
    return new LocalShortcut(*this);
}

void LocalShortcut::release()
{
    m_DeleteWhenFinished = true;
    // A process that has already ended will not say so again.
    if (!m_Process || m_Process->state() == QProcess::NotRunning)
        deleteLater();
}

void LocalShortcut::saveProperties(ShortcutSerializer *serializer)
{
    ShortcutSerializer *store = storeFor(serializer);
    const QString at = keyLocation();
    store->setValue(at, QStringLiteral("executable"), m_Executable);
    store->setValue(at, QStringLiteral("workingDirectory"), m_WorkingDirectory);
    store->setValue(at, QStringLiteral("parameters"), m_Parameters);
}

bool LocalShortcut::start()
{
    if (m_Process) {
        m_Process->disconnect(this);
        delete m_Process;
    }
    m_Process = new QProcess;
    connect(m_Process, &QProcess::errorOccurred, this, &LocalShortcut::on_m_Process_error);
    connect(m_Process, &QProcess::finished, this, &LocalShortcut::on_m_Process_finished);
    connect(m_Process, &QProcess::readyReadStandardError, this,
            &LocalShortcut::on_m_Process_readyReadStandardError);
    connect(m_Process, &QProcess::readyReadStandardOutput, this,
            &LocalShortcut::on_m_Process_readyReadStandardOutput);
    connect(m_Process, &QProcess::started, this, &LocalShortcut::on_m_Process_started);
    connect(m_Process, &QProcess::stateChanged, this, &LocalShortcut::on_m_Process_stateChanged);

    m_StandardOutput.clear();
    m_StandardError.clear();
    m_OutputDecoder.resetState();
    m_ErrorDecoder.resetState();
    m_Process->setWorkingDirectory(m_WorkingDirectory);

    ConfigurationHost *host = ConfigurationHost::instance();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("TRLSERVER"),
        QStringLiteral("127.0.0.1:") +
            host->expandPlaceholders(QStringLiteral("@SRVNUM"), -1, QString(), QString(), false));
    environment.insert(QStringLiteral("_TRLFEID"), frontEndId());
    environment.insert(QStringLiteral("_TRLFEID2"), frontEndIdForIdentity());
    if (m_Executable.contains(QLatin1String("trlrun"))) {
        environment.insert(QStringLiteral("PATH"), environment.value(QStringLiteral("PATH")) +
                                                       QDir::listSeparator() +
                                                       QFileInfo(m_Executable).absolutePath());
    }
    m_Process->setProcessEnvironment(environment);

    const QStringList arguments =
        splitCommandLine(host->expandPlaceholders(m_Parameters, -1, QString(), QString(), false));
    m_Process->start(m_Executable, arguments, QIODevice::ReadWrite);
    if (!m_Process->waitForStarted(5000)) {
        ConnectionHost::instance()->queueMessageBox(
            DataNames::productName + QLatin1String(" - ") + name(),
            tr("Can't start shortcut %1: can't execute %2").arg(name(), m_Executable), nullptr,
            QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
    }
    // The process's error signal tells the rest; a start of several
    // shortcuts goes on with the next one.
    return true;
}

void LocalShortcut::on_m_Process_error(QProcess::ProcessError error)
{
    if (m_BeingDestroyed)
        return;
    showCritical(processErrorText(int(error)));
    deleteWhenAsked();
}

void LocalShortcut::on_m_Process_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_BeingDestroyed)
        return;
    // What the process wrote last may still wait in the buffers.
    on_m_Process_readyReadStandardOutput();
    on_m_Process_readyReadStandardError();

    QString text;
    if (exitStatus == QProcess::CrashExit)
        text = tr("Local shortcut process died unexpectly. Exit code: %1.").arg(exitCode);
    else if (exitCode != 0)
        text = tr("Local shortcut process exited. Exit code: %1.").arg(exitCode);
    if (!text.isEmpty()) {
        if (!m_StandardOutput.isEmpty())
            text += tr("\n\nStandard output:\n\n%1").arg(m_StandardOutput);
        if (!m_StandardError.isEmpty())
            text += tr("\n\nStandard error:\n\n%1").arg(m_StandardError);
        showCritical(text);
    }
    deleteWhenAsked();
}

void LocalShortcut::on_m_Process_readyReadStandardError()
{
    if (m_Process)
        appendTail(m_StandardError, m_ErrorDecoder.decode(m_Process->readAllStandardError()));
}

void LocalShortcut::on_m_Process_readyReadStandardOutput()
{
    if (m_Process)
        appendTail(m_StandardOutput, m_OutputDecoder.decode(m_Process->readAllStandardOutput()));
}

void LocalShortcut::on_m_Process_started() {}

void LocalShortcut::on_m_Process_stateChanged(QProcess::ProcessState state) {}

void LocalShortcut::showCritical(const QString &text)
{
    ConnectionHost::instance()->queueMessageBox(
        DataNames::productName + QLatin1String(" - ") + name(), text, nullptr,
        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

void LocalShortcut::deleteWhenAsked()
{
    if (m_DeleteWhenFinished)
        deleteLater();
}
