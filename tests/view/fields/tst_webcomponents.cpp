// Web components in forms against the runtime stand-in over loopback, in the
// real browser engine: the page is found on disk or served by the runtime,
// the page object's handshake and queue, properties, values, focus, state and
// actions both ways, flushes before actions, URL components, and pages that
// misbehave.
#include "../../common/waituntil.h"
#include "../../common/webenginemain.h"
#include "../standinsession.h"
#include "appserver.h"
#include "common/datafolders.h"
#include "config/httpshortcut.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/startup.h"
#include "view/actions/actionnode.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwebcontainer.h"
#include "view/fields/nwebcomponent.h"
#include "view/web/webchanneltransport.h"
#include "view/widget/jscriptreceiver.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

namespace {

// The variable has to be set before the tests start, since callers append paths such as
// "/webcomponents" to the result.
QString fixtures()
{
    return QString::fromLocal8Bit(qgetenv("MOX_TEST_FIXTURES"));
}

// Copies a folder with its subfolders and stops at the first failure, leaving what was copied so
// far. A file that is already in the target is kept and counts as success, because QFile::copy
// refuses to overwrite; so copying into a filled folder works, but does not refresh it.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (!QFile::exists(target) && !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// One window with a Dialog of actions and one form field 4 (named
// formonly.chart) whose WebComponent 5 has the given attributes and
// children.
QByteArray tree(const QByteArray &component, const QByteArray &children = QByteArray(),
                const QByteArray &field = "{value \"v1\"}",
                const QByteArray &actions = "{Action 12 {{name \"Zoom\"}{active \"1\"}} {}}")
{
    // The node numbers are relied on all over the tests: 4 is the field, 5 the component, 10 the
    // dialog and 12 the default action "Zoom", which the expected events name as idRef "12". The
    // arguments go in unescaped. The closing braces and the newline at the end matter too, because
    // pageValueAndFocus() finds its place by them.
    return "om 1 {{an 0 UserInterface 0 {{name \"wc\"}{runtimeStatus \"interactive\"}"
           "{currentWindow \"1\"}{focus \"4\"}} {{Window 1 {{name \"w\"}} {"
           "{Dialog 10 {{active \"1\"}} {" +
           actions +
           "}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {{width \"60\"}{height \"20\"}} {"
           "{FormField 4 {{name \"formonly.chart\"}{colName \"chart\"}{active \"1\"}"
           "{dialogType \"Input\"}" +
           field +
           "} {{WebComponent 5 {{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}" +
           component + "} {" + children + "}}}}}}}}}}}}}\n";
}

FWebContainer *controllerOf(View *view)
{
    // Null when the view, the node or a web controller in it is missing. The pointer belongs to
    // the node's present state, so tests that remove the field ask again instead of keeping an old
    // one.
    auto *element = view ? dynamic_cast<FormElement *>(view->nodeById(4).get()) : nullptr;
    return element ? qobject_cast<FWebContainer *>(element->controller()) : nullptr;
}

// The page's script value, or "no result".
QVariant evaluate(WWebContainer *container, const QString &script)
{
    // Shared with the callback: a late answer must not write into a
    // finished call.
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    // The wait runs the event loop, in which the container can be deleted. The guard then turns
    // null and ends the wait early, where a raw pointer would tell nothing.
    QPointer<WWebContainer> guard(container);
    container->view()->page()->runJavaScript(script, [result, done](const QVariant &value) {
        *result = value;
        *done = true;
    });
    // A timeout gives a text and not an empty value. pageCalls() then returns the one entry "no
    // result", so a test that expects an empty list of calls does not pass because the page failed
    // to answer.
    if (!waitUntil([&] { return *done || !guard; }, 20000) || !*done)
        return QStringLiteral("no result");
    return *result;
}

QStringList pageCalls(WWebContainer *container)
{
    // The fixture page notes each callback in window.calls. A page without that array gives an
    // empty string, and skipping empty parts makes it an empty list. As the entries are joined by
    // newlines, a call whose text holds a newline would come back as two entries.
    return evaluate(container, QStringLiteral("window.calls ? window.calls.join('\\n') : ''"))
        .toString()
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList logTexts(RecordingHost *host, LogMessage::MessageType type)
{
    // Keeps the order in which the records were logged, which the tests use to compare positions
    // as well as presence.
    QStringList texts;
    for (const LogMessage &record : host->records)
        if (record.type == type)
            texts << record.text;
    return texts;
}

// The event messages the stand-in got after the first `from` ones.
QList<QByteArray> eventsSince(const RuntimePeer &peer, qsizetype from)
{
    QList<QByteArray> events;
    // "from" counts messages of each kind, not events, so it has to be taken from
    // received().size() before the step under test. Messages that are not events are passed over
    // but still use up an index.
    for (qsizetype i = from; i < peer.received().size(); ++i)
        if (peer.received().at(i).data.startsWith("event _om"))
            events << peer.received().at(i).data;
    return events;
}

// Names the client asked the runtime's file transfer for.
QStringList fileAsks(const RuntimePeer &peer)
{
    QStringList names;
    for (const RuntimePeer::Message &m : peer.received()) {
        if (m.type != 5)
            continue;
        const QByteArray text = RuntimePeer::fileFrameText(m.data);
        // The name starts after the six characters of " name=", and a query is cut off:
        // "served.html?s=1&t=2" is listed as "served.html". The tests can thus compare plain file
        // names.
        if (text.startsWith("GETFILE"))
            names << QString::fromUtf8(text.mid(text.indexOf(" name=") + 6)).section('?', 0, 0);
    }
    return names;
}

} // namespace

// The rows share the session, which init() opens and cleanup() closes, and the folder of
// components, which is filled once. Most tests run one pattern: start a peer with an order from
// tree(), wait in startLocal() and pageReady(), note how many messages have come, act through
// evaluate() or a new order, and compare the events since then. Page calls arrive over a socket,
// so results are waited for and not read at once.
class TestWebComponents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void localSearchOrder_data();
    void localSearchOrder();
    void handshakeOrder_data();
    void handshakeOrder();
    void propertyJson_data();
    void propertyJson();
    void largePropertyTree();
    void pageValueAndFocus();
    void stateText_data();
    void stateText();
    void actionLookup_data();
    void actionLookup();
    void flushBeforeAction();
    void flushGivenUp();
    void flushEndedLate();
    void flushEndsWithTheComponent();
    void scrollBars_data();
    void scrollBars();
    void widgetScripts();
    void sizeHints_data();
    void sizeHints();
    void pageFromTheRuntime_data();
    void pageFromTheRuntime();
    void componentGoneDuringTransfer();
    void componentRemovedAloneKeepsTheApplication();
    void urlComponent();
    void missingHostReady();
    void pageNeverReady();
    void throwingOnData();
    void bigSetData();
    void secondSocket();
    void unloadWarning();
    void pageInAnotherProcess();
    void localFiles_data();
    void localFiles();
    void throughApplicationServer();
    void movedComponentFolder();
    void keysToAccelerators();
    void pageNavigatesItself_data();
    void pageNavigatesItself();
    void mouseForwarding();
    void editPaste();
    void browserImage();
    void runtimeFileReference();

private:
    // Returns a plain pointer or null. Callers hold it in a QPointer, since the View can go away
    // while a test runs the event loop.
    View *startLocal(RuntimePeer &peer, const QByteArray &orders);
    bool pageReady(View *view);

    StandInSession m_session;
    // Set in initTestCase() and read by later tests as the place where "chart" and the other local
    // components lie.
    QString m_components;
};

void TestWebComponents::initTestCase()
{
    CFEAui::install();
    // Checked here because a failure in initTestCase() stops the run at once, which tells more
    // than a timeout in each test that waits for a page.
    QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/webchannelbridge.js")));
    // The View's default folder of components.
    m_components = webComponentsPath();
    // Files already in the folder are kept, so a second run over the same folder succeeds.
    QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents"), m_components));
}

void TestWebComponents::init()
{
    QVERIFY(m_session.listen());
    // The timeout is a static setting that outlives a test. Two tests lower it to 1500 ms, and
    // this gives the next row the usual value again.
    JScriptReceiver::setFlushGiveUpTimeout(5000);
}

void TestWebComponents::cleanup()
{
    // The answerers that tests install hold references to their local lists, which are gone by
    // now. Dropping the answerer before the session closes keeps a late message box from calling
    // it.
    MessageBoxManager::instance()->setAnswerer({});
    QVERIFY(m_session.close());
}

View *TestWebComponents::startLocal(RuntimePeer &peer, const QByteArray &orders)
{
    // As StandInSession::start, with the View guarded: an application that
    // ends at once shows why.
    peer.setScript(parseRuntimeScript(orders));
    // The spy has to exist before start(), or a quick handshake could pass unseen.
    QSignalSpy handshake(&peer, &RuntimePeer::handshakeDone);
    peer.start();
    // Exactly one front end is expected. One left over from an earlier test would make it two and
    // let this wait run out, so tests have to end their application.
    if (!waitUntil([&] { return !handshake.isEmpty(); }, 5000) ||
        !waitUntil([] { return CFEAui::frontEnds().size() == 1; }, 5000))
        return nullptr;
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    // Node 5 is the sign that the order was carried out, so each order given to this method needs
    // a node with that number. The wait also ends when the View disappears; in both failures the
    // log is printed, each record cut to 300 characters.
    if (!waitUntil([&] { return !view || view->nodeById(5); }, 10000) || !view) {
        for (const LogMessage &r : m_session.host()->records)
            qWarning() << r.type << r.text.left(300);
        return nullptr;
    }
    return view;
}

bool TestWebComponents::pageReady(View *view)
{
    // The controller is looked up on each round, since it may not exist yet when the wait begins.
    // Ready means that the page finished its handshake, which takes the browser engine some time,
    // hence the 30 seconds.
    return waitUntil(
        [view] {
            FWebContainer *controller = controllerOf(view);
            return controller && controller->isPageReady();
        },
        30000);
}

