// The "qa" calls on files, pictures, dictionaries, glyphs and the clipboard,
// and those on the caches, the cookie jar, the extension libraries' values,
// the debug switches, the web permissions and the component-URL flag, through
// the runtime stand-in connected to the Monitor's listener, checked against
// ImageMagick, md5sum, xmllint and Python's http.cookies on real files.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testfiles.h"
#include "../common/waituntil.h"
#include "common/datafolders.h"
#include "common/filecachemanager.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"
#include "controller/dll.h"
#include "exe-monitor/cookiesmanager.h"
#include "exe-monitor/debugflags.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/monitorhost.h"
#include "qaapp.h"
#include "view/core/view.h"
#include "view/styles/nimagefont.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A window with a label, a field and a button.
const QByteArray formTree =
    "om 1 {{an 0 UserInterface 0 {{name \"files\"}{runtimeStatus \"interactive\"}} "
    "{{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 31 {{width \"30\"}"
    "{height \"3\"}} {"
    "{Label 5 {{text \"Label text\"}{posX \"0\"}{posY \"0\"}{gridWidth \"12\"}} {}}"
    "{FormField 3 {{name \"f.a\"}{colName \"a\"}{active \"1\"}{dialogType \"Input\"}"
    "{value \"abc\"}} {{Edit 4 {{posX \"0\"}{posY \"1\"}{width \"10\"}{gridWidth \"10\"}} {}}}}"
    "{Button 11 {{name \"save\"}{text \"Save\"}{actionActive \"1\"}{posX \"0\"}{posY \"2\"}"
    "{gridWidth \"8\"}} {}}}}}}}}}}}\n";

// Tests compare whole replies byte for byte, so the blank between the last inner braces belongs to
// the expected text: it is the empty group where a call with results lists them.
QByteArray noValues()
{
    return "{FunctionCallEvent 0 {{result \"0\"}}{ }}";
}
// The spacing differs from the success reply and has to stay so, since the comparison is exact.
// The message goes in as it is, without escaping, so pass text that needs none.
QByteArray failed(const QByteArray &message)
{
    return "{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"" + message + "\"} } }";
}

// The value of the return at a position, unescaped as the runtime reads it.
QString valueAt(const QByteArray &answer, int position)
{
    // The blank and brace after the number end the match there: looking for position 1 can't hit a
    // return numbered 10.
    const QByteArray head = "{FunctionCallReturn " + QByteArray::number(position) + " {";
    const qsizetype at = answer.indexOf(head);
    if (at < 0)
        return QString();
    // The search starts at the head just found, so values of earlier returns are passed over. A
    // missing head or value gives a null string, which compares equal to an empty one.
    const qsizetype start = answer.indexOf("{value \"", at);
    if (start < 0)
        return QString();
    QByteArray value;
    // The 8 skips the characters of {value " up to the first byte of the value. The loop ends at
    // the first quote that has no backslash before it, or at the end of the bytes.
    for (qsizetype k = start + 8; k < answer.size() && answer.at(k) != '"'; ++k) {
        // A backslash is dropped and the byte after it taken: the bytes a\"b\nc become a"b, a line
        // feed and c. Handling the pair in one step keeps an escaped quote from ending the value.
        if (answer.at(k) == '\\' && k + 1 < answer.size()) {
            ++k;
            value += answer.at(k) == 'n' ? '\n' : answer.at(k);
        } else {
            value += answer.at(k);
        }
    }
    // Decoding comes last, over the whole value. Going byte by byte before it does no harm, as no
    // byte of a multi-byte UTF-8 character equals a quote or a backslash.
    return QString::fromUtf8(value);
}
// Gives a text the form it has inside a reply. The line feeds are replaced after escaped() has
// run, so the backslash put in for them does not go through escaping itself.
QByteArray valueBytes(const QString &text)
{
    return escaped(text).replace('\n', "\\n");
}

struct Run
{
    // Stays -1 when the program could not be started, which tells that case from a run that ended
    // with 0.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a tool to its end and blocks the calling thread meanwhile, up to 10 seconds for the start
// and 60 for the run. A program that does not start leaves the default result with empty outputs.
Run run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // Closing the channel gives the program its end of input. Without it, one that reads until the
    // end, such as the Python script of the cookie test, would wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// ImageMagick's count of differing pixels.
qint64 magickCount(const QString &first, const QString &second)
{
    // The tool prints the metric on its error output and ends with 1 when the images differ, so
    // the text is read and the exit code left alone. "null:" throws the difference image away.
    const Run result =
        run(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), first,
                                        second, QStringLiteral("null:")});
    bool ok = false;
    // Read as a floating-point number because large counts can be printed with an exponent. Text
    // that is no number, such as an error message or nothing at all, gives -1, which no real count
    // can be.
    const double count = result.err.trimmed().toDouble(&ok);
    return ok ? qint64(count) : -1;
}

// A picture: a plain background with a framed block; spots are changed
// pixels inside the block.
QImage picture(QSize size, QRect block, QColor background, const QList<QPoint> &spots = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.fillRect(block, QColor(30, 90, 160));
    // The inner fill leaves a frame 3 pixels wide: a block at (10, 8) of 30x20 gets an inner area
    // at (13, 11) of 24x14.
    painter.fillRect(block.adjusted(3, 3, -3, -3), QColor(240, 200, 40));
    // The painter lets go of the image before setPixel() writes to it directly and before it is
    // returned.
    painter.end();
    for (const QPoint &spot : spots)
        image.setPixel(spot, qRgb(200, 10, 10));
    return image;
}

// What the process writes on its standard output while body runs.
template<class Body>
QByteArray capturedStdout(Body body)
{
    // Text still buffered from before goes to the real output first; otherwise it would be flushed
    // into the sink and counted as the body's.
    std::fflush(stdout);
    QTemporaryFile sink;
    if (!sink.open())
        return "no sink";
    // Keeps a second descriptor for the real output, the only way back to it once dup2() has
    // replaced the standard one. Redirecting the descriptor catches whatever writes to it, not
    // just one library's stream.
    const int saved = dup(STDOUT_FILENO);
    dup2(sink.handle(), STDOUT_FILENO);
    body();
    // What the body printed may still sit in the buffer, so it is flushed while the descriptor
    // points to the sink. After the next call it would end up on the real output and the result
    // would lack it.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // Opened anew by name, because the sink's own position stands behind the text just written.
    // This has to happen before the function returns, as the temporary file is removed together
    // with sink.
    QFile read(sink.fileName());
    read.open(QIODevice::ReadOnly);
    return read.readAll();
}

// A page server of its own per use: the engine keeps a permission answer
// per origin. The page defines the web client's test object.
class PageServer : public QTcpServer
{
public:
    PageServer()
    {
        // Port 0 lets the system choose a free port. The port is part of the origin, which is how
        // a new server gets the page a new origin.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // The title carries the state to the test: "ready" once the page is parsed,
                    // then the browser's answer when the promise resolves. notificationAnswer()
                    // watches for that change, so the first title and the word it compares with
                    // must stay the same.
                    const QByteArray page =
                        "<html><head><title>ready</title><script>var wpkqa = {"
                        "askNotifications: function () { Notification.requestPermission()"
                        ".then(function (p) { document.title = p; }); }};</script></head>"
                        "<body>ok</body></html>";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    // Closes after the pending bytes are sent, so the page still arrives whole.
                    socket->disconnectFromHost();
                });
                // Deleted through the event loop, since the signal comes from the socket itself
                // and deleting it inside its own signal would pull it away from under the caller.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // A plain-HTTP page may use the notification interface only in a secure context; browsers
    // count a loopback address as one.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }
};

