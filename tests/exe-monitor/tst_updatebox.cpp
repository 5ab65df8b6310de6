// The update dialog against the real updater on a temporary installation,
// with the updater tests' stand-in as the client that is started again; the
// report channel fed by hand for its bad cases; the result dialog.
#include "../common/isolatedhome.h"
#include "../common/loopbackcrowd.h"
#include "../common/waituntil.h"
#include "../wendrel/treehelpers.h"
#include "exe-monitor/updatebox.h"
#include "otheraccount.h"
#include "platform/elevation.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Records the elevated starts instead of asking for rights.
class RecordingElevation : public ElevationService
{
public:
    bool startElevated(const QString &program, const QString &parameters) override
    {
        starts << QStringList{program, parameters};
        return accept;
    }
    QList<QStringList> starts;
    bool accept = true;
};

// Started by the box as its updater: connects to the box's port, then to the
// test's control port, and passes on what the test writes there until the
// test closes it. Only a process the box started may report.
const char relayScript[] =
    "#!/usr/bin/python3\n"
    "import os, socket, sys\n"
    "port = [int(a[7:]) for a in sys.argv[1:] if a.startswith('--port=')][0]\n"
    "box = socket.create_connection(('127.0.0.1', port))\n"
    "control = socket.create_connection(('127.0.0.1', int(os.environ['UPDATE_RELAY_CONTROL'])))\n"
    "while True:\n"
    "    data = control.recv(65536)\n"
    "    if not data:\n"
    "        break\n"
    "    box.sendall(data)\n"
    "box.close()\n";

// An updater that reports its failure and closes the box's connection, then
// goes on (cleaning up, say) until the test closes the control connection.
const char reportAndLingerScript[] =
    "#!/usr/bin/python3\n"
    "import os, socket, sys\n"
    "port = [int(a[7:]) for a in sys.argv[1:] if a.startswith('--port=')][0]\n"
    "box = socket.create_connection(('127.0.0.1', port))\n"
    "box.sendall(b'^ERROR\\n')\n"
    "box.close()\n"
    "control = socket.create_connection(('127.0.0.1', int(os.environ['UPDATE_RELAY_CONTROL'])))\n"
    "control.recv(1)\n";

// An updater that fails at once: it reports, tells the test its process id
// and ends.
const char reportAndEndScript[] =
    "#!/usr/bin/python3\n"
    "import os, socket, sys\n"
    "port = [int(a[7:]) for a in sys.argv[1:] if a.startswith('--port=')][0]\n"
    "box = socket.create_connection(('127.0.0.1', port))\n"
    "box.sendall(b'^ERROR\\n')\n"
    "control = socket.create_connection(('127.0.0.1', int(os.environ['UPDATE_RELAY_CONTROL'])))\n"
    "control.sendall(str(os.getpid()).encode())\n";

// An updater that ends at once without a word to the box: it tells the test
// its process id.
const char endWithoutReportScript[] =
    "#!/usr/bin/python3\n"
    "import os, socket\n"
    "control = socket.create_connection(('127.0.0.1', int(os.environ['UPDATE_RELAY_CONTROL'])))\n"
    "control.sendall(str(os.getpid()).encode())\n";

// The box's timer that looks again at connections it cannot tell yet.
QTimer *lookTimerOf(UpdateBox &box)
{
    for (QTimer *timer : box.findChildren<QTimer *>()) {
        if (timer->isSingleShot() && timer->interval() == 50)
            return timer;
    }
    return nullptr;
}

bool isFailureShown(UpdateBox &box)
{
    return box.windowTitle() == QStringLiteral("Ostrand Desktop Client - Update failed !") &&
           box.m_ConfirmButton->isVisibleTo(&box) && !box.m_ProgressBar->isVisibleTo(&box) &&
           box.m_InformationLabel->text() ==
               QStringLiteral("Update failed !\nPlease close this dialog to launch the MOX again.");
}

} // namespace

class TestUpdateBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void updaterArguments_data();
    void updaterArguments();
    void formAtStart();
    void elevatedStart();
    void realUpdateCountsDownAndRestarts();
    void corruptArchiveFailsAndRejectRestarts();
    void markerSplitAcrossReads_data();
    void markerSplitAcrossReads();
    void channelClosedWithoutReport();
    void onlyTheStartedUpdaterIsHeard_data();
    void onlyTheStartedUpdaterIsHeard();
    void updaterThatEndsBeforeItIsHeard();
    void updaterThatLingersAfterItsReport();
    void updaterIsHeardOnABusyMachine();
    void peerAfterTheUpdaterEnded_data();
    void peerAfterTheUpdaterEnded();
    void elevatedUpdaterIsALiveRootProcess_data();
    void elevatedUpdaterIsALiveRootProcess();
    void updaterThatCannotStart();
    void updaterCopiedBesideTheArchive();
    void resultDialog();

private:
    QStringList recordedArguments() const;
    // Starts the box's updater, the relay; the socket that feeds it.
    std::unique_ptr<QTcpSocket> startRelay(UpdateBox &box);
    // Starts the box's updater; the connection it makes to the test first.
    std::unique_ptr<QTcpSocket> startUpdater(UpdateBox &box);
    // An executable script in the test's folder; empty when it cannot be.
    QString writeScript(const QString &name, const QByteArray &text) const;

    QScopedPointer<QTemporaryDir> m_root;
    QString m_install, m_dl, m_record, m_relay;
    QTcpServer m_control;
};

void TestUpdateBox::initTestCase() {}

void TestUpdateBox::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    m_install = m_root->filePath("inst");
    m_dl = m_root->filePath("dl");
    m_record = m_root->filePath("record.txt");
    QVERIFY(QDir().mkpath(m_dl));
    qputenv("MOX_STANDIN_RECORD", QFile::encodeName(m_record));
    qputenv("WENDREL_PARENT_WAIT_MS", "20000");
    qputenv("TMP", QFile::encodeName(m_root->filePath("tmp")));
    QVERIFY(QDir().mkpath(m_root->filePath("tmp")));
    m_relay = writeScript(QStringLiteral("relay.py"), relayScript);
    QVERIFY(!m_relay.isEmpty());
}

void TestUpdateBox::cleanup()
{
    ElevationService::install(nullptr);
}