// Each folder is tried with the component's own subfolder first, each try
// logged; a base that is not the "webcomponents" folder tries that folder
// inside it too.
void TestWebComponents::localSearchOrder_data()
{
    // A name that ends in a slash is made as a folder, the others as files. "found" is relative to
    // the base and empty when nothing is found; "tries" is the number of search lines in the log.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("tries");

    // Both files exist, and the one in the component's own folder wins on the first try, so the
    // second is not logged.
    QTest::newRow("component folder")
        << QStringList{"chart/chart.html", "chart.html"} << QStringLiteral("chart/chart.html") << 1;
    QTest::newRow("file in the base")
        << QStringList{"chart.html"} << QStringLiteral("chart.html") << 2;
    // The two names straight below the base fail, then webcomponents/chart/chart.html is hit as
    // the third. The fourth file exists too but is not reached.
    QTest::newRow("webcomponents folder")
        << QStringList{"webcomponents/chart/chart.html", "webcomponents/chart.html"}
        << QStringLiteral("webcomponents/chart/chart.html") << 3;
    QTest::newRow("file in webcomponents") << QStringList{"webcomponents/chart.html"}
                                           << QStringLiteral("webcomponents/chart.html") << 4;
    // Something named chart/chart.html exists but is a folder, so it must not count as the page:
    // the search goes on to the fourth place.
    QTest::newRow("a folder named like the file")
        << QStringList{"chart/chart.html/", "webcomponents/chart.html"}
        << QStringLiteral("webcomponents/chart.html") << 4;
    QTest::newRow("nothing") << QStringList() << QString() << 4;
}

void TestWebComponents::localSearchOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QFETCH(int, tries);
    QTemporaryDir base;
    for (const QString &name : files) {
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(base.filePath(name)));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(base.filePath(name)).path()));
        QFile file(base.filePath(name));
        // The files stay empty, as the search goes by the name and kind of the entry and the page
        // is not loaded from here.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    RuntimePeer peer(m_session.options(QStringLiteral("wc-search")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller);
    // Starting the component has already made a search of its own in the default folder. Without
    // this its lines would stand before the expected ones.
    m_session.host()->records.clear();
    // The search is called directly with the temporary folder as base, so the component that is
    // already running plays no part in the result.
    const QString result = controller->findLocalMainFile(QUrl::fromLocalFile(base.path()));
    QCOMPARE(result, found.isEmpty() ? QString() : base.filePath(found));

    const QStringList all{"chart/chart.html", "chart.html", "webcomponents/chart/chart.html",
                          "webcomponents/chart.html"};
    QStringList expected;
    // The expected log is the first "tries" names of the full order: with 2 it is chart/chart.html
    // and chart.html.
    for (int i = 0; i < tries; ++i)
        expected << QStringLiteral("[Internal] Search main web component file in %1")
                        .arg(base.filePath(all.at(i)));
    QCOMPARE(logTexts(m_session.host(), LogMessage::WebContainer), expected);
    QVERIFY(StandInSession::stop(peer));
}

// Before the page is ready: the property tree, the value, a script, the
// field's focus and two state changes wait. After OnICHostReadyCalled they
// all go at once: the properties, the value and the queued calls in their
// order over the page's socket, the script through the engine; none is lost.
void TestWebComponents::handshakeOrder_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QString>("json");
    QTest::newRow("one property")
        << QByteArray("{PropertyDict 6 {} {{Property 7 {{name \"a\"}{value \"1\"}} {}}}}")
        << QStringLiteral("{\"a\":\"1\"}");
    // Long on the socket, while the script is short on the engine's road.
    QByteArray many = "{PropertyDict 6 {} {";
    QJsonObject object;
    const QByteArray filler(200, 'x');
    // Ids run from 100 to 3099, clear of the nodes that tree() makes. With 200 characters each,
    // the values alone come to 600,000 characters. The QJsonObject beside them sorts its members,
    // which gives the text that the page should receive.
    for (int i = 0; i < 3000; ++i) {
        const QByteArray name = "p" + QByteArray::number(i);
        many += "{Property " + QByteArray::number(100 + i) + " {{name \"" + name + "\"}{value \"" +
                filler + "\"}} {}}";
        object.insert(QString::fromLatin1(name), QString::fromLatin1(filler));
    }
    many += "}}";
    QTest::newRow("3,000 long properties")
        << many << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void TestWebComponents::handshakeOrder()
{
    QFETCH(QByteArray, properties);
    QFETCH(QString, json);
    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-order"));
    // With file transfer on, the page is fetched from the peer and not from the local folder, so
    // the test can decide when it arrives.
    options.fileTransfer = true;
    QTemporaryDir files;
    QVERIFY(copyTree(fixtures(), files.path()));
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // The page comes from the runtime, whose answers wait.
    peer.setHolding(true);
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}", properties));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller);
    WWebContainer *container = controller->webContainer();
    QVERIFY(container);
    // The request for the page shows that loading has begun, while the held answer makes sure that
    // it cannot finish.
    QTRY_VERIFY(!fileAsks(peer).isEmpty());
    QVERIFY(!controller->isPageReady());

    const int scriptId = container->runJavaScript(QStringLiteral("calls.push('script')"));
    peer.send("om 2 {{un 4 {{active \"0\"}}}}\n");
    // Waiting for each change before sending the next keeps the two apart, so the page must later
    // see both the inactive state and the active one with the new dialog type.
    QTRY_COMPARE(view->nodeById(4)->getActive(), false);
    peer.send("om 3 {{un 4 {{active \"1\"}{dialogType \"Construct\"}}}}\n");
    QTRY_COMPARE(view->nodeById(4)->getDialogType(), QStringLiteral("Construct"));
    QTRY_VERIFY(controller->receiver()->pendingCount() >= 3);
    // Behind the scroll-bar scripts of the component's default.
    QCOMPARE(container->pendingScripts().size(), 3);
    // Scripts wait as pairs of text and call id. The id handed out at the call has to be the one
    // in the queue, or a result could not be matched to its script.
    QCOMPARE(container->pendingScripts().last().second, scriptId);

    peer.release();
    QVERIFY(pageReady(view));
    const QString state = QStringLiteral("state { \"active\":%1,\"dialogType\":\"%2\" }");
    QStringList calls;
    // This state was queued last, so seeing it means that the calls before it on the same socket
    // have arrived.
    QTRY_VERIFY((calls = pageCalls(container)).contains(state.arg(1).arg("Construct")));
    // All run at once once the page is ready: the script takes the engine's
    // road into the page, the rest the page's socket in its own order.
    // Nothing is lost on either road.
    QTRY_VERIFY((calls = pageCalls(container)).contains(QStringLiteral("script")));
    QCOMPARE(calls.first(), QStringLiteral("ready 1.0"));
    QCOMPARE(calls.count(QStringLiteral("script")), 1);
    // The position of the script among the calls is not fixed. It is counted and then taken out,
    // so that the order of the rest can be compared.
    calls.removeAll(QStringLiteral("script"));
    QCOMPARE(calls.mid(0, 3), (QStringList{"ready 1.0", "property " + json, "data v1"}));
    const QStringList replayed = calls.mid(3);
    // The focus the field got, and the states in their order.
    QVERIFY2(replayed.contains(QStringLiteral("focus true")), qPrintable(calls.join('|')));
    // A missing state gives -1: the first comparison catches a missing inactive state, and the
    // second then catches a missing or early Construct.
    const qsizetype inactive = replayed.indexOf(state.arg(0).arg("Input"));
    const qsizetype construct = replayed.indexOf(state.arg(1).arg("Construct"));
    QVERIFY2(inactive >= 0 && construct > inactive, qPrintable(calls.join('|')));
    // Both queues have to be empty afterwards; an entry left behind could be run a second time.
    QCOMPARE(controller->receiver()->pendingCount(), 0);
    QVERIFY(container->pendingScripts().isEmpty());

    const QStringList log = logTexts(m_session.host(), LogMessage::WebContainer);
    // The log has to show the same order as the page: the bootstrap, the host's greeting, the
    // properties, the value. A line that is missing gives -1 and breaks the chain.
    const qsizetype bootstrap = log.indexOf(
        QStringLiteral("[Internal] * Add port, WebComponent ID, and load qwebchannel.js and "
                       "webchannelbridge.js file content"));
    const qsizetype hostReady = log.indexOf(QStringLiteral("[API] Call oICAPI.onICHostReady(1.0)"));
    const qsizetype property =
        log.indexOf(QStringLiteral("[API] Call oICAPI.onProperty(%1)").arg(json));
    const qsizetype data = log.indexOf(QStringLiteral("[API] Call oICAPI.onData(v1)"));
    QVERIFY2(bootstrap >= 0 && hostReady > bootstrap && property > hostReady && data > property,
             qPrintable(log.join('\n')));
    QVERIFY(StandInSession::stop(peer));
}

// The property tree as one compact JSON object, members sorted, values as
// strings.
void TestWebComponents::propertyJson_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QByteArray>("json");

    // Property 7 and dict 13 are both named "sub", and the dict, coming later, replaces the text
    // "ignored". The array keeps its two plain values in order, while the dict inside it does not
    // appear: "x", inner, "y" becomes ["x","y"].
    QTest::newRow("members, array and nested dict")
        << QByteArray("{PropertyDict 6 {} {{Property 7 {{name \"sub\"}{value \"ignored\"}} {}}"
                      "{Property 8 {{name \"a\"}{value \"1\"}} {}}"
                      "{PropertyArray 9 {{name \"list\"}} {{Property 10 {{value \"x\"}} {}}"
                      "{PropertyDict 11 {{name \"inner\"}} {}}{Property 12 {{value \"y\"}} {}}}}"
                      "{PropertyDict 13 {{name \"sub\"}} {{Property 14 {{name \"k\"}"
                      "{value \"v\"}} {}}}}}}")
        << QByteArray("{\"a\":\"1\",\"list\":[\"x\",\"y\"],\"sub\":{\"k\":\"v\"}}");
    QTest::newRow("the later of two names")
        << QByteArray("{PropertyDict 6 {} {{Property 7 {{name \"n\"}{value \"first\"}} {}}"
                      "{Property 8 {{name \"n\"}{value \"second\"}} {}}}}")
        << QByteArray("{\"n\":\"second\"}");
    QTest::newRow("text that needs escaping")
        << QByteArray("{PropertyDict 6 {} {{Property 7 {{name \"q\"}{value \"a\\\"b\\\\c\"}} {}}}}")
        << QByteArray("{\"q\":\"a\\\"b\\\\c\"}");
    // A tree without members is still sent, as an empty object.
    QTest::newRow("empty tree") << QByteArray("{PropertyDict 6 {} {}}") << QByteArray("{}");
}

