// Exit codes of the real program for start-ups that end before the event loop.
#include "../common/isolatedhome.h"
#include "../common/testprocess.h"

#include <QProcess>
#include <QTcpServer>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
};

void TestStartup::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");

    // A strict port that is taken ("%PORT%", held by the test) leaves nothing
    // to listen on: the start ends with -1. (Help, which ends the same way
    // after its about box, is answered on a real display in x11/.)
    QTest::newRow("qa mode warns") << QStringList{"-Q", "-M", "-n", "-q", "-p", "%PORT%"} << 255
                                   << "MOX QA mode active: do not use in production!\n";
    QTest::newRow("bare double dash") << QStringList{"-a", "--"} << 2 << "";
    QTest::newRow("registration refused")
        << QStringList{"/RegServer"} << 1 << "this system has no COM automation";
    QTest::newRow("automation start refused")
        << QStringList{"-embedding"} << 1 << "this system has no COM automation";
}

void TestStartup::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrText);

    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    arguments.replaceInStrings(QStringLiteral("%PORT%"), QString::number(taken.serverPort()));
    TestProcess mox;
    mox.start(QStringLiteral(MOX_PROGRAM), arguments);
    QVERIFY(mox.waitForFinished(60000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mox.exitCode(), exitCode);
    QVERIFY2(QString::fromLocal8Bit(mox.readAllStandardError()).contains(stderrText),
             qPrintable(stderrText));
}

MOX_ISOLATED_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
