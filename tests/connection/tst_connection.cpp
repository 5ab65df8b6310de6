// The connection object on its own: the rendering check, the process ids,
// the key check, and where logs and message boxes go.
#include "../common/isolatedhome.h"
#include "connection/cbesocket.h"
#include "connection/connection.h"
#include "connection/frontendid.h"
#include "testfrontend.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class tst_Connection : public QObject
{
    Q_OBJECT
private slots:
    void numbersAndDefaults();
    void renderingCheck_data();
    void renderingCheck();
    void processIds();
    void keyCheck_data();
    void keyCheck();
    void logsAndBoxes();
};

void tst_Connection::numbersAndDefaults()
{
    TestHost host;
    Connection a;
    Connection b;
    QCOMPARE(b.number(), a.number() + 1);
    QVERIFY(a.isOmnivue());
    QVERIFY(a.baseUrl().isLocalFile());
    QVERIFY(a.baseUrl().path().endsWith("/ftcache/__wpk__/index.html"));
    host.qaMode = true;
    Connection c;
    QVERIFY(!c.isOmnivue());
    QVERIFY(!frontEndId().isEmpty());
    QVERIFY(frontEndId().startsWith('{') && frontEndId().endsWith('}'));
    QCOMPARE(frontEndId(), frontEndId());
}

void tst_Connection::renderingCheck_data()
{
    QTest::addColumn<QString>("hello");
    QTest::addColumn<bool>("qaMode");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("omnivue");

    QTest::newRow("nothing said") << "meta Connection{{protocolVersion \"102\"}}" << false << true
                                  << true;
    QTest::newRow("3.20 runtime is native")
        << "meta Connection{{runtimeVersion \"3.20.05\"}}" << false << true << false;
    QTest::newRow("4.00 runtime stays omnivue")
        << "meta Connection{{runtimeVersion \"4.00.01\"}}" << false << true << true;
    QTest::newRow("4.00 runtime in QA mode")
        << "meta Connection{{runtimeVersion \"4.00.01\"}}" << true << true << false;
    QTest::newRow("native from a 4.00 runtime is refused")
        << "meta Connection{{runtimeVersion \"4.00\"}{rendering \"native\"}}" << false << false
        << true;
    QTest::newRow("native from a 4.00 runtime in QA mode")
        << "meta Connection{{runtimeVersion \"4.00\"}{rendering \"native\"}}" << true << true
        << false;
    QTest::newRow("native from an old runtime")
        << "meta Connection{{runtimeVersion \"3.10\"}{rendering \"native\"}}" << false << true
        << false;
    QTest::newRow("native_compat320 always")
        << "meta Connection{{runtimeVersion \"5.00\"}{rendering \"native_compat320\"}}" << false
        << true << false;
    QTest::newRow("omnivue prefix always")
        << "meta Connection{{runtimeVersion \"3.20\"}{rendering \"omnivue-dark\"}}" << false << true
        << true;
    QTest::newRow("empty value changes nothing")
        << "meta Connection{{rendering \"\"}}" << false << true << true;
    QTest::newRow("unknown value is refused")
        << "meta Connection{{rendering \"ascii\"}}" << false << false << true;
}

void tst_Connection::renderingCheck()
{
    QFETCH(QString, hello);
    QFETCH(bool, qaMode);
    QFETCH(bool, allowed);
    QFETCH(bool, omnivue);
    TestHost host;
    host.qaMode = qaMode;
    Connection connection;
    connection.setOmnivue(!qaMode);
    QCOMPARE(connection.renderingAllowed(hello), allowed);
    QCOMPARE(connection.isOmnivue(), omnivue);
    QCOMPARE(host.warnings.isEmpty(), allowed);
    if (!allowed)
        QVERIFY(host.logged(8, "not allowed."));
}

