// Front calls end to end: the runtime stand-in sends FunctionCall orders over
// loopback TCP and reads the client's answers. Covers the dispatcher's
// routing and reply texts, the extension-library interface (driven by the
// test library built beside this program) and the "standard" module.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "appfixture.h"
#include "common/clientidentity.h"
#include "common/dialogrunner.h"
#include "connection/cbesocket.h"
#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionhost.h"
#include "connection/frontendid.h"
#include "controller/controllerui.h"
#include "controller/dll.h"
#include "controller/fcdispatcher.h"
#include "controller/frontcallhost.h"
#include "controller/standard.h"
#include "fcremote.h"
#include "runtimepeer.h"
#include "view/actions/nidleaction.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/widget/ovwebengineview.h"

#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPrinter>
#include <QProcess>
#include <QPropertyAnimation>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>

namespace {

// Script that transfers() writes to disk and runs with python3, passing the folder to save into as
// its argument. Byte i of the download is i % 251, so a body with misplaced parts differs from the
// right one even at the same length. Port 0 lets the system pick a free port, and the flushed
// print hands it to the test through the pipe. The text must not contain a closing parenthesis
// directly followed by a double quote, which would end the raw string.
const char pythonServer[] = R"(import http.server, os, sys
root = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path != '/file4096':
            self.send_error(404, 'File not found')
            return
        body = bytes(i % 251 for i in range(4096))
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        with open(os.path.join(root, 'posted.bin'), 'wb') as f:
            f.write(body)
        with open(os.path.join(root, 'posted.type'), 'w') as f:
            f.write(self.headers.get('Content-Type', ''))
        self.send_response(200)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'ok')
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// The extension library has to lie beside the test executable; initTestCase() stops the run when
// it does not.
QString libraryFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libfctestext.so");
}

// Counts line ends, so a last line without one is not included. A file that cannot be opened gives
// 0, the same as an empty one; the callers use this on marker files that gain a line per library
// start or end.
int lineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

} // namespace

// The last log record whose text starts with the prefix; empty when none.
QString lastRecord(const QList<LogMessage> &records, const QString &prefix)
{
    // The index is signed on purpose: on an empty list it starts at -1 and the loop ends before it
    // reads a record.
    for (qsizetype k = records.size() - 1; k >= 0; --k)
        if (records.at(k).text.startsWith(prefix))
            return records.at(k).text;
    return QString();
}

// Drives the client from the runtime's side. init() opens a fresh listener, a test connects to it
// through remote(), sends calls and compares the reply bytes exactly, spaces included. cleanup()
// then waits until the client's front ends are gone, so that one test's connections do not show up
// in the next. The two runJavaScript tests and widgetPaths() use an App instead and work on its
// session and nodes directly. Environment, clipboard and loaded libraries belong to the process
// and outlive a single test.
class TestFrontCalls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises these four slots by name: the first pair runs once around the whole
    // program, init() and cleanup() run around each test and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot of the same name and is not run
    // as a test itself. Declaration order is execution order.
    void routing_data();
    void routing();
    void oneAnswerPerCall();
    void kbmapUpToRuntime22();
    void extensionCallbacks_data();
    void extensionCallbacks();
    void variablesAndQStrings();
    void initializeOnceAndMdclose();
    void longStringsStopAtTheLimit();
    void pathLikeModulesNeverLoad_data();
    void pathLikeModulesNeverLoad();
    void standardCounts_data();
    void standardCounts();
    void clipboard();
    void execute();
    void shellexecStartsWithArguments();
    void setenvIsSeenByChildren();
    void isrunningOverTwoConnections();
    void feinfo_data();
    void feinfo();
    void fileDialogs();
    void idleActionWaitsForTheFileDialog();
    void viewGoneUnderDialog();
    void callInsideDialogLoop();
    void transfers();
    void windowFunctions();
    void restoresizeKeepsTheNewerAnimation();
    void hardcopyPrintsOnePage();
    void runJavaScriptWithoutWebView();
    void runJavaScriptInTheWebView();
    void widgetPaths();

private:
    // The default version belongs to a runtime that is refused _kbmap; kbmapUpToRuntime22() passes
    // an older one to get it. Tests that hold several connections at once give each its own
    // procId, and isrunning depends on the part before the colon.
    std::unique_ptr<Remote> remote(const QString &procId = QStringLiteral("fc:1"),
                                   const QByteArray &name = "Orders",
                                   const QString &version = QStringLiteral("3.20.05"));

    // Declared before the listener, so that implicit destruction follows the order of cleanup() as
    // well: the listener goes first and the host last.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    QTemporaryDir m_dir;
};

void TestFrontCalls::initTestCase()
{
    CFEAui::install();
    // Loopback connections and HTTP transfers have to go direct; a proxy could not reach the
    // listener or the small web server of this machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // A failure in initTestCase() makes Qt Test skip the test functions, so a missing library is
    // reported once, with its path, instead of as many wrong replies.
    QVERIFY2(QFile::exists(libraryFile()), qPrintable(libraryFile()));
}

// As the Monitor does at the client's end.
void TestFrontCalls::cleanupTestCase()
{
    // The names are copied first because unloading changes the set of loaded libraries while the
    // loop walks over it.
    const QStringList libraries = DLL::loadedLibraries();
    for (const QString &library : libraries)
        DLL::unloadLibrary(library);
}

// Port 0 asks the system for a free port, which serverPort() reports only after listen() has
// succeeded. That is why the host gets its port last.
void TestFrontCalls::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
}

// Takes down what a test used, in an order that matters: first the callbacks, then the source of
// new connections, then the front ends, and the host they were given at the end.
void TestFrontCalls::cleanup()
{
    // The test function has returned by now and the answerers may hold references to its local
    // variables. They are dropped before the wait below runs the event loop again.
    DialogRunner::setFileAnswerer({});
    DialogRunner::setPrintAnswerer({});
    m_listener.reset();
    // Front ends close through the event loop after the test's Remote objects are gone. The host
    // stays alive until the list is empty, and activeconnectionscount in a later test relies on it
    // being empty too.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    m_host.reset();
    // The count is shared by the whole process. One left over here would upset fileDialogs(),
    // which expects exactly 1 while a dialog is open.
    QCOMPARE(Standard::modalDialogCount(), 0);
}

// Needs the listener that init() opened. The callers check ready() on the result before they send
// anything.
std::unique_ptr<Remote> TestFrontCalls::remote(const QString &procId, const QByteArray &name,
                                               const QString &version)
{
    auto app = std::make_unique<Remote>(m_listener->serverPort(), procId, name, version);
    return app;
}

