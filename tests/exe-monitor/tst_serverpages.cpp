// The application server's pages as the Monitor shows them: the dialogs'
// names and sizes, at most one prompt and one end page per session, the
// sign-on page that ends when the browser asks for the application, the
// answers the Monitor reports, and the developer tools of a web view.
#include "../common/isolatedhome.h"
#include "config/httpshortcut.h"
#include "connection/httpsessionevents.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/serverpages.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest>

namespace {

// The name holds a space on purpose of the checks below: object names carry it as "My_App", while
// window titles keep "My App". The user name is what loginShowsThePage later finds in the
// requested address.
HTTPShortcut shortcut()
{
    HTTPShortcut s(QStringLiteral("My App"), false, QString());
    s.setUserName(QStringLiteral("ada"));
    return s;
}

// Goes through the application's top-level widgets, hidden ones included, so a dialog that has
// been closed still counts until it is destroyed. That is why the tests wait with QTRY_VERIFY for
// the list to become empty.
template<class T>
QList<T *> openDialogs()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(w))
            found.append(d);
    return found;
}

} // namespace

// The tests share the one Monitor instance and count dialogs across the whole application. Each
// test that opens a window through the Monitor therefore ends by waiting until it is gone; a
// leftover would be counted by the next test.
class tst_ServerPages : public QObject
{
    Q_OBJECT
private slots:
    void namesAndSizes();
    void promptOncePerSession();
    void closePromptDialog();
    void loginShowsThePage();
    void endPageOncePerSession();
    void signOnEndsAtTheApplication();
    void signOnRejected();
    void developerToolsFollowTheirView();
};

void tst_ServerPages::namesAndSizes()
{
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // Multiplying before dividing matters for the integer result: a width of 800 gives 1600 / 3 =
    // 533, while 800 / 3 * 2 would give 532.
    const QSize twoThirds(available.width() * 2 / 3, available.height() * 2 / 3);
    QCOMPARE(serverPageSize(nullptr), twoThirds);

    PromptDialog prompt(shortcut(), QUrl(QStringLiteral("http://127.0.0.1:1/login")),
                        QStringLiteral("S1"));
    QCOMPARE(prompt.objectName(), QStringLiteral("My_App_Prompt_login_window"));
    QCOMPARE(prompt.windowTitle(), QStringLiteral("My App - login"));
    QCOMPARE(prompt.webView()->objectName(), QStringLiteral("My_App_Prompt_login_window_Webview"));
    QCOMPARE(prompt.loginButton()->objectName(),
             QStringLiteral("My_App_Prompt_login_window_Button_Login"));
    QCOMPARE(prompt.quitButton()->objectName(),
             QStringLiteral("My_App_Prompt_login_window_Button_Quit"));
    // The prompt is checked by its web view's minimum size, not by its own size as the two dialogs
    // below are: it starts with a message and buttons, and the view stays hidden until Login.
    QCOMPARE(prompt.webView()->minimumSize(), twoThirds);
    QVERIFY(prompt.webView()->isHidden());

    SSODialog sso(shortcut(), QUrl(QStringLiteral("http://127.0.0.1:1/srv/ua/r/app")), "<html/>",
                  QUrl(QStringLiteral("http://127.0.0.1:1/")), 3);
    QCOMPARE(sso.objectName(), QStringLiteral("My_App_SSO_login_window"));
    QCOMPARE(sso.windowTitle(), QStringLiteral("My App - SSO login"));
    QCOMPARE(sso.size(), twoThirds);

    EndUrlDialog end(shortcut(), QUrl(QStringLiteral("http://127.0.0.1:1/bye")),
                     QStringLiteral("S1"));
    QCOMPARE(end.objectName(), QStringLiteral("My_App_Ending_Page_window"));
    QCOMPARE(end.windowTitle(), QStringLiteral("My App - Ending Page"));
    QCOMPARE(end.webView()->objectName(), QStringLiteral("My_App_Ending_Page_window_Webview"));
    QCOMPARE(end.size(), twoThirds);
}

void tst_ServerPages::promptOncePerSession()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy canceled(&monitor, &Monitor::promptDialogCanceled);
    QSignalSpy forwarded(HttpSessionEvents::instance(), &HttpSessionEvents::promptDialogCanceled);
    const QUrl url(QStringLiteral("http://127.0.0.1:1/login"));
    // No count can be -1, so the comparison after the prompt also fails if the timer's function
    // never got as far as counting.
    int dialogsSeen = -1;
    // Inside the prompt's own loop: a second request for the session opens
    // nothing, then the user quits.
    QTimer::singleShot(0, &monitor, [&] {
        // This nested request has to return without a dialog of its own. The quit click comes last
        // because it ends the outer prompt's loop.
        monitor.onPromptRequest(shortcut(), url, QStringLiteral("S1"));
        dialogsSeen = int(openDialogs<PromptDialog>().size());
        QCOMPARE(monitor.promptSessions(), QStringList{QStringLiteral("S1")});
        if (auto *dialog = openDialogs<PromptDialog>().value(0))
            dialog->quitButton()->click();
    });
    // The call returns only when the prompt is finished, so the timer has to be set up before it;
    // the timer then fires inside the prompt's event loop.
    monitor.onPromptRequest(shortcut(), url, QStringLiteral("S1"));
    QCOMPARE(dialogsSeen, 1);
    QCOMPARE(canceled.size(), 1);
    QCOMPARE(canceled.at(0).at(0).toString(), QStringLiteral("S1"));
    QCOMPARE(forwarded.size(), 1);
    // The session is released by the time the request returns, but the widget may go later, so
    // only the check for open dialogs below waits.
    QVERIFY(monitor.promptSessions().isEmpty());
    QTRY_VERIFY(openDialogs<PromptDialog>().isEmpty());
}

