// The built-in front-call modules besides "standard" ("localStorage",
// "debugger", "wci", "monitor", "webcomponent", "formedit") and the sound and
// report functions of "standard", end to end: the runtime stand-in sends the
// FunctionCall orders over loopback TCP and reads the client's answers.
#include "../common/isolatedhome.h"
#include "appfixture.h"
#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "controller/fcdispatcher.h"
#include "controller/fcmodules.h"
#include "controller/frontcallhost.h"
#include "controller/standard.h"
#include "fcremote.h"
#include "view/core/debugtools.h"
#include "view/core/formeditor.h"
#include "view/core/nodeselection.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMediaPlayer>
#include <QNetworkProxy>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// Takes the update hand-over and the report options in place of the client.
class UpdateHost : public FrontCallHost
{
public:
    // install() makes this object the host for the whole process, and the destructor takes it back
    // so that later calls do not reach a dead one. The tests create it before their Remote, so the
    // connections end first.
    UpdateHost() { FrontCallHost::install(this); }
    ~UpdateHost() override { FrontCallHost::install(nullptr); }

    // Records the request as file|question|elevated|connection, with 1 or 0 for elevated, and
    // decides nothing: the call stays unanswered until the test emits updateResult() itself.
    void handOverUpdate(const QString &file, const QString &question, bool elevated,
                        int connection) override
    {
        requests << QStringLiteral("%1|%2|%3|%4").arg(file, question).arg(elevated).arg(connection);
    }
    int reportFontBehavior() const override { return fontBehavior; }
    int reportPrinterBehavior() const override { return printerBehavior; }

    QStringList requests;
    int fontBehavior = 2;
    int printerBehavior = 2;
};

// Takes the requests for a debug view and notes the node ids instead of opening a window. Like
// UpdateHost it is installed for as long as it lives.
class RecordingTools : public DebugTools
{
public:
    RecordingTools() { DebugTools::install(this); }
    ~RecordingTools() override { DebugTools::install(nullptr); }
    void showModelTreeViewer(View *, int nodeId) override { shownIds << nodeId; }
    void showWidgetTreeView(View *, QWidget *) override {}
    QList<int> shownIds;
};

// A short silent WAV: 8 kHz, mono, 16 bit.
void writeWav(const QString &path, int milliseconds)
{
    // For 300 ms this gives 2400 samples and 4800 data bytes, so the RIFF size below is 4836: the
    // data and the 36 header bytes that follow the size field.
    const quint32 samples = 8000u * quint32(milliseconds) / 1000u;
    const quint32 dataBytes = samples * 2u;
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    u32(36 + dataBytes);
    wav.append("WAVEfmt ");
    // The format part is 16 bytes long: PCM, one channel, 8000 samples and 16000 bytes a second, 2
    // bytes for each sample, 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav.append("data");
    u32(dataBytes);
    wav.append(QByteArray(int(dataBytes), '\0'));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(wav);
}

// Run by python3 in playSound(): serves the folder named by its argument. Port 0 lets the system
// choose, so the script prints the number, flushed at once because the test waits for that line;
// it then serves until it is killed.
const char soundServer[] = R"(import http.server, sys, os
os.chdir(sys.argv[1])
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// The answer for a failed call: result -4 and the message. The text goes in as it is, so a message
// with quotes or braces would have to be passed already escaped.
QByteArray failed(const QByteArray &message)
{
    return "{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"" + message + "\"} } }";
}

// Returns what the tool wrote to its standard output within 20 seconds. A tool that is not
// installed or does not finish gives little or no text, which the callers then see as a failed
// check.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

} // namespace
// The rows hold lists of Call in their columns, for which QMetaType must know the type. The macro
// specialises a Qt template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class TestFcModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void localStorage_data();
    void localStorage();
    void localStorageKeysAndPersistence();
    void localStorageFailedWrite();
    void debugger();
    void wci();
    void updateBadInput_data();
    void updateBadInput();
    void updateAnsweredOncePerConnection();
    void webComponent();
    void formEditSelection();
    void formEditPicks();
    void playSound_data();
    void playSound();
    void localSoundGoesAsDevice_data();
    void localSoundGoesAsDevice();
    void reportPrinting();
    void reportFailures();
    void reportSettingsEndWithAnyModule();

private:
    // Opens one more connection to the listener of the current test and hands its ownership to the
    // caller; destroying the result ends the connection. The tests find the window under id 1, the
    // form under id 2 and the nodes given here from 3 on. Tests with two connections give them
    // different procIds.
    std::unique_ptr<Remote> remote(const QString &procId = QStringLiteral("fcm:1"),
                                   const QByteArray &form = "{FormField 3 {{value \"a\"}} {{Edit "
                                                            "4 {} {}}}}")
    {
        return std::make_unique<Remote>(m_listener->serverPort(), procId, "Orders",
                                        QStringLiteral("3.20.05"), form);
    }

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
};

