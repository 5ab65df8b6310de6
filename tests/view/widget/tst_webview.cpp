// The client's browser view in the real engine: zoom and gestures, permissions,
// new windows and restricted pages, menus, alerts and console, script results
// and printing. Pages come from a loopback HTTP server; the desktop's handler
// is a URL handler of the test, the print dialog the dialog runner's answerer.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "common/dialogrunner.h"
#include "common/logmessage.h"
#include "common/monotonicclock.h"
#include "connection/connectionhost.h"
#include "view/widget/webhost.h"
#include "view/widget/wwebengineprofile.h"
#include "view/widget/wwebengineview.h"
#include "view/widget/zoombox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineSettings>

#include <memory>

namespace {

// Answers GET requests from a table of pages and keeps every request line.
class PageServer : public QTcpServer
{
public:
    // The server listens as soon as it is built, so a test can make one of its own beside the
    // shared one. initTestCase checks that the shared one really listens.
    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The loop empties the queue, so connections that came in together are all taken by a
            // single run of this slot.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                // A later socket may get this one's address: its buffer goes first.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    // The socket is the sender of the signal being handled, so it is deleted from
                    // the event loop and not here.
                    socket->deleteLater();
                });
            }
        });
        // Port 0 lets the system pick a free port, which is why url() and origin() build their
        // addresses from serverPort().
        listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // Takes the form read() stores: method, one space and path, such as "GET /moved". Protocol
    // version and headers are not part of it.
    bool has(const QByteArray &line) const { return requests.contains(line); }

    // Keys are paths as they stand in the request line, with the leading slash. A path found in
    // both tables is answered as a redirect, because read() looks there first.
    QHash<QByteArray, QByteArray> pages;
    QHash<QByteArray, QByteArray> redirects;
    // Grows in the order in which requests became complete and keeps repeats, so that a test can
    // count how often a page was fetched.
    QList<QByteArray> requests;

private:
    // Runs whenever bytes arrive, gathers them per socket until the headers are complete, then
    // answers once and closes. For a POST the method and path are recorded like those of a GET;
    // its body is not looked at.
    void read(QTcpSocket *socket)
    {
        // The first access makes an empty buffer for the socket. The reference must not be used
        // after disconnectFromHost() below, since the disconnected handler removes the entry it
        // points to.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // A request may come in several pieces. Without the blank line that ends the headers there
        // is nothing to answer yet, and the bytes stay in the buffer for the next call.
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray line = buffer.left(buffer.indexOf("\r\n"));
        buffer.clear();
        const QList<QByteArray> parts = line.split(' ');
        // "GET /a HTTP/1.1" is kept as "GET /a". value() gives an empty array for a missing part,
        // so a malformed line is recorded too and does not stop the test with an index error.
        requests << parts.value(0) + ' ' + parts.value(1);
        const QByteArray path = parts.value(1);
        // The answer for a path in neither table; the branches below replace it.
        QByteArray head = "HTTP/1.1 404 Not Found\r\n";
        QByteArray body = "<html><head><title>missing</title></head></html>";
        if (redirects.contains(path)) {
            head = "HTTP/1.1 302 Found\r\nLocation: " + redirects.value(path) + "\r\n";
            body.clear();
        } else if (pages.contains(path)) {
            head = "HTTP/1.1 200 OK\r\n";
            body = pages.value(path);
        }
        // The length tells the engine where the body ends, and "Connection: close" that the socket
        // takes no second request. disconnectFromHost() closes after the written bytes have gone
        // out, so the answer is not cut off.
        socket->write(head + "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// The zero margin puts the body at the view's top left corner, so that elements with a given size
// lie under the fixed points the tests click. The title is what many tests read to learn which
// page is shown or how far its script has come.
QByteArray titled(const QByteArray &title, const QByteArray &body = {})
{
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0\">" + body +
           "</body></html>";
}

// The desktop's handler for every scheme a page might hand over.
class DesktopHandler : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices calls the slot by its name, so open() has to remain a slot that takes one
    // QUrl. Schemes the client should refuse, file and ftp, are registered as well: an address
    // handed over by mistake then shows up in opened.
    DesktopHandler()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp", "vnc"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopHandler() override
    {
        // The handlers belong to the whole process, not to one test. The list must match the
        // constructor's, or a scheme would stay registered after the object's end.
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp", "vnc"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Repeats are kept, so the size is the number of programs that would have been started.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// The shell around the views: what they read of it and what they tell it.
class TestHost : public ConnectionHost, public WebHost
{
public:
    // One object serves as both hosts. As a member of the test class it is installed before the
    // first view is made, and the destructor takes both pointers back before the object is gone.
    TestHost()
    {
        ConnectionHost::install(this);
        WebHost::install(this);
    }
    ~TestHost() override
    {
        ConnectionHost::install(nullptr);
        WebHost::install(nullptr);
    }

    void writeLog(const LogMessage &record) override { logs << record.text; }
    void notifyQAConnections(const QString &text) override { notifications << text; }
    void showWarning(const QString &title, const QString &text) override
    {
        // Title and text are joined with a bar, so that one string comparison checks both, as in
        // "Javascript Alert - <origin>|Stock is low".
        warnings << title + QLatin1Char('|') + text;
    }
    bool isDebugMode() const override { return debug; }

    bool webDebuggingOnStart() const override { return debuggingOnStart; }
    // Adds one entry for each request: true if the view already had its page and had set the
    // attribute, false otherwise. The size counts the requests, while the value shows whether the
    // view asked too early in its construction.
    void openDeveloperTools(QWebEngineView *view) override
    {
        // What the view had done before it asked.
        auto *web = qobject_cast<WWebEngineView *>(view);
        toolsOpened << (web && web->webPage() &&
                        view->settings()->testAttribute(
                            QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    }
    // A feature without an entry is denied, which the geolocation row with feature -1 relies on.
    bool webPermission(int feature) const override { return permissions.value(feature, false); }
    QMap<QString, QString> spellCheckLanguages() const override { return languages; }
    bool allSpellCheckLanguages() const override { return allLanguages; }
    void setAllSpellCheckLanguages(bool all) override { allLanguages = all; }
    bool isTestRunnerMode() const override { return testRunner; }

    // Brings the host back to its defaults between tests. The language map is left alone;
    // spellCheckEntries assigns the whole of it before it opens a menu.
    void reset()
    {
        logs.clear();
        notifications.clear();
        warnings.clear();
        toolsOpened.clear();
        permissions.clear();
        debug = debuggingOnStart = testRunner = allLanguages = false;
    }

    QStringList logs;
    QStringList notifications;
    QStringList warnings;
    QList<bool> toolsOpened;
    QHash<int, bool> permissions;
    QMap<QString, QString> languages;
    bool debug = false;
    bool debuggingOnStart = false;
    bool testRunner = false;
    bool allLanguages = false;
};

// The spy is connected before the load starts, so the end cannot be missed. Gives false both for a
// failed load and after 20 seconds without an end. Any loadFinished counts, so an earlier load
// must have ended before this is called, or its end would be taken for this one's.
bool loadPage(QWebEngineView &view, const QUrl &url)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(url);
    return finished.wait(20000) && finished.last().value(0).toBool();
}

// Makes the engine's asynchronous call look synchronous. An invalid value comes back when no
// answer arrives within 20 seconds. Other events are handled during the wait, so signals from the
// page may reach the test before this returns. Scripts run for their effect alone mostly end in
// "true" to give a plain result.
QVariant evaluate(QWebEngineView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(20000);
    // qWait() runs the event loop, which delivers the answer; a loop that merely slept would run
    // into the deadline.
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

// The widget the engine renders into and takes the input events.
QWidget *renderWidget(QWebEngineView &view)
{
    // Without a focus proxy there is no separate widget to aim at, and the view itself takes the
    // events. Code that depends on the difference, such as gestures(), checks that the two are not
    // the same.
    return view.focusProxy() ? view.focusProxy() : &view;
}

QMenu *openMenu()
{
    // An open menu is a top-level widget of its own, so it is found among those of the application
    // and not below the view. Gives null when none is visible.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Right-clicks until the engine's menu shows: a click that comes before the
// page is laid out gets none.
QMenu *rightClickMenu(QWebEngineView &view, const QPoint &at)
{
    // The 20 seconds are for the whole attempt, and each click gets up to one second of them. A
    // page that shows no menu is therefore clicked about twenty times before null is returned.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTest::mouseClick(renderWidget(view), Qt::RightButton, {}, at);
        QDeadlineTimer click(1000);
        while (!openMenu() && !click.hasExpired())
            QTest::qWait(10);
        if (QMenu *menu = openMenu())
            return menu;
    }
    return nullptr;
}

// Text and state of each entry of a menu: "Text", "-Text" when disabled,
// "+Text" when checked, "|" for a separator, "Text>" for a submenu.
QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        QString text = action->text();
        if (action->menu())
            text += QLatin1Char('>');
        // The marks are put in front one after the other, the check mark first. An entry both
        // checked and disabled therefore reads "-+Text", and a submenu that is merely enabled
        // reads "Select Language>".
        if (action->isCheckable() && action->isChecked())
            text.prepend(QLatin1Char('+'));
        if (!action->isEnabled())
            text.prepend(QLatin1Char('-'));
        out << text;
    }
    return out;
}

} // namespace

class TstWebView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction_data();
    void construction();
    void zoom_data();
    void zoom();
    void zoomBoxDrivesTheView();
    void gestures();
    void focusFollowsSyntheticClicks();
    void permissions_data();
    void permissions();
    void newWindowsGoToTheDesktop_data();
    void newWindowsGoToTheDesktop();
    void hundredWindows();
    void keysOpenOnePerSecond();
    void restrictedPage();
    void lockedPage();
    void contextMenus_data();
    void contextMenus();
    void spellCheckEntries();
    void console_data();
    void console();
    void alerts_data();
    void alerts();
    void scriptResults();
    void printing();
    void printingFails_data();
    void printingFails();
    void destroyedWhilePrinting();
    void browserWindow();
    void certificateMessage_data();
    void certificateMessage();

private:
    std::unique_ptr<WCommonWebView> shownView(bool restricted = false, bool devTools = false);

    // Members are destroyed in reverse order, so the host stays installed until the folder and the
    // server are gone. The tests' views are locals and end earlier still.
    TestHost m_host;
    PageServer m_server;
    QTemporaryDir m_dir;
};

void TstWebView::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the tests, so they can rely on a listening
    // server and a folder that exists.
    QVERIFY(m_server.isListening());
    QVERIFY(m_dir.isValid());
    m_server.pages["/a"] = titled("A");
    m_server.pages["/b"] = titled("B");
    m_server.pages["/c"] = titled("C");
    // The text area covers the point (100, 100) that the menu tests click, so the menu there is
    // the one for editable text. The next page has plain text at the same point.
    m_server.pages["/text"] =
        titled("text", "<textarea id=\"t\" style=\"width:100%;height:300px\">some</textarea>");
    m_server.pages["/plain"] =
        titled("plain", "<p style=\"height:300px;margin:0\">Nothing to edit here</p>");
    m_server.redirects["/moved"] = "/c";
}

