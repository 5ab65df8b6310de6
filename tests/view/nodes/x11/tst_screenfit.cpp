// Under openbox on a 1024 x 768 screen: a window whose form scrolls is
// shrunk to the screen's work area and moved back onto it, also when a panel
// takes part of the screen later; a frame not known yet is waited for; a
// window the user holds with the mouse stays where it is; the windows the
// check leaves alone keep their size.
#include "../../../common/isolatedhome.h"
#include "../../windowfixture.h"
#include "view/core/windowplacesettings.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wscrollview.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMdiArea>
#include <QProcess>
#include <QtTest>

namespace {

// A main window that notes when each size check runs, with the resize
// count it found and the size it had then.
class CheckedWindow : public WMainWindow
{
public:
    struct Check
    {
        qint64 at;
        int count;
        QSize size;
    };

    CheckedWindow(const QString &name, View *view, Qt::WindowFlags flags)
        : WMainWindow(name, nullptr, view, flags)
    {
        clock.start();
    }

    QElapsedTimer clock;
    QList<Check> checks;

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == sizeCheckTimer())
            checks.append({clock.elapsed(), resizeCount(), QWidget::size()});
        WMainWindow::timerEvent(event);
    }
};

// A main window around a scroll view whose form is larger than the screen.
struct FormWindow
{
    FormWindow(View *view, bool scrolls, Qt::WindowFlags flags = {})
        : main(new CheckedWindow(QStringLiteral("w_Window"), view, flags))
    {
        auto *central = main->centralWidget();
        scrollView =
            new WScrollView(view, {}, main, central, QStringLiteral("w_ScrollView"), scrolls);
        auto *form = new QWidget;
        form->setMinimumSize(300, 300);
        form->resize(1600, 1400);
        scrollView->setContent(form);
        scrollView->setWidgetResizable(true);
        static_cast<QGridLayout *>(central->layout())->addWidget(scrollView, 0, 0);
        main->setScrollView(scrollView);
    }
    ~FormWindow() { delete main.data(); }
    // The frame as the X server has it: Qt's frame margins can lag behind a
    // maximized window's.
    bool fits() const { return screenArea().contains(WindowPlaceSettings::frameOf(main)); }

    QPointer<CheckedWindow> main;
    QPointer<WScrollView> scrollView;
};

bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// The pointer's left button as the user works it, through the X server.
bool leftButton(const char *action)
{
    return run(QStringLiteral("xdotool"), {QLatin1String(action), QStringLiteral("1")});
}

// A panel along the bottom edge of the screen: the window manager takes its
// strut off the work area, as when a task bar appears.
struct BottomPanel
{
    explicit BottomPanel(int height)
    {
        panel.setWindowFlags(Qt::FramelessWindowHint);
        panel.setGeometry(0, 768 - height, 1024, height);
        const QString id = QString::number(panel.winId());
        const QString strut = QStringLiteral("0,0,0,%1").arg(height);
        ok = run(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT"),
                  QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT"),
                  strut}) &&
             run(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("-f"),
                  QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"),
                  QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                  strut + QStringLiteral(",0,0,0,0,0,0,0,1023")});
        panel.show();
    }

    QWidget panel;
    bool ok = false;
};

void showFramed(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->frameGeometry().size() != window->geometry().size());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tooLargeWindowIsShrunkAndMoved();
    void tallWindowShrinksInHeightOnly();
    void excludedWindowsKeepTheirSize_data();
    void excludedWindowsKeepTheirSize();
    void separatorDragHoldsTheCheck();
    void unknownFrameIsAwaitedTwiceThenLeft();
    void windowHeldByTheMouseStaysOffTheEdge();
    void panelTakingPartOfTheScreen_data();
    void panelTakingPartOfTheScreen();
};

void TestScreenFit::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    QVERIFY(screenArea().height() < 768 || screenArea().width() < 1024);
}

