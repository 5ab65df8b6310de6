// The main window on a desktop of two screens side by side (the offscreen
// platform's own configuration, so no X server is needed): the screen it was
// made on is the one its moves are compared with, and the screen check 500 ms
// after a move to the other screen fits a window whose form scrolls to the
// new screen's area.
#include "../../common/isolatedhome.h"
#include "../../controller/sessionfixture.h"
#include "view/core/view.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollview.h"

#include <QApplication>
#include <QGridLayout>
#include <QScreen>
#include <QtTest>

#include <algorithm>

namespace {

// Screen 0 on the left, the larger screen 1 on its right.
const QRect leftScreen(0, 0, 800, 600);
const QRect rightScreen(800, 0, 1024, 768);

QScreen *screenNumber(int index)
{
    return QGuiApplication::screens().value(index);
}

// A front end with its View, whose timer registry runs the window's checks.
struct ViewSession
{
    ViewSession()
    {
        session.frontEnd->processHello(
            QStringLiteral("meta Connection{{interfaceVersion \"110\"}}\n"));
        session.frontEnd->incomingData("om 0 {{an 0 UserInterface 0 {} {}}}\n");
    }
    View *view() const { return session.frontEnd->view(); }

    RecordingHost host;
    Session session;
};

// Notes, once each move is handled, whether the screen check is pending
// and how wide the window was.
class ScreenWindow : public WMainWindow
{
public:
    struct Move
    {
        bool checkPending;
        int width;
    };

    explicit ScreenWindow(View *view)
        : WMainWindow(QStringLiteral("w_Window"), nullptr, view)
    {}

    QList<Move> moves;
    bool anyCheckPending() const
    {
        return std::any_of(moves.cbegin(), moves.cend(),
                           [](const Move &move) { return move.checkPending; });
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = WMainWindow::event(event);
        if (event->type() == QEvent::Move)
            moves.append({screenCheckTimer() != 0, width()});
        return handled;
    }
};

// A scroll view with form scrolling around a form larger than either screen.
WScrollView *addLargeForm(WMainWindow *main, View *view)
{
    QWidget *central = main->centralWidget();
    auto *scrollView =
        new WScrollView(view, {}, main, central, QStringLiteral("w_ScrollView"), true);
    auto *form = new QWidget;
    form->setMinimumSize(300, 300);
    form->resize(1600, 1400);
    scrollView->setContent(form);
    scrollView->setWidgetResizable(true);
    static_cast<QGridLayout *>(central->layout())->addWidget(scrollView, 0, 0);
    main->setScrollView(scrollView);
    return scrollView;
}

} // namespace

class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moveToAnotherScreenStartsTheCheck_data();
    void moveToAnotherScreenStartsTheCheck();
    void checkFitsTheWindowToTheNewScreen();
};

void TestMainWindowScreens::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(screenNumber(0)->geometry(), leftScreen);
    QCOMPARE(screenNumber(1)->geometry(), rightScreen);
}

void TestMainWindowScreens::moveToAnotherScreenStartsTheCheck_data()
{
    QTest::addColumn<QPoint>("shownAt");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("checked");
    // The window is made on the screen its geometry lies on: the left one.
    QTest::newRow("shown on the other screen, form set before the show")
        << QPoint(900, 100) << true << true;
    QTest::newRow("shown on the other screen, without a form that scrolls")
        << QPoint(900, 100) << false << true;
    QTest::newRow("shown on the screen it was made on") << QPoint(100, 100) << true << false;
}

// The screen index is the one of the screen the window was made on; a move
// that finds another one starts the screen check, which takes the new index:
// moves on that screen start nothing, a move back starts it again.
void TestMainWindowScreens::moveToAnotherScreenStartsTheCheck()
{
    QFETCH(QPoint, shownAt);
    QFETCH(bool, form);
    QFETCH(bool, checked);
    ViewSession app;
    ScreenWindow main(app.view());
    QCOMPARE(main.screen(), screenNumber(0));
    main.resize(300, 200);
    main.move(shownAt);
    if (form)
        addLargeForm(&main, app.view());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.screen(), screenNumber(shownAt.x() >= rightScreen.left() ? 1 : 0));
    QVERIFY(!main.moves.isEmpty());
    QCOMPARE(main.anyCheckPending(), checked);
    QTRY_COMPARE_WITH_TIMEOUT(main.screenCheckTimer(), 0, 10000);

    main.moves.clear();
    main.move(main.pos() + QPoint(20, 10));
    QTRY_VERIFY(!main.moves.isEmpty());
    QVERIFY(!main.anyCheckPending());

    const bool onRight = main.screen() == screenNumber(1);
    main.moves.clear();
    main.move(onRight ? QPoint(100, 100) : QPoint(900, 100));
    QTRY_COMPARE(main.screen(), screenNumber(onRight ? 0 : 1));
    QTRY_VERIFY(main.anyCheckPending());
    QTRY_COMPARE_WITH_TIMEOUT(main.screenCheckTimer(), 0, 10000);
    main.moves.clear();
    main.move(main.pos() + QPoint(10, 10));
    QTRY_VERIFY(!main.moves.isEmpty());
    QVERIFY(!main.anyCheckPending());
}

// A window whose form scrolls, fitted to the large screen, is moved onto the
// small one: 500 ms after the move the small screen's area is taken and the
// window shrunk and moved back into it.
void TestMainWindowScreens::checkFitsTheWindowToTheNewScreen()
{
    ViewSession app;
    ScreenWindow main(app.view());
    main.move(rightScreen.topLeft() + QPoint(10, 10));
    addLargeForm(&main, app.view());
    main.resize(1600, 1400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_VERIFY_WITH_TIMEOUT(rightScreen.contains(main.frameGeometry()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(main.getResizeState(), WMainWindow::NoSizeCheck, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(main.screenCheckTimer(), 0, 10000);

    main.moves.clear();
    main.move(QPoint(50, 20));
    QTRY_COMPARE(main.screen(), screenNumber(0));
    QTRY_VERIFY(main.anyCheckPending());
    // The move itself kept the size of the other screen.
    QVERIFY(main.moves.first().width > leftScreen.width());
    QTRY_VERIFY_WITH_TIMEOUT(leftScreen.contains(main.frameGeometry()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(main.getResizeState(), WMainWindow::NoSizeCheck, 10000);
    QCOMPARE(main.getMaxWidth(), leftScreen.width());
    QCOMPARE(main.getMaxHeight(), leftScreen.height());
}

// Two screens of the offscreen platform, described in a file of the test's
// own home, before the application object exists.
MOX_TEST_ENTRY_POINT
{
    IsolatedHome home;
    const QString config = home.path() + QStringLiteral("/screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600},
        {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    TestMainWindowScreens tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_mainwindowscreens.moc"
