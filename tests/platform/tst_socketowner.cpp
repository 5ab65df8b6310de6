#include "../common/isolatedhome.h"
#include "platform/socketowner.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <unistd.h>

class TestSocketOwner : public QObject
{
    Q_OBJECT

private slots:
    void peerIsFoundAfterItClosed();
};

// A socket forgets its peer's address once it has seen the peer close: the
// ends taken when it was accepted still find the peer's row.
void TestSocketOwner::peerIsFoundAfterItClosed()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    const SocketOwner::Ends ends = SocketOwner::endsOf(*accepted);
    QCOMPARE(ends.peerPort, client.localPort());

    const SocketOwner::Peer live = SocketOwner::loopbackPeer(ends);
    QVERIFY(live.found);
    QVERIFY(SocketOwner::isHeldByProcess(live, qint64(::getpid())));

    client.write("report");
    client.disconnectFromHost();
    QTRY_COMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(accepted->peerPort(), quint16(0));
    QCOMPARE(accepted->readAll(), QByteArray("report"));

    const SocketOwner::Peer closed = SocketOwner::loopbackPeer(ends);
    QVERIFY(closed.orphaned);
    QVERIFY(!SocketOwner::isHeldByProcess(closed, qint64(::getpid())));
    QVERIFY(!SocketOwner::loopbackPeer(SocketOwner::endsOf(*accepted)).found);
}

MOX_ISOLATED_GUILESS_MAIN(TestSocketOwner)
#include "tst_socketowner.moc"