QString TestUpdateBox::writeScript(const QString &name, const QByteArray &text) const
{
    const QString path = m_root->filePath(name);
    if (!writeTestFile(path, text) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return path;
}

std::unique_ptr<QTcpSocket> TestUpdateBox::startUpdater(UpdateBox &box)
{
    if (!m_control.isListening() && !m_control.listen(QHostAddress::LocalHost, 0))
        return {};
    qputenv("UPDATE_RELAY_CONTROL", QByteArray::number(m_control.serverPort()));
    box.startUpdater();
    // Until the updater has ended no event of the box is handled: each wait
    // here serves its own socket only.
    if (!m_control.waitForNewConnection(30000))
        return {};
    std::unique_ptr<QTcpSocket> control(m_control.nextPendingConnection());
    control->setParent(nullptr);
    return control;
}

std::unique_ptr<QTcpSocket> TestUpdateBox::startRelay(UpdateBox &box)
{
    std::unique_ptr<QTcpSocket> feed = startUpdater(box);
    if (!feed)
        return {};
    // The relay connected to the box before it came here.
    if (!waitUntil([&box] { return box.findChildren<QTcpSocket *>().size() == 1; }, 10000))
        return {};
    return feed;
}

QStringList TestUpdateBox::recordedArguments() const
{
    QStringList lines = QString::fromUtf8(readTestFile(m_record)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst(); // working folder
    return lines;
}

void TestUpdateBox::updaterArguments_data()
{
    QTest::addColumn<QStringList>("restart");
    QTest::addColumn<bool>("elevate");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("restartAfter");

    const QStringList head{"--quiet", "--port=4711", "--log-level=3"};
    QTest::newRow("plain") << QStringList{"-u", "my app"} << false
                           << head + QStringList{"--install=/opt/o d", "--patch=/tmp/u p/patch.zip",
                                                 "--cmd=-u^my app"}
                           << QStringList{"-u", "my app"};
    QTest::newRow("elevated") << QStringList{"-u", "my app"} << true
                              << head + QStringList{"--install=\"/opt/o d\"",
                                                    "--patch=\"/tmp/u p/patch.zip\"",
                                                    "--cmd=-u^\"my app\""}
                              << QStringList{"-u", "\"my app\""};
    QTest::newRow("elevated, quoted already")
        << QStringList{"\"a b\"", "c d\"", "plain"} << true
        << head + QStringList{"--install=\"/opt/o d\"", "--patch=\"/tmp/u p/patch.zip\"",
                              "--cmd=\"a b\"^c d\"^plain"}
        << QStringList{"\"a b\"", "c d\"", "plain"};
    QTest::newRow("no restart arguments")
        << QStringList{} << false
        << head + QStringList{"--install=/opt/o d", "--patch=/tmp/u p/patch.zip", "--cmd="}
        << QStringList{};
}

void TestUpdateBox::updaterArguments()
{
    QFETCH(QStringList, restart);
    QFETCH(bool, elevate);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, restartAfter);
    QCOMPARE(
        UpdateBox::updaterArguments(4711, 3, "/opt/o d", "/tmp/u p/patch.zip", &restart, elevate),
        expected);
    QCOMPARE(restart, restartAfter);
}

void TestUpdateBox::formAtStart()
{
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/wendrel", {}, false);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));
    QCOMPARE(box.size(), QSize(500, 111));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(box.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!box.parentWidget());
    QVERIFY(box.serverPort() > 0);
    QVERIFY(!box.m_CountDownLabel->isVisibleTo(&box));
    QVERIFY(!box.m_ConfirmButton->isVisibleTo(&box));
    QCOMPARE(box.m_InformationLabel->text(), QStringLiteral("Update in progress, please wait..."));
    QCOMPARE(box.m_ProgressBar->maximum(), 0);
    QCOMPARE(box.countDownLeft(), 5);
}

// The updater is started through the elevation service with one command
// line; a refused elevation shows the failure at once.
void TestUpdateBox::elevatedStart()
{
    RecordingElevation elevation;
    elevation.accept = false;
    ElevationService::install(&elevation);
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/wendrel", {"-u", "my app"}, true);
    box.setInstallationFolder(m_install);
    box.startUpdater();
    QCOMPARE(elevation.starts.size(), 1);
    QCOMPARE(elevation.starts.first().at(0), m_dl + "/wendrel");
    QCOMPARE(elevation.starts.first().at(1),
             QStringLiteral("--quiet --port=%1 --log-level=10 --install=\"%2\" "
                            "--patch=\"%3/patch.zip\" --cmd=-u^\"my app\"")
                 .arg(box.serverPort())
                 .arg(m_install, m_dl));
    QCOMPARE(box.arguments(), QStringList({"-u", "\"my app\""}));
    QVERIFY(isFailureShown(box));
}

void TestUpdateBox::realUpdateCountsDownAndRestarts()
{
    QVERIFY(QDir().mkpath(m_install + "/bin"));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, m_install + "/bin/mox"));
    QVERIFY(writeTestFile(m_install + "/bin/a.txt", "old a"));
    QVERIFY(writeChecksumList(m_install));
    const QString fresh = m_root->filePath("new");
    QVERIFY(QDir().mkpath(fresh + "/bin"));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, fresh + "/bin/mox"));
    QVERIFY(writeTestFile(fresh + "/bin/a.txt", "new a"));
    QVERIFY(writeChecksumList(fresh));
    QVERIFY(runTool(fresh, "zip", {"-qry", m_dl + "/patch.zip", "."}));

    const QString updater =
        copyUpdaterBeside(m_dl + "/patch.zip", QFileInfo(WENDREL_PATH).absolutePath());
    QCOMPARE(updater, QDir(m_dl).canonicalPath() + "/wendrel");

    auto *box = new UpdateBox(m_dl + "/patch.zip", updater, {"-u", "my app"}, false);
    box->setInstallationFolder(m_install);
    QSignalSpy finished(box, &QDialog::finished);
    box->show();
    box->startUpdater();
    QTRY_COMPARE_WITH_TIMEOUT(
        box->windowTitle(), QStringLiteral("Ostrand Desktop Client - Update succeeded !"), 120000);
    QCOMPARE(box->m_InformationLabel->text(),
             QStringLiteral("First steps of update succeeded !\nThe MOX will now close in order "
                            "to complete the update process."));
    QVERIFY(box->m_CountDownLabel->isVisible());
    QVERIFY(!box->m_ProgressBar->isVisible());
    QVERIFY(!box->m_ConfirmButton->isVisible());
    for (int second = 5; second >= 1; --second) {
        QTRY_COMPARE(box->m_CountDownLabel->text(),
                     QStringLiteral("(This box will close in %1 seconds...)").arg(second));
    }
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    QCOMPARE(box->result(), 1);

    // The client ends: the updater installs and starts it again.
    delete box;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_record), 60000);
    QCOMPARE(recordedArguments(), QStringList({"-u", "my app", "--removeUpdateDir", m_dl + "/"}));
    QCOMPARE(readTestFile(m_install + "/bin/a.txt"), QByteArray("new a"));
}

