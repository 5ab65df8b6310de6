// The update dialog against the real updater on a temporary installation,
// with the updater tests' stand-in as the client that is started again; the
// report channel fed by hand for its bad cases; the result dialog.
#include "../common/isolatedhome.h"
#include "../wendrel/treehelpers.h"
#include "exe-monitor/updatebox.h"
#include "platform/elevation.h"

#include <QApplication>
#include <QTcpSocket>
#include <QTemporaryDir>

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
    void updaterThatCannotStart();
    void updaterCopiedBesideTheArchive();
    void resultDialog();

private:
    QStringList recordedArguments() const;

    QScopedPointer<QTemporaryDir> m_root;
    QString m_install, m_dl, m_record;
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
}

void TestUpdateBox::cleanup()
{
    ElevationService::install(nullptr);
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
    QTRY_COMPARE_WITH_TIMEOUT(box->windowTitle(),
                              QStringLiteral("Ostrand Desktop Client - Update succeeded !"), 30000);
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
    QTRY_VERIFY_WITH_TIMEOUT(isFailureShown(box), 30000);
    QVERIFY(!QFileInfo::exists(m_record));

    QTest::mouseClick(box.m_ConfirmButton, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(box.result(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_record), 10000);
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
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/wendrel", {}, false);
    QTcpSocket updater;
    updater.connectToHost(QHostAddress::LocalHost, box.serverPort());
    QVERIFY(updater.waitForConnected(5000));
    QTRY_COMPARE(box.findChildren<QTcpSocket *>().size(), 1);
    QTcpSocket *peer = box.findChildren<QTcpSocket *>().first();
    QSignalSpy reads(peer, &QTcpSocket::readyRead);

    // A marker in lower case is only log text.
    updater.write("^success ^error\n");
    QVERIFY(updater.waitForBytesWritten(5000));
    QTRY_VERIFY(reads.size() >= 1 && peer->bytesAvailable() == 0);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));

    updater.write(first);
    QVERIFY(updater.waitForBytesWritten(5000));
    QTRY_VERIFY(reads.size() >= 2 && peer->bytesAvailable() == 0);
    QCOMPARE(box.windowTitle(), QStringLiteral("Ostrand Desktop Client - Update in progress..."));

    updater.write(second);
    QVERIFY(updater.waitForBytesWritten(5000));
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
    UpdateBox box(m_dl + "/patch.zip", m_dl + "/wendrel", {}, false);
    QTcpSocket updater;
    updater.connectToHost(QHostAddress::LocalHost, box.serverPort());
    QVERIFY(updater.waitForConnected(5000));
    updater.write("INFO starting\n");
    QVERIFY(updater.waitForBytesWritten(5000));
    updater.disconnectFromHost();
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