// What a page of the web views is answered when it asks for notifications.
QString notificationAnswer()
{
    // Declared before the view and so destroyed after it: the page keeps its server for as long as
    // the view exists.
    PageServer server;
    WCommonWebView view;
    // The spy is there before the load starts, so that the signal can't be missed.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(server.url());
    // The inner first() is the signal's argument, whether the load succeeded. A failed load gives
    // a text that equals neither permission answer, so the comparison in the test shows what went
    // wrong.
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return QStringLiteral("not loaded");
    view.page()->runJavaScript(QStringLiteral("wpkqa.askNotifications()"));
    QDeadlineTimer deadline(20000);
    // The script runs in another process and the server lives in this thread, so the wait has to
    // keep the event loop turning. Each pass handles events for 20 ms.
    while (view.title() == QLatin1String("ready") && !deadline.hasExpired())
        QTest::qWait(20);
    // "granted" or "denied" after an answer; still "ready" when none came within 20 seconds.
    return view.title();
}

// Ends the program when the GUI thread has not come back by the deadline: a
// call that blocks it would otherwise hold the test for good.
class GuiWatchdog
{
public:
    // Create it on the stack right before the call to guard; it covers everything up to the end of
    // that scope. Only the pointer to the text is kept, so the text must outlive the object. The
    // callers pass a literal or the data of a byte array declared earlier in the same function.
    explicit GuiWatchdog(const char *what)
        : m_thread([this, what] {
            std::unique_lock lock(m_mutex);
            // The predicate makes early wake-ups harmless and also covers a flag set before the
            // wait began. True means disarmed in time; false means that 30 seconds went by, and
            // the lines below end the process.
            if (m_disarm.wait_for(lock, std::chrono::seconds(30), [this] { return m_disarmed; }))
                return;
            std::fprintf(stderr, "FAIL!  : the GUI thread stayed blocked: %s\n", what);
            std::fflush(stderr);
            // Ends at once without running destructors or exit handlers, which could wait for the
            // blocked GUI thread themselves.
            std::_Exit(1);
        })
    {}
    ~GuiWatchdog()
    {
        {
            // The lock is held for the flag alone. The thread needs the same mutex to return from
            // its wait, so joining with the lock held would block both sides for good.
            const std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_disarm.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_disarm;
    bool m_disarmed = false;
    // Must remain the last member. Members are built in the order of their declaration and the
    // thread starts at once, so the mutex, the condition and the flag have to exist before it.
    std::thread m_thread;
};

} // namespace

// One Monitor listens for the whole run, while the application connected to it lasts for one test
// function or one data row. Monitor, caches, cookie jar and debug switches live in the test's own
// process, so tests can look at them directly, but changes to them outlast the application and
// have to be undone by the test.
class TestQAFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<MonitorConnectionHost> m_host;
    // Empty between tests. Filled by startApp() and released by cleanup(), or earlier by a test
    // that wants to see the application end.
    std::unique_ptr<QAApp> m_app;
    // Lives as long as the test object, so files of one test are still there in the next. Names
    // used for missing files, such as missing.bin, must therefore not be created anywhere.
    QTemporaryDir m_dir;

    // Returns null when the connection or the form did not come up. A test checks the result
    // before using it, as nodeWidget() needs an application.
    QAApp *startApp();
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A FIFO in the test's folder and one at the custom dictionary "fifo".
    bool makeFifos(QString *fifo, QString *dictionaryFifo) const
    {
        *fifo = path(QStringLiteral("fifo"));
        *dictionaryFifo = dictionariesPath() + QStringLiteral("/custom-fifo");
        // Also makes the folder around each FIFO, since the dictionaries folder need not exist
        // yet.
        for (const QString &name : {*fifo, *dictionaryFifo}) {
            if (!QDir().mkpath(QFileInfo(name).path()))
                return false;
            // The FIFO in the test's folder stays from one data row to the next and is used again;
            // mkfifo() would fail on an existing name.
            if (!QFileInfo::exists(name) &&
                ::mkfifo(QFile::encodeName(name).constData(), 0600) != 0)
                return false;
        }
        return true;
    }
    // Finds a widget by the number its node has in formTree, 5 for the label and 11 for the
    // button. Null when the view, the node or its widget isn't there. Needs a started application.
    QWidget *nodeWidget(int id) const
    {
        const NodePointer node = m_app->view() ? m_app->view()->nodeById(id) : NodePointer();
        return node ? node->widget() : nullptr;
    }

private slots:
    // Qt Test runs this once before the tests, and cleanup() after each test function or data row.
    // The slots ending in _data fill the table for the slot of the same name, which then runs once
    // per row.
    void initTestCase();
    void cleanup();

    void wrongCounts_data();
    void wrongCounts();
    void grabWidgetToFile();
    void pixmapCompare_data();
    void pixmapCompare();
    void pixmapCompareDifferenceFile();
    void checkMd5();
    void unreadableFilesAnswerAtOnce_data();
    void unreadableFilesAnswerAtOnce();
    void unwritableFilesAnswerAtOnce_data();
    void unwritableFilesAnswerAtOnce();
    void longDigestKeepsTheClientAnswering();
    void digestStopsWithItsCall();
    void listDirectory();
    void customDictionaries();
    void customDictionaryRefusesPaths_data();
    void customDictionaryRefusesPaths();
    void clearDictionaryCache();
    void ttf2Svg();
    void clipboardHtml();
    void caches();
    void cookies();
    void cookieTextsWithoutCookies_data();
    void cookieTextsWithoutCookies();
    void extensionData();
    void debugSwitches();
    void webPermissions();
    void componentUrlFlag();
};

void TestQAFiles::initTestCase()
{
    // A failed check in here makes Qt Test leave out the test functions, so none runs without a
    // listening Monitor.
    QVERIFY(m_dir.isValid());
    CFEAui::install();
    m_host = std::make_unique<MonitorConnectionHost>();
    const int port = freeLoopbackPort();
    QVERIFY(port != 0);
    QVERIFY(Monitor::instance().startListening(port, false, false));
    // The question whether a local runtime may connect.
    MessageBoxManager::instance()->setAnswerer(
        [](const MessageBoxManager::Request &) { return QMessageBox::Yes; });
}

void TestQAFiles::cleanup()
{
    // Drops the application first, then turns the event loop until the front ends are gone, so
    // that the next test does not meet the one from before.
    m_app.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
}

QAApp *TestQAFiles::startApp()
{
    // A second call within the same test gives the same application. One that lost its front end
    // is replaced.
    if (m_app && m_app->fe)
        return m_app.get();
    m_app = std::make_unique<QAApp>(quint16(Monitor::instance().port()), QStringLiteral("files"),
                                    formTree, 11);
    if (!m_app->fe)
        return nullptr;
    // The button is part of the last row of formTree. Seeing it visible means that the form is
    // built and shown, which grabs and clicks depend on.
    const auto shown = [this] {
        QWidget *button = nodeWidget(11);
        return button && button->isVisible();
    };
    return waitUntil(shown, 5000) ? m_app.get() : nullptr;
}

// --- parameter counts ---

void TestQAFiles::wrongCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("count");
    // True when the count has to be refused with status -3; false when the call has to succeed in
    // spite of it.
    QTest::addColumn<bool>("refused");

    // Calls with optional parameters are listed only with too few: pixmapcompare, for example,
    // takes two to four, so 0 and 1 are wrong. Calls with a fixed number also appear with one too
    // many.
    const QList<std::tuple<QByteArray, int, bool>> rows = {
        {"grabwidgettofile", 1, true},
        {"grabwidgettofile", 3, true},
        {"pixmapcompare", 0, true},
        {"pixmapcompare", 1, true},
        {"checkmd5", 0, true},
        {"checkmd5", 2, true},
        {"ls", 1, true},
        {"ls", 3, true},
        {"getcustomdicfilecontent", 0, true},
        {"getcustomdicfilecontent", 2, true},
        {"setcustomdicfilecontent", 1, true},
        {"setcustomdicfilecontent", 3, true},
        {"ttf2svg", 0, true},
        {"setclipboardhtml", 0, true},
        {"enablepixmapcache", 0, true},
        {"enablepixmapcache", 2, true},
        {"setallcookies", 0, true},
        {"setallcookies", 2, true},
        {"getextensiondata", 0, true},
        {"getextensiondata", 2, true},
        {"getorsetloggingvariable", 0, true},
        {"getorsetloggingvariable", 1, true},
        {"setwebviewpermission", 1, true},
        {"setignorehvncomponenturl", 0, true},
        {"setignorehvncomponenturl", 2, true},
        // The calls that read no parameter take any number.
        {"deletecustomdicfiles", 2, false},
        {"cleardictionarycache", 1, false},
        {"clearwebcache", 1, false},
        {"clearwebkitcache", 2, false},
        {"clearfilecache", 1, false},
        {"clearpixmapcache", 3, false},
        {"serializecookies", 1, false},
        {"unserializecookies", 1, false},
        {"getallcookies", 2, false},
        {"clearcookies", 1, false},
        {"clearextensiondata", 1, false},
    };
    // The row's name is made of both columns, for example "checkmd5 with 2", so a failure names
    // the call and the count.
    for (const auto &[function, count, refused] : rows)
        QTest::addRow("%s with %d", function.constData(), count) << function << count << refused;
}