void TestFcModules::initTestCase()
{
    CFEAui::install();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestFcModules::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

void TestFcModules::cleanup()
{
    // The answerers hold references to local variables of the test that set them, so they are
    // dropped before the event loop runs again in the wait below. The host stays until the last
    // front end is gone.
    DialogRunner::setPrintAnswerer({});
    DialogRunner::setFontAnswerer({});
    m_listener.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
}

// Each row: calls in order, the answer to the last.
void TestFcModules::localStorage_data()
{
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QByteArray>("expected");
    // The rows use keys of their own because the store outlives the connection of a row: what one
    // row sets is still there for the next.
    const auto ls = [](const char *function, const QList<Param> &params) {
        return Call{"localStorage", function, params};
    };
    // The second call is spelt GetItem: function names are matched without regard to case. The
    // reply's quotes come back escaped.
    QTest::newRow("set then get") << QList<Call>{ls("setitem", {str("k1"), str("v \"1\"")}),
                                                 ls("GetItem", {str("k1")})}
                                  << stringReply("v \\\"1\\\"", 1);
    QTest::newRow("setitem answers 0 at 1")
        << QList<Call>{ls("setitem", {str("k2"), str("x")})} << intReply(0, 1);
    QTest::newRow("absent key is null")
        << QList<Call>{ls("getitem", {str("never")})} << stringReply("", 1, true);
    // The last argument marks the parameter as null. Stored, it reads back as an empty string that
    // is not null, unlike the absent key in the row above.
    QTest::newRow("null value stored as empty")
        << QList<Call>{ls("setitem", {str("k3"), Param{"STRING", QString(), true}}),
                       ls("getitem", {str("k3")})}
        << stringReply("", 1);
    QTest::newRow("removeitem") << QList<Call>{ls("setitem", {str("k4"), str("x")}),
                                               ls("removeitem", {str("k4")}),
                                               ls("getitem", {str("k4")})}
                                << stringReply("", 1, true);
    // QSettings::remove() with an empty key would delete everything in the current group, so an
    // empty name must not get that far; k5 must still be there.
    QTest::newRow("empty removeitem keeps items")
        << QList<Call>{ls("setitem", {str("k5"), str("kept")}), ls("removeitem", {str("")}),
                       ls("getitem", {str("k5")})}
        << stringReply("kept", 1);
    QTest::newRow("key with a slash")
        << QList<Call>{ls("setitem", {str("a/b"), str("ab")}), ls("getitem", {str("a/b")})}
        << stringReply("ab", 1);
    QTest::newRow("key ..") << QList<Call>{ls("setitem", {str(".."), str("dots")}),
                                           ls("getitem", {str("..")})}
                            << stringReply("dots", 1);
    // A wrong number of parameters is answered with status -3, a name the module does not have
    // with -1.
    QTest::newRow("setitem count") << QList<Call>{ls("setitem", {str("k")})} << statusReply(-3);
    QTest::newRow("getitem count") << QList<Call>{ls("getitem", {})} << statusReply(-3);
    QTest::newRow("keys count") << QList<Call>{ls("keys", {str("x")})} << statusReply(-3);
    QTest::newRow("clear count") << QList<Call>{ls("clear", {str("x")})} << statusReply(-3);
    QTest::newRow("unknown function") << QList<Call>{ls("length", {})} << statusReply(-1);
}

void TestFcModules::localStorage()
{
    QFETCH(QList<Call>, calls);
    QFETCH(QByteArray, expected);
    auto app = remote();
    QVERIFY(app->ready());
    QByteArray answer;
    for (const Call &call : std::as_const(calls))
        answer = app->call(call);
    QCOMPARE(answer, expected);
}

// Keys lists the direct items only: one whose key holds "/" lives in a
// subgroup, where getitem still finds it. Clear empties the store, the
// subgroups too; the items are on disk for the next run of the client.
void TestFcModules::localStorageKeysAndPersistence()
{
    auto app = remote();
    QVERIFY(app->ready());
    // Empties what earlier tests have left in the shared store, since the lists below must match
    // exactly.
    QCOMPARE(app->call({"localStorage", "clear", {}}), intReply(0, 1));
    QCOMPARE(app->call({"localStorage", "keys", {}}), stringReply("[]", 1));
    // Set as b, then a, while keys must answer a before b: the list is sorted, not in the order of
    // setting.
    app->call({"localStorage", "setitem", {str("b"), str("2")}});
    app->call({"localStorage", "setitem", {str("a"), str("1")}});
    app->call({"localStorage", "setitem", {str("g/c"), str("3")}});
    const QByteArray keys = app->call({"localStorage", "keys", {}});
    QCOMPARE(keys, stringReply("[\\\"a\\\",\\\"b\\\"]", 1));
    QCOMPARE(app->call({"localStorage", "getitem", {str("g/c")}}), stringReply("3", 1));

    // Another connection shares the store.
    auto second = remote(QStringLiteral("fcm:2"));
    QVERIFY(second->ready());
    QCOMPARE(second->call({"localStorage", "getitem", {str("a")}}), stringReply("1", 1));

    // A new run reads the application's own settings file afresh.
    QSettings nextRun;
    // The items lie under the group LOCALE_STORAGE_KEY, and the slash in g/c makes a further group
    // g with the key c in it.
    QCOMPARE(nextRun.value(QStringLiteral("LOCALE_STORAGE_KEY/g/c")).toString(),
             QStringLiteral("3"));

    QCOMPARE(app->call({"localStorage", "clear", {}}), intReply(0, 1));
    QCOMPARE(app->call({"localStorage", "keys", {}}), stringReply("[]", 1));
    QCOMPARE(app->call({"localStorage", "getitem", {str("g/c")}}), stringReply("", 1, true));
}

// The settings folder replaced by a file: no write can succeed, whoever runs
// the test, and the application hears of it.
void TestFcModules::localStorageFailedWrite()
{
    const QString file = LocalStorageManager::instance()->fileName();
    const QString folder = QFileInfo(file).absolutePath();
    const QString moved = folder + QStringLiteral(".moved");
    QVERIFY(QDir().rename(folder, moved));
    {
        // In a block of its own so that the file is closed again, yet still there to occupy the
        // folder's name, when the write is tried.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    auto app = remote();
    QVERIFY(app->ready());
    // The answer is kept and compared later: a failing QCOMPARE leaves the function at once, and
    // the settings folder has to be back in place before that can happen, or the tests after this
    // one would lose their store.
    const QByteArray answer = app->call({"localStorage", "setitem", {str("w"), str("1")}});
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(moved, folder));
    QCOMPARE(answer, failed("The local storage could not be written"));
    // Writable again: the next write goes through.
    QCOMPARE(app->call({"localStorage", "setitem", {str("w"), str("2")}}), intReply(0, 1));
}

void TestFcModules::debugger()
{
    auto app = remote();
    QVERIFY(app->ready());
    QWidget *window = app->view()->nodeById(1)->widget();
    QVERIFY(window);
    // Two paths are at play: getcurrentwindow answers with the path of the node's own widget,
    // getactivewindow with that of the top-level window around it.
    const QString windowPath = widgetObjectPath(window->window());
    QVERIFY(!windowPath.isEmpty());

    QCOMPARE(app->call({"debugger", "getcurrentwindow", {}}),
             stringReply(widgetObjectPath(window).toUtf8()));
    QCOMPARE(app->call({"debugger", "setactivewindow", {}}), statusReply(-3));

    // Answered at once with the window active before; the named one comes
    // to the front later, on the View's timer.
    QWidget other;
    // The name gives this parentless widget the path /other, which the last answer below relies
    // on.
    other.setObjectName(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    const QByteArray before = widgetObjectPath(QApplication::activeWindow()).toUtf8();
    QCOMPARE(app->call({"debugger", "setactivewindow", {str("CURRENT")}}), stringReply(before));
    // Still the other window right after the answer: had the call switched at once, this would
    // fail. The next line gives the timer up to 3 seconds.
    QCOMPARE(QApplication::activeWindow(), &other);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window->window(), 3000);
    QCOMPARE(app->call({"debugger", "getactivewindow", {}}), stringReply(windowPath.toUtf8()));

    // A path that names nothing: answered, nothing moves.
    QApplication::setActiveWindow(&other);
    QCOMPARE(app->call({"debugger", "setactivewindow", {str("/no/such/window")}}),
             stringReply("/other"));
    // The switch comes late when there is one, so the test has to let time pass before it can say
    // that nothing moved.
    QTest::qWait(500);
    QCOMPARE(QApplication::activeWindow(), &other);
}

void TestFcModules::wci()
{
    auto app = remote();
    QVERIFY(app->ready());
    const auto system = [](const char *function, const QList<Param> &params) {
        return Call{"wci", function, params, 1, -1, true};
    };
    // An unknown container is no error: the counts and the existence test answer 0. The last two
    // calls have too few parameters, as childinstances needs both names.
    QCOMPARE(app->call(system("childcount", {str("nosuch")})), intReply(0, 1));
    QCOMPARE(app->call(system("ContainerExists", {str("nosuch")})), intReply(0, 1));
    QCOMPARE(app->call(system("childinstances", {str("nosuch"), str("Orders")})), intReply(0, 1));
    QCOMPARE(app->call(system("childcount", {})), statusReply(-3));
    QCOMPARE(app->call(system("childinstances", {str("x")})), statusReply(-3));
}

void TestFcModules::updateBadInput_data()
{
    // @FILE@ is put into the rows because the temporary folder exists only while the test runs;
    // updateBadInput() replaces it by the real path. With an existing file in the first place, the
    // message must be about the later parameter.
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no parameter") << QList<Param>{} << statusReply(-3);
    QTest::newRow("INTEGER question") << QList<Param>{str(QStringLiteral("@FILE@")), num(7)}
                                      << failed("Second parameter (7) should be of type string.");
    QTest::newRow("STRING elevated")
        << QList<Param>{str(QStringLiteral("@FILE@")), str("q"), str("yes")}
        << failed("Third parameter (yes) should be of type boolean.");
    QTest::newRow("missing file") << QList<Param>{str("/no/such/update.zip")}
                                  << failed("Cannot find file /no/such/update.zip");
}

void TestFcModules::updateBadInput()
{
    QFETCH(QList<Param>, params);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("update.zip"));
    QFile file(archive);
    // An empty file will do: its existence is what the rows with a wrong type need, and none of
    // them gets as far as the hand-over.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    for (Param &p : params)
        p.value.replace(QStringLiteral("@FILE@"), archive);
    UpdateHost host;
    auto app = remote();
    QVERIFY(app->ready());
    QCOMPARE(app->call({"monitor", "update", params}), expected);
    QVERIFY(host.requests.isEmpty());
}