void TstWebView::init()
{
    // Runs before every row of every test, so a row starts from the defaults and sets just what it
    // needs. A print answerer left behind would still refer to the locals of the test that set it.
    m_host.reset();
    DialogRunner::setPrintAnswerer({});
}

void TstWebView::cleanup()
{
    // Runs after a failed test as well, where QVERIFY has returned early. A menu still open would
    // be found by the next openMenu() and be taken for the answer to a new click.
    DialogRunner::setPrintAnswerer({});
    if (QMenu *menu = openMenu())
        menu->close();
}

// The view has no parent and belongs to the caller. Its size of 400 by 300 is what the pages and
// click points are laid out for. Null means the window was not exposed in time, so callers check
// the result before using it.
std::unique_ptr<WCommonWebView> TstWebView::shownView(bool restricted, bool devTools)
{
    auto view = std::make_unique<WCommonWebView>(nullptr, restricted, devTools);
    view->resize(400, 300);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

void TstWebView::construction_data()
{
    QTest::addColumn<bool>("onStart");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("opened");
    QTest::newRow("debugging on start, allowed") << true << true << true;
    QTest::newRow("debugging on start, not allowed") << true << false << false;
    QTest::newRow("no debugging on start") << false << true << false;
}

void TstWebView::construction()
{
    QFETCH(bool, onStart);
    QFETCH(bool, allowed);
    QFETCH(bool, opened);
    m_host.debuggingOnStart = onStart;
    // The view is neither shown nor loaded: all that is checked below has to be the work of the
    // constructor.
    WCommonWebView view(nullptr, true, allowed);
    // The page on the shared profile, restricted as the view; the tools,
    // when they open, come last, once all of that is done.
    QVERIFY(view.webPage());
    QVERIFY(view.webPage()->isRestricted());
    QVERIFY(view.webPage()->navigationAllowed());
    QCOMPARE(view.page()->profile(), WWebEngineProfile::existingProfile());
    QCOMPARE(view.profileGuard(), WWebEngineProfile::existingProfile());
    QVERIFY(view.settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    // Compared with a fresh printer in screen mode and not with a number, as the resolution
    // depends on the screen.
    QCOMPARE(view.printer()->resolution(), QPrinter(QPrinter::ScreenResolution).resolution());
    // One request, made when page and setting were in place, gives {true}. A request made too
    // early would give {false}, and a second one a longer list, so both fail here.
    QCOMPARE(m_host.toolsOpened, opened ? QList<bool>{true} : QList<bool>{});
}

void TstWebView::zoom_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("in") << 1.0 << "in" << 1.1 << true;
    // A step is 0.1: 4.95 would become 5.05 and is held at 5. In the same way 0.35 would become
    // 0.25 and is held at 0.3.
    QTest::newRow("in from 4.95 stops at 5") << 4.95 << "in" << 5.0 << true;
    // At a limit the factor does not change but the signal is still expected, so a listener hears
    // of every step taken.
    QTest::newRow("in at 5 stays") << 5.0 << "in" << 5.0 << true;
    QTest::newRow("out") << 1.0 << "out" << 0.9 << true;
    QTest::newRow("out from 0.35 stops at 0.3") << 0.35 << "out" << 0.3 << true;
    QTest::newRow("out at 0.3 stays") << 0.3 << "out" << 0.3 << true;
    QTest::newRow("reset") << 2.5 << "reset" << 1.0 << true;
    QTest::newRow("Control +") << 1.0 << "ctrl+plus" << 1.1 << true;
    QTest::newRow("Control =") << 1.0 << "ctrl+equal" << 1.1 << true;
    QTest::newRow("Control Shift +") << 1.0 << "ctrl+shift+plus" << 1.1 << true;
    QTest::newRow("Control -") << 1.0 << "ctrl+minus" << 0.9 << true;
    QTest::newRow("Control 0") << 3.0 << "ctrl+0" << 1.0 << true;
    // Without Control the key belongs to the page: the factor stays and no signal comes. The last
    // row says the same for the wheel.
    QTest::newRow("+ without Control") << 1.0 << "plus" << 1.0 << false;
    QTest::newRow("Control wheel up") << 1.0 << "ctrl+wheelup" << 1.1 << true;
    QTest::newRow("Control wheel down") << 1.0 << "ctrl+wheeldown" << 0.9 << true;
    QTest::newRow("wheel without Control") << 1.0 << "wheeldown" << 1.0 << false;
}

void TstWebView::zoom()
{
    QFETCH(double, start);
    QFETCH(QString, step);
    QFETCH(double, expected);
    QFETCH(bool, emitted);
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    // The qualified call goes straight to the engine's class. The start is waited for before the
    // signal is connected, so that seen holds nothing but what the step itself brings about.
    view->QWebEngineView::setZoomFactor(start);
    QTRY_VERIFY(qAbs(view->zoomFactor() - start) < 1e-6);

    // The signal comes before the factor is applied.
    QList<std::pair<double, double>> seen;
    // Keeps the announced factor together with the one in force at that moment. For "in" this is
    // {1.1, 1.0}.
    connect(view.get(), &WWebEngineView::zoomFactorChanged, this, [&](double factor) {
        seen.append({factor, view->zoomFactor()});
    });
    QWidget *target = renderWidget(*view);
    // Sends a wheel event to the render widget; 120 is one notch of an ordinary mouse wheel, and
    // the sign gives the direction. sendEvent() returns after the event has been handled.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    if (step == QLatin1String("in"))
        view->zoomIn();
    else if (step == QLatin1String("out"))
        view->zoomOut();
    else if (step == QLatin1String("reset"))
        view->resetZoom();
    else if (step == QLatin1String("ctrl+plus"))
        QTest::keyClick(target, Qt::Key_Plus, Qt::ControlModifier);
    else if (step == QLatin1String("ctrl+equal"))
        QTest::keyClick(target, Qt::Key_Equal, Qt::ControlModifier);
    else if (step == QLatin1String("ctrl+shift+plus"))
        QTest::keyClick(target, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    else if (step == QLatin1String("ctrl+minus"))
        QTest::keyClick(target, Qt::Key_Minus, Qt::ControlModifier);
    else if (step == QLatin1String("ctrl+0"))
        QTest::keyClick(target, Qt::Key_0, Qt::ControlModifier);
    else if (step == QLatin1String("plus"))
        QTest::keyClick(target, Qt::Key_Plus);
    else if (step == QLatin1String("ctrl+wheelup"))
        wheel(120, Qt::ControlModifier);
    else if (step == QLatin1String("ctrl+wheeldown"))
        wheel(-120, Qt::ControlModifier);
    else if (step == QLatin1String("wheeldown"))
        wheel(-120, Qt::NoModifier);

    // Compared without waiting: the steps are direct calls or events delivered on the spot, so the
    // signal has come by now or does not come at all.
    QCOMPARE(seen.size(), emitted ? 1 : 0);
    if (emitted) {
        // Factors are sums of doubles such as 1.0 + 0.1, so they are compared within a tolerance.
        QVERIFY2(qAbs(seen.first().first - expected) < 1e-6,
                 qPrintable(QString::number(seen.first().first)));
        QVERIFY(qAbs(seen.first().second - start) < 1e-6);
    }
    // The engine may take the new factor over a little later, so this check repeats until it holds
    // or times out.
    QTRY_VERIFY2(qAbs(view->zoomFactor() - expected) < 1e-6,
                 qPrintable(QString::number(view->zoomFactor())));
}

void TstWebView::zoomBoxDrivesTheView()
{
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    ZoomBox box(view.get(), nullptr);
    // The buttons are found by object name. A renamed one gives null and stops the test at the
    // check below.
    auto *plus = box.findChild<QAbstractButton *>(QStringLiteral("m_ZoomPlusButton"));
    auto *reset = box.findChild<QAbstractButton *>(QStringLiteral("m_ZoomResetButton"));
    auto *factor = box.findChild<QAbstractButton *>(QStringLiteral("m_ZoomFactor"));
    QVERIFY(plus && reset && factor);
    // Emitting released() tests the connection between box and view without a mouse. The label has
    // to follow the view: a factor of 1.1 reads "110%".
    emit plus->released();
    QTRY_VERIFY(qAbs(view->zoomFactor() - 1.1) < 1e-6);
    QCOMPARE(factor->text(), QStringLiteral("110%"));
    emit reset->released();
    QTRY_VERIFY(qAbs(view->zoomFactor() - 1.0) < 1e-6);
    QCOMPARE(factor->text(), QStringLiteral("100%"));
}

void TstWebView::gestures()
{
    // The view gets a parent because the tree gesture below reports the parent widget. The parent
    // also deletes the view.
    QWidget parent;
    parent.resize(400, 300);
    auto *view = new WCommonWebView(&parent, false, true);
    view->resize(400, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    QWidget *target = renderWidget(*view);
    // The gestures are made on the widget the engine renders into. If this were the view itself,
    // the test would not show that events from below reach it.
    QVERIFY(target != view);
    // Returns whether the press was accepted, which is how a used gesture is told from one that
    // went on to the page.
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(20, 20),
                          target->mapToGlobal(QPointF(20, 20)), Qt::RightButton, Qt::RightButton,
                          modifiers);
        // Mouse events start out accepted, so the flag is cleared first; otherwise the result
        // would say nothing about the receiver.
        event.setAccepted(false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };

    // Shift+Alt: the developer tools only in debug mode.
    QVERIFY(!press(Qt::ShiftModifier | Qt::AltModifier) || m_host.toolsOpened.isEmpty());
    QVERIFY(m_host.toolsOpened.isEmpty());
    m_host.debug = true;
    QVERIFY(press(Qt::ShiftModifier | Qt::AltModifier));
    QCOMPARE(m_host.toolsOpened.size(), 1);
    // Open already: its window comes to the front instead.
    auto *tools = new WBrowserWindow(QStringLiteral("Developer Tools"));
    // From here on the page has a tools page. The same gesture then leaves toolsOpened at 1 and
    // shows the window, which had not been shown before.
    view->page()->setDevToolsPage(tools->view()->page());
    QVERIFY(press(Qt::ShiftModifier | Qt::AltModifier));
    QCOMPARE(m_host.toolsOpened.size(), 1);
    QTRY_VERIFY(tools->isVisible());
    // Other modifiers are not the gesture.
    press(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    QCOMPARE(m_host.toolsOpened.size(), 1);
    delete tools;

    // Shift+Control: the tree of the view's parent.
    QSignalSpy tree(view, &WWebEngineView::showModelTreeView);
    QVERIFY(press(Qt::ShiftModifier | Qt::ControlModifier));
    QCOMPARE(tree.size(), 1);
    QCOMPARE(tree.at(0).at(0).value<QWidget *>(), &parent);

    // A view that allows no tools lets the gesture pass, debug mode or not.
    auto *plain = new WCommonWebView(&parent, false, false);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(plain, &event);
    QCOMPARE(m_host.toolsOpened.size(), 1);

    QSignalSpy font(view, &WWebEngineView::updateFont);
    // The size has to differ, since setting an equal font brings no change event and so no signal.
    QFont bigger = view->font();
    bigger.setPointSize(bigger.pointSize() + 4);
    view->setFont(bigger);
    QCOMPARE(font.size(), 1);
}

void TstWebView::focusFollowsSyntheticClicks()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit;
    auto *view = new WCommonWebView;
    layout->addWidget(other);
    layout->addWidget(view);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget has the focus only in an active window, so both focus checks below depend on this.
    window.activateWindow();
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    // The line edit takes the focus first. Without that, the view might have it from the start and
    // the last check would prove nothing.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QWidget *target = renderWidget(*view);
    // A release the test player sends itself takes the focus to the view.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    // hasFocus() follows the focus proxy, so it is true also when the render widget is the one
    // that holds the focus.
    QVERIFY(view->hasFocus());
}

void TstWebView::permissions_data()
{
    QTest::addColumn<int>("feature");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    // The answer comes after the script has returned, so the scripts leave it in the page's title,
    // where the test can wait for it.
    const QString notification = QStringLiteral(
        "Notification.requestPermission().then(function (p) { document.title = p; });");
    const QString location = QStringLiteral(
        "navigator.geolocation.getCurrentPosition(function () { document.title = 'located'; },"
        " function (e) { document.title = 'error ' + e.code; });");
    QTest::newRow("notifications granted") << 0 << true << notification << "granted";
    QTest::newRow("notifications denied") << 0 << false << notification << "denied";
    // Granted, but there is nothing to locate with: not the denial's code 1.
    QTest::newRow("geolocation granted") << 1 << true << location << "error 2";
    QTest::newRow("geolocation without an entry") << -1 << false << location << "error 1";
}

void TstWebView::permissions()
{
    QFETCH(int, feature);
    QFETCH(bool, granted);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    // The engine keeps an answer for its origin: a server of its own.
    PageServer server;
    // An origin includes the port, so what the engine has kept for the shared server does not
    // apply to this one.
    server.pages["/p"] = titled("asking");
    // Feature -1 puts nothing into the table. The host then answers with its default, and the row
    // tests the case of a missing entry.
    if (feature >= 0)
        m_host.permissions.insert(feature, granted);
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(server.url("/p"))));
    evaluate(*view, script);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), expected, 20000);
}

