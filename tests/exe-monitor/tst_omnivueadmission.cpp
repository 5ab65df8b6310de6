// What a connection to the Monitor's listener may start before it is let in:
// a line that is no hello, or a runtime the user refuses, never starts the
// browser engine; an admitted runtime of the web client's rendering gets its
// web view only after the answer, and the runtime sees the same exchange.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processtable.h"
#include "controller/cfeovaui.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "exe-monitor/startup.h"
#include "runtimepeer.h"
#include "runtimescript.h"
#include "view/core/view.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineprofile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// The engine's own processes that this program started.
int engineProcesses()
{
    int count = 0;
    for (const ProcessEntry &process : processTable()) {
        if (process.parent == QCoreApplication::applicationPid() &&
            processProgram(process.pid).contains(QLatin1String("QtWebEngineProcess")))
            ++count;
    }
    return count;
}

// What shows that the browser engine was started, or a web view made.
QString engineTraces()
{
    QStringList traces;
    if (!OVWebEngineView::windows().isEmpty())
        traces << QStringLiteral("%1 web client window(s)").arg(OVWebEngineView::windows().size());
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<QWebEngineView *>(widget)) {
            traces << QStringLiteral("a browser view");
            break;
        }
    }
    if (WWebEngineProfile::existingProfile())
        traces << QStringLiteral("the shared web profile");
    if (const int processes = engineProcesses())
        traces << QStringLiteral("%1 engine process(es)").arg(processes);
    return traces.join(QStringLiteral(", "));
}

const QByteArray tree = "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
                        "{runtimeStatus \"interactive\"}} {"
                        "{Window 1 {{name \"stock\"}{text \"Stock\"}} {}}}}}\n";

} // namespace

class TestOmnivueAdmission : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    // In this order: the last admits a runtime, after which the engine runs.
    void lineThatIsNoHello_data();
    void lineThatIsNoHello();
    void admissionAsked_data();
    void admissionAsked();

private:
    RuntimePeer::Options runtimeOptions() const;

    MonitorConnectionHost m_Host;
    QTemporaryDir m_Wpk;
    QList<MessageBoxManager::Request> m_Boxes;
    // What had been made when the question came.
    QStringList m_TracesAtQuestion;
    QMessageBox::StandardButton m_Answer = QMessageBox::No;
};

void TestOmnivueAdmission::initTestCase()
{
    CFEAui::install();
    CFEOVAui::install();
    QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/webchannelovbridge.js")));
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
        m_Boxes.append(r);
        m_TracesAtQuestion.append(engineTraces());
        return m_Answer;
    });
    QVERIFY(m_Wpk.isValid());
    const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), m_Wpk.filePath(name)));
    QCOMPARE(engineTraces(), QString());
}

void TestOmnivueAdmission::cleanup()
{
    for (OVWebEngineView *w : OVWebEngineView::windows())
        w->forceClose();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_Boxes.clear();
    m_TracesAtQuestion.clear();
}

void TestOmnivueAdmission::cleanupTestCase()
{
    MessageBoxManager::instance()->setAnswerer({});
}

RuntimePeer::Options TestOmnivueAdmission::runtimeOptions() const
{
    RuntimePeer::Options options;
    options.port = quint16(Monitor::instance().port());
    options.procId = QStringLiteral("STOCK");
    options.runtimeVersion = QStringLiteral("4.00.01");
    options.wpkDir = m_Wpk.path();
    options.fileTransfer = true;
    options.filesDir = m_Wpk.path();
    return options;
}

// Any local process can send one line: without a hello there is nothing to
// admit, also where every local runtime is let in without a question.
void TestOmnivueAdmission::lineThatIsNoHello_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a word") << QByteArray("hello\n");
    QTest::newRow("an empty line") << QByteArray("\n");
    QTest::newRow("an unfinished meta") << QByteArray("meta Connection{{runtimeVersion \"4\n");
    QTest::newRow("a meta of nothing") << QByteArray("meta Connection{}\n");
}

void TestOmnivueAdmission::lineThatIsNoHello()
{
    QFETCH(QByteArray, line);
    Monitor::instance().setSecurityLevel(0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(Monitor::instance().port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(line);
    // The line was read once its front end came (it takes the line as it
    // is made), or once the client closed the connection.
    QTRY_VERIFY_WITH_TIMEOUT(!CFEAui::frontEnds().isEmpty() ||
                                 socket.state() == QAbstractSocket::UnconnectedState,
                             10000);
    QCOMPARE(engineTraces(), QString());
    socket.abort();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QCOMPARE(engineTraces(), QString());
    QVERIFY(m_Boxes.isEmpty());
}

void TestOmnivueAdmission::admissionAsked_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("refused") << QMessageBox::No;
    QTest::newRow("admitted") << QMessageBox::Yes;
}

void TestOmnivueAdmission::admissionAsked()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Every runtime is asked about.
    Monitor::instance().setSecurityLevel(1);
    m_Answer = answer;
    RuntimePeer peer(runtimeOptions());
    peer.setScript(parseRuntimeScript(tree + "wait\n"));
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    QTRY_COMPARE_WITH_TIMEOUT(m_Boxes.size(), 1, 10000);
    QCOMPARE(m_Boxes.first().title, QStringLiteral("New connection"));
    QCOMPARE(m_TracesAtQuestion, QStringList{QString()});

    if (answer != QMessageBox::Yes) {
        // Refused: closed without an answer, and nothing of the engine made.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QVERIFY(peer.received().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
        QCOMPARE(engineTraces(), QString());
        return;
    }
    // Admitted: the exchange of the web client's rendering, in its order.
    CFEOVAui *fe = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (fe = qobject_cast<CFEOVAui *>(CFEAui::findByProcId(QStringLiteral("STOCK")))) &&
            fe->isReady(),
        30000);
    QVERIFY(fe->window());
    QVERIFY(fe->view()->ownsWebView());
    QTRY_VERIFY_WITH_TIMEOUT(fe->view() && fe->view()->userInterfaceNode(), 10000);
    const QList<RuntimePeer::Message> &got = peer.received();
    QVERIFY(!got.isEmpty());
    QCOMPARE(got.first().type, 0);
    QCOMPARE(got.first().data, QByteArray("filetransfer\n"));
    qsizetype meta = -1;
    for (qsizetype i = 0; i < got.size() && meta < 0; ++i)
        if (got.at(i).data.startsWith("meta Client"))
            meta = i;
    QVERIFY2(meta > 0, peer.record().constData());
    QVERIFY(got.at(meta).data.contains("{encoding \"UTF-8\"}"));
    peer.send("meta Stop\n");
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
}

MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    registerFileTransferScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestOmnivueAdmission test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_omnivueadmission.moc"