// Two applications ask; each decision reaches only the application it is
// for, once; a refusal is an error of that call.
void TestFcModules::updateAnsweredOncePerConnection()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("update.zip"));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    UpdateHost host;
    auto first = remote(QStringLiteral("fcm:u1"));
    auto second = remote(QStringLiteral("fcm:u2"));
    QVERIFY(first->ready() && second->ready());
    const int firstNumber = first->view()->connectionNumber();
    const int secondNumber = second->view()->connectionNumber();
    QVERIFY(firstNumber != secondNumber);

    // send() and not call(), because no answer comes until a decision is emitted and call() would
    // wait for it. Waiting for the first request before sending the second fixes their order in
    // the list.
    first->send({"monitor", "update", {str(archive), str("Now?"), num(1)}});
    QTRY_COMPARE(host.requests.size(), 1);
    second->send({"monitor", "update", {str(archive)}});
    QTRY_COMPARE(host.requests.size(), 2);
    QCOMPARE(host.requests.at(0), QStringLiteral("%1|Now?|1|%2").arg(archive).arg(firstNumber));
    QCOMPARE(host.requests.at(1), QStringLiteral("%1||0|%2").arg(archive).arg(secondNumber));

    // The second application is answered first: the connection number decides who gets a result,
    // not the order of asking. Status -4 with its text becomes an error of the call, status 0
    // further down an ordinary reply of 0.
    emit UpdateNotifier::instance()->updateResult(
        secondNumber, -4, QStringLiteral("All modal windows must be closed to quit MOX!"));
    QCOMPARE(second->nextAnswer(), failed("All modal windows must be closed to quit MOX!"));
    emit UpdateNotifier::instance()->updateResult(firstNumber, 0, QString());
    QCOMPARE(first->nextAnswer(), intReply(0, 0));
    // Said again: nothing more goes out.
    emit UpdateNotifier::instance()->updateResult(firstNumber, 0, QString());
    // Gives a wrong extra answer time to arrive. The two messages counted for each peer are the
    // one sent on connecting and the single answer.
    QTest::qWait(300);
    QCOMPARE(first->peer->received().size(), 2);
    QCOMPARE(second->peer->received().size(), 2);
}