void TestWebComponents::propertyJson()
{
    QFETCH(QByteArray, children);
    QFETCH(QByteArray, json);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-json")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}", children));
    QVERIFY(view);
    auto *component = dynamic_cast<NWebComponent *>(view->nodeById(5).get());
    QVERIFY(component && component->properties());
    // The conversion is checked by itself first and then as the text that reaches the page, so a
    // failure shows which of the two went wrong.
    QCOMPARE(QJsonDocument(propertiesToJson(component->properties().get()))
                 .toJson(QJsonDocument::Compact),
             json);
    QVERIFY(pageReady(view));
    const QString expected = QStringLiteral("property ") + QString::fromUtf8(json);
    QTRY_VERIFY(pageCalls(controllerOf(view)->webContainer()).contains(expected));

    // A change of one value sends the whole tree once more, after the pass.
    peer.send("om 2 {{un 6 {{name \"root\"}}}}\n");
    // The root's own name is not part of the JSON, so the second transfer has the same text as the
    // first. That is why the test counts two equal calls and does not look for a new one.
    QTRY_COMPARE(pageCalls(controllerOf(view)->webContainer()).count(expected), 2);
    QVERIFY(StandInSession::stop(peer));
}

// Ten thousand properties in one order: one transfer of the whole tree.
void TestWebComponents::largePropertyTree()
{
    QByteArray children = "{PropertyDict 6 {} {";
    // The ids 100 to 10099 stay clear of the nodes of tree().
    for (int i = 0; i < 10000; ++i)
        children += "{Property " + QByteArray::number(100 + i) + " {{name \"p" +
                    QByteArray::number(i) + "\"}{value \"" + QByteArray::number(i) + "\"}} {}}";
    children += "}}";
    RuntimePeer peer(m_session.options(QStringLiteral("wc-large")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}", children));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    // Counted inside the page, so that just a number comes back and not the long text itself. A
    // transfer for each property would give 10,000 here.
    QTRY_COMPARE(evaluate(container, QStringLiteral("calls.filter(function(c){return "
                                                    "c.indexOf('property ')==0;}).length"))
                     .toInt(),
                 1);
    // substr(9) cuts off "property " with its space, and the rest has to parse as JSON with one
    // key for each property.
    QCOMPARE(evaluate(container, QStringLiteral("Object.keys(JSON.parse(calls.filter("
                                                "function(c){return c.indexOf('property ')==0;})"
                                                "[0].substr(9))).length"))
                 .toInt(),
             10000);
    QVERIFY(StandInSession::stop(peer));
}

// SetData changes the value and reports it; the same value does nothing.
// SetFocus asks the runtime for the focus. The runtime's new value reaches
// the page.
void TestWebComponents::pageValueAndFocus()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-value")));
    QByteArray orders = tree("{componentType \"chart\"}");
    // A second field takes the focus first.
    orders.replace("{focus \"4\"}", "{focus \"20\"}");
    // The newline ties the pattern to the very end of the order. The new text puts field 20 beside
    // field 4 in the grid and closes the same nine levels again; a change to the end of tree() has
    // to be matched here.
    orders.replace("}}}}}}}}}\n", "{FormField 20 {{name \"other\"}{active \"1\"}"
                                  "{dialogType \"Input\"}} {{Edit 21 {{posX \"0\"}"
                                  "{posY \"12\"}{gridWidth \"10\"}} {}}}}}}}}}}}}}\n");
    QPointer<View> view = startLocal(peer, orders);
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    // Taken after field 20 has the focus, so the events of the start are not counted.
    qsizetype seen = peer.received().size();

    // The same value: logged, nothing sent.
    evaluate(container, QStringLiteral("oICAPI.SetData('v1')"));
    QTRY_VERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                    .contains(QStringLiteral("[API] oICAPI.SetData(v1) has been called")));
    // This is a request and no more: the client sends an event for field 4, and the current node
    // changes when the peer answers with the focus.
    evaluate(container, QStringLiteral("oICAPI.SetFocus()"));
    QTRY_VERIFY(eventsSince(peer, seen)
                    .join()
                    .contains("{ConfigureEvent 0{{idRef \"4\"}{ cursor \"0\"}{ cursor2 \"0\"}}}"));
    peer.send("om 2 {{un 0 {{focus \"4\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));

    // A new value from the page waits for the next action, and goes before
    // it.
    seen = peer.received().size();
    // The page's call comes over the web channel after the script returned.
    evaluate(container, QStringLiteral("oICAPI.SetData('from page')"));
    // evaluate() returns when the script is done, which can be before the channel delivers
    // SetData. Without this wait the action could be tested with the old value.
    QTRY_COMPARE(controller->value(), QStringLiteral("from page"));
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    // The number is 1 because the focus request was event 0. Value and action share one event,
    // with the value in front, so the runtime handles the action with the new value.
    QCOMPARE(eventsSince(peer, seen).first(),
             QByteArray("event _om 1{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"from page\"}}}"
                        "{ActionEvent 0{{idRef \"12\"}}}}\n"));
    peer.send("om 3 {{un 4 {{value \"from page\"}}}}\n");

    peer.send("om 4 {{un 4 {{value \"from runtime\"}}}}\n");
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data from runtime")));
    // The runtime's value replaces the one that the page had set, in the controller as well as in
    // the page.
    QCOMPARE(controller->value(), QStringLiteral("from runtime"));

    evaluate(container, QStringLiteral("oICAPI.qa_SetData('qa text')"));
    // qa_SetData stores its text in a property of the container and not in the field's value.
    QTRY_COMPARE(container->property("QAData").toString(), QStringLiteral("qa text"));
    QCOMPARE(container->property("QAHScrollBarVisible").toBool(), false);
    QCOMPARE(container->property("QAVScrollBarVisible").toBool(), false);
    QVERIFY(StandInSession::stop(peer));
}

void TestWebComponents::stateText_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("dialogType");
    QTest::addColumn<QString>("text");

    QTest::newRow("active input") << "1"
                                  << "Input"
                                  << QStringLiteral("{ \"active\":1,\"dialogType\":\"Input\" }");
    QTest::newRow("inactive display")
        << "0"
        << "DisplayArray" << QStringLiteral("{ \"active\":0,\"dialogType\":\"DisplayArray\" }");
    QTest::newRow("quote and backslash")
        << "1"
        << "a\"b\\" << QStringLiteral("{ \"active\":1,\"dialogType\":\"a\\\"b\\\\\" }");
    QTest::newRow("control character")
        << "1"
        << "a\nb" << QStringLiteral("{ \"active\":1,\"dialogType\":\"a\\u000ab\" }");
}

// The state text is a JSON object whatever the dialog type holds.
void TestWebComponents::stateText()
{
    QFETCH(QString, active);
    QFETCH(QString, dialogType);
    QFETCH(QString, text);
    // First the exact text is compared, spaces included, since it is what the page is given. Then
    // it is parsed, which must give back the dialog type unchanged.
    QCOMPARE(JScriptReceiver::stateText(active, dialogType), text);
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.object().value("dialogType").toString(), dialogType);
}

// Action("Zoom") from the field formonly.chart: chart.Zoom when it exists
// and performs, else Zoom, else zoom.
void TestWebComponents::actionLookup_data()
{
    QTest::addColumn<QByteArray>("actions");
    QTest::addColumn<int>("sent");

    // The three actions differ in name and id, so the id in the event tells which name was taken:
    // 11 for chart.Zoom, 12 for Zoom, 13 for zoom.
    const QByteArray field = "{Action 11 {{name \"chart.Zoom\"}{active \"1\"}} {}}";
    const QByteArray plain = "{Action 12 {{name \"Zoom\"}{active \"1\"}} {}}";
    const QByteArray lower = "{Action 13 {{name \"zoom\"}{active \"1\"}} {}}";
    QTest::newRow("field action") << field + plain + lower << 11;
    // chart.Zoom exists but is inactive and so cannot be performed; the search must go on to Zoom
    // and not stop there.
    QTest::newRow("field action inactive")
        << QByteArray("{Action 11 {{name \"chart.Zoom\"}{active \"0\"}} {}}") + plain + lower << 12;
    QTest::newRow("plain name") << plain + lower << 12;
    QTest::newRow("lower case") << lower << 13;
    // No name fits, and -1 tells the test to expect no event.
    QTest::newRow("none") << QByteArray("{Action 14 {{name \"other\"}{active \"1\"}} {}}") << -1;
}

void TestWebComponents::actionLookup()
{
    QFETCH(QByteArray, actions);
    QFETCH(int, sent);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-action")));
    // The empty field argument leaves the value out, so the expected event holds the action alone.
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}", {}, "", actions));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    // The page ends flushes at once, handing over no value.
    const qsizetype seen = peer.received().size();
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    if (sent < 0) {
        QTRY_VERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                        .contains(QStringLiteral("[API] oICAPI.Action(Zoom) has been called")));
        // That nothing is sent cannot be waited for. The log shows that the call has arrived, and
        // this pause gives a wrong event the time to show up.
        QTest::qWait(200);
        QVERIFY(eventsSince(peer, seen).isEmpty());
    } else {
        QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
        // For the first row this reads idRef "11". The whole event is compared, so an extra value
        // in front of the action would fail too.
        QCOMPARE(eventsSince(peer, seen).first(),
                 "event _om 0{}{{ActionEvent 0{{idRef \"" + QByteArray::number(sent) + "\"}}}}\n");
    }
    QVERIFY(StandInSession::stop(peer));
}

// Before an action the page is asked for its value; the action waits, and
// the page's value goes first.
void TestWebComponents::flushBeforeAction()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-flush")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    // The fixture page hands over this text when it is asked to flush. Setting it does not call
    // the client, so the value can reach the event just by way of the flush.
    evaluate(container, QStringLiteral("window.flushValue = 'drawn \"x\"'"));
    const qsizetype seen = peer.received().size();
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    // Both parts lie in one event, the value first. Its quotes are escaped for the protocol, so
    // drawn "x" is sent as drawn \"x\".
    QCOMPARE(
        eventsSince(peer, seen).first(),
        QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"drawn \\\"x\\\"\"}}}"
                   "{ActionEvent 0{{idRef \"12\"}}}}\n"));
    QVERIFY(pageCalls(container).contains(QStringLiteral("flush")));
    // While a flush is pending the controller marks the application as busy. When it ends, the
    // palette and the cursor both have to be back.
    QVERIFY(!controller->mustUnsetPalette());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(StandInSession::stop(peer));
}