void tst_Connection::processIds()
{
    Connection connection;
    connection.readProcIds("meta Connection{{procIdParent \"p-1\"}{procId \"c-2\"}"
                           "{procIdWaiting \"w-3\"}}");
    QCOMPARE(connection.procIdParent(), QStringLiteral("p-1"));
    QCOMPARE(connection.procId(), QStringLiteral("c-2"));
    QCOMPARE(connection.procIdWaiting(), QStringLiteral("w-3"));

    Connection other;
    other.readProcIds("meta Connection{{procIdParent \"only\"}}");
    QCOMPARE(other.procIdParent(), QStringLiteral("only"));
    QVERIFY(other.procId().isEmpty());
    QVERIFY(other.procIdWaiting().isEmpty());
}

void tst_Connection::keyCheck_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QList<bool>>("asked"); // key warnings of the questions asked
    // What each question answers where no box can be shown.
    QTest::addColumn<QList<bool>>("unattended");
    // Whether a host allowed for good could answer each question: not for a
    // process on this machine whose account is not known to be this one.
    QTest::addColumn<QList<bool>>("stored");

    const QString local = QStringLiteral("127.0.0.1");
    const QString other = QStringLiteral("192.0.2.7");
    // A loopback peer (a connection of this very process) is let in when
    // its socket is this account's, and asked about when the system cannot
    // tell whose it is.
    QTest::newRow("0 allows this account's runtime")
        << 0 << "real 127.0.0.1" << false << false << true << QList<bool>{} << QList<bool>{}
        << QList<bool>{};
    QTest::newRow("0 allows this account on the loopback network")
        << 0 << "real 127.4.5.6" << false << false << true << QList<bool>{} << QList<bool>{}
        << QList<bool>{};
    QTest::newRow("0 allows this account over IPv6 loopback")
        << 0 << "real ::1" << false << false << true << QList<bool>{} << QList<bool>{}
        << QList<bool>{};
    QTest::newRow("0 allows this account, IPv4-mapped")
        << 0 << "real ::ffff:127.0.0.1" << false << false << true << QList<bool>{} << QList<bool>{}
        << QList<bool>{};
    QTest::newRow("0 asks when nobody can tell whose, yes")
        << 0 << local << false << true << true << QList<bool>{false} << QList<bool>{false}
        << QList<bool>{false};
    QTest::newRow("0 asks when nobody can tell whose, no")
        << 0 << local << false << false << false << QList<bool>{false} << QList<bool>{false}
        << QList<bool>{false};
    QTest::newRow("0 asks about another host, yes")
        << 0 << other << false << true << true << QList<bool>{false} << QList<bool>{false}
        << QList<bool>{true};
    QTest::newRow("0 asks about another host, no")
        << 0 << other << false << false << false << QList<bool>{false} << QList<bool>{false}
        << QList<bool>{true};
    QTest::newRow("0 asks about IPv4-mapped other host")
        << 0 << "::ffff:192.0.2.7" << false << false << false << QList<bool>{false}
        << QList<bool>{false} << QList<bool>{true};
    // A runtime this client started, as a terminal's remote one.
    QTest::newRow("0 allows another host holding the key")
        << 0 << other << true << false << true << QList<bool>{} << QList<bool>{} << QList<bool>{};
    QTest::newRow("1 asks, yes") << 1 << local << true << true << true << QList<bool>{false}
                                 << QList<bool>{true} << QList<bool>{true};
    QTest::newRow("1 asks, no") << 1 << other << true << false << false << QList<bool>{false}
                                << QList<bool>{true} << QList<bool>{true};
    QTest::newRow("2 right key") << 2 << other << true << false << true << QList<bool>{}
                                 << QList<bool>{} << QList<bool>{};
    QTest::newRow("2 wrong key asks") << 2 << local << false << true << true << QList<bool>{true}
                                      << QList<bool>{true} << QList<bool>{true};
    QTest::newRow("3 right key") << 3 << other << true << true << true << QList<bool>{}
                                 << QList<bool>{} << QList<bool>{};
    QTest::newRow("3 wrong key") << 3 << local << false << true << false << QList<bool>{}
                                 << QList<bool>{} << QList<bool>{};
    QTest::newRow("unknown level")
        << 7 << local << true << true << false << QList<bool>{} << QList<bool>{} << QList<bool>{};
}

