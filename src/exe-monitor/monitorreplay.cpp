// Session recording, and the replay of recorded session logs through
// connections whose back end is the log.
#include "exe-monitor/monitor.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/logwriter.h"
#include "connection/connection.h"
#include "controller/cfeaui.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/replayplan.h"
#include "regularfile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>

namespace {

const QString loggingTitle = QStringLiteral("Logging");

QMessageBox::StandardButton warning(const QString &text, QMessageBox::StandardButtons buttons)
{
    return MessageBoxManager::instance()->exec(loggingTitle, text, nullptr, QMessageBox::Warning,
                                               buttons, QMessageBox::NoButton);
}

// Readable entries of a folder, hidden ones left out, by name whatever the case.
QFileInfoList entries(const QDir &folder, QDir::Filters filters)
{
    return folder.entryInfoList(filters | QDir::Readable | QDir::NoDotAndDotDot,
                                QDir::Name | QDir::IgnoreCase);
}

// Every log file of a folder tree: the sub-folders' first, then the folder's
// own, each from the last name to the first.
void collectLogFiles(const QDir &folder, QStringList &files)
{
    const QFileInfoList subFolders = entries(folder, QDir::Dirs);
    for (auto sub = subFolders.crbegin(); sub != subFolders.crend(); ++sub)
        collectLogFiles(QDir(sub->canonicalFilePath()), files);
    const QFileInfoList own = entries(folder, QDir::Files);
    for (auto file = own.crbegin(); file != own.crend(); ++file)
        files.append(file->canonicalFilePath());
}

} // namespace

QString Monitor::systemInformation() const
{
    QString text = tr("Platform = { ") + tr("\tOS Version = { ") + osVersionString() +
                   QStringLiteral(" } ") + tr("\tWord Size = { ") + QStringLiteral("64") +
                   QStringLiteral(" } ") + tr("\tEndianess = { ") + tr("Little Endian }");
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = screen->availableSize();
        text += tr("\tAvailable Geometry = { ") + QString::number(area.width()) +
                QStringLiteral(" x ") + QString::number(area.height()) + QStringLiteral(" } ") +
                tr("\tScreenGeometry = { ") + QString::number(size.width()) +
                QStringLiteral(" x ") + QString::number(size.height()) + QStringLiteral(" } ");
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    const bool virtualDesktop = primary && primary->virtualSiblings().size() > 1;
    text += tr("\tVirtualDesktop = { ") +
            (virtualDesktop ? QStringLiteral("true") : QStringLiteral("false")) +
            QStringLiteral(" } ") + QStringLiteral(" }\n");
    return text;
}