void TstWebView::newWindowsGoToTheDesktop_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("window.open http on a click") << "click open"
                                                 << "http://127.0.0.1:9/new"
                                                 << "opened";
    QTest::newRow("new-window link https") << "link"
                                           << "https://127.0.0.1:9/secure"
                                           << "opened";
    QTest::newRow("new-window link mailto") << "link"
                                            << "mailto:someone@example.com"
                                            << "opened";
    QTest::newRow("new-window link file") << "link"
                                          << "file:///etc/hostname"
                                          << "refused";
    QTest::newRow("window.open ftp on a click") << "click open"
                                                << "ftp://127.0.0.1:9/f"
                                                << "refused";
    // Nobody asked: dropped whatever the address.
    QTest::newRow("window.open http by the script alone") << "open"
                                                          << "http://127.0.0.1:9/new"
                                                          << "dropped";
    QTest::newRow("window.open mailto by the script alone") << "open"
                                                            << "mailto:someone@example.com"
                                                            << "dropped";
    QTest::newRow("a link the script clicks") << "script click"
                                              << "https://127.0.0.1:9/secure"
                                              << "dropped";
}

void TstWebView::newWindowsGoToTheDesktop()
{
    // "how" chooses between a script on its own, a script that clicks the link and a real mouse
    // click. "outcome" chooses between an address at the handler and one of two log texts. The
    // scripts act without the user, so their rows expect "dropped" even for schemes that a click
    // may open.
    QFETCH(QString, how);
    QFETCH(QString, target);
    QFETCH(QString, outcome);
    DesktopHandler desktop;
    // A page from a local file may link to files.
    const QString file = m_dir.filePath(QStringLiteral("links.html"));
    {
        // The inner block closes the file before the view loads it, so the whole text is on disk
        // by then.
        QFile page(file);
        QVERIFY(page.open(QIODevice::WriteOnly));
        // Button or link fill the whole view, so a click at (100, 100) hits them wherever the text
        // is drawn.
        const QByteArray style = "style=\"display:block;width:400px;height:300px\"";
        page.write("<html><body style=\"margin:0\">" +
                   (how == QLatin1String("click open")
                        ? "<button id=\"l\" " + style + " onclick=\"window.open('" +
                              target.toUtf8() + "')\">open</button>"
                        : "<a id=\"l\" target=\"_blank\" href=\"" + target.toUtf8() + "\" " +
                              style + ">link</a>") +
                   "</body></html>");
    }
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl::fromLocalFile(file)));
    // Counted before the action and compared at the end: a window opened inside the client would
    // raise the number.
    const int widgets = QApplication::topLevelWidgets().size();
    // Loading may have logged something. After this, the last record is about the action below.
    m_host.logs.clear();
    if (how == QLatin1String("open"))
        evaluate(*view, QStringLiteral("window.open('%1'); true").arg(target));
    else if (how == QLatin1String("script click"))
        evaluate(*view, QStringLiteral("document.getElementById('l').click(); true"));
    else
        QTest::mouseClick(renderWidget(*view), Qt::LeftButton, {}, QPoint(100, 100));
    if (outcome == QLatin1String("opened")) {
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened.size(), 1, 20000);
        QCOMPARE(desktop.opened.first(), QUrl(target));
    } else {
        // The log record shows that the page's request has been dealt with. To look at the
        // handler's empty list earlier would prove nothing, because the request might still be on
        // its way.
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.logs.isEmpty(), 20000);
        QVERIFY2(m_host.logs.last().contains(outcome == QLatin1String("refused")
                                                 ? QStringLiteral("refused")
                                                 : QStringLiteral("without the user's action")),
                 qPrintable(m_host.logs.last()));
        QVERIFY(desktop.opened.isEmpty());
    }
    // No window inside the client, and the page stayed where it was.
    QCOMPARE(QApplication::topLevelWidgets().size(), widgets);
    QCOMPARE(view->url(), QUrl::fromLocalFile(file));
}