void TestScreenFit::tooLargeWindowIsShrunkAndMoved()
{
    App app;
    FormWindow window(app.view, true);
    window.main->resize(500, 400);
    showFramed(window.main);
    window.main->resize(1400, 1100);
    QTRY_VERIFY(window.fits());
    QVERIFY(window.main->resizeCount() <= 2);
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
}

void TestScreenFit::tallWindowShrinksInHeightOnly()
{
    App app;
    FormWindow window(app.view, true);
    window.main->resize(400, 300);
    showFramed(window.main);
    window.main->resize(400, 1100);
    QTRY_COMPARE(window.main->height(), 1100);
    QApplication::postEvent(window.main, new QEvent(QEvent::LayoutRequest));
    QTRY_VERIFY(window.fits());
    QCOMPARE(window.main->width(), 400);
}

void TestScreenFit::excludedWindowsKeepTheirSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("form does not scroll") << QStringLiteral("noscroll");
    QTest::newRow("MDI child") << QStringLiteral("child");
    QTest::newRow("MDI container") << QStringLiteral("container");
}

void TestScreenFit::excludedWindowsKeepTheirSize()
{
    QFETCH(QString, kind);
    App app;
    FormWindow window(app.view, kind != QLatin1String("noscroll"));
    WMainWindow outer(QStringLiteral("outer"), nullptr, app.view);
    if (kind == QLatin1String("child")) {
        auto *area = new QMdiArea(&outer);
        outer.setCentralWidget(area);
        outer.resize(600, 500);
        showFramed(&outer);
        QMdiSubWindow *sub =
            addToMdiArea({}, window.main, area, QStringLiteral("w"), {}, false, false, true);
        sub->show();
        QTRY_VERIFY(window.main->isVisible());
    } else {
        if (kind == QLatin1String("container"))
            window.main->setCentralWidget(
                new WWorkspace(window.main, QStringLiteral("c_WORKSPACE"), app.view));
        window.main->resize(500, 400);
        showFramed(window.main);
        window.main->resize(1400, 1100);
        QTRY_COMPARE(window.main->size(), QSize(1400, 1100));
    }
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    const QSize before = window.main->QWidget::size();
    // A layout change asks for a check, which leaves the window alone.
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(window.main, &request);
    // (A container's workspace took the form's place: nothing to check.)
    if (window.scrollView)
        QCOMPARE(window.main->getResizeState(), WMainWindow::SizeCheckDue);
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    QCOMPARE(window.main->QWidget::size(), before);
    QCOMPARE(window.main->resizeCount(), 0);
}

// While a separator is dragged the scroll view keeps 100 x 100 and layout
// requests start no check; the release gives the minimum back.
void TestScreenFit::separatorDragHoldsTheCheck()
{
    App app;
    FormWindow window(app.view, true);
    auto *dock = new QDockWidget(window.main);
    dock->setWidget(new QWidget);
    window.main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.main->resize(600, 400);
    showFramed(window.main);
    QTRY_VERIFY(dock->isVisible());
    // The separator lies between the dock and the central widget.
    const QPoint separator((dock->geometry().right() + window.main->centralWidget()->x()) / 2 + 1,
                           window.main->height() / 2);
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    QTest::mousePress(window.main, Qt::LeftButton, {}, separator);
    if (!window.main->separatorDragged())
        QSKIP("the style gives the main window no separator to grab here");
    QCOMPARE(window.scrollView->minimumSize(), QSize(100, 100));
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(window.main, &request);
    QCOMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    QTest::mouseRelease(window.main, Qt::LeftButton, {}, separator);
    QVERIFY(!window.main->separatorDragged());
    QCOMPARE(window.scrollView->minimumSize(), QSize(0, 0));
}