// Each row is one order and the reply it must get; an empty reply asks routing() for a looser
// comparison. In these rows -2 means that no module or library was found under the name, -1 that
// the module lacks the function, and -3 that the number of parameters does not fit.
void TestFrontCalls::routing_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QByteArray>("expected");

    // Written as the runtime writes it.
    QTest::newRow("standard feinfo fename")
        << QByteArray("om 2 {{an 0 FunctionCall 20 {{moduleName \"standard\"}{name \"FeInfo\"}"
                      "{paramCount \"1\"}{returnCount \"1\"}} {{FunctionCallParameter 21 "
                      "{{dataType \"STRING\"}{value \"fename\"}} {}}}}}\n")
        << QByteArray("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 0 {{dataType "
                      "\"STRING\"}{isNull \"0\"}{value \"Ostrand Desktop Client\"}}{}}}}");
    // The two numbers are the ones seen in the hand-written row above: 2 follows "om" and 20 is
    // the id of the FunctionCall node.
    const auto row = [](const char *name, const Call &call, const QByteArray &expected) {
        QTest::newRow(name) << callOrder(2, 20, call) << expected;
    };
    // Module names are compared with their case, unlike function names. "Standard" is therefore
    // looked up as a library, and none of that name exists.
    row("capital Standard is a library", {"Standard", "feinfo", {str("fename")}}, statusReply(-2));
    row("wci without isSystem is a library", {"wci", "childcount", {}}, statusReply(-2));
    // The last member marks a system call. It shuts "standard" out, while "wci" is found only with
    // it, as the rows before and after show.
    row("standard as system call is a library",
        {"standard", "feinfo", {str("fename")}, 1, -1, true}, statusReply(-2));
    // A reply of -3 also proves the routing: the call must have reached the module for its
    // parameters to be counted, otherwise it would be -2.
    row("wci system call counts its parameters", {"wci", "ChildCount", {}, 1, -1, true},
        statusReply(-3));
    row("monitor lacks the function", {"monitor", "nosuch", {}}, statusReply(-1));
    row("debugger", {"debugger", "x", {}}, statusReply(-1));
    row("formedit", {"formedit", "x", {}}, statusReply(-1));
    row("webcomponent counts its parameters", {"webcomponent", "call", {}}, statusReply(-3));
    row("localStorage counts its parameters", {"localStorage", "getitem", {}}, statusReply(-3));
    row("qa", {"qa", "anything", {}}, statusReply(-1));
    row("standard unknown function", {"standard", "nosuch", {}}, statusReply(-1));
    row("_kbmap from a 3.20 runtime", {"standard", "_kbmap", {str("a"), str("b")}},
        statusReply(-1));
    // fename is a parameter of feinfo and not a function, so the name stays unknown after
    // lower-casing too.
    row("function names are lower-cased", {"standard", "FENAME", {}}, statusReply(-1));
    // The text returned depends on what the clipboard holds at that moment, so no fixed reply can
    // be given. The extra parameter does no harm because cbget ignores its parameters.
    row("CBGET runs cbget", {"standard", "CBGET", {str("x")}}, QByteArray());
    // The order announces one parameter but carries none; it is answered -3 instead of being run
    // with a parameter missing.
    row("fewer children than paramCount", {"standard", "feinfo", {}, 1, 1}, statusReply(-3));
    row("library lacks the function", {"fctestext", "noSuchExport", {}}, statusReply(-1));
    // No return values are asked for, so the list of records is empty. The same function and
    // parameter give "p" back when one return is requested, as the row "an untouched parameter
    // returns" shows.
    row("library call without returns", {"fctestext", "nothing", {str("p")}, 0},
        "{FunctionCallEvent 0 {{result \"0\"}}{ }}");
    row("unknown library", {"no_such_fc_library", "f", {}}, statusReply(-2));
    row("empty module name", {"", "f", {}}, statusReply(-2));
}

void TestFrontCalls::routing()
{
    QFETCH(QByteArray, order);
    QFETCH(QByteArray, expected);
    auto app = remote();
    QVERIFY(app->ready());
    // The order goes out through the peer as raw bytes, so the hand-written row reaches the client
    // exactly as it stands.
    app->peer->send(order);
    const QByteArray answer = app->nextAnswer();
    // An empty expectation marks the clipboard row: result 0 and a STRING record at position 1 are
    // required, the value itself is left open.
    if (expected.isEmpty())
        QVERIFY2(answer.startsWith("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 "
                                   "{{dataType \"STRING\"}"),
                 answer.constData());
    else
        QCOMPARE(answer, expected);
}

// A call that is still open when the next comes gets -4 at once; its module's
// late reply is dropped, never sent for the newer call.
void TestFrontCalls::oneAnswerPerCall()
{
    auto app = remote();
    QVERIFY(app->ready());
    QTemporaryDir dir;
    // The shell command loops until this file exists. The test thus decides when the first call
    // ends and does not depend on a fixed delay.
    const QString release = dir.filePath(QStringLiteral("release"));
    // Waits until the test lets it end.
    const int waiting = app->send(
        {"standard",
         "execute",
         {str(QStringLiteral("/bin/sh -c \"while [ ! -e %1 ]; do sleep 0.05; done; exit 0\"")
                  .arg(release)),
          str("1")}});
    // The second order may be sent only once the first call is really in progress; otherwise there
    // would be no open call for it to replace.
    QTRY_VERIFY(app->fe->auiConnection()->isBusy());
    app->send({"standard", "feinfo", {str("ostype")}});
    // Replies that carry an error message have blanks after their braces, which the other replies
    // lack. The comparison is exact, so the texts must keep this difference.
    QCOMPARE(app->nextAnswer(),
             QByteArray("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"Front call "
                        "execute replaced by a newer one before it answered\"} } }"));
    app->remove(waiting);
    QCOMPARE(app->nextAnswer(), stringReply("WINDOWS"));
    // The number of records is taken before the command is released, so the wait further down
    // cannot miss the record written when the late reply is dropped.
    const qsizetype records = m_host->records.size();
    // Opening for writing creates the file and the temporary closes it at once. It stays empty,
    // which is enough because the shell loop tests only for existence.
    QFile(release).open(QIODevice::WriteOnly);
    QTRY_VERIFY_WITH_TIMEOUT(m_host->records.size() > records, 10000);
    QVERIFY(m_host->records.last().text.contains(QLatin1String("reply dropped")));
    // Nothing more went to the runtime.
    QCOMPARE(app->standard("feinfo", {str("devicemodel")}), stringReply("desktop"));
    // Dropping the late reply must not leave the connection marked busy.
    QVERIFY(!app->fe->auiConnection()->isBusy());
}

// An older runtime may call _kbmap, which routing() shows refused with -1 for a 3.20 one. The
// second parameter becomes the view's keyboard map, and the reply has result 0 without a record.
void TestFrontCalls::kbmapUpToRuntime22()
{
    auto app = remote(QStringLiteral("fc:1"), "Orders", QStringLiteral("2.20.01"));
    QVERIFY(app->ready());
    QCOMPARE(app->standard("_kbmap", {str("a"), str("map")}),
             QByteArray("{FunctionCallEvent 0 {{result \"0\"}}{ }}"));
    QCOMPARE(app->view()->keyboardMap(), QStringLiteral("map"));
    QCOMPARE(app->standard("_kbmap", {str("a"), str("b"), str("c")}), statusReply(-3));
    // This name has to be written in lower case even for the old runtime, although CBGET and CbGet
    // are accepted for cbget.
    QCOMPARE(app->standard("_KBMAP", {str("a"), str("b")}), statusReply(-1));
}

