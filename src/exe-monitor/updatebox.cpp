#include "exe-monitor/updatebox.h"

#include "common/datafolders.h"
#include "exe-monitor/monitor.h"
#include "platform/elevation.h"
#include "platform/socketowner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include <unistd.h>

namespace {

const QString successMarker = QStringLiteral("^SUCCESS");
const QString errorMarker = QStringLiteral("^ERROR");

} // namespace

UpdateBox::UpdateBox(const QString &patchFile, const QString &updater, const QStringList &arguments,
                     bool elevate, Qt::WindowFlags flags)
    : QDialog(nullptr, flags)
    , m_PatchFile(patchFile)
    , m_Updater(updater)
    , m_Arguments(arguments)
    , m_Elevate(elevate)
    , m_InstallFolder(installPath())
    , m_ClientProgram(QCoreApplication::applicationFilePath())
{
    setupUi(this);
    setWindowTitle(DataNames::productName + tr(" - Update in progress..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(size());
    m_Server = new QTcpServer(this);
    m_Server->setProxy(QNetworkProxy::NoProxy);
    m_Server->listen(QHostAddress::LocalHost, 0);
    connect(m_Server, &QTcpServer::newConnection, this, &UpdateBox::on_newConnection);
    m_CountDownLabel->hide();
    m_ConfirmButton->hide();
    connect(m_ConfirmButton, &QPushButton::clicked, this, &UpdateBox::reject);
}

UpdateBox::~UpdateBox()
{
    delete m_UpdaterEndNotifier;
    if (m_UpdaterEndFd >= 0)
        ::close(m_UpdaterEndFd);
    // The widget's children go after this part of the dialog; a connection
    // closing then must not reach it.
    for (QTcpSocket *socket : m_Server->findChildren<QTcpSocket *>())
        disconnect(socket, nullptr, this, nullptr);
    delete m_Server;
}

quint16 UpdateBox::serverPort() const
{
    return m_Server->serverPort();
}

QStringList UpdateBox::updaterArguments(quint16 port, int logLevel, const QString &installFolder,
                                        const QString &patchFile, QStringList *arguments,
                                        bool elevate)
{
    QStringList list{QStringLiteral("--quiet"), QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--log-level=%1").arg(logLevel)};
    const QLatin1Char quote('"');
    if (elevate) {
        list << QStringLiteral("--install=") + quote + QDir(installFolder).absolutePath() + quote
             << QStringLiteral("--patch=") + quote + patchFile + quote;
        for (QString &argument : *arguments)
            argument = quotedArgument(argument);
    } else {
        list << QStringLiteral("--install=") + installFolder
             << QStringLiteral("--patch=") + patchFile;
    }
    list << QStringLiteral("--cmd=") + arguments->join(QLatin1Char('^'));
    return list;
}

void UpdateBox::startUpdater()
{
    const QStringList list =
        updaterArguments(m_Server->serverPort(), Monitor::instance().consoleMinimumLevel(),
                         m_InstallFolder, m_PatchFile, &m_Arguments, m_Elevate);
    m_UpdaterPid = 0;
    const bool started = m_Elevate
                             ? startShellWithElevation(m_Updater, list)
                             : QProcess::startDetached(m_Updater, list, QString(), &m_UpdaterPid);
    // Nothing would ever report: the user is told now rather than left
    // with a busy bar.
    if (!started || !m_Server->isListening()) {
        on_updateFinished(false);
        return;
    }
    watchUpdaterEnd();
}

void UpdateBox::watchUpdaterEnd()
{
    if (m_UpdaterPid <= 0 || m_UpdaterEndNotifier || m_UpdaterEndCheck)
        return;
    m_UpdaterEndFd = SocketOwner::endDescriptor(m_UpdaterPid);
    if (m_UpdaterEndFd >= 0) {
        m_UpdaterEndNotifier = new QSocketNotifier(m_UpdaterEndFd, QSocketNotifier::Read, this);
        connect(m_UpdaterEndNotifier, &QSocketNotifier::activated, this,
                &UpdateBox::noticeUpdaterEnd);
        return;
    }
    m_UpdaterEndCheck = new QTimer(this);
    m_UpdaterEndCheck->setInterval(100);
    connect(m_UpdaterEndCheck, &QTimer::timeout, this, [this] {
        if (SocketOwner::hasEnded(m_UpdaterPid))
            noticeUpdaterEnd();
    });
    m_UpdaterEndCheck->start();
}

void UpdateBox::noticeUpdaterEnd()
{
    if (m_UpdaterEnded)
        return;
    m_UpdaterEnded = true;
    if (m_UpdaterEndNotifier)
        m_UpdaterEndNotifier->setEnabled(false);
    if (m_UpdaterEndCheck)
        m_UpdaterEndCheck->stop();
    // What the system accepted before now may be the updater's; what would
    // come later cannot be.
    m_Server->waitForNewConnection(0);
    m_Server->close();
    decideWaiting();
}

bool UpdateBox::updaterEnded() const
{
    return m_UpdaterEnded || SocketOwner::hasEnded(m_UpdaterPid);
}

int UpdateBox::exec()
{
    startUpdater();
    return QDialog::exec();
}

void UpdateBox::reject()
{
    QProcess::startDetached(m_ClientProgram, m_Arguments, QString());
    QDialog::reject();
}

bool UpdateBox::startShellWithElevation(const QString &executable, const QStringList &args)
{
    return ElevationService::instance()->startElevated(executable, joinedParameters(args));
}

UpdateBox::Origin UpdateBox::originOf(const SocketOwner::Ends &ends) const
{
    const SocketOwner::Peer peer = SocketOwner::loopbackPeer(ends);
    // The shell gives no process id; an updater with administrator rights
    // runs as root, which no other user's process can pass for. A closed
    // end's row shows root whoever made it: it tells nothing.
    if (m_Elevate)
        return peer.found && peer.uid == 0 ? Origin::Updater : Origin::Stranger;
    if (SocketOwner::isHeldByProcess(peer, m_UpdaterPid))
        return Origin::LiveUpdater;
    // Where the kernel cannot be asked, its table is read while it changes:
    // a row can be missed, and is looked for again.
    if (!peer.found && !peer.orphaned)
        return Origin::Undecided;
    if (peer.found && peer.uid != SocketOwner::currentUser())
        return Origin::Stranger;
    // An ended updater's end can still show as held for a while as the
    // system releases it (seen in the sanitizer build); it is looked at
    // again until it belongs to no process.
    if (!peer.orphaned)
        return updaterEnded() && !m_HeardLiveUpdater ? Origin::Undecided : Origin::Stranger;
    // A failing updater may report and end before its connection is looked
    // at: its end then belongs to no process, and its row no longer tells
    // whose it was; only the updater's end tells. An updater closes its
    // connection before it ends (cleaning up, which takes seconds on a
    // loaded machine), so until then it may as well be a stranger that came
    // and went.
    if (m_UpdaterPid <= 0)
        return Origin::Stranger;
    if (updaterEnded())
        return Origin::Updater;
    return m_HeardLiveUpdater ? Origin::Stranger : Origin::UpdaterRunning;
}

void UpdateBox::on_newConnection()
{
    // Any local process can connect to the port: only the updater that this
    // dialog started may report the update's outcome.
    while (QTcpSocket *socket = m_Server->nextPendingConnection())
        m_Waiting.insert(socket, {SocketOwner::endsOf(*socket), 0});
    decideWaiting();
}

void UpdateBox::decideWaiting()
{
    const QHash<QTcpSocket *, Waiting> waiting = std::exchange(m_Waiting, {});
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        QTcpSocket *socket = it.key();
        const Waiting &entry = it.value();
        switch (originOf(entry.ends)) {
        case Origin::LiveUpdater:
            m_HeardLiveUpdater = true;
            hear(socket);
            break;
        case Origin::Updater:
            hear(socket);
            break;
        case Origin::Stranger:
            refuse(socket, entry.ends.peerPort);
            break;
        case Origin::Undecided:
            // A row of the kernel's table is missed for a moment at most.
            if (entry.checks >= 100)
                refuse(socket, entry.ends.peerPort);
            else
                m_Waiting.insert(socket, {entry.ends, entry.checks + 1});
            break;
        case Origin::UpdaterRunning:
            // However long the updater takes to end: a count of looks would
            // refuse its report on a machine slow enough.
            m_Waiting.insert(socket, entry);
            break;
        }
    }
    if (m_Waiting.isEmpty())
        return;
    if (!m_WaitingCheck) {
        m_WaitingCheck = new QTimer(this);
        m_WaitingCheck->setSingleShot(true);
        m_WaitingCheck->setInterval(50);
        connect(m_WaitingCheck, &QTimer::timeout, this, &UpdateBox::decideWaiting);
    }
    m_WaitingCheck->start();
}

void UpdateBox::refuse(QTcpSocket *socket, quint16 peerPort)
{
    qWarning("Update: a connection from port %u is not the updater's: it is closed.",
             uint(peerPort));
    socket->abort();
    socket->deleteLater();
}

void UpdateBox::hear(QTcpSocket *socket)
{
    m_Pending.insert(socket, QString());
    connect(socket, &QTcpSocket::readyRead, this, &UpdateBox::on_readyRead);
    connect(socket, &QTcpSocket::disconnected, this, &UpdateBox::on_disconnected);
    // One that waited may have sent its report and closed meanwhile.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        QMetaObject::invokeMethod(socket, &QTcpSocket::disconnected, Qt::QueuedConnection);
}

void UpdateBox::on_readyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    QString &text = m_Pending[socket];
    text += QString::fromLatin1(socket->readAll());
    if (m_Finished) {
        text.clear();
        return;
    }
    if (text.contains(successMarker)) {
        text.clear();
        // The updater that reports success waits for this client to end; one
        // that has ended gave up (or it never was the updater's report).
        on_updateFinished(m_Elevate || !updaterEnded());
    } else if (text.contains(errorMarker)) {
        text.clear();
        on_updateFinished(false);
    } else {
        // Only a marker's start can reach into the next read.
        text = text.right(successMarker.size() - 1);
    }
}

void UpdateBox::on_disconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    m_Pending.remove(socket);
    if (socket)
        socket->deleteLater();
    // The updater ended without a word: it failed.
    if (!m_Finished)
        on_updateFinished(false);
}

