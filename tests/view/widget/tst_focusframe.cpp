// The focus frame: where it lives for a widget in a table view, another
// item view, a scroll area or a plain window; merged updates; frames on tab
// pages that are not shown; the table repainted under a frame that goes.
#include "../../common/isolatedhome.h"
#include "view/widget/wfocusframe.h"
#include "view/widget/wtableview.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Counts paint events and keeps the regions painted.
class PaintWatch : public QObject
{
public:
    // Never reset, so a watch has to be installed after the paints that do not matter have been
    // processed.
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            // Regions are united in the coordinates of the watched widget, so a later contains()
            // holds even if the area was repainted in several pieces.
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        // Returning false passes the event on; true would stop the watched widget from painting.
        return false;
    }
};

} // namespace

class TestFocusFrame : public QObject
{
    Q_OBJECT

private slots:
    void frameParent_data();
    void frameParent();
    void surroundsTheWidget();
    void laterUpdatesAreMerged();
    void hiddenTabPageHidesTheFrame();
    void goneFrameRepaintsTheTable();
    void deletedWidgetIsLeftAlone();
};

// The expected parent is a name and not a pointer, because the widgets exist only while
// frameParent() runs; that method turns the name into one of its own widgets.
void TestFocusFrame::frameParent_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("table view") << "table"
                                << "own parent";
    QTest::newRow("other item view") << "list"
                                     << "scroll area";
    QTest::newRow("scroll area") << "scroll"
                                 << "content";
    QTest::newRow("window") << "window"
                            << "window";
}

void TestFocusFrame::frameParent()
{
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QWidget window;
    window.resize(300, 200);
    auto *layout = new QVBoxLayout(&window);
    // The holder is the direct parent of the line edit, and the area is what goes into the
    // window's layout. The scroll pointer is set only in the scroll area row, where the content
    // widget is reached through it.
    QWidget *holder = nullptr;
    QWidget *area = nullptr;
    QScrollArea *scroll = nullptr;
    if (host == QLatin1String("table")) {
        auto *table = new WTableView(&window, nullptr, QStringLiteral("t"));
        area = table;
        holder = new QWidget(table->viewport());
    } else if (host == QLatin1String("list")) {
        auto *list = new QListView(&window);
        area = list;
        holder = new QWidget(list->viewport());
    } else if (host == QLatin1String("scroll")) {
        scroll = new QScrollArea(&window);
        scroll->setWidget(new QWidget);
        // The content is larger than the 300 x 200 window, so it really scrolls inside its
        // viewport.
        scroll->widget()->resize(400, 400);
        area = scroll;
        holder = new QWidget(scroll->widget());
    } else {
        holder = new QWidget(&window);
    }
    // In the item view and scroll area rows the holder already sits inside the area, and adding it
    // to the layout would take it out again. Only the plain window row lays out the holder itself.
    if (area)
        layout->addWidget(area);
    else
        layout->addWidget(holder);
    holder->setGeometry(10, 10, 150, 60);
    auto *edit = new QLineEdit(holder);
    edit->setGeometry(5, 5, 100, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The frame starts as a child of the window, so in the other three rows the final check passes
    // only if the frame has moved to a new parent.
    WFocusFrame frame(&window);
    QCOMPARE(frame.objectName(), QStringLiteral("mox_mac_focusframe"));
    frame.setWidget(edit);
    QCOMPARE(frame.widget(), edit);
    frame.doUpdate();
    // Only the chosen branch is evaluated, so the scroll pointer is not dereferenced in the rows
    // that leave it null.
    QWidget *wanted = expected == QLatin1String("own parent")    ? holder
                      : expected == QLatin1String("scroll area") ? area
                      : expected == QLatin1String("content")     ? scroll->widget()
                                                                 : &window;
    // Asks the static lookup and the live frame separately: the first names the right parent, the
    // second shows that the update acted on it.
    QCOMPARE(WFocusFrame::focusFrameParent(edit), wanted);
    QCOMPARE(frame.parentWidget(), wanted);
}

void TestFocusFrame::surroundsTheWidget()
{
    QWidget window;
    window.resize(300, 200);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(40, 30, 100, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WFocusFrame frame(&window);
    frame.setWidget(edit);
    frame.doUpdate();
    // The margins come from the style at run time, because they differ between styles and a fixed
    // rectangle would tie the test to one of them.
    const int h = frame.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &frame);
    const int v = frame.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &frame);
    // The frame grows by one margin on every side. With margins of 3 and 2, the edit at (40, 30)
    // sized 100 x 24 gets a frame at (37, 28) sized 106 x 28.
    QCOMPARE(frame.geometry(), QRect(40 - h, 30 - v, 100 + 2 * h, 24 + 2 * v));
    QVERIFY(frame.isVisible());

    // Hidden stays hidden through updates until released.
    frame.setHidden(true);
    QVERIFY(!frame.isVisible());
    frame.doUpdate();
    QVERIFY(!frame.isVisible());
    frame.setHidden(false);
    // Releasing the frame shows it at once; no further doUpdate() is needed.
    QVERIFY(frame.isVisible());
}

