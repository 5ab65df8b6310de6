// Applications of runtimes from 4.00 on, rendered by the web client: the
// runtime stand-in over loopback, the stand-in web client in the real browser
// engine, the window, its page bridge and the native calls.
#include "../common/isolatedhome.h"
#include "appserver.h"
#include "config/httpshortcut.h"
#include "config/settingsmanager.h"
#include "controller/cfeovaui.h"
#include "controller/controllerui.h"
#include "exe-monitor/startup.h"
#include "omnivuefixture.h"
#include "view/widget/ovjscriptreceiver.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"
#include "view/widget/zoombox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebSocket>

#include <memory>

using namespace OmnivueTest;

// Drives a connection from both ends and compares what each side saw. A test sends orders as the
// runtime through a RuntimePeer, or makes calls as the page through js(). It then checks the
// peer's received messages, the page's ovState, the window and the host's log records. Page
// settings are written with writeConfig before the peer starts, because the page loads its files
// while the connection comes up. Much of this is asynchronous, so tests wait for a visible result
// first and only then check that something else did not happen.
class TestOmnivue : public QObject, protected OmnivueFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both kinds of front end are installed, since remoteControlCheck also runs an application
        // that renders natively beside one drawn by the web client.
        CFEAui::install();
        CFEOVAui::install();
        // Qt Test skips the test functions when initTestCase fails, so a missing bridge script
        // shows as one clear failure here instead of a row of timeouts later.
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/webchannelovbridge.js")));
    }
    // Qt Test calls init and cleanup around each data row as well, so a title or theme set by one
    // row of nativeCalls is not carried into the next.
    void init() { setUpSession(); }
    void cleanup() { tearDownSession(); }

    // The whole road of a direct connection, as the runtime records it.
    void directRoad()
    {
        // The second value holds quotes and braces, which have to be escaped in a protocol string:
        // say "hi" {x} is expected further down as say \"hi\" \{x\}.
        writeConfig({{QStringLiteral("theme"), QStringLiteral("ocean")},
                     {QStringLiteral("extra"),
                      QJsonObject{{QStringLiteral("wcTheme"), QStringLiteral("say \"hi\" {x}")}}}});
        RuntimePeer peer(options(QStringLiteral("APP1")));
        peer.setScript(parseRuntimeScript(tree + "wait\n"));
        peer.start();
        QVERIFY(waitReady(QStringLiteral("APP1")));
        QVERIFY(waitFor(peer, "meta Client"));
        QVERIFY(peer.webClientMode());
        QVERIFY(peer.framing());
        QVERIFY(!peer.compressed());

        // The raw exchange, then the web client's files, then "meta Client".
        const QList<RuntimePeer::Message> &got = peer.received();
        QCOMPARE(got.first().type, 0);
        QCOMPARE(got.first().data, QByteArray("filetransfer\n"));
        const qsizetype meta = indexOf(peer, "meta Client");
        QCOMPARE(got.at(meta).type, 1);
        const QByteArray record = peer.record();
        // Asked with the cache query of file transfer 2: nothing cached yet.
        QVERIFY2(record.contains("[5] GETFILE id=-1 name=wpk://index.html?s=0&t=0\n"),
                 record.constData());
        QVERIFY(record.contains("name=wpk://webclient.js?s=0&t=0\n"));
        QVERIFY(record.contains("name=wpk://webclient.json?s=0&t=0\n"));
        const QByteArray client = got.at(meta).data;
        QVERIFY2(client.contains("{encoding \"UTF-8\"}"), client.constData());
        QVERIFY(client.contains("{UCVersion \"4.01.00\"}"));
        QVERIFY(client.contains("{theme \"ocean\"}"));
        // The page's own values are protocol strings.
        QVERIFY2(client.contains("{wcTheme \"say \\\"hi\\\" \\{x\\}\"}"), client.constData());
        QVERIFY(!client.contains("compression"));

        CFEOVAui *fe = frontEnd(QStringLiteral("APP1"));
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        QVERIFY(fe->view()->ownsWebView());
        // The runtime's tree: parsed into the local tree, no widgets, relayed.
        const QPointer<View> view(fe->view());
        // The guard pointer turns null if the connection ends and takes the view with it. Testing
        // for that too ends the wait at once in that case, and keeps the condition from using a
        // deleted view.
        QTRY_VERIFY_WITH_TIMEOUT(!view || view->nodeById(7), 10000);
        // Reached with a null view only when the application ended early. The log records, cut to
        // 300 characters each, are then the best hint at the reason, so they are printed before
        // the test fails.
        if (!view) {
            for (const LogMessage &r : session.host()->records)
                qDebug() << r.type << r.text.left(300);
        }
        QVERIFY(view);
        QVERIFY(!fe->view()->nodeById(4)->widget());
        // The relay to the page runs beside the local parsing, so a node in the local tree does
        // not mean that the page has the order yet. Exactly one message is expected, as the
        // runtime has sent one order.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        QVERIFY(js(window, QStringLiteral("ovState.received[0].content"))
                    .toString()
                    .startsWith(QStringLiteral("om 1 {{an 0 UserInterface 0")));
        QCOMPARE(js(window, QStringLiteral("ovState.received[0].procId")).toString(),
                 QStringLiteral("APP1"));
        QCOMPARE(window->objectName(), QStringLiteral("OV_orders"));
        QCOMPARE(window->webEngineView()->objectName(), QStringLiteral("OV_orders_WEBVIEW"));
        QCOMPARE(window->page()->objectName(), QStringLiteral("OV_orders_PAGE"));
        // The web view stands for the UserInterface node among the widgets.
        QCOMPARE(fe->view()->nodeIdOfWidget(window), 0);
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Orders"), 10000);
        // Compared without a wait: at this client version the window is already opaque once the
        // page is ready, whereas legacyWebClient has to wait for the same value.
        QCOMPARE(window->windowOpacity(), 1.0);
        QCOMPARE(fe->view()->webClientVersion(), QStringLiteral("4.01.00"));
        QCOMPARE(fe->view()->webClientTheme(), QStringLiteral("ocean"));

        // Events: the page sends the inner list; numbering and wrapping are ours.
        QSignalSpy sent(fe, &ConnectionFrontEnd::sendData);
        // The list named got is a reference into the peer, so it grows as messages arrive. Its
        // size at this point is the start index that keeps waitFor and indexOf from matching an
        // earlier message.
        const qsizetype before = got.size();
        js(window, QStringLiteral("ovClient.send('APP1', '{ActionEvent 0{{idRef \"3\"}}}')"));
        QVERIFY(waitFor(peer, "event _om", before));
        qsizetype at = indexOf(peer, "event _om", before);
        QCOMPARE(got.at(at).type, 1);
        // Traced: the page passes {ActionEvent 0{{idRef "3"}}}, and the front end puts it in an
        // outer pair of braces and sets "event _om 0{}" in front, with 0 as the number of the
        // first event.
        QCOMPARE(got.at(at).data, QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"3\"}}}}\n"));
        // Orders and events are numbered apart. The tree was om 1, so this is om 2, while the
        // event before it had number 0 and the one after it gets number 1.
        peer.send("om 2 {}\n");
        // The third argument, 'no', marks the event as one without user activity. That mark
        // decides the type checked below.
        js(window, QStringLiteral("ovClient.send('APP1', '{KeyEvent 0{{keyName \"F1\"}}}', 'no')"));
        QVERIFY(waitFor(peer, "event _om 1", at + 1));
        at = indexOf(peer, "event _om 1", at + 1);
        // Without user activity: type 6 for the transport, framed as type 1.
        QCOMPARE(got.at(at).type, 1);
        QCOMPARE(sent.size(), 2);
        // Argument 1 of sendData is the message type. The peer sees type 1 for both events, so the
        // difference between 1 and 6 can be observed only on this signal, before framing.
        QCOMPARE(sent.at(0).at(1).toInt(), 1);
        QCOMPARE(sent.at(1).at(1).toInt(), 6);

        // The password field's value stays out of the record of the event.
        session.host()->records.clear();
        peer.send("om 3 {}\n");
        // Two events travel in one call, so the check covers a mixed list: the value for node 6
        // has to be hidden while the value for node 4 stays readable.
        js(window, QStringLiteral("ovClient.send('APP1', '{ConfigureEvent 0{{idRef \"6\"}{value "
                                  "\"1234\"}}}{ConfigureEvent 0{{idRef \"4\"}{value \"A7\"}}}')"));
        QVERIFY(waitFor(peer, "event _om 2", at + 1));
        at = indexOf(peer, "event _om 2", at + 1);
        // The masking may touch only the log text. The runtime still has to receive the real 1234,
        // or the field's input would be lost.
        QVERIFY(got.at(at).data.contains("{value \"1234\"}"));
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("1234")), 0);
        QCOMPARE(countRecords(session.host()->records,
                              QStringLiteral("{idRef \"6\"}{value \"********\"}}}{ConfigureEvent "
                                             "0{{idRef \"4\"}{value \"A7\"}}}")),
                 1);

        // Closing the window asks the page, whose close sends "close" (an
        // empty frame of type 4) to the runtime.
        const QPointer<OVWebEngineView> guard(window);
        window->close();
        // The close is refused at first and the window stays up until the page has answered.
        // Closing straight away would leave the page no chance to send its own close.
        QVERIFY(window->isVisible());
        // Waiting on the last message works because the peer is otherwise idle here. The check for
        // an empty list guards the call of last().
        QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty() && got.last().type == 4, 10000);
        QCOMPARE(got.last().data, QByteArray());
        // The request to close is kept out of the log, unlike the "Emit" lines for other signals
        // to the page that destroyEventFromTable collects.
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("Emit wantToClose()")), 0);
        QVERIFY(StandInSession::stop(peer));
    }

    // Calls of the page as the bridge unpacks them.
    void bridgeCalls_data()
    {
        // Each row gives the argument as the page would pass it, the application name expected in
        // both signals, and the log text expected with it.
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("procId");
        QTest::addColumn<QString>("log");

        // Lets a row spell its object as a list of pairs. QVariantMap keeps its keys sorted, so
        // the order in which a row lists them has no effect on the logged text.
        const auto map = [](std::initializer_list<std::pair<QString, QVariant>> items) {
            QVariantMap m;
            for (const auto &item : items)
                m.insert(item.first, item.second);
            return QVariant(m);
        };
        QTest::newRow("empty object: the default application")
            << map({}) << "A"
            << "Receiving OVJScriptReceiver::close({}{})";
        // A value that is no object counts as an empty one: the log shows {} and not 42, and the
        // call goes to the default application.
        QTest::newRow("not an object") << QVariant(42) << "A"
                                       << "Receiving OVJScriptReceiver::close({}{})";
        QTest::newRow("null") << QVariant() << "A"
                              << "Receiving OVJScriptReceiver::close({}{})";
        // The row names procId first, yet the log is expected with content first, because the map
        // is written out in key order.
        QTest::newRow("named application")
            << map({{"procId", "B"}, {"content", 1}}) << "B"
            << "Receiving OVJScriptReceiver::close({\"content\":1,\"procId\":\"B\"}{})";
        // An empty name falls back to the default application A, but the log still shows the
        // object as the page sent it.
        QTest::newRow("empty procId") << map({{"procId", ""}}) << "A"
                                      << "Receiving OVJScriptReceiver::close({\"procId\":\"\"}{})";
        // Under the name __LOG__ the message is logged alone, without the "Receiving" prefix. The
        // name is passed on unchanged and not replaced by A, which lets the receiver of the signal
        // tell such lines apart.
        QTest::newRow("page log line")
            << map({{"procId", "__LOG__"}, {"message", "page says hi"}}) << "__LOG__"
            << "page says hi";
    }
    void bridgeCalls()
    {
        QFETCH(QVariant, data);
        QFETCH(QString, procId);
        QFETCH(QString, log);
        OVJScriptReceiver bridge(QStringLiteral("A"));
        QSignalSpy closes(&bridge, &OVJScriptReceiver::closeSignal);
        QSignalSpy logs(&bridge, &OVJScriptReceiver::writeLog);
        // The bridge is called directly and emits within the call, so both spies can be read at
        // once, with no event loop or page involved.
        bridge.close(data);
        QCOMPARE(closes.size(), 1);
        QCOMPARE(closes.at(0).at(0).toString(), procId);
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.at(0).at(0).toString(), procId);
        QCOMPARE(logs.at(0).at(1).value<LogMessage::MessageType>(), LogMessage::Omnivue);
        QCOMPARE(logs.at(0).at(2).value<LogMessage::MessageLevel>(), LogMessage::Highest);
        QCOMPARE(logs.at(0).at(3).toString(), log);

        // Without a default application a call names nobody: nothing at all.
        OVJScriptReceiver orphan{QString()};
        QSignalSpy orphanCloses(&orphan, &OVJScriptReceiver::closeSignal);
        QSignalSpy orphanLogs(&orphan, &OVJScriptReceiver::writeLog);
        orphan.close(QVariant(42));
        // A second kind of call is tried too, so that the rule is not shown for close alone. The
        // sum of the spy sizes is zero only if both are empty.
        orphan.frontcall(QVariant(42));
        QCOMPARE(orphanCloses.size() + orphanLogs.size(), 0);
    }

    // The page's log lines go to the log as the web client's; calls for an
    // application no front end has are taken by nobody.
    void pageLogAndStrangers()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        session.host()->records.clear();
        // The four calls go through one channel in order. The last one logs "done" and so serves
        // as a marker: once it is in the log, the three before it have been handled, and the
        // checks for things that must not happen mean something.
        js(window,
           QStringLiteral("ovClient.call('close', {procId: '__LOG__', message: 'from the page'});"
                          "ovClient.call('close', {procId: 'NOBODY'});"
                          "ovClient.call('nativeCall', {procId: 'NOBODY', content: {name: "
                          "'windowTitle', args: ['x']}});"
                          "ovClient.call('logProcessed', {procId: '__LOG__', message: 'done'});"));
        QTRY_VERIFY_WITH_TIMEOUT(countRecords(session.host()->records, QStringLiteral("done")) == 1,
                                 10000);
        int fromPage = 0;
        for (const LogMessage &r : session.host()->records) {
            if (r.text == QLatin1String("from the page")) {
                ++fromPage;
                QCOMPARE(r.id, QStringLiteral("OV"));
                QCOMPARE(r.type, LogMessage::Omnivue);
            }
        }
        // Counted because the loop alone would also pass if the line had never been logged.
        QCOMPARE(fromPage, 1);
        // Together these checks cover both calls for NOBODY: neither is logged, the title call
        // does not reach this window, and the close call does not end this application.
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("NOBODY")), 0);
        QVERIFY(window->windowTitle() != QLatin1String("x"));
        QVERIFY(!fe->isEnded());
        QVERIFY(StandInSession::stop(peer));
    }

    // The native calls a page makes, handled by the application's front end.
    void nativeCalls_data()
    {
        // The call is JSON text. The other columns give the state expected after it; "Orders",
        // "ocean" and false are the starting values, so a row that repeats them expects the call
        // to change nothing.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("multiWindow");
        QTest::addColumn<QString>("logged");

        // Arguments may come as a list, where the first element is the title, or as an object,
        // where the key "title" holds it. The next row covers the object form.
        QTest::newRow("title from a list") << R"({"name":"windowTitle","args":["T1"]})"
                                           << "T1"
                                           << "ocean" << false << "";
        QTest::newRow("title from an object") << R"({"name":"windowTitle","args":{"title":"T2"}})"
                                              << "T2"
                                              << "ocean" << false << "";
        // A call may be named by number as well as by word. Here 0 selects the title, and a later
        // row selects the theme with 6.
        QTest::newRow("title by number") << R"({"name":0,"args":["T3"]})"
                                         << "T3"
                                         << "ocean" << false << "";
        // Missing arguments must not blank the title: the one set by the runtime stays.
        QTest::newRow("title without arguments") << R"({"name":"windowTitle"})"
                                                 << "Orders"
                                                 << "ocean" << false << "";
        // A name outside the known ones, whether word or number, is treated as a title call. It
        // takes effect only if a title can be found in the arguments, as the row with empty
        // arguments shows.
        QTest::newRow("unknown name is a title") << R"({"name":"paint","args":["T4"]})"
                                                 << "T4"
                                                 << "ocean" << false << "";
        QTest::newRow("number outside the kinds") << R"({"name":42,"args":{"title":"T5"}})"
                                                  << "T5"
                                                  << "ocean" << false << "";
        QTest::newRow("unknown name without a title") << R"({"name":"paint","args":{}})"
                                                      << "Orders"
                                                      << "ocean" << false << "";
        // A call with no name at all is dropped, although its arguments would make a valid title.
        // Only a name that is present but unknown falls back to the title.
        QTest::newRow("no name") << R"({"args":["T6"]})"
                                 << "Orders"
                                 << "ocean" << false << "";
        // The outer value has to be an object. A list is ignored even though it holds the same
        // words.
        QTest::newRow("not an object") << R"(["windowTitle","T7"])"
                                       << "Orders"
                                       << "ocean" << false << "";
        QTest::newRow("theme by number") << R"({"name":6,"args":{"name":"dusk"}})"
                                         << "Orders"
                                         << "dusk" << false << "";
        // Without a name in the arguments the old theme is kept and not replaced by an empty one.
        QTest::newRow("theme without a name") << R"({"name":"themeChanged","args":{}})"
                                              << "Orders"
                                              << "ocean" << false << "";
        QTest::newRow("multi window") << R"({"name":"desktopMultiWindow"})"
                                      << "Orders"
                                      << "ocean" << true << "";
        // The key name is compared with its case: "F11" leaves the window state alone, while the
        // lower-case "f11" in keysAndFullScreen switches to full screen.
        QTest::newRow("F11 in capitals") << R"({"name":"keyEvent","args":{"key":"F11"}})"
                                         << "Orders"
                                         << "ocean" << false << "";
        // The working call in applicationIconKeepsItsImageName also carries "type":"image".
        // Without it, the title, theme and window state must stay as they are.
        QTest::newRow("icon without type")
            << R"({"name":"applicationIcon","args":{"icon":"a.png"}})"
            << "Orders"
            << "ocean" << false << "";
        // "error" is a known name, so its argument T8 must not end up in the title the way an
        // unknown name's argument would.
        QTest::newRow("error") << R"({"name":"error","args":["T8"]})"
                               << "Orders"
                               << "ocean" << false << "";
    }
    void nativeCalls()
    {
        QFETCH(QString, call);
        QFETCH(QString, title);
        QFETCH(QString, theme);
        QFETCH(bool, multiWindow);
        QFETCH(QString, logged);
        writeConfig({{QStringLiteral("theme"), QStringLiteral("ocean")}});
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        // The title "Orders" comes with the runtime's tree and may arrive after the ready report.
        // If the call ran before it, the late title could replace the one the row has just set.
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Orders"), 10000);
        session.host()->records.clear();
        // Taken before the call, so that the comparison holds for whatever state the window
        // manager gave the window.
        const Qt::WindowStates states = window->windowState();
        // The call is handed straight to the front end instead of going through the page. Its
        // effects are then there on return, which matters for the rows that expect no change and
        // would have nothing to wait for.
        fe->handleNativeCall(QJsonDocument::fromJson(call.toUtf8()).toVariant());
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(fe->view()->webClientTheme(), theme);
        QCOMPARE(window->isDesktopMultiWindow(), multiWindow);
        QCOMPARE(window->windowState(), states);
        if (!logged.isEmpty())
            QCOMPARE(countRecords(session.host()->records, logged), 1);
        QVERIFY(StandInSession::stop(peer));
    }

    // The page asks for the application's icon by an image name: the window
    // takes the picture as its icon and keeps the name for test automation.
    void applicationIconKeepsItsImageName()
    {
        // The picture is put into the web client's folder before the peer starts. The page names
        // it only as logo.png, so the desktop has to find it among the web client's own files.
        QImage logo(16, 16, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(wpk->filePath(QStringLiteral("logo.png"))));
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        // The property starts out empty, so the name found later must come from the call.
        QCOMPARE(window->property("imageName").toString(), QString());
        fe->handleNativeCall(
            QJsonDocument::fromJson(
                R"({"name":"applicationIcon","args":{"type":"image","icon":"logo.png"}})")
                .toVariant());
        // The picture has to be fetched first, so the name appears some time after the call. Once
        // it is set the icon is checked without another wait, which means the two are expected
        // together.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("imageName").toString(),
                                  QStringLiteral("logo.png"), 10000);
        QVERIFY(!window->windowIcon().isNull());
        // One pixel from the middle of the 16 x 16 image is enough: the file is plain red, so a
        // red pixel shows that this picture was taken and not some default icon.
        QCOMPARE(window->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        QVERIFY(StandInSession::stop(peer));
    }

    // F11 toggles the window's full screen; a QA key reaches the page through
    // the window's key target, and the page's QA hook is reset.
    void keysAndFullScreen()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        fe->handleNativeCall(QVariantMap{
            {QStringLiteral("name"), QStringLiteral("keyEvent")},
            {QStringLiteral("args"), QVariantMap{{QStringLiteral("key"), QStringLiteral("f11")}}}});
        // Tested as a flag, because windowState is a set and may hold other bits, such as the
        // active one.
        QVERIFY(window->windowState() & Qt::WindowFullScreen);

        // A played key goes to the window's key target, so the window is activated and the web
        // view given the focus before the key is sent.
        window->activateWindow();
        window->webEngineView()->setFocus();
        // Focus changes arrive through the event loop. The wait ends once the key target belongs
        // to this window; a key played earlier could miss the page.
        QTRY_VERIFY_WITH_TIMEOUT(window->qaKeyTarget()->window() == window, 10000);
        // For this call the fields type and value stand beside the name and not under "args",
        // unlike in the key event above.
        fe->handleNativeCall(QVariantMap{{QStringLiteral("name"), QStringLiteral("qaEvent")},
                                         {QStringLiteral("type"), QStringLiteral("KEY")},
                                         {QStringLiteral("value"), QStringLiteral("a")}});
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.qaResets")).toInt(), 1, 10000);
        // Read in a separate wait, since the reset of the hook and the key event reach the page by
        // different ways and need not arrive together.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.keys.join(',')")).toString(),
                                  QStringLiteral("a"), 10000);
        // A key that does not parse is not played, and the hook is not reset.
        fe->handleNativeCall(QVariantMap{{QStringLiteral("name"), QStringLiteral("qaEvent")},
                                         {QStringLiteral("type"), QStringLiteral("KEY")},
                                         {QStringLiteral("value"), QString()}});
        QCOMPARE(js(window, QStringLiteral("ovState.qaResets")).toInt(), 1);
        QVERIFY(StandInSession::stop(peer));
    }

    // The connection manager's switch button brings the web client's window
    // to the front, from minimised or hidden.
    void switchButtonRaisesTheWindow()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        // raiseApplication takes the connection number, not the application's name or its window.
        const int number = fe->view()->connectionNumber();
        window->showMinimized();
        // Minimising is carried out by the window system after the call returns, so the state has
        // to be waited for. Raising the window before then would test nothing.
        QTRY_VERIFY(window->isMinimized());
        CFEAui::raiseApplication(number);
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        // The second case starts from a hidden window, which is not minimised: here raising has to
        // show it, not just restore it. The result is checked at once, without a wait.
        window->hide();
        CFEAui::raiseApplication(number);
        QVERIFY(window->isVisible());
        QVERIFY(StandInSession::stop(peer));
    }

    // Two theme schedules within 400 ms read the theme once, into the zoom box.
    void themeRead()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        // The read that follows the ready report.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.themeReads || 0")).toInt(), 4,
                                  10000);
        fe->view()->scheduleOVThemeRead();
        fe->view()->scheduleOVThemeRead();
        // The two schedules must merge: 4 from the first pass plus 4 from one more gives 8. Two
        // separate passes would give 12.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.themeReads")).toInt(), 8,
                                  10000);
        // The counter reaches 8 after the first of two passes as well, so the test waits longer
        // than the 400 ms delay and reads it again to rule out a late second pass.
        QTest::qWait(600);
        QCOMPARE(js(window, QStringLiteral("ovState.themeReads")).toInt(), 8);
        // The colour read from the page ends up as a property of a button in the zoom box. It is
        // waited for because the answers come back from the page after it has counted the reads.
        QTRY_COMPARE_WITH_TIMEOUT(window->zoomBox()
                                      ->findChild<QWidget *>(QStringLiteral("m_ZoomPlusButton"))
                                      ->property("hoverColor")
                                      .toString(),
                                  QStringLiteral("#1e88e5"), 10000);
        QVERIFY(StandInSession::stop(peer));
    }

    // A front call asked by the page runs on the desktop; its outcome goes to
    // the page, which sends it on.
    void frontCall()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        const qsizetype before = peer.received().size();
        // The call is added to the tree as node 20 below node 0, with its argument as child node
        // 21. paramCount and returnCount tell how many values go in and come out.
        peer.send("om 2 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"feinfo\"}"
                  "{paramCount \"1\"}{returnCount \"1\"}} {{FunctionCallParameter 21 "
                  "{{dataType \"STRING\"}{value \"fename\"}} {}}}}}\n");
        QVERIFY(waitFor(peer, "event _om", before));
        // This answer has made the round trip through the page: the desktop runs the call, hands
        // the outcome to the page, and the page sends it as its first event, hence the number 0.
        QCOMPARE(peer.received().at(indexOf(peer, "event _om", before)).data,
                 QByteArray("event _om 0{}{{FunctionCallEvent 0{{result \"0\"}{value \"Ostrand "
                            "Desktop Client\"}}}}\n"));
        // The page's copy of the same outcome. It names the application, so a page that serves
        // several can send it on for the right one.
        const QVariantMap result =
            js(window, QStringLiteral("ovState.frontCallResults[0]")).toMap();
        QCOMPARE(result.value(QStringLiteral("procId")).toString(), QStringLiteral("APP1"));
        const QVariantMap content = result.value(QStringLiteral("content")).toMap();
        QCOMPARE(content.value(QStringLiteral("status")).toInt(), 0);
        QCOMPARE(content.value(QStringLiteral("result")).toString(),
                 QStringLiteral("Ostrand Desktop Client"));
        // Results after the first would have numbered keys. With a single return value there must
        // be no result2.
        QVERIFY(!content.contains(QStringLiteral("result2")));
        QCOMPARE(content.value(QStringLiteral("errorMessage")).toString(), QString());

        // A destroy event of the application goes to the page, not the runtime.
        const qsizetype sent = peer.received().size();
        fe->view()->controllerUI()->sendDestroyEvent(-3, QStringLiteral("no model"));
        QTRY_COMPARE_WITH_TIMEOUT(
            js(window, QStringLiteral("ovState.destroyEvents.length")).toInt(), 1, 10000);
        QCOMPARE(js(window, QStringLiteral("ovState.destroyEvents[0].content.message")).toString(),
                 QStringLiteral("no model"));
        // Compared only after the page has the event. A check made straight after the call would
        // pass before anything could have been sent.
        QCOMPARE(peer.received().size(), sent);
        // The debugger's selection reaches the page.
        fe->debugNode(4);
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.debugNodes[0]")).toInt(), 4,
                                  10000);
        // After the runtime's Stop the page gets no "end".
        session.host()->records.clear();
        QVERIFY(StandInSession::stop(peer));
        // The runtime ended the application itself, so there is nothing left to tell the page. The
        // end is still logged once, as the next check shows.
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("Emit end(")), 0);
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("end of connection")), 1);
    }

    // The "qa" module on a connection the web client draws: the pixel checks
    // refuse it, and a QA error goes to the page's test hooks.
    void qaModule()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        // Sets up test hooks in the page that collect the error texts in a list. The closing "1"
        // makes the script return a plain number, which confirms that it ran to its end.
        QCOMPARE(js(window, QStringLiteral("window.wpkqa = {errors: [], addQAError: function (t) "
                                           "{ this.errors.push(t); }}; 1"))
                     .toInt(),
                 1);
        // The tree was om 1. The number is raised before each use, so the first call goes out as
        // om 2 and its removal as om 3, the second call as om 4, and so on.
        int order = 1;
        // Plays one front call as the runtime would: adds the call node, waits for the answer and
        // removes the node again. The identifier has to differ from the nodes in the tree and, for
        // calls with parameters, from those of the parameters.
        const auto call = [&](int id, const QByteArray &name, const QByteArray &params, int count) {
            const qsizetype before = peer.received().size();
            peer.send("om " + QByteArray::number(++order) + " {{an 0 FunctionCall " +
                      QByteArray::number(id) + " {{moduleName \"qa\"}{name \"" + name +
                      "\"}{paramCount \"" + QByteArray::number(count) +
                      "\"}{returnCount \"1\"}} {" + params + "}}}\n");
            // A missing answer gives an empty array, so the comparison in the caller fails there
            // and shows which call was not answered.
            if (!waitFor(peer, "event _om", before))
                return QByteArray();
            // The event's own number counts the page's events; the call's answer follows it.
            QByteArray answer = peer.received().at(indexOf(peer, "event _om", before)).data;
            // Cuts off everything before the first "{}", so "event _om 0{}{{FunctionCallEvent ..."
            // becomes "{}{{FunctionCallEvent ...". The expected texts then do not depend on how
            // many events the page has sent.
            answer = answer.mid(answer.indexOf("{}"));
            peer.send("om " + QByteArray::number(++order) + " {{rn " + QByteArray::number(id) +
                      "}}\n");
            return answer;
        };
        // Builds one parameter node. The value goes in as given, so a caller has to escape quotes
        // and backslashes itself.
        const auto param = [](int id, const char *type, const QByteArray &value) {
            return "{FunctionCallParameter " + QByteArray::number(id) + " {{dataType \"" + type +
                   "\"}{value \"" + value + "\"}} {}}";
        };
        QCOMPARE(call(30, "startqa", QByteArray(), 0),
                 QByteArray("{}{{FunctionCallEvent 0{{result \"0\"}{value \"\"}}}}\n"));
        // The refusal is an ordinary answer to the call, with result -4 and an error message in
        // place of a value, so the runtime still gets a reply to what it asked.
        QCOMPARE(
            call(40, "checktableishighlighted",
                 param(41, "STRING", "t") + param(42, "INTEGER", "0") + param(43, "INTEGER", "0"),
                 3),
            QByteArray("{}{{FunctionCallEvent 0{{result \"-4\"}{errorMessage "
                       "\"connection is not native\"}}}}\n"));

        // The error text reaches the page unchanged, quotes and all.
        const QString text = QStringLiteral("say \"hi\" \\ 'now'");
        QCOMPARE(call(50, "testraiseerror", param(51, "STRING", "say \\\"hi\\\" \\\\ 'now'"), 1),
                 QByteArray("{}{{FunctionCallEvent 0{{result \"0\"}{value \"\"}}}}\n"));
        // The runtime's answer does not show that the page has the error, so the page is waited
        // for separately.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("wpkqa.errors.length")).toInt(), 1,
                                  10000);
        QCOMPARE(js(window, QStringLiteral("wpkqa.errors[0]")).toString(), text);
    }

    // A web component in a table, as the runtime sends it: the refusal goes
    // to the page, not the runtime, and the order that cannot be built ends
    // the application, which the page hears of last.
    void destroyEventFromTable()
    {
        RuntimePeer peer(options(QStringLiteral("APP1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        const QPointer<OVWebEngineView> window(fe->window());
        QVERIFY(window);
        // The order for the tree has to reach the page before the records are cleared, so that
        // what is collected afterwards belongs to the second order only.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        session.host()->records.clear();
        const qsizetype sent = peer.received().size();
        // The spy is in place before the order is sent, so the end of the connection cannot slip
        // past it.
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        // The table, node 30, is added below node 2. Its only column, node 31, holds the web
        // component, node 32, and this combination is what gets refused.
        peer.send("om 2 {{an 2 Table 30 {{tabName \"t\"}{pageSize \"2\"}{size \"0\"}} {"
                  "{TableColumn 31 {{name \"c\"}{colName \"c\"}} {"
                  "{WebComponent 32 {{componentType \"chart\"}} {}}"
                  "{ValueList 33 {} {}}}}}}}}\n");
        QVERIFY(finished.wait(10000));
        QStringList emitted;
        // Collects the signals sent to the page in the order they were logged. The receive lines
        // are left out because they only relay the runtime's orders.
        for (const LogMessage &r : std::as_const(session.host()->records))
            if (r.type == LogMessage::Omnivue && r.text.startsWith(QStringLiteral("Emit ")) &&
                !r.text.startsWith(QStringLiteral("Emit receive(")))
                emitted << r.text;
        // Comparing whole lists checks three things at once: both signals went out, the destroy
        // event came before the end, and nothing else was sent between or after them.
        QCOMPARE(emitted,
                 (QStringList{"Emit destroyEvent({\"content\":{\"message\":\"Cannot initialize "
                              "table including web component\"},\"procId\":\"APP1\"})",
                              "Emit end({\"content\":{\"message\":\"End of "
                              "connection\"},\"procId\":\"APP1\"})"}));
        // Nothing of it went to the runtime.
        for (qsizetype i = sent; i < peer.received().size(); ++i)
            QVERIFY2(!peer.received().at(i).data.contains("DestroyEvent"),
                     peer.received().at(i).data.constData());
        // The window is deleted some time after the runtime has finished. The guard pointer turns
        // null by itself, so it can be tested without touching a deleted window.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
    }

    // A page that never reports ready: closing the window ends the
    // connection with the error, and the log names the URL.
    void neverReady()
    {
        writeConfig({{QStringLiteral("noReady"), true}});
        RuntimePeer peer(options(QStringLiteral("APP1")));
        peer.setScript(parseRuntimeScript(tree));
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.start();
        // waitReady cannot be used, as the page never reports ready. The page's open socket is the
        // latest point that can be waited for instead. Front end and window are both null at
        // first, and the order of the tests guards against that.
        QTRY_VERIFY_WITH_TIMEOUT(
            frontEnd(QStringLiteral("APP1")) && frontEnd(QStringLiteral("APP1"))->window() &&
                frontEnd(QStringLiteral("APP1"))->window()->isPageSocketReady(),
            30000);
        CFEOVAui *fe = frontEnd(QStringLiteral("APP1"));
        OVWebEngineView *window = fe->window();
        // The page has been told of the application by now, so what is missing afterwards is its
        // ready report alone and not a failed load.
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.order.length")).toInt(), 1,
                                  10000);
        window->close();
        // The peer may finish while close() is still running. QSignalSpy::wait looks only for a
        // further signal, so it would then time out; hence the look at the spy first.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        // "meta Client" is sent only once the page is ready, so the runtime must not have seen it
        // in this test.
        QVERIFY(indexOf(peer, "meta Client") < 0);
        QVERIFY(session.host()->warnings.contains(
            QStringLiteral("Ostrand Desktop Client: Cannot load WPK, please check your application "
                           "settings.")));
        bool logged = false;
        for (const LogMessage &r : session.host()->records) {
            if (r.type == LogMessage::Error &&
                r.text.startsWith(QStringLiteral("Cannot load WPK, please check your application "
                                                 "settings.\nFailed to load url: '"))) {
                // Only the beginning and the end of the text are compared, so the test does not
                // depend on the address in front of __wpk__.
                logged = r.text.endsWith(QStringLiteral("__wpk__/index.html'"));
            }
        }
        QVERIFY(logged);
    }

    // A web client without its main page ends the connection the same way.
    void missingMainPage()
    {
        // The file is removed before the peer starts, so the very first request of the page fails.
        QVERIFY(QFile::remove(wpk->filePath(QStringLiteral("index.html"))));
        RuntimePeer peer(options(QStringLiteral("APP1")));
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.start();
        // Unlike in neverReady nobody closes the window here: the failed load ends the connection
        // by itself. The long wait leaves room for the browser engine to start.
        QVERIFY(finished.wait(30000));
        QVERIFY(indexOf(peer, "meta Client") < 0);
        QVERIFY(countRecords(session.host()->records, QStringLiteral("Failed to load url:")) == 1);
    }

    // A child started waiting shares its parent's window with a payload of
    // its own; one started without waiting from a multi-window client gets
    // a window of its own. A second socket on a window's channel is closed.
    void sharing()
    {
        RuntimePeer parent(options(QStringLiteral("P1")));
        CFEOVAui *parentFe = startApp(parent);
        QVERIFY(parentFe);
        OVWebEngineView *window = parentFe->window();

        RuntimePeer::Options childOptions = options(QStringLiteral("C1"));
        // Two names decide where a child goes: its parent, and the application that waits for it.
        // Both are P1 here, so the child may take over the parent's window. The application C2
        // further down names a parent only.
        childOptions.procIdParent = QStringLiteral("P1");
        childOptions.procIdWaiting = QStringLiteral("P1");
        RuntimePeer child(childOptions);
        CFEOVAui *childFe = startApp(child);
        QVERIFY(childFe);
        QCOMPARE(childFe->window(), window);
        QVERIFY(!childFe->view()->ownsWebView());
        // The window counts the applications that use it. It has to outlive the child and go only
        // when its last user does.
        QCOMPARE(window->useCount(), 2);
        QCOMPARE(OVWebEngineView::windows().size(), 1);
        QCOMPARE(js(window, QStringLiteral("ovState.order.join(',')")).toString(),
                 QStringLiteral("P1,C1"));
        // The page keeps a payload for each application. The resource prefix carries the child's
        // own connection number, so pictures the child asks for are looked up on its connection
        // and not on the parent's.
        const QVariantMap payload =
            js(window, QStringLiteral("ovState.apps['C1'].payload")).toMap();
        QCOMPARE(payload.value(QStringLiteral("nativeResourcePrefix")).toString(),
                 QStringLiteral("___/%1").arg(childFe->auiConnection()->connectionNumber()));
        QVERIFY(payload.value(QStringLiteral("meta"))
                    .toString()
                    .contains(QStringLiteral("{procId \"C1\"}")));
        QCOMPARE(payload.value(QStringLiteral("debugMode")).toBool(), false);
        QCOMPARE(payload.value(QStringLiteral("logLevel")).toInt(), 0);
        QCOMPARE(payload.value(QStringLiteral("isLogReplay")).toBool(), false);
        // The headers belong to applications that come through the application server, as in
        // httpRoad. On a direct connection the key is left out altogether.
        QVERIFY(!payload.contains(QStringLiteral("headers")));
        // Events name their application.
        const qsizetype before = child.received().size();
        js(window, QStringLiteral("ovClient.send('C1', '{ActionEvent 0{{idRef \"1\"}}}')"));
        // Event numbers are counted for each application: the child's first event is number 0.
        QVERIFY(waitFor(child, "event _om 0", before));
        // The search covers everything the parent has received since its start, so an event sent
        // to the wrong application would be found.
        QCOMPARE(indexOf(parent, "event _om"), -1);

        // This has to come before C2 starts, since the choice between sharing and a new window
        // depends on it when a child connects.
        parentFe->handleNativeCall(
            QVariantMap{{QStringLiteral("name"), QStringLiteral("desktopMultiWindow")}});
        RuntimePeer::Options otherOptions = options(QStringLiteral("C2"));
        otherOptions.procIdParent = QStringLiteral("P1");
        RuntimePeer other(otherOptions);
        CFEOVAui *otherFe = startApp(other);
        QVERIFY(otherFe);
        QVERIFY(otherFe->window() != window);
        QVERIFY(otherFe->view()->ownsWebView());
        // With a window of its own the child also lets go of its parent's name, so the view no
        // longer counts as part of the parent's window.
        QVERIFY(otherFe->view()->procIdParent().isEmpty());

        session.host()->records.clear();
        // A plain socket opens a second connection to the port that the page already uses. The spy
        // is connected before the open, so even an immediate disconnect is seen.
        QWebSocket intruder;
        QSignalSpy gone(&intruder, &QWebSocket::disconnected);
        intruder.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(window->socketPort())));
        QVERIFY(gone.wait(10000));
        QCOMPARE(countRecords(session.host()->records,
                              QStringLiteral("page socket: the page holds the channel")),
                 1);

        // The children stop before the parent. After C1 has gone the count falls from 2 to 1 and
        // the shared window stays for P1. The count is waited for because the release follows the
        // runtime's end.
        QVERIFY(StandInSession::stop(other));
        QVERIFY(StandInSession::stop(child));
        QTRY_COMPARE_WITH_TIMEOUT(window->useCount(), 1, 10000);
        QVERIFY(StandInSession::stop(parent));
    }

    // The test automation's remote controller (here an application of the
    // web client) hears of an application once it waits in a dialog: until
    // then the check polls; without a remote controller nothing polls.
    void remoteControlCheck()
    {
        RuntimePeer controller(options(QStringLiteral("CTRL")));
        CFEOVAui *controllerFe = startApp(controller);
        QVERIFY(controllerFe);
        // The notification is a signal of the controller's own view and not of the application
        // that is being checked.
        QSignalSpy notified(controllerFe->view(), &View::notifyQA);
        // The name is static and so holds for all views. It is set before APP2 starts, so that
        // application's first render pass already finds a controller.
        View::setRemoteControllerName(QStringLiteral("CTRL"));

        const QByteArray noDialog = "om 1 {{an 0 UserInterface 0 {{name \"stock\"}{text \"Stock\"}"
                                    "{runtimeStatus \"interactive\"}{currentWindow \"1\"}} {"
                                    "{Window 1 {{name \"stock\"}} {}}}}}\n";
        // The application checked renders natively: the check follows its
        // render passes.
        RuntimePeer app(session.options(QStringLiteral("APP2")));
        app.setScript(parseRuntimeScript(noDialog));
        app.start();
        // The front end is found only after the connection is made and its view comes later still,
        // so both are tested, in this order.
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::findByProcId(QStringLiteral("APP2")) &&
                                     CFEAui::findByProcId(QStringLiteral("APP2"))->view(),
                                 10000);
        CFEAui *appFe = CFEAui::findByProcId(QStringLiteral("APP2"));
        const QPointer<View> view(appFe->view());
        QTRY_VERIFY_WITH_TIMEOUT(view && view->nodeById(1), 10000);
        // Polled: the check runs again and again while there is no dialog.
        QTRY_VERIFY_WITH_TIMEOUT(view->qaRemoteCheck() != 0, 10000);
        // The check is running but there is no dialog yet, so nothing may have been reported.
        QVERIFY(notified.isEmpty());

        // An active dialog below window 1 is the state the check looks for. The application is now
        // waiting for the user.
        app.send("om 2 {{an 1 Dialog 2 {{active \"1\"}} {}}}\n");
        QTRY_COMPARE_WITH_TIMEOUT(notified.size(), 1, 10000);
        QCOMPARE(notified.first().first().toString(), QStringLiteral("APP2"));
        // Notified once: the check has ended.
        QTRY_COMPARE_WITH_TIMEOUT(view->qaRemoteCheck(), 0, 10000);
        // Compared again after the check has ended, so a second notification from a last pass
        // would be noticed.
        QCOMPARE(notified.size(), 1);
        // The controller itself is never checked.
        QCOMPARE(controllerFe->view()->qaRemoteCheck(), 0);

        // Without a remote controller the next pass starts no check.
        View::setRemoteControllerName(QString());
        // Changing the dialog causes another render pass, which is where a new check would start
        // if a controller were still named.
        app.send("om 3 {{un 2 {{active \"0\"}}}}\n");
        // Waiting until the change has arrived makes sure the order was handled. Only then does a
        // check value of 0 show that no check was started.
        QTRY_VERIFY_WITH_TIMEOUT(!view->nodeById(2)->getActive(), 10000);
        QCOMPARE(view->qaRemoteCheck(), 0);
        QCOMPARE(notified.size(), 1);
        QVERIFY(StandInSession::stop(app));
        QVERIFY(StandInSession::stop(controller));
    }

    // An older web client: its window shows 400 ms after the ready report,
    // and a child gets a window of its own.
    void legacyWebClient()
    {
        // The version in the web client's own configuration is what makes the window treat it as
        // an older one.
        writeConfig({{QStringLiteral("UCVersion"), QStringLiteral("3.50.01")}});
        RuntimePeer peer(options(QStringLiteral("P1")));
        CFEOVAui *fe = startApp(peer);
        QVERIFY(fe);
        OVWebEngineView *window = fe->window();
        QVERIFY(window->isLegacyWebClient());
        // The ready report alone does not make this window visible: it is made opaque later, so
        // the value has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(window->windowOpacity(), 1.0, 10000);

        RuntimePeer::Options childOptions = options(QStringLiteral("C1"));
        // The same names as for the child that shares a window in sharing. The only difference is
        // the web client's version, and it is enough to give the child a separate window.
        childOptions.procIdParent = QStringLiteral("P1");
        childOptions.procIdWaiting = QStringLiteral("P1");
        RuntimePeer child(childOptions);
        CFEOVAui *childFe = startApp(child);
        QVERIFY(childFe);
        QVERIFY(childFe->window() != window);
        QVERIFY(StandInSession::stop(child));
        QVERIFY(StandInSession::stop(peer));
    }

    // The test-runner window: 1600 x 900, closes without asking the page and
    // stores nothing.
    void testRunnerWindow()
    {
        auto *window = new OVWebEngineView(true);
        QCOMPARE(OVWebEngineView::testRunnerWindow(), window);
        QVERIFY(window->closesWithoutAsking());
        // The prefix under which the window would keep its settings. The last check of this test
        // puts "windowSettings" behind it to look for a stored entry.
        window->initWindow(QStringLiteral("Application/runner/"));
        QCOMPARE(window->size(), QSize(1600, 900));
        // The channel is set up with a made-up number and name and with no connection behind them,
        // so the bridge exists and can be watched.
        window->setUpChannel(999, QStringLiteral("R1"));
        QSignalSpy asked(window->bridge(), &OVJScriptReceiver::wantToClose);
        QSignalSpy closed(window, &OVWebEngineView::closed);
        window->close();
        // Closing is complete when close() returns: the window reports it exactly once, and the
        // bridge is never told to ask the page.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(asked.size(), 0);
        QVERIFY(!OVWebEngineView::testRunnerWindow());
        QVERIFY(!SettingsManager::instance().contains(
            QStringLiteral("Application/runner/windowSettings")));
    }

    // Through the application server: the page comes from the base URL the
    // server names, with "/index.html", and the payload carries "headers".
    void httpRoad()
    {
        AppServer server;
        server.options().runtime = options(QStringLiteral("H1"));
        server.options().runtime.fileTransfer = false;
        server.options().script = parseRuntimeScript(tree);
        server.options().staticRoot = wpk->path();
        server.options().webComponent = "http://127.0.0.1/wc/";
        QVERIFY(server.listen());
        // The port is known only once the server listens, so the base URL can be put together no
        // earlier than here.
        server.options().wpk =
            QStringLiteral("http://127.0.0.1:%1/ua/w/client").arg(server.port()).toUtf8();
        // The server hands out files from the wpk folder, so the path in the base URL has to exist
        // below it. The names are read from the source folder, but the files are copied from wpk,
        // which keeps the test's own configuration.
        QDir(wpk->path()).mkpath(QStringLiteral("ua/w/client"));
        const QDir source(QStringLiteral(MOX_WEBCLIENT_DIR));
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(wpk->filePath(name),
                                wpk->filePath(QStringLiteral("ua/w/client/") + name)));
        HTTPShortcut shortcut;
        shortcut.setUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/orders").arg(server.port())));
        QVERIFY(shortcut.start());
        // The server names the application after its session.
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().size() == 1, 10000);
        // The name is chosen by the server and not by the test, so it is taken from the one front
        // end there is.
        const QString procId = CFEAui::frontEnds().first()->procId();
        QVERIFY(waitReady(procId));
        CFEOVAui *fe = frontEnd(procId);
        OVWebEngineView *window = fe->window();
        // The page's address is the base URL, then "/index.html", then the query that describes
        // the platform and the protocol to the web client.
        QCOMPARE(window->webEngineView()->url(),
                 QUrl(QStringLiteral("http://127.0.0.1:%1/ua/w/client/index.html?OV_PLATFORM_TYPE="
                                     "native&OV_PLATFORM_NAME=MOX&OV_PROTOCOL_TYPE=direct&"
                                     "OV_PROTOCOL_VERSION=2")
                          .arg(server.port())));
        // No local web server is needed, since the page and its files come from the application
        // server.
        QVERIFY(!window->webServer());
        const QVariantMap headers =
            js(window, QStringLiteral("ovState.apps['S1'].payload.headers")).toMap();
        QCOMPARE(headers.value(QStringLiteral("X-Kelmar-WebComponent")).toString(),
                 QStringLiteral("http://127.0.0.1/wc/"));
        QVERIFY(headers.contains(QStringLiteral("X-Kelmar-Timeout")));
        QCOMPARE(headers.value(QStringLiteral("X-Kelmar-")).toString(), procId);
        RuntimePeer *peer = server.runtimes().last();
        // The page's ready report and the arrival of "meta Client" at the runtime are separate
        // steps, so the message is waited for before it is read.
        QTRY_VERIFY_WITH_TIMEOUT(indexOf(*peer, "meta Client") >= 0, 10000);
        const QByteArray client = peer->received().at(indexOf(*peer, "meta Client")).data;
        QVERIFY2(client.contains("cx-mode   =hvn"), client.constData());
        QVERIFY(client.contains("{encoding \"UTF-8\"}"));
        QVERIFY(client.contains("{UCVersion \"4.01.00\"}"));
        window->forceClose();
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    }

    // A replayed log: the page comes from the web-client folder, recorded
    // messages wait for the page's ready report, and no "meta Client" goes.
    void logReplay()
    {
        const QString hello = QStringLiteral(
            "meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}{runtimeVersion "
            "\"4.00.02\"}{encoding \"UTF-8\"}{procId \"L1\"}}\n");
        Connection *connection = Connection::createLogReplay(hello);
        QVERIFY(connection);
        // The address has to be set before the first message is replayed, because replaying it
        // opens the window that loads the page.
        connection->setBaseUrl(QUrl::fromLocalFile(wpk->filePath(QStringLiteral("index.html"))));
        auto *fe = qobject_cast<CFEOVAui *>(connection->frontEnd());
        QVERIFY(fe);
        // The spy is connected before anything is replayed, so the two steps counted at the end
        // are all there are.
        QSignalSpy steps(fe, &CFEAui::proceedNextLoggingStep);
        const int number = connection->number();
        // The recorded greeting takes the place of a live runtime's first message. The window
        // exists as soon as the call returns.
        CFEAui::replayLogMessage(number, hello);
        OVWebEngineView *window = fe->window();
        QVERIFY(window);
        QVERIFY(!window->webServer());
        CFEAui::replayLogMessage(number, QString::fromLatin1(tree));
        // No events have been processed since the window was made, so the page cannot be ready
        // yet. The order has to wait in the queue, and its nodes are not in the tree.
        QCOMPARE(fe->pendingMessages().size(), 1);
        QVERIFY(!fe->view()->nodeById(7));
        QVERIFY(waitReady(QStringLiteral("L1")));
        // The ready report releases the queue: the order is then parsed into the local tree and
        // relayed to the page, as on a live connection.
        QTRY_VERIFY_WITH_TIMEOUT(fe->view() && fe->view()->nodeById(7), 10000);
        QVERIFY(fe->pendingMessages().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(js(window, QStringLiteral("ovState.received.length")).toInt(), 1,
                                  10000);
        QCOMPARE(js(window, QStringLiteral("ovState.apps['L1'].payload.isLogReplay")).toBool(),
                 true);
        // Ready, then the page's report that it took the message.
        QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 2, 10000);
        // There is no runtime to answer to in a replay, so the reply that a live connection sends
        // after the ready report must not appear.
        QCOMPARE(countRecords(session.host()->records, QStringLiteral("meta Client")), 0);
        // A close of a replay ends it at once.
        fe->tryTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    }

    // A runtime that never confirms the file transfer: no window shows, and
    // when it goes everything goes with it.
    void runtimeNeverConfirms()
    {
        // A bare socket is used because a started RuntimePeer would carry on with the exchange,
        // while this runtime has to fall silent after its greeting.
        QTcpSocket runtime;
        runtime.connectToHost(QHostAddress::LocalHost, session.port());
        QVERIFY(runtime.waitForConnected(5000));
        // The peer is a temporary that is never started. It only supplies the text of the
        // greeting.
        runtime.write(RuntimePeer(options(QStringLiteral("N1"))).hello());
        // The data may already be in the buffer, in which case waiting for more would fail, so the
        // byte count is tested first.
        QTRY_VERIFY_WITH_TIMEOUT(runtime.bytesAvailable() > 0 || runtime.waitForReadyRead(100),
                                 10000);
        QCOMPARE(runtime.readAll(), QByteArray("filetransfer\n"));
        // The window is made before the runtime confirms anything. It must stay hidden, as nothing
        // can be loaded into it yet.
        QTRY_COMPARE_WITH_TIMEOUT(OVWebEngineView::windows().size(), 1, 10000);
        OVWebEngineView *window = *OVWebEngineView::windows().begin();
        QVERIFY(!window->isVisible());
        runtime.close();
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(OVWebEngineView::windows().isEmpty(), 10000);
    }

    // A runtime that goes while the page loads its files.
    void runtimeGoesWhileLoading()
    {
        RuntimePeer peer(options(QStringLiteral("G1")));
        // Messages of type 5 are the file requests, as the record in directRoad shows. The first
        // one makes the runtime close, which leaves the page in the middle of loading.
        connect(&peer, &RuntimePeer::messageReceived, &peer, [&peer](int type, const QByteArray &) {
            if (type == 5)
                peer.close();
        });
        QSignalSpy finished(&peer, &RuntimePeer::finished);
        peer.start();
        QVERIFY(finished.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(OVWebEngineView::windows().isEmpty(), 10000);
        // The listener still serves the next application.
        RuntimePeer next(options(QStringLiteral("G2")));
        // A complete start with a new name shows that the aborted one has left nothing behind that
        // blocks the listener.
        QVERIFY(startApp(next));
        QVERIFY(StandInSession::stop(next));
    }
};

// The macro supplies argc and argv for the body. The moc file is included at the end because the
// class with Q_OBJECT is declared in this source and not in a header.
MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestOmnivue>(argc, argv);
}

#include "tst_omnivue.moc"