void TestFcModules::webComponent()
{
    auto app =
        remote(QStringLiteral("fcm:web"), "{FormField 3 {{name \"w\"}} {{WebComponent 4 {} {}}}}");
    QVERIFY(app->ready());
    const NodePointer field = app->view()->nodeById(3);
    QTRY_VERIFY(qobject_cast<WWebContainer *>(field->widget()));
    auto *container = qobject_cast<WWebContainer *>(field->widget());
    // Asked before the page is there: the script waits for it.
    QCOMPARE(app->call({"webcomponent", "FrontCallApiVersion", {str("ignored")}}),
             stringReply("2.0"));
    // Sent before the page is loaded, so the variable does not exist yet. The script is held until
    // setHtml() has brought the page, and answers 42 rather than an error.
    const int waiting = app->send({"webcomponent", "getvariable", {str("w"), str("answer")}});
    container->view()->setHtml(QStringLiteral(
        "<html><head><title>Page One</title></head><body><script>"
        "var answer = 42; var pi = 3.14159265; var list = [1,2]; var obj = {a: \"x\"};"
        "function echo(a, b, c) { return a + '|' + b + '|' + c; }"
        "function nothing() {}"
        "function fails() { throw new Error('broken'); }"
        "function throwsText() { throw 'plain'; }"
        "</script></body></html>"));
    QCOMPARE(app->nextAnswer(), stringReply("42"));
    app->remove(waiting);

    const auto call = [&](const QList<Param> &params) {
        return app->call({"webcomponent", "call", params});
    };
    // Three kinds of parameter reach the script: a number, a string with a quote, and a null,
    // which arrives as JavaScript's null although its text is x. Joined with bars they give
    // 1|a"b|null.
    QCOMPARE(call({str("w"), str("echo"), num(1), str("a\"b"), Param{"STRING", "x", true}}),
             stringReply("1|a\\\"b|null"));
    // A function without a return value answers an empty string. Of the two that throw, the Error
    // gives its message and the plain string gives itself.
    QCOMPARE(call({str("w"), str("nothing")}), stringReply(""));
    QCOMPARE(call({str("w"), str("fails")}), failed("broken"));
    QCOMPARE(call({str("w"), str("throwsText")}), failed("plain"));
    QCOMPARE(call({str("w")}), statusReply(-3));
    // Numbers come back with six significant digits, 3.14159265 as 3.14159; the list and the
    // object below come back as JSON, with quotes and braces escaped for the order.
    QCOMPARE(app->call({"webcomponent", "getvariable", {str("w"), str("pi")}}),
             stringReply("3.14159"));
    QCOMPARE(app->call({"webcomponent", "getvariable", {str("w"), str("list")}}),
             stringReply("[1,2]"));
    QCOMPARE(app->call({"webcomponent", "getvariable", {str("w"), str("obj")}}),
             stringReply("\\{\\\"a\\\":\\\"x\\\"\\}"));
    // The name is evaluated as an expression, so a comparison works too, and true comes back as 1.
    QCOMPARE(app->call({"webcomponent", "getvariable", {str("w"), str("1 == 1")}}),
             stringReply("1"));
    QCOMPARE(app->call({"webcomponent", "gettitle", {str("w")}}), stringReply("Page One"));
    QCOMPARE(app->call({"webcomponent", "gettitle", {str("nosuch")}}),
             failed("Can't find component:nosuch"));
    QCOMPARE(app->call({"webcomponent", "gettitle", {}}), statusReply(-3));

    // A hidden form is not searched.
    app->order("{un 2 {{hidden \"1\"}}}");
    QTRY_COMPARE(app->view()->nodeById(2)->getHidden(), 1);
    app->view()->setCurrentNode(NodePointer());
    QCOMPARE(app->call({"webcomponent", "gettitle", {str("w")}}), failed("Can't find component:w"));
}

