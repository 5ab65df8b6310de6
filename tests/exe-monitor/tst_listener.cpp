// The Monitor's listener on real loopback sockets: listening modes, the port
// fall-back and strict mode, rebinding, what an accepted socket becomes, the
// listening socket kept out of child processes, and the port helpers.
#include "../common/isolatedhome.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/ftcpserver.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "runtimepeer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <memory>

class TestListener : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void modeNames_data();
    void modeNames();
    void noneListensOnNothing();
    void takenPortFallsBack();
    void strictModeFailsOnATakenPort();
    void lastPortIsNotExceeded();
    void portAnOrdinaryUserMayNotBindMovesOn();
    void probeListensNowhere_data();
    void probeListensNowhere();
    void portOfAnEndedListenerIsFree();
    void rebindKeepsOrChangesTheSocket();
    void acceptedSocketBecomesAConnection();
    void childProcessDoesNotInheritTheSocket();
    void idleInAutoModeArmsTheReturnToLoopback();
    void defaultPorts_data();
    void defaultPorts();
    void hostPortKeys();
};

namespace {

std::atomic<bool> countListens{false};
std::atomic<int> listenCalls{0};

} // namespace

// The C library's listen, counted while a test asks.
extern "C" int listen(int descriptor, int backlog)
{
    using Listen = int (*)(int, int);
    static const auto real = reinterpret_cast<Listen>(::dlsym(RTLD_NEXT, "listen"));
    if (countListens)
        ++listenCalls;
    return real(descriptor, backlog);
}

namespace {

// A port on 127.0.0.1 held by another "program" for the test's duration.
struct TakenPort
{
    QTcpServer server;
    int port = 0;
    explicit TakenPort(quint16 wanted = 0)
    {
        if (server.listen(QHostAddress::LocalHost, wanted))
            port = server.serverPort();
    }
};

// "socket:[inode]" of an open descriptor.
QString socketInode(qintptr descriptor)
{
    char target[256] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
    return size > 0 ? QString::fromLatin1(target, size) : QString();
}

} // namespace

void TestListener::init()
{
    Monitor::instance().setListeningMode(QStringLiteral("auto"));
}

void TestListener::modeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << "none" << 0;
    QTest::newRow("Any") << "Any" << 1;
    QTest::newRow("auto") << "auto" << 3;
    QTest::newRow("local") << "local" << 2;
    QTest::newRow("LOCAL") << "LOCAL" << 2;
    QTest::newRow("any before local") << "localANYwhere" << 1;
    QTest::newRow("empty") << "" << 3;
    QTest::newRow("unknown") << "everything" << 3;
}

void TestListener::modeNames()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    Monitor &monitor = Monitor::instance();
    monitor.setListeningMode(QStringLiteral("none"));
    // Nothing listens: only the mode changes.
    QVERIFY(!monitor.setListeningMode(name));
    QCOMPARE(monitor.listeningMode(), mode);
}

void TestListener::noneListensOnNothing()
{
    Monitor &monitor = Monitor::instance();
    TakenPort free;
    const int port = free.port;
    free.server.close();
    QVERIFY(monitor.startListening(port, false, false));
    QVERIFY(monitor.server().isListening());
    // Switching to NONE closes the listener.
    QVERIFY(monitor.setListeningMode(QStringLiteral("none")));
    QCOMPARE(monitor.port(), -1);
    QVERIFY(!monitor.server().isListening());
    QVERIFY(monitor.startListening(port, true, true));
    QCOMPARE(monitor.port(), -1);
}

void TestListener::takenPortFallsBack()
{
    TakenPort taken;
    QVERIFY(taken.port > 0);
    Monitor &monitor = Monitor::instance();
    QVERIFY(monitor.startListening(taken.port, false, false));
    QVERIFY(monitor.port() > taken.port);
    QCOMPARE(monitor.server().serverPort(), quint16(monitor.port()));
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(monitor.port()));
    QVERIFY(client.waitForConnected(5000));
}

