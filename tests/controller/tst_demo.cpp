// The repository's demo, customer.txt, played by the runtime stand-in over
// loopback against the client in this process (keys and mouse drive the
// widgets found by their test-automation names), and by the real programs.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"
#include "../view/readyforkeys.h"
#include "connection/cbesocket.h"
#include "connection/frontendid.h"
#include "controller/cfeaui.h"
#include "runtimepeer.h"
#include "sessionfixture.h"
#include "view/core/view.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Passes every incoming socket descriptor on to CBESocket::createConnection() and keeps nothing
// itself: no QTcpSocket is made, so nextPendingConnection() has nothing to return. init() opens a
// new one for each test.
class Listener : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        CBESocket::createConnection(descriptor);
    }
};

// Gives an empty array both for a file that cannot be opened and for an empty one. initTestCase()
// rejects that once, so the tests below use the result without checking it.
QByteArray demoScript()
{
    QFile file(QStringLiteral(MOX_DEMO_SCRIPT));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through the top-level windows that belong to the view and returns the first descendant with
// that object name which is also a T. A name on a widget of another class counts as not found, and
// null comes back; playedInProcess() checks its four results together.
template<class T>
T *widgetNamed(View *view, const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (View::ofWidget(top) != view)
            continue;
        if (auto *found = top->findChild<T *>(name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playedInProcess_data();
    void playedInProcess();
    void playedByThePrograms();

private:
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestDemo::initTestCase()
{
    CFEAui::install();
    QVERIFY(!demoScript().isEmpty());
}

// Runs before each data row. Port 0 lets the system pick a free port, so the host can be told the
// number only once listen() has succeeded.
void TestDemo::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

// The order matters: without the listener no new connection can come in, the wait then lets the
// sessions still open run out, and the host goes last because a front end may use it until it has
// ended.
void TestDemo::cleanup()
{
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

void TestDemo::playedInProcess_data()
{
    QTest::addColumn<bool>("keys");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    // A bare literal streamed into a row is stored as QString, which does not fit this column's
    // type, hence the explicit QByteArray around the third order. The first two are byte arrays
    // already through the concatenation.
    QTest::addColumn<QByteArray>("third");
    // The two field values as the client must report them after "ada" and "12345" have been typed:
    // the cursor stands behind the last character, at 3 for ADA and at 6 for 12-345, where the
    // separator counts too.
    const QByteArray nameValue =
        "{ConfigureEvent 0{{idRef \"8\"}{ value \"ADA\"}{ cursor \"3\"}{ cursor2 \"3\"}}}";
    const QByteArray postcodeValue = "{ConfigureEvent 0{{idRef \"11\"}{ value \"12-345\"}{ cursor "
                                     "\"6\"}{ cursor2 \"6\"}}}";
    // Tab is the Dialog's "nextfield": a key event without node. Save and
    // Quit send their own ids (actionActive "1"); Escape and Return the
    // ids of the actions bound to them.
    QTest::newRow("keys") << true
                          << "event _om 0{}{" + nameValue + "{KeyEvent 0{{keyName \"Tab\"}}}}\n"
                          << "event _om 1{}{" + postcodeValue + "{ActionEvent 0{{idRef \"14\"}}}}\n"
                          << QByteArray("event _om 2{}{{ActionEvent 0{{idRef \"4\"}}}}\n");
    // The same dialog with the roads exchanged: a click into the postcode field in place of Tab
    // reports that field's cursor as 0, Return saves with id 3 where the button sent 14, and the
    // Quit button sends 15 where Escape sent 4.
    QTest::newRow("mouse") << false
                           << "event _om 0{}{" + nameValue +
                                  "{ConfigureEvent 0{{idRef \"11\"}{ cursor \"0\"}{ cursor2 "
                                  "\"0\"}}}}\n"
                           << "event _om 1{}{" + postcodeValue + "{ActionEvent 0{{idRef \"3\"}}}}\n"
                           << QByteArray("event _om 2{}{{ActionEvent 0{{idRef \"15\"}}}}\n");
}

void TestDemo::playedInProcess()
{
    QFETCH(bool, keys);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, third);

    RuntimePeer::Options options;
    options.port = m_listener->serverPort();
    options.frontEndId = frontEndId();
    options.procId = QStringLiteral("demo-1");
    RuntimePeer peer(options);
    peer.setScript(parseRuntimeScript(demoScript()));
    // The spies are connected before start(), so neither signal can slip by. Waiting on them runs
    // the event loop, which the client and the peer share in this process.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    peer.start();
    QVERIFY(handshake.wait(5000));
    QTRY_COMPARE(CFEAui::frontEnds().size(), 1);
    // A QPointer, because the view belongs to a session that can end while the test waits; it then
    // turns null and the check fails instead of reading a dead object.
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY(view && view->nodeById(15) && view->nodeById(15)->widget());
    QCOMPARE(view->runtimeVersion(), QStringLiteral("3.20.05"));

    auto *name = widgetNamed<QLineEdit>(view, QStringLiteral("customer_FormField_name"));
    auto *postcode = widgetNamed<QLineEdit>(view, QStringLiteral("customer_FormField_postcode"));
    auto *save = widgetNamed<QPushButton>(view, QStringLiteral("customer_Button_accept"));
    auto *quit = widgetNamed<QPushButton>(view, QStringLiteral("customer_Button_cancel"));
    QVERIFY(name && postcode && save && quit);
    QTRY_VERIFY(name->isVisible());
    QApplication::setActiveWindow(name->window());
    QTRY_VERIFY(name->hasFocus());
    QVERIFY(readyForKeys(name));
    // One message has come from the client before any input. The user's orders therefore stand at
    // the indices 1, 2 and 3 below, and a stray order in between would shift them.
    QCOMPARE(peer.received().size(), 1);
    // The demo's StyleList: navy labels, the current field on light yellow.
    QWidget *label = view->nodeById(7)->widget();
    QVERIFY(label);
    QCOMPARE(label->palette().color(QPalette::Active, label->foregroundRole()).name(),
             QStringLiteral("#000080"));
    QTRY_COMPARE(name->palette().color(QPalette::Active, QPalette::Base).name(),
                 QStringLiteral("#ffffe0"));
    QVERIFY(postcode->palette().color(QPalette::Active, QPalette::Base).name() !=
            QStringLiteral("#ffffe0"));

    QTest::keyClicks(name, QStringLiteral("ada"));
    if (keys)
        QTest::keyClick(name, Qt::Key_Tab);
    else
        QTest::mouseClick(postcode, Qt::LeftButton, Qt::NoModifier,
                          QPoint(2, postcode->height() / 2));
    QTRY_COMPARE(peer.received().size(), 2);
    QCOMPARE(peer.received().at(1).data, first);

    QTRY_VERIFY(postcode->hasFocus());
    // A click gives the focus before the runtime's answer; keys typed before
    // it arrives wait for it.
    QTRY_COMPARE(view->currentNode(), view->nodeById(11));
    QCOMPARE(name->text(), QStringLiteral("ADA"));
    QTest::keyClicks(postcode, QStringLiteral("12345"));
    QCOMPARE(postcode->text(), QStringLiteral("12-345"));
    // Each row changes its device here: the keys row saves with the mouse and the mouse row with
    // Return, so the second order tells the button's id from the bound action's.
    if (keys)
        QTest::mouseClick(save, Qt::LeftButton);
    else
        QTest::keyClick(postcode, Qt::Key_Return);
    QTRY_COMPARE(peer.received().size(), 3);
    QCOMPARE(peer.received().at(2).data, second);

    QTRY_COMPARE(view->nodeById(13)->getText(), QStringLiteral("Customer saved."));
    QTRY_VERIFY(name->hasFocus());
    QCOMPARE(name->text(), QString());
    // The picture's separator stays in an empty field.
    QCOMPARE(postcode->text(), QStringLiteral("  -   "));
    if (keys)
        QTest::keyClick(name, Qt::Key_Escape);
    else
        QTest::mouseClick(quit, Qt::LeftButton);
    QTRY_COMPARE(peer.received().size(), 4);
    QCOMPARE(peer.received().at(3).data, third);
    // The session may have ended already, during the waits above.
    QTRY_VERIFY(!finished.isEmpty());
    QVERIFY2(peer.errorText().isEmpty(), qPrintable(peer.errorText()));
}

// The programs themselves: the demo renders without a destroy event or a
// critical message. Without a user the stand-in would wait for ever, so it
// plays the file's orders without its waits.
void TestDemo::playedByThePrograms()
{
    const int port = freeLoopbackPort();
    QVERIFY(port > 0);
    TestProcess mox;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    mox.setProcessEnvironment(environment);
    mox.start(QStringLiteral(MOX_PROGRAM),
              {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
               QStringLiteral("-p"), QString::number(port), QStringLiteral("-q")});
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(quint16(port)), 60000);

    QTemporaryDir dir;
    QByteArray script;
    // Trimming also catches a wait line that ends in a carriage return. The piece after the file's
    // last newline is empty and adds just one blank line.
    for (const QByteArray &line : demoScript().split('\n'))
        if (line.trimmed() != "wait")
            script += line + '\n';
    QFile scriptFile(dir.filePath(QStringLiteral("demo.txt")));
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script);
    scriptFile.close();
    const QString record = dir.filePath(QStringLiteral("record.txt"));
    TestProcess runtime;
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                   scriptFile.fileName(), QStringLiteral("--record"), record});
    QVERIFY(runtime.waitForStarted(10000));
    // The whole demo, played on a machine that may be loaded.
    QVERIFY(runtime.waitForFinished(120000));
    QCOMPARE(runtime.exitCode(), 0);

    // Terminating mox before it dropped the finished connection makes it
    // ask whether to quit.
    QTRY_VERIFY_WITH_TIMEOUT(!holdsConnection(quint16(port)), 30000);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(mox.readAllStandardError());
    QVERIFY2(!errors.contains(QLatin1String("Critical:")) &&
                 !errors.contains(QLatin1String("Fatal:")),
             qPrintable(errors));
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QByteArray sent = recorded.readAll();
    // Finding the client's opening message shows that the record was really written; without it,
    // the missing DestroyEvent checked next would prove nothing.
    QVERIFY2(sent.contains("meta Client{{name \"MOX\"}"), sent.constData());
    QVERIFY2(!sent.contains("DestroyEvent"), sent.constData());
}

MOX_TEST_MAIN(TestDemo)
#include "tst_demo.moc"
