#include "terminal/moxterminal.h"

#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "common/textutils.h"
#include "config/configurationhost.h"
#include "config/configurationmanager.h"
#include "config/loginbox.h"
#include "config/passwordstore.h"
#include "config/terminalprotocol.h"
#include "connection/connectionhost.h"
#include "platform/accountlock.h"
#include "platform/securitypackage.h"
#include "platform/systemidentity.h"
#include "platform/terminalwindows.h"
#include "terminal/settingsstore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Far above any real answer of a forwarding URL (a port and a host line).
constexpr qint64 maxUrlAnswer = 64 * 1024;
// How often a launch tries for the session another process of this account
// holds, and for how long.
constexpr int sessionLockPoll = 20;
constexpr int sessionLockWait = 30000;
// Far above what a program says before its window comes up.
constexpr qsizetype maxStartErrors = 4096;
// Far above what a program writes on standard error before its first output.
constexpr qsizetype maxHeldErrors = 64 * 1024;
// The line the program writes on standard error for each item its window took.
constexpr char writeConfirmation[] = ">>TRLTTY_WRITE_CONFIRMATION<<";

QString &programPath()
{
    static QString path = QCoreApplication::applicationDirPath() + QLatin1String("/trltty");
    return path;
}

QString socketErrorText(QAbstractSocket::SocketError error)
{
    switch (int(error)) {
    case 0:
        return MOXTerminal::tr("The connection was refused by the peer (or timed out).");
    case 1:
        return MOXTerminal::tr("The remote host closed the connection. Note that the client socket "
                               "(i.e., this socket) will be closed after the remote close "
                               "notification has been sent.");
    case 2:
        return MOXTerminal::tr("The host address was not found.");
    case 3:
        return MOXTerminal::tr("The socket operation failed because the application lacked the "
                               "required privileges.");
    case 4:
        return MOXTerminal::tr("The local system ran out of resources (e.g., too many sockets).");
    case 5:
        return MOXTerminal::tr("The socket operation timed out.");
    case 6:
        return MOXTerminal::tr("The datagram was larger than the operating system's limit (which "
                               "can be as low as 8192 bytes).");
    case 7:
        return MOXTerminal::tr("An error occurred with the network (e.g., the network cable was "
                               "accidentally unplugged).");
    case 8:
        return MOXTerminal::tr(
            "The address specified is already in use and was set to be exclusive.");
    case 9:
        return MOXTerminal::tr("The address specified does not belong to the host.");
    case 10:
        return MOXTerminal::tr("The requested socket operation is not supported by the local "
                               "operating system (e.g., lack of IPv6 support).");
    case 12:
        return MOXTerminal::tr(
            "The socket is using a proxy, and the proxy requires authentication.");
    case -1:
        return MOXTerminal::tr("An unidentified error occurred.");
    default:
        return QString();
    }
}

// The one session every launch writes: a runner writes it only once the
// program launched before has read it, that is printed its window handle or
// ended. The runners of this process take turns; the lock keeps out the
// launches of this account's other processes (another desktop, "-n").
QPointer<MOXTerminal> &sessionHolder()
{
    static QPointer<MOXTerminal> holder;
    return holder;
}

AccountLock &sessionLock()
{
    static AccountLock lock(MOXTerminal::sessionName());
    return lock;
}

QList<QPointer<MOXTerminal>> &sessionWaiters()
{
    static QList<QPointer<MOXTerminal>> waiters;
    return waiters;
}

} // namespace

ActiveTerminalString::ActiveTerminalString(const TerminalString &s)
    : string(s)
{
    lowered.reserve(s.expectedString.size());
    for (const QChar c : s.expectedString)
        lowered += c.toLower();
}

MOXTerminal::MOXTerminal(const DirectShortcut &shortcut, QObject *parent)
    : QObject(parent)
    , m_Shortcut(shortcut)
    , m_StartTime(QDateTime::currentDateTime())
    , m_LocalDecoder(QStringDecoder::System)
    , m_TrayTitle(tr("Direct Connection"))
{
    m_TcpSocket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_TcpSocket, &QTcpSocket::connected, this, &MOXTerminal::on_m_TcpSocket_connected);
    connect(&m_TcpSocket, &QTcpSocket::errorOccurred, this, &MOXTerminal::on_m_TcpSocket_error);
    if (const char *codePage = store_get_str(m_Shortcut.terminalConfig().store(), LineCodePage))
        m_Codec = QTextCodec::codecForName(codePage);
    if (m_Shortcut.showTerminal())
        m_Flags |= WindowShown;
}

MOXTerminal::~MOXTerminal()
{
    m_State = Destroyed;
    emit qaWaitOver();
    m_TcpSocket.disconnect(this);
    m_TcpSocket.abort();
    if (m_Reply) {
        m_Reply->disconnect(this);
        m_Reply->abort();
        m_Reply->deleteLater();
    }
    killCommand();
    killTerminalProcess();
    killTimerId(m_CommandTimer);
    killTimerId(m_SendTimer);
    killTimerId(m_PortTextTimer);
    killTimerId(m_TrayTimer);
    killTimerId(m_LockTimer);
    sessionWaiters().removeAll(this);
}

QString MOXTerminal::terminalProgramPath()
{
    return programPath();
}

void MOXTerminal::setTerminalProgramPath(const QString &path)
{
    programPath() = path;
}

QString MOXTerminal::sessionName()
{
    return QStringLiteral("TrlttyTmpSession");
}

QString MOXTerminal::maskedArguments(const QStringList &arguments)
{
    QStringList shown = arguments;
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        if (shown.at(i) == QLatin1String("-x"))
            shown[i + 1] = QStringLiteral("****");
    }
    return shown.join(QLatin1Char(' '));
}

void MOXTerminal::log(int level, const QString &text) const
{
    m_Shortcut.log(LogMessage::MessageLevel(level), text);
}

void MOXTerminal::message(const QString &text, const QString &suffix, QMessageBox::Icon icon)
{
    ConnectionHost::instance()->queueMessageBox(DataNames::productName + suffix, text, nullptr,
                                                icon, QMessageBox::Ok, QMessageBox::NoButton,
                                                nullptr);
}