// Selection in order, a repeated id once; edit only for a Window; the
// clicked node before any press.
void TestFcModules::formEditSelection()
{
    auto app = remote();
    QVERIFY(app->ready());
    const auto fe = [](const char *function, const QList<Param> &params) {
        return Call{"formedit", function, params};
    };
    // The second 4 is a repeat and 99 names no node; both are left out, and the rest keeps its
    // order: 4 3.
    QCOMPARE(app->call(fe("setselectednodes", {str("4 4 3 99")})), statusReply(0));
    QCOMPARE(app->call(fe("getselectednodes", {})), stringReply("4 3"));
    auto *selection = app->view()->findChild<NodeSelection *>();
    QVERIFY(selection);
    QCOMPARE(selection->nodes().size(), 2);
    // nodes() counts what is selected, frameCount() what is drawn around it. A lower bound is
    // enough here; an empty selection must leave no frame at all.
    QVERIFY(selection->frameCount() >= 1);
    QCOMPARE(app->call(fe("setselectednodes", {str("")})), statusReply(0));
    QCOMPARE(app->call(fe("getselectednodes", {})), stringReply(""));
    QCOMPARE(selection->frameCount(), 0);
    // A part that is not a number names the UserInterface, id 0.
    QCOMPARE(app->call(fe("setselectednodes", {str("4 x")})), statusReply(0));
    QCOMPARE(app->call(fe("getselectednodes", {})), stringReply("4 0"));
    QCOMPARE(app->call(fe("setselectednodes", {str("")})), statusReply(0));
    QCOMPARE(app->call(fe("setselectednodes", {})), statusReply(-3));
    QCOMPARE(app->call(fe("edit", {str("3"), num(1)})), statusReply(-3));
    QCOMPARE(app->call(fe("edit", {str("999"), num(1)})), statusReply(-3));
    QCOMPARE(app->call(fe("getclickednode", {})), intReply(-1, 0));
    QCOMPARE(app->call(fe("raisefolderpage", {str("3"), num(0)})), statusReply(0));
    QCOMPARE(app->call(fe("nosuch", {})), statusReply(-1));

    // Edit on for a second window leaves the editor on the first; off ends it.
    app->order("{an 0 Window 50 {{name \"second\"}} {}}");
    QTRY_VERIFY(app->view()->nodeById(50));
    const auto editorOf = [&](int id) {
        return app->view()->nodeById(id)->findChild<FormEditor *>();
    };
    QCOMPARE(app->call(fe("edit", {str("1"), num(1)})), statusReply(0));
    // A QPointer turns null when the editor is deleted, which the last check uses to see that edit
    // mode has ended.
    QPointer<FormEditor> editor = editorOf(1);
    QVERIFY(editor);
    QCOMPARE(app->call(fe("edit", {str("50"), num(1)})), statusReply(0));
    QCOMPARE(editorOf(1), editor.data());
    QVERIFY(!editorOf(50));
    // Switching off names window 50, while the editor sits on window 1: the editor ends all the
    // same.
    QCOMPARE(app->call(fe("edit", {str("50"), num(0)})), statusReply(0));
    QVERIFY(!editor);
}

