#include "exe-monitor/ftcpserver.h"

#include "connection/cbesocket.h"

#include <QNetworkProxy>
#include <QUrl>

#include <fcntl.h>

FTcpServer::FTcpServer(QObject *parent)
    : QTcpServer(parent)
{
    setProxy(QNetworkProxy::NoProxy);
}

void FTcpServer::incomingConnection(qintptr socketDescriptor)
{
    // The accepted socket is not for children either.
    ::fcntl(int(socketDescriptor), F_SETFD, ::fcntl(int(socketDescriptor), F_GETFD) | FD_CLOEXEC);
    // The connection owns itself from here on.
    CBESocket::createConnection(socketDescriptor);
}

void FTcpServer::makeNotInheritable()
{
    const qintptr descriptor = socketDescriptor();
    if (descriptor == -1)
        return;
    ::fcntl(int(descriptor), F_SETFD, ::fcntl(int(descriptor), F_GETFD) | FD_CLOEXEC);
}

int defaultPortForScheme(const QString &scheme)
{
    static const std::pair<const char *, int> ports[] = {
        {"HTTPS", 443}, {"HTTP", 80}, {"SFTP", 22}, {"FTP", 21}};
    for (const auto &[name, port] : ports) {
        if (scheme.contains(QLatin1String(name), Qt::CaseInsensitive))
            return port;
    }
    return 6400;
}

QString hostPortKey(const QUrl &url)
{
    return url.host(QUrl::FullyDecoded) + QLatin1Char(':') +
           QString::number(url.port(defaultPortForScheme(url.scheme())));
}