void tst_ServerPages::closePromptDialog()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy closing(&monitor, &Monitor::closePromptDialog);
    // No prompt is open for this session yet, so the request must not emit the signal. The count
    // of 1 at the end then belongs to the second request alone.
    monitor.onClosePromptDialog(QStringLiteral("S7"));
    QCOMPARE(closing.size(), 0);
    QTimer::singleShot(0, &monitor, [&] {
        // Another session's request leaves the dialog open.
        if (auto *dialog = openDialogs<PromptDialog>().value(0))
            dialog->onClosePromptDialog(QStringLiteral("S8"));
        QCOMPARE(openDialogs<PromptDialog>().size(), 1);
        // Closing through the Monitor ends the prompt's loop, which lets the blocked
        // onPromptRequest below return.
        monitor.onClosePromptDialog(QStringLiteral("S7"));
    });
    monitor.onPromptRequest(shortcut(), QUrl(QStringLiteral("http://127.0.0.1:1/login")),
                            QStringLiteral("S7"));
    QCOMPARE(closing.size(), 1);
    QVERIFY(monitor.promptSessions().isEmpty());
    QTRY_VERIFY(openDialogs<PromptDialog>().isEmpty());
}

// Login swaps the message and the buttons for the server's page, which
// fills the box; any other button leaves the box as it is.
void tst_ServerPages::loginShowsThePage()
{
    const QUrl url(QStringLiteral("http://127.0.0.1:1/login"));
    // The dialog is never shown here, so isVisible() would be false for all its children. The
    // checks use isHidden(), which tells whether the widget itself was hidden.
    PromptDialog prompt(shortcut(), url, QStringLiteral("S1"));
    auto *label = prompt.findChild<QLabel *>();
    auto *buttons = prompt.findChild<QDialogButtonBox *>();
    QVERIFY(label && buttons);
    const QMargins margins = prompt.layout()->contentsMargins();

    // Called directly with the quit button, so only the choice made by loadUrl is exercised; a
    // real click would also cancel the prompt.
    prompt.loadUrl(prompt.quitButton());
    QVERIFY(!label->isHidden());
    QVERIFY(!buttons->isHidden());
    QVERIFY(prompt.webView()->isHidden());
    // An index of -1 means the view is not in the layout at all before Login, not merely hidden in
    // it.
    QCOMPARE(prompt.layout()->indexOf(prompt.webView()), -1);
    QCOMPARE(prompt.layout()->contentsMargins(), margins);

    prompt.loginButton()->click();
    QVERIFY(label->isHidden());
    QVERIFY(buttons->isHidden());
    QVERIFY(!prompt.webView()->isHidden());
    QVERIFY(prompt.layout()->indexOf(prompt.webView()) >= 0);
    QCOMPARE(prompt.layout()->contentsMargins(), QMargins());
    // The shortcut's user goes with the request.
    QTRY_COMPARE(prompt.webView()->page()->requestedUrl().path(), url.path());
    // Path and user are compared one by one because the requested address differs from url by the
    // added user. No answer from a server is needed: requestedUrl() tells what was asked for, even
    // if loading fails.
    QCOMPARE(prompt.webView()->page()->requestedUrl().userName(), QStringLiteral("ada"));
}

void tst_ServerPages::endPageOncePerSession()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy closed(&monitor, &Monitor::closeSession);
    const QUrl url(QStringLiteral("http://127.0.0.1:1/bye"));
    // Without an address there is no page to show, yet the session's close is still reported.
    monitor.onCloseSession(shortcut(), QUrl(), QStringLiteral("S2"));
    QCOMPARE(closed.size(), 1);
    QVERIFY(openDialogs<EndUrlDialog>().isEmpty());
    monitor.onCloseSession(shortcut(), url, QStringLiteral("S2"));
    monitor.onCloseSession(shortcut(), url, QStringLiteral("S2"));
    // The signal comes with every call, one from the empty address and two from these, while the
    // two calls share one dialog. Unlike the prompt, the end page does not block its caller.
    QCOMPARE(closed.size(), 3);
    QCOMPARE(openDialogs<EndUrlDialog>().size(), 1);
    QCOMPARE(monitor.endUrlSessions(), QStringList{QStringLiteral("S2")});
    openDialogs<EndUrlDialog>().first()->reject();
    QVERIFY(monitor.endUrlSessions().isEmpty());
    QTRY_VERIFY(openDialogs<EndUrlDialog>().isEmpty());
    // Once its page has been closed, the same session can get a new one; the limit is on pages
    // open at the same time.
    monitor.onCloseSession(shortcut(), url, QStringLiteral("S2"));
    QCOMPARE(openDialogs<EndUrlDialog>().size(), 1);
    openDialogs<EndUrlDialog>().first()->reject();
    QTRY_VERIFY(openDialogs<EndUrlDialog>().isEmpty());
}