// The expected text is the result code, a colon and the return records, for example "-3:" followed
// by the record of the value 7. A paramCount of -1 is used where the row has no count of its own
// to announce.
void TestFrontCalls::extensionCallbacks_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<int>("returnCount");
    QTest::addColumn<int>("paramCount");
    QTest::addColumn<QByteArray>("returns"); // result code, then the records

    // s and i build one return record each, for a STRING and an INTEGER. A null value has isNull 1
    // and is written with an empty value.
    const auto s = [](int position, const QByteArray &value, bool isNull = false) {
        return "{FunctionCallReturn " + QByteArray::number(position) +
               " {{dataType \"STRING\"}{isNull \"" + (isNull ? "1" : "0") + "\"}{value \"" + value +
               "\"}}{}}";
    };
    const auto i = [](int position, const QByteArray &value, bool isNull = false) {
        return "{FunctionCallReturn " + QByteArray::number(position) +
               " {{dataType \"INTEGER\"}{isNull \"" + (isNull ? "1" : "0") + "\"}{value \"" +
               value + "\"}}{}}";
    };
    // The library lists what it pops: abc was pushed last and comes out first, then 5. The digit
    // before the colon is 1 in the rows with a string on top and 0 in those with an integer on
    // top.
    QTest::newRow("stack order: last parameter on top")
        << QByteArray("stackOrder") << QList<Param>{num(5), str("abc")} << 1 << -1
        << "0:" + s(1, "1:sabc,i5,");
    QTest::newRow("null integer arrives as 0, not null")
        << QByteArray("stackOrder") << QList<Param>{Param{"INTEGER", QString(), true}} << 1 << -1
        << "0:" + s(1, "0:i0,");
    // The N stands where the text would be, so a null string can be told from an empty one inside
    // the library.
    QTest::newRow("null string keeps its null flag")
        << QByteArray("stackOrder") << QList<Param>{Param{"STRING", QString(), true}} << 1 << -1
        << "0:" + s(1, "1:sN,");
    // Types the interface does not know are not pushed; lower case is not
    // the STRING type either.
    QTest::newRow("a DATE, a DECIMAL and a lower-case string are not pushed")
        << QByteArray("stackOrder")
        << QList<Param>{str("a"), Param{"DATE", "2024-01-02"}, Param{"DECIMAL", "1.5"},
                        Param{"string", "x"}, Param{"SMALLINT", "3"}}
        << 1 << -1 << "0:" + s(1, "0:i3,sa,");
    // The values nearest the top are returned in the order they were pushed: 2 gets position 1,
    // and 3, the topmost, gets position 2. The deeper value is left out.
    QTest::newRow("two of three pushed values return")
        << QByteArray("pushThree") << QList<Param>{} << 2 << -1 << "0:" + i(1, "2") + i(2, "3");
    QTest::newRow("an untouched parameter returns")
        << QByteArray("nothing") << QList<Param>{str("p")} << 1 << -1 << "0:" + s(1, "p");
    // Positions are filled from the last one down. With one value for three requested returns it
    // takes position 3, and 1 and 2 get no record at all.
    QTest::newRow("missing positions have no record")
        << QByteArray("nothing") << QList<Param>{str("p")} << 3 << -1 << "0:" + s(3, "p");
    // A failed call still delivers what the library left on the stack, here the 7, so the reply
    // has both the error code and a record.
    QTest::newRow("a negative return gives -3 with its returns")
        << QByteArray("failing") << QList<Param>{} << 1 << -1 << "-3:" + i(1, "7");
    QTest::newRow("nulls") << QByteArray("nulls") << QList<Param>{} << 3 << -1
                           << "0:" + i(1, "", true) + s(2, "", true) + s(3, "", true);
    QTest::newRow("Local8Bit -1 and 3") << QByteArray("local8") << QList<Param>{} << 3 << -1
                                        << "0:" + i(1, "3") + i(2, "3") + s(3, "abc");
    QTest::newRow("UTF-16 maxLength")
        << QByteArray("utf16") << QList<Param>{} << 2 << -1 << "0:" + s(1, "he") + s(2, "hello");
    // One parameter is sent but 4 are announced, and the library is told 4. The counts come from
    // the order, not from the number of values on the stack.
    QTest::newRow("counts as the runtime sent them")
        << QByteArray("counts") << QList<Param>{str("x")} << 2 << 4 << "0:" + i(1, "4") + i(2, "2");
    // Quotes and braces delimit the protocol's records, so a backslash goes before each of them
    // inside a value: a"{b} is sent as a\"\{b\}.
    QTest::newRow("returned text is escaped")
        << QByteArray("nothing") << QList<Param>{str("a\"{b}")} << 1 << -1
        << "0:" + s(1, "a\\\"\\{b\\}");
}

void TestFrontCalls::extensionCallbacks()
{
    QFETCH(QByteArray, function);
    QFETCH(QList<Param>, params);
    QFETCH(int, returnCount);
    QFETCH(int, paramCount);
    QFETCH(QByteArray, returns);
    auto app = remote();
    QVERIFY(app->ready());
    // Splits at the first colon. The result code has none, while a value may: "0:" followed by a
    // record with "1:sabc,i5," must keep the later colon.
    const qsizetype colon = returns.indexOf(':');
    const QByteArray expected = "{FunctionCallEvent 0 {{result \"" + returns.left(colon) +
                                "\"}}{ " + returns.mid(colon + 1) + "}}";
    QCOMPARE(app->call({"fctestext", function, params, returnCount, paramCount}), expected);
}

void TestFrontCalls::variablesAndQStrings()
{
    auto app = remote();
    QVERIFY(app->ready());
    const auto reply = [](const QByteArray &records) {
        return "{FunctionCallEvent 0 {{result \"0\"}}{ " + records + "}}";
    };
    QCOMPARE(app->call({"fctestext", "setVar", {str("colour"), str("blue")}, 0}), reply(""));
    QCOMPARE(app->call({"fctestext", "getVar", {str("colour")}}),
             reply("{FunctionCallReturn 1 {{dataType \"STRING\"}{isNull \"0\"}{value "
                   "\"blue\"}}{}}"));
    // Asking for a name that was not stored is not an error: the result stays 0 and the text
    // "unchanged" comes back.
    QCOMPARE(app->call({"fctestext", "getVar", {str("never stored")}}),
             reply("{FunctionCallReturn 1 {{dataType \"STRING\"}{isNull \"0\"}{value "
                   "\"unchanged\"}}{}}"));
    // The variables are process-wide: another connection reads them.
    auto other = remote(QStringLiteral("fc:2"));
    QVERIFY(other->ready());
    QCOMPARE(other->call({"fctestext", "getVar", {str("colour")}}),
             reply("{FunctionCallReturn 1 {{dataType \"STRING\"}{isNull \"0\"}{value "
                   "\"blue\"}}{}}"));
    // Three returns from one parameter cover a changed text, an integer and a null string in the
    // same reply.
    QCOMPARE(app->call({"fctestext", "qstrings", {str("top")}, 3}),
             reply("{FunctionCallReturn 1 {{dataType \"STRING\"}{isNull \"0\"}{value "
                   "\"top!\"}}{}}{FunctionCallReturn 2 {{dataType \"INTEGER\"}{isNull "
                   "\"0\"}{value \"1\"}}{}}{FunctionCallReturn 3 {{dataType \"STRING\"}{isNull "
                   "\"1\"}{value \"\"}}{}}"));
}

void TestFrontCalls::initializeOnceAndMdclose()
{
    QTemporaryDir dir;
    const QString init = dir.filePath(QStringLiteral("init"));
    const QString final = dir.filePath(QStringLiteral("final"));
    // An earlier test may have loaded the library already. Unloading it makes the next call load
    // and initialise it again, this time with the markers set. It comes before qputenv so that
    // this unloading cannot add a line to the final marker, where exactly one is expected.
    DLL::unloadLibrary(QStringLiteral("fctestext"));
    qputenv("FCTEST_INIT_MARKER", init.toLocal8Bit());
    qputenv("FCTEST_FINAL_MARKER", final.toLocal8Bit());
    auto first = remote(QStringLiteral("fc:1"));
    auto second = remote(QStringLiteral("fc:2"));
    QVERIFY(first->ready() && second->ready());
    const QByteArray empty = "{FunctionCallEvent 0 {{result \"0\"}}{ }}";
    QCOMPARE(first->call({"fctestext", "nothing", {}, 0}), empty);
    QCOMPARE(second->call({"fctestext", "nothing", {}, 0}), empty);
    // Two connections have called the library by now, yet it has been initialised once: the loaded
    // library is shared by the process.
    QCOMPARE(lineCount(init), 1);
    QVERIFY(DLL::loadedLibraries().contains(QStringLiteral("fctestext")));
    // mdclose gives 0 when it unloads the library and -1 when the library is no longer loaded, as
    // the second call shows. The final marker must have its line right after the first call.
    QCOMPARE(first->standard("mdclose", {str("fctestext")}), intReply(0, 0));
    QCOMPARE(lineCount(final), 1);
    QCOMPARE(first->standard("mdclose", {str("fctestext")}), intReply(-1, 0));
    // The environment belongs to the process, so the markers are removed before later tests load
    // the library again.
    qunsetenv("FCTEST_INIT_MARKER");
    qunsetenv("FCTEST_FINAL_MARKER");
}

