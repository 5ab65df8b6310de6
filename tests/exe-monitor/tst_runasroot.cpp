// The real program started as root, as in a container or a root login,
// without the browser engine's sandbox switch: lines that are no hello and a
// runtime of the web client's rendering leave it running, and the next
// runtime is answered.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"
#include "runtimepeer.h"
#include "runtimescript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
                        "{runtimeStatus \"interactive\"}} {"
                        "{Window 1 {{name \"stock\"}{text \"Stock\"}} {}}}}}\n";

qsizetype indexOf(const RuntimePeer &peer, const QByteArray &start)
{
    for (qsizetype i = 0; i < peer.received().size(); ++i)
        if (peer.received().at(i).data.startsWith(start))
            return i;
    return -1;
}

} // namespace

class TestRunAsRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void staysUp_data();
    void staysUp();

private:
    QString errors();
    // A runtime below 4.00 is answered with "meta Client".
    bool nextRuntimeAnswered();

    TestProcess m_mox;
    quint16 m_port = 0;
    QString m_errors;
    QTemporaryDir m_wpk;
};

void TestRunAsRoot::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("The browser engine refuses only root; this test does not run as root here");
    QVERIFY(m_wpk.isValid());
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), m_wpk.filePath(name)));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As a root login starts it: the test suite's own switch is not there.
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_mox.setProcessEnvironment(environment);
    m_port = freeLoopbackPort();
    QVERIFY(m_port > 0);
    // A fresh instance that accepts local runtimes without a question.
    m_mox.start(QStringLiteral(MOX_PROGRAM),
                {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
                 QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-q")});
    QVERIFY(m_mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(m_port) || m_mox.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(m_mox.state() == QProcess::Running, qPrintable(errors()));
}

void TestRunAsRoot::cleanupTestCase()
{
    if (m_mox.state() == QProcess::NotRunning)
        return;
    m_mox.terminate();
    QVERIFY(m_mox.waitForFinished(30000));
    QCOMPARE(m_mox.exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_mox.exitCode() == 0, qPrintable(errors()));
}

QString TestRunAsRoot::errors()
{
    m_errors += QString::fromLocal8Bit(m_mox.readAllStandardError());
    return m_errors;
}

bool TestRunAsRoot::nextRuntimeAnswered()
{
    RuntimePeer::Options options;
    options.port = m_port;
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript("wait\n"));
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    const bool answered = QTest::qWaitFor(
        [&peer] { return indexOf(peer, "meta Client{{name \"MOX\"}") >= 0; }, 30000);
    peer.send("meta Stop\n");
    return QTest::qWaitFor([&finished] { return !finished.isEmpty(); }, 10000) && answered;
}

void TestRunAsRoot::staysUp_data()
{
    QTest::addColumn<QByteArray>("line");
    // Empty: a runtime of 4.00 and later, which the web client renders.
    QTest::newRow("a line that is no hello") << QByteArray("hello\n");
    QTest::newRow("an empty line") << QByteArray("\n");
    QTest::newRow("a 4.00 runtime") << QByteArray();
}

void TestRunAsRoot::staysUp()
{
    QFETCH(QByteArray, line);
    QVERIFY2(m_mox.state() == QProcess::Running, qPrintable(errors()));
    // Left open: the web client's front end drops what comes before its
    // handshake, and the line must not hold the next runtime back.
    QTcpSocket socket;
    if (!line.isEmpty()) {
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(line);
        QVERIFY(socket.waitForBytesWritten(5000));
    } else {
        RuntimePeer::Options options;
        options.port = m_port;
        options.procId = QStringLiteral("STOCK");
        options.runtimeVersion = QStringLiteral("4.00.01");
        options.wpkDir = m_wpk.path();
        options.fileTransfer = true;
        options.filesDir = m_wpk.path();
        RuntimePeer peer(options);
        peer.setScript(parseRuntimeScript(tree + "wait\n"));
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.start();
        // The web client came up in the engine and reported ready.
        QTRY_VERIFY2_WITH_TIMEOUT(indexOf(peer, "meta Client") >= 0 ||
                                      m_mox.state() == QProcess::NotRunning,
                                  peer.record().constData(), 60000);
        QVERIFY2(m_mox.state() == QProcess::Running, qPrintable(errors()));
        QVERIFY(peer.webClientMode());
        QVERIFY(
            peer.received().at(indexOf(peer, "meta Client")).data.contains("{encoding \"UTF-8\"}"));
        peer.send("meta Stop\n");
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        // Said once, as the program started.
        QCOMPARE(errors().count(QLatin1String("Warning: MOX runs as root: the browser engine "
                                              "runs without its sandbox, which cannot work "
                                              "for root.\n")),
                 1);
    }
    QVERIFY2(nextRuntimeAnswered(), qPrintable(errors()));
    QVERIFY2(m_mox.state() == QProcess::Running, qPrintable(errors()));
    QVERIFY2(!errors().contains(QLatin1String("The display is gone")), qPrintable(errors()));
}

MOX_TEST_GUILESS_MAIN(TestRunAsRoot)
#include "tst_runasroot.moc"
