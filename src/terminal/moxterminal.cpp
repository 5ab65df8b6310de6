#include "terminal/moxterminal.h"

#include "common/datafolders.h"
#include "config/configurationhost.h"
#include "config/configurationmanager.h"
#include "connection/connectionhost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QNetworkProxy>

namespace {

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

} // namespace

MOXTerminal::MOXTerminal(const DirectShortcut &shortcut, QObject *parent)
    : QObject(parent)
    , m_Shortcut(shortcut)
    , m_StartTime(QDateTime::currentDateTime())
{
    m_TcpSocket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_TcpSocket, &QTcpSocket::connected, this, &MOXTerminal::on_m_TcpSocket_connected);
    connect(&m_TcpSocket, &QTcpSocket::errorOccurred, this, &MOXTerminal::on_m_TcpSocket_error);
    connect(&m_Process, &QProcess::started, this,
            [this] { ConfigurationHost::instance()->terminalStarted(this); });
}

MOXTerminal::~MOXTerminal()
{
    m_Closing = true;
    m_TcpSocket.disconnect(this);
    m_TcpSocket.abort();
    m_Process.disconnect(this);
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(1000);
    }
}

QString MOXTerminal::terminalProgramPath()
{
    return programPath();
}

void MOXTerminal::setTerminalProgramPath(const QString &path)
{
    programPath() = path;
}

bool MOXTerminal::start()
{
    const QString program = terminalProgramPath();
    m_Shortcut.log(
        LogMessage::Low,
        QStringLiteral("Check if trltty exists and is executable. Path=%1").arg(program));
    {
        ConfigurationHost *host = ConfigurationHost::instance();
        QMutexLocker lock(host->fileInfoMutex());
        QFileInfo &info = ConfigurationManager::sharedFileInfo();
        info.setFile(program);
        if (!info.exists() || !info.isFile()) {
            message(tr("The terminal emulation software was not found, expected: ") +
                    nativeFilePath(program));
            return false;
        }
        if (!info.isExecutable()) {
            message(tr("The terminal emulation software cannot be executed, check file "
                       "permission."));
            return false;
        }
    }

    ConfigurationHost *host = ConfigurationHost::instance();
    const QString user = host->expandPlaceholders(m_Shortcut.userName(), -1, m_Shortcut.userName(),
                                                  QString(), false);
    const QString hostName =
        host->expandPlaceholders(m_Shortcut.hostName(), -1, user, QString(), false);
    const QString hint = m_Shortcut.name().isEmpty()
                             ? tr("Please check the command line argument.")
                             : tr("Please check the shortcut named '%1'").arg(m_Shortcut.name());
    if (hostName.isEmpty()) {
        message(tr("There is no hostname specified. ") + hint);
        return false;
    }
    const int port = m_Shortcut.effectivePort();
    if (port < 1 || port > 65535) {
        message(tr("The port number '%1' is out of range. ").arg(port) + hint);
        return false;
    }

    m_Shortcut.log(
        LogMessage::Low,
        QStringLiteral("Connect to %1:%2 to get local network interface").arg(hostName).arg(port));
    m_TcpSocket.connectToHost(hostName, quint16(port));
    return true;
}

void MOXTerminal::on_m_TcpSocket_connected()
{
    m_LocalAddress = m_TcpSocket.localAddress().toString();
    m_TcpSocket.close();
    m_Shortcut.log(
        LogMessage::Low,
        QStringLiteral("Connected. Can close socket. Local IP is : %1.").arg(m_LocalAddress));
    // Launching and driving the terminal program belongs to the terminal
    // settings and launcher; until it exists the session ends here.
    close();
}

void MOXTerminal::on_m_TcpSocket_error(QAbstractSocket::SocketError error)
{
    if (m_Closing)
        return;
    message(socketErrorText(error));
    close();
}

void MOXTerminal::message(const QString &text)
{
    ConnectionHost::instance()->queueMessageBox(
        DataNames::productName + tr(" - Terminal emulation software error"), text, nullptr,
        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
}

void MOXTerminal::close()
{
    if (m_Closing)
        return;
    m_Closing = true;
    ConfigurationHost *host = ConfigurationHost::instance();
    if (!host->terminalClosing(this))
        deleteLater();
    host->checkIdle();
}