void TestListener::strictModeFailsOnATakenPort()
{
    TakenPort taken;
    QVERIFY(taken.port > 0);
    Monitor &monitor = Monitor::instance();
    QVERIFY(!monitor.startListening(taken.port, false, true));
    QCOMPARE(monitor.port(), -1);
    QVERIFY(!monitor.server().isListening());
}

void TestListener::lastPortIsNotExceeded()
{
    TakenPort taken(65534);
    if (taken.port != 65534)
        QSKIP("port 65534 is in use here");
    Monitor &monitor = Monitor::instance();
    QVERIFY(!monitor.startListening(65534, false, false));
    QCOMPARE(monitor.port(), -1);
}

// A port below those an ordinary user may bind fails with another error
// than a taken port: the listener moves on all the same.
void TestListener::portAnOrdinaryUserMayNotBindMovesOn()
{
    if (geteuid() == 0)
        QSKIP("Needs an ordinary user: root may bind every port.");
    QFile limit(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    const int firstFree =
        limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 1024;
    if (firstFree < 2)
        QSKIP("Every port may be bound here.");
    Monitor &monitor = Monitor::instance();
    QVERIFY(monitor.startListening(firstFree - 1, false, false));
    QVERIFY(monitor.port() >= firstFree);
    QVERIFY(monitor.server().isListening());
    // Strict: no second port is tried.
    QVERIFY(!monitor.startListening(firstFree - 1, false, true));
    QCOMPARE(monitor.port(), -1);
}

void TestListener::probeListensNowhere_data()
{
    QTest::addColumn<bool>("taken"); // the port is taken for IPv6 only, strict
    QTest::addColumn<int>("listens");
    QTest::newRow("free port") << false << 1;
    QTest::newRow("dual-stack address taken, strict") << true << 0;
}

// Only the listener listens. The probe binds each address without listening:
// a runtime that connects while the port is probed is refused, never taken
// by a listener closed again at once (its connection dropped).
void TestListener::probeListensNowhere()
{
    QFETCH(bool, taken);
    QFETCH(int, listens);
    QTcpServer other;
    if (!other.listen(taken ? QHostAddress::AnyIPv6 : QHostAddress::LocalHost, 0))
        QSKIP("no IPv6 here");
    const auto port = other.serverPort();
    if (!taken)
        other.close();
    Monitor &monitor = Monitor::instance();
    listenCalls = 0;
    countListens = true;
    const bool listening = monitor.startListening(port, false, taken);
    countListens = false;
    QCOMPARE(listening, !taken);
    QCOMPARE(listenCalls.load(), listens);
}

// A listener that served connections and ended leaves them waiting out
// their close on its port for a minute: a listener started there again, as
// a restarted mox is, still gets that very port.
void TestListener::portOfAnEndedListenerIsFree()
{
    Monitor &monitor = Monitor::instance();
    TakenPort earlier;
    QVERIFY(earlier.port != 0);
    const quint16 port = quint16(earlier.port);
    QTcpSocket runtime;
    runtime.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(runtime.waitForConnected(5000));
    QVERIFY(earlier.server.waitForNewConnection(5000));
    // The listener's side closes first, so its end of the connection waits.
    std::unique_ptr<QTcpSocket> served(earlier.server.nextPendingConnection());
    served->setParent(nullptr);
    served->close();
    QVERIFY(runtime.state() == QAbstractSocket::UnconnectedState ||
            runtime.waitForDisconnected(5000));
    runtime.close();
    earlier.server.close();

    QVERIFY(monitor.startListening(port, false, true));
    QCOMPARE(monitor.port(), int(port));
}

void TestListener::rebindKeepsOrChangesTheSocket()
{
    Monitor &monitor = Monitor::instance();
    TakenPort free;
    const int port = free.port;
    free.server.close();
    QVERIFY(monitor.startListening(port, false, false));
    const qintptr descriptor = monitor.server().socketDescriptor();
    const QString inode = socketInode(descriptor);

    // Same port, same address kind: the very same socket.
    QVERIFY(monitor.startListening(monitor.port(), false, false));
    QCOMPARE(socketInode(monitor.server().socketDescriptor()), inode);

    // AUTO mode asked for the any-address (a terminal calls back): rebound.
    const int bound = monitor.port();
    QVERIFY(monitor.startListening(bound, true, false));
    QCOMPARE(monitor.port(), bound);
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::AnyIPv4));
    QVERIFY(socketInode(monitor.server().socketDescriptor()) != inode);

    // The ANY mode rebinds at once; the loopback mode goes back.
    QVERIFY(monitor.setListeningMode(QStringLiteral("local")));
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(monitor.setListeningMode(QStringLiteral("any")));
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::AnyIPv4));
    QCOMPARE(monitor.port(), bound);
}