// A page that opens windows in a loop opens none on its own, and one for the
// user's click; the view still answers.
void TstWebView::hundredWindows()
{
    DesktopHandler desktop;
    PageServer server;
    server.pages["/loop"] = titled(
        "A", "<button style=\"display:block;width:400px;height:300px\" onclick=\"for (var i = "
             "0; i < 100; ++i) window.open('http://127.0.0.1:9/c' + i)\">open</button>");
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(server.url("/loop"))));
    const int widgets = QApplication::topLevelWidgets().size();
    m_host.logs.clear();
    evaluate(*view,
             QStringLiteral("for (var i = 0; i < 100; ++i) window.open('http://127.0.0.1:9/w' "
                            "+ i); true"));
    // Waits for the full hundred, so that no late record from this loop is counted in the next
    // step.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_host.logs.filter(QStringLiteral("without the user's action")).size(), 100, 30000);
    QVERIFY(desktop.opened.isEmpty());

    QTest::mouseClick(renderWidget(*view), Qt::LeftButton, {}, QPoint(100, 100));
    // The click allows one window: c0 opens, and c1 to c99 are dropped. Those 99 and the 100 from
    // before make 199.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_host.logs.filter(QStringLiteral("without the user's action")).size(), 199, 30000);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/c0"))});
    QCOMPARE(QApplication::topLevelWidgets().size(), widgets);
    // The view still answers.
    QCOMPARE(evaluate(*view, QStringLiteral("document.title")).toString(), QStringLiteral("A"));
}