void TestQAFiles::wrongCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(int, count);
    QFETCH(bool, refused);
    QAApp *app = startApp();
    QVERIFY(app);
    // The values are meaningless on purpose, as the number of them should decide the outcome. A
    // refused call must answer -3, not the -4 of a call that was carried out and failed.
    QList<Param> params;
    for (int k = 0; k < count; ++k)
        params.append(str(QStringLiteral("nosuch")));
    const QByteArray answer = app->qa(function, params);
    if (refused)
        QCOMPARE(answer, statusReply(-3));
    else
        QVERIFY2(answer.startsWith("{FunctionCallEvent 0 {{result \"0\"}}"), answer.constData());
    // "set" needs its value too.
    if (function == "getorsetloggingvariable" && count == 1)
        QCOMPARE(app->qa(function, {str("set"), str("g_QADebug")}), statusReply(-3));
}

// --- widget grabs ---

void TestQAFiles::grabWidgetToFile()
{
    QAApp *app = startApp();
    QVERIFY(app);
    QWidget *label = nodeWidget(5);
    QWidget *button = nodeWidget(11);
    QVERIFY(label && button);
    // The contents-only grab depends on the widget being a QFrame, so the cast is checked before
    // anything is compared.
    auto *frame = qobject_cast<QFrame *>(label);
    QVERIFY2(frame, "a label is a frame");
    // A border of 2 pixels makes the contents smaller than the widget by 4 each way. Without it
    // both rectangles could be the same, and a grab of the whole label would pass too.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(2);
    // The call finds its widget by object name, so an empty one would make the rest meaningless.
    QVERIFY(!label->objectName().isEmpty() && !button->objectName().isEmpty());

    // A frame gives its contents, any other widget all of itself.
    const QString labelFile = path("label.png");
    QCOMPARE(app->qa("grabwidgettofile", {str(label->objectName()), str(labelFile)}),
             statusReply(0));
    const QImage labelShot(labelFile);
    // The rectangle is in logical pixels and the saved image in device pixels, hence the factor.
    QCOMPARE(labelShot.size(), frame->contentsRect().size() * label->devicePixelRatio());
    // Images of different formats don't compare equal, and the PNG may load in another format than
    // the grab has. Both are brought to the same one first.
    QCOMPARE(labelShot.convertToFormat(QImage::Format_RGB32),
             label->grab(frame->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32));
    const QString buttonFile = path("button.png");
    QCOMPARE(app->qa("grabwidgettofile", {str(button->objectName()), str(buttonFile)}),
             statusReply(0));
    // A second program names the format and the size, so the check does not rest on Qt reading
    // back what Qt wrote.
    const Run identified = run(QStringLiteral("identify"),
                               {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), buttonFile});
    QCOMPARE(identified.out, QByteArray("PNG ") + QByteArray::number(button->width()) + 'x' +
                                 QByteArray::number(button->height()));
    QCOMPARE(magickCount(buttonFile, buttonFile), 0);

    // An unknown widget.
    QCOMPARE(app->qa("grabwidgettofile", {str("noSuchWidget"), str(path("none.png"))}),
             statusReply(-3));
    QVERIFY(!QFile::exists(path("none.png")));

    // The desktop as the screen shows it.
    const QString desktopFile = path("desktop.png");
    QCOMPARE(app->qa("grabwidgettofile", {str("desktop"), str(desktopFile)}), statusReply(0));
    const QImage desktop(desktopFile);
    QVERIFY(!desktop.isNull());
    // The whole screen that shows the label, again in device pixels.
    QCOMPARE(desktop.size(), label->screen()->size() * label->screen()->devicePixelRatio());
}

// --- image comparison ---

void TestQAFiles::pixmapCompare_data()
{
    QTest::addColumn<QImage>("first");
    QTest::addColumn<QImage>("second");
    QTest::addColumn<bool>("letterbox");
    QTest::addColumn<QByteArray>("report");
    // Images ImageMagick counts; null for the count of the images themselves.
    QTest::addColumn<QImage>("countedFirst");
    QTest::addColumn<QImage>("countedSecond");

    const QColor white(Qt::white);
    // The base of most rows: 60x40 pixels, with the block covering x 10 to 39 and y 8 to 27.
    const QImage plain = picture({60, 40}, {10, 8, 30, 20}, white);
    // Three spots lie inside the block and (50, 35) lies in the background, so four pixels differ.
    // The last one falls away when the image is cut to 50x30.
    const QImage spotted =
        picture({60, 40}, {10, 8, 30, 20}, white, {{15, 12}, {16, 12}, {20, 20}, {50, 35}});
    QTest::newRow("equal") << plain << plain << false << QByteArray() << QImage() << QImage();
    QTest::newRow("four pixels") << plain << spotted << false << QByteArray() << QImage()
                                 << QImage();
    // Seven white pixels of the first line become half transparent. Their colour stays the same,
    // so a comparison that looked at red, green and blue alone would report 0 and not 7.
    QImage halfTransparent = plain.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 7; ++x)
        halfTransparent.setPixel(x, 0, qRgba(255, 255, 255, 128));
    QTest::newRow("alpha counts") << plain.convertToFormat(QImage::Format_ARGB32) << halfTransparent
                                  << false << QByteArray() << QImage() << QImage();

    // Other sizes: the common area is counted; the report holds only
    // can't-read notes.
    const QImage wider = picture({70, 40}, {10, 8, 30, 20}, white, {{12, 30}});
    QTest::newRow("wider second") << plain << wider << false << QByteArray() << plain
                                  << wider.copy(0, 0, 60, 40);
    // The block still fits into 50x30. Of the spots in the first image three remain in that area,
    // so 3 is expected.
    const QImage lower = picture({50, 30}, {10, 8, 30, 20}, white);
    QTest::newRow("same common area")
        << spotted << lower << false << QByteArray() << spotted.copy(0, 0, 50, 30) << lower;

    // Nothing differs where both have pixels.
    QTest::newRow("cut off") << plain << plain.copy(0, 0, 50, 30) << false << QByteArray()
                             << plain.copy(0, 0, 50, 30) << plain.copy(0, 0, 50, 30);
    // Letterbox: the same content in other borders is equal.
    const QImage boxed = picture({90, 70}, {25, 20, 30, 20}, white);
    QTest::newRow("letterbox, other border")
        << plain << boxed << true << QByteArray() << QImage(plain.copy(10, 8, 30, 20))
        << QImage(boxed.copy(25, 20, 30, 20));
    // The spots sit 5 and 6 pixels into the block in both directions, so they survive the trimming
    // and count as two.
    const QImage boxedSpots = picture({90, 70}, {25, 20, 30, 20}, white, {{30, 25}, {31, 26}});
    QTest::newRow("letterbox, two pixels")
        << plain << boxedSpots << true << QByteArray() << QImage(plain.copy(10, 8, 30, 20))
        << QImage(boxedSpots.copy(25, 20, 30, 20));
    // All border: nothing is left to compare.
    QImage blank(40, 40, QImage::Format_RGB32);
    // One colour all over: trimming leaves nothing of the first image. The call reports that as an
    // unreadable image with a name of its own and counts 0.
    blank.fill(white);
    QTest::newRow("letterbox of a blank image")
        << blank << plain << true << QByteArray("can't read:letterboxtrial1 ") << QImage()
        << QImage();
    // Not a letterbox word: compared as they are.
    QTest::newRow("untrimmed") << plain << boxed << false << QByteArray() << plain
                               << boxed.copy(0, 0, 60, 40);
}

