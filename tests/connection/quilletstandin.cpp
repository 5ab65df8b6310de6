// Stands in for the report viewer: "--version" prints a version; "--listen
// PORT" listens on the loopback address, says "INFO: listening" and echoes
// every byte it receives, keeping a copy in the file QUILLET_STANDIN_RECORD.
// A line "BYE" makes it close that connection. A port in use ends it with 5,
// as does QUILLET_STANDIN_BUSY for every port; QUILLET_STANDIN_READY replaces
// the ready output.
#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--version"))) {
        std::fputs("quillet stand-in 9.87\n", stdout);
        return 0;
    }
    const qsizetype listen = args.indexOf(QStringLiteral("--listen"));
    if (listen < 0 || listen + 1 >= args.size())
        return 2;
    const quint16 port = quint16(args.at(listen + 1).toUInt());
    if (qEnvironmentVariableIsSet("QUILLET_STANDIN_BUSY"))
        return 5;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port))
        return 5;
    QFile record(qEnvironmentVariable("QUILLET_STANDIN_RECORD"));
    if (!record.fileName().isEmpty())
        record.open(QIODevice::WriteOnly | QIODevice::Append);
    QObject::connect(&server, &QTcpServer::newConnection, [&server, &record] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            auto *received = new QByteArray;
            QObject::connect(socket, &QTcpSocket::readyRead, [socket, received, &record] {
                const QByteArray bytes = socket->readAll();
                received->append(bytes);
                if (record.isOpen()) {
                    record.write(bytes);
                    record.flush();
                }
                socket->write(bytes);
                if (received->endsWith("BYE\n")) {
                    socket->flush();
                    socket->disconnectFromHost();
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, [socket, received] {
                delete received;
                socket->deleteLater();
            });
        }
    });
    // QUILLET_STANDIN_READY, when set, is written in place of the ready
    // line: its pieces between "|" one by one, 100 ms apart.
    const QStringList pieces =
        qEnvironmentVariable("QUILLET_STANDIN_READY", QStringLiteral("INFO: listening\n"))
            .split(QLatin1Char('|'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QTimer::singleShot(int(i) * 100, [piece = pieces.at(i).toUtf8()] {
            std::fputs(piece.constData(), stdout);
            std::fflush(stdout);
        });
    }
    return app.exec();
}
