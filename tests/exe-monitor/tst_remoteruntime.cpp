// Authentication mode 0 over the Monitor's listener on every address: a
// runtime of this account on this machine's loopback is let in without a
// question; one that connects from another address (this machine's own, as
// a remote host would reach it), one of another user on the loopback, and
// one that closed its end before the client looked (the system no longer
// tells its user), is asked about as at mode 1, or refused where no box can
// be shown, and the log says which.
#include "../common/isolatedhome.h"
#include "../common/loopbackcrowd.h"
#include "../common/loopbackports.h"
#include "common/logmessage.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "otheraccount.h"
#include "runtimeanswer.h"
#include "runtimepeer.h"

#include <QApplication>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The host of the running client, with the error boxes switched as a test
// needs and the connections' records kept.
class RecordingHost : public MonitorConnectionHost
{
public:
    void writeLog(const LogMessage &record) override
    {
        records.append(record.text);
        MonitorConnectionHost::writeLog(record);
    }
    bool errorBoxesOff() const override { return noBoxes; }

    QStringList records;
    bool noBoxes = false;
};

// An application's hello and a front call that runs a program, as one
// write: a runtime that closes at once is gone before the client looks at it.
QByteArray helloAndOrder(const QString &touched)
{
    return QByteArrayLiteral("meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}"
                             "{runtimeVersion \"3.20.05\"}{encoding \"UTF-8\"}"
                             "{encapsulation \"0\"}{filetransfer \"0\"}"
                             "{programName \"intruder\"}}\n") +
           "om 1 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"execute\"}"
           "{paramCount \"2\"}{returnCount \"1\"}} {{FunctionCallParameter 21 "
           "{{dataType \"STRING\"}{value \"touch " +
           touched.toUtf8() +
           "\"}} {}}{FunctionCallParameter 22 {{dataType \"STRING\"}{value \"1\"}} {}}}}}\n";
}

} // namespace

class TestRemoteRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void modeZero_data();
    void modeZero();
    void modeZeroOnABusyMachine();

private:
    // Runs one stand-in from that address; true when the client answered
    // its hello.
    bool connectRuntime(const QString &host, bool withKey);
    // The runtime program from the loopback, as a process of this account or
    // of the user nobody.
    bool connectProgram(bool otherAccount);
    // A process of the user nobody sends a hello and an order that runs a
    // program and closes at once; true when the client answered the hello.
    bool connectClosedOtherAccount(bool *orderRan);

    RecordingHost m_Host;
    QString m_Address;
    QList<MessageBoxManager::Request> m_Boxes;
    QMessageBox::StandardButton m_Answer = QMessageBox::No;
};

void TestRemoteRuntime::initTestCase()
{
    m_Address = ownOutsideAddress();
    CFEAui::install();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    Monitor &monitor = Monitor::instance();
    monitor.setListeningMode(QStringLiteral("any"));
    QVERIFY(monitor.startListening(port, false, false));
    QCOMPARE(monitor.server().serverAddress(), QHostAddress(QHostAddress::AnyIPv4));
    monitor.setSecurityLevel(0);
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
}

void TestRemoteRuntime::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_Boxes.clear();
    m_Host.records.clear();
    m_Host.noBoxes = false;
    QDomElement hosts = AuthorizedHostsManager::instance()->hostsElement();
    while (!hosts.lastChildElement().isNull())
        hosts.removeChild(hosts.lastChildElement());
}

void TestRemoteRuntime::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
}

bool TestRemoteRuntime::connectRuntime(const QString &host, bool withKey)
{
    RuntimePeer::Options options;
    options.host = host;
    if (withKey)
        options.frontEndId = frontEndId();
    options.port = quint16(Monitor::instance().port());
    return runtimeAnswered(options);
}

bool TestRemoteRuntime::connectProgram(bool otherAccount)
{
    QProcess runtime;
    QByteArray said;
    connect(&runtime, &QProcess::readyReadStandardOutput, &runtime,
            [&] { said += runtime.readAllStandardOutput(); });
    const QStringList arguments{QStringLiteral("--port"),
                                QString::number(Monitor::instance().port())};
    if (otherAccount) {
        runtime.setProcessEnvironment(OtherAccount::environment());
        runtime.start(QStringLiteral("setpriv"),
                      OtherAccount::setprivArguments() +
                          QStringList{QStringLiteral(MOX_RUNTIME_PROGRAM)} + arguments);
    } else {
        runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM), arguments);
    }
    if (!runtime.waitForStarted(10000))
        return false;
    // A refused runtime is closed without an answer and ends.
    (void)waitUntil(
        [&] { return said.contains("meta Client") || runtime.state() == QProcess::NotRunning; },
        20000);
    const bool answered = said.contains("meta Client");
    runtime.kill();
    runtime.waitForFinished(10000);
    return answered;
}