// A page that opens an address on every keydown: a key held down is one
// input, however often it repeats, and keys typed fast open one program a
// second. The clock is the test's own.
void TstWebView::keysOpenOnePerSecond()
{
    DesktopHandler desktop;
    PageServer server;
    server.pages["/keys"] =
        titled("K", "<script>var n = 0, ready = false; document.addEventListener('keydown', "
                    "function (e) { if (e.key == 'Shift') ready = true; else "
                    "window.open('http://127.0.0.1:9/k' + n++); });</script>");
    qint64 now = 100000;
    // The source reads a local variable, so the guard below takes it back on every way out, also
    // when a check fails. The view is declared after the guard and is therefore destroyed while
    // the source is still in place.
    MonotonicClock::setSource([&now] { return now; });
    const auto restore = qScopeGuard([] { MonotonicClock::setSource({}); });
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(server.url("/keys"))));
    QWidget *target = renderWidget(*view);
    view->activateWindow();
    target->setFocus();
    // Keys reach the page some time after its load.
    QVERIFY(waitUntil(
        [&] {
            // Shift is sent until the page has seen one. Its listener opens nothing for that key,
            // so the counter is still 0 when the first letter comes.
            QTest::keyClick(target, Qt::Key_Shift);
            return evaluate(*view, QStringLiteral("ready")).toBool();
        },
        20000));
    m_host.logs.clear();
    // Each key is sent once the page's ask for the one before has come.
    const auto handled = [&] {
        // A request ends either at the handler or in a log record, so the sum grows by one for
        // each keydown the page has acted on.
        return desktop.opened.size() +
               m_host.logs.filter(QStringLiteral("A page asked to open")).size();
    };
    // Sends one key and waits until its request has been dealt with; false means that none came in
    // time. Without the wait several requests could be under way at once, and the test could not
    // say which clock time they met.
    const auto key = [&](Qt::Key code, const QString &text, bool repeated) {
        const qsizetype before = handled();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text, repeated);
        QApplication::sendEvent(target, &press);
        if (!repeated) {
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
            QApplication::sendEvent(target, &release);
        }
        return waitUntil([&] { return handled() > before; }, 20000);
    };

    // Held down: the press and its repeats.
    QVERIFY(key(Qt::Key_A, QStringLiteral("a"), false));
    for (int i = 0; i < 9; ++i)
        QVERIFY(key(Qt::Key_A, QStringLiteral("a"), true));
    // The first press opened k0. The nine repeats used up k1 to k9 and count as no action of the
    // user.
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/k0"))});
    QCOMPARE(m_host.logs.filter(QStringLiteral("without the user's action")).size(), 9);

    // Eight letters within the same second.
    now += 500;
    // Half a second after k0 these are real presses, so they are refused for their speed and not
    // for a missing action. The key code is counted from A: 'c' gives Key_A + 2. They use up k10
    // to k17.
    for (const char letter : QByteArray("bcdefghi"))
        QVERIFY(key(Qt::Key(Qt::Key_A + (letter - 'a')), QString(QLatin1Char(letter)), false));
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(m_host.logs.filter(QStringLiteral("less than a second")).size(), 8);

    // A second after the last program, the next key opens one.
    now += 500;
    QVERIFY(key(Qt::Key_J, QStringLiteral("j"), false));
    QCOMPARE(desktop.opened.size(), 2);
    QCOMPARE(desktop.opened.last(), QUrl(QStringLiteral("http://127.0.0.1:9/k18")));
}