// Texts longer than the callbacks' 16-bit lengths stop at the limit, on a
// character boundary, inside buffers of the documented size.
void TestFrontCalls::longStringsStopAtTheLimit()
{
    auto app = remote();
    QVERIFY(app->ready());
    // 100000 characters take 200000 bytes in UTF-8, far beyond a 16-bit length. The wide text
    // below has 100000 UTF-16 units in 50000 pairs, so it is too long in either encoding.
    const QString narrow(100000, QChar(0xe9)); // two bytes each in UTF-8
    QString wide;
    for (int k = 0; k < 50000; ++k)
        wide += QString::fromUcs4(U"\U0001F600"); // a surrogate pair each
    const QByteArray answer = app->call({"fctestext", "bigPop", {str(narrow), str(wide)}, 4});
    // The largest signed 16-bit value is 32767. 16383 characters of two bytes make 32766 bytes and
    // a further one would need 32768, so the text stops one short of the limit and not in the
    // middle of a character. Surrogate pairs behave alike in UTF-16: 16383 pairs are 32766 units.
    const QByteArray expected =
        "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 {{dataType "
        "\"STRING\"}{isNull \"0\"}{value \"" +
        QString(16383, QChar(0xe9)).toUtf8() +
        "\"}}{}}{FunctionCallReturn 2 {{dataType \"INTEGER\"}{isNull \"0\"}{value "
        "\"32766\"}}{}}{FunctionCallReturn 3 {{dataType \"INTEGER\"}{isNull \"0\"}{value "
        "\"32766\"}}{}}{FunctionCallReturn 4 {{dataType \"INTEGER\"}{isNull \"0\"}{value "
        "\"1\"}}{}}}}";
    QCOMPARE(answer, expected);

    // The first return is the program's folder, which differs from build to build and is therefore
    // put into the expected reply at run time.
    const QByteArray path = QCoreApplication::applicationDirPath().toUtf8();
    QCOMPARE(app->call({"fctestext", "frontEnd", {}, 3}),
             "{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 {{dataType "
             "\"STRING\"}{isNull \"0\"}{value \"" +
                 path +
                 "\"}}{}}{FunctionCallReturn 2 {{dataType \"INTEGER\"}{isNull \"0\"}{value "
                 "\"100\"}}{}}{FunctionCallReturn 3 {{dataType \"INTEGER\"}{isNull "
                 "\"0\"}{value \"0\"}}{}}}}");
}

// Module names that look like paths, with the place where a loadable library is put for them. An
// empty place means beside the program; %1 becomes the temporary folder of the test.
void TestFrontCalls::pathLikeModulesNeverLoad_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("copy"); // where a marker library lies, relative to the folder
    // The test runs in the folder "sub", so ../x with the usual prefix and suffix leads to libx.so
    // in the folder above it.
    QTest::newRow("relative") << "../x"
                              << "libx.so";
    QTest::newRow("absolute") << "%1/abs/libx"
                              << "abs/libx.so";
    QTest::newRow("drive") << "C:\\x"
                           << "";
}

// Puts a real library where a loader could find it by the given name. A reply of -2 then shows
// that the name was refused and not merely that nothing was there.
void TestFrontCalls::pathLikeModulesNeverLoad()
{
    QFETCH(QString, module);
    QFETCH(QString, copy);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("abs")));
    const QString init = dir.filePath(QStringLiteral("init"));
    qputenv("FCTEST_INIT_MARKER", init.toLocal8Bit());
    // A loader may add "lib" in front of the name or use it as it is, so both forms are laid out:
    // libx.so and liblibx.so, or the two names with the drive letter.
    QStringList copies;
    if (!copy.isEmpty()) {
        copies << dir.filePath(copy)
               << dir.filePath(copy).replace(QLatin1String("libx"), QLatin1String("liblibx"));
    } else {
        // Where the loader would look first, beside the program.
        copies << QCoreApplication::applicationDirPath() + QStringLiteral("/libC:\\x.so")
               << QCoreApplication::applicationDirPath() + QStringLiteral("/C:\\x.so");
    }
    // Each copy has to succeed, or the call would fail for lack of a file and the test would prove
    // nothing.
    for (const QString &target : std::as_const(copies))
        QVERIFY(QFile::copy(libraryFile(), target));
    // The relative name is resolved against the working directory, which is a setting of the whole
    // process; the old one is kept to go back to.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.filePath(QStringLiteral("sub")));
    auto app = remote();
    QVERIFY(app->ready());
    // The folder is filled in only where the name has a place for it, because QString::arg() warns
    // about a text without a marker.
    const QByteArray name =
        module.contains(QLatin1String("%1")) ? module.arg(dir.path()).toUtf8() : module.toUtf8();
    const QByteArray answer = app->call({name, "nothing", {}, 0});
    // The directory, the copies beside the program and the marker variable are put back before the
    // reply is compared, because a failing QCOMPARE leaves the function at once.
    QDir::setCurrent(previous);
    for (const QString &target : std::as_const(copies))
        QFile::remove(target);
    qunsetenv("FCTEST_INIT_MARKER");
    QCOMPARE(answer, statusReply(-2));
    // The missing marker is the stronger proof: no initialisation code of a copied library has
    // run, whatever the reply said.
    QVERIFY(!QFile::exists(init));
}

// Lists parameter counts that a function must refuse with -3, for some functions one too low and
// one too high. A count may stand here only as long as the function rejects it; otherwise the call
// would really run with the texts p0, p1 and so on.
void TestFrontCalls::standardCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");

    const struct
    {
        const char *name;
        int wrong;
    } wrongCounts[] = {
        {"execute", 1},
        {"execute", 4},
        {"shellexec", 0},
        {"shellexec", 3},
        {"launchurl", 3},
        {"playsound", 0},
        {"openfile", 3},
        {"openfiles", 5},
        {"savefile", 2},
        {"opendir", 1},
        {"feinfo", 0},
        {"getenv", 2},
        {"cbset", 0},
        {"cbadd", 2},
        {"mdclose", 0},
        {"trl_report_start", 1},
        {"trl_report_printpage", 0},
        {"trl_report_finish", 1},
        {"setenv", 1},
        {"getwindowid", 0},
        {"hardcopy", 2},
        {"setreportfont", 2},
        {"setreportprinter", 0},
        {"storesize", 1},
        {"restoresize", 2},
        {"setwebcomponentpath", 0},
        {"isrunning", 2},
        {"trl_putfile", 1},
        {"trl_getfile", 3},
    };
    for (const auto &entry : wrongCounts)
        QTest::addRow("%s %d", entry.name, entry.wrong)
            << QByteArray(entry.name) << entry.wrong << -3;
    // These take any number and ignore it.
    for (const char *name : {"cbclear", "cbpaste", "cbget", "clearimagecache", "clearfilecache",
                             "activeconnectionscount"})
        QTest::addRow("%s 5", name) << QByteArray(name) << 5 << 0;
}

void TestFrontCalls::standardCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(int, count);
    QFETCH(int, result);
    auto app = remote();
    QVERIFY(app->ready());
    QList<Param> params;
    // The contents do not matter, only their number: a count of 3 gives p0, p1 and p2.
    for (int k = 0; k < count; ++k)
        params << str(QStringLiteral("p%1").arg(k));
    const QByteArray answer = app->standard(function, params);
    if (result == -3)
        QCOMPARE(answer, statusReply(-3));
    else
        QVERIFY2(answer.startsWith("{FunctionCallEvent 0 {{result \"0\"}}"), answer.constData());
    // hasFunction() is asked with the name in lower case, as the table writes it; clipboard()
    // shows that it does not find capitals.
    QVERIFY(app->fe->dispatcher()->standard.hasFunction(QString::fromLatin1(function)));
}

// The clipboard belongs to the whole process, so the test clears it first and builds each
// expectation on the call before. The second argument of intReply() and stringReply() is the
// position in the return record; it is 0 for some functions and 1 for others, and a wrong one
// fails the comparison.
void TestFrontCalls::clipboard()
{
    auto app = remote();
    QVERIFY(app->ready());
    QCOMPARE(app->standard("cbclear"), intReply(1, 0));
    QCOMPARE(app->standard("cbget"), stringReply("", 1));
    QCOMPARE(app->standard("cbadd", {str("abc")}), intReply(1, 1));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    QCOMPARE(app->standard("cbadd", {str("d\"e")}), intReply(1, 1));
    // cbadd appends, so the clipboard holds abcd"e now. The reply has a backslash before the
    // quote, the clipboard does not.
    QCOMPARE(app->standard("CbGet"), stringReply("abcd\\\"e", 1));
    QCOMPARE(app->standard("cbset", {str("new")}), intReply(1, 0));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("new"));
    // The lookup takes the name as it is given. Lower-casing happens on the way from the order to
    // this table, which is why the call CbGet above still worked.
    QVERIFY(!app->fe->dispatcher()->standard.hasFunction(QStringLiteral("CBGET")));
    QCOMPARE(app->standard("clearimagecache"), intReply(1, 1));
    // Exactly one connection is open here, which holds because cleanup() waits for those of
    // earlier tests to end.
    QCOMPARE(app->standard("activeconnectionscount"), intReply(1, 0));
}