void TestQAFiles::pixmapCompare()
{
    QFETCH(QImage, first);
    QFETCH(QImage, second);
    QFETCH(bool, letterbox);
    QFETCH(QByteArray, report);
    QFETCH(QImage, countedFirst);
    QFETCH(QImage, countedSecond);
    QAApp *app = startApp();
    QVERIFY(app);
    const QString firstFile = path("first.png");
    const QString secondFile = path("second.png");
    QVERIFY(first.save(firstFile));
    QVERIFY(second.save(secondFile));
    // Stays 0 for rows whose report is a can't-read note, where there is nothing for ImageMagick
    // to count.
    qint64 expected = 0;
    if (!report.startsWith("can't read")) {
        QString a = firstFile;
        QString b = secondFile;
        // Rows of equal size leave these images null and have the compared files counted. The
        // others supply the parts that the call is expected to compare.
        if (!countedFirst.isNull()) {
            a = path("countedFirst.png");
            b = path("countedSecond.png");
            QVERIFY(countedFirst.save(a));
            QVERIFY(countedSecond.save(b));
        }
        expected = magickCount(a, b);
        // A count of -1 means that ImageMagick gave no number. It stops the test here, before it
        // could be taken for an expected value.
        QVERIFY(expected >= 0);
    }
    // The letterbox word is the fourth parameter, so the third, the name for a difference file,
    // has to be sent along with it.
    QList<Param> params{str(firstFile), str(secondFile)};
    if (letterbox)
        params << str(QString()) << str(QStringLiteral("letterbox"));
    QCOMPARE(app->qa("pixmapcompare", params),
             qaReply({qaInteger(1, int(expected)), qaString(2, report)}));
}

