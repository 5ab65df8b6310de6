// Under openbox on a 1024 x 768 screen: a window whose form scrolls is
// shrunk to the screen's work area and moved back onto it; the windows the
// check leaves alone keep their size.
#include "../../../common/isolatedhome.h"
#include "../../windowfixture.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmdisubwindow.h"
#include "view/widget/wscrollview.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QMdiArea>
#include <QtTest>

namespace {

// A main window around a scroll view whose form is larger than the screen.
struct FormWindow
{
    FormWindow(View *view, bool scrolls)
        : main(new WMainWindow(QStringLiteral("w_Window"), nullptr, view))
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
    bool fits() const { return screenArea().contains(main->frameGeometry()); }

    QPointer<WMainWindow> main;
    QPointer<WScrollView> scrollView;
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

MOX_ISOLATED_TEST_MAIN(TestScreenFit, QApplication)
#include "tst_screenfit.moc"