// The reply is 1 for a command that started and, when waited for, ended with exit code 0;
// otherwise it is 0. A null command is also answered 0, but at position 0 instead of 1.
void TestFrontCalls::execute()
{
    auto app = remote();
    QVERIFY(app->ready());
    QTemporaryDir dir;
    const auto run = [&](const QString &command, const QByteArray &wait) {
        return app->standard("execute", {str(command), str(QString::fromLatin1(wait))});
    };
    QCOMPARE(run(QStringLiteral("/bin/sh -c \"exit 0\""), "1"), intReply(1, 1));
    QCOMPARE(run(QStringLiteral("/bin/sh -c \"exit 3\""), "1"), intReply(0, 1));
    // The record shows the command after it was split into program and arguments, so the quotes
    // around "exit 3" are gone. The error text between code and status is left open.
    const QString record = lastRecord(m_host->records, QStringLiteral("Frontcall execute"));
    QVERIFY2(record.startsWith(QLatin1String(
                 "Frontcall execute - Command '/bin/sh -c exit 3' failed - Code 3 - Error ")),
             qPrintable(record));
    QVERIFY(record.endsWith(QLatin1String(" - Status NormalExit")));
    // Any flag but "0" waits for the end.
    QCOMPARE(run(QStringLiteral("/bin/sh -c \"exit 3\""), "yes"), intReply(0, 1));
    // "0" answers once started.
    QCOMPARE(run(QStringLiteral("/bin/sh -c \"exit 3\""), "0"), intReply(1, 1));
    // A program that cannot be started gives 0 as well, the same value as one that ended with an
    // exit code other than 0.
    QCOMPARE(run(QStringLiteral("/no/such/program"), "1"), intReply(0, 1));
    QCOMPARE(app->standard("execute", {Param{"STRING", QString(), true}, str("1")}),
             intReply(0, 0));
    // %name% after the program is expanded from the environment.
    const QString script = dir.filePath(QStringLiteral("home.sh"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The exit status is that of the comparisons, so a reply of 1 means both held: %HOME% was
    // replaced by the variable's value and the unknown name was passed on with its percent signs.
    file.write("[ \"$1\" = \"$HOME\" ] && [ \"$2\" = \"%NO_SUCH_FC_VARIABLE%\" ]\n");
    file.close();
    QCOMPARE(run(QStringLiteral("/bin/sh %1 %HOME% %NO_SUCH_FC_VARIABLE%").arg(script), "1"),
             intReply(1, 1));
    // A program path with two blanks in a row is only found by the second
    // start, which is given the expanded line too.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("with  space")));
    const QString spaced = dir.filePath(QStringLiteral("with  space/home.sh"));
    QFile spacedFile(spaced);
    QVERIFY(spacedFile.open(QIODevice::WriteOnly));
    // This script is started directly and not through /bin/sh, so it needs the interpreter line
    // and the execute permission set below.
    spacedFile.write("#!/bin/sh\n[ \"$1\" = \"$HOME\" ]\n");
    spacedFile.close();
    QVERIFY(spacedFile.setPermissions(spacedFile.permissions() | QFile::ExeOwner));
    QCOMPARE(run(spaced + QStringLiteral(" %HOME%"), "1"), intReply(1, 1));
    // No shell: the rest is an argument list of "true".
    const QString pwned = dir.filePath(QStringLiteral("PWNED"));
    QCOMPARE(run(QStringLiteral("true ; touch %1").arg(pwned), "1"), intReply(1, 1));
    QCOMPARE(run(QStringLiteral("true && touch %1 | touch %1").arg(pwned), "1"), intReply(1, 1));
    // The reply is 1 whether or not a shell was involved, so the missing file is what shows that ;
    // and && and | were plain arguments.
    QVERIFY(!QFile::exists(pwned));
}

void TestFrontCalls::shellexecStartsWithArguments()
{
    auto app = remote();
    QVERIFY(app->ready());
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("with space")));
    const QString script = dir.filePath(QStringLiteral("with space/args.sh"));
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes one argument per line, so the file shows where the command line was split.
    file.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + out.toUtf8() + "\"\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    // The quotes keep the path with its blank together as the program. The semicolon stands alone
    // between blanks and arrives as an argument of its own.
    QCOMPARE(app->standard("shellexec", {str(QStringLiteral("\"%1\" one ; two").arg(script))}),
             intReply(1, 0));
    // The reply only says that the program was started, so its output has to be awaited. The shell
    // creates the file empty before the first echo, hence the test for its size.
    QTRY_VERIFY(QFile::exists(out) && QFileInfo(out).size() > 0);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), QByteArray("one\n;\ntwo\n"));

    // The logged text uses Windows error code 2 and its wording although the client runs a shell
    // script here; the record is compared as a whole.
    QCOMPARE(app->standard("shellexec", {str(dir.filePath(QStringLiteral("missing")))}),
             intReply(0, 0));
    QCOMPARE(lastRecord(m_host->records, QStringLiteral("Frontcall shellexec")),
             QStringLiteral("Frontcall shellexec - Command '%1' failed - Code 2: The system "
                            "cannot find the file specified.")
                 .arg(dir.filePath(QStringLiteral("missing"))));
    // The second parameter names an action other than plain opening. Nothing is associated with
    // "print" for this script, so the reply is 0 and the record gives code 31.
    QCOMPARE(app->standard("shellexec", {str(QStringLiteral("\"%1\"").arg(script)), str("print")}),
             intReply(0, 0));
    QVERIFY(lastRecord(m_host->records, QStringLiteral("Frontcall shellexec"))
                .contains(QLatin1String("failed - Code 31: No application is associated")));
}

void TestFrontCalls::setenvIsSeenByChildren()
{
    auto app = remote();
    QVERIFY(app->ready());
    // setenv answers 0 when the variable was set and 1 when it was not, the reverse of execute and
    // most of the clipboard calls.
    QCOMPARE(app->standard("setenv", {str("MOX_FC_CHILD"), str("v1")}), intReply(0, 0));
    // A waiting execute returns 1 only if the shell finds v1 in the variable, so the child must
    // have inherited the client's changed environment. The escaped quotes belong to the test
    // command inside the quoted -c argument.
    QCOMPARE(app->standard(
                 "execute",
                 {str(QStringLiteral("/bin/sh -c \"test \\\"$MOX_FC_CHILD\\\" = v1\"")), str("1")}),
             intReply(1, 1));
    // The variables of getenv were read at start-up.
    QCOMPARE(app->standard("getenv", {str("MOX_FC_CHILD")}), stringReply(""));
    QCOMPARE(app->standard("getenv", {str("HOME")}), stringReply(qgetenv("HOME")));
    // No fixed buffer.
    const QString longValue(10000, QLatin1Char('v'));
    QCOMPARE(app->standard("setenv", {str("MOX_FC_LONG"), str(longValue)}), intReply(0, 0));
    QCOMPARE(qgetenv("MOX_FC_LONG").size(), 10000);
    // Not changed: 1.
    QCOMPARE(app->standard("setenv", {str("A=B"), str("x")}), intReply(1, 0));
    QCOMPARE(app->standard("setenv", {str(""), str("x")}), intReply(1, 0));
}