void UpdateBox::on_updateFinished(bool succeeded)
{
    if (m_Finished)
        return;
    m_Finished = true;
    if (succeeded) {
        setWindowTitle(DataNames::productName + tr(" - Update succeeded !"));
        m_InformationLabel->setText(tr("First steps of update succeeded !\nThe MOX will now close "
                                       "in order to complete the update process."));
        m_CountDownLabel->show();
        countDown();
    } else {
        setWindowTitle(DataNames::productName + tr(" - Update failed !"));
        const QIcon error(QStringLiteral(":/MOX/error.svg"));
        setWindowIcon(error);
        m_InformationImage->setPixmap(QPixmap(QStringLiteral(":/MOX/error.svg")));
        m_InformationLabel->setText(
            tr("Update failed !\nPlease close this dialog to launch the MOX again."));
        m_ConfirmButton->show();
    }
    m_ProgressBar->hide();
}

void UpdateBox::countDown()
{
    if (m_CountDown == 0) {
        QTimer::singleShot(0, this, &QDialog::accept);
        return;
    }
    m_CountDownLabel->setText(tr("(This box will close in %1 seconds...)").arg(m_CountDown));
    QTimer::singleShot(1000, this, &UpdateBox::countDown);
    --m_CountDown;
}

UpdateResult::UpdateResult(QWidget *parent, const QString &resultFile)
    : QDialog(parent)
    , m_ResultFile(resultFile)
{
    setupUi(this);
}

bool UpdateResult::loadResultFile()
{
    QFile file(m_ResultFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A result file is a short report; a huge one is shown cut.
    constexpr qint64 limit = 4 * 1024 * 1024;
    m_Text->setPlainText(QString::fromLatin1(file.read(limit)));
    file.close();
    return true;
}

int UpdateResult::exec()
{
    if (!loadResultFile())
        return 0;
    return QDialog::exec();
}

void UpdateResult::on_m_OKPushButton_clicked()
{
    accept();
}

QString updaterFileName()
{
#ifdef Q_OS_WIN
    return DataNames::updaterProgram;
#else
    return QFileInfo(DataNames::updaterProgram).completeBaseName();
#endif
}

QString copyUpdaterBeside(const QString &archive, const QString &applicationFolder)
{
    const QFileInfo archiveInfo(archive);
    if (!archiveInfo.exists())
        return QString();
    const QString target =
        QDir::cleanPath(archiveInfo.canonicalPath() + QLatin1Char('/') + updaterFileName());
    QFile::remove(target);
    const QString source =
        QDir::cleanPath(applicationFolder + QLatin1Char('/') + updaterFileName());
    if (!QFile::copy(source, target))
        return QString();
    return target;
}
