// A runtime stand-in without the client's key connects through the
// Monitor's listener: the user is asked about it, Yes to All keeps its host
// in hosts.xml, and the next runtime from there is let in without a question.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "connection/authorizedhostsmanager.h"
#include "controller/cfeaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "runtimeanswer.h"
#include "runtimepeer.h"

#include <QApplication>
#include <QHostInfo>
#include <QtTest>

class TestKnownHostsQuestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void refusedRuntimeIsNotAnswered();
    void yesToAllThenSilentConnection();

private:
    // Runs one stand-in with a wrong key; true when the client answered its
    // hello.
    bool connectRuntime();

    MonitorConnectionHost m_Host;
    // Requests in the order they were asked; cleanup() empties the list, so its size counts the
    // questions of one test.
    QList<MessageBoxManager::Request> m_Boxes;
    // Read when a question arrives, so it must be set before connectRuntime().
    QMessageBox::StandardButton m_Answer = QMessageBox::No;
};

void TestKnownHostsQuestion::initTestCase()
{
    CFEAui::install();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    Monitor::instance().setSecurityLevel(2);
    // The answerer captures this object, which is why cleanupTestCase() takes it out again.
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        return m_Answer;
    });
}

void TestKnownHostsQuestion::cleanup()
{
    // A connection ends some time after its peer, so the next test waits until no front end is
    // left.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_Boxes.clear();
}

void TestKnownHostsQuestion::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
}

bool TestKnownHostsQuestion::connectRuntime()
{
    RuntimePeer::Options options;
    // The port is asked of the Monitor, since a listener that is not strict may have moved on from
    // the port it was given.
    options.port = quint16(Monitor::instance().port());
    options.frontEndId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    return runtimeAnswered(options);
}

void TestKnownHostsQuestion::refusedRuntimeIsNotAnswered()
{
    m_Answer = QMessageBox::No;
    QVERIFY(!connectRuntime());
    QCOMPARE(m_Boxes.size(), 1);
    const MessageBoxManager::Request box = m_Boxes.first();
    QCOMPARE(box.title, QStringLiteral("New connection"));
    QCOMPARE(box.text,
             QLatin1Char('"') + QHostInfo::localHostName() +
                 QStringLiteral(
                     " - (127.0.0.1)\" tries to establish a connection but does not have the "
                     "correct security key.\n\nWARNING: The security key mechanism detects and "
                     "prevents malicious applications from using the Ostrand Desktop Client to "
                     "access your machine.\nOverriding this mechanism to allow a connection can "
                     "introduce security risks; override with care.\n\nDo you want to authorize "
                     "the connection ?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QVERIFY(AuthorizedHostsManager::instance()->hosts().isEmpty());
}

void TestKnownHostsQuestion::yesToAllThenSilentConnection()
{
    m_Answer = QMessageBox::YesToAll;
    QVERIFY(connectRuntime());
    QCOMPARE(m_Boxes.size(), 1);
    // The record kept holds the host's name and address; its other two fields stay empty.
    const HostRecord local{QHostInfo::localHostName(), QStringLiteral("127.0.0.1"), QString(),
                           QString()};
    QCOMPARE(AuthorizedHostsManager::instance()->hosts(), QList<HostRecord>({local}));
    // Saved at once, as a later start would read it.
    AuthorizedHostsManager reread(AuthorizedHostsManager::instance()->filePath());
    QCOMPARE(reread.hosts(), QList<HostRecord>({local}));

    // The first runtime must be gone before the second connects, or the two connections would
    // overlap.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    // With No as the answer, a second question would refuse the runtime. Being answered while the
    // count stays at 1 shows that the stored host let it in.
    m_Answer = QMessageBox::No;
    QVERIFY(connectRuntime());
    QCOMPARE(m_Boxes.size(), 1);
}

MOX_ISOLATED_TEST_MAIN(TestKnownHostsQuestion, QApplication)
#include "tst_knownhostsquestion.moc"