QString MOXTerminal::expand(const QString &text, int port, const QString &user, const QString &host,
                            bool markers) const
{
    return ConfigurationHost::instance()->expandPlaceholders(text, port, user, host, markers);
}

QString MOXTerminal::protocolWord() const
{
    return terminalProtocolName(m_Shortcut.protocol());
}

void MOXTerminal::killTimerId(int &id)
{
    if (id > 0)
        killTimer(id);
    id = 0;
}

void MOXTerminal::setShown(bool shown)
{
    if (shown)
        m_Flags |= WindowShown;
    else
        m_Flags &= quint8(~WindowShown);
}

bool MOXTerminal::start()
{
    m_TerminalWindow = 0;
    const QString program = terminalProgramPath();
    log(10, QStringLiteral("Check if trltty exists and is executable. Path=%1").arg(program));
    const QString errorSuffix = tr(" - Terminal emulation software error");
    ConfigurationHost *host = ConfigurationHost::instance();
    QMutexLocker lock(host->fileInfoMutex());
    QFileInfo &info = ConfigurationManager::sharedFileInfo();
    info.setFile(program);
    if (!info.exists() || !info.isFile()) {
        message(tr("The terminal emulation software was not found, expected: ") +
                    nativeFilePath(program),
                errorSuffix, QMessageBox::Critical);
        return false;
    }
    if (!info.isExecutable()) {
        message(tr("The terminal emulation software cannot be executed, check file permission."),
                errorSuffix, QMessageBox::Critical);
        return false;
    }

    const QString user = expand(m_Shortcut.userName(), -1, m_Shortcut.userName(), QString(), false);
    m_HostName = expand(m_Shortcut.hostName(), -1, user, QString(), false);
    const QString hint = m_Shortcut.name().isEmpty()
                             ? tr("Please check the command line argument.")
                             : tr("Please check the shortcut named '%1'").arg(m_Shortcut.name());
    if (m_HostName.isEmpty()) {
        message(tr("There is no hostname specified. ") + hint, errorSuffix, QMessageBox::Critical);
        return false;
    }
    const int port = effectivePort();
    if (port < 1 || port > 65535) {
        message(tr("The port number '%1' is out of range. ").arg(port) + hint, errorSuffix,
                QMessageBox::Critical);
        return false;
    }

    const QString text =
        QStringLiteral("Connect to %1:%2 to get local network interface").arg(m_HostName).arg(port);
    log(10, text);
    showTrayMessage(text);
    m_TcpSocket.connectToHost(m_HostName, quint16(port));
    return true;
}

void MOXTerminal::on_m_TcpSocket_connected()
{
    if (m_State == Destroyed)
        return;
    m_LocalAddress = m_TcpSocket.localAddress().toString();
    m_TcpSocket.close();
    log(10, QStringLiteral("Connected. Can close socket. Local IP is : %1.").arg(m_LocalAddress));
    if (m_Shortcut.forwardingMode() != DirectShortcut::Url) {
        launch(-1);
        return;
    }
    m_ForwardingPortFound = -1;
    QUrl url = m_Shortcut.forwardingURL();
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    const QString text = QStringLiteral("Starting HTTP Port Forwarding. Connecting to %1 to get "
                                        "the forwarding port.")
                             .arg(url.toString());
    log(10, text);
    showTrayMessage(text);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    m_Reply = ConnectionHost::instance()->networkAccessManager()->get(request);
    connect(m_Reply, &QNetworkReply::finished, this, &MOXTerminal::on_m_Http_done);
    // A body far larger than a port answer is not read into memory.
    connect(m_Reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > maxUrlAnswer && m_Reply)
            m_Reply->abort();
    });
    m_ForwardingStage = 1;
}

void MOXTerminal::on_m_TcpSocket_error(QAbstractSocket::SocketError error)
{
    if (m_State == Destroyed || (m_Flags & Closing))
        return;
    message(socketErrorText(error), tr(" - Terminal emulation software error"),
            QMessageBox::Critical);
    close();
}

void MOXTerminal::on_m_Http_done()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || m_State == Destroyed)
        return;
    reply->deleteLater();
    m_Reply = nullptr;
    const QString url = reply->url().toString();
    const QString suffix = tr(" - Port forwarding error");
    // A runner left waiting for ever could only be closed by hand.
    if (reply->error() != QNetworkReply::NoError) {
        const QString reason = reply->bytesAvailable() > maxUrlAnswer ||
                                       reply->error() == QNetworkReply::OperationCanceledError
                                   ? tr("the answer is too large")
                                   : reply->errorString();
        message(tr("The forwarding port could not be read from %1: %2").arg(url, reason), suffix,
                QMessageBox::Critical);
        close();
        return;
    }
    const QByteArray body = reply->read(maxUrlAnswer + 1);
    if (body.size() > maxUrlAnswer) {
        message(tr("The forwarding port could not be read from %1: %2")
                    .arg(url, tr("the answer is too large")),
                suffix, QMessageBox::Critical);
        close();
        return;
    }
    int port = 0;
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = QString::fromLocal8Bit(lines.at(i));
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (key.contains(QLatin1String("port")))
            port = value.trimmed().toInt();
        else if (key.contains(QLatin1String("host")))
            m_Shortcut.setHostName(value.trimmed());
    }
    if (port > 0) {
        m_ForwardingStage = 2;
        launch(port);
        return;
    }
    message(tr("The answer of %1 names no forwarding port.").arg(url), suffix,
            QMessageBox::Critical);
    close();
}

void MOXTerminal::releaseSession()
{
    if (sessionHolder() != this)
        return;
    sessionHolder() = nullptr;
    killTimerId(m_LockTimer);
    sessionLock().unlock();
    while (!sessionWaiters().isEmpty()) {
        QPointer<MOXTerminal> next = sessionWaiters().takeFirst();
        if (!next)
            continue;
        sessionHolder() = next;
        QTimer::singleShot(0, next, [next] {
            if (next)
                next->startProgram();
        });
        return;
    }
}

