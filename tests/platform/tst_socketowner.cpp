// Who holds the peer's end of a loopback connection, also among thousands
// of other connections.
#include "../common/isolatedhome.h"
#include "../common/loopbackcrowd.h"
#include "platform/socketowner.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <unistd.h>

class TestSocketOwner : public QObject
{
    Q_OBJECT

private slots:
    void peerIsFoundAfterItClosed();
    void peersAmongThousands_data();
    void peersAmongThousands();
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

    // A peer that never was is neither found nor taken for a closed one.
    const SocketOwner::Ends none{ends.peer, 1, ends.local, ends.localPort};
    for (const SocketOwner::Peer &peer :
         {SocketOwner::loopbackPeer(none), SocketOwner::tablePeer(none)})
        QVERIFY(!peer.found && !peer.orphaned);
}

void TestSocketOwner::peersAmongThousands_data()
{
    QTest::addColumn<QString>("listenOn");
    QTest::addColumn<QString>("connectTo");
    QTest::newRow("IPv4") << "127.0.0.1"
                          << "127.0.0.1";
    // A dual-stack listener sees an IPv4 peer as IPv4-mapped.
    QTest::newRow("IPv4-mapped") << "any"
                                 << "127.0.0.1";
    QTest::newRow("IPv6") << "::1"
                          << "::1";
    // An IPv6 socket that connects to the IPv4-mapped loopback address: its
    // row is in the IPv6 table under the mapped addresses.
    QTest::newRow("IPv6 socket, IPv4 listener") << "127.0.0.1"
                                                << "::ffff:127.0.0.1";
    QTest::newRow("IPv6 socket, dual-stack listener") << "any"
                                                      << "::ffff:127.0.0.1";
}

// While another process of this account holds 8,000 loopback connections,
// each new peer is found as this process's socket, by the kernel's answer
// and in the table read whole; once it closed, its end belongs to nobody.
void TestSocketOwner::peersAmongThousands()
{
    QFETCH(QString, listenOn);
    QFETCH(QString, connectTo);
    static LoopbackCrowd crowd;
    static const bool held = crowd.start(8000);
    if (!held)
        QSKIP(qPrintable(crowd.problem()));
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    const QHostAddress address =
        listenOn == QLatin1String("any") ? QHostAddress(QHostAddress::Any) : QHostAddress(listenOn);
    if (!server.listen(address))
        QSKIP(qPrintable(
            QStringLiteral("cannot listen on %1: %2").arg(listenOn, server.errorString())));
    const int tries = 20;
    int byKernel = 0;
    int inTable = 0;
    int closedSeen = 0;
    for (int i = 0; i < tries; ++i) {
        QTcpSocket client;
        client.setProxy(QNetworkProxy::NoProxy);
        client.connectToHost(QHostAddress(connectTo), server.serverPort());
        QVERIFY(client.waitForConnected(10000));
        QVERIFY(server.waitForNewConnection(10000));
        std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
        QVERIFY(accepted);
        const SocketOwner::Ends ends = SocketOwner::endsOf(*accepted);
        const SocketOwner::Peer kernel = SocketOwner::loopbackPeer(ends);
        if (kernel.found && kernel.uid == SocketOwner::currentUser() &&
            SocketOwner::isHeldByProcess(kernel, qint64(::getpid())))
            ++byKernel;
        const SocketOwner::Peer row = SocketOwner::tablePeer(ends);
        if (row.found && row.inode == kernel.inode && row.uid == kernel.uid)
            ++inTable;
        client.disconnectFromHost();
        QTRY_COMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
        if (SocketOwner::loopbackPeer(ends).orphaned)
            ++closedSeen;
    }
    qInfo("%s: %d of %d peers found by the kernel, %d in the table, %d seen closed",
          QTest::currentDataTag(), byKernel, tries, inTable, closedSeen);
    QCOMPARE(byKernel, tries);
    QCOMPARE(inTable, tries);
    QCOMPARE(closedSeen, tries);
}

MOX_ISOLATED_GUILESS_MAIN(TestSocketOwner)
#include "tst_socketowner.moc"