void TstWebView::restrictedPage()
{
    DesktopHandler desktop;
    PageServer server;
    server.pages["/start"] = titled("start");
    // The link takes the upper 150 pixels, so the click at (100, 50) lands on it and not on the
    // form.
    server.pages["/next"] = titled(
        "next", "<a href=\"/c\" style=\"display:block;width:400px;height:150px\">in place</a>"
                "<form id=\"f\" method=\"post\" action=\"/posted\"><input name=\"x\"></form>");
    server.pages["/c"] = titled("C");
    server.pages["/after"] = titled("after");
    server.redirects["/moved"] = "/c";
    auto view = shownView(true);
    QVERIFY(view);
    QSignalSpy warnings(view.get(), &WWebEngineView::throwUnloadWarning);
    // Typed and other navigations pass.
    QVERIFY(loadPage(*view, QUrl(server.url("/start"))));
    QVERIFY(loadPage(*view, QUrl(server.url("/next"))));
    const QUrl next(server.url("/next"));

    // Back from the program or a shortcut: only the unload warning.
    view->page()->triggerAction(QWebEnginePage::Back);
    view->page()->triggerAction(QWebEnginePage::Reload);
    QCOMPARE(warnings.size(), 2);
    // Back, reload and a post from the page's script: refused.
    evaluate(*view, QStringLiteral("history.back(); true"));
    evaluate(*view, QStringLiteral("location.reload(); true"));
    evaluate(*view, QStringLiteral("document.getElementById('f').submit(); true"));
    // A clicked link goes to the desktop.
    QTest::mouseClick(renderWidget(*view), Qt::LeftButton, {}, QPoint(100, 50));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.opened.size(), 1, 20000);
    // The relative link arrives as a full address, resolved against the page it stood on.
    QCOMPARE(desktop.opened.first(), QUrl(server.url("/c")));
    // A redirect is refused too: the load ends there, failed. Its end comes
    // after the server has answered, and would otherwise be taken for the
    // next load's.
    QSignalSpy movedEnded(view.get(), &QWebEngineView::loadFinished);
    view->load(QUrl(server.url("/moved")));
    QTRY_COMPARE_WITH_TIMEOUT(movedEnded.size(), 1, 20000);
    QCOMPARE(movedEnded.first().value(0).toBool(), false);
    QVERIFY(server.has("GET /moved"));
    // By the time a typed address loads, the refused ones would have come.
    QVERIFY(loadPage(*view, QUrl(server.url("/after"))));
    QVERIFY(!server.has("GET /c"));
    QVERIFY(!server.has("POST /posted"));
    // One request each: neither Back nor Reload, from the program or from the script, fetched a
    // page again.
    QCOMPARE(server.requests.count("GET /start"), 1);
    QCOMPARE(server.requests.count("GET /next"), 1);
    QCOMPARE(warnings.size(), 2);

    // An unrestricted view does go back.
    auto free = shownView(false);
    QVERIFY(loadPage(*free, QUrl(server.url("/start"))));
    QVERIFY(loadPage(*free, QUrl(server.url("/next"))));
    QSignalSpy freeWarnings(free.get(), &WWebEngineView::throwUnloadWarning);
    // The counterpart to the refusals above: the same action leads back to the first page, and no
    // warning is given.
    free->page()->triggerAction(QWebEnginePage::Back);
    QTRY_COMPARE(free->url(), QUrl(server.url("/start")));
    QCOMPARE(freeWarnings.size(), 0);
}

void TstWebView::lockedPage()
{
    PageServer server;
    server.pages["/lock"] = titled("lock");
    server.pages["/frame"] = titled("frame");
    server.pages["/away"] = titled("away");
    // The lock has to hold on its own, whether or not the view is restricted, so both kinds go
    // through the same steps.
    for (const bool restricted : {false, true}) {
        auto view = shownView(restricted);
        QVERIFY(view);
        QVERIFY(loadPage(*view, QUrl(server.url("/lock"))));
        // From here on a load by the program and one by the page's script both stay where they
        // are, each with one warning.
        view->webPage()->setNavigationAllowed(false);
        QSignalSpy warnings(view.get(), &WWebEngineView::throwUnloadWarning);
        view->load(QUrl(server.url("/away")));
        QTRY_COMPARE(warnings.size(), 1);
        evaluate(*view, QStringLiteral("location.href = '/away'; true"));
        QTRY_COMPARE(warnings.size(), 2);
        // A frame inside the page still loads.
        server.requests.clear();
        evaluate(*view, QStringLiteral("var f = document.createElement('iframe'); f.src = "
                                       "'/frame'; document.body.appendChild(f); true"));
        // The request at the server shows that the lock is for the page itself and leaves frames
        // alone.
        QTRY_VERIFY(server.has("GET /frame"));
        QVERIFY(!server.has("GET /away"));
        QCOMPARE(view->url(), QUrl(server.url("/lock")));
    }
}

// The lists use the notation of entries(), in which "Reload" and "-Reload" are two different
// strings. To name one as present and the other as absent checks that the entry is there and also
// whether it is enabled.
void TstWebView::contextMenus_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("devToolsAllowed");
    QTest::addColumn<bool>("toolsOpen");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString open = QStringLiteral("Open inspector in new window");
    QTest::newRow("plain") << false << false << true << false << QStringList{"Reload"}
                           << QStringList{open, "-Reload"};
    QTest::newRow("restricted") << true << false << false << false
                                << QStringList{"-Back", "-Forward", "-Reload"}
                                << QStringList{open, "Reload"};
    QTest::newRow("debug, tools allowed")
        << false << true << true << false << QStringList{open} << QStringList{};
    QTest::newRow("debug, tools not allowed")
        << false << true << false << false << QStringList{} << QStringList{open};
    QTest::newRow("debug, tools open")
        << false << true << true << true << QStringList{"Inspect element"} << QStringList{open};
}

void TstWebView::contextMenus()
{
    QFETCH(bool, restricted);
    QFETCH(bool, debug);
    QFETCH(bool, devToolsAllowed);
    QFETCH(bool, toolsOpen);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    m_host.debug = debug;
    auto view = shownView(restricted, devToolsAllowed);
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    // The second load gives the view a page to go back to. A disabled Back in the restricted row
    // is then due to the restriction and not to an empty history.
    QVERIFY(loadPage(*view, QUrl(m_server.url("/plain"))));
    std::unique_ptr<WBrowserWindow> tools;
    if (toolsOpen) {
        tools = std::make_unique<WBrowserWindow>(QStringLiteral("Developer Tools"));
        // The unique_ptr owns this window, so closing it must not delete it as well. Declared
        // after the view, it is also destroyed before it.
        tools->setAttribute(Qt::WA_DeleteOnClose, false);
        view->page()->setDevToolsPage(tools->view()->page());
    }
    // The pointer turns null when the menu is deleted, which the end of the test waits for.
    QPointer<QMenu> menu = rightClickMenu(*view, QPoint(100, 100));
    QVERIFY(menu);
    const QStringList seen = entries(menu);
    for (const QString &entry : present)
        QVERIFY2(seen.contains(entry), qPrintable(seen.join(QLatin1Char(','))));
    for (const QString &entry : absent)
        QVERIFY2(!seen.contains(entry), qPrintable(seen.join(QLatin1Char(','))));
    QVERIFY(!seen.contains(QStringLiteral("Check Spelling")));
    if (present.contains(QStringLiteral("Open inspector in new window"))) {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("Open inspector in new window"))
                action->trigger();
        QCOMPARE(m_host.toolsOpened.size(), 1);
    }
    // The menu goes once it is closed.
    menu->close();
    QTRY_VERIFY(menu.isNull());
}