void MOXTerminal::launch(int port)
{
    if (m_State == Destroyed || (m_Flags & Closing))
        return;
    m_ForwardingPortFound = port;
    stopProcesses();

    const QStringList list = commandLine(port);
    if (list.isEmpty()) {
        close();
        return;
    }
    log(10, QStringLiteral("Launch terminal ; arguments will be: (%1)").arg(maskedArguments(list)));

    const int mode = m_Shortcut.forwardingMode();
    if (mode == DirectShortcut::Disabled) {
        showTrayMessage(tr("Connection established to %1.").arg(m_Shortcut.hostName()));
    } else if (port > 0 || mode == DirectShortcut::Port) {
        showTrayMessage(tr("Connection established to %1 with port forwarding using port %2.")
                            .arg(m_Shortcut.hostName())
                            .arg(port > 0 ? port : m_Shortcut.forwardingPort()));
    } else {
        showTrayMessage(
            tr("Starting port forwarding. Execute a remote command to find the port to use."));
    }
    m_LaunchArguments = list;
    startProgram();
}

void MOXTerminal::startProgram()
{
    if (m_State == Destroyed || (m_Flags & Closing)) {
        releaseSession();
        return;
    }
    if (sessionHolder() && sessionHolder() != this) {
        if (!sessionWaiters().contains(this)) {
            sessionWaiters().append(this);
            log(10,
                QStringLiteral("Waiting for the terminal started before to read its settings."));
        }
        return;
    }
    sessionHolder() = this;
    const QString errorSuffix = tr(" - Terminal emulation software error");
    switch (sessionLock().tryLock()) {
    case AccountLock::Taken:
        break;
    case AccountLock::Busy:
        // Tried again from a timer: the window stays usable meanwhile.
        if (!m_LockTimer) {
            log(10, QStringLiteral("Waiting for a terminal another program of this user started "
                                   "to read its settings."));
            m_LockDeadline.setRemainingTime(sessionLockWait);
            m_LockTimer = startTimer(sessionLockPoll);
        } else if (m_LockDeadline.hasExpired()) {
            releaseSession();
            message(tr("The terminal settings could not be written to the session \"%1\": "
                       "another start of a terminal of this user has held it for %2 seconds.")
                        .arg(sessionName())
                        .arg(sessionLockWait / 1000),
                    errorSuffix, QMessageBox::Critical);
            close();
        }
        return;
    case AccountLock::Failed:
        releaseSession();
        message(tr("The terminal settings could not be written to the session \"%1\": %2")
                    .arg(sessionName(), sessionLock().errorString()),
                errorSuffix, QMessageBox::Critical);
        close();
        return;
    }
    killTimerId(m_LockTimer);

    if (!writeSession()) {
        releaseSession();
        close();
        return;
    }

    m_TerminalProcess.disconnect(this);
    connect(&m_TerminalProcess, &QProcess::errorOccurred, this,
            &MOXTerminal::on_m_TerminalProcess_error);
    connect(&m_TerminalProcess, &QProcess::finished, this,
            &MOXTerminal::on_m_TerminalProcess_finished);
    connect(&m_TerminalProcess, &QProcess::readyReadStandardOutput, this,
            &MOXTerminal::on_m_TerminalProcess_readyReadStandardOutput);
    connect(&m_TerminalProcess, &QProcess::readyReadStandardError, this,
            &MOXTerminal::on_m_TerminalProcess_readyReadStandardError);
    connect(&m_TerminalProcess, &QProcess::started, this,
            &MOXTerminal::on_m_TerminalProcess_started);
    m_State = Launched;
    m_Reading = Reading::Normal;
    m_Pending.reset();
    m_PendingLineCount = -1;
    m_LineBuffer.clear();
    m_PortText.clear();
    m_StartErrors.clear();
    m_HeldErrors.clear();
    m_HeldErrorsCut = false;
    // One decoder per run: a character split between two reads is decoded
    // whole.
    m_Decoder.reset(m_Codec ? m_Codec->makeDecoder() : nullptr);
    m_LocalDecoder = QStringDecoder(QStringDecoder::System);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TRLTTY_INVOKE_FROM_MOX"), QStringLiteral("1"));
    m_TerminalProcess.setProcessEnvironment(environment);
    m_TerminalProcess.start(terminalProgramPath(), m_LaunchArguments, QIODevice::ReadWrite);
}

QStringList MOXTerminal::arguments(int port)
{
    const QStringList list = commandLine(port);
    if (list.isEmpty() || !writeSession())
        return QStringList();
    return list;
}

bool MOXTerminal::writeSession()
{
    // The program would start on settings of another shortcut, or none. A
    // session that cannot be written whole keeps what it held.
    QString reason;
    if (m_Shortcut.terminalConfig().saveToRegistrySession(sessionName(), &reason))
        return true;
    const QString text =
        tr("The terminal settings could not be written to the session \"%1\"").arg(sessionName());
    message(reason.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(": ") + reason,
            tr(" - Terminal emulation software error"), QMessageBox::Critical);
    return false;
}

