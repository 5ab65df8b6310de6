// The programs as built and as installed (cmake --install into a temporary
// prefix): mox, started from its folder with no variable naming the viewer,
// relays a report stream to the quillet beside it, whose window shows the
// report's title with its "&"; without a usable viewer beside it the report
// ends with the box that says so.
#include "../../common/isolatedhome.h"
#include "../../common/loopbackports.h"
#include "../../common/testprocess.h"
#include "../../common/waituntil.h"
#include "xdotoolwindows.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installation();
    void relay_data();
    void relay();
    void terminalProgram_data();
    void terminalProgram();
    void viewerUnusable_data();
    void viewerUnusable();

private:
    QString installedBin() const { return m_Prefix.filePath(QStringLiteral("bin")); }

    QTemporaryDir m_Prefix;
};

namespace {

// For mox, which binds it itself (tests/common/loopbackports.h).
int freePort()
{
    const quint16 port = freeLoopbackPort();
    return port ? port : -1;
}

QString windowProgram(const QString &window)
{
    QProcess pid;
    pid.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window});
    if (!pid.waitForFinished(10000))
        return {};
    const QString number = QString::fromLatin1(pid.readAllStandardOutput()).trimmed();
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(number)).symLinkTarget();
}

// A fresh instance on the port that accepts local runtimes without a
// question, with no variable naming another viewer.
class Mox
{
public:
    explicit Mox(const QString &program, const QStringList &more = {},
                 const QProcessEnvironment &added = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KMV_PLV_PATH"));
        env.insert(added);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        port = freePort();
        process.start(program, QStringList{QStringLiteral("-n"), QStringLiteral("-A"),
                                           QStringLiteral("0"), QStringLiteral("-p"),
                                           QString::number(port), QStringLiteral("-q")} +
                                   more);
    }

    // A report engine's connection: the hello, then the stream.
    bool sendReport(QTcpSocket &runtime, const QByteArray &stream)
    {
        if (!waitUntil(
                [&] {
                    runtime.connectToHost(QHostAddress::LocalHost, quint16(port));
                    if (runtime.waitForConnected(200))
                        return true;
                    runtime.abort();
                    return process.state() == QProcess::NotRunning;
                },
                60000) ||
            runtime.state() != QAbstractSocket::ConnectedState)
            return false;
        runtime.write("PLV 1.0 report\n" + stream);
        return runtime.waitForBytesWritten(10000) || runtime.bytesToWrite() == 0;
    }

    TestProcess process;
    int port = -1;
};

QByteArray reportTitled(const QByteArray &title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">\n"
           "<defs><Description title=\"" +
           title +
           "\"/></defs>\n<pageSet>\n"
           "<page><g id=\"a\"><rect width=\"300\" height=\"100\"/></g></page>\n"
           "<page><g id=\"b\"><rect width=\"100\" height=\"300\"/></g></page>\n"
           "</pageSet>\n</svg>\n";
}

} // namespace

