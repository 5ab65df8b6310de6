// Closing the connection-manager window of the real program through the
// window manager (Alt+F4), on a screen without a tray and on one whose tray
// is our own small tray host: without a tray the window is the program and
// closing it ends mox, asking first while an application runs; with a tray
// only the window closes and the tray icon brings it back.
#include "../../common/isolatedhome.h"
#include "moxprogram.h"
#include "runtimepeer.h"

#include <QProcess>
#include <QtTest>

#include <memory>

class TestMonitorClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutTrayClosingEnds();
    void withoutTrayClosingAsksWhileAnApplicationRuns_data();
    void withoutTrayClosingAsksWhileAnApplicationRuns();
    void withTrayClosingKeepsRunning();
};

namespace {

const QString boxTitle = QStringLiteral("Ostrand Desktop Client");

// One rendered application, so that the Monitor lists it as running.
const QByteArray applicationTree =
    "om 1 {{an 0 UserInterface 0 {{name \"app\"}{text \"Orders\"}{runtimeStatus \"interactive\"}"
    "{currentWindow \"1\"}} {{Window 1 {{name \"w\"}{text \"Orders\"}} {{Form 2 {} "
    "{{FormField 3 {{value \"a\"}{active \"1\"}} {{Edit 4 {{width \"10\"}} {}}}}}}}}}}}\n";

} // namespace

void TestMonitorClose::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
}

void TestMonitorClose::withoutTrayClosingEnds()
{
    Mox mox;
    const QString window = mox.window();
    QVERIFY(!window.isEmpty());
    QVERIFY(pressKeys(window, QStringLiteral("alt+F4")));
    QVERIFY(mox.ended());
    QCOMPARE(mox.process.exitCode(), 0);
}

void TestMonitorClose::withoutTrayClosingAsksWhileAnApplicationRuns_data()
{
    QTest::addColumn<QString>("noKey");
    QTest::newRow("No by Escape") << "Escape";
    QTest::newRow("No, the default, by Return") << "Return";
}

void TestMonitorClose::withoutTrayClosingAsksWhileAnApplicationRuns()
{
    QFETCH(QString, noKey);
    Mox mox;
    const QString window = mox.window();
    QVERIFY(!window.isEmpty());

    RuntimePeer::Options options;
    options.port = quint16(mox.port);
    RuntimePeer peer(options);
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    QVERIFY(handshake.wait(30000));
    QVERIFY(handshake.first().first().toBool());
    peer.send(applicationTree);
    QTRY_VERIFY_WITH_TIMEOUT(!windowsNamed(QStringLiteral("Orders")).isEmpty(), 30000);

    // The question, answered No: everything goes on.
    QVERIFY(pressKeys(window, QStringLiteral("alt+F4")));
    QStringList boxes;
    QTRY_VERIFY_WITH_TIMEOUT(!(boxes = windowsNamed(boxTitle)).isEmpty(), 30000);
    QVERIFY(pressKeys(boxes.first(), noKey));
    QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(boxTitle).isEmpty(), 30000);
    QCOMPARE(mox.process.state(), QProcess::Running);
    QCOMPARE(windowsNamed(mox.windowTitle()), QStringList{window});
    QVERIFY(finished.isEmpty());

    // Asked again, answered Yes: the application and mox end.
    QVERIFY(pressKeys(window, QStringLiteral("alt+F4")));
    QTRY_VERIFY_WITH_TIMEOUT(!(boxes = windowsNamed(boxTitle)).isEmpty(), 30000);
    QVERIFY(pressKeys(boxes.first(), QStringLiteral("alt+y")));
    QVERIFY(mox.ended());
    QCOMPARE(mox.process.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
}

void TestMonitorClose::withTrayClosingKeepsRunning()
{
    QProcess tray;
    tray.setProcessChannelMode(QProcess::SeparateChannels);
    tray.setReadChannel(QProcess::StandardOutput);
    tray.start(QStringLiteral(TRAYHOST_PROGRAM), QStringList());
    QVERIFY(tray.waitForStarted(10000));
    const auto nextLine = [&tray]() -> QByteArray {
        (void)QTest::qWaitFor(
            [&] {
                if (!tray.canReadLine())
                    tray.waitForReadyRead(50);
                return tray.canReadLine() || tray.state() == QProcess::NotRunning;
            },
            30000);
        return tray.readLine().trimmed();
    };
    QCOMPARE(nextLine(), QByteArray("ready"));

    auto mox = std::make_unique<Mox>();
    const QString window = mox->window();
    QVERIFY(!window.isEmpty());
    // The tray icon docked: "docked WINDOW X Y".
    const QList<QByteArray> docked = nextLine().split(' ');
    QCOMPARE(docked.size(), 4);
    QCOMPARE(docked.first(), QByteArray("docked"));

    QVERIFY(pressKeys(window, QStringLiteral("alt+F4")));
    QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(mox->windowTitle()).isEmpty(), 30000);
    QCOMPARE(mox->process.state(), QProcess::Running);

    // A click on the tray icon brings a window back; no question came.
    QVERIFY(
        xdotool({QStringLiteral("mousemove"), QString::fromLatin1(docked.at(2)),
                 QString::fromLatin1(docked.at(3)), QStringLiteral("click"), QStringLiteral("1")}));
    QVERIFY(!mox->window().isEmpty());
    QVERIFY(windowsNamed(boxTitle).isEmpty());
    QCOMPARE(mox->process.state(), QProcess::Running);

    mox.reset();
    tray.terminate();
    QVERIFY(tray.waitForFinished(10000));
}

MOX_ISOLATED_GUILESS_MAIN(TestMonitorClose)
#include "tst_monitorclose.moc"