QStringList MOXTerminal::commandLine(int port)
{
    QStringList list;
    const int mode = m_Shortcut.forwardingMode();
    const bool kerberos = m_Shortcut.authenticationMode() == 1;
    if (m_Shortcut.passwordRequired() && !kerberos) {
        const QString secret = password();
        if (secret.isNull() || (m_Flags & CloseRequested))
            return QStringList();
        bool sentByString = false;
        for (const TerminalString &s : m_Shortcut.terminalStrings())
            sentByString = sentByString || s.action == TerminalString::SendPassword;
        if (!sentByString && !secret.isEmpty())
            list << QStringLiteral("-x") << secret;
    }
    const QString user = userName();
    if (user.isNull() || (m_Flags & CloseRequested))
        return QStringList();
    if (!user.isEmpty()) {
        QString shown = user;
        if (shown.startsWith(QLatin1Char('-')))
            shown.replace(0, 1, QStringLiteral("\\-"));
        list << QStringLiteral("-u") << shown;
    }
    list << QStringLiteral("-H") << m_HostName;
    list << QStringLiteral("-p") << QString::number(effectivePort());
    list << QStringLiteral("-P") << protocolWord();
    list << QStringLiteral("-t") << QString::number(m_Shortcut.emulationType());

    const bool ssh = m_Shortcut.protocol() == DirectShortcut::SSH ||
                     m_Shortcut.protocol() == DirectShortcut::SSH2;
    if (m_ForwardingStage == 0 && mode == DirectShortcut::Command && port == -1) {
        const QString command = expand(m_Shortcut.forwardingCommand(), -1, user, QString(), false);
        if (!command.isEmpty()) {
            list << QStringLiteral("-c") << command;
            m_ForwardingPortFound = -1;
            m_ForwardingStage = 1;
        }
    } else if (!m_Shortcut.mustStartShell()) {
        QString host = m_LocalAddress;
        int commandPort = port;
        if (ssh && mode != DirectShortcut::Disabled) {
            host = QStringLiteral("localhost");
            if (port == -1)
                commandPort = m_Shortcut.forwardingPort();
        }
        const QString command = expand(m_Shortcut.hostCommand(), commandPort, user, host,
                                       mode == DirectShortcut::Automatic);
        if (!command.isEmpty())
            list << QStringLiteral("-c") << command;
    }

    const QString listening = QString::number(ConnectionHost::instance()->listeningPort());
    switch (mode) {
    case DirectShortcut::Port:
        list << QStringLiteral("-L") << listening << QStringLiteral("-R")
             << QString::number(m_Shortcut.forwardingPort());
        break;
    case DirectShortcut::Command:
    case DirectShortcut::Url:
        if (m_ForwardingStage == 2 && port != -1) {
            list << QStringLiteral("-L") << listening << QStringLiteral("-R")
                 << QString::number(port);
            m_ForwardingStage = 0;
        }
        break;
    case DirectShortcut::Automatic:
        list << QStringLiteral("-apf")
             << QStringLiteral("%1:%2:%3")
                    .arg(listening)
                    .arg(m_Shortcut.forwardingAutoMinPort())
                    .arg(m_Shortcut.forwardingAutoMaxPort());
        break;
    default:
        break;
    }

    const bool shown = m_ForwardingStage == 0 && m_Shortcut.showTerminal();
    setShown(shown);
    if (!shown)
        list << QStringLiteral("-m");

    if (!kerberos) {
        const QFileInfo key(m_Shortcut.keyFile());
        if (!m_Shortcut.keyFile().isEmpty() && key.exists() && key.isFile())
            list << QStringLiteral("-k") << m_Shortcut.keyFile();
        list << QStringLiteral("-noK");
    } else if (securityPackageAvailable()) {
        list << QStringLiteral("-K");
        if (m_Shortcut.forwardKerberosTicket())
            list << QStringLiteral("-T");
    }
    if (ConfigurationHost::instance()->alwaysAcceptHostKey())
        list << QStringLiteral("--aahk");
    list << QStringLiteral("--loadtmp") << sessionName();
    return list;
}

bool MOXTerminal::askCredentials()
{
    const QString userTemplate = m_Shortcut.userName();
    QString user = expand(userTemplate, -1, userTemplate, QString(), false);
    m_HostName = expand(m_Shortcut.hostName(), -1, user, QString(), false);
    const QString hostKey = passwordHostKey(m_HostName, m_Shortcut.terminalPort());
    const bool kerberos = m_Shortcut.authenticationMode() == 1;
    PasswordStore *store = PasswordStore::instance();
    if (user.isEmpty())
        user = kerberos ? currentUserName() : store->userName(hostKey);
    const QString title =
        DataNames::productName + tr(" - Connect to %1 with %2").arg(m_HostName, protocolWord());

    if (m_Shortcut.passwordRequired() && !kerberos) {
        const QString stored = store->password(user + hostKey);
        if (!user.isEmpty() && !stored.isNull()) {
            m_UserName = user;
            m_Password = stored;
            return true;
        }
        LoginBox box(m_Shortcut.customLoginFile(), user, stored, QString(), title,
                     m_Shortcut.iconFilePath(), m_Shortcut.loginBoxOnTop(),
                     ConfigurationHost::instance()->currentParentWidget(),
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        ++m_OpenDialogs;
        const int accepted = box.execLogin();
        --m_OpenDialogs;
        if (!accepted) {
            m_Flags |= CloseRequested;
            return false;
        }
        m_UserName = box.m_UserNameLineEdit->text();
        m_HostName = expand(m_Shortcut.hostName(), -1, m_UserName, QString(), false);
        m_Password = box.m_PasswordLineEdit->text();
        if (m_Password.isNull())
            m_Password = QLatin1String("");
        const QString key = m_UserName + passwordHostKey(m_HostName, m_Shortcut.terminalPort());
        if (!box.m_SaveCheckBox->isChecked()) {
            store->removePassword(key);
        } else if (!m_UserName.isEmpty()) {
            store->setUserName(passwordHostKey(m_HostName, m_Shortcut.terminalPort()), m_UserName);
            store->setPassword(key, m_Password);
        }
        return true;
    }

    if (!user.isEmpty()) {
        m_UserName = user;
        return true;
    }
    LoginBox box(m_Shortcut.customLoginFile(), user, QString(), QString(), title,
                 m_Shortcut.iconFilePath(), m_Shortcut.loginBoxOnTop(),
                 ConfigurationHost::instance()->currentParentWidget(),
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.m_PasswordLabel->hide();
    box.m_PasswordLineEdit->hide();
    box.m_SaveCheckBox->hide();
    ++m_OpenDialogs;
    const int accepted = box.execLogin();
    --m_OpenDialogs;
    if (!accepted) {
        m_Flags |= CloseRequested;
        return false;
    }
    m_UserName = box.m_UserNameLineEdit->text();
    if (m_UserName.isNull())
        m_UserName = QLatin1String("");
    m_HostName = expand(m_Shortcut.hostName(), -1, m_UserName, QString(), false);
    return true;
}

QString MOXTerminal::userName()
{
    if (m_UserName.isNull() && !askCredentials()) {
        m_Flags &= quint8(~CloseRequested);
        close();
        return QString();
    }
    return m_UserName;
}

QString MOXTerminal::password()
{
    if (m_Password.isNull() && !askCredentials()) {
        m_Flags &= quint8(~CloseRequested);
        close();
        return QString();
    }
    return m_Password;
}

void MOXTerminal::on_m_TerminalProcess_started()
{
    if (m_State == Destroyed)
        return;
    m_Flags |= ProcessStarted;
    if (!(m_Flags & Closing)) {
        const TerminalStringList strings = m_Shortcut.terminalStrings();
        for (qsizetype i = strings.size() - 1; i >= 0; --i)
            m_Active.append(ActiveTerminalString(strings.at(i)));
    }
    if (m_ForwardingStage == 0) {
        m_State = Running;
        ConfigurationHost::instance()->terminalStarted(this);
    }
}

void MOXTerminal::on_m_TerminalProcess_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_State == Destroyed)
        return;
    releaseSession();
    emit qaWaitOver();
    // What the program wrote last is read before its end is handled.
    on_m_TerminalProcess_readyReadStandardError();
    if (m_TerminalProcess.bytesAvailable() > 0)
        on_m_TerminalProcess_readyReadStandardOutput();
    if (m_State == Destroyed || (m_Flags & Closing))
        return;
    if (m_PortTextTimer) {
        killTimerId(m_PortTextTimer);
        if (m_Shortcut.forwardingMode() != DirectShortcut::Automatic)
            parsePortText();
    }
    if (m_State == PortFound) {
        m_TerminalWindow = 0;
        launch(m_PortText.toInt());
        return;
    }
    const QString errorSuffix = tr(" - Terminal emulation software error");
    if (exitStatus == QProcess::CrashExit) {
        message(tr("The emulation software died unexpectly. Exit code: %1").arg(exitCode),
                errorSuffix, QMessageBox::Critical);
    } else if (exitCode != 0 && m_TerminalWindow == 0) {
        // The user saw nothing of a program that gave up before its window
        // came up: what it said is all there is to go on.
        QString text = tr("The terminal emulation software ended with status %1 before it opened "
                          "its window.")
                           .arg(exitCode);
        // A program that wrote no output had its standard error kept aside.
        for (const QByteArray &raw : m_HeldErrors.split('\n')) {
            const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
            if (!line.isEmpty() && line != writeConfirmation)
                addStartError(line);
        }
        if (!m_StartErrors.isEmpty())
            text += QLatin1Char('\n') + m_StartErrors.trimmed();
        message(text, errorSuffix, QMessageBox::Critical);
    }
    close();
}