// A page that never ends its flush holds the application's events for a
// while only: then its stored value goes, and the action after it.
void TestWebComponents::flushGivenUp()
{
    // Short enough for the test to wait for, long enough for the checks of the busy state in
    // between. init() sets the usual value for the next test.
    JScriptReceiver::setFlushGiveUpTimeout(1500);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-giveup")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    // The fixture page then leaves its flush open, so the timeout is what ends it.
    evaluate(container, QStringLiteral("window.holdFlush = true"));
    evaluate(container, QStringLiteral("oICAPI.SetData('kept')"));
    // Events are counted from here. The value "kept" is stored but waits for an action, so it
    // still belongs to what comes after.
    const qsizetype afterValue = peer.received().size();

    // Another component's busy cursor is not ours to take back.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    QTRY_VERIFY(controller->mustUnsetPalette());
    // Override cursors form a stack: the component puts its busy cursor on top of the wait cursor
    // set above.
    QTRY_COMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The action is held back as long as the flush is open; without that it would overtake the
    // page's value.
    QVERIFY(eventsSince(peer, afterValue).isEmpty());
    // The limit lies well above the 1500 ms after which the flush is given up.
    QTRY_VERIFY_WITH_TIMEOUT(!eventsSince(peer, afterValue).isEmpty(), 10000);
    QCOMPARE(eventsSince(peer, afterValue).first(),
             QByteArray("event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"kept\"}}}"
                        "{ActionEvent 0{{idRef \"12\"}}}}\n"));
    QVERIFY(!controller->mustUnsetPalette());
    QVERIFY(QGuiApplication::overrideCursor());
    // The component has taken away just its own cursor, so the wait cursor shows again. The test
    // then removes that one, and nothing may be left on the stack.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                .contains(QStringLiteral("[Internal] The page did not end its flush within 1500 "
                                         "ms; its stored value is sent.")));
    QVERIFY(StandInSession::stop(peer));
}

// A page that ends its flush after it was given up still hands over its
// value: the end of a flush sends the stored value at once, pending or not.
void TestWebComponents::flushEndedLate()
{
    JScriptReceiver::setFlushGiveUpTimeout(1500);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-late")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    // The page returns a promise and keeps its resolve function in window.endFlush. The client
    // waits for the promise, so the test decides when the flush ends.
    evaluate(container, QStringLiteral("oICAPI.onFlushData = function () { calls.push('flush'); "
                                       "return new Promise(function (resolve) { "
                                       "window.endFlush = resolve; }); }"));
    qsizetype seen = peer.received().size();
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    // The flush is given up after 1500 ms and the action goes out alone, as the page has changed
    // no value so far.
    QTRY_VERIFY_WITH_TIMEOUT(!eventsSince(peer, seen).isEmpty(), 10000);
    QCOMPARE(eventsSince(peer, seen).first(),
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"12\"}}}}\n"));
    QVERIFY(!controller->mustUnsetPalette());
    // An empty order is the runtime's answer to the action.
    peer.send("om 2 {}\n");

    // Another component's busy cursor stays.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    seen = peer.received().size();
    // Both calls are in one script, so the value is stored before the flush ends. The other way
    // round, the end would find the old value.
    evaluate(container, QStringLiteral("oICAPI.SetData('late'); window.endFlush();"));
    QTRY_VERIFY_WITH_TIMEOUT(!eventsSince(peer, seen).isEmpty(), 10000);
    const QByteArray late = eventsSince(peer, seen).first();
    // Just the end is compared, which leaves the event number open. There is no action in it: the
    // value goes by itself.
    QVERIFY2(late.endsWith("{{ConfigureEvent 0{{idRef \"4\"}{ value \"late\"}}}}\n"),
             late.constData());
    // The busy cursor was already taken away when the flush was given up. Taking one away again at
    // the late end would remove the cursor of somebody else.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(StandInSession::stop(peer));
}

// The component removed while its page owes a flush: the events it held go.
void TestWebComponents::flushEndsWithTheComponent()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-removed")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    evaluate(container, QStringLiteral("window.holdFlush = true"));
    evaluate(container, QStringLiteral("oICAPI.Action('Zoom')"));
    // Waits until the flush is really open. If the field were removed earlier, no event would be
    // held and the test would show nothing.
    QTRY_VERIFY(controllerOf(view) && controllerOf(view)->mustUnsetPalette());
    const qsizetype seen = peer.received().size();
    // Removing field 4 takes component 5 and its container along, so the container pointer is not
    // used after this.
    peer.send("om 2 {{rn 4}}\n");
    QTRY_VERIFY(!view->nodeById(4));
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    QVERIFY(eventsSince(peer, seen).first().contains("{ActionEvent 0{{idRef \"12\"}}}"));
    // The page can no longer end its flush, so the removal itself has to give the cursor back.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(StandInSession::stop(peer));
}

void TestWebComponents::scrollBars_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("x");

    QTest::newRow("vertical") << "vertical"
                              << "auto"
                              << "hidden";
    QTest::newRow("horizontal") << "horizontal"
                                << "hidden"
                                << "auto";
    QTest::newRow("both") << "both"
                          << "auto"
                          << "auto";
    QTest::newRow("none") << "none"
                          << "hidden"
                          << "hidden";
    // An unknown word is treated like "none": neither direction gets a scroll bar.
    QTest::newRow("other") << "sideways"
                           << "hidden"
                           << "hidden";
}

// Two scripts, overflow-y first, queued while the page is not ready.
void TestWebComponents::scrollBars()
{
    QFETCH(QString, value);
    QFETCH(QString, y);
    QFETCH(QString, x);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-scroll")));
    // The page of "noready" does not finish the handshake, so the scripts stay in the queue, where
    // they can be read.
    QPointer<View> view = startLocal(
        peer, tree("{componentType \"noready\"}{scrollBars \"" + value.toUtf8() + "\"}"));
    QVERIFY(view);
    WWebContainer *container = controllerOf(view)->webContainer();
    QVERIFY(container);
    const QList<QPair<QString, int>> scripts = container->pendingScripts();
    QVERIFY(scripts.size() >= 2);
    // The last two entries are taken because others may stand before them. For "vertical" they set
    // overflow-y to "auto" and then overflow-x to "hidden".
    QCOMPARE(scripts.at(scripts.size() - 2).first,
             QStringLiteral("document.body.style[\"overflow-y\"] = \"%1\"").arg(y));
    QCOMPARE(scripts.last().first,
             QStringLiteral("document.body.style[\"overflow-x\"] = \"%1\"").arg(x));
    // The two ids follow each other, so no other script was given an id in between.
    QCOMPARE(scripts.last().second, scripts.at(scripts.size() - 2).second + 1);
    QVERIFY(StandInSession::stop(peer));
}

// Call ids from 1, queued or not; an empty script takes an id and runs
// nothing; comments become the view's tool tip; the blank page.
void TestWebComponents::widgetScripts()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-scripts")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}{scrollBars \"none\"}"
                                                "{comment \"A chart\"}"));
    QVERIFY(view);
    WWebContainer *container = controllerOf(view)->webContainer();
    QCOMPARE(container->view()->toolTip(), QStringLiteral("A chart"));
    QCOMPARE(container->view()->objectName(), container->objectName() + QStringLiteral("_View"));
    // The scroll-bar scripts took the first ids.
    const int first = container->callCounter();
    QVERIFY(first >= 2);
    QVERIFY(pageReady(view));
    QSignalSpy results(container, &WWebContainer::javaScriptResult);
    QCOMPARE(container->runJavaScript(QStringLiteral("6 * 7")), first + 1);
    QCOMPARE(container->runJavaScript(QString()), first + 2);
    QCOMPARE(container->runJavaScript(QStringLiteral("'x' + 1")), first + 3);
    // Results of the scroll-bar scripts can still arrive after the spy was made. They carry lower
    // ids and are filtered out here.
    const auto ours = [&] {
        QList<QVariantList> list;
        for (const QVariantList &result : std::as_const(results))
            if (result.at(1).toInt() > first)
                list << result;
        return list;
    };
    // Three calls, two results: 6 * 7 gives 42 with id first + 1, the empty script uses up first +
    // 2 without a result, and 'x' + 1 gives "x1" with first + 3.
    QTRY_COMPARE(ours().size(), 2);
    QCOMPARE(ours().at(0), (QVariantList{42, first + 1}));
    QCOMPARE(ours().at(1), (QVariantList{QStringLiteral("x1"), first + 3}));
    QCOMPARE(escapeJavaScriptString(QStringLiteral("a\"b\\")), QStringLiteral("a\\\"b\\\\"));
    // A newline and a carriage return become \n and \r, as neither may stand raw inside a quoted
    // script string. The single quote is left alone, so the escaped text is meant for double
    // quotes.
    QCOMPARE(escapeJavaScriptString(QStringLiteral("l\nr\r'")), QStringLiteral("l\\nr\\r'"));

    peer.send("om 2 {{un 5 {{comment \"Other\"}}}}\n");
    QTRY_COMPARE(container->view()->toolTip(), QStringLiteral("Other"));

    // Once a component page has loaded it keeps its place: even the blank
    // page is refused.
    QSignalSpy warned(container->view(), &WWebEngineView::throwUnloadWarning);
    container->loadUrl(QUrl());
    QTRY_VERIFY(!warned.isEmpty());
    // The title is asked of the page itself, which shows that the document is still there and
    // still runs scripts.
    QCOMPARE(evaluate(container, QStringLiteral("document.title")).toString(),
             QStringLiteral("chart"));
    QVERIFY(container->errorText().isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// Sizes by "px" widths, by stretch and by a fixed size policy, and the
// widget's place in the form.
void TestWebComponents::sizeHints_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("minimum");

    // The hint is the px size in each row. The minimum depends on the stretch: a direction that
    // may stretch can shrink far below the hint, while one that may not keeps its px size. Stretch
    // x with 300 by 200 gives a minimum of 10 by 200.
    QTest::newRow("px, stretch both")
        << QByteArray("{width \"300px\"}{height \"200px\"}") << QSize(300, 200) << QSize(0, 0);
    QTest::newRow("px, stretch x")
        << QByteArray("{width \"300px\"}{height \"200px\"}{stretch \"x\"}") << QSize(300, 200)
        << QSize(10, 200);
    QTest::newRow("px, stretch y")
        << QByteArray("{width \"300px\"}{height \"200px\"}{stretch \"y\"}") << QSize(300, 200)
        << QSize(300, 10);
    QTest::newRow("px, no stretch")
        << QByteArray("{width \"300px\"}{height \"200px\"}{stretch \"none\"}") << QSize(300, 200)
        << QSize(300, 200);
    QTest::newRow("fixed") << QByteArray("{width \"120px\"}{height \"90px\"}{sizePolicy \"fixed\"}"
                                         "{stretch \"none\"}")
                           << QSize(120, 90) << QSize(120, 90);
}