void TestProgramLayout::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (scripts/install-deps.sh installs it)");
    QVERIFY(m_Prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_PROGRAM),
                  {QStringLiteral("--install"), QStringLiteral(MOX_BUILD_DIR),
                   QStringLiteral("--prefix"), m_Prefix.path()});
    QVERIFY(install.waitForFinished(300000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

// The programs and libraries side by side in bin/, the catalogues in etc/,
// as in the build folder.
void TestProgramLayout::installation()
{
    const QDir built = QFileInfo(QStringLiteral(MOX_PROGRAM)).dir();
    for (const char *name : {"mox", "quillet", "crondle", "wendrel", "tovik", "trltty",
                             "libplarn.so", "libsorvex.so", "libdabrel.so"}) {
        const QString file = QString::fromLatin1(name);
        QVERIFY2(QFileInfo(installedBin() + QLatin1Char('/') + file).isFile(), name);
        QVERIFY2(QFileInfo(built.filePath(file)).isFile(), name);
    }
    for (const char *name : {"mox", "quillet", "crondle", "wendrel", "tovik", "trltty"})
        QVERIFY2(QFileInfo(installedBin() + QLatin1Char('/') + QLatin1String(name)).isExecutable(),
                 name);
    QDir etc(built.filePath(QStringLiteral("../etc")));
    const QStringList catalogues = etc.entryList({QStringLiteral("*.qm")}, QDir::Files);
    QVERIFY(catalogues.contains(QStringLiteral("plv_de.qm")));
    QCOMPARE(QDir(m_Prefix.filePath(QStringLiteral("etc")))
                 .entryList({QStringLiteral("*.qm")}, QDir::Files),
             catalogues);

    // The installed viewer runs on the library beside it.
    QProcess version;
    version.start(installedBin() + QStringLiteral("/quillet"), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(30000));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().startsWith("quillet 5.01.01 build-202504081202\n"));
}

void TestProgramLayout::relay_data()
{
    QTest::addColumn<QString>("mox");
    QTest::addColumn<QString>("quillet");
    QTest::newRow("build folder") << QStringLiteral(MOX_PROGRAM) << QStringLiteral(QUILLET_PROGRAM);
    QTest::newRow("installation") << installedBin() + QStringLiteral("/mox")
                                  << installedBin() + QStringLiteral("/quillet");
}

void TestProgramLayout::relay()
{
    QFETCH(QString, mox);
    QFETCH(QString, quillet);

    Mox program(mox);
    QVERIFY(program.process.waitForStarted(30000));
    QTcpSocket runtime;
    QVERIFY(program.sendReport(runtime, reportTitled("Sales by region &amp; quarter")));

    // The viewer shows itself with the report's first page and names it.
    const QString title = QStringLiteral("Sales by region & quarter - Ostrand Report Viewer");
    QStringList windows;
    QVERIFY(waitUntil(
        [&] {
            windows = windowsNamed(title);
            return !windows.isEmpty() || program.process.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(windows.size(), 1);
    // The quillet beside this mox, not another.
    QCOMPARE(windowProgram(windows.first()), QFileInfo(quillet).canonicalFilePath());

    // mox takes its viewer with it when it ends.
    program.process.terminate();
    QVERIFY(program.process.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(title).isEmpty(), 30000);
}

void TestProgramLayout::terminalProgram_data()
{
    QTest::addColumn<QString>("mox");
    QTest::newRow("build folder") << QStringLiteral(MOX_PROGRAM);
    QTest::newRow("installation") << installedBin() + QStringLiteral("/mox");
}

// A terminal connection started from the command line runs the terminal
// program beside mox (the host is there for it to reach).
void TestProgramLayout::terminalProgram()
{
    QFETCH(QString, mox);
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir records;
    QVERIFY(records.isValid());
    QProcessEnvironment added;
    added.insert(QStringLiteral("TRLTTY_STANDIN_RECORD"), records.filePath(QStringLiteral("%p")));
    Mox program(mox,
                {QStringLiteral("-C"), QStringLiteral("menu"), QStringLiteral("-H"),
                 QStringLiteral("127.0.0.1"), QStringLiteral("--terminalPort"),
                 QString::number(host.serverPort()), QStringLiteral("-T"), QStringLiteral("TELNET"),
                 QStringLiteral("-U"), QStringLiteral("tester"), QStringLiteral("-P"),
                 QStringLiteral("secret")},
                added);
    QVERIFY(program.process.waitForStarted(30000));

    // The terminal program records itself under its process id.
    QString pid;
    QVERIFY(QTest::qWaitFor(
        [&] {
            pid = QDir(records.path()).entryList(QDir::Files).value(0);
            return !pid.isEmpty() || program.process.state() == QProcess::NotRunning;
        },
        60000));
    QVERIFY2(!pid.isEmpty(), "no terminal program ran");
    QCOMPARE(
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
        QFileInfo(QFileInfo(mox).dir().filePath(QStringLiteral("trltty"))).canonicalFilePath());
    program.process.terminate();
    QVERIFY(program.process.waitForFinished(30000));
    host.close();
}

void TestProgramLayout::viewerUnusable_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("not executable") << false;
    QTest::newRow("missing") << true;
}

// Done on the installation, which is this test's own.
void TestProgramLayout::viewerUnusable()
{
    QFETCH(bool, remove);
    const QString viewer = installedBin() + QStringLiteral("/quillet");
    if (remove)
        QVERIFY(QFile::remove(viewer));
    else
        QVERIFY(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner));

    Mox program(installedBin() + QStringLiteral("/mox"));
    QVERIFY(program.process.waitForStarted(30000));
    QTcpSocket runtime;
    QVERIFY(program.sendReport(runtime, reportTitled("Never shown")));
    // The report ends at once, and the box says why.
    QVERIFY(runtime.state() == QAbstractSocket::UnconnectedState ||
            runtime.waitForDisconnected(30000));
    QStringList boxes;
    QVERIFY(waitUntil(
        [&] {
            boxes = windowsNamed(QStringLiteral("Report"));
            return !boxes.isEmpty() || program.process.state() == QProcess::NotRunning;
        },
        60000));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(program.process.state(), QProcess::Running);
    QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                               boxes.first(), QStringLiteral("key"),
                               QStringLiteral("--clearmodifiers"), QStringLiteral("Return")}) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(QStringLiteral("Report")).isEmpty(), 30000);
    QCOMPARE(program.process.state(), QProcess::Running);
}

MOX_ISOLATED_TEST_MAIN(TestProgramLayout, QCoreApplication)
#include "tst_programlayout.moc"