void TestFrontCalls::isrunningOverTwoConnections()
{
    // The part of the id before the colon is the group: Orders and Stock share "grp", Zed is in
    // "else". isrunning looks for a name within the caller's own group only, so Orders does not
    // see Zed although it is connected, while Zed sees itself.
    auto orders = remote(QStringLiteral("grp:1"), "Orders");
    auto stock = remote(QStringLiteral("grp:2"), "Stock");
    auto other = remote(QStringLiteral("else:3"), "Zed");
    QVERIFY(orders->ready() && stock->ready() && other->ready());
    QCOMPARE(orders->standard("isrunning", {str("Stock")}), intReply(1, 0));
    QCOMPARE(orders->standard("isrunning", {str("Orders")}), intReply(1, 0));
    // Application names are compared with their case.
    QCOMPARE(orders->standard("isrunning", {str("stock")}), intReply(0, 0));
    QCOMPARE(orders->standard("isrunning", {str("Zed")}), intReply(0, 0));
    QCOMPARE(other->standard("isrunning", {str("Zed")}), intReply(1, 0));
    // The connection count does not look at groups: all three are counted.
    QCOMPARE(orders->standard("activeconnectionscount"), intReply(3, 0));
}

// Each row holds the parameters of one feinfo call and its full reply. Values that depend on the
// machine are read from the same screen or helper at run time, the others are fixed texts.
void TestFrontCalls::feinfo_data()
{
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("fename") << QList<Param>{str("fename")} << stringReply("Ostrand Desktop Client");
    QTest::newRow("FENAME") << QList<Param>{str("FENAME")} << stringReply("Ostrand Desktop Client");
    // fename accepts no further parameter, while screenresolution and ppi take a screen number.
    QTest::newRow("fename with two") << QList<Param>{str("fename"), str("1")} << statusReply(-3);
    QTest::newRow("ostype") << QList<Param>{str("ostype")} << stringReply("WINDOWS");
    QTest::newRow("devicemodel") << QList<Param>{str("devicemodel")} << stringReply("desktop");
    QTest::newRow("target") << QList<Param>{str("target")} << stringReply("w64v142");
    QTest::newRow("osversion") << QList<Param>{str("osversion")}
                               << stringReply(osVersionString().toUtf8());
    QTest::newRow("isActiveX") << QList<Param>{str("isActiveX")} << stringReply("0");
    QTest::newRow("ISACTIVEX") << QList<Param>{str("ISACTIVEX")} << stringReply("0");
    // This row and the one for ppi 3 expect a single screen, so the test has to run on a platform
    // that offers exactly one.
    QTest::newRow("numscreens") << QList<Param>{str("numscreens")} << stringReply("1");
    // The available area leaves out what panels or task bars reserve, so it can be smaller than
    // the screen itself.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QByteArray resolution =
        QByteArray::number(area.width()) + "x" + QByteArray::number(area.height());
    QTest::newRow("screenresolution")
        << QList<Param>{str("screenresolution")} << stringReply(resolution);
    QTest::newRow("screenresolution 0")
        << QList<Param>{str("screenresolution"), str("0")} << stringReply(resolution);
    QTest::newRow("screenresolution 1")
        << QList<Param>{str("screenresolution"), str("1")} << stringReply(resolution);
    // A screen number that does not exist is no error here; 0, 1 and 7 get the same resolution.
    // ppi is stricter and answers -4 with a message.
    QTest::newRow("screenresolution 7")
        << QList<Param>{str("screenresolution"), str("7")} << stringReply(resolution);
    // Screen numbers of ppi start at 1, so 0 is refused with its own text, different from that for
    // a number too high.
    QTest::newRow("ppi 0") << QList<Param>{str("ppi"), str("0")}
                           << QByteArray("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage "
                                         "\"Screen number (0) must be > 0\"} } }");
    QTest::newRow("ppi 3") << QList<Param>{str("ppi"), str("3")}
                           << QByteArray("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage "
                                         "\"No screen number 3, 1 screens detected\"} } }");
    // Six significant digits without trailing zeros: 96 is written "96" and 96.5 is written
    // "96.5".
    QTest::newRow("ppi") << QList<Param>{str("ppi")}
                         << stringReply(QByteArray::number(
                                QGuiApplication::primaryScreen()->logicalDotsPerInch(), 'g', 6));
    QTest::newRow("ip") << QList<Param>{str("ip")} << stringReply("127.0.0.1");
    // An unknown name gives a null string with result 0 and not an error, and the surplus
    // parameters are not counted against it.
    QTest::newRow("unknown") << QList<Param>{str("nosuch"), str("1"), str("2")}
                             << stringReply("", 0, true);
}

void TestFrontCalls::feinfo()
{
    QFETCH(QList<Param>, params);
    QFETCH(QByteArray, expected);
    auto app = remote();
    QVERIFY(app->ready());
    QCOMPARE(app->standard("feinfo", params), expected);
}

void TestFrontCalls::fileDialogs()
{
    auto app = remote();
    QVERIFY(app->ready());
    QList<DialogRunner::FileRequest> requests;
    QStringList answer;
    // The answerer takes the place of the user. It keeps each request for the checks below and
    // returns whatever "answer" holds at that moment, because both are captured by reference.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
        requests << request;
        // QCOMPARE leaves the enclosing function with a plain return, which a lambda that returns
        // a list does not allow. The inner lambda returns nothing, and a failure is still recorded
        // for the test.
        [&] {
            QCOMPARE(Standard::modalDialogCount(), 1);
        }();
        return answer;
    });
    const Param none{"STRING", QString(), true};

    // With no start folder and a null title, the dialog gets an empty directory and the default
    // caption. Name and patterns are joined to "Images (*.png *.jpg)".
    answer = {QStringLiteral("/data/a/b/file.txt")};
    QCOMPARE(app->standard("openfile", {str(""), str("Images"), str("*.png *.jpg"), none}),
             stringReply("/data/a/b/file.txt", 1));
    QCOMPARE(requests.last().kind, DialogRunner::FileKind::OpenFile);
    QCOMPARE(requests.last().filter, QStringLiteral("Images (*.png *.jpg)"));
    QCOMPARE(requests.last().title, QStringLiteral("Open..."));
    QCOMPARE(requests.last().directory, QString());
    QVERIFY(requests.last().parent);

    // An empty answer is a cancelled dialog, which savefile reports as a null string. Without a
    // path of its own the dialog starts in /data/a/b, the folder of the file chosen just before.
    answer = {};
    QCOMPARE(app->standard("savefile", {str(""), str("All"), str("*"), str("Keep")}),
             stringReply("", 1, true));
    QCOMPARE(requests.last().directory, QStringLiteral("/data/a/b"));
    QCOMPARE(requests.last().title, QStringLiteral("Keep"));

    // Cancelling openfiles gives the empty list "[]" and not a null. A path in the call takes
    // precedence over the remembered folder.
    QCOMPARE(app->standard("openfiles", {str("/x"), str("All"), str("*"), str("")}),
             stringReply("[]", 1));
    QCOMPARE(requests.last().directory, QStringLiteral("/x"));
    answer = {QStringLiteral("/m/one"), QStringLiteral("/m/t\"wo")};
    // The text is escaped twice: as a JSON list, where the quote in t"wo becomes \", and again for
    // the protocol, where the backslash and the quote each get a backslash, which makes \\\".
    QCOMPARE(app->standard("openfiles", {str(""), str("All"), str("*"), str("")}),
             stringReply("[\\\"/m/one\\\",\\\"/m/t\\\\\\\"wo\\\"]", 1));

    answer = {QStringLiteral("/c/a/b")};
    QCOMPARE(app->standard("opendir", {str(""), str("")}), stringReply("/c/a/b", 1));
    QCOMPARE(requests.last().kind, DialogRunner::FileKind::OpenDirectory);
    QCOMPARE(requests.last().title, QStringLiteral("Select Folder..."));
    // The parent of the chosen folder is remembered and not the folder itself: /c/a for /c/a/b.
    QCOMPARE(app->view()->lastDirectory(), QStringLiteral("/c/a"));
    QCOMPARE(Standard::modalDialogCount(), 0);
}

