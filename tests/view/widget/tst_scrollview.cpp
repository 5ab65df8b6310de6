// The form's scroll view and the locked scroll bar on real widgets: the
// minimum size hint clamped to the screen with the window's frame, its
// floors, the scrolling to a widget, and a scroll bar that takes range and
// page-step changes from its owner only, also inside a real scroll area.
#include "../../common/isolatedhome.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wscrollbar.h"
#include "view/widget/wscrollview.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form grid with fixed hints.
class Content : public QWidget
{
public:
    // Both hints return the same size, so the results below do not depend on which of them the
    // view asks for.
    explicit Content(const QSize &hint)
        : m_hint(hint)
    {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// The owner's own change, as the offset-scrolled containers make it.
void ownerSets(WScrollBar *bar, int maximum, int pageStep, int value)
{
    // Keeps listeners from seeing half-made states; the earlier blocking state is put back at the
    // end. The maximum must come before the value: on a new bar with Qt's default range of 0 to 99
    // a value of 120 would be cut to 99.
    const bool blocked = bar->blockSignals(true);
    bar->setOwnerUpdating(true);
    bar->setMaximum(maximum);
    bar->setPageStep(pageStep);
    bar->setValue(value);
    bar->setOwnerUpdating(false);
    bar->blockSignals(blocked);
}

} // namespace

class TestScrollView : public QObject
{
    Q_OBJECT

private slots:
    void ownerChangesStay();
    void foreignChangesAreUndone_data();
    void foreignChangesAreUndone();
    void scrollAreaCannotResizeTheOwnersPage();

    void minimumHintFitsTheScreen_data();
    void minimumHintFitsTheScreen();
    void withoutContentTheHintIsEmpty();
    void scrollToWidget();
};

// --- the locked scroll bar ---

void TestScrollView::ownerChangesStay()
{
    WScrollBar bar(Qt::Vertical);
    // 10 is the bar's own page step already: no change notice comes.
    ownerSets(&bar, 100, 10, 40);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.pageStep(), 10);
    QCOMPARE(bar.value(), 40);
    QCOMPARE(bar.allowedMaximum(), 100);
    QCOMPARE(bar.allowedPageStep(), 10);
}

void TestScrollView::foreignChangesAreUndone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");

    // Qt cuts the value to the new range, here from 40 to 5, so undoing the change has to bring
    // back the value as well as the range.
    QTest::newRow("range below the value") << "range" << true << 0 << 100 << 10;
    QTest::newRow("maximum") << "maximum" << true << 0 << 100 << 10;
    // A minimum of 60 would push the value up from 40 to 60.
    QTest::newRow("minimum above the value") << "minimum" << true << 0 << 100 << 10;
    QTest::newRow("page step") << "pageStep" << true << 0 << 100 << 10;
    // A disabled bar is left alone: it shows nothing of the owner's page.
    QTest::newRow("disabled bar") << "range" << false << 0 << 5 << 10;
}

void TestScrollView::foreignChangesAreUndone()
{
    QFETCH(QString, change);
    QFETCH(bool, enabled);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);

    WScrollBar bar(Qt::Vertical);
    // The owner's change comes first: it sets the range of 0 to 100 and the page step of 10 that
    // the bar has to go back to.
    ownerSets(&bar, 100, 10, 40);
    bar.setEnabled(enabled);
    if (change == QLatin1String("range"))
        bar.setRange(0, 5);
    else if (change == QLatin1String("maximum"))
        bar.setMaximum(20);
    else if (change == QLatin1String("minimum"))
        bar.setMinimum(60);
    else
        bar.setPageStep(3);
    QCOMPARE(bar.minimum(), minimum);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.pageStep(), pageStep);
    // On the disabled bar the range of 0 to 5 stands and Qt has cut the value to fit it, so the
    // owner's 40 cannot be expected there.
    if (enabled)
        QCOMPARE(bar.value(), 40);
}

void TestScrollView::scrollAreaCannotResizeTheOwnersPage()
{
    QScrollArea area;
    auto *bar = new WScrollBar(Qt::Vertical);
    area.setVerticalScrollBar(bar);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content is far taller than the area, so on a resize QScrollArea tries to set its own
    // maximum and a page step of the viewport's height.
    area.setWidget(new Content(QSize(100, 2000)));
    ownerSets(bar, 500, 25, 120);
    area.resize(200, 150);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.resize(220, 300);
    // Waits until the viewport has its new height, so that the area has dealt with the resize
    // before the bar is checked.
    QTRY_COMPARE(area.viewport()->height(), 300 - 2 * area.frameWidth());
    QCOMPARE(bar->maximum(), 500);
    QCOMPARE(bar->pageStep(), 25);
    QCOMPARE(bar->value(), 120);
}

// --- the scroll view ---

void TestScrollView::minimumHintFitsTheScreen_data()
{
    // Content and expected size are names, because several sizes depend on the screen and on the
    // thickness of the scroll bars; the test slot looks them up once the window and the view
    // exist.
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("adapt");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QSize>("floors");
    QTest::addColumn<QString>("expected");

    const QSize defaults(50, 13);
    QTest::newRow("fits") << "300x200" << true << false << defaults << "300x200";
    QTest::newRow("too large both ways") << "huge" << true << false << defaults << "screen";
    QTest::newRow("too wide: room for the horizontal bar")
        << "wide" << true << false << defaults << "wide";
    QTest::newRow("too tall: room for the vertical bar")
        << "tall" << true << false << defaults << "tall";
    QTest::newRow("not adapting") << "huge" << false << false << defaults << "huge";
    QTest::newRow("maximized clamps without adapting")
        << "huge" << false << true << defaults << "screen";
    // Each floor raises its own direction: 10 to 50 and 5 to 13.
    QTest::newRow("floors") << "10x5" << true << false << defaults << "50x13";
    QTest::newRow("form floors") << "10x5" << true << false << QSize(120, 40) << "120x40";
}