void tst_ServerPages::signOnEndsAtTheApplication()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy result(&monitor, &Monitor::ssoResult);
    QSignalSpy forwarded(HttpSessionEvents::instance(), &HttpSessionEvents::ssoResult);
    // Nothing listens there: the application's page must never be fetched.
    const QString app = QStringLiteral("http://127.0.0.1:9/srv/ua/r/app");
    // The script sends the browser to the application's address with "?ticket=T1", while the
    // request below names it with "?first=1". The sign-on must therefore end although the queries
    // differ, and the result must carry the ticket's address.
    const QByteArray html = "<html><body><script>location.href = '" + app.toLatin1() +
                            "?ticket=T1';</script></body></html>";
    monitor.onSSOLoginRequest(shortcut(), QUrl(app + QStringLiteral("?first=1")), html,
                              QUrl(QStringLiteral("http://127.0.0.1:9/sso/")), 5);
    QCOMPARE(openDialogs<SSODialog>().size(), 1);
    // The request returns with the dialog still open; the result comes only after the engine has
    // loaded the page and run its script, hence the long timeout.
    QTRY_COMPARE_WITH_TIMEOUT(result.size(), 1, 20000);
    QCOMPARE(result.at(0).at(0).toUrl(), QUrl(app + QStringLiteral("?ticket=T1")));
    QCOMPARE(result.at(0).at(1).toInt(), 5);
    QCOMPARE(forwarded.size(), 1);
    QTRY_VERIFY(openDialogs<SSODialog>().isEmpty());
}

void tst_ServerPages::signOnRejected()
{
    Monitor &monitor = Monitor::instance();
    QSignalSpy result(&monitor, &Monitor::ssoResult);
    monitor.onSSOLoginRequest(shortcut(), QUrl(QStringLiteral("http://127.0.0.1:9/srv/ua/r/app")),
                              "<html>wait</html>", QUrl(QStringLiteral("http://127.0.0.1:9/")), 6);
    QCOMPARE(openDialogs<SSODialog>().size(), 1);
    openDialogs<SSODialog>().first()->reject();
    // Rejecting reports at once, so nothing is waited for. An empty address marks the sign-on as
    // given up, and the number 6 comes back unchanged to tell which request it answers.
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.at(0).at(0).toUrl(), QUrl());
    QCOMPARE(result.at(0).at(1).toInt(), 6);
    QTRY_VERIFY(openDialogs<SSODialog>().isEmpty());
}

void tst_ServerPages::developerToolsFollowTheirView()
{
    // Allocated on the heap because the test deletes the view itself while the tools are still
    // open.
    auto *view = new WCommonWebView;
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->setHtml(QStringLiteral("<html><body><p id=\"x\">inspected</p></body></html>"),
                  QUrl(QStringLiteral("http://127.0.0.1/")));
    QVERIFY(loaded.wait(20000));
    QVERIFY(openDialogs<WBrowserWindow>().isEmpty());

    Monitor::instance().openDeveloperTools(view);
    const QList<WBrowserWindow *> windows = openDialogs<WBrowserWindow>();
    QCOMPARE(windows.size(), 1);
    QPointer<WBrowserWindow> tools = windows.first();
    QVERIFY(tools->isVisible());
    // With no parent, the window is not destroyed through Qt's ownership of children, so its end
    // at the bottom of this test has to come from its tie to the inspected view.
    QVERIFY(tools->parent() == nullptr);
    QVERIFY(tools->windowTitle().startsWith(QLatin1String("Developer Tools")));
    // The window's page is the inspector of the view's page, and it loads.
    QCOMPARE(view->page()->devToolsPage(), tools->view()->page());
    QCOMPARE(tools->view()->page()->inspectedPage(), view->page());
    QTRY_VERIFY_WITH_TIMEOUT(tools->view()->url().scheme() == QLatin1String("devtools"), 20000);

    // The tools go with the inspected view.
    delete view;
    QTRY_VERIFY(tools.isNull());
}

// The order matters: the shared OpenGL contexts attribute must be set before the QApplication is
// constructed, and the inner block destroys the test object while the application still exists.
// The isolated home, declared first, outlives both.
MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    int result;
    {
        tst_ServerPages test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_serverpages.moc"