void MOXTerminal::on_m_TerminalProcess_error(QProcess::ProcessError error)
{
    if (m_State == Destroyed)
        return;
    // A crash is told by the end of the process.
    if (error == QProcess::Crashed)
        return;
    releaseSession();
    emit qaWaitOver();
    if (m_Flags & Closing)
        return;
    message(processErrorText(int(error)), tr(" - Terminal emulation software error"),
            QMessageBox::Critical);
    close();
}

QString MOXTerminal::decode(const QByteArray &bytes)
{
    if (m_Decoder)
        return m_Decoder->toUnicode(bytes);
    QByteArray copy = bytes;
    copy.replace('\0', ' ');
    return m_LocalDecoder.decode(copy);
}

QByteArray MOXTerminal::encode(const QString &text) const
{
    return m_Codec ? m_Codec->fromUnicode(text) : text.toLocal8Bit();
}

QString MOXTerminal::readOutput()
{
    return decode(m_TerminalProcess.readAllStandardOutput());
}

void MOXTerminal::on_m_TerminalProcess_readyReadStandardOutput()
{
    if (m_State == Destroyed)
        return;
    if (!(m_Flags & ProcessStarted)) {
        QTimer::singleShot(0, this, &MOXTerminal::on_m_TerminalProcess_readyReadStandardOutput);
        return;
    }
    cancelTrayMessage();
    if (m_TerminalWindow == 0) {
        // Until a handle came, the first line of every read is taken for it;
        // what follows that line is output like any other.
        const QByteArray line = m_TerminalProcess.readLine();
        bool ok = false;
        const qulonglong handle = line.trimmed().toULongLong(&ok);
        m_TerminalWindow = ok ? WId(handle) : 0;
        releaseSession();
    }
    if (m_State != PortFound)
        m_State = OutputSeen;
    readTerminalOutput(readOutput());
}

void MOXTerminal::readTerminalOutput(const QString &text)
{
    switch (m_Reading) {
    case Reading::LineBuffer:
        collectLines(text);
        return;
    case Reading::PortText:
        m_PortText += text;
        on_m_TerminalProcess_readyReadStandardOutputForPortForwarding();
        return;
    case Reading::Normal:
        processTerminalOutput(text);
        return;
    }
}

void MOXTerminal::on_m_TerminalProcess_readyReadStandardError()
{
    if (m_State == Destroyed)
        return;
    const QByteArray more = m_TerminalProcess.readAllStandardError();
    if (m_State != OutputSeen) {
        // Handled once the program's output was seen; kept here meanwhile,
        // as much as a program could ever say before it.
        const qsizetype room = maxHeldErrors - m_HeldErrors.size();
        if (more.size() > room && !m_HeldErrorsCut) {
            m_HeldErrorsCut = true;
            log(0, QStringLiteral("The terminal emulation software wrote more than %1 bytes on "
                                  "standard error before its first output: the rest is dropped.")
                       .arg(maxHeldErrors));
        }
        m_HeldErrors += more.left(room);
        return;
    }
    const QList<QByteArray> lines = (m_HeldErrors + more).split('\n');
    m_HeldErrors.clear();
    m_HeldErrorsCut = false;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.isEmpty())
            continue;
        if (line == writeConfirmation) {
            if (m_SendQueue.isEmpty())
                return;
            // The window took an item: what waits goes on.
            if (!m_SendTimer)
                m_SendTimer = startTimer(0);
            continue;
        }
        log(0, QString::fromLocal8Bit(line));
        addStartError(line);
    }
}

void MOXTerminal::addStartError(const QByteArray &line)
{
    if (m_TerminalWindow == 0 && m_StartErrors.size() < maxStartErrors)
        m_StartErrors += QString::fromLocal8Bit(line).left(maxStartErrors) + QLatin1Char('\n');
}