void TestFocusFrame::laterUpdatesAreMerged()
{
    QWidget window;
    window.resize(300, 200);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(40, 30, 100, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WFocusFrame frame(&window);
    frame.setWidget(edit);
    frame.doUpdate();
    QVERIFY(frame.isVisible());
    // Lets the paints caused by showing the frame run out before the watch is installed, or they
    // would be counted below.
    QCoreApplication::processEvents();
    PaintWatch paints;
    frame.installEventFilter(&paints);

    // The three requests are made without returning to the event loop, so the update can only be
    // pending here and nothing has been painted yet.
    frame.doUpdateLater();
    frame.doUpdateLater();
    frame.restartTimer();
    QVERIFY(frame.isUpdatePending());
    QCOMPARE(paints.count, 0);
    // Runs the event loop until the pending update is done, and fails if that does not happen
    // within the time limit.
    QTRY_VERIFY(!frame.isUpdatePending());
    // One update, one repaint of the frame.
    QCOMPARE(paints.count, 1);

    frame.doUpdateLater();
    // Stopping the timer drops the request altogether, so it no longer counts as pending.
    frame.myKillTimer();
    QVERIFY(!frame.isUpdatePending());
}

void TestFocusFrame::hiddenTabPageHidesTheFrame()
{
    QTabWidget tabs;
    tabs.resize(300, 200);
    // The tab widget takes ownership of both pages when they are added. The first one becomes
    // current, so the edit on the second starts out on a page that is not shown.
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs.addTab(first, QStringLiteral("one"));
    tabs.addTab(second, QStringLiteral("two"));
    auto *edit = new QLineEdit(second);
    edit->setGeometry(10, 10, 100, 24);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    WFocusFrame frame(&tabs);
    frame.setCheckTabs(true);
    frame.setWidget(edit);
    frame.doUpdate();
    QVERIFY(!frame.isVisible());
    // The return value tells whether the frame has a place to be shown; it is false while the tab
    // check is on and the page is not the current one.
    QVERIFY(!frame.updateSize());

    tabs.setCurrentIndex(1);
    // The update is asked for explicitly after the page change, so the test does not depend on the
    // frame noticing the change itself.
    frame.doUpdate();
    QVERIFY(frame.isVisible());
    QVERIFY(frame.updateSize());

    // Without the check the page does not matter.
    tabs.setCurrentIndex(0);
    frame.setCheckTabs(false);
    // The first page is current again, yet the result is now true, so it was the tab check alone
    // that refused before.
    QVERIFY(frame.updateSize());
}

void TestFocusFrame::goneFrameRepaintsTheTable()
{
    QWidget window;
    window.resize(400, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *table = new WTableView(&window, nullptr, QStringLiteral("t"));
    QStandardItemModel model(5, 3);
    table->setModel(&model);
    layout->addWidget(table);
    // The edit is a child of the viewport, as a cell editor would be, which puts the frame above
    // the painted cells.
    auto *edit = new QLineEdit(table->viewport());
    edit->setGeometry(20, 30, 80, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WFocusFrame frame(&window);
    frame.setWidget(edit);
    frame.doUpdate();
    QTRY_VERIFY(frame.isVisible());
    QCoreApplication::processEvents();

    PaintWatch paints;
    // Item views paint their cells on the viewport, so that is where the repaint has to be
    // watched, not on the table itself.
    table->viewport()->installEventFilter(&paints);
    frame.setHidden(true);
    const int h = frame.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &frame);
    const int v = frame.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &frame);
    // The area the frame had covered, margins included: with margins of 3 and 2 it is (17, 28)
    // sized 86 x 24. Repainting just the edit's own rectangle would leave the frame's edge behind.
    const QRect cell = QRect(20, 30, 80, 20).adjusted(-h, -v, h, v);
    QTRY_VERIFY(paints.count > 0);
    // Only containment is checked, since the view may well repaint more than this area.
    QVERIFY(paints.painted.contains(cell));

    // In another item view nothing extra is repainted.
    QListView list;
    list.resize(200, 200);
    auto *other = new QLineEdit(list.viewport());
    other->setGeometry(20, 30, 80, 20);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    WFocusFrame second(&list);
    second.setWidget(other);
    second.doUpdate();
    QCoreApplication::processEvents();
    PaintWatch listPaints;
    list.viewport()->installEventFilter(&listPaints);
    // Called directly rather than by hiding the frame, because hiding would itself make the
    // viewport repaint and spoil the count.
    second.checkInvalidateWTableView();
    QCoreApplication::processEvents();
    QCOMPARE(listPaints.count, 0);
}

void TestFocusFrame::deletedWidgetIsLeftAlone()
{
    QWidget window;
    window.resize(300, 200);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(40, 30, 100, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WFocusFrame frame(&window);
    frame.setWidget(edit);
    frame.doUpdate();
    // The frame is a child of the window and not of the edit, so it survives this deletion and has
    // to notice that its widget is gone.
    delete edit;
    QCOMPARE(frame.widget(), nullptr);
    // From here on each call runs without a widget. The deferred update still has to clear its
    // pending state, and the others must return without touching the deleted edit.
    frame.doUpdateLater();
    QTRY_VERIFY(!frame.isUpdatePending());
    frame.doUpdate();
    frame.setHidden(false);
    frame.checkInvalidateWTableView();
    frame.repaint();
    QVERIFY(!frame.updateSize());
}

MOX_TEST_MAIN(TestFocusFrame)
#include "tst_focusframe.moc"