// A window without a frame of its own looks like one whose frame is not
// known yet: it is examined again 150 ms later, twice, and then left as it
// is.
void TestScreenFit::unknownFrameIsAwaitedTwiceThenLeft()
{
    App app;
    FormWindow window(app.view, true, Qt::FramelessWindowHint);
    window.main->resize(1400, 1100);
    window.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.main));
    QTRY_VERIFY(window.main->resizeCount() == 2 && window.main->sizeCheckTimer() == 0 &&
                window.main->checks.size() >= 3);
    QCOMPARE(window.main->frameGeometry().size(), window.main->geometry().size());
    const QList<CheckedWindow::Check> &checks = window.main->checks;
    const CheckedWindow::Check &first = checks.at(checks.size() - 3);
    const CheckedWindow::Check &second = checks.at(checks.size() - 2);
    const CheckedWindow::Check &third = checks.last();
    QCOMPARE(first.count, 0);
    QCOMPARE(second.count, 1);
    QCOMPARE(third.count, 2);
    // Coarse timers may fire up to 5 % early.
    QVERIFY2(second.at - first.at >= 142, qPrintable(QString::number(second.at - first.at)));
    QVERIFY2(third.at - second.at >= 142, qPrintable(QString::number(third.at - second.at)));
    // Never resized: the frame it would measure does not exist.
    QCOMPARE(second.size, first.size);
    QCOMPARE(third.size, first.size);
    QCOMPARE(window.main->QWidget::size(), first.size);
}

// While the user holds a mouse button the window stays partly off the right
// edge; the next check after the release brings its right frame edge back
// to the work area's.
void TestScreenFit::windowHeldByTheMouseStaysOffTheEdge()
{
    App app;
    FormWindow window(app.view, true);
    window.main->resize(400, 300);
    showFramed(window.main);
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    const QRect area = screenArea();

    const QPoint inside = window.main->mapToGlobal(QPoint(200, 150));
    QVERIFY(
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(inside.x()),
                                        QString::number(inside.y())}));
    QVERIFY(leftButton("mousedown"));
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    window.main->move(area.right() - 150, window.main->y());
    QTRY_VERIFY(window.main->frameGeometry().right() > area.right());
    const QPoint held = window.main->pos();

    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(window.main, &request);
    QCOMPARE(window.main->getResizeState(), WMainWindow::SizeCheckDue);
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    QCOMPARE(window.main->pos(), held);

    QVERIFY(leftButton("mouseup"));
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    QApplication::sendEvent(window.main, &request);
    QTRY_COMPARE(window.main->frameGeometry().right(), area.right());
    QVERIFY(window.fits());
}

// A panel that takes the lower part of the screen changes the work area: a
// window now too tall shrinks in height and moves onto what is left; a
// maximized window, left alone by the check before, ends inside it too.
void TestScreenFit::panelTakingPartOfTheScreen_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

void TestScreenFit::panelTakingPartOfTheScreen()
{
    QFETCH(bool, maximized);
    App app;
    FormWindow window(app.view, true);
    window.main->resize(500, 550);
    showFramed(window.main);
    if (maximized) {
        window.main->showMaximized();
        QTRY_VERIFY(window.main->isMaximized());
        QTRY_VERIFY(window.main->frameGeometry().height() > 600);
    }
    QTRY_VERIFY(window.fits());
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    const QRect before = screenArea();
    const int width = window.main->width();
    if (maximized) {
        // Before the desktop changes a maximized window takes no part.
        QEvent request(QEvent::LayoutRequest);
        QApplication::sendEvent(window.main, &request);
        QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
        QCOMPARE(window.main->resizeCount(), 0);
    }

    BottomPanel panel(300);
    QVERIFY(panel.ok);
    QTRY_VERIFY(screenArea().height() < before.height() - 200);
    QTRY_VERIFY2(window.fits(), qPrintable(QStringLiteral("%1 in %2")
                                               .arg(QDebug::toString(window.main->frameGeometry()),
                                                    QDebug::toString(screenArea()))));
    QTRY_COMPARE(window.main->getResizeState(), WMainWindow::NoSizeCheck);
    QCOMPARE(window.main->isMaximized(), maximized);
    if (!maximized)
        QCOMPARE(window.main->width(), width);
}

MOX_ISOLATED_TEST_MAIN(TestScreenFit, QApplication)
#include "tst_screenfit.moc"