void Monitor::startLogRecording(const QString &file, bool start)
{
    if (start && file.isEmpty()) {
        warning(tr("Please enter file name !"), QMessageBox::Ok);
        start = false;
    }
    if (start) {
        if (QFileInfo::exists(file)) {
            // Only an explicit Yes replaces a recording: a closed box or a
            // box nobody could answer keeps it.
            if (warning(tr("Log already exists. Do you want to overwrite it ?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            if (!QFile::remove(file))
                return;
        }
        // It will hold field values, passwords among them: private to its
        // owner from the start.
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        created.close();
        if (!m_LogRecorder)
            m_LogRecorder = std::make_unique<SessionLog>();
        openSessionLog(*m_LogRecorder, file);
        m_OptionFlags |= recording;

        static const QString information = systemInformation();
        if (auto *console = qobject_cast<DebugConsole *>(m_DebugConsole.data());
            console && console->isVisible())
            console->appendLine(console->usesDarkPalette() ? QColor(Qt::green)
                                                           : QColor(Qt::darkGreen),
                                information, QStringLiteral("-2"));
        if (m_LogRecorder->writer) {
            m_LogRecorder->writer->startClockIfInvalid();
            const QStringList parts = information.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &part : parts)
                writeSessionLog(m_LogRecorder.get(),
                                LogMessage(LogMessage::Comment, LogMessage::Lowest,
                                           QStringLiteral("-2"), part));
        }
        emit loggingRecord(file);
        return;
    }
    if (m_ReplayTimer) {
        killTimer(m_ReplayTimer);
        m_ReplayTimer = 0;
    }
    m_OptionFlags &= quint8(~recording);
    m_LogRecorder.reset();
    emit loggingStopped();
}

bool Monitor::startLogReplay(const QString &file, bool start)
{
    // A log still being read is read no further.
    cancelReplayReading();
    if (!start) {
        if (m_ReplayTimer) {
            killTimer(m_ReplayTimer);
            m_ReplayTimer = 0;
        }
        m_ReplayQueue.clear();
        m_ReplayCounter = 0;
        m_OptionFlags &= quint8(~replaying);
        emit loggingStopped();
        return true;
    }
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return true;
    QFile log;
    if (!openRegularFile(log, file)) {
        warning(tr("The Log file does not exist !"), QMessageBox::Ok);
        emit loggingStopped();
        return false;
    }
    if (log.size() > ReplayPlan::MaxFileBytes) {
        warning(tooLargeText(), QMessageBox::Ok);
        emit loggingStopped();
        return false;
    }
    log.close();
    if (m_ReplayTimer) {
        killTimer(m_ReplayTimer);
        m_ReplayTimer = 0;
    }
    m_OptionFlags |= replaying;
    m_ReplaySteps.clear();
    m_ReplayConnections.clear();
    m_ReplayMode = 1;

    // Read off the GUI thread, which serves every application meanwhile; the
    // answer waits for the reading, since a log whose web client is missing
    // is refused.
    const quint64 reading = ++m_ReplayReadingNumber;
    m_ReplayReadPending = true;
    QFutureWatcher<ReplayPlan> watcher;
    QEventLoop wait;
    connect(&watcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
    // Stopped, replaced by another log, or the program ends.
    connect(&watcher, &QFutureWatcherBase::canceled, &wait, &QEventLoop::quit);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, &watcher, &QFutureWatcherBase::cancel);
    m_ReplayReading = QtConcurrent::run(readReplayPlan, file, m_LogTimeout);
    watcher.setFuture(m_ReplayReading);
    if (!watcher.isFinished() && !watcher.isCanceled())
        wait.exec();
    const QFuture<ReplayPlan> done = watcher.future();
    // Not refused: the replay is over before it began.
    if (reading != m_ReplayReadingNumber || !done.isFinished() || done.isCanceled() ||
        done.resultCount() == 0)
        return true;
    m_ReplayReadPending = false;
    return startReplayPlan(done.result());
}

void Monitor::cancelReplayReading()
{
    ++m_ReplayReadingNumber;
    m_ReplayReadPending = false;
    m_ReplayReading.cancel();
    m_ReplayPlan = ReplayPlan();
    m_ReplayPlanIndex = 0;
}

QString Monitor::tooLargeText() const
{
    return tr("The log file is larger than %1 MiB: it is not replayed.")
        .arg(ReplayPlan::MaxFileBytes >> 20);
}

bool Monitor::startReplayPlan(const ReplayPlan &plan)
{
    // A refused log ends the replay, and a folder's walk with it.
    const auto refuse = [this] {
        m_OptionFlags &= quint8(~replaying);
        emit loggingStopped();
        return false;
    };
    switch (plan.outcome) {
    case ReplayPlan::Read:
        break;
    case ReplayPlan::Unreadable:
        warning(tr("The Log file does not exist !"), QMessageBox::Ok);
        return refuse();
    case ReplayPlan::TooLarge:
        warning(tooLargeText(), QMessageBox::Ok);
        return refuse();
    case ReplayPlan::LineTooLong:
        warning(tr("The log file holds a line longer than %1 MiB: it is not replayed.")
                    .arg(ReplayPlan::MaxLineBytes >> 20),
                QMessageBox::Ok);
        return refuse();
    case ReplayPlan::TooManyConnections:
        warning(tr("The log file makes more than %1 connections: it is not replayed.")
                    .arg(ReplayPlan::MaxConnections),
                QMessageBox::Ok);
        return refuse();
    case ReplayPlan::Canceled:
        return true;
    }
    // Omnivue logs need the web client they were recorded with, or a newer one.
    const QString title = DataNames::productName + tr(" - Log Replay");
    for (qsizetype i = 0; i < plan.webClientVersions.size(); ++i) {
        const QString &logVersion = plan.webClientVersions.at(i);
        if (i == 0) {
            const QFileInfo wpk(m_WpkLoggingPath);
            if (!wpk.exists() || !wpk.isFile() || m_WpkVersion.isEmpty()) {
                MessageBoxManager::instance()->exec(
                    title, tr("The path to WPK is invalid !\nPlease check your logging options."),
                    currentParentWidget(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
                return refuse();
            }
        }
        const int configured = m_WpkVersion.section(QLatin1Char('.'), 0, 0).toInt(nullptr, 10);
        const int recorded = logVersion.section(QLatin1Char('.'), 0, 0).toInt(nullptr, 10);
        if (configured < recorded) {
            MessageBoxManager::instance()->exec(
                title,
                tr("The major version of WPK used to replay logs (%1) differs from version in "
                   "the log file (%2).\nPlease check your logging options.")
                    .arg(m_WpkVersion, logVersion),
                currentParentWidget(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
            return refuse();
        }
    }

    m_ReplayMode = plan.mode;
    m_ReplayPlan = plan;
    m_ReplayPlanIndex = 0;
    // The steps wait until every connection is made.
    m_ReplayReadPending = true;
    applyReplayPlan(m_ReplayReadingNumber);
    return true;
}

void Monitor::applyReplayPlan(quint64 reading)
{
    if (reading != m_ReplayReadingNumber)
        return;
    // A connection costs a front end: a few per pass, so that a log of many
    // does not hold every application up.
    constexpr int connectionsPerPass = 16;
    int made = 0;
    const QList<ReplayAction> &actions = m_ReplayPlan.actions;
    while (m_ReplayPlanIndex < actions.size() && made < connectionsPerPass) {
        const ReplayAction &action = actions.at(m_ReplayPlanIndex++);
        switch (action.kind) {
        case ReplayAction::Enter:
            m_ReplayConnections.insert(action.source, -1);
            break;
        case ReplayAction::Connect:
            m_ReplayConnections.insert(action.source, makeReplayConnection(action.text));
            ++made;
            break;
        case ReplayAction::Step:
            m_ReplaySteps.append(
                {action.text, m_ReplayConnections.value(action.source), action.delay});
            break;
        case ReplayAction::Leave:
            m_ReplayConnections.remove(action.source);
            break;
        }
    }
    if (m_ReplayPlanIndex < actions.size()) {
        QTimer::singleShot(0, this, [this, reading] { applyReplayPlan(reading); });
        return;
    }
    const qint64 count = m_ReplayPlan.count;
    m_ReplayPlan = ReplayPlan();
    m_ReplayPlanIndex = 0;
    m_ReplayReadPending = false;
    m_ReplayElapsed = 0;
    m_ReplayTotal = int(std::clamp<qint64>(count - 1, -1, INT_MAX));
    m_ReplayIndex = 0;
    emit loggingTotalStepsChanged(m_ReplayTotal);
    emit loggingProgressChanged(0);
    startCoarseTimer(m_ReplayTimer, 0);
}

void Monitor::endReplayConnection(int number)
{
    CFEAui *fe = CFEAui::frontEnd(number);
    if (!fe)
        return;
    // A connection whose hello was never replayed has no View to end
    // through: it would stay for good.
    if (!fe->view())
        fe->deleteLater();
    else
        fe->tryTerminate();
}

int Monitor::makeReplayConnection(const QString &hello)
{
    Connection *connection = Connection::createLogReplay(hello);
    if (!connection)
        return -1;
    if (!m_WpkLoggingPath.isEmpty())
        connection->setBaseUrl(QUrl::fromLocalFile(m_WpkLoggingPath));
    // Each replayed message asks for the next step once it has been handled.
    connect(connection->frontEnd(), SIGNAL(proceedNextLoggingStep()), this,
            SLOT(startLoggingTimer()));
    return connection->number();
}

int Monitor::newConnectionForReplay()
{
    return makeReplayConnection(QString());
}

void Monitor::replayStep()
{
    const int steps = int(m_ReplaySteps.size());
    if (m_ReplayMode == 1) {
        m_ReplayElapsed = m_ReplayIndex;
        emit loggingProgressChanged(m_ReplayElapsed);
    } else if (m_ReplayIndex == steps) {
        m_ReplayElapsed = m_ReplayTotal;
        emit loggingProgressChanged(m_ReplayElapsed);
        emit loggingRemoveTooltipRequested();
    } else if (m_ReplayIndex < steps) {
        m_ReplayElapsed += m_ReplaySteps.at(m_ReplayIndex).delay;
        emit loggingProgressChanged(m_ReplayElapsed);
        const int remaining = qMax(0, m_ReplayTotal - m_ReplayElapsed);
        emit loggingAddTooltipRequested(
            tr("Remaining time: ") +
            QTime(0, 0).addMSecs(remaining).toString(QStringLiteral("hh:mm:ss")));
    }
    // Nothing left: a log without steps stays replaying until it is stopped,
    // and a step still in a front end ends the replay when it is done. A
    // folder's walk goes on to its next log all the same.
    if (m_ReplayIndex >= steps) {
        if (steps == 0 && m_ReplayCounter + 1 < m_ReplayQueue.size()) {
            m_OptionFlags &= quint8(~replaying);
            endReplayAndPlayNext();
        }
        return;
    }
    const ReplayStep step = m_ReplaySteps.at(m_ReplayIndex++);
    if (step.text == QLatin1String(ReplayPlan::EndStep)) {
        endReplayConnection(step.connection);
        startLoggingTimer();
        return;
    }
    if (!CFEAui::frontEnd(step.connection)) {
        // The connection was refused or has gone: the replay goes on.
        startLoggingTimer();
        return;
    }
    CFEAui::replayLogMessage(step.connection, step.text);
}

void Monitor::pauseLogReplay(bool paused)
{
    if (m_ReplayTimer) {
        killTimer(m_ReplayTimer);
        m_ReplayTimer = 0;
    }
    // A log still being read starts its steps once it is read.
    if (paused || !(m_OptionFlags & replaying) || m_ReplayReadPending)
        return;
    // A resume goes on at the log time-out's pace, not the recorded one.
    startCoarseTimer(m_ReplayTimer, m_LogTimeout == -1 ? 1000 : m_LogTimeout);
}

void Monitor::startLoggingTimer()
{
    // A front end of a stopped replay, or of one whose log is still being
    // read, has nothing to pace.
    if (!(m_OptionFlags & replaying) || m_ReplayReadPending)
        return;
    if (m_ReplayIndex < m_ReplaySteps.size()) {
        startCoarseTimer(m_ReplayTimer, m_ReplaySteps.at(m_ReplayIndex).delay);
        return;
    }
    m_OptionFlags &= quint8(~replaying);
    endReplayAndPlayNext();
}

void Monitor::endReplayAndPlayNext()
{
    // The window stops the replay on this signal, which empties the queue:
    // the walk goes on with its own.
    const QStringList queue = m_ReplayQueue;
    const int counter = m_ReplayCounter;
    emit loggingStopped();
    m_ReplayQueue = queue;
    m_ReplayCounter = counter + 1;
    while (m_ReplayCounter < m_ReplayQueue.size()) {
        removeReplayConnectionRows();
        m_ReplayConnections.clear();
        // A refused log ends the walk.
        if (!startLogReplay(m_ReplayQueue.at(m_ReplayCounter), true))
            break;
        if (m_OptionFlags & replaying)
            return;
        ++m_ReplayCounter;
    }
    m_ReplayQueue.clear();
    m_ReplayCounter = 0;
}

void Monitor::removeReplayConnectionRows()
{
    for (const int number : std::as_const(m_ReplayConnections)) {
        const int row = m_Connections.rowOf(number);
        if (row == -1 || !m_Connections.removeRows(row, 1))
            continue;
        emit connectionRemoved(number);
        startCoarseTimer(m_IdleTimer, 1000);
    }
}

void Monitor::stopLogReplay()
{
    cancelReplayReading();
    if (m_ReplayTimer) {
        killTimer(m_ReplayTimer);
        m_ReplayTimer = 0;
    }
    for (const int number : std::as_const(m_ReplayConnections)) {
        if (m_Connections.rowOf(number) == -1)
            endReplayConnection(number);
    }
    m_ReplayConnections.clear();
    m_ReplaySteps.clear();
    m_ReplayQueue.clear();
    m_ReplayCounter = 0;
    m_OptionFlags &= quint8(~replaying);
}

bool Monitor::replayLogFolder(const QDir &folder)
{
    if (!folder.exists())
        return false;
    QStringList files;
    collectLogFiles(folder, files);
    if (files.isEmpty())
        return true;
    m_ReplayQueue = files;
    m_ReplayCounter = 0;
    while (m_ReplayCounter < m_ReplayQueue.size()) {
        if (!startLogReplay(m_ReplayQueue.at(m_ReplayCounter), true)) {
            m_ReplayQueue.clear();
            m_ReplayCounter = 0;
            return false;
        }
        // A started replay goes on through the queue when it ends.
        if (m_OptionFlags & replaying)
            return true;
        ++m_ReplayCounter;
    }
    m_ReplayQueue.clear();
    m_ReplayCounter = 0;
    return true;
}

void Monitor::setWpkLoggingPath(const QString &path)
{
    QFile version(QFileInfo(path).dir().filePath(QStringLiteral("VERSION")));
    m_WpkVersion =
        version.open(QIODevice::ReadOnly) ? QString::fromUtf8(version.readAll()) : QString();
    m_WpkLoggingPath = path;
}

void Monitor::exitAppAfterLog()
{
    // A recording's stop and each file of a folder also say loggingStopped:
    // only the end of the last replay counts.
    QTimer::singleShot(100, this, [this] {
        if (!(m_OptionFlags & replaying))
            checkBeforeEnd();
    });
}