void TestUpdateBox::corruptArchiveFailsAndRejectRestarts()
{
    QVERIFY(QDir().mkpath(m_install + "/bin"));
    QVERIFY(QFile::copy(MOX_STANDIN_PATH, m_install + "/bin/mox"));
    QVERIFY(writeChecksumList(m_install));
    QVERIFY(writeTestFile(m_dl + "/patch.zip", "PK\x03\x04 this is not an archive"));
    const QString updater =
        copyUpdaterBeside(m_dl + "/patch.zip", QFileInfo(WENDREL_PATH).absolutePath());
    QVERIFY(!updater.isEmpty());

    UpdateBox box(m_dl + "/patch.zip", updater, {"-n", "two words"}, false);
    box.setInstallationFolder(m_install);
    box.setClientProgram(MOX_STANDIN_PATH);
    QSignalSpy finished(&box, &QDialog::finished);
    box.show();
    box.startUpdater();
    QTRY_VERIFY_WITH_TIMEOUT(isFailureShown(box), 120000);
    QVERIFY(!QFileInfo::exists(m_record));

    QTest::mouseClick(box.m_ConfirmButton, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(box.result(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_record), 60000);
    QCOMPARE(recordedArguments(), QStringList({"-n", "two words"}));
}

void TestUpdateBox::markerSplitAcrossReads_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("success split")
        << QByteArray("INFO copying\n^SUC") << QByteArray("CESS\n") << true;
    QTest::newRow("error split") << QByteArray("log\n^") << QByteArray("ERROR\n") << false;
    QTest::newRow("log then success")
        << QByteArray("a line\nanother\n") << QByteArray("more\n^SUCCESS\n") << true;
}

void TestUpdateBox::markerSplitAcrossReads()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, succeeded);
    UpdateBox box(m_dl + "/patch.zip", m_relay, {}, false);
    const std::unique_ptr<QTcpSocket> updater = startRelay(box);
    QVERIFY(updater);
    QTcpSocket *peer = box.findChildren<QTcpSocket *>().first();
    QSignalSpy reads(peer, &QTcpSocket::readyRead);

    // A marker in lower case is only log text.
    updater->write("^success ^error\n");
    QVERIFY(updater->waitForBytesWritten(5000));
    QTRY_VERIFY(reads.size() >= 1 && peer->bytesAvailable() == 0);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));

    const int before = int(reads.size());
    updater->write(first);
    QVERIFY(updater->waitForBytesWritten(5000));
    QTRY_VERIFY(reads.size() > before && peer->bytesAvailable() == 0);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));

    updater->write(second);
    QVERIFY(updater->waitForBytesWritten(5000));
    if (succeeded) {
        QTRY_COMPARE(box.windowTitle(),
                     QStringLiteral("Ostrand Desktop Client - Update succeeded !"));
    } else {
        QTRY_VERIFY(isFailureShown(box));
    }
}