void MOXTerminal::processTerminalOutput(const QString &text)
{
    log(10, QStringLiteral("Terminal sent data."));
    log(100, QStringLiteral("Data: [%1]").arg(text));
    static const QRegularExpression answer(QStringLiteral("\n*(\\d+) (ok|error): ([^\n\r]+)"));
    const QRegularExpressionMatch match = answer.match(text);
    if (match.hasMatch()) {
        // Kept until a query takes it, also when none was asked: that query
        // then tells the wrong id.
        auto record = std::make_unique<QaTrlttyAnswer>();
        record->number = match.captured(1).toInt();
        record->status = match.captured(2);
        record->text = match.captured(3);
        m_QaAnswer = std::move(record);
        // A block that holds an answer is not scanned.
        return;
    }
    if (m_Flags & Closing)
        return;

    const QPointer<MOXTerminal> self(this);
    qsizetype end = text.size();
    for (qsizetype i = 0; i < end; ++i) {
        if (!self || m_State == Destroyed || (m_Flags & Closing))
            return;
        const char16_t code = text.at(i).unicode();
        // Most output is ASCII: lowered without the Unicode tables.
        const QChar c = code < 0x80 ? QChar(code >= 'A' && code <= 'Z' ? code + 32 : code)
                                    : text.at(i).toLower();
        qsizetype matched = -1;
        ActiveTerminalString *entries = m_Active.data();
        for (qsizetype k = m_Active.size() - 1; k >= 0; --k) {
            ActiveTerminalString &entry = entries[k];
            const int p = entry.position;
            // A mismatch, or the character after a complete match, starts
            // the match over without trying that character again.
            if (p >= entry.lowered.size() || entry.lowered.at(p) != c) {
                entry.position = 0;
                continue;
            }
            entry.position = p + 1;
            if (entry.position == entry.lowered.size()) {
                matched = k;
                break;
            }
        }
        if (matched < 0)
            continue;

        const TerminalString string = m_Active.at(matched).string;
        const QString after = text.mid(i + 1);
        const int mode = m_Shortcut.forwardingMode();
        if (string.action == TerminalString::PortForwarding &&
            (mode == DirectShortcut::Automatic ||
             (mode != DirectShortcut::Disabled && m_ForwardingStage == 1))) {
            m_PortText = after;
            m_Reading = Reading::PortText;
            on_m_TerminalProcess_readyReadStandardOutputForPortForwarding();
            if (self && m_Reading == Reading::PortText) {
                killTimerId(m_PortTextTimer);
                m_PortTextTimer = startTimer(0);
            }
            return;
        }
        bool collect = false;
        if (string.useMessage) {
            const bool goOn = runTerminalStringAction(string, QString());
            if (!self || !goOn)
                return;
        } else {
            m_Pending = std::make_unique<TerminalString>(string);
            m_PendingLineCount = string.messageLineCount;
            m_LineBuffer.clear();
            m_Reading = Reading::LineBuffer;
            collect = true;
        }
        bool stop = false;
        // The action may have started the program again, refilling the list.
        if (matched < m_Active.size() && m_Active.at(matched).string == string) {
            if (string.once)
                m_Active.removeAt(matched);
            if (string.ignoreRemaining) {
                m_Active.remove(0, matched);
                stop = true;
            }
        }
        // The lines that follow the text go to the collector, and the scan
        // goes on over them too. When they end in this block, the collector
        // scans the rest after them: the scan here stops where that rest
        // begins, so that nothing fires twice. (A string without lines
        // awaits none: its collector only scans what comes next.)
        if (collect && m_PendingLineCount >= 1 && !after.isEmpty()) {
            const qsizetype collected = collectLines(after);
            if (!self)
                return;
            if (collected >= 0)
                end = qMin(end, i + 1 + collected);
        }
        if (stop)
            return;
    }
}

void MOXTerminal::on_m_TerminalProcess_readyReadStandardOutputForLineBuffer()
{
    collectLines(readOutput());
}

qsizetype MOXTerminal::collectLines(const QString &more)
{
    if (m_PendingLineCount < 1) {
        // Such a string never runs its action; the output is scanned as ever.
        m_LineBuffer.clear();
        processTerminalOutput(more);
        return -1;
    }
    m_LineBuffer += more;
    const QStringList parts = m_LineBuffer.split(QLatin1Char('\n'));
    if (parts.size() <= m_PendingLineCount)
        return -1;
    QString collected;
    for (int i = 0; i < m_PendingLineCount; ++i)
        collected += parts.at(i) + QLatin1Char('\n');
    const QString rest = m_LineBuffer.mid(collected.size());
    m_LineBuffer.clear();
    m_Reading = Reading::Normal;
    m_PendingLineCount = -1;
    const TerminalString string = *m_Pending;
    m_Pending.reset();
    const QPointer<MOXTerminal> self(this);
    runTerminalStringAction(string, collected);
    if (self && !rest.isEmpty())
        processTerminalOutput(rest);
    return collected.size();
}

void MOXTerminal::on_m_TerminalProcess_readyReadStandardOutputForPortForwarding()
{
    parsePortText();
}

void MOXTerminal::parsePortText()
{
    if (m_Reading != Reading::PortText)
        return;
    if (!m_PortText.contains(QLatin1Char('\n')) && !m_PortText.contains(QLatin1Char('\r')) &&
        !m_PortText.contains(QChar(27)))
        return;
    qsizetype start = 0;
    while (start < m_PortText.size() && !m_PortText.at(start).isDigit())
        ++start;
    qsizetype end = start;
    while (end < m_PortText.size() && m_PortText.at(end).isDigit())
        ++end;
    const QString rest = m_PortText.mid(end);
    m_PortText = m_PortText.mid(start, end - start);
    killTimerId(m_PortTextTimer);
    if (m_Shortcut.forwardingMode() == DirectShortcut::Automatic) {
        m_ForwardingPortFound = m_PortText.toInt();
        m_Flags |= PortKnown;
        m_Reading = Reading::Normal;
        if (m_Flags & HostCommandRequested)
            sendHostCommand();
        if (!rest.isEmpty())
            processTerminalOutput(rest);
        return;
    }
    // A discovery run: its end starts the real one with this port.
    m_State = PortFound;
    m_ForwardingStage = 2;
    m_Reading = Reading::Normal;
}