bool TestRemoteRuntime::connectClosedOtherAccount(bool *orderRan)
{
    QTemporaryDir dir;
    const QString touched = dir.filePath(QStringLiteral("ran"));
    // The peer's end is closed before the client takes the connection: the
    // socket table keeps its row without an owner.
    *orderRan = false;
    if (!OtherAccount::sendAndClose(quint16(Monitor::instance().port()), helloAndOrder(touched)))
        return false;
    const auto answered = [this] {
        return !m_Host.records.filter(QRegularExpression(QStringLiteral("^meta Client\\{")))
                    .isEmpty();
    };
    (void)waitUntil(
        [&] {
            return answered() ||
                   !m_Host.records.filter(QStringLiteral("authentication mode 0, ")).isEmpty();
        },
        20000);
    (void)waitUntil([] { return CFEAui::frontEnds().isEmpty(); }, 20000);
    *orderRan = QFileInfo::exists(touched);
    return answered();
}

void TestRemoteRuntime::modeZero_data()
{
    // "loopback", "other address", "other account", "closed other account"
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("withKey"); // as a runtime this client started
    QTest::addColumn<bool>("noBoxes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("logged");
    // The known hosts hold the peer's address under this machine's name, as
    // Yes to All on the certificate of a server named like it leaves them.
    QTest::addColumn<bool>("stored");

    const QString loopback = QStringLiteral("loopback");
    const QString remote = QStringLiteral("other address");
    const QString account = QStringLiteral("other account");
    const QString closed = QStringLiteral("closed other account");
    QTest::newRow("loopback: no question")
        << loopback << false << false << int(QMessageBox::No) << true << 0 << QString() << false;
    QTest::newRow("loopback, no boxes: no question")
        << loopback << false << true << int(QMessageBox::No) << true << 0 << QString() << false;
    QTest::newRow("other address: asked, Yes") << remote << false << false << int(QMessageBox::Yes)
                                               << true << 1 << "admitted by the user" << false;
    QTest::newRow("other address: asked, No")
        << remote << false << false << int(QMessageBox::No) << false << 1 << "refused" << false;
    QTest::newRow("other address, no boxes: refused")
        << remote << false << true << int(QMessageBox::Yes) << false << 0 << "refused" << false;
    QTest::newRow("other address with the key: no question")
        << remote << true << false << int(QMessageBox::No) << true << 0 << QString() << false;
    QTest::newRow("another user's process: asked, Yes")
        << account << false << false << int(QMessageBox::Yes) << true << 1 << "admitted by the user"
        << false;
    QTest::newRow("another user's process: asked, No")
        << account << false << false << int(QMessageBox::No) << false << 1 << "refused" << false;
    QTest::newRow("another user's process, no boxes: refused")
        << account << false << true << int(QMessageBox::Yes) << false << 0 << "refused" << false;
    // Its row in the socket table stays, owned by nobody the system names.
    QTest::newRow("another user's process that closed at once: asked, Yes")
        << closed << false << false << int(QMessageBox::Yes) << true << 1 << "admitted by the user"
        << false;
    QTest::newRow("another user's process that closed at once: asked, No")
        << closed << false << false << int(QMessageBox::No) << false << 1 << "refused" << false;
    QTest::newRow("another user's process that closed at once, no boxes: refused")
        << closed << false << true << int(QMessageBox::Yes) << false << 0 << "refused" << false;
    // A stored host answers for that host, not for another account on this
    // one, which is asked about every time, with nothing to remember.
    QTest::newRow("other address, known host: no question")
        << remote << false << false << int(QMessageBox::No) << true << 0
        << "admitted without a question: the user allowed this host for good" << true;
    QTest::newRow("another user's process, known host: asked, No")
        << account << false << false << int(QMessageBox::No) << false << 1 << "refused" << true;
    QTest::newRow("another user's process, known host: asked, Yes")
        << account << false << false << int(QMessageBox::Yes) << true << 1 << "admitted by the user"
        << true;
    QTest::newRow("another user's process, known host, no boxes: refused")
        << account << false << true << int(QMessageBox::Yes) << false << 0 << "refused" << true;
    QTest::newRow("another user's process that closed at once, known host: asked, No")
        << closed << false << false << int(QMessageBox::No) << false << 1 << "refused" << true;
}

void TestRemoteRuntime::modeZero()
{
    QFETCH(QString, peer);
    QFETCH(bool, withKey);
    QFETCH(bool, noBoxes);
    QFETCH(int, answer);
    QFETCH(bool, admitted);
    QFETCH(int, questions);
    QFETCH(QString, logged);
    QFETCH(bool, stored);
    m_Host.noBoxes = noBoxes;
    m_Answer = QMessageBox::StandardButton(answer);

    if (peer == QLatin1String("other address") && m_Address.isEmpty())
        QSKIP("this machine has no IPv4 address outside the loopback network");
    const bool closed = peer == QLatin1String("closed other account");
    const bool otherAccount = closed || peer == QLatin1String("other account");
    if (otherAccount) {
        const QString problem = OtherAccount::problem(closed ? OtherAccount::python()
                                                             : QStringLiteral(MOX_RUNTIME_PROGRAM));
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
    }
    const QString from =
        peer == QLatin1String("other address") ? m_Address : QStringLiteral("127.0.0.1");
    if (stored)
        AuthorizedHostsManager::instance()->addHost(from, QHostInfo::localHostName(),
                                                    QStringLiteral("5"), QStringLiteral("AAAA"));
    if (closed) {
        bool orderRan = false;
        QCOMPARE(connectClosedOtherAccount(&orderRan), admitted);
        // A refused runtime's orders are never carried out.
        if (!admitted)
            QVERIFY(!orderRan);
    } else
        QCOMPARE(otherAccount ? connectProgram(true) : connectRuntime(from, withKey), admitted);
    QCOMPARE(m_Boxes.size(), questions);
    if (questions) {
        // The question of mode 1: no word of a key.
        const MessageBoxManager::Request box = m_Boxes.first();
        QCOMPARE(box.title, QStringLiteral("New connection"));
        QVERIFY2(box.text.startsWith(QLatin1Char('"')), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QStringLiteral(" - (") + from +
                                   QStringLiteral(")\" tries to establish a connection.\nDo you "
                                                  "want to authorize the connection ?")),
                 qPrintable(box.text));
        // Only another host can be remembered.
        QCOMPARE(box.buttons, otherAccount
                                  ? QMessageBox::Yes | QMessageBox::No
                                  : QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::No);
    }
    const QStringList about = m_Host.records.filter(QStringLiteral("authentication mode 0"));
    if (logged.isEmpty()) {
        QVERIFY2(about.isEmpty(), qPrintable(about.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(about.filter(from).size() >= 2, qPrintable(m_Host.records.join('\n')));
        QVERIFY2(about.last().contains(logged), qPrintable(about.join(QLatin1Char('\n'))));
        // The error line names the peer's user, and none where the system
        // no longer tells it.
        if (closed)
            QVERIFY2(about.first().contains(QStringLiteral("closed its end")) &&
                         !about.first().contains(QStringLiteral("user")),
                     qPrintable(about.first()));
        else if (otherAccount)
            QVERIFY2(about.first().contains(QStringLiteral("is a process of user nobody (uid ")),
                     qPrintable(about.first()));
    }
}

// While another process of this account holds 8,000 loopback connections,
// each runtime of this account is still known as this account's and let in
// without a question: the system's socket table is then far longer than
// one read of it.
void TestRemoteRuntime::modeZeroOnABusyMachine()
{
    LoopbackCrowd crowd;
    if (!crowd.start(8000))
        QSKIP(qPrintable(crowd.problem()));
    m_Answer = QMessageBox::No;
    const int runtimes = 10;
    int admitted = 0;
    for (int i = 0; i < runtimes; ++i) {
        if (connectProgram(false))
            ++admitted;
        QVERIFY(waitUntil([] { return CFEAui::frontEnds().isEmpty(); }, 20000));
    }
    qInfo("%d of %d runtimes of this account admitted, %d asked about", admitted, runtimes,
          int(m_Boxes.size()));
    QCOMPARE(admitted, runtimes);
    QCOMPARE(m_Boxes.size(), 0);
    const QStringList about = m_Host.records.filter(QStringLiteral("authentication mode 0"));
    QVERIFY2(about.isEmpty(), qPrintable(about.join(QLatin1Char('\n'))));
}

MOX_ISOLATED_TEST_MAIN(TestRemoteRuntime, QApplication)
#include "tst_remoteruntime.moc"