// The updater ends without a word: the failure shows at once.
void TestUpdateBox::channelClosedWithoutReport()
{
    UpdateBox box(m_dl + "/patch.zip", m_relay, {}, false);
    const std::unique_ptr<QTcpSocket> updater = startRelay(box);
    QVERIFY(updater);
    updater->write("INFO starting\n");
    QVERIFY(updater->waitForBytesWritten(5000));
    updater->disconnectFromHost();
    QTRY_VERIFY(isFailureShown(box));
}

void TestUpdateBox::onlyTheStartedUpdaterIsHeard_data()
{
    QTest::addColumn<QByteArray>("impostor"); // what it sends; empty: it connects and goes
    QTest::addColumn<QByteArray>("updater");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("impostor reports success")
        << QByteArray("^SUCCESS\n") << QByteArray("^ERROR\n") << false;
    QTest::newRow("impostor reports failure")
        << QByteArray("^ERROR\n") << QByteArray("^SUCCESS\n") << true;
    QTest::newRow("impostor connects and goes") << QByteArray() << QByteArray("^SUCCESS\n") << true;
}

// Any local process can reach the box's port, even before the updater does:
// it is closed unheard, and the updater's own report decides.
void TestUpdateBox::onlyTheStartedUpdaterIsHeard()
{
    QFETCH(QByteArray, impostor);
    QFETCH(QByteArray, updater);
    QFETCH(bool, succeeded);
    UpdateBox box(m_dl + "/patch.zip", m_relay, {}, false);
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, box.serverPort());
    QVERIFY(intruder.waitForConnected(5000));
    if (impostor.isEmpty()) {
        intruder.disconnectFromHost();
    } else {
        intruder.write(impostor);
        QVERIFY(intruder.waitForBytesWritten(5000));
    }
    const std::unique_ptr<QTcpSocket> feed = startRelay(box);
    QVERIFY(feed);
    QTRY_COMPARE(intruder.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));

    feed->write(updater);
    QVERIFY(feed->waitForBytesWritten(5000));
    if (succeeded) {
        QTRY_COMPARE(box.windowTitle(),
                     QStringLiteral("Ostrand Desktop Client - Update succeeded !"));
    } else {
        QTRY_VERIFY(isFailureShown(box));
    }
}

