// Report streams relayed to the report viewer: a runtime whose hello begins
// with "PLV" is relayed, byte for byte both ways, to the viewer stand-in that
// the manager starts, from beside this program as mox starts quillet from
// beside itself, on the listening port plus 300; a busy port moves it on, the
// viewer closing sends the runtime "CLOSE\n", KMV_PLV_PATH names another
// viewer, and a viewer that cannot start ends the report with the box.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processmemory.h"
#include "../common/waituntil.h"
#include "common/logmessage.h"
#include "connection/cbesocket.h"
#include "connection/cfescr.h"
#include "connection/connectionhost.h"
#include "connection/plvmanager.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class RelayHost : public ConnectionHost
{
public:
    int port = 6400;
    QStringList boxes;
    QStringList logs;

    int listeningPort() const override { return port; }
    void writeLog(const LogMessage &record) override { logs.append(record.text); }
    int queueMessageBox(const QString &, const QString &text, QWidget *, QMessageBox::Icon,
                        QMessageBox::StandardButtons, QMessageBox::StandardButton, QObject *,
                        int = -1) override
    {
        boxes.append(text);
        return int(boxes.size());
    }
};

class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// A port P with P and P + 1 free and kept from other tests, for the viewer,
// which binds it itself; P - 300 is positive. (Ports the system hands out
// for port 0 were sometimes taken by another test before the viewer came.)
int freePortPair()
{
    const quint16 port = freeLoopbackPorts(2);
    return port ? port : -1;
}

// Reads while the client's side runs in this thread's event loop.
QByteArray readAllUntil(QTcpSocket &socket, const QByteArray &end)
{
    QByteArray bytes;
    // Ends with what came, complete or not; the caller compares.
    (void)waitUntil(
        [&] {
            bytes += socket.readAll();
            return bytes.endsWith(end) || socket.state() != QAbstractSocket::ConnectedState;
        },
        20000);
    return bytes + socket.readAll();
}

} // namespace

class TestPLVRelay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void relayBothWaysAfterBusyPort();
    void secondReportReusesTheViewer();
    void versionQuery();
    void variableNamesTheViewer();
    void viewerCannotStart_data();
    void viewerCannotStart();
    void startAskedDuringFailingQuery_data();
    void startAskedDuringFailingQuery();
    void viewerAlwaysBusy();
    void readyLineReadByLines_data();
    void readyLineReadByLines();
    void relayWaitsForAStoppedViewer();

private:
    // Connects a runtime that sends the hello; returns once connected.
    std::unique_ptr<QTcpSocket> connectRuntime();

    RelayHost m_Host;
    Listener m_Listener;
    QTemporaryDir m_Dir;
};

void TestPLVRelay::initTestCase()
{
    ConnectionHost::install(&m_Host);
    CFEScr::install();
    QVERIFY(m_Listener.listen(QHostAddress::LocalHost, 0));
    qunsetenv("KMV_PLV_PATH");
    qputenv("QUILLET_STANDIN_RECORD", QFile::encodeName(m_Dir.filePath("record")));
}

void TestPLVRelay::cleanup()
{
    // Each case starts from a fresh manager: its port is fixed when made.
    delete PLVManager::instance();
    qunsetenv("QUILLET_STANDIN_BUSY");
    qunsetenv("QUILLET_STANDIN_READY");
    qunsetenv("KMV_PLV_PATH");
    m_Host.boxes.clear();
    m_Host.logs.clear();
}

std::unique_ptr<QTcpSocket> TestPLVRelay::connectRuntime()
{
    auto runtime = std::make_unique<QTcpSocket>();
    runtime->connectToHost(QHostAddress::LocalHost, m_Listener.serverPort());
    if (!runtime->waitForConnected(5000))
        return {};
    runtime->write("PLV 1.0 report\n");
    runtime->flush();
    return runtime;
}