// Presses in the edited window pick: a table column from its header, a folder
// page from its tab (the tab switching too), a field; Control and the right
// button opens the debug view instead; a deleted pick is forgotten.
void TestFcModules::formEditPicks()
{
    RecordingTools tools;
    // Node 30 is the action trlfed_select, which a press in the edited window sends to the
    // runtime; the column 15 and the page 22 are among the picks expected below.
    auto app = remote(QStringLiteral("fcm:edit"),
                      "{FormField 3 {{value \"a\"}} {{Edit 4 {} {}}}}"
                      "{Table 10 {{pageSize \"2\"}{size \"0\"}} {"
                      "{TableColumn 11 {{text \"A\"}} {{Edit 12 {} {}}}}"
                      "{TableColumn 13 {{text \"B\"}} {{Edit 14 {} {}}}}"
                      "{TableColumn 15 {{text \"C\"}} {{Edit 16 {} {}}}}}}"
                      "{Folder 20 {} {{Page 21 {{text \"one\"}} {}}{Page 22 {{text \"two\"}} {}}}}"
                      "{Action 30 {{name \"trlfed_select\"}{active \"1\"}} {}}");
    QVERIFY(app->ready());
    // The table tells the runtime its page size now and then: the runtime
    // lets it go on, and the function call's answer is what counts.
    const auto call = [&](const Call &order) {
        // Sends the call and passes over messages that hold no function-call answer. Each of those
        // is answered with an empty order so that the client may send again; an empty answer ends
        // the loop.
        const int id = app->send(order);
        QByteArray answer = app->nextAnswer();
        while (!answer.isEmpty() && !answer.contains("FunctionCallEvent")) {
            app->order(QByteArray());
            answer = app->nextAnswer();
        }
        app->remove(id);
        return answer;
    };
    View *view = app->view();
    QTRY_VERIFY(view->nodeById(10) && view->nodeById(10)->widget() && view->nodeById(20) &&
                view->nodeById(20)->widget());
    QWidget *window = view->nodeById(1)->widget()->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(call({"formedit", "edit", {str("1"), num(1)}}), statusReply(0));
    // Marks where the messages of this part begin, so that an earlier ActionEvent is not mistaken
    // for the press.
    const qsizetype seen = app->peer->received().size();

    // The third header section.
    QWidget *tableWidget = view->nodeById(10)->widget();
    auto *table = qobject_cast<QTableView *>(tableWidget);
    if (!table)
        table = tableWidget->findChild<QTableView *>();
    QVERIFY(table);
    QHeaderView *header = table->horizontalHeader();
    QVERIFY(header && header->viewport());
    QVERIFY(header->isVisible());
    // The middle of the section with index 2, counted from 0, which is the column with id 15. With
    // sections 100 wide and no scrolling that is x = 250.
    const QPoint third(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                       header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(call({"formedit", "getclickednode", {}}), intReply(15, 0));
    // The press goes to the runtime as the action, once the runtime lets the
    // client send again.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (qsizetype i = seen; i < app->peer->received().size(); ++i)
                if (app->peer->received().at(i).data.contains("ActionEvent"))
                    return true;
            return false;
        }(),
        5000);
    app->order(QByteArray());

    // The second tab: picked, and the page comes up.
    auto *tabs = qobject_cast<QTabWidget *>(view->nodeById(20)->widget());
    QVERIFY(tabs);
    QTabBar *bar = tabs->tabBar();
    QVERIFY(bar);
    // Tab 1 is the second page, id 22. Both effects are checked: the pick is recorded and the tab
    // bar still does its own work.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(call({"formedit", "getclickednode", {}}), intReply(22, 0));
    QCOMPARE(tabs->currentIndex(), 1);

    // A field.
    QWidget *edit = view->nodeById(3)->widget();
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 3));
    const QByteArray field = call({"formedit", "getclickednode", {}});
    QVERIFY2(field == intReply(3, 0) || field == intReply(4, 0), field.constData());

    // Control and the right button: the debug view, nothing picked.
    QTest::mousePress(edit, Qt::RightButton, Qt::ControlModifier, QPoint(3, 3));
    QTest::mouseRelease(edit, Qt::RightButton, Qt::ControlModifier, QPoint(3, 3));
    QCOMPARE(tools.shownIds.size(), 1);
    QCOMPARE(call({"formedit", "getclickednode", {}}), intReply(-1, 0));

    // The picked node goes: forgotten.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 3));
    app->order("{rn 3}");
    // Node 4 lies inside node 3, so its absence shows that the whole subtree has gone.
    QTRY_VERIFY(!view->nodeById(4));
    QCOMPARE(call({"formedit", "getclickednode", {}}), intReply(-1, 0));

    // Raising a page does not tell the runtime: besides the call's answer only
    // the table's page size may go, as the layout settles after the removal.
    const qsizetype before = app->peer->received().size();
    QCOMPARE(call({"formedit", "raisefolderpage", {str("20"), num(0)}}), statusReply(0));
    QCOMPARE(tabs->currentIndex(), 0);
    QByteArrayList told;
    for (qsizetype i = before; i < app->peer->received().size(); ++i) {
        const QByteArray &data = app->peer->received().at(i).data;
        if (!data.contains("FunctionCallEvent") && !data.contains("pageSize"))
            told << data;
    }
    QCOMPARE(told, QByteArrayList());

    QCOMPARE(call({"formedit", "edit", {str("1"), num(0)}}), statusReply(0));
}

void TestFcModules::playSound_data()
{
    // @DIR@ and @PORT@ are replaced once folder and server exist. An expected text that starts
    // with a brace is the complete answer; otherwise it is the beginning of the error message
    // after result -4. atOnce means that the answer must not wait for the sound, stalled that the
    // player reports nothing.
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<bool>("stalled");
    QTest::newRow("waited to its end")
        << QList<Param>{str("@DIR@/beep.wav")} << intReply(0, 1) << false << false;
    QTest::newRow("not waited") << QList<Param>{str("@DIR@/long.wav"), num(0)} << intReply(0, 1)
                                << true << false;
    QTest::newRow("over HTTP") << QList<Param>{str("http://127.0.0.1:@PORT@/beep.wav"), num(1)}
                               << intReply(0, 1) << false << false;
    QTest::newRow("HTTP 404")
        << QList<Param>{str("http://127.0.0.1:@PORT@/none.wav")}
        << QByteArray("Cannot download sound file: 'http://127.0.0.1:@PORT@/none.wav', error: "
                      "'Error transferring http://127.0.0.1:@PORT@/none.wav - server replied: "
                      "File not found'")
        << false << false;
    // Just the beginning of the message is compared; the player's own wording after it is left
    // open.
    QTest::newRow("not audio") << QList<Param>{str("@DIR@/text.wav")}
                               << QByteArray("ResourceError: ") << false << false;
    QTest::newRow("no such file") << QList<Param>{str("nosuchfile")}
                                  << failed("Invalid url nosuchfile") << true << false;
    QTest::newRow("STRING flag") << QList<Param>{str("@DIR@/beep.wav"), str("no")}
                                 << failed("Second parameter (no) should be of type boolean.")
                                 << true << false;
    QTest::newRow("load time-out")
        << QList<Param>{str("@DIR@/beep.wav")}
        << failed("Timeout while trying to load the resource.") << false << true;
    QTest::newRow("no parameter") << QList<Param>{} << statusReply(-3) << true << false;
}