void TestScrollView::minimumHintFitsTheScreen()
{
    QFETCH(QString, content);
    QFETCH(bool, adapt);
    QFETCH(bool, maximized);
    QFETCH(QSize, floors);
    QFETCH(QString, expected);

    WMainWindow main(QStringLiteral("w"));
    auto *view = new WScrollView(nullptr, NodePointer(), &main, &main,
                                 QStringLiteral("w_Form_ScrollView"), adapt);
    view->resize(200, 150);
    // The window's frame is 60 x 80 pixels larger than the scroll view.
    main.setLastFrameSize(QSize(260, 230));
    if (maximized)
        main.setWindowState(Qt::WindowMaximized);
    view->setMinimumWidthFloor(floors.width());
    view->setMinimumHeightFloor(floors.height());

    const int maxW = main.getMaxWidth();
    const int maxH = main.getMaxHeight();
    // What the view may still grow by: the window's limit less its present frame size. With a
    // limit of 1920 that is 1660, and 200 + 1660 = 1860 equals the 1920 - 60 used for the screen
    // size.
    const int roomW = maxW - 260;
    const int roomH = maxH - 230;
    const int barH = view->horizontalScrollBar()->sizeHint().height();
    const int barW = view->verticalScrollBar()->sizeHint().width();
    const QSize screen(maxW - 60, maxH - 80);
    // The wide and tall contents stay two bar thicknesses below the limit in the direction that
    // fits, so adding one for the scroll bar still does not reach it.
    const QHash<QString, QSize> sizes{
        {"huge", QSize(2 * maxW, 2 * maxH)},
        {"wide", QSize(2 * maxW, 150 + roomH - 2 * barH)},
        {"tall", QSize(200 + roomW - 2 * barW, 2 * maxH)},
        {"300x200", QSize(300, 200)},
        {"10x5", QSize(10, 5)},
    };
    // Cutting one direction brings a scroll bar, which takes its thickness from the other; that is
    // why wide grows by barH in height and tall by barW in width.
    const QHash<QString, QSize> results{
        {"screen", screen},
        {"huge", sizes.value("huge")},
        {"wide", QSize(screen.width(), sizes.value("wide").height() + barH)},
        {"tall", QSize(sizes.value("tall").width() + barW, screen.height())},
        {"300x200", QSize(300, 200)},
        {"50x13", QSize(50, 13)},
        {"120x40", QSize(120, 40)},
    };
    view->setContent(new Content(sizes.value(content)));
    // The hint is computed first; lastMinimumHint() must then report the same value.
    QCOMPARE(view->minimumSizeHint(), results.value(expected));
    QCOMPARE(view->lastMinimumHint(), results.value(expected));
}

void TestScrollView::withoutContentTheHintIsEmpty()
{
    WMainWindow main(QStringLiteral("w"));
    WScrollView view(nullptr, NodePointer(), &main, &main, QStringLiteral("w_ScrollView"), true);
    QCOMPARE(view.sizeHint(), QSize(0, 0));
    QCOMPARE(view.horizontalScrollBar()->objectName(), QStringLiteral("w_ScrollView_qt_hbar"));
    QCOMPARE(view.verticalScrollBar()->objectName(), QStringLiteral("w_ScrollView_qt_vbar"));
    QCOMPARE(view.property("adaptMinSize").toBool(), true);

    // With content the hint is the content's, within the screen.
    view.setContent(new Content(QSize(100000, 90)));
    // sizeHint() is held to the whole width limit, without the window's frame taken off as in
    // minimumSizeHint(); the height of 90 fits and stays.
    QCOMPARE(view.sizeHint(), QSize(main.getMaxWidth(), 90));
}

void TestScrollView::scrollToWidget()
{
    WScrollView view(nullptr, NodePointer(), nullptr, nullptr, QStringLiteral("f_ScrollView"),
                     true);
    auto *content = new QWidget;
    content->setFixedSize(1000, 1000);
    auto *small = new QLabel(QStringLiteral("field"), content);
    small->setGeometry(700, 900, 60, 20);
    auto *large = new QWidget(content);
    large->setGeometry(300, 300, 600, 600);
    view.setContent(content);
    view.setWidgetResizable(false);
    view.resize(200, 150);
    view.show();
    // The scroll ranges and the viewport's size are settled only once the view is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    WScrollView::scrollToWidget(&view, small);
    // mapTo() gives the field's place after scrolling; unscrolled it would be at 700, 900, far
    // outside the 200 x 150 view.
    const QRect shown(small->mapTo(view.viewport(), QPoint(0, 0)), small->size());
    QVERIFY(view.viewport()->rect().contains(shown));
    QVERIFY(view.verticalScrollBar()->value() > 0);

    // Larger than the area: its top-left corner shows.
    WScrollView::scrollToWidget(&view, large);
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
    QCOMPARE(view.verticalScrollBar()->value(), 0);

    // A widget elsewhere moves nothing, however large it is.
    WScrollView::scrollToWidget(&view, small);
    // The view has been scrolled away from 0 first, so a jump back to the start would show as a
    // change.
    const int y = view.verticalScrollBar()->value();
    QWidget elsewhere;
    elsewhere.resize(2000, 2000);
    WScrollView::scrollToWidget(&view, &elsewhere);
    QCOMPARE(view.verticalScrollBar()->value(), y);
}

MOX_ISOLATED_TEST_MAIN(TestScrollView, QApplication)
#include "tst_scrollview.moc"