void TestQAFiles::pixmapCompareDifferenceFile()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const QImage plain = picture({60, 40}, {10, 8, 30, 20}, Qt::white);
    const QList<QPoint> spots{{15, 12}, {16, 12}, {20, 20}};
    const QImage spotted = picture({60, 40}, {10, 8, 30, 20}, Qt::white, spots);
    const QString firstFile = path("plain.png");
    const QString secondFile = path("spotted.png");
    QVERIFY(plain.save(firstFile));
    QVERIFY(spotted.save(secondFile));
    const QString differenceFile = path("difference.png");
    QCOMPARE(app->qa("pixmapcompare", {str(firstFile), str(secondFile), str(differenceFile)}),
             qaReply({qaInteger(1, int(magickCount(firstFile, secondFile))), qaString(2, "")}));
    // The differing pixels carry the second image's; the others keep the
    // fill of the first image's format, black for an opaque one.
    const QImage difference(differenceFile);
    QCOMPARE(difference.size(), plain.size());
    // Goes through all 2400 pixels: the three spots must have the second image's colour, the rest
    // opaque black.
    for (int y = 0; y < difference.height(); ++y)
        for (int x = 0; x < difference.width(); ++x)
            QCOMPARE(difference.pixel(x, y),
                     spots.contains(QPoint(x, y)) ? spotted.pixel(x, y) : qRgb(0, 0, 0));
    // The same result counted by ImageMagick against an all-black image: 3, one for each spot.
    QImage black(plain.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    QVERIFY(black.save(path("black.png")));
    QCOMPARE(magickCount(differenceFile, path("black.png")), 3);
    QCOMPARE(run(QStringLiteral("identify"),
                 {QStringLiteral("-format"), QStringLiteral("%m"), differenceFile})
                 .out,
             QByteArray("PNG"));

    // Equal images write no difference file.
    const QString none = path("none.png");
    QCOMPARE(app->qa("pixmapcompare",
                     {str(firstFile), str(firstFile), str(none), str(QStringLiteral("letterbox"))}),
             qaReply({qaInteger(1, 0), qaString(2, "")}));
    QVERIFY(!QFile::exists(none));

    // Unreadable images: a note each, no count.
    QFile garbage(path("garbage.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The name and the first four bytes look like a PNG, the rest doesn't. The image has to be
    // found unreadable by decoding it, not by its name or its existence.
    garbage.write("\x89PNG not really");
    garbage.close();
    const QString missing = path("missing.png");
    // Each note ends with a blank, also the last one, and the notes come in the order of the
    // parameters.
    QCOMPARE(app->qa("pixmapcompare", {str(missing), str(secondFile)}),
             qaReply({qaInteger(1, 0), qaString(2, valueBytes("can't read:" + missing + " "))}));
    QCOMPARE(app->qa("pixmapcompare", {str(garbage.fileName()), str(missing), str(path("d.png"))}),
             qaReply({qaInteger(1, 0), qaString(2, valueBytes("can't read:" + garbage.fileName() +
                                                              " can't read:" + missing + " "))}));
    QVERIFY(!QFile::exists(path("d.png")));
    // The missing second image is noted twice: once under its name when loading, once as
    // letterboxtrial2 because trimming an image that isn't there leaves nothing.
    QCOMPARE(app->qa("pixmapcompare", {str(firstFile), str(missing), str(QString()),
                                       str(QStringLiteral("letterbox"))}),
             qaReply({qaInteger(1, 0), qaString(2, valueBytes("can't read:" + missing +
                                                              " can't read:letterboxtrial2 "))}));
}

// --- files and folders ---

void TestQAFiles::checkMd5()
{
    QAApp *app = startApp();
    QVERIFY(app);
    QFile file(path("data.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray data;
    // Multiplying by 7, an odd number, runs through all 256 byte values before repeating, so zero
    // bytes and line ends are among the data.
    for (int k = 0; k < 100000; ++k)
        data += char(k * 7);
    file.write(data);
    file.close();
    // An empty file has a digest of its own, unlike a missing one, whose value is empty. Both are
    // checked so that they can't be mixed up.
    QFile empty(path("empty.bin"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString &name : {file.fileName(), empty.fileName()}) {
        // The tool prints 32 hexadecimal digits, then the file's name. The size check after it
        // catches a tool that didn't run, whose empty text would look like the answer for an
        // unreadable file.
        const QByteArray sum = run(QStringLiteral("md5sum"), {name}).out.left(32);
        QCOMPARE(sum.size(), 32);
        QCOMPARE(app->qa("checkmd5", {str(name)}), qaReply({qaString(1, sum)}));
    }
    QCOMPARE(app->qa("checkmd5", {str(path("missing.bin"))}), qaReply({qaString(1, "")}));
}

void TestQAFiles::unreadableFilesAnswerAtOnce_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QStringList>("params"); // %F a FIFO, %P a picture
    QTest::addColumn<QByteArray>("reply");   // %F the FIFO's name

    // A FIFO nobody writes to would wait for its writer; /dev/zero has no
    // end: neither is a file that can be read.
    const QByteArray noDigest = qaReply({qaString(1, "")});
    QTest::newRow("checkmd5 of a FIFO") << QByteArray("checkmd5") << QStringList{"%F"} << noDigest;
    QTest::newRow("checkmd5 of a device")
        << QByteArray("checkmd5") << QStringList{"/dev/zero"} << noDigest;
    QTest::newRow("checkmd5 of a folder")
        << QByteArray("checkmd5") << QStringList{"%D"} << noDigest;
    QTest::newRow("pixmapcompare of a FIFO")
        << QByteArray("pixmapcompare") << QStringList{"%F", "%P"}
        << qaReply({qaInteger(1, 0), qaString(2, "can't read:%F ")});
    QTest::newRow("pixmapcompare of a device")
        << QByteArray("pixmapcompare") << QStringList{"%P", "/dev/zero"}
        << qaReply({qaInteger(1, 0), qaString(2, "can't read:/dev/zero ")});
    // The parameter is the language, not a path: "fifo" leads to custom-fifo in the dictionaries
    // folder, which makeFifos() creates.
    QTest::newRow("a custom dictionary that is a FIFO")
        << QByteArray("getcustomdicfilecontent") << QStringList{"fifo"} << noDigest;
}

void TestQAFiles::unreadableFilesAnswerAtOnce()
{
    QFETCH(QByteArray, function);
    QFETCH(QStringList, params);
    QFETCH(QByteArray, reply);
    QAApp *app = startApp();
    QVERIFY(app);
    QString fifo;
    QString dictionaryFifo;
    QVERIFY(makeFifos(&fifo, &dictionaryFifo));
    const QString image = path("fifo-partner.png");
    QVERIFY(picture({8, 8}, {2, 2, 4, 4}, Qt::white).save(image));
    // The rows are built before the temporary folder's names are known to them, so the marks are
    // put in here. The loop takes copies, since replace() changes the string in place.
    QList<Param> values;
    for (QString param : std::as_const(params))
        values << str(param.replace(QLatin1String("%F"), fifo)
                          .replace(QLatin1String("%P"), image)
                          .replace(QLatin1String("%D"), m_dir.path()));
    // Stays armed until the function returns, so it covers the call after this one as well.
    const GuiWatchdog watchdog(function.constData());
    QCOMPARE(app->qa(function, values), reply.replace("%F", fifo.toUtf8()));
    // Still answering: the next call too.
    QCOMPARE(app->qa("checkmd5", {str(path("missing.bin"))}), qaReply({qaString(1, "")}));
    // The dictionaries folder is shared by the tests of this run, so the FIFO is taken out again.
    QFile::remove(dictionaryFifo);
}

void TestQAFiles::unwritableFilesAnswerAtOnce_data()
{
    QTest::addColumn<QByteArray>("function");
    // %W the target: %F a FIFO nobody reads, %D a folder, or a device; %P a
    // picture, %Q another one.
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("reply"); // %W the target's name

    // Writing to a FIFO nobody reads waits for good; the GUI thread, and
    // with it the end on SIGTERM, with it. Only a regular file or a new one
    // is written.
    const QByteArray cannotWrite = errorReply("cannot write %W");
    // The comparison still answers; its report holds only can't-read notes.
    const QByteArray report = qaReply({qaInteger(1, 1), qaString(2, "")});
    // Three kinds of target for two calls give six rows. The two rows below add the widget grab
    // and the dictionary, which reach their file in another way.
    for (const char *target : {"%F", "%D", "/dev/null"}) {
        const QString name = QString::fromLatin1(target);
        QTest::addRow("grabwidgettofile desktop, %s", target)
            << QByteArray("grabwidgettofile") << QStringList{"desktop", "%W"} << name
            << cannotWrite;
        QTest::addRow("pixmapcompare's difference file, %s", target)
            << QByteArray("pixmapcompare") << QStringList{"%P", "%Q", "%W"} << name << report;
    }
    QTest::newRow("grabwidgettofile of a widget, FIFO")
        << QByteArray("grabwidgettofile") << QStringList{"%L", "%W"} << QStringLiteral("%F")
        << cannotWrite;
    // The call gets the language "fifo", while the message has to name the whole path behind it;
    // that is what %C becomes.
    QTest::newRow("a custom dictionary that is a FIFO")
        << QByteArray("setcustomdicfilecontent") << QStringList{"fifo", "words"}
        << QStringLiteral("%C") << cannotWrite;
}

void TestQAFiles::unwritableFilesAnswerAtOnce()
{
    QFETCH(QByteArray, function);
    QFETCH(QStringList, params);
    QFETCH(QString, target);
    QFETCH(QByteArray, reply);
    QAApp *app = startApp();
    QVERIFY(app);
    QString fifo;
    QString dictionaryFifo;
    QVERIFY(makeFifos(&fifo, &dictionaryFifo));
    const QString image = path("partner.png");
    const QString other = path("other.png");
    QVERIFY(picture({8, 8}, {2, 2, 4, 4}, Qt::white).save(image));
    QVERIFY(picture({8, 8}, {2, 2, 4, 4}, Qt::white, {{1, 1}}).save(other));
    QWidget *label = nodeWidget(5);
    QVERIFY(label);
    // Only one of the marks occurs in a row's target. A plain name such as /dev/null passes
    // through unchanged.
    const QString written = target.replace(QLatin1String("%F"), fifo)
                                .replace(QLatin1String("%D"), m_dir.path())
                                .replace(QLatin1String("%C"), dictionaryFifo);
    QList<Param> values;
    for (QString param : std::as_const(params))
        values << str(param.replace(QLatin1String("%W"), written)
                          .replace(QLatin1String("%P"), image)
                          .replace(QLatin1String("%Q"), other)
                          .replace(QLatin1String("%L"), label->objectName()));
    const GuiWatchdog watchdog(function.constData());
    QCOMPARE(app->qa(function, values), reply.replace("%W", written.toUtf8()));
    // Still answering, and nothing was put in the target's place.
    QCOMPARE(app->qa("checkmd5", {str(path("missing.bin"))}), qaReply({qaString(1, "")}));
    // Looked at after the call: a FIFO, a folder or a device is no regular file, so this fails if
    // the call had replaced the target with a new file.
    const QFileInfo left(written);
    QVERIFY(!left.isFile());
    QFile::remove(dictionaryFifo);
}

void TestQAFiles::longDigestKeepsTheClientAnswering()
{
    QAApp *app = startApp();
    QVERIFY(app);
    // The button's action, so that a click on it is an event.
    app->order(
        "{an 1 Dialog 20 {{active \"1\"}} {{Action 21 {{name \"save\"}{active \"1\"}} {}}}}");
    QWidget *button = nodeWidget(11);
    QVERIFY(button);
    // The order is handled by the event loop, so the button becomes enabled some time later. A
    // click before that would cause no event.
    QTRY_VERIFY(button->isEnabled());
    const QString huge = path("huge.bin");
    QVERIFY(makeHugeSparseFile(huge));
    const GuiWatchdog watchdog("checkmd5 of a huge file");
    // Sends the call and comes back without its answer, which leaves the test free to act while
    // the digest runs. answer() collects the reply by this number further down.
    const int call = app->sendCall(Call{"qa", "checkmd5", {str(huge)}, 1});
    // The open file is the sign that the digest has begun. Going on earlier could test a call that
    // hasn't started yet.
    QTRY_VERIFY(heldOpen(huge));

    // A second application is served meanwhile, its own digest too.
    QFile small(path("small.bin"));
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("second application");
    small.close();
    {
        // The second application lives in this block only, so it has left before the click. Its
        // digest must come while the first one is still reading.
        QAApp second(quint16(Monitor::instance().port()), QStringLiteral("second"), formTree, 11);
        QVERIFY(second.fe);
        const QByteArray sum = run(QStringLiteral("md5sum"), {small.fileName()}).out.left(32);
        QCOMPARE(second.qa("checkmd5", {str(small.fileName())}), qaReply({qaString(1, sum)}));
    }

    // The user's click waits behind the call's answer: the runtime sees the
    // digest first, then the click. The file ends now, where the digest had
    // got to, so that the answer comes.
    QTest::mouseClick(button, Qt::LeftButton);
    // Shows that the digest was still running when the click was made; otherwise the order of
    // answer and click would prove nothing.
    QVERIFY(heldOpen(huge));
    // Cut to nothing, the file gives the reader its end at once. The digest then covers however
    // much had been read, which differs from run to run, so only its length is checked below.
    QVERIFY(QFile::resize(huge, 0));
    const QByteArray answer = app->answer(call);
    QVERIFY2(answer.startsWith("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 "),
             answer.constData());
    QCOMPARE(valueAt(answer, 1).size(), 32);
    QString events;
    // The macro evaluates this again and again, and each pass appends what has arrived since.
    // Keeping the text across passes means that an event is not lost if it comes together with or
    // after others.
    QTRY_VERIFY((events += app->events(), events.contains(QLatin1String("ActionEvent"))));
    // Exact, not just contained: one click has to give one event and nothing else.
    QCOMPARE(events, QStringLiteral("{ActionEvent 0{{idRef \"11\"}}}"));
    QVERIFY(!heldOpen(huge));
}

void TestQAFiles::digestStopsWithItsCall()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const QString huge = path("huge.bin");
    QVERIFY(makeHugeSparseFile(huge));
    const GuiWatchdog watchdog("checkmd5 of a huge file");

    // A newer call takes the place of the open one: that one is answered
    // as replaced, the newer one as usual, and the digest stops reading.
    const int digest = app->sendCall(Call{"qa", "checkmd5", {str(huge)}, 1});
    QTRY_VERIFY(heldOpen(huge));
    const int newer = app->sendCall(Call{"qa", "getpid", {}, 1});
    QCOMPARE(app->answer(digest),
             QByteArray("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"Front call "
                        "checkmd5 replaced by a newer one before it answered\"} } }"));
    // The Monitor runs inside the test program, so the process number in the answer is the test's
    // own.
    QVERIFY(app->answer(newer).contains(QByteArray::number(QCoreApplication::applicationPid())));
    // The answer can arrive before the reader has let go of the file, so this waits for it.
    QTRY_VERIFY(!heldOpen(huge));

    // The application ends while its digest runs: the digest stops too.
    app->sendCall(Call{"qa", "checkmd5", {str(huge)}, 1});
    QTRY_VERIFY(heldOpen(huge));
    // Nobody takes the answer of this call: its application is gone. cleanup() finds the pointer
    // already empty, which is fine for reset().
    m_app.reset();
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QTRY_VERIFY(!heldOpen(huge));
}

void TestQAFiles::listDirectory()
{
    QAApp *app = startApp();
    QVERIFY(app);
    QDir folder(path("listed"));
    // Creates the outer folder along with the inner one.
    QVERIFY(folder.mkpath(QStringLiteral("Sub")));
    for (const char *name : {"b.txt", "A.txt", "c.dat", ".hidden"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Hidden files are left out, while "." and ".." are listed. Upper and lower case sort
    // together: A.txt, b.txt, c.dat, Sub. The doubled backslash is the escaped line feed as the
    // reply carries it.
    QCOMPARE(app->qa("ls", {str(folder.path()), str(QStringLiteral("*"))}),
             qaReply({qaString(1, ".\\n..\\nA.txt\\nb.txt\\nc.dat\\nSub")}));
    // The pattern holds for folders too, so the dots and Sub disappear.
    QCOMPARE(app->qa("ls", {str(folder.path()), str(QStringLiteral("*.txt"))}),
             qaReply({qaString(1, "A.txt\\nb.txt")}));
    // A folder that doesn't exist gives an empty list, not an error.
    QCOMPARE(app->qa("ls", {str(path("nofolder")), str(QStringLiteral("*"))}),
             qaReply({qaString(1, "")}));
}

// --- custom dictionaries ---

void TestQAFiles::customDictionaries()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const QString folder = dictionariesPath();
    const QString words = QStringLiteral("first\nsecond\n");
    QCOMPARE(app->qa("setcustomdicfilecontent", {str(QStringLiteral("en_US.dic")), str(words)}),
             noValues());
    // The file is named by "custom-" and the name from the call, and read here directly so that
    // writing is checked apart from the call that reads.
    QFile written(folder + QStringLiteral("/custom-en_US.dic"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), words.toLocal8Bit());
    written.close();
    QCOMPARE(app->qa("getcustomdicfilecontent", {str(QStringLiteral("en_US.dic"))}),
             qaReply({qaString(1, "first\\nsecond\\n")}));
    // Written again: replaced.
    QCOMPARE(app->qa("setcustomdicfilecontent", {str(QStringLiteral("en_US.dic")), str("x")}),
             noValues());
    QCOMPARE(app->qa("getcustomdicfilecontent", {str(QStringLiteral("en_US.dic"))}),
             qaReply({qaString(1, "x")}));
    // A language without a file answers with an empty value and succeeds.
    QCOMPARE(app->qa("getcustomdicfilecontent", {str(QStringLiteral("fr_FR.dic"))}),
             qaReply({qaString(1, "")}));

    // Only the ".dic" files go.
    QFile affix(folder + QStringLiteral("/en_US.aff"));
    QVERIFY(affix.open(QIODevice::WriteOnly));
    affix.close();
    QCOMPARE(app->qa("deletecustomdicfiles"), noValues());
    // Only the affix file may be left, so this also fails when another test leaves a regular file
    // in this folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("en_US.aff")});
}

void TestQAFiles::customDictionaryRefusesPaths_data()
{
    QTest::addColumn<QString>("language");
    // Where the file would land without the check, below the dictionaries
    // folder's parent.
    QTest::addColumn<QString>("target");
    // The prefix is joined to the name, so the folder here is called "custom-.." and is no step
    // upwards. The slash in the language is what would lead into it.
    QTest::newRow("up") << QStringLiteral("../x") << QStringLiteral("dictionaries/custom-../x");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("dictionaries/custom-a/b");
    // On Linux a backslash and a colon are ordinary characters of a file name, so without the
    // check these two rows would simply create such a file.
    QTest::newRow("backslash") << QStringLiteral("a\\b")
                               << QStringLiteral("dictionaries/custom-a\\b");
    QTest::newRow("drive") << QStringLiteral("C:x") << QStringLiteral("dictionaries/custom-C:x");
}

void TestQAFiles::customDictionaryRefusesPaths()
{
    QFETCH(QString, language);
    QFETCH(QString, target);
    QAApp *app = startApp();
    QVERIFY(app);
    const QString folder = dictionariesPath();
    // The folders a path would need are there, so only the check stops it.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/custom-a")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/custom-..")));
    const QString file = QDir(folder).filePath(QStringLiteral("../") + target);
    // A refused name is answered like a successful write. Only the missing file tells the
    // difference, which is why the next line looks for it.
    QCOMPARE(app->qa("setcustomdicfilecontent", {str(language), str("words")}), noValues());
    QVERIFY2(!QFile::exists(file), qPrintable(file));
    // For the reading half the file is put there by hand. An empty answer then comes from the
    // refusal and not from a file that is missing.
    QFile planted(file);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("secret");
    planted.close();
    QCOMPARE(app->qa("getcustomdicfilecontent", {str(language)}), qaReply({qaString(1, "")}));
    QFile::remove(file);
}

void TestQAFiles::clearDictionaryCache()
{
    QAApp *app = startApp();
    QVERIFY(app);
    // The spy is set up before the call, and the signal has to come exactly once.
    QSignalSpy released(SpellDictionaries::instance(), &SpellDictionaries::released);
    QCOMPARE(app->qa("cleardictionarycache"), noValues());
    QCOMPARE(released.size(), 1);
}

// --- glyphs and the clipboard ---

void TestQAFiles::ttf2Svg()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    // Enters the name icons.ttf for a font family that is installed, whichever comes first, so the
    // test needs no font file of its own. The table is shared by the whole program, so the entry
    // is removed at the end.
    NImageFont::imageFontTable().insert(9001,
                                        {QStringLiteral("icons.ttf"), families.first(), QString()});

    const auto valid = [this](const QString &svg) {
        QFile file(path("glyph.svg"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QByteArray("cannot write");
        file.write(svg.toUtf8());
        file.close();
        const Run checked =
            run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file.fileName()});
        return checked.exitCode == 0 ? QByteArray() : checked.err;
    };
    // A file name, a hexadecimal character code and, if wanted, a colour: 41 is A, e9 is é, 263a
    // is a smiling face. The last name isn't in the table and still has to give a picture.
    for (const char *spec : {"icons.ttf:41", "icons.ttf:e9:red", "unregistered.ttf:263a"}) {
        const QByteArray answer = app->qa("ttf2svg", {str(QString::fromLatin1(spec))});
        // Cutting two bytes off the reply without values leaves the part before its first value.
        // The glyph comes at position 0, unlike the other calls here that return a text at
        // position 1.
        QVERIFY2(answer.startsWith(qaReply({}).chopped(2) + "{FunctionCallReturn 0 "),
                 answer.constData());
        const QString svg = valueAt(answer, 0);
        QVERIFY2(svg.contains(QLatin1String("<svg")), qPrintable(svg));
        QCOMPARE(valid(svg), QByteArray());
        // The text must be plain ASCII, also for e9 and 263a, whose characters are not.
        for (const QChar c : svg)
            QVERIFY(c.unicode() < 128);
        if (QByteArray(spec).endsWith(":red"))
            QVERIFY2(svg.contains(QLatin1String("#ff0000")), qPrintable(svg));
    }
    // The message repeats what follows the colon. With no colon in the parameter that part is
    // empty.
    QCOMPARE(app->qa("ttf2svg", {str(QStringLiteral("f.ttf:zz"))}), failed("Can't convert:zz"));
    QCOMPARE(app->qa("ttf2svg", {str(QStringLiteral("f.ttf"))}), failed("Can't convert:"));
    NImageFont::imageFontTable().remove(9001);
}

void TestQAFiles::clipboardHtml()
{
    QAApp *app = startApp();
    QVERIFY(app);
    QCOMPARE(app->qa("setclipboardhtml", {str(QStringLiteral("<b>bold</b> & more"))}), noValues());
    // The data belongs to the clipboard, so it is only read here and not deleted.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(data && data->hasHtml());
    // The markup comes back unchanged; the bare ampersand is not turned into an entity.
    QCOMPARE(data->html(), QStringLiteral("<b>bold</b> & more"));
}

// --- caches ---

void TestQAFiles::caches()
{
    QAApp *app = startApp();
    QVERIFY(app);
    // The web cache of the Monitor's network manager.
    QNetworkAccessManager *network = ConnectionHost::instance()->networkAccessManager();
    QVERIFY(network);
    // No delete is needed: setCache() hands the object to the network manager.
    auto *disk = new QNetworkDiskCache;
    disk->setCacheDirectory(path("webcache"));
    network->setCache(disk);
    QNetworkCacheMetaData meta;
    const QUrl url(QStringLiteral("http://127.0.0.1/cached"));
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    // prepare() gives a device for the body, and insert() files the entry and takes the device
    // back. The entry is not in the cache before that.
    QIODevice *entry = disk->prepare(meta);
    QVERIFY(entry);
    entry->write("cached body");
    disk->insert(entry);
    // Proves that the entry was there, so that its absence after the call means something.
    QVERIFY(disk->metaData(url).isValid());
    QCOMPARE(app->qa("clearwebkitcache"), stringReply("0"));
    QVERIFY(!disk->metaData(url).isValid());
    // The cache is already empty here; the answer is the same as before.
    QCOMPARE(app->qa("clearwebcache"), stringReply("0"));

    // The file cache.
    FileCacheManager *files = FileCacheManager::instance();
    QVERIFY(files->isEnabled());
    QCOMPARE(files->storeFile(QStringLiteral("pictures/p.png"), "png data"),
             int(FileCacheManager::Stored));
    QVERIFY(files->fileCount() > 0);
    // This call empties the file cache, on disk as well as in its count. clearfilecache after it
    // finds nothing left and still succeeds.
    QCOMPARE(app->qa("clearpixmapcache"), stringReply("0"));
    QCOMPARE(files->fileCount(), 0);
    QVERIFY(!QFile::exists(files->cachePath(QStringLiteral("pictures/p.png"))));
    QCOMPARE(app->qa("clearfilecache"), stringReply("0"));

    // The answer is the state as 1 or 0, so 5 comes back as 1. A word that isn't a number counts
    // as 0, even "on".
    QCOMPARE(app->qa("enablepixmapcache", {num(5)}), qaReply({qaInteger(0, 1)}));
    QCOMPARE(app->qa("enablepixmapcache", {num(0)}), qaReply({qaInteger(0, 0)}));
    QCOMPARE(app->qa("enablepixmapcache", {str("on")}), qaReply({qaInteger(0, 0)}));
}

// --- cookies ---

void TestQAFiles::cookies()
{
    QAApp *app = startApp();
    QVERIFY(app);
    CookiesManager *jar = CookiesManager::instance();
    QSignalSpy modelSet(jar, &CookiesManager::setAllCookiesForModel);
    const QString kept = QStringLiteral(
        "kept=one; expires=Fri, 01-Jan-2100 00:00:00 GMT; domain=shop.example; path=/cart");
    const QString session = QStringLiteral("session=two; domain=shop.example; path=/");
    // One cookie per line. The first has an expiry date and is persistent, the second has none and
    // lasts for the session; the reload further down depends on this difference. The model is told
    // once for the whole set, not once per cookie.
    QCOMPARE(app->qa("setallcookies", {str(kept + "\n" + session)}), stringReply("0"));
    QCOMPARE(modelSet.size(), 1);
    QCOMPARE(jar->cookies().size(), 2);

    // Listed one a line, each as Python reads a Set-Cookie line.
    const QString listed = valueAt(app->qa("getallcookies"), 1);
    const QStringList lines = listed.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    // Prints one line per cookie with its name, value, domain, path and whether it expires. A
    // leading dot of the domain is dropped, so both ways of writing it pass.
    const QByteArray python = "import sys\n"
                              "from http.cookies import SimpleCookie\n"
                              "for line in sys.stdin.read().split('\\n'):\n"
                              "    c = SimpleCookie()\n"
                              "    c.load(line)\n"
                              "    for m in c.values():\n"
                              "        print(m.key, m.value, m['domain'].lstrip('.'), m['path'],\n"
                              "              'expires' if m['expires'] else 'session')\n";
    const Run parsed = run(QStringLiteral("python3"),
                           {QStringLiteral("-c"), QString::fromUtf8(python)}, listed.toUtf8());
    // A Python error would show up here, ahead of the comparison of the lines.
    QCOMPARE(parsed.err, QByteArray());
    QCOMPARE(parsed.out, QByteArray("kept one shop.example /cart expires\n"
                                    "session two shop.example / session\n"));

    // Saved, cleared, reloaded: the persistent one comes back.
    QCOMPARE(app->qa("serializecookies"), stringReply("0"));
    // Calls the value() of the QSettings base class by its qualified name, to see what was stored
    // under the key itself.
    QVERIFY(SettingsManager::instance()
                .QSettings::value(QStringLiteral("/Monitor/Cookies/"))
                .isValid());
    QCOMPARE(app->qa("clearcookies"), stringReply("0"));
    QCOMPARE(app->qa("getallcookies"), qaReply({qaString(1, "")}));
    QCOMPARE(app->qa("unserializecookies"), stringReply("0"));
    const QList<QNetworkCookie> back = jar->cookies();
    // The session cookie was listed before saving but must not return from the settings.
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().name(), QByteArray("kept"));
    QCOMPARE(back.first().path(), QStringLiteral("/cart"));

    // Replaced by another set.
    QCOMPARE(app->qa("setallcookies", {str(QStringLiteral("other=3; domain=b.example; path=/"))}),
             stringReply("0"));
    // The jar held "kept" before. One cookie with another name shows that the set is replaced and
    // not added to.
    QCOMPARE(jar->cookies().size(), 1);
    QCOMPARE(jar->cookies().first().name(), QByteArray("other"));
    // With a single cookie the list is just its raw form, without a line feed at the end.
    QCOMPARE(
        app->qa("getallcookies"),
        qaReply({qaString(1, valueBytes(QString::fromUtf8(jar->cookies().first().toRawForm())))}));
    QCOMPARE(app->qa("clearcookies"), stringReply("0"));
    QVERIFY(jar->cookies().isEmpty());
}

void TestQAFiles::cookieTextsWithoutCookies_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral(" \n \n");
    QTest::newRow("garbage") << QStringLiteral("=;;;=\n;");
}

void TestQAFiles::cookieTextsWithoutCookies()
{
    QFETCH(QString, text);
    QAApp *app = startApp();
    QVERIFY(app);
    CookiesManager *jar = CookiesManager::instance();
    // Puts a cookie into the jar first. With an empty jar the test couldn't tell clearing from
    // doing nothing.
    QCOMPARE(app->qa("setallcookies", {str(QStringLiteral("a=1; domain=a.example; path=/"))}),
             stringReply("0"));
    QCOMPARE(jar->cookies().size(), 1);
    // Created after the first call, so it counts signals of the second one alone. A text without a
    // usable cookie has to clear the jar through one single removal.
    QSignalSpy removed(jar, &CookiesManager::removeAllCookiesForModel);
    QCOMPARE(app->qa("setallcookies", {str(text)}), stringReply("0"));
    QCOMPARE(removed.size(), 1);
    QVERIFY(jar->cookies().isEmpty());
}

// --- the other calls ---

void TestQAFiles::extensionData()
{
    QAApp *app = startApp();
    QVERIFY(app);
    // The value is set by a function of the extension library and read back through the "qa" call,
    // so both have to use the same store.
    QCOMPARE(app->call({"fctestext", "setVar", {str("colour"), str("blue")}, 0}), qaReply({}));
    QCOMPARE(app->qa("getextensiondata", {str("colour")}), qaReply({qaString(1, "blue")}));
    // A name that was never set answers like an empty value, not as an error.
    QCOMPARE(app->qa("getextensiondata", {str("shape")}), qaReply({qaString(1, "")}));
    QCOMPARE(app->qa("clearextensiondata"), noValues());
    QCOMPARE(app->qa("getextensiondata", {str("colour")}), qaReply({qaString(1, "")}));
    QCOMPARE(DLL::extensionVariable(QStringLiteral("colour")), QString());
    // The library stays loaded for the program as a whole, so the test unloads what it caused to
    // be loaded.
    DLL::unloadLibrary(QStringLiteral("fctestext"));
}

void TestQAFiles::debugSwitches()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const auto flag = [app](const QList<Param> &params) {
        return app->qa("getorsetloggingvariable", params);
    };
    // The answer carries the value after the call. "yes", "true" and "1" switch on.
    QCOMPARE(flag({str("set"), str("g_QADebug"), str("yes")}), qaReply({qaInteger(0, 1)}));
    QVERIFY(MoxDebug::qa);
    QCOMPARE(flag({str("get"), str("g_QADebug")}), qaReply({qaInteger(0, 1)}));
    // Any word other than "set" just reads: the "0" is ignored and the switch stays on.
    QCOMPARE(flag({str("anything"), str("g_QADebug"), str("0")}), qaReply({qaInteger(0, 1)}));
    // "on" is not among the accepted words and so switches off. The same goes for "TRUE" below, as
    // case counts.
    QCOMPARE(flag({str("set"), str("g_QADebug"), str("on")}), qaReply({qaInteger(0, 0)}));
    QVERIFY(!MoxDebug::qa);
    QCOMPARE(flag({str("set"), str("g_TreeDebug"), str("true")}), qaReply({qaInteger(0, 1)}));
    QVERIFY(MoxDebug::tree);
    QCOMPARE(flag({str("set"), str("g_InterfaceDebug"), str("1")}), qaReply({qaInteger(0, 1)}));
    QVERIFY(MoxDebug::interfaceDebug);
    QCOMPARE(flag({str("set"), str("g_InterfaceDebug"), str("TRUE")}), qaReply({qaInteger(0, 0)}));
    // An unknown switch reads as 0 and is no error.
    QCOMPARE(flag({str("set"), str("g_NoSuch"), str("1")}), qaReply({qaInteger(0, 0)}));

    // The drag-and-drop switch tells its value on the standard output.
    QByteArray answer;
    // The answer is stored by the lambda and compared after the capture, so that a failure message
    // of the test goes to the real output and not into the sink.
    QCOMPARE(capturedStdout([&] {
                 answer = flag({str("set"), str("g_DndDebug"), str("1")});
             }),
             QByteArray("g_DndDebug:1\n"));
    QCOMPARE(answer, qaReply({qaInteger(0, 1)}));
    QVERIFY(MoxDebug::dragAndDrop);
    // Reading prints the line too, not only setting.
    QCOMPARE(capturedStdout([&] {
                 answer = flag({str("get"), str("g_DndDebug")});
             }),
             QByteArray("g_DndDebug:1\n"));
    QCOMPARE(capturedStdout([&] {
                 answer = flag({str("set"), str("g_DndDebug"), str("no")});
             }),
             QByteArray("g_DndDebug:0\n"));
    QCOMPARE(answer, qaReply({qaInteger(0, 0)}));
    // The switches belong to the program and outlast the application. The other two were already
    // switched off above.
    MoxDebug::tree = MoxDebug::interfaceDebug = false;
}