void TestPLVRelay::relayBothWaysAfterBusyPort()
{
    const int viewerPort = freePortPair();
    QVERIFY(viewerPort > 0);
    m_Host.port = viewerPort - 300;
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, quint16(viewerPort)));
    QFile::remove(m_Dir.filePath("record"));

    std::unique_ptr<QTcpSocket> runtime = connectRuntime();
    QVERIFY(runtime);
    // A stream with every byte value, long enough to take several reads.
    QByteArray stream;
    for (int i = 0; i < 70000; ++i)
        stream.append(char(i % 251));
    stream.append("BYE\n");
    runtime->write(stream);

    const QByteArray back = readAllUntil(*runtime, "CLOSE\n");
    QVERIFY(back.endsWith("CLOSE\n"));
    // The viewer echoes: everything came back, then the viewer closed.
    QCOMPARE(back.left(back.size() - 6), stream);
    QFile record(m_Dir.filePath("record"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll(), stream);
    // The busy port was skipped once.
    QCOMPARE(PLVManager::instance()->port(), viewerPort + 1);
    QVERIFY(m_Host.logs.contains(
        QStringLiteral("Start quillet executable... : %1 --listen %2 "
                       "--silent --language %3")
            .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/./quillet"))
            .arg(viewerPort)
            .arg(m_Host.language())));
    QVERIFY(m_Host.boxes.isEmpty());
    // The report connection goes once both sides are done.
    QTRY_COMPARE(runtime->state(), QAbstractSocket::UnconnectedState);
}

void TestPLVRelay::secondReportReusesTheViewer()
{
    const int viewerPort = freePortPair();
    QVERIFY(viewerPort > 0);
    m_Host.port = viewerPort - 300;
    PLVManager *manager = PLVManager::instance();
    QSignalSpy started(manager, &PLVManager::PLVStarted);
    for (int report = 0; report < 2; ++report) {
        std::unique_ptr<QTcpSocket> runtime = connectRuntime();
        QVERIFY(runtime);
        const QByteArray text = "report " + QByteArray::number(report) + "\nBYE\n";
        runtime->write(text);
        QCOMPARE(readAllUntil(*runtime, "CLOSE\n"), text + "CLOSE\n");
    }
    // One process served both.
    QCOMPARE(manager->processState(), QProcess::Running);
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(0).at(0).toInt(), viewerPort);
    QCOMPARE(m_Host.logs.count(QStringLiteral("Viewer is now ready (STD OUT...)")), 1);
}

void TestPLVRelay::versionQuery()
{
    PLVManager *manager = PLVManager::instance();
    QSignalSpy version(manager, &PLVManager::versionChanged);
    manager->queryVersion();
    QTRY_COMPARE(version.size(), 1);
    QCOMPARE(version.at(0).at(0).toString(), QStringLiteral("quillet stand-in 9.87\n"));
    QTRY_COMPARE_WITH_TIMEOUT(manager->processState(), QProcess::NotRunning, 10000);
    // Known now: no second start.
    manager->queryVersion();
    QCOMPARE(version.size(), 2);
    QCOMPARE(manager->processState(), QProcess::NotRunning);
}