void TestWebComponents::sizeHints()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QSize, hint);
    QFETCH(QSize, minimum);
    RuntimePeer peer(m_session.options(QStringLiteral("wc-size")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}" + attributes));
    QVERIFY(view);
    WWebContainer *container = controllerOf(view)->webContainer();
    QCOMPARE(container->sizeHint(), hint);
    QCOMPARE(container->minimumSizeHint(), minimum);
    QTRY_VERIFY(container->isVisible());
    // The layout may give more than the minimum but not less.
    QTRY_VERIFY(container->width() >= minimum.width() && container->height() >= minimum.height());
    QVERIFY(container->width() > 0 && container->height() > 0);
    // The browser view has to fill the container from its corner. Mouse positions on the container
    // are then the same in the page.
    QCOMPARE(container->view()->geometry(), container->rect());
    QVERIFY(StandInSession::stop(peer));
}

// Without a local page the runtime serves it through the component's own
// server; files that cannot be had are retried below the component's folder
// or answered with 404.
void TestWebComponents::pageFromTheRuntime_data()
{
    QTest::addColumn<QByteArray>("component");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("asks");
    QTest::addColumn<QString>("answer");

    // The page itself is asked for first in each row with the type "served": webcomponents, then
    // the type as a folder, then the type as the file name.
    const QString main = QStringLiteral("webcomponents/served/served.html");
    // The answer is the HTTP status, a space and the body, as the script in the test puts them
    // together.
    QTest::newRow("style sheet") << QByteArray("{componentType \"served\"}")
                                 << QStringLiteral("style.css")
                                 << QStringList{main, "webcomponents/served/style.css"}
                                 << QStringLiteral("200 p { color: red; }");
    QTest::newRow("missing script: 404")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("lib/missing.js")
        << QStringList{main, "webcomponents/served/lib/missing.js"} << QStringLiteral("404");
    // An image gets a second try under its name without the component's folder; the script in the
    // row above does not. When both tries fail the page sees 404.
    QTest::newRow("missing image: retried shorter")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("img/logo.png")
        << QStringList{main, "webcomponents/served/img/logo.png", "img/logo.png"}
        << QStringLiteral("404");
    // The browser resolves "../" itself against webcomponents/served/, so the name that arrives is
    // webcomponents/other/x.js. It is asked for once.
    QTest::newRow("outside the component: 404")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("../other/x.js")
        << QStringList{main, "webcomponents/other/x.js"} << QStringLiteral("404");
    // %2f is an encoded slash, which the browser does not treat as one, so the dots reach the
    // component's server. Decoded, the name would climb out of the folder, and it is answered with
    // 404 without asking the runtime.
    QTest::newRow("a name out of the runtime's folders: not asked")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("..%2f..%2f..%2fsecret.txt")
        << QStringList{main} << QStringLiteral("404");
    // Names that look like web addresses are the runtime's files too: the
    // client fetches none of them (an HTTP server on <port> counts).
    QTest::newRow("a user's address, asked shorter")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("http@127.0.0.1:<port>/x.png")
        << QStringList{main, "webcomponents/served/http@127.0.0.1:<port>/x.png",
                       "http@127.0.0.1:<port>/x.png"}
        << QStringLiteral("404");
    // %40 is an encoded @, so the name is the same as in the row above once it is decoded, and the
    // same two asks follow.
    QTest::newRow("an encoded user's address, asked shorter")
        << QByteArray("{componentType \"served\"}")
        << QStringLiteral("https%40127.0.0.1:<port>/x.png")
        << QStringList{main, "webcomponents/served/https@127.0.0.1:<port>/x.png",
                       "https@127.0.0.1:<port>/x.png"}
        << QStringLiteral("404");
    QTest::newRow("a host name, asked shorter")
        << QByteArray("{componentType \"served\"}") << QStringLiteral("http.example.test/x.png")
        << QStringList{main, "webcomponents/served/http.example.test/x.png",
                       "http.example.test/x.png"}
        << QStringLiteral("404");
    // The usual pattern, with the type used twice: webcomponents/a/b/a/b.html. Then comes the
    // short form a/b.html.
    QTest::newRow("type with a slash is not searched locally")
        << QByteArray("{componentType \"a/b\"}") << QString()
        << QStringList{"webcomponents/a/b/a/b.html", "a/b.html"} << QString();
    // Nor asked of the runtime: a name out of its folders reaches nobody.
    QTest::newRow("type with dots is not searched locally")
        << QByteArray("{componentType \"../x\"}") << QString() << QStringList() << QString();
    // The same pattern with nothing in the place of the type, which leaves two slashes in a row
    // and a bare ".html".
    QTest::newRow("empty type") << QByteArray("{componentType \"\"}") << QString()
                                << QStringList{"webcomponents//.html", ".html"} << QString();
}

void TestWebComponents::pageFromTheRuntime()
{
    QFETCH(QByteArray, component);
    QFETCH(QString, request);
    QFETCH(QStringList, asks);
    QFETCH(QString, answer);
    QTcpServer web;
    int fetched = 0;
    // This server would answer each request with a body of its own. It counts the connections, so
    // the end of the test can show that none was made.
    connect(&web, &QTcpServer::newConnection, &web, [&] {
        while (QTcpSocket *socket = web.nextPendingConnection()) {
            ++fetched;
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret");
            socket->disconnectFromHost();
        }
    });
    QVERIFY(web.listen(QHostAddress::LocalHost, 0));
    // The port is chosen by the system, so the addresses in the row can be completed only when the
    // server listens.
    request.replace(QStringLiteral("<port>"), QString::number(web.serverPort()));
    asks.replaceInStrings(QStringLiteral("<port>"), QString::number(web.serverPort()));
    QTemporaryDir files;
    QVERIFY(QDir().mkpath(files.filePath("webcomponents/served")));
    // The chart page without its style sheet: the page asks for no file of
    // its own.
    QFile chart(fixtures() + "/webcomponents/chart/chart.html");
    QVERIFY(chart.open(QIODevice::ReadOnly));
    QFile served(files.filePath("webcomponents/served/served.html"));
    QVERIFY(served.open(QIODevice::WriteOnly));
    // With the link gone the page loads nothing but itself, and the list of asks can be compared
    // exactly.
    served.write(chart.readAll().replace("<link rel=\"stylesheet\" href=\"style.css\">", ""));
    served.close();
    QFile css(files.filePath("webcomponents/served/style.css"));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { color: red; }");
    css.close();
    // Dots and slashes in a type must not reach this.
    const QString outside = QDir::cleanPath(m_components + "/../x.html");
    QFile::copy(fixtures() + "/webcomponents/chart/chart.html", outside);

    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-served"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = startLocal(peer, tree(component));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller);
    QVERIFY(controller->webServer());
    // With the runtime serving files, the component must not look on the disk at all.
    QVERIFY(!logTexts(m_session.host(), LogMessage::WebContainer)
                 .join('\n')
                 .contains(QStringLiteral("Search main web component file")));
    // Nor when asked for a local search.
    QVERIFY(controller->findLocalMainFile(QUrl::fromLocalFile(m_components + "/")).isEmpty() ||
            !controller->componentTypeName().contains(QLatin1Char('/')));
    if (controller->componentTypeName().contains(QLatin1Char('/'))) {
        QVERIFY(!logTexts(m_session.host(), LogMessage::WebContainer)
                     .join('\n')
                     .contains(QStringLiteral("Search main web component file")));
    }
    if (!request.isEmpty()) {
        QVERIFY(pageReady(view));
        WWebContainer *container = controller->webContainer();
        QCOMPARE(container->view()->url().scheme(), QStringLiteral("ostrand-ft"));
        QCOMPARE(container->view()->url().port(), controller->webServer()->port());
        // The request runs in the background and leaves its result in window.got, which is polled
        // below. A failed request is noted as "404" too, so the rows need not tell the two apart.
        evaluate(container, QStringLiteral("window.got='';(function(){var r=new XMLHttpRequest();"
                                           "r.onload=function(){window.got=r.status+' '+"
                                           "r.responseText;};r.onerror=function(){window.got="
                                           "'404';};r.open('GET','%1');r.send();})()")
                                .arg(request));
        QString got;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(got = evaluate(container, QStringLiteral("window.got")).toString()).isEmpty(), 20000);
        // For a 404 the body is dropped and the status alone compared; other answers have to match
        // in full.
        QCOMPARE(got.left(3) == QLatin1String("404") ? QStringLiteral("404") : got, answer);
    }
    // The engine's own favicon.ico asks aside.
    QTRY_COMPARE(fileAsks(peer).filter(QRegularExpression(QStringLiteral("^(?!favicon.ico$)"))),
                 asks);
    QCOMPARE(fetched, 0);
    QVERIFY(StandInSession::stop(peer));
    // The copy lies beside the folder of components and not in a temporary one, so the test has to
    // remove it.
    QFile::remove(outside);
}

// The component goes while the runtime still owes its page: the late answer
// reaches nobody, and the application goes on.
void TestWebComponents::componentGoneDuringTransfer()
{
    QTemporaryDir files;
    QVERIFY(copyTree(fixtures(), files.path()));
    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-gone"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    peer.setHolding(true);
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    // Removing the field before the request was sent would test nothing, as no answer would be
    // owed.
    QTRY_VERIFY(!fileAsks(peer).isEmpty());
    peer.send("om 2 {{rn 4}}\n");
    // The wait ends as well when the View is gone, and the check after it then fails the test.
    // Without the first part the lambda would follow a null pointer.
    QTRY_VERIFY(!view || !view->nodeById(4));
    QVERIFY(view);
    // The transfer is given up towards the runtime.
    QTRY_VERIFY(peer.record().contains("STATUS id=-1 status=3"));
    // The held answer is never given (a runtime does not answer an ask it
    // was told to drop); the next ones are.
    peer.setHolding(false);
    // Served still: a new component in a new field.
    peer.send("om 3 {{an 3 FormField 30 {{name \"again\"}{active \"1\"}{dialogType \"Input\"}"
              "{value \"v2\"}} {{WebComponent 31 {{componentType \"chart\"}{gridWidth \"20\"}"
              "{gridHeight \"5\"}} {}}}}}\n");
    QTRY_VERIFY(!view || view->nodeById(31));
    QVERIFY(view);
    // As controllerOf(), but for node 30 and with the guarded View looked at on each call, since
    // it may go away during the waits.
    const auto controllerOf30 = [&]() -> FWebContainer * {
        if (!view)
            return nullptr;
        auto *element = dynamic_cast<FormElement *>(view->nodeById(30).get());
        return element ? qobject_cast<FWebContainer *>(element->controller()) : nullptr;
    };
    QTRY_VERIFY(controllerOf30() || !view);
    QVERIFY(view);
    FWebContainer *controller = controllerOf30();
    QTRY_VERIFY_WITH_TIMEOUT(controller->isPageReady(), 30000);
    // The new component gets its own value, which shows that the transfer given up before does not
    // block later ones.
    QTRY_VERIFY(pageCalls(controller->webContainer()).contains(QStringLiteral("data v2")));
    QVERIFY(StandInSession::stop(peer));
}