void TestQAFiles::webPermissions()
{
    QAApp *app = startApp();
    QVERIFY(app);
    const int geolocation = int(QWebEnginePage::Geolocation);
    // Starts from a known state, because the answers below give the value from before the call.
    Monitor::instance().setPermission(geolocation, false);
    // Answers 0, the old value, while the table already holds the new one. The same call again
    // therefore answers 1.
    QCOMPARE(app->qa("setwebviewpermission", {str("Geolocation"), num(1)}),
             qaReply({qaInteger(0, 0)}));
    QVERIFY(Monitor::instance().permission(geolocation));
    QCOMPARE(app->qa("setwebviewpermission", {str("Geolocation"), num(1)}),
             qaReply({qaInteger(0, 1)}));
    // Only the number 1 grants: 2 is stored as a refusal, although it isn't zero.
    QCOMPARE(app->qa("setwebviewpermission", {str("Geolocation"), num(2)}),
             qaReply({qaInteger(0, 1)}));
    QVERIFY(!Monitor::instance().permission(geolocation));
    QCOMPARE(app->qa("setwebviewpermission", {str("NoSuchFeature"), num(1)}),
             failed("QWebEnginePage::Feature 'NoSuchFeature' not known."));
    // Names are matched with their case.
    QCOMPARE(app->qa("setwebviewpermission", {str("geolocation"), num(1)}),
             failed("QWebEnginePage::Feature 'geolocation' not known."));

    // The web views ask the Monitor's table.
    QCOMPARE(app->qa("setwebviewpermission", {str("Notifications"), num(1)}),
             qaReply({qaInteger(0, 0)}));
    // Each use opens a page of another origin, so the "denied" expected below can't be spoiled by
    // the engine remembering this "granted".
    QCOMPARE(notificationAnswer(), QStringLiteral("granted"));
    QCOMPARE(app->qa("setwebviewpermission", {str("Notifications"), num(0)}),
             qaReply({qaInteger(0, 1)}));
    QCOMPARE(notificationAnswer(), QStringLiteral("denied"));
}