void TestPLVRelay::variableNamesTheViewer()
{
    // Another viewer, here the stand-in under another name.
    const QString other = m_Dir.filePath(QStringLiteral("other viewer"));
    QFile::remove(other);
    QVERIFY(QFile::copy(QStringLiteral(QUILLET_STANDIN), other));
    qputenv("KMV_PLV_PATH", QFile::encodeName(other));
    PLVManager *manager = PLVManager::instance();
    QSignalSpy version(manager, &PLVManager::versionChanged);
    manager->queryVersion();
    QTRY_COMPARE(version.size(), 1);
    QVERIFY(m_Host.logs.contains(
        QStringLiteral("Start quillet executable... : %1 --version").arg(other)));
    QTRY_COMPARE_WITH_TIMEOUT(manager->processState(), QProcess::NotRunning, 10000);

    // An empty variable counts as none.
    delete manager;
    qputenv("KMV_PLV_PATH", "");
    manager = PLVManager::instance();
    QSignalSpy beside(manager, &PLVManager::versionChanged);
    manager->queryVersion();
    QTRY_COMPARE(beside.size(), 1);
    QVERIFY(m_Host.logs.contains(
        QStringLiteral("Start quillet executable... : %1 --version")
            .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/./quillet"))));
    QTRY_COMPARE_WITH_TIMEOUT(manager->processState(), QProcess::NotRunning, 10000);
}

void TestPLVRelay::viewerCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("no-such-viewer");
    QTest::newRow("not executable") << QStringLiteral("viewer.txt");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestPLVRelay::viewerCannotStart()
{
    QFETCH(QString, program);
    QFile text(m_Dir.filePath(QStringLiteral("viewer.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("#!/bin/sh\necho 'INFO: listening'\n");
    text.close();
    QVERIFY(QDir(m_Dir.path()).mkpath(QStringLiteral("folder")));
    qputenv("KMV_PLV_PATH", QFile::encodeName(m_Dir.filePath(program)));

    std::unique_ptr<QTcpSocket> runtime = connectRuntime();
    QVERIFY(runtime);
    runtime->write("data\n");
    QTRY_COMPARE(m_Host.boxes.size(), 1);
    QVERIFY(m_Host.boxes.first().startsWith(
        QStringLiteral("A report has been initiated but the report viewer application is not "
                       "available.\nError returned by the system:\n")));
    // The report connection ends and closes the runtime's socket.
    QTRY_COMPARE_WITH_TIMEOUT(runtime->state(), QAbstractSocket::UnconnectedState, 10000);
    QVERIFY(m_Host.logs.contains(QStringLiteral("Viewer failed to start, abort...")));
    QCOMPARE(m_Host.boxes.size(), 1);
}

void TestPLVRelay::startAskedDuringFailingQuery_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("no-such-viewer");
    QTest::newRow("not executable") << QStringLiteral("viewer.txt");
}

// A report comes while the version query at start-up is still starting; that
// query cannot start either, and the report still ends with the box.
void TestPLVRelay::startAskedDuringFailingQuery()
{
    QFETCH(QString, program);
    QFile text(m_Dir.filePath(QStringLiteral("viewer.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("#!/bin/sh\necho 'INFO: listening'\n");
    text.close();
    qputenv("KMV_PLV_PATH", QFile::encodeName(m_Dir.filePath(program)));
    PLVManager *manager = PLVManager::instance();
    QSignalSpy failed(manager, &PLVManager::PLVFailsToStart);
    manager->queryVersion();
    manager->startPLV();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(m_Host.boxes.size(), 1);
    QVERIFY(m_Host.boxes.first().startsWith(
        QStringLiteral("A report has been initiated but the report viewer application is not "
                       "available.\nError returned by the system:\n")));
    QTRY_COMPARE(manager->processState(), QProcess::NotRunning);
}

void TestPLVRelay::viewerAlwaysBusy()
{
    // The last ports below 65536: the search stops at 65535, not after 100 tries.
    m_Host.port = 65530 - 300;
    qputenv("QUILLET_STANDIN_BUSY", "1");
    PLVManager *manager = PLVManager::instance();
    QSignalSpy failed(manager, &PLVManager::PLVFailsToStart);
    std::unique_ptr<QTcpSocket> runtime = connectRuntime();
    QVERIFY(runtime);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
    QCOMPARE(manager->port(), 65535);
    QCOMPARE(m_Host.boxes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(runtime->state(), QAbstractSocket::UnconnectedState, 10000);

    // From a low port the tries end after 100.
    delete manager;
    m_Host.port = 2000;
    manager = PLVManager::instance();
    QSignalSpy failedAgain(manager, &PLVManager::PLVFailsToStart);
    manager->startPLV();
    QTRY_COMPARE_WITH_TIMEOUT(failedAgain.size(), 1, 60000);
    QCOMPARE(manager->port(), 2300 + PLVManager::MaxPortRetries);
}

void TestPLVRelay::readyLineReadByLines_data()
{
    QTest::addColumn<QByteArray>("output"); // pieces written apart, between "|"
    QTest::addColumn<QByteArray>("readyAfter");
    QTest::newRow("after other lines in one write")
        << QByteArray("INFO: loading fonts\nINFO: language en\nINFO: listening\n")
        << QByteArray("INFO: listening");
    QTest::newRow("cut between two writes")
        << QByteArray("INFO: list|ening on port 6700\n") << QByteArray("ening on port");
    QTest::newRow("letter case ignored, after a line without its end")
        << QByteArray("starting|...\ninfo: LISTENING\n") << QByteArray("info: LISTENING");
    QTest::newRow("not at a line's start")
        << QByteArray("note: INFO: listening\n|INFO: listening on port 1\n")
        << QByteArray("on port 1");
}

// The viewer is ready at the line that begins with "INFO: listening", however
// its output is cut into reads.
void TestPLVRelay::readyLineReadByLines()
{
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, readyAfter);
    qputenv("QUILLET_STANDIN_READY", output);
    m_Host.port = freePortPair() - 300;
    PLVManager *manager = PLVManager::instance();
    QSignalSpy started(manager, &PLVManager::PLVStarted);
    manager->startPLV();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 20000);
    QCOMPARE(started.first().first().toInt(), m_Host.port + 300);
    // Not before the output that holds the line's start had come.
    const qsizetype ready = m_Host.logs.indexOf(QStringLiteral("Viewer is now ready (STD OUT...)"));
    qsizetype seen = -1;
    for (qsizetype i = 0; i < m_Host.logs.size() && seen < 0; ++i)
        if (m_Host.logs.at(i).startsWith(QLatin1String("Report Viewer STDOUT:")) &&
            m_Host.logs.at(i).contains(QString::fromUtf8(readyAfter)))
            seen = i;
    QVERIFY(seen >= 0);
    QVERIFY2(ready > seen, qPrintable(m_Host.logs.join(QLatin1Char('\n'))));
    QCOMPARE(m_Host.logs.count(QStringLiteral("Viewer is now ready (STD OUT...)")), 1);
}

// A viewer that reads nothing for a while: the relay takes no more of the
// runtime than a little above what the sockets and the system hold, keeps
// little itself, and once the viewer reads again everything arrives, in
// order, and its echo comes back.
void TestPLVRelay::relayWaitsForAStoppedViewer()
{
    m_Host.port = freePortPair() - 300;
    QFile::remove(m_Dir.filePath("record"));
    PLVManager *manager = PLVManager::instance();
    QSignalSpy started(manager, &PLVManager::PLVStarted);
    manager->startPLV();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 20000);
    const QList<qint64> viewers =
        childrenNamed(QCoreApplication::applicationPid(), QStringLiteral("quillet"), "--listen");
    QCOMPARE(viewers.size(), 1);
    const auto viewer = pid_t(viewers.first());
    QCOMPARE(::kill(viewer, SIGSTOP), 0);
    const qint64 base = processMemory(QCoreApplication::applicationPid());

    // The runtime writes and reads the echo from a thread of its own.
    constexpr qint64 total = 192 * 1024 * 1024;
    const auto pattern = [](qint64 i) {
        return char('a' + i % 23);
    };
    std::atomic<qint64> sent{0};
    std::atomic<qint64> received{0};
    std::atomic<bool> intact{true};
    std::atomic<bool> stop{false};
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_Listener.serverPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    std::thread runtime([&] {
        QByteArray pending = "PLV 1.0 report\n";
        qint64 queued = 0;
        while (!stop && received < total) {
            if (pending.isEmpty() && queued < total) {
                pending.resize(qMin<qint64>(64 * 1024, total - queued));
                for (qsizetype i = 0; i < pending.size(); ++i)
                    pending[i] = pattern(queued + i);
                queued += pending.size();
            }
            pollfd p{fd, short(POLLIN | (pending.isEmpty() ? 0 : POLLOUT)), 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if (p.revents & POLLIN) {
                char buffer[65536];
                const ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n == 0)
                    break;
                for (ssize_t i = 0; i < n && intact; ++i)
                    intact = buffer[i] == pattern(received + i);
                if (n > 0)
                    received += n;
            }
            if ((p.revents & POLLOUT) && !pending.isEmpty()) {
                const ssize_t n = ::send(fd, pending.constData(), size_t(pending.size()),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    pending.remove(0, n);
                    // The hello, queued before the stream, is not counted.
                    sent = queued - pending.size();
                }
            }
        }
    });

    // Held back: what the runtime could send stops growing.
    qint64 last = -1;
    QElapsedTimer still;
    still.start();
    const bool stalled = waitUntil(
        [&] {
            if (sent != last) {
                last = sent;
                still.restart();
            }
            return still.elapsed() > 1000 || sent >= total ||
                   processMemory(QCoreApplication::applicationPid()) >
                       base + memoryBound(256 * 1024 * 1024);
        },
        120000);
    const qint64 taken = sent;
    const qint64 held = processMemory(QCoreApplication::applicationPid()) - base;
    ::kill(viewer, SIGCONT);
    const bool echoed = waitUntil([&] { return received >= total; }, 120000);
    stop = true;
    runtime.join();
    ::close(fd);
    QVERIFY(stalled);
    QVERIFY2(taken < 32 * 1024 * 1024, qPrintable(QString::number(taken)));
    QVERIFY2(held < memoryBound(48 * 1024 * 1024), qPrintable(QString::number(held)));
    QVERIFY(echoed);
    QVERIFY(intact);
    // The viewer got it all, in order.
    QFile record(m_Dir.filePath("record"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.size(), total);
    for (qint64 at = 0; at < total;) {
        const QByteArray block = record.read(1024 * 1024);
        QVERIFY(!block.isEmpty());
        for (qsizetype i = 0; i < block.size(); ++i)
            if (block.at(i) != pattern(at + i))
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(at + i)));
        at += block.size();
    }
}

MOX_TEST_GUILESS_MAIN(TestPLVRelay)
#include "tst_plvrelay.moc"