// The runtime removes the field's WebComponent and keeps the field: the
// client says nothing of it and goes on; the front call of the same order is
// answered.
void TestWebComponents::componentRemovedAloneKeepsTheApplication()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-removed")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    const qsizetype seen = peer.received().size();
    // The removal and the front call are in one order on purpose: an answer to the call proves
    // that the order was carried out past the removal.
    peer.send("om 2 {{rn 5} {an 0 FunctionCall 40 {{moduleName \"standard\"}{name \"feinfo\"}"
              "{paramCount \"1\"}{returnCount \"1\"}} {{FunctionCallParameter 41 "
              "{{dataType \"STRING\"}{value \"fename\"}} {}}}}}\n");
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    // The number is 0 and the whole text is compared, so the client sent no event about the
    // missing component before this one.
    QCOMPARE(
        eventsSince(peer, seen).first(),
        QByteArray("event _om 0{}{{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 "
                   "{{dataType \"STRING\"}{isNull \"0\"}{value \"Ostrand Desktop "
                   "Client\"}}{}}}}}\n"));
    QVERIFY(view);
    QVERIFY(!view->isFailed());
    QVERIFY(!view->nodeById(5));
    // The field itself stays in the tree without its component.
    QVERIFY(view->nodeById(4));
    QVERIFY(StandInSession::stop(peer));
}

// A field without componentType shows the URL of its value; a page the user
// moved to goes back to the runtime before an action.
void TestWebComponents::urlComponent()
{
    const QUrl plain = QUrl::fromLocalFile(fixtures() + "/pages/plain.html");
    RuntimePeer peer(m_session.options(QStringLiteral("wc-url")));
    // With no componentType among the attributes, the field's value is taken as the address to
    // show.
    QPointer<View> view =
        startLocal(peer, tree("", {}, "{value \"" + plain.toString().toUtf8() + "\"}"));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller);
    QCOMPARE(controller->kind(), int(FWebContainer::UrlComponent));
    // A URL component has no object for the page to talk to, so its value comes from the address
    // and not from calls.
    QVERIFY(!controller->receiver());
    QVERIFY(pageReady(view));
    WWebContainer *container = controller->webContainer();
    QTRY_COMPARE(container->title(), QStringLiteral("plain page"));
    QCOMPARE(controller->loadedUrl(), plain.toString());

    const qsizetype seen = peer.received().size();
    QSignalSpy loaded(container->view(), &QWebEngineView::loadFinished);
    // A click on a link in the page, as a user would do it. Unlike the main page of a web
    // component, this one may be left.
    evaluate(container, QStringLiteral("document.getElementById('next').click()"));
    QTRY_COMPARE(container->title(), QStringLiteral("other page"));
    const QByteArray other =
        QUrl::fromLocalFile(fixtures() + "/pages/other.html").toString().toUtf8();
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    QVERIFY2(eventsSince(peer, seen).first().contains("{ value \"" + other + "\"}"),
             eventsSince(peer, seen).first().constData());

    // The runtime's new value loads.
    peer.send("om 2 {{un 4 {{value \"" + plain.toEncoded() + "\"}}}}\n");
    // The title is that of the first page again, so the runtime's value wins over the page that
    // the user had moved to.
    QTRY_COMPARE(container->title(), QStringLiteral("plain page"));
    QVERIFY(StandInSession::stop(peer));
}

// A page without onICHostReady ends the application with a message.
void TestWebComponents::missingHostReady()
{
    QStringList boxes;
    // Records the text and answers Ok, so no real box opens and the test does not stop to wait for
    // a user.
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        boxes << request.title + QLatin1String(": ") + request.text;
        return QMessageBox::Ok;
    });
    RuntimePeer peer(m_session.options(QStringLiteral("wc-nohost")));
    // Made before the peer starts, because the application ends by itself and the signal may come
    // early. The session is not stopped at the end for the same reason.
    QSignalSpy finished(&peer, &RuntimePeer::finished);
    QPointer<View> view = startLocal(peer, tree("{componentType \"nohost\"}"));
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    QTRY_COMPARE(boxes, QStringList{DataNames::productName +
                                    QStringLiteral(": Error: onICHostReady is not defined")});
    // The error has to be in the log twice: as a script error of the component and as an error of
    // the application.
    QVERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                .contains(QStringLiteral("[Internal] JS error: onICHostReady is not defined")));
    QVERIFY(logTexts(m_session.host(), LogMessage::Error)
                .contains(QStringLiteral("Error: onICHostReady is not defined")));
}

// A page that never calls Ready gets nothing; the field's value goes to the
// runtime without a flush.
void TestWebComponents::pageNeverReady()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-noready")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"noready\"}"));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_COMPARE(container->title(), QStringLiteral("noready"));
    // The value and the other calls are queued for a page that will not fetch them.
    QTRY_VERIFY(controller->receiver()->pendingCount() > 0);
    QVERIFY(!controller->isPageReady());
    const qsizetype seen = peer.received().size();
    auto *action = dynamic_cast<ActionNode *>(view->nodeById(12).get());
    QVERIFY(action);
    // The action is performed on the client's side, because this page does not call it.
    QVERIFY(action->perform());
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    // No flush is started for a page that is not ready, so the action goes out without waiting for
    // the timeout.
    QCOMPARE(eventsSince(peer, seen).first(),
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"12\"}}}}\n"));
    // An empty list is a real answer of the page here: had the script failed, the list would hold
    // "no result".
    QVERIFY(pageCalls(container).isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// A callback that throws is reported and logged; the page goes on.
void TestWebComponents::throwingOnData()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-throw")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    // The fixture page throws in its data callback as long as this is set.
    evaluate(container, QStringLiteral("window.throwOnData = true"));
    peer.send("om 2 {{un 4 {{value \"bad\"}}}}\n");
    QTRY_VERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                    .contains(QStringLiteral("[Internal] JS error: data refused")));
    evaluate(container, QStringLiteral("window.throwOnData = false"));
    peer.send("om 3 {{un 4 {{value \"good\"}}}}\n");
    // The second value has to arrive as usual, so the error did not end the channel or the
    // handling of later calls.
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data good")));
    QVERIFY(StandInSession::stop(peer));
}

// One megabyte through SetData reaches the runtime whole.
void TestWebComponents::bigSetData()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-big")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    const qsizetype seen = peer.received().size();
    // Joining an array of n + 1 empty places gives n letters, here 1,048,576. Value and action are
    // in one script, so both calls go out in this order.
    evaluate(controller->webContainer(),
             QStringLiteral("oICAPI.SetData(new Array(1024 * 1024 + 1).join('m'));"
                            "oICAPI.Action('Zoom')"));
    QTRY_VERIFY_WITH_TIMEOUT(!eventsSince(peer, seen).isEmpty(), 20000);
    const QByteArray expected = "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ value \"" +
                                QByteArray(1024 * 1024, 'm') +
                                "\"}}}{ActionEvent 0{{idRef \"12\"}}}}\n";
    // The sizes are compared first, which gives a short message when something was cut off. The
    // texts are then compared with ==, so that a failure does not print a megabyte.
    QCOMPARE(eventsSince(peer, seen).first().size(), expected.size());
    QVERIFY(eventsSince(peer, seen).first() == expected);
    QVERIFY(StandInSession::stop(peer));
}

// Only the page's own socket joins the channel; a later one is closed.
void TestWebComponents::secondSocket()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-socket")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    // A guarded pointer: if the first transport were replaced and deleted, this would turn null
    // and the comparison below would fail.
    QPointer<WebChannelTransport> first = controller->transport();
    QVERIFY(first);
    QWebSocket intruder;
    QSignalSpy closed(&intruder, &QWebSocket::disconnected);
    // A plain socket to the component's own port, opened when the page has already joined.
    intruder.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(controller->socketPort())));
    // The client side hears that it was disconnected; nothing in the test closes it.
    QVERIFY(closed.wait(20000));
    QCOMPARE(controller->transport(), first.data());
    QTRY_VERIFY(
        logTexts(m_session.host(), LogMessage::WebContainer)
            .join('\n')
            .contains(QStringLiteral("[Internal] Page socket: the page holds the channel")));
    // The page still talks.
    peer.send("om 2 {{un 4 {{value \"still\"}}}}\n");
    QTRY_VERIFY(pageCalls(controller->webContainer()).contains(QStringLiteral("data still")));
    QVERIFY(StandInSession::stop(peer));
}

// The page's unload warning shows on the status bar and in the log.
void TestWebComponents::unloadWarning()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-unload")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    auto *page = qobject_cast<WWebEnginePage *>(container->view()->page());
    QVERIFY(page);
    // Once the page is ready it is locked, which is the state in which the warning makes sense.
    QVERIFY(!page->navigationAllowed());
    // The signal is raised by hand, so no navigation is needed. The log is read straight after it,
    // so the warning has to be written during the emit and not later from the event loop.
    emit container->view()->throwUnloadWarning();
    QVERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                .contains(QStringLiteral("[Internal] Warning: Unloading main page is disabled in "
                                         "oICAPI web component.")));
    QVERIFY(StandInSession::stop(peer));
}