bool MOXTerminal::runTerminalStringAction(const TerminalString &string, const QString &text)
{
    log(100,
        QStringLiteral("Text sent corresponds to Terminal String (%1)").arg(string.toDebugText()));
    const QPointer<MOXTerminal> self(this);
    switch (string.action) {
    case TerminalString::InputBox: {
        const QString label = string.useMessage ? string.message : text;
        ++m_OpenDialogs;
        bool ok = false;
        const QString value = DialogRunner::runTextInput(
            ConfigurationHost::instance()->currentParentWidget(), string.title, label,
            Qt::Dialog | Qt::WindowStaysOnTopHint, &ok);
        if (!self)
            return false;
        --m_OpenDialogs;
        if (m_Flags & CloseRequested) {
            m_Flags &= quint8(~CloseRequested);
            close();
            return false;
        }
        if (ok && !value.isEmpty())
            writeToTerminal(encode(value));
        break;
    }
    case TerminalString::MessageBox:
        ConnectionHost::instance()->queueMessageBox(
            string.title.isEmpty() ? QStringLiteral(" ") : string.title,
            string.useMessage ? string.message
                              : QStringLiteral("%1%2").arg(string.expectedString, text),
            nullptr, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
        break;
    case TerminalString::AskPassword: {
        const QString user = userName();
        if (!self || user.isNull())
            return false;
        const QString current = string.clearPassword ? QString() : password();
        if (!self)
            return false;
        LoginBox box(m_Shortcut.customLoginFile(), user, current, string.message, string.title,
                     m_Shortcut.iconFilePath(), m_Shortcut.loginBoxOnTop(),
                     ConfigurationHost::instance()->currentParentWidget(),
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.m_UserNameLabel->hide();
        box.m_UserNameLineEdit->hide();
        ++m_OpenDialogs;
        const int accepted = box.execLogin();
        if (!self)
            return false;
        --m_OpenDialogs;
        if (m_Flags & CloseRequested) {
            m_Flags &= quint8(~CloseRequested);
            close();
            return false;
        }
        if (accepted) {
            m_Password = box.m_PasswordLineEdit->text();
            if (m_Password.isNull())
                m_Password = QLatin1String("");
            writeToTerminal(encode(m_Password));
        }
        break;
    }
    case TerminalString::SendPassword: {
        const QString secret = password();
        if (!self)
            return false;
        if (!secret.isNull())
            writeToTerminal(encode(secret));
        break;
    }
    case TerminalString::SendCommand:
        m_Flags |= HostCommandRequested;
        if (m_Shortcut.forwardingMode() != DirectShortcut::Automatic || (m_Flags & PortKnown))
            sendHostCommand();
        break;
    case TerminalString::ExecuteCommand: {
        if (string.command.isEmpty())
            break;
        killTimerId(m_CommandTimer);
        killCommand();
        connect(&m_CommandProcess, &QProcess::errorOccurred, this,
                &MOXTerminal::on_m_CommandProcess_error);
        connect(&m_CommandProcess, &QProcess::finished, this,
                &MOXTerminal::on_m_CommandProcess_finished);
        connect(&m_CommandProcess, &QProcess::readyReadStandardOutput, this,
                &MOXTerminal::on_m_CommandProcess_readyReadStandardOutput);
        QStringList parts =
            string.command.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const QString program = parts.takeFirst();
        m_CommandTimeout = string.timeout;
        m_CommandProcess.start(program, parts, QIODevice::ReadWrite);
        if (m_CommandTimeout > 0)
            m_CommandTimer = startTimer(m_CommandTimeout * 1000);
        break;
    }
    case TerminalString::StringToReturn:
        if (!string.stringToReturn.isEmpty())
            writeToTerminal(encode(string.stringToReturn));
        break;
    case TerminalString::SendUserName: {
        const QString user = userName();
        if (!self)
            return false;
        if (!user.isEmpty())
            writeToTerminal(encode(user));
        break;
    }
    case TerminalString::ShowTerminal:
    case TerminalString::HideTerminal: {
        const bool show = string.action == TerminalString::ShowTerminal;
        setShown(show);
        TerminalWindows::instance()->showWindow(m_TerminalWindow, show);
        break;
    }
    case TerminalString::EndTerminal: {
        stopProcesses();
        m_Password = QString();
        if (m_HostName.isNull() && !askCredentials())
            return false;
        if (!self)
            return false;
        PasswordStore::instance()->removePassword(
            m_UserName + passwordHostKey(m_HostName, m_Shortcut.terminalPort()));
        if (string.restart)
            m_Flags |= RestartRequested;
        else
            m_Flags &= quint8(~RestartRequested);
        const QString shown = string.useMessage ? string.message : text;
        m_EndTerminalBox = ConnectionHost::instance()->queueMessageBox(
            string.title, shown, ConfigurationHost::instance()->currentParentWidget(),
            QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, this);
        return false;
    }
    default:
        break;
    }
    return true;
}

void MOXTerminal::on_MessageBoxManager_executed(int id, QMessageBox::StandardButton result)
{
    if (id == 0 || id != m_EndTerminalBox || m_State == Destroyed)
        return;
    m_EndTerminalBox = 0;
    if ((m_Flags & RestartRequested) && result == QMessageBox::Ok) {
        m_Flags &= quint8(~RestartRequested);
        killTimerId(m_CommandTimer);
        cancelTrayMessage();
        m_CommandTimeout = 0;
        killCommand();
        killTerminalProcess();
        m_UserName = QString();
        m_Active.clear();
        if (m_Shortcut.forwardingMode() == DirectShortcut::Command)
            m_ForwardingStage = 0;
        if (!start())
            close();
        return;
    }
    close();
}

void MOXTerminal::sendHostCommand()
{
    QString host = m_LocalAddress;
    int port = m_ForwardingPortFound;
    const bool ssh = m_Shortcut.protocol() == DirectShortcut::SSH ||
                     m_Shortcut.protocol() == DirectShortcut::SSH2;
    if (ssh && m_Shortcut.forwardingMode() != DirectShortcut::Disabled) {
        host = QStringLiteral("localhost");
        if (port < 1)
            port = m_Shortcut.forwardingPort();
    }
    const QString command = expand(m_Shortcut.hostCommand(), port, m_UserName, host, false);
    if (!command.isEmpty())
        writeToTerminal(encode(command));
}

void MOXTerminal::on_m_CommandProcess_readyReadStandardOutput()
{
    if (m_State == Destroyed)
        return;
    killTimerId(m_CommandTimer);
    writeToTerminal(m_CommandProcess.readAllStandardOutput());
    if (m_CommandTimeout > 0)
        m_CommandTimer = startTimer(m_CommandTimeout * 1000);
}

void MOXTerminal::on_m_CommandProcess_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_State == Destroyed)
        return;
    killTimerId(m_CommandTimer);
    if (exitStatus == QProcess::CrashExit)
        message(tr("The local command died unexpectly. Exit code: %1").arg(exitCode),
                tr(" - Local command error"), QMessageBox::Critical);
}