void TstWebView::spellCheckEntries()
{
    // The map is sorted by its keys, the names shown in the menu. This gives the order English,
    // French that is expected below, for the entries and for the codes.
    m_host.languages = {{QStringLiteral("English"), QStringLiteral("en-US")},
                        {QStringLiteral("French"), QStringLiteral("fr-FR")}};
    // The profile is shared with the other views, so spelling is switched off here and again at
    // the end of the test.
    QWebEngineProfile *profile = WWebEngineProfile::defaultProfile(nullptr);
    profile->setSpellCheckEnabled(false);
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/text"))));
    const auto menuOnText = [&] {
        return rightClickMenu(*view, QPoint(100, 100));
    };
    // Looks for the plain text of an action and gives null if there is none. The ">" belongs to
    // the notation of entries() and is not part of the text.
    const auto action = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };

    // Spelling off: the switch alone.
    QPointer<QMenu> menu = menuOnText();
    QVERIFY(menu);
    QStringList seen = entries(menu);
    QVERIFY2(seen.contains(QStringLiteral("Check Spelling")), qPrintable(seen.join(',')));
    QVERIFY(!seen.contains(QStringLiteral("Select Language>")));
    action(menu, QStringLiteral("Check Spelling"))->trigger();
    QVERIFY(profile->isSpellCheckEnabled());
    menu->close();
    QTRY_VERIFY(menu.isNull());

    // On: the languages, the one in use checked.
    profile->setSpellCheckLanguages({QStringLiteral("fr-FR")});
    menu = menuOnText();
    QVERIFY(menu);
    seen = entries(menu);
    QVERIFY(seen.contains(QStringLiteral("+Check Spelling")));
    QVERIFY(action(menu, QStringLiteral("Select Language")));
    QMenu *select = action(menu, QStringLiteral("Select Language"))->menu();
    QVERIFY(select);
    QCOMPARE(entries(select), (QStringList{"All your languages", "English", "+French"}));
    // A single choice replaces the list: fr-FR goes and en-US takes its place, and the setting for
    // all languages stays off.
    action(select, QStringLiteral("English"))->trigger();
    QCOMPARE(profile->spellCheckLanguages(), QStringList{"en-US"});
    QVERIFY(!m_host.allLanguages);
    action(select, QStringLiteral("All your languages"))->trigger();
    QVERIFY(m_host.allLanguages);
    QCOMPARE(profile->spellCheckLanguages(), (QStringList{"en-US", "fr-FR"}));
    menu->close();
    QTRY_VERIFY(menu.isNull());

    // With all languages on, no single one is checked; leaving it clears it.
    menu = menuOnText();
    QVERIFY(menu);
    QVERIFY(action(menu, QStringLiteral("Select Language")));
    select = action(menu, QStringLiteral("Select Language"))->menu();
    QCOMPARE(entries(select), (QStringList{"+All your languages", "English", "French"}));
    // Choosing one language switches the setting for all off and cuts the list from two codes to
    // one.
    action(select, QStringLiteral("French"))->trigger();
    QVERIFY(!m_host.allLanguages);
    QCOMPARE(profile->spellCheckLanguages(), QStringList{"fr-FR"});
    menu->close();
    QTRY_VERIFY(menu.isNull());
    profile->setSpellCheckEnabled(false);
}

void TstWebView::console_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("disconnections");
    // A disconnection needs both the error level and exactly this text. The other rows each change
    // one of the two and expect none.
    QTest::newRow("error disconnected") << "console.error('disconnected')" << 1;
    QTest::newRow("warning disconnected") << "console.warn('disconnected')" << 0;
    QTest::newRow("log disconnected") << "console.log('disconnected')" << 0;
    QTest::newRow("error with more text") << "console.error('disconnected now')" << 0;
}

void TstWebView::console()
{
    QFETCH(QString, script);
    QFETCH(int, disconnections);
    WCommonWebView view;
    QVERIFY(loadPage(view, QUrl(m_server.url("/a"))));
    QSignalSpy disconnected(view.webPage(), &WWebEnginePage::testcafeDisconnected);
    evaluate(view, script + QStringLiteral("; true"));
    // Messages arrive in order: a disconnection after it counts once.
    evaluate(view, QStringLiteral("console.error('disconnected'); true"));
    QTRY_COMPARE(disconnected.size(), disconnections + 1);
    QCOMPARE(disconnected.size(), disconnections + 1);
}

void TstWebView::alerts_data()
{
    QTest::addColumn<bool>("testRunner");
    QTest::newRow("box") << false;
    QTest::newRow("notification") << true;
}

void TstWebView::alerts()
{
    QFETCH(bool, testRunner);
    // The mode decides where the text goes: a notification for test runs, a warning box otherwise.
    // Each branch below also checks that the other way was not used.
    m_host.testRunner = testRunner;
    WCommonWebView view;
    QVERIFY(loadPage(view, QUrl(m_server.url("/a"))));
    // The script goes on at once.
    QCOMPARE(evaluate(view, QStringLiteral("alert('Stock is low'); 'after'")).toString(),
             QStringLiteral("after"));
    // The engine's origin URL ends with a slash.
    const QString origin = m_server.origin() + QLatin1Char('/');
    if (testRunner) {
        QTRY_COMPARE(
            m_host.notifications,
            QStringList{QStringLiteral("Javascript Alert - %1: Stock is low").arg(origin)});
        QVERIFY(m_host.warnings.isEmpty());
    } else {
        QTRY_COMPARE(m_host.warnings,
                     QStringList{QStringLiteral("Javascript Alert - %1|Stock is low").arg(origin)});
        QVERIFY(m_host.notifications.isEmpty());
    }
}

void TstWebView::scriptResults()
{
    auto view = std::make_unique<WCommonWebView>();
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    QSignalSpy results(view.get(), &WWebEngineView::javaScriptResult);
    // An id of -1 asks for no result, so three calls lead to two signals, in the order of the
    // calls. A signal carries the value first and then the id.
    runJavaScriptInView(view.get(), QStringLiteral("-1 + 1"), -1);
    runJavaScriptInView(view.get(), QStringLiteral("6 * 7"), 4);
    runJavaScriptInView(view.get(), QStringLiteral("document.title"), 9);
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(results.at(0).at(0).toInt(), 42);
    QCOMPARE(results.at(0).at(1).toInt(), 4);
    QCOMPARE(results.at(1).at(0).toString(), QStringLiteral("A"));
    QCOMPARE(results.at(1).at(1).toInt(), 9);
    // No view: nothing runs.
    runJavaScriptInView(nullptr, QStringLiteral("1"), 1);

    // A view destroyed while its script runs: the result is dropped.
    bool answered = false;
    connect(view.get(), &WWebEngineView::javaScriptResult, this, [&] { answered = true; });
    // The script keeps the page busy for 300 ms, so the view is destroyed before there can be a
    // result.
    runJavaScriptInView(view.get(),
                        QStringLiteral("var t = Date.now(); while (Date.now() < t + 300); 1"), 5);
    view.reset();
    WCommonWebView next;
    // Loading a page in another view runs the event loop, which gives a late result the time to
    // show up.
    QVERIFY(loadPage(next, QUrl(m_server.url("/b"))));
    QVERIFY(!answered);
}

