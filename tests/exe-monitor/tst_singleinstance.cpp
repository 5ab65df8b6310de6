// A second start of the real program hands its command line to this process,
// which holds the instance lock as the first instance would.
#include "../common/isolatedhome.h"
#include "../common/testprocess.h"
#include "exe-monitor/startup.h"
#include "platform/localpeer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartSendsMessage_data();
    void secondStartSendsMessage();
    void secondStartWithNothingToSend();
    void newInstanceNeverSends();

private:
    int runSecondStart(const QStringList &arguments);

    LocalPeer *m_First = nullptr;
};

void TestSingleInstance::initTestCase()
{
    m_First = new LocalPeer(singleInstanceIdentifier(), this);
    QVERIFY(!m_First->isClient());
}

int TestSingleInstance::runSecondStart(const QStringList &arguments)
{
    TestProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QSignalSpy finished(&second, &QProcess::finished);
    second.start(QStringLiteral(MOX_PROGRAM), arguments);
    if (!second.waitForStarted(30000))
        return -1000;
    // The first instance answers from its event loop while the second waits.
    if (!finished.wait(60000))
        return -1002;
    if (second.exitStatus() != QProcess::NormalExit)
        return -1001;
    return second.exitCode();
}

void TestSingleInstance::secondStartSendsMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("lineText");

    QTest::newRow("bare start") << QStringList() << "show" << 1 << "";
    QTest::newRow("help") << QStringList{"-h"} << "help" << 5 << "-1";
    QTest::newRow("start and url") << QStringList{"-S", "Sales", "-u", "http://host/app"}
                                   << "shortcut" << 13 << "http://host/app";
    QTest::newRow("terminal") << QStringList{"-C", "menu", "-T", "TELNET", "-H", "srv", "-w"}
                              << "direct" << 6 << "0";
    QTest::newRow("shortcut file") << QStringList{"@FILE@"} << "shortcutFile" << 12 << "@URL@";
}

void TestSingleInstance::secondStartSendsMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, word);
    QFETCH(int, line);
    QFETCH(QString, lineText);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sales app.mox"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    arguments.replaceInStrings(QStringLiteral("@FILE@"), file);
    lineText.replace(
        QStringLiteral("@URL@"),
        QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()).toString(QUrl::PrettyDecoded));

    QSignalSpy received(m_First, &LocalPeer::messageReceived);
    QCOMPARE(runSecondStart(arguments), 0);
    QCOMPARE(received.size(), 1);
    const QStringList lines = received.at(0).at(0).toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.at(0), word);
    QCOMPARE(lines.at(line), lineText);
}

void TestSingleInstance::secondStartWithNothingToSend()
{
    QSignalSpy received(m_First, &LocalPeer::messageReceived);
    QCOMPARE(runSecondStart({"-M"}), 0);
    QCOMPARE(received.size(), 0);
}

void TestSingleInstance::newInstanceNeverSends()
{
    // A full instance of its own; on a taken strict port it ends with -1.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QSignalSpy received(m_First, &LocalPeer::messageReceived);
    QCOMPARE(runSecondStart({"-n", "-M", "-q", "-p", QString::number(taken.serverPort())}), 255);
    QCOMPARE(received.size(), 0);
}

MOX_ISOLATED_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