void MOXTerminal::on_m_CommandProcess_error(QProcess::ProcessError error)
{
    if (m_State == Destroyed)
        return;
    killTimerId(m_CommandTimer);
    message(processErrorText(int(error)), tr(" - Local command error"), QMessageBox::Critical);
}

bool MOXTerminal::writeToTerminal(const QByteArray &bytes)
{
    if (m_TerminalProcess.state() != QProcess::Running)
        return false;
    killTimerId(m_SendTimer);
    m_SendQueue.append(bytes + '\r');
    m_SendTimer = startTimer(0);
    return true;
}

void MOXTerminal::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == m_SendTimer) {
        killTimerId(m_SendTimer);
        if (m_SendQueue.isEmpty())
            return;
        // One item per turn; an item the window did not take stays at the
        // head until the next write or confirmation.
        if (TerminalWindows::instance()->sendData(m_TerminalWindow, m_SendQueue.first(), 100)) {
            m_SendQueue.removeFirst();
            if (!m_SendQueue.isEmpty())
                m_SendTimer = startTimer(0);
        }
    } else if (id == m_CommandTimer) {
        killTimerId(m_CommandTimer);
        if (m_CommandProcess.state() != QProcess::NotRunning)
            message(tr("Local command timeout"), tr(" - Local command error"),
                    QMessageBox::Warning);
        killCommand();
    } else if (id == m_LockTimer) {
        startProgram();
    } else if (id == m_PortTextTimer) {
        killTimerId(m_PortTextTimer);
        parsePortText();
    } else if (id == m_TrayTimer) {
        killTimerId(m_TrayTimer);
        ConfigurationHost::instance()->showTrayMessage(m_TrayTitle, m_TrayText);
        m_TrayText.clear();
    } else {
        QObject::timerEvent(event);
    }
}

void MOXTerminal::showTrayMessage(const QString &text)
{
    m_TrayText = text;
    killTimerId(m_TrayTimer);
    m_TrayTimer = startTimer(1000);
}

void MOXTerminal::cancelTrayMessage()
{
    killTimerId(m_TrayTimer);
    m_TrayText.clear();
}

void MOXTerminal::killCommand()
{
    m_CommandProcess.disconnect(this);
    if (m_CommandProcess.state() != QProcess::NotRunning) {
        m_CommandProcess.kill();
        m_CommandProcess.waitForFinished(1000);
    }
}

void MOXTerminal::killTerminalProcess()
{
    m_TerminalProcess.disconnect(this);
    if (m_TerminalProcess.state() != QProcess::NotRunning) {
        m_TerminalProcess.kill();
        m_TerminalProcess.waitForFinished(1000);
    }
    m_Flags &= quint8(~ProcessStarted);
    m_SendQueue.clear();
    killTimerId(m_SendTimer);
    releaseSession();
}

void MOXTerminal::stopProcesses()
{
    killTimerId(m_CommandTimer);
    cancelTrayMessage();
    m_CommandTimeout = 0;
    killCommand();
    killTerminalProcess();
}

QString MOXTerminal::getProp(const QString &object, const QString &property, QString *error)
{
    ++m_QaRequests;
    const unsigned number = m_QaRequests;
    const QString text = QStringLiteral("%1 getProp %2 %3").arg(number).arg(object, property);
    QByteArray bytes("\x00\x02", 2);
    bytes += text.toLatin1();
    if (!writeToTerminal(bytes)) {
        *error = QStringLiteral("Can't write to Terminal");
        return QString();
    }
    const QPointer<MOXTerminal> self(this);
    {
        // The program's next output ends the wait, answer or not; the
        // runner's own output slot, connected first, reads it before. The
        // end of the program or of the runner ends it too: no output would.
        QEventLoop loop;
        connect(&m_TerminalProcess, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        connect(this, &MOXTerminal::qaWaitOver, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const QString noAnswer = QStringLiteral("no QaTrlttyAnswer created: should never happen!");
    // The runner may have been closed and deleted while it waited.
    if (!self || m_State == Destroyed) {
        *error = noAnswer;
        return QString();
    }
    const std::unique_ptr<QaTrlttyAnswer> answer = std::move(m_QaAnswer);
    if (!answer) {
        *error = noAnswer;
        return QString();
    }
    if (answer->number != int(number)) {
        *error = QStringLiteral("wrong id %1!=%2").arg(number).arg(answer->number);
        return QString();
    }
    if (answer->status == QLatin1String("ok")) {
        error->clear();
        return answer->text;
    }
    *error = answer->text;
    return QString();
}

void MOXTerminal::close()
{
    if (m_OpenDialogs > 0) {
        m_Flags |= CloseRequested;
        return;
    }
    if (m_Flags & Closing)
        return;
    m_Flags |= Closing;
    emit qaWaitOver();
    ConfigurationHost *host = ConfigurationHost::instance();
    if (!host->terminalClosing(this))
        deleteLater();
    host->checkIdle();
    m_TerminalWindow = 0;
}