// Another process with Qt's own channel client, the ws module and the
// client's bridge script plays the page while the real one still waits for
// its files: it gets no channel, and the real page does.
void TestWebComponents::pageInAnotherProcess()
{
    // Node.js is required here: without it the test fails and is not skipped.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY(!node.isEmpty());
    QTemporaryDir dir;
    // Qt ships the channel client as a resource inside its library. The other process cannot read
    // that, so it is written to a file.
    QFile resource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    QFile channelScript(dir.filePath(QStringLiteral("qwebchannel.js")));
    QVERIFY(channelScript.open(QIODevice::WriteOnly));
    channelScript.write(resource.readAll());
    channelScript.close();
    QTemporaryDir files;
    QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents"),
                     files.filePath(QStringLiteral("webcomponents"))));

    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-node"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // The page's files wait: meanwhile no page of the engine can connect.
    peer.setHolding(true);
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller && controller->socketPort() > 0);

    // The exit codes tell the cases apart: 0 when the socket opened and was closed later, 2 when
    // it was closed without opening, 3 when nothing happened for 60 seconds. The script gives the
    // bridge the right component id and port, so a wrong id cannot be what keeps it out.
    static const char page[] = R"(
        const Socket = require('ws');
        let opened = false;
        global.WebSocket = class extends Socket {
            constructor(...args) {
                super(...args);
                this.on('open', () => { opened = true; console.log('open'); });
                this.on('error', () => {});
                this.on('close', () => { console.log(opened ? 'closed' : 'refused');
                                         process.exit(opened ? 0 : 2); });
            }
        };
        global.QWebChannel = require(process.argv[1]).QWebChannel;
        global.oICAPI = { __KELMAR_WC_ID__: process.argv[2], __KELMAR_PORT__: process.argv[3] };
        global.onICHostReady = function (version) {
            console.log('ready ' + version);
            oICAPI.SetData('from node');
        };
        eval(require('fs').readFileSync(process.argv[4], 'utf8'));
        setTimeout(() => process.exit(3), 60000);
    )";
    QProcess attacker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The places where the ws module may be installed; require() searches these folders too.
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs:/usr/lib/nodejs"));
    attacker.setProcessEnvironment(env);
    // With -e there is no script file, so the arguments start at process.argv[1]: channel client,
    // component id, port, bridge script. The order has to match the numbers used in the script.
    attacker.start(
        node, {QStringLiteral("-e"), QString::fromUtf8(page), channelScript.fileName(),
               controller->componentId(), QString::number(controller->socketPort()),
               QCoreApplication::applicationDirPath() + QStringLiteral("/webchannelbridge.js")});
    QVERIFY(attacker.waitForStarted(20000));
    QTRY_COMPARE_WITH_TIMEOUT(attacker.state(), QProcess::NotRunning, 30000);
    const QString said = QString::fromUtf8(attacker.readAllStandardOutput());
    // This one word is the whole output: neither "open" nor "ready" was printed before it.
    QCOMPARE(said.trimmed(), QStringLiteral("refused"));
    QCOMPARE(attacker.exitCode(), 2);
    QVERIFY(!controller->isPageReady());
    QVERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                .join('\n')
                .contains(QStringLiteral("is no socket of this process's pages")));

    peer.release();
    // The real page joins after all, so turning the other process away has not used up or closed
    // the channel.
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    // SetData from the other process must not have reached the field.
    QVERIFY(controllerOf(view)->value() != QStringLiteral("from node"));
    QVERIFY(StandInSession::stop(peer));
}

// A page served through the client's scheme reads no local file; one found
// on disk is local content and may.
void TestWebComponents::localFiles_data()
{
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("answer");
    // The same read from two kinds of page: one served under the client's own scheme, one opened
    // as a file.
    QTest::newRow("served by the runtime") << true << "refused";
    QTest::newRow("found on disk") << false << "read the user's own";
}

void TestWebComponents::localFiles()
{
    QFETCH(bool, served);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    // Lies in a temporary folder of its own, outside both places from which the page can come.
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("the user's own");
    secret.close();
    // A type the client's folder of components does not hold.
    QTemporaryDir files;
    const QString folder = files.filePath(QStringLiteral("webcomponents/served"));
    QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents/chart"), folder));
    // The main file is named after its type, so the copy of the chart page has to be called
    // served.html in the folder "served".
    QVERIFY(QFile::rename(folder + QStringLiteral("/chart.html"),
                          folder + QStringLiteral("/served.html")));
    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-files"));
    // With file transfer the runtime's files come first.
    options.fileTransfer = served;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view =
        startLocal(peer, tree(served ? "{componentType \"served\"}" : "{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    QCOMPARE(container->view()->url().scheme(),
             served ? QStringLiteral("ostrand-ft") : QStringLiteral("file"));
    // The request is synchronous, so the script can return the outcome itself: the text after
    // "read ", or "refused" when the browser throws.
    const QString read =
        evaluate(container,
                 QStringLiteral("(function () { try { var r = new XMLHttpRequest(); r.open('GET', "
                                "'%1', false); r.send(); return 'read ' + r.responseText; } catch "
                                "(e) { return 'refused'; } })()")
                     .arg(QUrl::fromLocalFile(secret.fileName()).toString()))
            .toString();
    QCOMPARE(read, answer);
    QVERIFY(StandInSession::stop(peer));
}

// Through an application server the page comes from the URL its
// "X-Kelmar-WebComponent" header names.
void TestWebComponents::throughApplicationServer()
{
    QTemporaryDir root;
    QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents"), root.filePath("wc")));
    AppServer server;
    server.options().runtime.frontEndId = frontEndId();
    server.options().staticRoot = root.path();
    server.options().script = parseRuntimeScript(tree("{componentType \"chart\"}"));
    QVERIFY(server.listen());
    // Set after listen(), because the address holds the port that the server was given. It points
    // at the "wc" folder copied above.
    server.options().webComponent =
        "http://127.0.0.1:" + QByteArray::number(server.port()) + "/wc/";
    HTTPShortcut shortcut;
    shortcut.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/srv/.a/r/wc").arg(server.port())));
    QVERIFY(shortcut.start());
    // There is no peer here, since the server starts the session, so the waits that startLocal()
    // does for the other tests are made in place.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().size() == 1, 20000);
    QPointer<View> view = CFEAui::frontEnds().first()->view();
    QTRY_VERIFY_WITH_TIMEOUT(!view || controllerOf(view), 20000);
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    // The two slashes are expected: the address ends in one, and the path of the component is
    // added with another.
    QCOMPARE(container->view()->url().toString(),
             QStringLiteral("http://127.0.0.1:%1/wc//chart/chart.html").arg(server.port()));
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    QVERIFY(server.requests().size() > 1);
    // The client ends the session.
    CFEAui::frontEnds().first()->endConnection();
    // The application has to be gone before the next test, as startLocal() waits for exactly one
    // front end.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 20000);
}

// "setwebcomponentpath" moves the folder later components are looked for in.
void TestWebComponents::movedComponentFolder()
{
    QTemporaryDir moved;
    // The file lies straight in the folder and not in a subfolder "moved", so it is found by the
    // second of the names that localSearchOrder() lists.
    QVERIFY(QFile::copy(fixtures() + "/webcomponents/chart/chart.html",
                        moved.filePath(QStringLiteral("moved.html"))));
    RuntimePeer peer(m_session.options(QStringLiteral("wc-moved")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    // The first component still comes from the default folder, which shows that the call below is
    // what makes the difference.
    QVERIFY(logTexts(m_session.host(), LogMessage::WebContainer)
                .contains(QStringLiteral("[Internal] main web component file found in %1")
                              .arg(m_components + QStringLiteral("/chart/chart.html"))));
    peer.send("om 2 {{an 0 FunctionCall 40 {{moduleName \"standard\"}"
              "{name \"setwebcomponentpath\"}} {{FunctionCallParameter 41 {{dataType \"STRING\"}"
              "{value \"" +
              moved.path().toUtf8() + "\"}} {}}}}}\n");
    // The call has to be answered before the second field is added; otherwise its component could
    // still be looked for in the old folder.
    QTRY_VERIFY(peer.record().contains("FunctionCallEvent"));
    // The first component takes rows 0 to 9, so row 11 leaves the new one a place of its own.
    peer.send("om 3 {{an 3 FormField 30 {{name \"moved\"}{active \"1\"}{dialogType \"Input\"}"
              "{value \"v2\"}} {{WebComponent 31 {{componentType \"moved\"}{posY \"11\"}"
              "{gridWidth \"20\"}{gridHeight \"5\"}} {}}}}}\n");
    const QString found = QStringLiteral("[Internal] main web component file found in %1")
                              .arg(moved.filePath(QStringLiteral("moved.html")));
    QTRY_VERIFY(logTexts(m_session.host(), LogMessage::WebContainer).contains(found));
    QVERIFY(StandInSession::stop(peer));
}

// A key press that reaches the frame goes to the accelerators.
void TestWebComponents::keysToAccelerators()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-keys")));
    QPointer<View> view =
        startLocal(peer, tree("{componentType \"chart\"}", {}, "{value \"v1\"}",
                              "{Action 13 {{name \"cancel\"}{acceleratorName \"ESCAPE\"}"
                              "{active \"1\"}} {}}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    const qsizetype seen = peer.received().size();
    // The key goes to the container around the browser view and not to the view, so the page gets
    // no chance to handle it.
    QTest::keyClick(container, Qt::Key_Escape);
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    QVERIFY2(eventsSince(peer, seen).first().contains("{ActionEvent 0{{idRef \"13\"}"),
             eventsSince(peer, seen).first().constData());
    QVERIFY(StandInSession::stop(peer));
}

// A locked page that moves itself stays where it is: the status bar warns,
// no box is shown and the page keeps talking to the client.
void TestWebComponents::pageNavigatesItself_data()
{
    QTest::addColumn<QByteArray>("componentType");
    QTest::newRow("found on disk") << QByteArray("chart");
    QTest::newRow("served by the runtime") << QByteArray("served");
}

void TestWebComponents::pageNavigatesItself()
{
    QFETCH(QByteArray, componentType);
    QList<MessageBoxManager::Request> boxes;
    // Each box is noted and answered, so an unexpected one fails the check at the end instead of
    // blocking the test.
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &request) {
        boxes << request;
        return QMessageBox::Ok;
    });
    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-away"));
    QTemporaryDir files;
    if (componentType == "served") {
        QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents/chart"),
                         files.filePath(QStringLiteral("webcomponents/served"))));
        // The page has to carry the name of its type, so the copied chart page is renamed to
        // served.html.
        QVERIFY(QFile::rename(files.filePath(QStringLiteral("webcomponents/served/chart.html")),
                              files.filePath(QStringLiteral("webcomponents/served/served.html"))));
        options.fileTransfer = true;
        options.filesDir = files.path();
    }
    RuntimePeer peer(options);
    QPointer<View> view = startLocal(peer, tree("{componentType \"" + componentType + "\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    const QString warning = QStringLiteral(
        "[Internal] Warning: Unloading main page is disabled in oICAPI web component.");
    // The warning must not be there yet, because the steps below count it up from zero.
    QCOMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 0);

    // The closing "true" gives evaluate() a plain value to return, whatever the navigation does.
    evaluate(container, QStringLiteral("location.href = '../nohost.html'; true"));
    // Waiting for the count after each step ties one warning to one attempt; an attempt that
    // passed unseen or warned twice would show in the next comparison.
    QTRY_COMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 1);
    // The status bar of the window shows it.
    const auto shown = [container] {
        // The label holds the text without the "[Internal] " that the log puts in front.
        for (const QLabel *label : container->window()->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("Warning: Unloading main page is disabled in "
                                                "oICAPI web component."))
                return true;
        return false;
    };
    QTRY_VERIFY(shown());
    evaluate(container, QStringLiteral("window.location.assign('other.html'); true"));
    QTRY_COMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 2);
    // Reloading counts as leaving too, and so does setting the address to itself below: the page
    // would lose its state and its socket in both cases.
    evaluate(container, QStringLiteral("location.reload(); true"));
    QTRY_COMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 3);
    evaluate(container, QStringLiteral("location.href = location.href; true"));
    QTRY_COMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 4);
    evaluate(container,
             QStringLiteral("var f = document.createElement('form'); f.action = 'x.html';"
                            " document.body.appendChild(f); f.submit(); true"));
    // Five attempts, five warnings: a relative address, assign, reload, the same address and a
    // submitted form.
    QTRY_COMPARE(logTexts(m_session.host(), LogMessage::WebContainer).count(warning), 5);
    // Still the component's page, still joined to the client.
    peer.send("om 2 {{un 4 {{value \"v2\"}}}}\n");
    // A value that arrives now has come over the old socket, so the document was not loaded anew
    // on the way.
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v2")));
    QCOMPARE(container->title(), QStringLiteral("chart"));
    QVERIFY(view && !view->isEnded());
    for (const MessageBoxManager::Request &box : std::as_const(boxes))
        qWarning() << box.title << box.text;
    QVERIFY(boxes.isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// Mouse presses and releases that reach the frame go on to the page, once,
// and the release gives the browser view the keyboard focus.
void TestWebComponents::mouseForwarding()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-mouse")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    WWebContainer *container = controllerOf(view)->webContainer();
    QTRY_VERIFY(container->isVisible() && container->width() > 40 && container->height() > 40);
    // The listeners note the kind and position of each event. Comparing the result with true makes
    // sure that they are in place before the first click.
    QCOMPARE(evaluate(container,
                      QStringLiteral("window.mouse = []; ['mousedown', 'mouseup'].forEach("
                                     "function (t) { document.addEventListener(t, function (e) {"
                                     " mouse.push(t + ' ' + e.clientX + ',' + e.clientY); }); });"
                                     " true")),
             QVariant(true));
    // The focus is taken away first, so having it at the end can be put down to the release.
    container->view()->clearFocus();
    QTRY_VERIFY(!container->view()->hasFocus());

    const QPoint at(30, 20);
    const QPointF global = container->mapToGlobal(QPointF(at));
    // "buttons" is the state after the event: the left button is held at the press and no longer
    // at the release below.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(container, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(container, &release);
    // The exact text shows both that nothing came twice and that the position is unchanged, as the
    // view starts at the container's corner.
    QTRY_COMPARE(evaluate(container, QStringLiteral("mouse.join('|')")).toString(),
                 QStringLiteral("mousedown 30,20|mouseup 30,20"));
    QTRY_VERIFY(container->view()->hasFocus());
    QVERIFY(StandInSession::stop(peer));
}