// An idle action's time comes while a front call's file dialog is open:
// nothing is queued for the runtime meanwhile, and once the call is done the
// countdown brings the action.
void TestFrontCalls::idleActionWaitsForTheFileDialog()
{
    auto app = remote();
    QVERIFY(app->ready());
    app->order("{an 1 Dialog 50 {{active \"1\"}} {{IdleAction 51 {{name \"idle\"}{timeout "
               "\"1\"}} {}}}}");
    // The order is handled through the event loop, so the node does not exist right after it was
    // sent.
    QVERIFY(waitUntil([&] { return bool(app->view()->nodeById(51)); }));
    auto *idle = dynamic_cast<NIdleAction *>(app->view()->nodeById(51).get());
    QVERIFY(idle);
    // Starts at -1 so that a countdown that was not seen to restart fails the comparison with 0
    // instead of passing by chance.
    qsizetype queuedMeanwhile = -1;
    // Runs while the front call is still open, and waitUntil() keeps events going, so the idle
    // time can really run out at this point. The size of the event queue is read here because the
    // queue may change once the call has been answered.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &) {
        // A firing starts the countdown again: it is seen old, then young.
        if (waitUntil([&] { return idle->countdownAge() > 500; }, 20000) &&
            waitUntil([&] { return idle->countdownAge() < 500; }, 20000))
            queuedMeanwhile = app->view()->controllerUI()->eventsOrder().size();
        return QStringList{QStringLiteral("/chosen")};
    });
    QCOMPARE(app->standard("openfile", {str(""), str("a"), str("*"), str("")}),
             stringReply("/chosen", 1));
    QCOMPARE(queuedMeanwhile, 0);
    // The event follows the dialog's answer, so the action was put off and not lost.
    QCOMPARE(app->nextAnswer(), QByteArray("{ActionEvent 0{{idRef \"51\"}}}"));
}

// The application ends while its dialog is open: nothing is answered and the
// dialog count comes down again.
void TestFrontCalls::viewGoneUnderDialog()
{
    auto app = remote();
    QVERIFY(app->ready());
    // A QPointer turns null when the view is destroyed, so it can be asked after the application
    // has gone.
    QPointer<View> view = app->view();
    // The dialog closes once the runtime's end has reached the client, which
    // holds it until the call is done.
    bool endArrived = false;
    // The answer is given only after the end has been queued behind the running call. The front
    // end is tested for null at each turn because it could go while events are processed.
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &) {
        app->peer->send("meta Stop\n");
        endArrived = waitUntil([&] { return app->fe && app->fe->queuedInputCount() > 0; }, 10000);
        return QStringList{QStringLiteral("/late")};
    });
    // send() is used without waiting for a reply, because none is to come for this call.
    app->send({"standard", "openfile", {str(""), str("a"), str("*"), str("")}});
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 10000);
    QVERIFY(endArrived);
    QTRY_COMPARE(Standard::modalDialogCount(), 0);
    QTRY_VERIFY(app->peer->state() == RuntimePeer::State::Finished);
    QCOMPARE(app->peer->received().size(), 1); // the handshake answer only
}

// A FunctionCall that arrives while a dialog's nested loop runs waits for the
// message in progress: the dialog answers first, then the new call.
void TestFrontCalls::callInsideDialogLoop()
{
    auto app = remote();
    QVERIFY(app->ready());
    ConnectionBackEnd *backEnd = app->fe->connection()->backEnd();
    DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &) {
        // The spy is in place before the order is sent, so the arrival cannot slip past between
        // sending and waiting.
        QSignalSpy arrived(backEnd, &ConnectionBackEnd::incomingData);
        app->send({"standard", "feinfo", {str("ostype")}});
        [&] {
            QVERIFY(arrived.wait(5000));
        }();
        // Gives the client a further chance to handle the new call too early. If it did, WINDOWS
        // would be answered before /chosen and the comparison below would fail.
        QCoreApplication::processEvents();
        return QStringList{QStringLiteral("/chosen")};
    });
    const int dialog = app->send({"standard", "openfile", {str(""), str("a"), str("*"), str("")}});
    QCOMPARE(app->nextAnswer(), stringReply("/chosen", 1));
    app->remove(dialog);
    QCOMPARE(app->nextAnswer(), stringReply("WINDOWS"));
}

void TestFrontCalls::transfers()
{
    auto app = remote();
    QVERIFY(app->ready());
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("server.py"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pythonServer);
    file.close();
    QProcess server;
    // Needs python3 on the machine that runs the tests.
    server.start(QStringLiteral("python3"), {script, dir.path()});
    QVERIFY(server.waitForStarted());
    // The script prints its port after the server has been bound, so once the line can be read,
    // requests will find it listening.
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const QByteArray port = server.readLine().trimmed();
    const QString base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(port);

    const QString target = dir.filePath(QStringLiteral("down.bin"));
    // The first parameter is the source and the second the destination, in both transfer calls:
    // trl_putfile brings a file to the client, trl_getfile sends one from it.
    QCOMPARE(app->standard("trl_putfile", {str(base + "/file4096"), str(target)}), intReply(1, 0));
    QFile down(target);
    QVERIFY(down.open(QIODevice::ReadOnly));
    const QByteArray body = down.readAll();
    QCOMPARE(body.size(), 4096);
    // Compares contents as well as length: byte 300 must be 300 % 251 = 49.
    QCOMPARE(quint8(body.at(300)), quint8(300 % 251));

    // Only the start of the message is compared; what follows "failed:" comes with the failure
    // itself.
    QByteArray answer = app->standard("trl_putfile", {str(base + "/missing"), str(target)});
    QVERIFY2(answer.startsWith("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage "
                               "\"Download of " +
                               base.toUtf8() + "/missing failed:"),
             answer.constData());
    answer = app->standard("trl_putfile", {str(base + "/file4096"), str("/no/such/dir/x")});
    QVERIFY2(answer.startsWith("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"Could "
                               "not open /no/such/dir/x for writing: "),
             answer.constData());

    const QString upload = dir.filePath(QStringLiteral("up.bin"));
    QFile up(upload);
    QVERIFY(up.open(QIODevice::WriteOnly));
    // The length is given because the zero byte would end the text otherwise: 7 bytes, the zero
    // and 9 more make 17. The upload must carry what follows the zero.
    up.write(QByteArray("payload\0with zero", 17));
    up.close();
    QCOMPARE(app->standard("trl_getfile", {str(upload), str(base + "/upload")}), intReply(1, 0));
    QFile posted(dir.filePath(QStringLiteral("posted.bin")));
    QVERIFY(posted.open(QIODevice::ReadOnly));
    QCOMPARE(posted.readAll(), QByteArray("payload\0with zero", 17));
    QFile type(dir.filePath(QStringLiteral("posted.type")));
    QVERIFY(type.open(QIODevice::ReadOnly));
    QCOMPARE(type.readAll(), QByteArray("application/octet-stream"));
    answer = app->standard("trl_getfile", {str(dir.filePath("none")), str(base + "/upload")});
    QVERIFY2(answer.startsWith("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"Could "
                               "not open "),
             answer.constData());

    // Local copies: an existing destination is not replaced.
    QCOMPARE(app->standard("trl_putfile", {str(upload), str(dir.filePath("copy"))}),
             intReply(1, 0));
    QCOMPARE(app->standard("trl_putfile", {str(upload), str(dir.filePath("copy"))}),
             intReply(0, 0));
    QCOMPARE(app->standard("trl_getfile", {str(upload), str(dir.filePath("copy2"))}),
             intReply(1, 0));
    // The script serves without end and has to be stopped. Waiting for it keeps the QProcess from
    // being destroyed while its child still runs.
    server.kill();
    server.waitForFinished();
    // No reply object is left behind.
    QTRY_VERIFY(ConnectionHost::instance()
                    ->networkAccessManager()
                    ->findChildren<QNetworkReply *>()
                    .isEmpty());

    QCOMPARE(app->standard("setwebcomponentpath", {str(QStringLiteral("/srv\\comp"))}),
             intReply(1, 0));
    // The backslash has become a slash and a slash was added at the end, so relative names resolve
    // inside the folder and not beside it.
    QCOMPARE(app->view()->webComponentUrl(), QUrl(QStringLiteral("file:///srv/comp/")));
}

