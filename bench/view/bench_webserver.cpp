// A 10 MB file from the local web server's socket road, paced in 8192-byte
// writes, beside a plain QTcpServer that writes the same header and bytes
// in one call (the floor: loopback TCP and the file read only).
#include "../benchmain.h"
#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "view/web/fwebserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// The session log's own cost is not the server's.
class QuietHost : public ConnectionHost
{
public:
    void writeLog(const LogMessage &) override {}
};

constexpr qint64 fileBytes = 10 * 1024 * 1024;

class FileDelegate : public FWebServerDelegate
{
public:
    explicit FileDelegate(const QString &path)
        : m_path(path)
    {}
    void handleRequest(ServerRequest *request) override
    {
        if (request->connection)
            serveUrl(request->connection, request->request.url());
    }
    bool handleMissingFile(ServerRequest *, FileTransferRequest *) override { return false; }
    void serveUrl(FWebServerConnection *connection, const QUrl &) override
    {
        connection->serveLocalFile(QUrl::fromLocalFile(m_path));
    }

private:
    QString m_path;
};

// Reads the request head, then writes a 200 header and the whole file.
class PlainServer : public QTcpServer
{
public:
    explicit PlainServer(const QString &path)
        : m_path(path)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_head += socket->readAll();
                    if (!m_head.contains("\r\n\r\n"))
                        return;
                    m_head.clear();
                    QFile file(m_path);
                    file.open(QIODevice::ReadOnly);
                    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: "
                                  "image/png\r\nContent-Length: " +
                                  QByteArray::number(file.size()) + "\r\n\r\n");
                    socket->write(file.readAll());
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QString m_path;
    QByteArray m_head;
};

QString makeFile(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("big.png"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(i % 251);
    for (int i = 0; i < 10; ++i)
        file.write(block);
    return path;
}

qint64 fetch(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected();
    socket.write("GET /big.png HTTP/1.1\r\nX-MOX-Cookie: " + cookieToken().toUtf8() + "\r\n\r\n");
    qint64 got = 0;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                     [&] { got += socket.read(socket.bytesAvailable()).size(); });
    while (socket.state() != QAbstractSocket::UnconnectedState)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    got += socket.readAll().size();
    return got;
}

void BM_WebServerFile(benchmark::State &state)
{
    QTemporaryDir dir;
    FileDelegate delegate(makeFile(dir));
    FWebServer server(nullptr, &delegate);
    for (auto _ : state) {
        const qint64 got = fetch(quint16(server.port()));
        if (got < fileBytes)
            state.SkipWithError("short answer");
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_WebServerFile)->Unit(benchmark::kMillisecond);

void BM_PlainTcpServerFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    PlainServer server(makeFile(dir));
    server.listen(QHostAddress::LocalHost, 0);
    for (auto _ : state) {
        const qint64 got = fetch(server.serverPort());
        if (got < fileBytes)
            state.SkipWithError("short answer");
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_PlainTcpServerFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QuietHost host;
    ConnectionHost::install(&host);
    return runBenchmarks(argc, argv);
}