void TestQAFiles::componentUrlFlag()
{
    QAApp *app = startApp();
    QVERIFY(app);
    View *view = app->view();
    // The flag belongs to the view, and each test gets a new application with a new view, so it
    // starts switched off.
    QVERIFY(!view->webContainerQaOption());
    QCOMPARE(app->qa("setignorehvncomponenturl", {num(1)}), noValues());
    QVERIFY(view->webContainerQaOption());
    QCOMPARE(app->qa("setignorehvncomponenturl", {num(0)}), noValues());
    QVERIFY(!view->webContainerQaOption());
}

int main(int argc, char *argv[])
{
    // Declared first and thus destroyed last, after the application object and everything that may
    // still write files.
    IsolatedHome home;
    // Has to be in the environment before the web engine starts its processes. With its sandbox
    // on, Chromium refuses to run as root, which is common in containers.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt takes this attribute into account only when it is set before the application object
    // exists; the web engine needs the shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    int result;
    {
        // The inner block destroys the test object, and with it an application or connection still
        // open, before the profile goes.
        TestQAFiles test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    // A profile has to outlive the pages that use it and go before the application object does, so
    // it is deleted between the two. Without a profile the pointer is null and nothing happens.
    delete WWebEngineProfile::existingProfile();
    return result;
}

#include "tst_qafiles.moc"