void tst_Connection::keyCheck()
{
    QFETCH(int, level);
    QFETCH(QString, peer);
    QFETCH(bool, rightKey);
    QFETCH(bool, answer);
    QFETCH(bool, allowed);
    QFETCH(QList<bool>, asked);
    QFETCH(QList<bool>, unattended);
    QFETCH(QList<bool>, stored);
    TestHost host;
    host.level = level;
    host.answer = answer;
    Connection connection;
    auto *backEnd = new CBESocket(&connection, -1);
    connection.setBackEnd(backEnd);
    CBESocket::Addresses addresses{
        QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(peer), {}};
    QTcpServer server;
    QTcpSocket client;
    if (peer.startsWith(QLatin1String("real "))) {
        // The ends of a real loopback connection from this process.
        const QHostAddress from(peer.mid(5));
        const QHostAddress listenOn = from.isEqual(QHostAddress(QHostAddress::LocalHostIPv6))
                                          ? QHostAddress(QHostAddress::LocalHostIPv6)
                                      : from.protocol() == QAbstractSocket::IPv6Protocol
                                          ? QHostAddress(QHostAddress::Any)
                                          : QHostAddress(QHostAddress::LocalHost);
        server.setProxy(QNetworkProxy::NoProxy);
        client.setProxy(QNetworkProxy::NoProxy);
        QVERIFY(server.listen(listenOn, 0));
        if (from.protocol() == QAbstractSocket::IPv4Protocol &&
            from != QHostAddress(QHostAddress::LocalHost))
            QVERIFY(client.bind(from, 0));
        client.connectToHost(listenOn == QHostAddress(QHostAddress::Any)
                                 ? QHostAddress(QHostAddress::LocalHost)
                                 : listenOn,
                             server.serverPort());
        QVERIFY2(client.waitForConnected(10000), qPrintable(client.errorString()));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        QVERIFY2(
            accepted->peerAddress().isEqual(from),
            qPrintable(accepted->peerAddress().toString() + QLatin1Char(' ') + from.toString()));
        addresses = {accepted->localAddress(),
                     accepted->peerAddress(),
                     {},
                     accepted->localPort(),
                     accepted->peerPort()};
    }
    backEnd->setSocketInfo(QStringLiteral("127.0.0.1"), QUrl(), addresses);
    QCOMPARE(backEnd->isConnectionAllowed(rightKey ? frontEndId() : QStringLiteral("{other}")),
             allowed);
    QCOMPARE(host.asked, asked);
    QCOMPARE(host.unattendedAnswers, unattended);
    QCOMPARE(host.storedAnswers, stored);
    // A question about another host at mode 0 is logged with its outcome.
    QCOMPARE(host.logged(8, QStringLiteral("authentication mode 0")),
             level == 0 && !asked.isEmpty());
}

void tst_Connection::logsAndBoxes()
{
    TestHost host;
    Connection connection;
    const QString source = QString::number(connection.number());
    connection.writeLogBE(true, true, "e");
    connection.writeLogBE(false, false, "c");
    connection.writeLogFT(false, "f");
    QCOMPARE(host.records.size(), 3);
    QCOMPARE(host.records.at(0).type, 8);
    QCOMPARE(host.records.at(0).level, 0);
    QCOMPARE(host.records.at(1).type, 1);
    QCOMPARE(host.records.at(1).level, int(LogMessage::High));
    QCOMPARE(host.records.at(2).type, 64);
    QCOMPARE(host.records.at(2).source, source);

    connection.displayMessageBox("text", "Title");
    connection.displayMessageBoxU("bytes");
    QCOMPARE(host.warnings, (QStringList{"Title: text", "Ostrand Desktop Client: bytes"}));
    host.qaActive = true;
    connection.displayMessageBox("quiet");
    QCOMPARE(host.warnings.size(), 2);
    QCOMPARE(host.qaNotes, QStringList{"Connection::displayMessageBox:quiet"});
}

MOX_TEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