// The field's paste pastes into the page.
void TestWebComponents::editPaste()
{
    RuntimePeer peer(m_session.options(QStringLiteral("wc-paste")));
    QPointer<View> view = startLocal(peer, tree("{componentType \"chart\"}"));
    QVERIFY(view);
    QVERIFY(pageReady(view));
    FWebContainer *controller = controllerOf(view);
    WWebContainer *container = controller->webContainer();
    container->window()->activateWindow();
    container->view()->setFocus();
    // The paste goes to the element that has the focus in the page, and for that the browser view
    // itself must have the keyboard focus.
    QTRY_VERIFY(container->view()->hasFocus());
    // Makes an input and returns whether it is the active element, so the test does not paste into
    // nowhere.
    QCOMPARE(evaluate(container,
                      QStringLiteral("var i = document.createElement('input'); i.id = 'paste';"
                                     " document.body.appendChild(i); i.focus();"
                                     " document.activeElement === i")),
             QVariant(true));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted \"42\""));
    controller->editPaste();
    // The quotes are part of the test: they have to arrive as they are, without backslashes from
    // any escaping on the way.
    QTRY_COMPARE(evaluate(container, QStringLiteral("document.getElementById('paste').value")),
                 QVariant(QStringLiteral("pasted \"42\"")));
    QVERIFY(StandInSession::stop(peer));
}

// An Image whose style asks for a browser is a URL component: its value
// loads, and the page the user moved to goes back before an action.
void TestWebComponents::browserImage()
{
    const QUrl plain = QUrl::fromLocalFile(fixtures() + "/pages/plain.html");
    // The style "web" of the Image finds the entry "Image.web", whose imageContainerType turns the
    // picture into a browser. The Image has number 5, as startLocal() waits for that node.
    const QByteArray orders =
        "om 1 {{an 0 UserInterface 0 {{name \"img\"}{runtimeStatus \"interactive\"}"
        "{currentWindow \"1\"}{focus \"4\"}} {"
        "{StyleList 20 {} {{Style 21 {{name \"Image.web\"}} {{StyleAttribute 22 "
        "{{name \"imageContainerType\"}{value \"browser\"}} {}}}}}}"
        "{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {"
        "{Action 12 {{name \"accept\"}{active \"1\"}} {}}}}"
        "{Form 2 {{name \"f\"}} {{Grid 3 {{width \"60\"}{height \"20\"}} {"
        "{FormField 4 {{name \"formonly.pic\"}{colName \"pic\"}{active \"1\"}"
        "{dialogType \"Input\"}{value \"" +
        plain.toEncoded() +
        "\"}} {{Image 5 {{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}"
        "{style \"web\"}{sizePolicy \"fixed\"}{width \"300px\"}{height \"200px\"}} {}}}}"
        "}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("wc-image")));
    QPointer<View> view = startLocal(peer, orders);
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller);
    QCOMPARE(controller->kind(), int(FWebContainer::UrlComponent));
    QVERIFY(!controller->receiver());
    QVERIFY(pageReady(view));
    WWebContainer *container = controller->webContainer();
    QTRY_COMPARE(container->title(), QStringLiteral("plain page"));
    // The px sizes of the order apply here as they do for a web component.
    QCOMPARE(container->sizeHint(), QSize(300, 200));
    // Not a web component: no test-automation data.
    QCOMPARE(container->property("QAData").toString(), QString());

    const qsizetype seen = peer.received().size();
    evaluate(container, QStringLiteral("document.getElementById('next').click()"));
    QTRY_COMPARE(container->title(), QStringLiteral("other page"));
    // The action is performed from the client, as this page has no object through which it could
    // ask for one.
    auto *action = dynamic_cast<ActionNode *>(view->nodeById(12).get());
    QVERIFY(action && action->perform());
    QTRY_VERIFY(!eventsSince(peer, seen).isEmpty());
    const QByteArray other =
        QUrl::fromLocalFile(fixtures() + "/pages/other.html").toString().toUtf8();
    // The address of the page that the user moved to is sent as the field's value.
    QVERIFY2(eventsSince(peer, seen).first().contains("{ value \"" + other + "\"}"),
             eventsSince(peer, seen).first().constData());
    QVERIFY(StandInSession::stop(peer));
}

// At file-transfer version 2 the runtime names the page by a file
// reference with its cache query: the page comes through the controller's
// server under that name, and talks to the client.
void TestWebComponents::runtimeFileReference()
{
    RuntimePeer::Options options = m_session.options(QStringLiteral("wc-vm"));
    QTemporaryDir files;
    QVERIFY(copyTree(fixtures() + QStringLiteral("/webcomponents/chart"),
                     files.filePath(QStringLiteral("webcomponents/served"))));
    QVERIFY(QFile::rename(files.filePath(QStringLiteral("webcomponents/served/chart.html")),
                          files.filePath(QStringLiteral("webcomponents/served/served.html"))));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    // componentFile gives the reference with its query, and the type names the same component. The
    // local folder has no part in this.
    QPointer<View> view = startLocal(
        peer, tree("{componentType \"served\"}"
                   "{componentFile \"__VM__/webcomponents/served/served.html?s=1&t=2\"}"));
    QVERIFY(view);
    FWebContainer *controller = controllerOf(view);
    QVERIFY(controller && controller->hasFileReferences());
    // The query is split off from the name. The prefix is the name up to its last slash, below
    // which the page's other files are asked for.
    QCOMPARE(controller->mainFile(), QStringLiteral("__VM__/webcomponents/served/served.html"));
    QCOMPARE(controller->pathPrefix(), QStringLiteral("__VM__/webcomponents/served/"));
    QVERIFY(pageReady(view));
    WWebContainer *container = controller->webContainer();
    // The browser sees the whole reference as the path, so a relative link in the page resolves
    // below the same prefix.
    QCOMPARE(container->view()->url().path(),
             QStringLiteral("/__VM__/webcomponents/served/served.html"));
    // The query stays in the address although it is not part of the file's name.
    QCOMPARE(container->view()->url().query(), QStringLiteral("s=1&t=2"));
    QTRY_VERIFY(pageCalls(container).contains(QStringLiteral("data v1")));
    // The page's style sheet came by the same road.
    QTRY_COMPARE(
        evaluate(container, QStringLiteral("getComputedStyle(document.querySelector('h3')).color"))
            .toString(),
        QStringLiteral("rgb(32, 48, 96)"));
    const QStringList asks = fileAsks(peer);
    // fileAsks() cuts off queries, so the name is looked for without one.
    QVERIFY2(asks.contains(QStringLiteral("__VM__/webcomponents/served/served.html")),
             qPrintable(asks.join('|')));
    QVERIFY(StandInSession::stop(peer));
}

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestWebComponents>(argc, argv);
}

#include "tst_webcomponents.moc"