// Answered at the end of a waited sound, at once otherwise; a failure of a
// waited sound is its call's error.
void TestFcModules::playSound()
{
    QFETCH(QList<Param>, params);
    QFETCH(QByteArray, expected);
    QFETCH(bool, atOnce);
    QFETCH(bool, stalled);
    QTemporaryDir dir;
    writeWav(dir.filePath(QStringLiteral("beep.wav")), 300);
    writeWav(dir.filePath(QStringLiteral("long.wav")), 8000);
    {
        QFile text(dir.filePath(QStringLiteral("text.wav")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a sound at all\n");
    }
    QProcess server;
    QString port;
    // Python is started just for the rows that need it, so the others run on a machine without it.
    const bool overHttp = std::any_of(params.cbegin(), params.cend(), [](const Param &p) {
        return p.value.contains(QStringLiteral("@PORT@"));
    });
    if (overHttp) {
        server.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(soundServer), dir.path()});
        QVERIFY(server.waitForReadyRead(30000));
        port = QString::fromLatin1(server.readLine().trimmed());
    }
    for (Param &p : params)
        p.value.replace(QStringLiteral("@DIR@"), dir.path())
            .replace(QStringLiteral("@PORT@"), port);
    expected.replace("@PORT@", port.toLatin1());
    if (stalled)
        Standard::setMediaPlayerFactory([] {
            // Reports nothing: stands for a source that stalls.
            auto *player = new QMediaPlayer;
            player->blockSignals(true);
            return player;
        });
    // A scope guard, because a failing check returns early and the factory would otherwise stay
    // for the tests that follow.
    const auto restore = qScopeGuard([] { Standard::setMediaPlayerFactory({}); });

    auto app = remote();
    QVERIFY(app->ready());
    QElapsedTimer clock;
    clock.start();
    app->send({"standard", "playsound", params});
    const QByteArray answer = app->nextAnswer();
    if (expected.startsWith("{"))
        QCOMPARE(answer, expected);
    else
        QVERIFY2(answer.startsWith("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"" +
                                   expected),
                 answer.constData());
    // The 8 s sound answered within 6 s cannot have been waited for. The 300 ms sound, in turn,
    // must take at least 250 ms, the difference being left for a player that ends a little early.
    if (atOnce)
        // Well before the end of the 8 s sound, even on a loaded machine.
        QVERIFY2(clock.elapsed() < 6000, QByteArray::number(clock.elapsed()).constData());
    else if (expected == intReply(0, 1))
        QVERIFY2(clock.elapsed() >= 250, QByteArray::number(clock.elapsed()).constData());
    if (stalled)
        // The registry's timers are coarse: 5 % either way.
        QVERIFY(clock.elapsed() >= 4700);
    if (overHttp) {
        server.kill();
        server.waitForFinished();
    }
}

// Qt 6.4's GStreamer player, given a file's URL, could lock up in setSource:
// its decoder linked its first pad while setSource still seeked, and the GUI
// thread waited for good. A device gets its data from the event loop, after
// setSource has returned, so a local sound must go to the player as one.
void TestFcModules::localSoundGoesAsDevice_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("path") << false;
    QTest::newRow("file URL") << true;
}

void TestFcModules::localSoundGoesAsDevice()
{
    QFETCH(bool, asUrl);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("beep.wav"));
    writeWav(path, 300);
    QPointer<QMediaPlayer> made;
    // Keeps a pointer to the player that playsound uses, which the test could not reach otherwise.
    // The guard below is declared after the pointer, so the factory is removed before the pointer
    // it refers to goes.
    Standard::setMediaPlayerFactory([&made] {
        made = new QMediaPlayer;
        return made.data();
    });
    const auto restore = qScopeGuard([] { Standard::setMediaPlayerFactory({}); });

    auto app = remote();
    QVERIFY(app->ready());
    const QString text = asUrl ? QUrl::fromLocalFile(path).toString() : path;
    QCOMPARE(app->standard("playsound", {str(text), num(0)}), intReply(0, 1));
    QVERIFY(made);
    // A device set on the player shows that the data does not come through the URL. source() names
    // the file nevertheless, for both ways of giving the path.
    QVERIFY(made->sourceDevice());
    QCOMPARE(made->source(), QUrl::fromLocalFile(path));
}

// Two reports with "<ASK_ONCE>" ask once; each page is a PDF page with its
// text wrapped at words, in the chosen font.
void TestFcModules::reportPrinting()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int fontDialogs = 0;
    int printDialogs = 0;
    // Takes the place of the font dialog: fills in the font and returns true as if the user had
    // accepted. The counter shows how often the user would have been asked.
    DialogRunner::setFontAnswerer([&](QFont *font, QWidget *) {
        ++fontDialogs;
        *font = QFont(QStringLiteral("DejaVu Serif"), 12);
        return true;
    });
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        ++printDialogs;
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Both reports write to this one file, the second over the first, so the finished PDF has
        // two pages although four were printed.
        printer->setOutputFileName(pdf);
        return true;
    });
    auto app = remote();
    QVERIFY(app->ready());
    QCOMPARE(app->standard("setreportfont", {str("<ask_once>")}), intReply(1, 0));
    QCOMPARE(app->standard("setreportprinter", {str("<ASK_ONCE>")}), intReply(1, 0));
    // No open report: the bare status 1.
    QCOMPARE(app->standard("trl_report_printpage", {str("x")}), statusReply(1));
    for (int report = 0; report < 2; ++report) {
        QCOMPARE(app->standard("trl_report_start"), intReply(1, 1));
        // Sixty words, from word0 to word59, are too long for one line of the page and force a
        // wrap.
        QString words;
        for (int i = 0; i < 60; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        QCOMPARE(app->standard("trl_report_printpage", {str(QStringLiteral("opening page"))}),
                 intReply(1, 1));
        QCOMPARE(app->standard("trl_report_printpage", {str(words)}), intReply(1, 1));
        QCOMPARE(app->standard("trl_report_finish"), intReply(1, 1));
    }
    QCOMPARE(fontDialogs, 1);
    QCOMPARE(printDialogs, 1);

    QVERIFY(QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}))
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QString text =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY2(text.contains(QStringLiteral("opening page")), qPrintable(text));
    // Wrapped: the words are on more than one line, none cut.
    QVERIFY2(text.contains(QStringLiteral("word0")) && text.contains(QStringLiteral("word59")),
             qPrintable(text));
    // Cuts out what stands between word0 and word59. It must hold other words, and the next check
    // finds a line break among them, which shows the wrap.
    QVERIFY(!text.section(QStringLiteral("word0"), 1)
                 .section(QStringLiteral("word59"), 0, 0)
                 .simplified()
                 .isEmpty());
    QVERIFY(text.section(QStringLiteral("word0"), 1)
                .section(QStringLiteral("word59"), 0, 0)
                .contains(QLatin1Char('\n')));
    QVERIFY(run(QStringLiteral("pdffonts"), {pdf}).contains("DejaVuSerif"));
    QCOMPARE(app->standard("trl_report_finish"), intReply(1, 1));
}