void TestListener::acceptedSocketBecomesAConnection()
{
    CFEAui::install();
    MonitorConnectionHost host;
    Monitor &monitor = Monitor::instance();
    TakenPort free;
    const int port = free.port;
    free.server.close();
    QVERIFY(monitor.startListening(port, false, false));

    RuntimePeer::Options options;
    options.port = quint16(monitor.port());
    options.frontEndId = frontEndId();
    RuntimePeer peer(options);
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    QVERIFY(handshake.wait(30000));
    QVERIFY(handshake.first().first().toBool());
    const QByteArray answer = peer.received().value(0).data;
    QVERIFY2(answer.contains(QByteArray("{port \"") + QByteArray::number(monitor.port()) + "\"}"),
             answer.constData());
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);

    peer.send("meta Stop\n");
    QVERIFY(finished.wait(10000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 0);
}

void TestListener::childProcessDoesNotInheritTheSocket()
{
    Monitor &monitor = Monitor::instance();
    TakenPort free;
    const int port = free.port;
    free.server.close();
    QVERIFY(monitor.startListening(port, false, false));
    const QString inode = socketInode(monitor.server().socketDescriptor());
    QVERIFY(inode.startsWith(QLatin1String("socket:")));

    QProcess child;
    child.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("for f in /proc/$$/fd/*; do readlink \"$f\"; done")});
    QVERIFY(child.waitForFinished(10000));
    const QString open = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY(open.contains(QLatin1String("/proc/")) || open.contains(QLatin1String("pipe:")));
    QVERIFY2(!open.contains(inode), qPrintable(open));
}

void TestListener::idleInAutoModeArmsTheReturnToLoopback()
{
    Monitor &monitor = Monitor::instance();
    TakenPort free;
    const int port = free.port;
    free.server.close();
    QVERIFY(monitor.startListening(port, false, false));
    monitor.checkIdle();
    QVERIFY(!monitor.listenTimerActive());

    QVERIFY(monitor.startListening(monitor.port(), true, false));
    monitor.checkIdle();
    QVERIFY(monitor.listenTimerActive());
    // A new application stops the return.
    monitor.addApplication({});
    QVERIFY(!monitor.listenTimerActive());
    monitor.removeConnection(0);
    QCOMPARE(monitor.connections().rowCount(), 0);
}

void TestListener::defaultPorts_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("port");
    QTest::newRow("https") << "https" << 443;
    QTest::newRow("HTTP") << "HTTP" << 80;
    QTest::newRow("wss") << "wss" << 6400;
    QTest::newRow("sftp") << "sftp" << 22;
    QTest::newRow("ftps") << "ftps" << 21;
    QTest::newRow("empty") << "" << 6400;
}

void TestListener::defaultPorts()
{
    QFETCH(QString, scheme);
    QFETCH(int, port);
    QCOMPARE(defaultPortForScheme(scheme), port);
}

void TestListener::hostPortKeys()
{
    QCOMPARE(hostPortKey(QUrl(QStringLiteral("http://example.org/app"))),
             QStringLiteral("example.org:80"));
    QCOMPARE(hostPortKey(QUrl(QStringLiteral("https://example.org:8443/"))),
             QStringLiteral("example.org:8443"));
    QCOMPARE(hostPortKey(QUrl(QStringLiteral("ftp://user@files.example"))),
             QStringLiteral("files.example:21"));
}

MOX_ISOLATED_TEST_MAIN(TestListener, QApplication)

#include "tst_listener.moc"