// A failing updater may report and end before the box looks at its
// connection: no process holds its end any more, and its report still counts.
void TestUpdateBox::updaterThatEndsBeforeItIsHeard()
{
    const QString script = writeScript(QStringLiteral("report-and-end.py"), reportAndEndScript);
    QVERIFY(!script.isEmpty());
    UpdateBox box(m_dl + "/patch.zip", script, {}, false);
    const std::unique_ptr<QTcpSocket> control = startUpdater(box);
    QVERIFY(control);
    QVERIFY(control->waitForDisconnected(30000));
    const qint64 pid = control->readAll().toLongLong();
    QVERIFY(pid > 0);
    const QDeadlineTimer deadline(30000);
    while (::kill(pid_t(pid), 0) == 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(!deadline.hasExpired());

    QTRY_VERIFY(isFailureShown(box));
}

// The updater closed its connection and still runs when the box first looks
// at it (on a loaded machine its end may take seconds): the box waits for it
// to end, however long, and hears its report then.
void TestUpdateBox::updaterThatLingersAfterItsReport()
{
    const QString script =
        writeScript(QStringLiteral("report-and-linger.py"), reportAndLingerScript);
    QVERIFY(!script.isEmpty());
    UpdateBox box(m_dl + "/patch.zip", script, {}, false);
    // The report is sent and the box's end closed before the box handles
    // any event.
    const std::unique_ptr<QTcpSocket> control = startUpdater(box);
    QVERIFY(control);
    // The box looks again and again while the updater runs, longer than any
    // count of looks could be enough for.
    QTimer *looks = nullptr;
    QTRY_VERIFY((looks = lookTimerOf(box)) != nullptr);
    QSignalSpy looked(looks, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(looked.size() > 110, 60000);
    QVERIFY(!isFailureShown(box));
    control->close();
    QTRY_VERIFY_WITH_TIMEOUT(isFailureShown(box), 120000);
}

// While another process of this account holds 8,000 loopback connections,
// the updater's connection is still known as the updater's, each time.
void TestUpdateBox::updaterIsHeardOnABusyMachine()
{
    LoopbackCrowd crowd;
    if (!crowd.start(8000))
        QSKIP(qPrintable(crowd.problem()));
    const int updates = 5;
    int heard = 0;
    for (int i = 0; i < updates; ++i) {
        UpdateBox box(m_dl + "/patch.zip", m_relay, {}, false);
        const std::unique_ptr<QTcpSocket> feed = startRelay(box);
        QVERIFY(feed);
        feed->write("^SUCCESS\n");
        QVERIFY(feed->waitForBytesWritten(5000));
        if (waitUntil(
                [&box] {
                    return box.windowTitle() ==
                               QStringLiteral("Ostrand Desktop Client - Update succeeded !") ||
                           isFailureShown(box);
                },
                30000) &&
            !isFailureShown(box))
            ++heard;
        feed->close();
    }
    qInfo("%d of %d updaters' reports heard", heard, updates);
    QCOMPARE(heard, updates);
}

void TestUpdateBox::peerAfterTheUpdaterEnded_data()
{
    QTest::addColumn<QString>("peer"); // "this user", "this user's IPv6 socket" or "nobody"
    // Whether the box has handled an event since the updater ended.
    QTest::addColumn<bool>("boxSawTheEnd");
    for (const bool saw : {false, true}) {
        const char *when = saw ? "once the box saw the end" : "before the box looks";
        for (const char *peer : {"this user", "this user's IPv6 socket", "nobody"})
            QTest::addRow("%s, %s", peer, when) << QString::fromLatin1(peer) << saw;
    }
}

// The updater ended without a word; then another process reports success
// and closes. No updater waits for the client to end any more: that is no
// success. Once the box saw the updater end nobody reaches it at all.
void TestUpdateBox::peerAfterTheUpdaterEnded()
{
    QFETCH(QString, peer);
    QFETCH(bool, boxSawTheEnd);
    const bool nobody = peer == QLatin1String("nobody");
    if (nobody) {
        const QString problem = OtherAccount::problem(OtherAccount::python());
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
    }
    const QString script = writeScript(QStringLiteral("end.py"), endWithoutReportScript);
    QVERIFY(!script.isEmpty());
    UpdateBox box(m_dl + "/patch.zip", script, {}, false);
    const quint16 port = box.serverPort();
    const std::unique_ptr<QTcpSocket> control = startUpdater(box);
    QVERIFY(control);
    QVERIFY(control->waitForDisconnected(30000));
    const qint64 pid = control->readAll().toLongLong();
    QVERIFY(pid > 0);
    const QDeadlineTimer deadline(30000);
    while (::kill(pid_t(pid), 0) == 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(!deadline.hasExpired());
    auto *server = box.findChild<QTcpServer *>();
    QVERIFY(server);
    if (boxSawTheEnd)
        QTRY_VERIFY(!server->isListening());

    bool reached = false;
    if (nobody) {
        reached = OtherAccount::sendAndClose(port, "^SUCCESS\n");
    } else {
        QTcpSocket other;
        other.setProxy(QNetworkProxy::NoProxy);
        other.connectToHost(peer == QLatin1String("this user")
                                ? QHostAddress(QHostAddress::LocalHost)
                                : QHostAddress(QStringLiteral("::ffff:127.0.0.1")),
                            port);
        reached = other.waitForConnected(5000);
        if (reached) {
            other.write("^SUCCESS\n");
            QVERIFY(other.waitForBytesWritten(5000));
            other.disconnectFromHost();
            QVERIFY(other.state() == QAbstractSocket::UnconnectedState ||
                    other.waitForDisconnected(5000));
        }
    }
    QCOMPARE(reached, !boxSawTheEnd);
    if (reached)
        QTRY_VERIFY(isFailureShown(box));
    QVERIFY(!server->isListening());
    QVERIFY(box.windowTitle() != QStringLiteral("Ostrand Desktop Client - Update succeeded !"));
}

void TestUpdateBox::elevatedUpdaterIsALiveRootProcess_data()
{
    QTest::addColumn<bool>("otherAccount"); // the impostor runs as nobody, else as root
    QTest::newRow("another user's process that reported and closed") << true;
    QTest::newRow("a root process that reported and closed") << false;
}

// The shell gives no process id of an elevated updater: only a connection
// that a root process still holds is its. One whose end is closed already
// shows root as its user in the socket table whoever made it: it is closed
// unheard, and the updater's own report decides.
void TestUpdateBox::elevatedUpdaterIsALiveRootProcess()
{
    QFETCH(bool, otherAccount);
    if (::geteuid() != 0)
        QSKIP("the elevated updater runs as root");
    const QString problem =
        otherAccount ? OtherAccount::problem(OtherAccount::python()) : QString();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/wendrel", {}, true);
    // Both ends are closed before the box takes the connection.
    if (otherAccount) {
        QVERIFY(OtherAccount::sendAndClose(box.serverPort(), "^SUCCESS\n"));
    } else {
        QTcpSocket impostor;
        impostor.connectToHost(QHostAddress::LocalHost, box.serverPort());
        QVERIFY(impostor.waitForConnected(5000));
        impostor.write("^SUCCESS\n");
        QVERIFY(impostor.waitForBytesWritten(5000));
        impostor.close();
    }
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral(
            "^Update: a connection from port \\d+ is not the updater's: it is closed\\.$")));
    QTcpSocket updater;
    updater.connectToHost(QHostAddress::LocalHost, box.serverPort());
    QVERIFY(updater.waitForConnected(5000));
    QTRY_COMPARE(box.findChildren<QTcpSocket *>().size(), 1);
    updater.write("^ERROR\n");
    QVERIFY(updater.waitForBytesWritten(5000));
    QTRY_VERIFY(isFailureShown(box));
}

void TestUpdateBox::updaterThatCannotStart()
{
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/no-such-updater", {}, false);
    box.startUpdater();
    QVERIFY(isFailureShown(box));
}

void TestUpdateBox::updaterCopiedBesideTheArchive()
{
    const QString programs = m_root->filePath("programs");
    QVERIFY(writeTestFile(programs + "/" + updaterFileName(), "updater"));
    QVERIFY(QFile::setPermissions(programs + "/" + updaterFileName(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // No archive: no copy.
    QCOMPARE(copyUpdaterBeside(m_dl + "/patch.zip", programs), QString());
    QVERIFY(writeTestFile(m_dl + "/patch.zip", "zip"));
    QVERIFY(writeTestFile(m_dl + "/" + updaterFileName(), "stale"));
    const QString copy = copyUpdaterBeside(m_dl + "/../dl/patch.zip", programs);
    QCOMPARE(copy, QDir(m_dl).canonicalPath() + "/" + updaterFileName());
    QCOMPARE(readTestFile(copy), QByteArray("updater"));
    QVERIFY(QFileInfo(copy).isExecutable());
    // Nothing to copy from.
    QCOMPARE(copyUpdaterBeside(m_dl + "/patch.zip", m_root->filePath("nowhere")), QString());
}

void TestUpdateBox::resultDialog()
{
    UpdateResult missing(nullptr, m_root->filePath("no-result.txt"));
    QCOMPARE(missing.exec(), 0);
    QVERIFY(!missing.isVisible());

    QVERIFY(writeTestFile(m_root->filePath("result.txt"), "Update done \xe9t\xe9\n"));
    UpdateResult result(nullptr, m_root->filePath("result.txt"));
    QCOMPARE(result.objectName(), QStringLiteral("UpdateResult"));
    QVERIFY(result.loadResultFile());
    QCOMPARE(result.m_Text->toPlainText(), QStringLiteral("Update done \u00e9t\u00e9\n"));
    result.show();
    QSignalSpy finished(&result, &QDialog::finished);
    QTest::mouseClick(result.m_OKPushButton, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(result.result(), 1);
}

MOX_ISOLATED_TEST_MAIN(TestUpdateBox, QApplication)
#include "tst_updatebox.moc"