// A job that cannot begin is an error; "<ASK_ALWAYS>" after "<USE_DEFAULT>"
// asks with a printer of its own; cancelling the font dialog answers 0.
void TestFcModules::reportFailures()
{
    QTemporaryDir dir;
    QPrinter *asked = nullptr;
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        asked = printer;
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the output file cannot be created and the job fails to
        // begin.
        printer->setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
        return true;
    });
    DialogRunner::setFontAnswerer([](QFont *, QWidget *) { return false; });
    auto app = remote();
    QVERIFY(app->ready());
    QCOMPARE(app->standard("setreportfont", {str("Courier,10,<USE_DEFAULT>")}), intReply(1, 0));
    QCOMPARE(app->standard("setreportprinter", {str("<USE_DEFAULT>")}), intReply(1, 0));
    app->standard("setreportprinter", {str("<ASK_ALWAYS>")});
    QCOMPARE(app->standard("trl_report_start"), failed("The report cannot start on the printer."));
    QVERIFY(asked);
    // The printer would still fail, yet the answer is 0 and no error: cancelling the font dialog
    // stops the report before the print job is tried.
    QCOMPARE(app->standard("setreportfont", {str("<ASK_ALWAYS>")}), intReply(1, 0));
    QCOMPARE(app->standard("trl_report_start"), intReply(0, 1));
    QCOMPARE(app->standard("trl_report_start", {str("x")}), statusReply(-3));
}

// The report font and printer serve every connection until the module of any
// of them goes: "<ASK_ONCE>" then asks again. A report open meanwhile goes on
// on its printer.
void TestFcModules::reportSettingsEndWithAnyModule()
{
    QTemporaryDir dir;
    int fontDialogs = 0;
    int printDialogs = 0;
    DialogRunner::setFontAnswerer([&](QFont *font, QWidget *) {
        ++fontDialogs;
        *font = QFont(QStringLiteral("DejaVu Serif"), 12);
        return true;
    });
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        ++printDialogs;
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The file is named after the number of the dialog, so its name tells which answer a
        // report was printed with.
        printer->setOutputFileName(dir.filePath(QStringLiteral("r%1.pdf").arg(printDialogs)));
        return true;
    });
    auto app = remote();
    QVERIFY(app->ready());
    // Prints a one-page report and tells whether all three calls succeeded; after a failed one the
    // rest are not sent.
    const auto report = [&] {
        return app->standard("trl_report_start") == intReply(1, 1) &&
               app->standard("trl_report_printpage", {str("page")}) == intReply(1, 1) &&
               app->standard("trl_report_finish") == intReply(1, 1);
    };
    // Opens a further connection and ends it again. The wait matters: the settings go with the
    // module, and the front end may be deleted some time after reset().
    const auto endConnection = [&](const QString &procId) {
        auto other = remote(procId);
        QPointer<CFEAui> gone = other->fe;
        other.reset();
        return waitUntil([&] { return gone.isNull(); });
    };
    QCOMPARE(app->standard("setreportfont", {str("<ASK_ONCE>")}), intReply(1, 0));
    QCOMPARE(app->standard("setreportprinter", {str("<ASK_ONCE>")}), intReply(1, 0));
    QVERIFY(report());
    QVERIFY(report());
    QCOMPARE(fontDialogs, 1);
    QCOMPARE(printDialogs, 1);

    // The second connection printed nothing, yet its end makes the next report ask for font and
    // printer again, so both counters go from 1 to 2.
    QVERIFY(endConnection(QStringLiteral("fcm:2")));
    QVERIFY(report());
    QCOMPARE(fontDialogs, 2);
    QCOMPARE(printDialogs, 2);

    // Started with the settings from dialog 2, hence r2.pdf. The connection that ends now takes
    // the settings away but not the printer of this open report.
    QCOMPARE(app->standard("trl_report_start"), intReply(1, 1));
    QVERIFY(endConnection(QStringLiteral("fcm:3")));
    QCOMPARE(app->standard("trl_report_printpage", {str("after")}), intReply(1, 1));
    QCOMPARE(app->standard("trl_report_finish"), intReply(1, 1));
    QVERIFY(QString::fromUtf8(run(QStringLiteral("pdftotext"),
                                  {dir.filePath(QStringLiteral("r2.pdf")), QStringLiteral("-")}))
                .contains(QStringLiteral("after")));
    QVERIFY(report());
    QCOMPARE(fontDialogs, 3);
    QCOMPARE(printDialogs, 3);
}

MOX_ISOLATED_TEST_MAIN(TestFcModules, QApplication)
#include "tst_fcmodules.moc"
