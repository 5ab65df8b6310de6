// The listener for runtimes that display their applications directly.
#pragma once

#include <QTcpServer>

class QUrl;

class FTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    // Listens here whatever proxy the environment or the options name.
    explicit FTcpServer(QObject *parent = nullptr);

    // Keeps the listening socket out of the programs the client starts, so
    // that a terminal or viewer left running does not hold the port.
    void makeNotInheritable();

protected:
    void incomingConnection(qintptr socketDescriptor) override;
};

// The port a URL scheme uses when it names none.
int defaultPortForScheme(const QString &scheme);
// "host:port" of a URL, keying stored user names and passwords of HTTP hosts.
QString hostPortKey(const QUrl &url);