void TestFrontCalls::windowFunctions()
{
    auto app = remote();
    QVERIFY(app->ready());
    QWidget *window = app->view()->nodeById(1)->widget();
    QVERIFY(qobject_cast<QMainWindow *>(window));
    const QByteArray id = app->standard("getwindowid", {str("1")});
    QVERIFY2(id.startsWith("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 "),
             id.constData());
    // The id differs from run to run, so it is enough that it is not -1, the answer given below
    // for ids that have no window.
    QVERIFY(!id.contains("{value \"-1\"}"));
    QCOMPARE(app->standard("getwindowid", {str("2")}), intReply(-1, 1));
    QCOMPARE(app->standard("getwindowid", {str("999")}), intReply(-1, 1));

    QCOMPARE(app->standard("restoresize"), intReply(0, 1)); // nothing stored
    QCOMPARE(app->standard("storesize"), intReply(1, 1));
    const QSize stored = window->size();
    // The window is moved away from the stored size, so that restoring has something to animate.
    window->resize(stored + QSize(40, 30));
    QCOMPARE(app->standard("restoresize", {str("10")}), intReply(1, 1));
    // The animation is a child of the window and is found there. The parameter of restoresize is
    // its duration, and it ends at the size stored before.
    QPointer<QPropertyAnimation> animation = window->findChild<QPropertyAnimation *>();
    QVERIFY(animation);
    QCOMPARE(animation->endValue().toSize(), stored);
    QCOMPARE(animation->duration(), 10);
    // A finished animation deletes itself. Waiting for that also makes sure that the size read
    // next is not one from the middle of the change.
    QTRY_VERIFY(animation.isNull());
    const QSize now = window->size();
    QCOMPARE(app->standard("feinfo", {str("windowsize")}),
             stringReply(QByteArray::number(now.width()) + "x" + QByteArray::number(now.height())));
}

// The end of an older size animation leaves the newer one running.
void TestFrontCalls::restoresizeKeepsTheNewerAnimation()
{
    auto app = remote();
    QVERIFY(app->ready());
    QWidget *window = app->view()->nodeById(1)->widget();
    QCOMPARE(app->standard("storesize"), intReply(1, 1));
    window->resize(window->size() + QSize(40, 30));
    QCOMPARE(app->standard("restoresize", {str("50")}), intReply(1, 1));
    QPointer<QPropertyAnimation> older = window->findChild<QPropertyAnimation *>();
    QVERIFY(older);
    // Ten minutes in milliseconds, so this animation is certain to be still running when the older
    // one ends after its 50.
    QCOMPARE(app->standard("restoresize", {str("600000")}), intReply(1, 1));
    QPointer<QPropertyAnimation> newer;
    // Both animations may be children of the window at this moment; the one that is not the older
    // is the new one.
    for (QPropertyAnimation *animation : window->findChildren<QPropertyAnimation *>())
        if (animation != older)
            newer = animation;
    QVERIFY(newer);
    QTRY_VERIFY(older.isNull());
    // Asked a second time because the pointer would have turned null if the end of the older
    // animation had removed this one as well.
    QVERIFY(newer);
    QCOMPARE(newer->state(), QAbstractAnimation::Running);
    // Still animating: nothing is stored now.
    QCOMPARE(app->standard("storesize"), intReply(0, 1));
    QCOMPARE(app->standard("restoresize"), intReply(0, 1));
}

void TestFrontCalls::hardcopyPrintsOnePage()
{
    auto app = remote();
    QVERIFY(app->ready());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("copy.pdf"));
    bool accept = false;
    // Stands in for the print dialog: the page goes to a PDF file instead of a printer, and
    // "accept" is the user's choice. With false, hardcopy answers 0 and no file may appear.
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return accept;
    });
    QCOMPARE(app->standard("hardcopy"), intReply(0, 1));
    QVERIFY(!QFile::exists(pdf));
    accept = true;
    QCOMPARE(app->standard("hardcopy", {str("1")}), intReply(1, 1));
    QProcess info;
    // Needs the pdfinfo program, whose output has one line per property.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(20000));
    const QByteArray text = info.readAllStandardOutput();
    // The line end before and after the pattern ties it to a whole line, so a count such as 11
    // does not match.
    QVERIFY2(QRegularExpression(QStringLiteral("\nPages: +1\n"))
                 .match(QString::fromUtf8(text))
                 .hasMatch(),
             text.constData());
}

// In the Omnivue mode a script needs the web view: without one the call fails
// at once instead of waiting for good.
void TestFrontCalls::runJavaScriptWithoutWebView()
{
    App app;
    app.session.connection->setOmnivue(true);
    // The order creates the node but does not start the call in this mode; that takes
    // runFunctionCall() with the node's id.
    app.receive(callOrder(2, 20, {"standard", "feinfo", {str("browsername")}}));
    FCDispatcher *dispatcher = app.session.frontEnd->dispatcher();
    QVERIFY(dispatcher);
    QVERIFY(!dispatcher->current); // the web client starts it
    QVERIFY(app.node(20));
    // Has to return by itself. No current call may be left behind, and the outcome is read from
    // the dispatcher's status and message.
    app.session.frontEnd->runFunctionCall(20);
    QVERIFY(!dispatcher->current);
    QCOMPARE(dispatcher->status, -4);
    QCOMPARE(dispatcher->errorMessage, QStringLiteral("No Omnivue web view to run the script in"));
    // Nothing went to the runtime: the outcome is the web client's.
    QVERIFY(app.queue()->functionCallReturns().isEmpty());
}

// The script's value answers the call; the wait ends when the web view goes.
void TestFrontCalls::runJavaScriptInTheWebView()
{
    App app;
    app.session.connection->setOmnivue(true);
    auto *web = new OVWebEngineView;
    app.view()->setOVWebView(web);
    web->page()->runJavaScript(QStringLiteral("window.wpkqa = {browserName: () => 'Tester'}"));
    FCDispatcher *dispatcher = app.session.frontEnd->dispatcher();
    app.receive(callOrder(2, 20, {"standard", "feinfo", {str("browsername")}}));
    app.session.frontEnd->runFunctionCall(20);
    QCOMPARE(dispatcher->status, 0);
    QCOMPARE(dispatcher->result, QStringLiteral("Tester"));
    // One call raises the counter by one; the script that set up the page went to the page
    // directly and is not counted.
    QCOMPARE(web->callCounter(), 1);

    app.receive(callOrder(3, 30, {"standard", "feinfo", {str("browsername")}}));
    // The timer fires as soon as the wait inside runFunctionCall() processes events, which deletes
    // the view after the call has begun and before its answer. Deleting it beforehand would test
    // the case without a web view instead.
    QTimer::singleShot(0, web, [web] { delete web; });
    app.session.frontEnd->runFunctionCall(30);
    QVERIFY(!dispatcher->current);
    QCOMPARE(dispatcher->status, -4);
    QCOMPARE(dispatcher->errorMessage,
             QStringLiteral("The web view went before the script answered"));
}

// A field's path from its window down names the field again.
void TestFrontCalls::widgetPaths()
{
    App app;
    QWidget *field = app.node(3)->widget();
    QVERIFY(field);
    const QString path = widgetObjectPath(field);
    QVERIFY2(path.startsWith(QLatin1Char('/')) && path.endsWith(field->objectName()),
             qPrintable(path));
    // The path has one slash per widget from the window down to the field, so a field two levels
    // below its window has three.
    QCOMPARE(path.count(QLatin1Char('/')), [&] {
        int depth = 0;
        for (QWidget *w = field; w; w = w->parentWidget())
            ++depth;
        return depth;
    }());
    QCOMPARE(findWidgetByPath(path), field);
    // A null widget gives an empty path, and a path that names nothing, be it empty parts or
    // unknown names, gives a null widget instead of a near match.
    QCOMPARE(widgetObjectPath(nullptr), QString());
    QCOMPARE(findWidgetByPath(QStringLiteral("///")), nullptr);
    QCOMPARE(findWidgetByPath(QStringLiteral("/no/such/widget")), nullptr);
}

// The tests use widgets, the clipboard and printing, which need a QApplication and not just a core
// application.
MOX_ISOLATED_TEST_MAIN(TestFrontCalls, QApplication)
#include "tst_frontcalls.moc"
