// The runtime stand-in against a real connection: handshake, framing as
// agreed, scripted orders, recording; and the command-line program.
#include "../common/isolatedhome.h"
#include "connection/connection.h"
#include "runtimepeer.h"
#include "runtimescript.h"
#include "testfrontend.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_RuntimePeer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scriptParsing();
    void playsScriptAndRecords_data();
    void playsScriptAndRecords();
    void programRunsAScriptFile();
    void programReportsARefusedConnection();

private:
    TestHost m_host;
};

void tst_RuntimePeer::initTestCase()
{
    TestFrontEnd::install();
}

void tst_RuntimePeer::scriptParsing()
{
    const QList<RuntimeStep> steps = parseRuntimeScript("# a comment\n"
                                                        "om 1 {}\r\n"
                                                        "\n"
                                                        "wait\n"
                                                        "om 2 {{text \"a\\\n"
                                                        "b\"}}\n"
                                                        "close\n");
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps.at(0).kind, RuntimeStep::Send);
    QCOMPARE(steps.at(0).message, QByteArray("om 1 {}\n"));
    QCOMPARE(steps.at(1).kind, RuntimeStep::Wait);
    QCOMPARE(steps.at(2).message, QByteArray("om 2 {{text \"a\\\nb\"}}\n"));
    QCOMPARE(steps.at(3).kind, RuntimeStep::Close);
}

void tst_RuntimePeer::playsScriptAndRecords_data()
{
    QTest::addColumn<bool>("encapsulation");
    QTest::addColumn<bool>("compression");
    QTest::newRow("raw lines") << false << false;
    QTest::newRow("framed") << true << false;
    QTest::newRow("framed and compressed") << true << true;
}

void tst_RuntimePeer::playsScriptAndRecords()
{
    QFETCH(bool, encapsulation);
    QFETCH(bool, compression);
    TestListener listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    const qsizetype before = TestFrontEnd::made().size();

    RuntimePeer::Options options;
    options.port = listener.serverPort();
    options.encapsulation = encapsulation;
    options.compression = compression;
    options.procId = QStringLiteral("proc-7");
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript("om 1 {}\nwait\nom 2 {}\n"));
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QCOMPARE(handshake.first().first().toBool(), true);
    QCOMPARE(peer.framing(), encapsulation);
    QCOMPARE(peer.compressed(), compression);

    QTRY_COMPARE(TestFrontEnd::made().size(), before + 1);
    QPointer<TestFrontEnd> fe = TestFrontEnd::made().last();
    // 3.x runtimes are rendered natively.
    QCOMPARE(fe->kind(), ConnectionFrontEnd::Aui);
    QVERIFY(fe->hello().startsWith("meta Connection{{protocolVersion \"102\"}"));
    QCOMPARE(fe->connection()->procId(), QStringLiteral("proc-7"));
    // The script waits for an answer before its second order.
    QTRY_COMPARE(fe->messages().join(), QByteArray("om 1 {}\n"));
    fe->send("event _om 0{}\n", 1);
    QTRY_COMPARE(fe->messages().join(), QByteArray("om 1 {}\nom 2 {}\n"));

    QTRY_COMPARE(peer.received().size(), 2);
    QVERIFY(peer.received().at(0).data.startsWith("meta Client{"));
    QCOMPARE(peer.received().at(1).type, encapsulation ? 1 : 0);
    QCOMPARE(peer.received().at(1).data, QByteArray("event _om 0{}\n"));
    QVERIFY(peer.record().endsWith(QByteArray("] event _om 0{}\n")));

    // The client ends the connection: the peer finishes.
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    emit fe->stopBackEnd();
    QVERIFY(finished.wait(5000));
    QVERIFY(peer.errorText().isEmpty());
    delete fe.data();
}

void tst_RuntimePeer::programRunsAScriptFile()
{
    TestListener listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    const qsizetype before = TestFrontEnd::made().size();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile script(dir.filePath("script.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("om 1 {{an 0 UserInterface 0{}{}}}\nwait\nclose\n");
    script.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As a client starts its local runtimes: the port is 6400 + n.
    env.insert("TRLSERVER", QStringLiteral("127.0.0.1:%1").arg(listener.serverPort() - 6400));
    env.insert("_TRLFEID", "{key}");
    program.setProcessEnvironment(env);
    program.start(MOX_RUNTIME_PROGRAM,
                  {"--script", script.fileName(), "--record", dir.filePath("record.txt")});
    QVERIFY(program.waitForStarted(5000));

    QTRY_COMPARE(TestFrontEnd::made().size(), before + 1);
    QPointer<TestFrontEnd> fe = TestFrontEnd::made().last();
    QVERIFY(fe->hello().contains("{frontEndID \"{key}\"}"));
    QTRY_COMPARE(fe->messages().size(), 1);
    fe->send("event _om 0{}\n", 6);
    QTRY_VERIFY(fe.isNull());
    QTRY_COMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    QFile record(dir.filePath("record.txt"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    QVERIFY(lines.at(0).startsWith("[0] meta Client{"));
    QCOMPARE(lines.at(1), QByteArray("[1] event _om 0{}"));
}

void tst_RuntimePeer::programReportsARefusedConnection()
{
    // Nobody listens on this port any more.
    quint16 port;
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        port = server.serverPort();
    }
    QProcess program;
    program.start(MOX_RUNTIME_PROGRAM, {"--port", QString::number(port)});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(!program.readAllStandardError().isEmpty());
}

MOX_TEST_GUILESS_MAIN(tst_RuntimePeer)
#include "tst_runtimepeer.moc"