void TstWebView::printing()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The page count is read by a separate program. Where that is missing the test fails and is
    // not skipped.
    QVERIFY2(!pdfinfo.isEmpty(), "pdfinfo is missing (poppler-utils)");
    const QString file = m_dir.filePath(QStringLiteral("page.pdf"));
    int dialogs = 0;
    // Takes the place of the print dialog: it sets up the printer as a user would, and true stands
    // for a confirmed dialog.
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        ++dialogs;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return true;
    });
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    // The timer lets the script return first, so evaluate() has its answer before printing starts.
    // The title is set after window.print() and tells the test that the page's script has got past
    // the call.
    evaluate(*view, QStringLiteral("setTimeout(function () { window.print(); "
                                   "document.title = 'printed'; }, 0); true"));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("printed"), 30000);
    QCOMPARE(dialogs, 1);
    QVERIFY(!view->isPrinting());
    QProcess info;
    info.start(pdfinfo, {file});
    QVERIFY(info.waitForFinished(20000));
    const QByteArray text = info.readAllStandardOutput();
    QVERIFY2(
        QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
        text);

    // A cancelled dialog prints nothing.
    QFile::remove(file);
    DialogRunner::setPrintAnswerer([&](QPrinter *, QWidget *) {
        ++dialogs;
        return false;
    });
    evaluate(*view, QStringLiteral("setTimeout(function () { window.print(); "
                                   "document.title = 'cancelled'; }, 0); true"));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("cancelled"), 30000);
    // The counter is shared by both answerers, so 2 means that the second dialog was asked for as
    // well.
    QCOMPARE(dialogs, 2);
    QVERIFY(!QFile::exists(file));
}

void TstWebView::printingFails_data()
{
    QTest::addColumn<QString>("file");
    // To a file that cannot be made, and on a printer that cannot print.
    QTest::newRow("PDF file") << "no/such/folder/x.pdf";
    QTest::newRow("printer") << "";
}

void TstWebView::printingFails()
{
    QFETCH(QString, file);
    // The engine reports the failure, and the wait ends with it.
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // A name is taken below the temporary folder, where no folder "no" exists. The file
        // therefore cannot be created, whatever the working directory.
        printer->setOutputFileName(file.isEmpty() ? QString() : m_dir.filePath(file));
        return true;
    });
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    evaluate(*view, QStringLiteral("setTimeout(function () { window.print(); "
                                   "document.title = 'failed'; }, 0); true"));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("failed"), 30000);
    // The title shows that the page's script went on after the failure, and this check that the
    // view no longer counts as printing. The user gets a single warning, and the log has a record
    // too.
    QVERIFY(!view->isPrinting());
    QTRY_COMPARE(m_host.warnings.size(), 1);
    QVERIFY(!m_host.logs.isEmpty());
}

void TstWebView::destroyedWhilePrinting()
{
    auto view = shownView();
    QVERIFY(view);
    QVERIFY(loadPage(*view, QUrl(m_server.url("/a"))));
    const QString file = m_dir.filePath(QStringLiteral("gone.pdf"));
    bool waited = false;
    DialogRunner::setPrintAnswerer([&](QPrinter *printer, QWidget *) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        // Goes while the view waits for the engine.
        QTimer::singleShot(0, this, [&] {
            waited = view->isPrinting();
            view.reset();
        });
        return true;
    });
    evaluate(*view, QStringLiteral("setTimeout(function () { window.print(); }, 0); true"));
    // Tests the smart pointer, which becomes null when the timer above destroys the view.
    QTRY_VERIFY_WITH_TIMEOUT(!view, 30000);
    QVERIFY(waited);
    // The engine and the event loop go on.
    WCommonWebView next;
    QVERIFY(loadPage(next, QUrl(m_server.url("/b"))));
}

void TstWebView::browserWindow()
{
    // The window is made with new and has no owner here, as it deletes itself when closed. The
    // guarded pointer lets the test see that.
    auto *window = new WBrowserWindow(QStringLiteral("Developer Tools"));
    QPointer<WBrowserWindow> guard(window);
    QVERIFY(!window->view()->isRestricted());
    QVERIFY(!window->view()->devToolsAllowed());
    QCOMPARE(window->view()->parent(), window->centralWidget());
    const QSize available = window->screen()->availableSize();
    // Nine tenths of the available screen in both directions: 1920 by 1080 would give 1728 by 972.
    QCOMPARE(window->sizeHint(),
             QSize(qRound(available.width() * 0.9), qRound(available.height() * 0.9)));
    // The title of the page is appended to that of the window, with a dash between them.
    window->view()->setHtml(QStringLiteral("<html><head><title>Elements</title></head></html>"));
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Developer Tools - Elements"));
    window->show();
    window->close();
    QTRY_VERIFY(guard.isNull());

    // The braces are needed: with round brackets this line would declare a function. Without a
    // title of its own the window ignores the page's title and stays untitled.
    WBrowserWindow untitled{QString()};
    untitled.handleWebViewTitleChanged(QStringLiteral("Elements"));
    QCOMPARE(untitled.windowTitle(), QString());
}

void TstWebView::certificateMessage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // The address names no port, so port(443) in the test gives the default passed to it. The
    // second row has a port of its own, and its empty address leaves "(:8443)" in the brackets.
    QTest::newRow("no port: 443")
        << "https://srv.example/app"
        << "10.1.2.3"
        << "<p>Could not confirm the identity of the host \"srv.example - (10.1.2.3:443)\".</p>"
           "<p>Would you like to authorize it anyway ?</p><p>Error:</p><p></p>Bad date";
    QTest::newRow("own port, no address")
        << "https://nothere.invalid:8443/"
        << ""
        << "<p>Could not confirm the identity of the host \"nothere.invalid - (:8443)\".</p>"
           "<p>Would you like to authorize it anyway ?</p><p>Error:</p><p></p>Bad date";
}

void TstWebView::certificateMessage()
{
    QFETCH(QString, url);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const QUrl u(url);
    // Called on the class itself, so no view, page or connection is needed to check the text.
    QCOMPARE(WWebEngineView::certificateMessage(u.host(), address, u.port(443),
                                                QStringLiteral("Bad date")),
             expected);
}

// Sharing of OpenGL contexts has to be set before the application object is made, as Qt WebEngine
// needs it. The inner block ends the test object, with its hosts and server, before the shared
// profile is deleted, and the profile in turn goes while the application still exists. If no test
// has made a profile, the delete does nothing.
MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int result;
    {
        TstWebView test;
        result = QTest::qExec(&test, argc, argv);
    }
    delete WWebEngineProfile::existingProfile();
    return result;
}

#include "tst_webview.moc"
