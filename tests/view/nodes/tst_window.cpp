// Window nodes on real widgets: the window flags from the styles, the choice
// of the rendering strategy, the first placement on the screen, the stored
// state through a real settings file in a temporary home, the title, icon,
// status bar and frames, the close request, the type-ahead keys of a parent
// application, the start-menu accelerator and the layout spacing word.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "../windowfixture.h"
#include "config/settingsmanager.h"
#include "controller/controllerui.h"
#include "view/actions/actionframe.h"
#include "view/compat/nwindowprivatemodern.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/fields/nlabel.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace aui;

namespace {

// A label with its own "layoutSpacing" style.
class SpacedNode : public NLabel
{
public:
    // The spacing word is kept as given, so a null QString stays null and styleAttribute() then
    // answers as if the node had no "layoutSpacing" style at all.
    SpacedNode(View *view, const NodePointer &parent, int id, const QString &spacing)
        : NLabel(view, parent, id)
        , m_spacing(spacing)
    {}
    // Answers for layoutSpacing and gives a null string for any other attribute, so no style from
    // elsewhere can reach the node under test. The third parameter is unnamed because it is left
    // unwritten; a caller must not count on getting a value through it.
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = attribute == StyleAttribute::layoutSpacing ? m_spacing : QString();
    }

private:
    QString m_spacing;
};

} // namespace

// QtTest runs each private slot as a test, except the special name init and the slots ending in
// _data, which supply the rows for the slot of the same name. Rename a test and its _data slot
// together, or the test runs without its rows. The class sits in a source file and has Q_OBJECT,
// which is why the moc output is included at the end.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and again before each data row, so rows of one
    // test do not see each other's stored state.
    void init();

    void windowFlags_data();
    void windowFlags();
    void createdWindowCarriesItsFlags_data();
    void createdWindowCarriesItsFlags();
    void strategyChoice_data();
    void strategyChoice();

    void clampToScreens_data();
    void clampToScreens();
    void firstShowPlacement_data();
    void firstShowPlacement();
    void fieldPlacement_data();
    void fieldPlacement();
    void placementHappensOnlyOnce();
    void previousOfTheOnlyWindowIsItself();

    void storedStateRoundTrip();
    void storedMaximizedStateIsMaximizedAtShow();
    void windowStateStyles_data();
    void windowStateStyles();
    void namesWithSlashStayInTheirGroup();
    void applicationNamesWithSlashStayInTheirGroup();
    void forcedDefaultsNeitherReadNorWrite();
    void windowLayoutIsSaved_data();
    void windowLayoutIsSaved();

    void titleAndIcon();
    void statusBar_data();
    void statusBar();
    void actionFrames_data();
    void actionFrames();
    void storedFramePlaceFollowsItsStyle();
    void formWidgetBecomesTheCentralContent();

    void closeRequest_data();
    void closeRequest();
    void closeActionOfAnotherWindowIsNotSent();
    void contextMenuOfAnEndedViewIsOnlyTraced();
    void typeAheadFromTheNamedParentOnly_data();
    void typeAheadFromTheNamedParentOnly();

    void busyCursorFollowsTheRuntime();
    void toolBar_data();
    void toolBar();

    void acceleratorText_data();
    void acceleratorText();
    void layoutSpacingMode_data();
    void layoutSpacingMode();
    void gridSizeIsTheSizePlusOne();
    void activationRaisesTheCurrentWindow_data();
    void activationRaisesTheCurrentWindow();
};

// Puts the process-wide settings store back to a known state. Most tests use an application stored
// under "orders" with a window named "main", so they share the same keys; without the removal, a
// position saved by one test would be restored in the next.
void TestWindow::init()
{
    SettingsManager &store = SettingsManager::instance();
    // Both switches go back before the removal. A test that stops half way through, after
    // disabling the store, would otherwise leave it disabled for the tests that follow.
    store.setSettingsDisabled(false);
    store.setSettingsWriteProtected(false);
    store.remove(QStringLiteral("Application"));
}

// --- window flags ---

void TestWindow::windowFlags_data()
{
    // Each row gives the styles, whether a child of the window expands, and the three results of
    // windowFlagsFor(): the flags as a number, whether the window can be resized, and whether the
    // title hint was taken away.
    QTest::addColumn<Styles>("styles");
    QTest::addColumn<bool>("expanding");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("titleRemoved");

    using S = StyleAttribute::Id;
    // The number is the sum of Qt's window hints: 0x1000 title, 0x2000 system menu, 0x4000
    // minimize, 0x8000 maximize and 0x8000000 close make 0x800f000. The other rows can be read the
    // same way.
    QTest::newRow("no style") << Styles{} << false << 0x800f000 << true << false;
    // A fixed size drops the minimize and maximize hints (0xc000) and adds Qt's fixed-size dialog
    // hint 0x100: 0x800f000 becomes 0x8003100.
    QTest::newRow("not sizable") << Styles{{S::sizable, "no"}} << false << 0x8003100 << false
                                 << false;
    QTest::newRow("sizable yes") << Styles{{S::sizable, "yes"}} << false << 0x800f000 << true
                                 << false;
    // "auto" leaves the decision to the children: with nothing that expands the result equals
    // "no", with one expanding child it equals "yes". The next row is the same style with the
    // other answer.
    QTest::newRow("sizable auto, nothing expands")
        << Styles{{S::sizable, "auto"}} << false << 0x8003100 << false << false;
    QTest::newRow("sizable auto, a child expands")
        << Styles{{S::sizable, "auto"}} << true << 0x800f000 << true << false;
    // A plain frame carries Qt's customize hint 0x2000000 and no title or button hints, yet it can
    // still be resized.
    QTest::newRow("frame") << Styles{{S::border, "frame"}} << false << 0x2000000 << true << false;
    QTest::newRow("frame, not sizable")
        << Styles{{S::border, "frame"}, {S::sizable, "0"}} << false << 0x2000100 << false << false;
    QTest::newRow("no border") << Styles{{S::border, "none"}} << false << 0xf << true << false;
    // Without a border the flags are the same 0xf whether the window is sizable or not. The
    // difference shows just in the resizable result, so callers need that output as well as the
    // flags.
    QTest::newRow("no border, not sizable")
        << Styles{{S::border, "false"}, {S::sizable, "no"}} << false << 0xf << false << false;
    QTest::newRow("tool") << Styles{{S::border, "tool"}} << false << 0x800f00b << true << false;
    QTest::newRow("tool, not sizable")
        << Styles{{S::border, "tool"}, {S::sizable, "no"}} << false << 0x800310b << false << false;
    // Turning the close button off removes the close hint and the title hint and adds the
    // customize hint: 0x800310b becomes 0x200210b. The lost title is reported in the last column,
    // so that it can be given back later.
    QTest::newRow("tool, not sizable, no close")
        << Styles{{S::border, "tool"}, {S::sizable, "no"}, {S::windowOptionClose, "no"}} << false
        << 0x200210b << false << true;
    QTest::newRow("minimize off") << Styles{{S::windowOptionMinimize, "0"}} << false << 0x800b000
                                  << true << false;
    QTest::newRow("maximize off") << Styles{{S::windowOptionMaximize, "false"}} << false
                                  << 0x8007000 << true << false;
    // An explicit minimize style wins over what "not sizable" took away: 0x8003100 plus 0x4000
    // gives 0x8007100. The maximize hint stays off.
    QTest::newRow("minimize on, not sizable")
        << Styles{{S::sizable, "no"}, {S::windowOptionMinimize, "1"}} << false << 0x8007100 << false
        << false;
    // A word that is neither a yes nor a no leaves the default hint in place; it does not count as
    // "off".
    QTest::newRow("maximize other word leaves it")
        << Styles{{S::windowOptionMaximize, "maybe"}} << false << 0x800f000 << true << false;
    // Only the customize and title hints are left, 0x2000000 + 0x1000. Minimize and maximize go
    // together with the system menu and the close button.
    QTest::newRow("system menu off takes the close button")
        << Styles{{S::windowSystemMenu, "0"}} << false << 0x2001000 << true << false;
    QTest::newRow("system menu on") << Styles{{S::border, "frame"}, {S::windowSystemMenu, "yes"}}
                                    << false << 0x2002000 << true << false;
    QTest::newRow("popup") << Styles{{S::windowType, "popup"}} << false << 0x800f009 << true
                           << false;
    // The close style is applied after the system menu style. It brings back the close and the
    // system menu hints, giving 0xa003000, while minimize and maximize stay gone. With the two
    // steps in the other order the close button would be lost.
    QTest::newRow("close on after system menu off")
        << Styles{{S::windowSystemMenu, "no"}, {S::windowOptionClose, "yes"}} << false << 0xa003000
        << true << false;
    QTest::newRow("close off") << Styles{{S::windowOptionClose, "none"}} << false << 0x2002000
                               << true << true;
    // A frame has no title hint to lose, so the removed result must be false here, although the
    // same close style sets it to true for a window with a title.
    QTest::newRow("close off without title")
        << Styles{{S::border, "frame"}, {S::windowOptionClose, "no"}} << false << 0x2000000 << true
        << false;
}

void TestWindow::windowFlags()
{
    QFETCH(Styles, styles);
    QFETCH(bool, expanding);
    QFETCH(int, flags);
    QFETCH(bool, resizable);
    QFETCH(bool, titleRemoved);

    using S = StyleAttribute::Id;
    // The styles go in one by one because FlagStyles has a field for each. A style that a row does
    // not name gives a null string from value(), which stands for "not set".
    NWindowPrivateModern::FlagStyles in;
    in.sizable = styles.value(S::sizable);
    in.border = styles.value(S::border);
    in.windowOptionMinimize = styles.value(S::windowOptionMinimize);
    in.windowOptionMaximize = styles.value(S::windowOptionMaximize);
    in.windowSystemMenu = styles.value(S::windowSystemMenu);
    in.windowType = styles.value(S::windowType);
    in.windowOptionClose = styles.value(S::windowOptionClose);
    in.expandingChildren = expanding;
    // Both outputs start with the opposite of the expected value. If windowFlagsFor() left one of
    // them unwritten, the comparison below would fail instead of passing by luck.
    bool canResize = !resizable;
    bool removed = !titleRemoved;
    const Qt::WindowFlags out = NWindowPrivateModern::windowFlagsFor(in, &canResize, &removed);
    // Compared as hexadecimal text, so a failure prints the flags in the same form as the rows and
    // the differing bit can be read off.
    QCOMPARE(QString::number(out.toInt(), 16), QString::number(flags, 16));
    QCOMPARE(canResize, resizable);
    QCOMPARE(removed, titleRemoved);
}

// A top-level window adds Qt::Window; a title hint that a false
// "windowOptionClose" took is given back once the window exists.
void TestWindow::createdWindowCarriesItsFlags_data()
{
    QTest::addColumn<Styles>("styles");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("sizeGrip");

    using S = StyleAttribute::Id;
    // Qt::Window is bit 0x1, so 0x800f000 from the flag test becomes 0x800f001. The tool type 0xb
    // already contains that bit, which is why the next row keeps 0x800310b unchanged.
    QTest::newRow("no style") << Styles{} << 0x800f001 << true;
    QTest::newRow("tool, not sizable")
        << Styles{{S::border, "tool"}, {S::sizable, "no"}} << 0x800310b << false;
    QTest::newRow("frame") << Styles{{S::border, "frame"}} << 0x2000001 << true;
    // The flag test gives 0x200210b for these styles. The title hint 0x1000 that comes back after
    // creation makes it 0x200310b; the close hint stays away.
    QTest::newRow("tool, not sizable, no close: title back")
        << Styles{{S::border, "tool"}, {S::sizable, "no"}, {S::windowOptionClose, "no"}}
        << 0x200310b << false;
}

void TestWindow::createdWindowCarriesItsFlags()
{
    QFETCH(Styles, styles);
    QFETCH(int, flags);
    QFETCH(bool, sizeGrip);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"), styles);
    WMainWindow *main = App::mainOf(window);
    QVERIFY(main);
    QCOMPARE(QString::number(main->windowFlags().toInt(), 16), QString::number(flags, 16));
    QVERIFY(main->isWindow());
    QCOMPARE(main->objectName(), QStringLiteral("main_Window"));
    QVERIFY(window->statusBar() && window->statusBar()->widget());
    // The size grip follows the resizable result and not the border: the plain frame keeps its
    // grip, a tool window that is not sizable has none.
    QCOMPARE(window->statusBar()->widget()->isSizeGripEnabled(), sizeGrip);
}

void TestWindow::strategyChoice_data()
{
    QTest::addColumn<bool>("traditionalMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<bool>("traditional");

    QTest::newRow("modern mode") << false << "w" << QStringList() << false;
    QTest::newRow("no form") << true << "w" << QStringList() << true;
    // The children are nested, each inside the one before it. A form with no screen below it
    // refuses the traditional strategy, while a window without any form accepts it.
    QTest::newRow("a form without screen") << true << "w" << QStringList{"Form"} << false;
    QTest::newRow("a screen below the form")
        << true << "w" << QStringList{"Form", "Grid", "Screen"} << true;
    // The name alone decides here: with the mode on and no form, just like the "no form" row, a
    // window called "Prompt" still gets the modern strategy.
    QTest::newRow("the prompt window") << true << "Prompt" << QStringList() << false;
}

void TestWindow::strategyChoice()
{
    QFETCH(bool, traditionalMode);
    QFETCH(QString, name);
    QFETCH(QStringList, children);
    QFETCH(bool, traditional);

    App app;
    app.root()->setTraditionalMode(traditionalMode);
    // The last argument false leaves the window unfinished. The strategy depends on the children,
    // so they have to be in the tree before creationDone() is called.
    NWindow *window = app.window(1, name, {}, false);
    NodePointer parent(window);
    int id = 2;
    // Every new node becomes the parent of the next one: Form gets id 2 below the window, Grid id
    // 3 below the form, Screen id 4 below the grid. This makes the search for a screen go deeper
    // than the direct children.
    for (const QString &tag : children)
        parent = app.child(parent, id++, reinterpret_cast<const char16_t *>(tag.utf16()));
    // The choice must exist after this call. The checks below then read it in three ways, from the
    // strategy object and from the two questions of the window, which have to agree.
    window->creationDone();
    QVERIFY(window->compatPrivate());
    QCOMPARE(window->compatPrivate()->isCompat(), traditional);
    QCOMPARE(window->isCompatWindow(), traditional);
    QCOMPARE(window->isCompatRendered(), traditional);

    // The choice is made once: a screen that comes later changes nothing.
    CompatNodePrivate *chosen = window->compatPrivate();
    app.child(NodePointer(window), 20, u"Screen");
    // A second call must keep the existing object. The pointer is compared, not the kind, because
    // a new object of the same kind would have lost whatever the first one held.
    window->createPrivate();
    QCOMPARE(window->compatPrivate(), chosen);
}

// --- placement ---

void TestWindow::clampToScreens_data()
{
    // The rows give a window rectangle, the area of all screens together, and the top left corner
    // where the window must end up. Only the position is checked.
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screens");
    QTest::addColumn<QPoint>("expected");

    const QRect one(0, 0, 800, 600);
    QTest::newRow("inside") << QRect(10, 20, 300, 200) << one << QPoint(10, 20);
    QTest::newRow("left of the screen") << QRect(-50, 20, 300, 200) << one << QPoint(0, 20);
    // The window would end at 700 + 300 = 1000 on a screen 800 wide, so it moves left to 800 - 300
    // = 500. The next row ends exactly at 800 by 600 and must not move, which catches an error of
    // one pixel.
    QTest::newRow("past the right edge") << QRect(700, 20, 300, 200) << one << QPoint(500, 20);
    QTest::newRow("ends exactly at the edge")
        << QRect(500, 400, 300, 200) << one << QPoint(500, 400);
    QTest::newRow("past the bottom") << QRect(10, 550, 300, 200) << one << QPoint(10, 400);
    QTest::newRow("larger than the screen") << QRect(-100, -80, 1000, 760) << one << QPoint(0, 0);
    // Pulling the right edge in would give 800 - 1000 = -200. The left and top edges have the last
    // word, so a window that is too large starts at 0, 0 and its title stays reachable.
    QTest::newRow("larger, from the right") << QRect(300, 100, 1000, 760) << one << QPoint(0, 0);
    QTest::newRow("two screens side by side")
        << QRect(1500, 100, 300, 200) << QRect(0, 0, 1600, 600) << QPoint(1300, 100);
    // The area may start at a negative x when a screen lies left of the main one. The limit is the
    // area's own left edge, -1024, not zero.
    QTest::newRow("a screen left of the origin")
        << QRect(-2000, 10, 300, 200) << QRect(-1024, 0, 1824, 600) << QPoint(-1024, 10);
}

void TestWindow::clampToScreens()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(NWindow::clampedToScreens(window, screens), expected);
}

void TestWindow::firstShowPlacement_data()
{
    // The last column names a place and not a point, because the point depends on the real screen
    // and on the size hint. The test function turns the word into a position.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("center") << "center" << QSize(300, 200) << QPoint(3, 4) << "centre";
    // Centring a window wider than the screen gives a negative offset; the clamping afterwards
    // brings it to the corner of the area.
    QTest::newRow("center, larger than the screen")
        << "center" << QSize(2000, 1500) << QPoint(3, 4) << "origin";
    QTest::newRow("previous") << "previous" << QSize(300, 200) << QPoint(3, 4) << "reference";
    QTest::newRow("center2") << "center2" << QSize(100, 60) << QPoint(3, 4) << "on reference";
    // Without a position style the place set before the first show is kept, as long as it lies on
    // the screen. The next row starts at 5000, 5000 and shows that the clamping applies even
    // without a style.
    QTest::newRow("no position keeps its place")
        << QString() << QSize(300, 200) << QPoint(30, 40) << "start";
    QTest::newRow("off the screen comes back")
        << QString() << QSize(300, 200) << QPoint(5000, 5000) << "bottom right";
}

void TestWindow::firstShowPlacement()
{
    QFETCH(QString, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, start);
    QFETCH(QString, expected);

    App app;
    NWindow *reference = app.window(1, QStringLiteral("first"));
    QWidget *referenceWidget = reference->widget();
    // A fixed geometry for the reference window, so that "previous" and "center2" have known
    // numbers to work with. It is made current here because the placement looks at the window that
    // was current before the new one.
    referenceWidget->setGeometry(100, 80, 400, 300);
    referenceWidget->show();
    app.root()->makeCurrentWindow(NodePointer(reference));

    NWindow *window =
        app.window(2, QStringLiteral("second"), {{StyleAttribute::position, position}});
    // The runtime makes the new window current: the first one is the one
    // that was current before.
    app.root()->makeCurrentWindow(NodePointer(window));
    QWidget *widget = window->widget();
    // The minimum keeps the window from being made smaller than the row's size when it is shown,
    // which matters for the row that has to be larger than the screen.
    widget->setMinimumSize(size);
    widget->resize(size);
    widget->move(start);
    const QRect area = screenArea();
    widget->show();

    // The two centred places are worked out from the size hint, not from the current size. With a
    // hint of 100 by 60, "center2" would add (400 - 100) / 2 = 150 and (300 - 60) / 2 = 120 to the
    // reference position. The last case adds 1 because QRect's right() and bottom() are the last
    // pixel inside, and it uses the frame so that the border fits on the screen too.
    QPoint want;
    if (expected == QLatin1String("centre"))
        want = QPoint(area.left() + (area.width() - widget->sizeHint().width()) / 2,
                      area.top() + (area.height() - widget->sizeHint().height()) / 2);
    else if (expected == QLatin1String("origin"))
        want = area.topLeft();
    else if (expected == QLatin1String("reference"))
        want = referenceWidget->pos();
    else if (expected == QLatin1String("on reference"))
        want = referenceWidget->pos() + QPoint((400 - widget->sizeHint().width()) / 2,
                                               (300 - widget->sizeHint().height()) / 2);
    else if (expected == QLatin1String("start"))
        want = start;
    else
        want = QPoint(area.right() + 1 - widget->frameGeometry().width(),
                      area.bottom() + 1 - widget->frameGeometry().height());
    QCOMPARE(widget->pos(), want);
    // The first show has to use up the pending mark; a mark left behind would place the window
    // again on a later show.
    QVERIFY(!window->testWindowFlag(NWindow::FirstShowPending));
}

// A window opened from a field goes below the field, or above it when the
// screen ends first.
void TestWindow::fieldPlacement_data()
{
    QTest::addColumn<int>("fieldY");
    QTest::addColumn<bool>("below");

    QTest::newRow("room below") << 100 << true;
    // The field starts 60 pixels above the bottom and is 20 high, so about 40 pixels are left
    // below it, too few for a window 150 high.
    QTest::newRow("near the bottom") << screenArea().bottom() - 60 << false;
}

void TestWindow::fieldPlacement()
{
    QFETCH(int, fieldY);
    QFETCH(bool, below);

    App app;
    QWidget field;
    field.setGeometry(150, fieldY, 120, 20);
    field.show();
    // The window system may place the field with a delay. The window reads the field's global
    // position when it is created, so the test waits until that position is the expected one.
    QTRY_COMPARE(field.mapToGlobal(QPoint(0, 0)), QPoint(150, fieldY));
    // The field is known to the view just while the window is created and is cleared right after.
    // The window must therefore have copied the origin and the height by then, which the two
    // comparisons below check before anything is shown.
    app.view->setPreviousField(&field);
    NWindow *window = app.window(1, QStringLiteral("lookup"),
                                 {{StyleAttribute::position, QStringLiteral("field")}});
    app.view->setPreviousField(nullptr);
    QCOMPARE(window->fieldOrigin(), QPoint(150, fieldY));
    QCOMPARE(window->fieldHeight(), 20);

    QWidget *widget = window->widget();
    widget->resize(200, 150);
    widget->show();
    // Below the field, the window starts at the field's y plus its height of 20. Above it, the
    // window's frame, and not just its content, must end right where the field begins, or the
    // lower border would cover the field.
    if (below)
        QCOMPARE(widget->pos(), QPoint(150, fieldY + 20));
    else
        QCOMPARE(widget->frameGeometry().bottom() + 1, fieldY);
}

void TestWindow::placementHappensOnlyOnce()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::position, QStringLiteral("center")}});
    QWidget *widget = window->widget();
    widget->resize(200, 100);
    widget->show();
    // The first show centred the window. Hiding it, moving it and showing it again must leave the
    // new place alone, or a user's move would be undone each time the window comes back.
    widget->hide();
    widget->move(7, 9);
    widget->show();
    QCOMPARE(widget->pos(), QPoint(7, 9));
}

void TestWindow::previousOfTheOnlyWindowIsItself()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::position, QStringLiteral("previous")}});
    // The only window is also the current one, so there is no other window to take a place from.
    // It has to stay where it was put instead of failing on a missing reference.
    app.root()->makeCurrentWindow(NodePointer(window));
    QWidget *widget = window->widget();
    widget->resize(200, 100);
    widget->move(30, 40);
    widget->show();
    QCOMPARE(widget->pos(), QPoint(30, 40));
}

// --- stored state ---

void TestWindow::storedStateRoundTrip()
{
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        QWidget *widget = window->widget();
        widget->resize(250, 150);
        widget->show();
        // Moved after the show, so the first placement is already over and the saved numbers can
        // come only from this move.
        widget->move(40, 30);
        QCOMPARE(widget->pos(), QPoint(40, 30));
        // Removing the node from the tree is what writes the state; the file is read after the
        // inner scope, when the first application is gone.
        NodePointer(window)->removeFromTree();
    }
    QSettings file = storedFile();
    QCOMPARE(file.value(QStringLiteral("Application/orders/Windows/main/state")).toString(),
             QStringLiteral("normal"));
    QCOMPARE(file.value(QStringLiteral("Application/orders/Windows/main/posX")).toInt(), 40);
    QCOMPARE(file.value(QStringLiteral("Application/orders/Windows/main/posY")).toInt(), 30);

    // The next run of the application opens the window where it was.
    App again;
    // The style asks for the centre, so a window at 40, 30 proves that the stored position wins
    // over the position style.
    NWindow *window = again.window(1, QStringLiteral("main"),
                                   {{StyleAttribute::position, QStringLiteral("center")}});
    QVERIFY(window->hasStoredPosition());
    QCOMPARE(window->storedPosition(), QPoint(40, 30));
    QWidget *widget = window->widget();
    widget->resize(250, 150);
    widget->show();
    QCOMPARE(widget->pos(), QPoint(40, 30));
    QVERIFY(!App::mainOf(window)->mustMaximize());
}

void TestWindow::storedMaximizedStateIsMaximizedAtShow()
{
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        window->widget()->show();
        // The move happens before maximizing, while the window still has a normal place of its
        // own.
        window->widget()->move(20, 10);
        window->widget()->showMaximized();
        // The window system may answer a maximize request later, so the test waits for it.
        // Removing the window too early could store "normal" instead.
        QTRY_VERIFY(window->widget()->isMaximized());
        NodePointer(window)->removeFromTree();
    }
    QCOMPARE(storedFile().value(QStringLiteral("Application/orders/Windows/main/state")).toString(),
             QStringLiteral("maximized"));

    App again;
    NWindow *window = again.window(1, QStringLiteral("main"));
    WMainWindow *main = App::mainOf(window);
    // The stored state is at first just a wish on the main window. The show carries it out and
    // clears it, which the checks after show() confirm; a wish that stayed set could maximize the
    // window again after the user had restored it.
    QVERIFY(main->mustMaximize());
    main->show();
    QTRY_VERIFY(main->isMaximized());
    QVERIFY(!main->mustMaximize());
    QVERIFY(main->kmvWindowState() & Qt::WindowMaximized);
}

// "windowState" forces a state without reading the store, or gives one when
// the store has none.
void TestWindow::windowStateStyles_data()
{
    QTest::addColumn<QString>("windowState");
    QTest::addColumn<QString>("ignoreMinimize");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<bool>("storedPosition");

    // The store holds a state and a position, yet the window must report no stored position. That
    // is how the row shows the store was not read at all, rather than read and then overruled.
    QTest::newRow("forced maximized, store not read") << "forceMaximized" << QString() << "normal"
                                                      << "maximize" << false;
    QTest::newRow("forced minimized")
        << "forceMinimized" << QString() << QString() << "minimize" << false;
    QTest::newRow("forced full screen") << "forceFullscreen" << QString() << "maximized"
                                        << "fullscreen" << false;
    QTest::newRow("style maximized, nothing stored")
        << "maximized" << QString() << QString() << "maximize" << false;
    // The stored word "normal" is a real answer and not a missing one, so it beats the style's
    // "maximized" and no change is pending.
    QTest::newRow("stored state wins over the style") << "maximized" << QString() << "normal"
                                                      << "none" << true;
    QTest::newRow("stored minimized") << QString() << QString() << "minimized"
                                      << "minimize" << true;
    // Ignoring the minimized state drops the state alone; the position stored next to it is still
    // used.
    QTest::newRow("stored minimized, minimize ignored") << QString() << "yes"
                                                        << "minimized"
                                                        << "none" << true;
    QTest::newRow("stored full screen") << QString() << QString() << "fullscreen"
                                        << "fullscreen" << true;
}

void TestWindow::windowStateStyles()
{
    QFETCH(QString, windowState);
    QFETCH(QString, ignoreMinimize);
    QFETCH(QString, stored);
    QFETCH(QString, pending);
    QFETCH(bool, storedPosition);

    SettingsManager &store = SettingsManager::instance();
    // A null word means that nothing is written, so the window finds an empty store. When a state
    // is written a position goes with it, which lets the last column tell whether the store was
    // read. This must happen before the window is created, since the state is read then.
    if (!stored.isNull()) {
        store.setValue(QStringLiteral("Application/orders/Windows/main/state"), stored);
        store.setValue(QStringLiteral("Application/orders/Windows/main/posX"), 60);
        store.setValue(QStringLiteral("Application/orders/Windows/main/posY"), 70);
    }
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::windowState, windowState},
                                  {StyleAttribute::ignoreMinimizeSetting, ignoreMinimize}});
    WMainWindow *main = App::mainOf(window);
    // Turns the three wishes of the main window into one word. Maximize is asked first and full
    // screen last, so if more than one were set, the first in this order would be reported.
    const QString got = main->mustMaximize()        ? QStringLiteral("maximize")
                        : main->mustMinimize()      ? QStringLiteral("minimize")
                        : main->mustSetFullScreen() ? QStringLiteral("fullscreen")
                                                    : QStringLiteral("none");
    QCOMPARE(got, pending);
    QCOMPARE(window->hasStoredPosition(), storedPosition);
    if (storedPosition)
        QCOMPARE(window->storedPosition(), QPoint(60, 70));
}

// A name with "/" must not reach into another window's group; a name
// without one keeps its key as it always was.
void TestWindow::namesWithSlashStayInTheirGroup()
{
    QCOMPARE(NWindowPrivateModern::settingsPrefixFor(QStringLiteral("Application/x/"),
                                                     QStringLiteral("sales")),
             QStringLiteral("Application/x/Windows/sales/"));
    // A percent sign alone is not escaped, so a name without a slash keeps its plain key.
    QCOMPARE(NWindowPrivateModern::settingsPrefixFor(QStringLiteral("Application/x/"),
                                                     QStringLiteral("50% off")),
             QStringLiteral("Application/x/Windows/50% off/"));
    QCOMPARE(NWindowPrivateModern::settingsPrefixFor(QStringLiteral("Application/x/"),
                                                     QStringLiteral("sales/items")),
             QStringLiteral("Application/x/Windows/sales%2Fitems/"));
    // In a name with a slash the percent sign is escaped too: "a%2Fb/c" becomes "a%252Fb%2Fc".
    // Left as it was, the percent sign would give "a%2Fb%2Fc", which is also the key of "a/b/c",
    // and the two windows would share one group.
    QCOMPARE(NWindowPrivateModern::settingsPrefixFor(QStringLiteral("Application/x/"),
                                                     QStringLiteral("a%2Fb/c")),
             QStringLiteral("Application/x/Windows/a%252Fb%2Fc/"));

    {
        App app;
        NWindow *sales = app.window(1, QStringLiteral("sales"));
        // QSettings reads a slash as a group separator. Unescaped, this window would write into a
        // subgroup "items" inside the group of the window "sales".
        NWindow *items = app.window(2, QStringLiteral("sales/items"));
        sales->widget()->show();
        sales->widget()->move(11, 12);
        items->widget()->show();
        items->widget()->move(21, 22);
        app.ui->removeFromTree();
    }
    QSettings file = storedFile();
    file.beginGroup(QStringLiteral("Application/orders/Windows"));
    QCOMPARE(file.childGroups(), (QStringList{"sales", "sales%2Fitems"}));
    QCOMPARE(file.value(QStringLiteral("sales/posX")).toInt(), 11);
    QCOMPARE(file.value(QStringLiteral("sales%2Fitems/posX")).toInt(), 21);
    file.beginGroup(QStringLiteral("sales"));
    // The group of "sales" holds keys and no subgroup, so nothing of "sales/items" was written
    // inside it. The full key list below also catches an extra or a missing key; it has to be
    // changed along with the set of values a window stores.
    QVERIFY(file.childGroups().isEmpty());
    QStringList keys = file.childKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"KRT_actionPanelPosition", "KRT_ringMenuPosition", "posX", "posY",
                                "state", "windowSettings"}));
    file.endGroup();
    file.endGroup();

    // Each window finds its own place again.
    App again;
    // Created in the other order than in the first run: the place is found by the window's name
    // and does not depend on which window comes first.
    NWindow *items = again.window(2, QStringLiteral("sales/items"));
    QCOMPARE(items->storedPosition(), QPoint(21, 22));
    NWindow *sales = again.window(1, QStringLiteral("sales"));
    QCOMPARE(sales->storedPosition(), QPoint(11, 12));
}

// An application whose name holds "/" and words of another application's
// keys writes into a group of its own, not into that application's window.
void TestWindow::applicationNamesWithSlashStayInTheirGroup()
{
    {
        App sales(QStringLiteral("sales"));
        // The name is chosen to match the path of the other application's window. Unescaped, it
        // would write below "sales/Windows/main/", the very group where the window "main" of
        // "sales" keeps its state.
        App nested(QStringLiteral("sales/Windows/main"));
        NWindow *own = sales.window(1, QStringLiteral("main"));
        NWindow *other = nested.window(1, QStringLiteral("main"));
        own->widget()->show();
        own->widget()->move(11, 12);
        other->widget()->show();
        other->widget()->move(21, 22);
        nested.ui->removeFromTree();
        sales.ui->removeFromTree();
    }
    QSettings file = storedFile();
    file.beginGroup(QStringLiteral("Application"));
    QCOMPARE(file.childGroups(), (QStringList{"sales", "sales%2FWindows%2Fmain"}));
    QCOMPARE(file.value(QStringLiteral("sales/Windows/main/posX")).toInt(), 11);
    QCOMPARE(file.value(QStringLiteral("sales%2FWindows%2Fmain/Windows/main/posX")).toInt(), 21);
    file.beginGroup(QStringLiteral("sales/Windows/main"));
    // Had the nested application's name not been escaped, a subgroup "Windows" would show up here.
    QVERIFY(file.childGroups().isEmpty());
    file.endGroup();
    file.endGroup();

    // Each application finds its window's place again.
    App nested(QStringLiteral("sales/Windows/main"));
    QCOMPARE(nested.window(1, QStringLiteral("main"))->storedPosition(), QPoint(21, 22));
    App sales(QStringLiteral("sales"));
    QCOMPARE(sales.window(1, QStringLiteral("main"))->storedPosition(), QPoint(11, 12));
}

void TestWindow::forcedDefaultsNeitherReadNorWrite()
{
    SettingsManager &store = SettingsManager::instance();
    // Values that differ from the defaults and from the later move. If the window read them, it
    // would be maximized at 5, 6; if it wrote, posX would turn into 90.
    store.setValue(QStringLiteral("Application/orders/Windows/main/state"),
                   QStringLiteral("maximized"));
    store.setValue(QStringLiteral("Application/orders/Windows/main/posX"), 5);
    store.setValue(QStringLiteral("Application/orders/Windows/main/posY"), 6);
    {
        App app;
        NWindow *window =
            app.window(1, QStringLiteral("main"),
                       {{StyleAttribute::forceDefaultSettings, QStringLiteral("yes")}});
        QVERIFY(window->forcesDefaultSettings());
        QVERIFY(!window->hasStoredPosition());
        QVERIFY(!App::mainOf(window)->mustMaximize());
        window->widget()->show();
        window->widget()->move(90, 91);
        NodePointer(window)->removeFromTree();
    }
    QCOMPARE(storedFile().value(QStringLiteral("Application/orders/Windows/main/posX")).toInt(), 5);

    // A disabled store gives the defaults and takes no writes.
    store.setSettingsDisabled(true);
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        QVERIFY(!window->hasStoredPosition());
        window->widget()->show();
        window->widget()->move(90, 91);
        NodePointer(window)->removeFromTree();
    }
    // Switched on again before the last check, so the store is back to normal when the test ends.
    store.setSettingsDisabled(false);
    QCOMPARE(storedFile().value(QStringLiteral("Application/orders/Windows/main/posX")).toInt(), 5);
}

// The dock and tool bar layout of a window is saved under its own key when
// the window goes, or by the user interface when the whole application goes,
// and is loaded again by the next window of that name.
void TestWindow::windowLayoutIsSaved_data()
{
    QTest::addColumn<bool>("wholeApplication");
    QTest::addColumn<Styles>("styles");
    QTest::addColumn<bool>("saved");
    // Forced defaults must stop the saving on both ways out, through the window and through the
    // user interface, so the style appears in one row for each.
    const Styles forced{{StyleAttribute::forceDefaultSettings, QStringLiteral("1")}};
    QTest::newRow("window removed") << false << Styles() << true;
    QTest::newRow("application removed") << true << Styles() << true;
    QTest::newRow("window removed, defaults forced") << false << forced << false;
    QTest::newRow("application removed, defaults forced") << true << forced << false;
}

void TestWindow::windowLayoutIsSaved()
{
    QFETCH(bool, wholeApplication);
    QFETCH(Styles, styles);
    QFETCH(bool, saved);
    // The window is named "a/b", so the key also shows that the layout uses the escaped group name
    // like the other stored values.
    const QString key = QStringLiteral("Application/orders/Windows/a%2Fb/windowSettings");
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("a/b"), styles);
        // Nothing has been saved at this point, so the window has nothing to load. This makes the
        // later check meaningful, where the same question must be answered with yes if a layout
        // was saved.
        QVERIFY(!App::mainOf(window)->settingsLoaded());
        if (wholeApplication)
            app.ui->removeFromTree();
        else
            NodePointer(window)->removeFromTree();
    }
    QCOMPARE(storedFile().contains(key), saved);

    App again;
    // This window has no styles, even in the rows with forced defaults. If it loads nothing there,
    // the reason is the missing key and not its own style.
    NWindow *window = again.window(1, QStringLiteral("a/b"));
    QCOMPARE(App::mainOf(window)->settingsLoaded(), saved);
}

// --- title, icon, status bar and frames ---

void TestWindow::titleAndIcon()
{
    App app;
    QPixmap appIcon(16, 16);
    appIcon.fill(Qt::red);
    // The root lets go of a widget that is not a main window without
    // deleting it: this one is the test's.
    const auto rootWindow = std::make_unique<QWidget>();
    rootWindow->setWindowIcon(QIcon(appIcon));
    app.ui->setWidget(rootWindow.get());

    // Without a text attribute the name serves as the title. The object name adds "_Window" to it.
    NWindow *named = app.window(1, QStringLiteral("main"));
    QCOMPARE(named->widget()->windowTitle(), QStringLiteral("main"));
    QCOMPARE(named->qaObjectName(), QStringLiteral("main_Window"));
    // Without an image of its own the window shows the application's icon.
    QTRY_VERIFY(!named->widget()->windowIcon().isNull());

    // Built by hand and not through the fixture, because the name and the text have to be set
    // before the window is finished.
    auto *titled = new StyledWindow(app.view, app.ui, 2, {});
    titled->setAttribute(attr::name, QStringLiteral("second"));
    titled->setAttribute(attr::text, QStringLiteral("Invoices"));
    app.finish(titled);
    QCOMPARE(titled->widget()->windowTitle(), QStringLiteral("Invoices"));
    QCOMPARE(titled->widget()->accessibleName(), QStringLiteral("Invoices"));
    // A text that changes after creation must reach the existing widget as well.
    titled->setAttribute(attr::text, QStringLiteral("Invoices 2024"));
    QCOMPARE(titled->widget()->windowTitle(), QStringLiteral("Invoices 2024"));

    QPixmap own(16, 16);
    own.fill(Qt::blue);
    QVERIFY(titled->setPixmap(own, QStringLiteral("own.png"), false, Node::PIXMAPTYPEFOUND));
    // The pixel in the middle of the 16 by 16 icon tells blue from the application's red, so the
    // window's own image has to replace the one it took over. The test waits, as the icon may be
    // set later.
    QTRY_COMPARE(titled->widget()->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(Qt::blue));
}

void TestWindow::statusBar_data()
{
    // A missing style counts as "on". The bar object exists in all the rows; the style decides
    // only whether it is seen.
    QTest::addColumn<QString>("defaultStatusBar");
    QTest::addColumn<bool>("shown");

    QTest::newRow("default") << QString() << true;
    QTest::newRow("on") << "yes" << true;
    QTest::newRow("off") << "no" << false;
}

void TestWindow::statusBar()
{
    QFETCH(QString, defaultStatusBar);
    QFETCH(bool, shown);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::defaultStatusBar, defaultStatusBar}});
    WMainWindow *main = App::mainOf(window);
    main->show();
    StatusBar *bar = window->statusBar();
    QVERIFY(bar && bar->widget());
    // Read before statusBar(), which marks the window as having one.
    QCOMPARE(main->hasStatusBar(), shown);
    QCOMPARE(bar->widget(), main->statusBar());
    QCOMPARE(bar->widget()->isVisible(), shown);

    // The runtime's message and error lines land in the window's bar.
    NodePointer message = app.child(NodePointer(window), 5, u"Message");
    message->setAttribute(attr::text, QStringLiteral("Saved"));
    window->showMessageLine(message);
    QCOMPARE(bar->messageLabel()->text(), QStringLiteral("Saved"));
    message->setAttribute(attr::text, QStringLiteral("Locked"));
    window->showErrorLine(message);
    QCOMPARE(bar->errorLabel()->text(), QStringLiteral("Locked"));
    // The window is made current before the comment is shown. The comment has a label of its own,
    // so the error text must still be there afterwards.
    app.root()->makeCurrentWindow(NodePointer(window));
    window->showCommentLine(NodePointer(window), QStringLiteral("hint"));
    QCOMPARE(bar->commentLabel()->text(), QStringLiteral("hint"));
    QCOMPARE(bar->errorLabel()->text(), QStringLiteral("Locked"));

    // QPointer becomes null when its object is deleted, so this checks that the bar goes with its
    // window and is not left behind.
    const QPointer<StatusBar> guard(bar);
    NodePointer(window)->removeFromTree();
    QVERIFY(guard.isNull());
}

void TestWindow::actionFrames_data()
{
    // The first two columns are the style words for the panel and the ring menu, the next two the
    // dock areas, with 0 for no frame, and the last tells whether both use one frame.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<int>("panelArea");
    QTest::addColumn<int>("ringArea");
    QTest::addColumn<bool>("shared");

    // Two frames that ask for the same side are merged into one dock. Frames on different sides,
    // or one alone, are not shared.
    QTest::newRow("default: one frame on the right")
        << QString() << QString() << int(Qt::RightDockWidgetArea) << int(Qt::RightDockWidgetArea)
        << true;
    QTest::newRow("both at the bottom")
        << "bottom"
        << "bottom" << int(Qt::BottomDockWidgetArea) << int(Qt::BottomDockWidgetArea) << true;
    QTest::newRow("panel left, ring top")
        << "left"
        << "top" << int(Qt::LeftDockWidgetArea) << int(Qt::TopDockWidgetArea) << false;
    QTest::newRow("no panel, ring left") << "none"
                                         << "left" << 0 << int(Qt::LeftDockWidgetArea) << false;
    QTest::newRow("neither") << "no"
                             << "0" << 0 << 0 << false;
    // An unknown word falls back to the right side; "none", "no" and "0" are the words here that
    // switch a frame off.
    QTest::newRow("other word is right") << "middle"
                                         << "none" << int(Qt::RightDockWidgetArea) << 0 << false;
}

void TestWindow::actionFrames()
{
    QFETCH(QString, panel);
    QFETCH(QString, ring);
    QFETCH(int, panelArea);
    QFETCH(int, ringArea);
    QFETCH(bool, shared);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::actionPanelPosition, panel},
                                  {StyleAttribute::ringMenuPosition, ring},
                                  {StyleAttribute::ringMenuButtonTextAlign, "center"}});
    WMainWindow *main = App::mainOf(window);
    // Gives 0 for a missing frame or a frame without a dock, the same number the rows use for
    // "none", so both cases go through one comparison.
    const auto areaOf = [main](ActionFrame *frame) {
        return frame && frame->dockWidget() ? int(main->dockWidgetArea(frame->dockWidget())) : 0;
    };
    QCOMPARE(areaOf(window->actionPanel()), panelArea);
    QCOMPARE(areaOf(window->ringMenu()), ringArea);
    // Two missing frames are equal null pointers too. The first operand keeps the "neither" row
    // from counting as shared.
    QCOMPARE(window->actionPanel() && window->actionPanel() == window->ringMenu(), shared);
    if (window->ringMenu()) {
        QCOMPARE(window->ringMenu()->ringMenuTextAlignment(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(window->ringMenu()->dockWidget()->objectName(),
                 QStringLiteral("main_Window_ActionFrame-DockWidget"));
    }
    const QList<QDockWidget *> docks = main->findChildren<QDockWidget *>();
    // The docks are counted on the widget side: a shared frame counts once, so the default row has
    // 1 + 0 and "panel left, ring top" has 1 + 1. A frame made and then dropped would show up here
    // as an extra dock.
    QCOMPARE(docks.size(), (panelArea ? 1 : 0) + (ringArea && !shared ? 1 : 0));

    // Held here: the tree's reference is the last one, and the node is read
    // after its removal.
    const NodePointer held(window);
    held->removeFromTree();
    QVERIFY(!window->actionPanel() && !window->ringMenu());
    // The panel itself is gone by now, but its size must have been noted before that. A window
    // without a panel keeps an invalid size.
    QCOMPARE(window->actionPanelSize().isValid(), panelArea != 0);
}

// The user's place of a frame holds while the style that placed it stays;
// a new style value makes it obsolete.
void TestWindow::storedFramePlaceFollowsItsStyle()
{
    const Styles right{{StyleAttribute::actionPanelPosition, QStringLiteral("right")},
                       {StyleAttribute::ringMenuPosition, QStringLiteral("none")}};
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"), right);
        // The style value that placed the frame is stored under the KRT_ key as soon as the window
        // exists. The next run compares its own style with it.
        QCOMPARE(
            storedFile()
                .value(QStringLiteral("Application/orders/Windows/main/KRT_actionPanelPosition"))
                .toString(),
            QStringLiteral("right"));
        // The user docks the movable panel at the top.
        WMainWindow *main = App::mainOf(window);
        QDockWidget *dock = window->actionPanel()->dockWidget();
        // The dock is made movable before it is placed elsewhere, as a user could do only with a
        // movable panel.
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        main->addDockWidget(Qt::TopDockWidgetArea, dock);
        NodePointer(window)->removeFromTree();
    }
    // The user's place has a key of its own without the prefix. Both are needed: this one says
    // where the frame goes, the KRT_ one says for which style that holds.
    QCOMPARE(storedFile()
                 .value(QStringLiteral("Application/orders/Windows/main/actionPanelPosition"))
                 .toString(),
             QStringLiteral("top"));
    {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"), right);
        // The style is still "right", as stored, so the user's "top" is used.
        QCOMPARE(App::mainOf(window)->dockWidgetArea(window->actionPanel()->dockWidget()),
                 Qt::TopDockWidgetArea);
    }
    App app;
    // The style is now "left" while the stored one is "right". The user's place no longer counts
    // and the panel follows the new style.
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::actionPanelPosition, QStringLiteral("left")},
                                  {StyleAttribute::ringMenuPosition, QStringLiteral("none")}});
    QCOMPARE(App::mainOf(window)->dockWidgetArea(window->actionPanel()->dockWidget()),
             Qt::LeftDockWidgetArea);
}

void TestWindow::formWidgetBecomesTheCentralContent()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::actionPanelPosition, QStringLiteral("left")},
                                  {StyleAttribute::ringMenuPosition, QStringLiteral("none")}});
    WMainWindow *main = App::mainOf(window);
    auto *first = new QWidget;
    first->setMinimumSize(120, 90);
    window->insertFormWidget(first);
    auto *central = dynamic_cast<NWindow::WCentralWidget *>(main->centralWidget());
    QVERIFY(central);
    QCOMPARE(first->parentWidget(), central);
    // A plain QWidget without a layout has an invalid size hint. It must come through unchanged,
    // without the margins being added to it.
    QCOMPARE(central->sizeHint(), first->sizeHint());
    const QMargins margins = central->layout()->contentsMargins();
    const int half = main->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) / 2;
    if (half >= 0)
        QCOMPARE(margins.left(), half);

    // A second form replaces the first in one fresh layout.
    auto *second = new QLabel(QStringLiteral("form 2"));
    window->insertFormWidget(second);
    // The central widget stays the same object when the form changes; just its layout is made anew
    // and holds the second form as its one item.
    QCOMPARE(main->centralWidget(), central);
    QCOMPARE(central->layout()->count(), 1);
    QCOMPARE(central->layout()->itemAt(0)->widget(), second);
    // The replaced form is not in the layout any more, and the test deletes it itself.
    delete first;
    // The form's hint and the layout's margins around it: the window opens
    // on the whole form, not squeezed to its minimum.
    const QMargins around = central->layout()->contentsMargins();
    QCOMPARE(central->sizeHint(), second->sizeHint() + QSize(around.left() + around.right(),
                                                             around.top() + around.bottom()));
}

// --- close requests and activation ---

void TestWindow::closeRequest_data()
{
    QTest::addColumn<QString>("dialogActive");
    QTest::addColumn<QString>("windowOptionClose");
    QTest::addColumn<bool>("sent");

    QTest::newRow("active dialog") << "1" << QString() << true;
    QTest::newRow("active dialog, close allowed") << "1"
                                                  << "yes" << true;
    QTest::newRow("active dialog, close off") << "1"
                                              << "no" << false;
    QTest::newRow("no active dialog") << "0" << QString() << false;
}

void TestWindow::closeRequest()
{
    QFETCH(QString, dialogActive);
    QFETCH(QString, windowOptionClose);
    QFETCH(bool, sent);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"),
                                 {{StyleAttribute::windowOptionClose, windowOptionClose}}, false);
    // The dialog and its "close" action are added while the window is unfinished, and app.finish()
    // then completes it with them in place.
    NodePointer dialog = app.child(NodePointer(window), 2, u"Dialog");
    dialog->setAttribute(attr::active, dialogActive);
    NodePointer close = app.child(dialog, 3, u"Action");
    close->setAttribute(attr::name, QStringLiteral("close"));
    close->setAttribute(attr::active, QStringLiteral("1"));
    app.finish(window);
    QWidget *widget = window->widget();
    widget->show();

    // In every row the close is refused and the window stays visible. A close request does not
    // close the window; at most it sends the "close" action to the runtime, which decides.
    QVERIFY(!widget->close());
    QVERIFY(widget->isVisible());
    const QList<ControllerUI::EventOrder> &queue = app.view->controllerUI()->eventsOrder();
    QCOMPARE(queue.size(), sent ? 1 : 0);
    // Without an active dialog, or with the close style off, the queue stays empty. Otherwise it
    // holds one action event that points to the very action node.
    if (sent) {
        QCOMPARE(queue.first().type, qint32(ControllerUI::ActionEvent));
        QCOMPARE(queue.first().node, close);
    }
}

void TestWindow::closeActionOfAnotherWindowIsNotSent()
{
    App app;
    NWindow *first = app.window(1, QStringLiteral("first"), {}, false);
    NodePointer dialog = app.child(NodePointer(first), 2, u"Dialog");
    dialog->setAttribute(attr::active, QStringLiteral("1"));
    // The first window has an active dialog but no "close" action in it. A search through the
    // whole tree would find the action of the second window, so the search must stay inside the
    // window that was asked.
    app.finish(first);
    NWindow *second = app.window(4, QStringLiteral("second"), {}, false);
    NodePointer otherDialog = app.child(NodePointer(second), 5, u"Dialog");
    otherDialog->setAttribute(attr::active, QStringLiteral("1"));
    NodePointer close = app.child(otherDialog, 6, u"Action");
    close->setAttribute(attr::name, QStringLiteral("close"));
    close->setAttribute(attr::active, QStringLiteral("1"));
    app.finish(second);

    ControllerUI *queue = app.view->controllerUI();
    // The first call must answer false and leave the queue empty, so the single entry after the
    // second call can come only from the second window.
    QVERIFY(!queue->sendCloseAction(NodePointer(first)));
    QVERIFY(queue->eventsOrder().isEmpty());
    QVERIFY(queue->sendCloseAction(NodePointer(second)));
    QCOMPARE(queue->eventsOrder().size(), 1);
}

// A window of the runtime stand-in asked for its context menu once the
// application has ended: no menu, only the trace, nothing in the log.
void TestWindow::contextMenuOfAnEndedViewIsOnlyTraced()
{
    CFEAui::install();
    StandInSession session;
    QVERIFY(session.listen());
    {
        RuntimePeer peer(session.options(QStringLiteral("window-menu")));
        QPointer<View> view = StandInSession::start(
            peer,
            "om 1 {{an 0 UserInterface 0 {{name \"menu\"}{runtimeStatus \"interactive\"}} "
            "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{Label 4 {{posX \"0\"}"
            "{text \"x\"}} {}}}}}}}}}}}\n",
            4);
        QVERIFY(view);
        QWidget *window = view->nodeById(1)->widget();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        const QString trace = QStringLiteral("execPopupMenuS: view deleted or ended");
        // Looks for the trace text inside each log record, since a record may hold more than the
        // text itself.
        const auto logged = [&session, &trace] {
            for (const LogMessage &record : session.host()->records) {
                if (record.text.contains(trace))
                    return true;
            }
            return false;
        };
        // Marked as ended just before the event is sent and reset right after it, so the session
        // can still be stopped in the normal way.
        view->setEnded(true);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(),
                               window->mapToGlobal(QPoint()));
        QVERIFY(QCoreApplication::sendEvent(window, &menu));
        view->setEnded(false);
        // The comparison with the whole list demands exactly one trace; a second pass through the
        // event filter would fail here.
        QCOMPARE(session.host()->traces, QStringList{QLatin1String("eventFilter: ") + trace});
        QVERIFY(!logged());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(StandInSession::stop(peer));
    }
    QVERIFY(session.close());
}

// Keys typed while the parent application was busy move to the child that
// names it, once, and only from that parent while it lives.
void TestWindow::typeAheadFromTheNamedParentOnly_data()
{
    QTest::addColumn<QString>("procIdParent");
    QTest::addColumn<bool>("parentAlive");
    QTest::addColumn<bool>("moved");

    QTest::newRow("the named parent") << "parent-1" << true << true;
    QTest::newRow("a name nobody has") << "parent-9" << true << false;
    QTest::newRow("no parent named") << QString() << true << false;
    QTest::newRow("the parent ended") << "parent-1" << false << false;
}

void TestWindow::typeAheadFromTheNamedParentOnly()
{
    QFETCH(QString, procIdParent);
    QFETCH(bool, parentAlive);
    QFETCH(bool, moved);

    // Keys typed while an application's runtime is busy are held back.
    const auto typeAhead = [](App &app, const QString &keys) {
        app.ui->setAttribute(attr::runtimeStatus, QStringLiteral("processing"));
        for (const QChar key : keys) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_A + (key.unicode() - 'a'), Qt::NoModifier,
                            QString(key));
            QVERIFY(app.view->controllerUI()->storeKeyEvent(&event));
        }
    };
    App parent(QStringLiteral("menu"));
    parent.view->setProcId(QStringLiteral("parent-1"));
    typeAhead(parent, QStringLiteral("ab"));
    // Another application that is not the parent never gives its keys.
    App other(QStringLiteral("other"));
    other.view->setProcId(QStringLiteral("parent-2"));
    typeAhead(other, QStringLiteral("xy"));
    // The parent ends after its keys were stored. They are still there, but a stopped view must
    // not hand them over.
    if (!parentAlive)
        parent.view->setStopped(true);

    App child(QStringLiteral("child"));
    child.view->setProcIdParent(procIdParent);
    typeAhead(child, QStringLiteral("z"));
    NWindow *window = child.window(1, QStringLiteral("main"));
    // The event is sent straight to the widget, so the result does not depend on the window system
    // giving it the focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window->widget(), &activate);

    ControllerUI *to = child.view->controllerUI();
    // The child holds one key of its own and the parent two, yet the expected count after the move
    // is 2 and not the sum of 3. The parent ends with 0 when its keys were taken and keeps both
    // when they were not.
    QCOMPARE(to->storedKeyCount(), moved ? 2 : 1);
    QCOMPARE(parent.view->controllerUI()->storedKeyCount(), moved ? 0 : 2);
    QCOMPARE(other.view->controllerUI()->storedKeyCount(), 2);
    QCOMPARE(child.view->typeAheadTaken(), moved);
    // The parent, whose runtime cannot take an order now, holds no more keys.
    QCOMPARE(parent.view->controllerUI()->isAccepting(), !moved);

    // A second activation takes nothing more: the keys moved stay.
    QCoreApplication::sendEvent(window->widget(), &activate);
    QCOMPARE(to->storedKeyCount(), moved ? 2 : 1);
}

void TestWindow::busyCursorFollowsTheRuntime()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"));
    QWidget *widget = window->widget();
    QVERIFY(!QApplication::overrideCursor());
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);

    app.ui->setAttribute(attr::runtimeStatus, QStringLiteral("processing"));
    QCoreApplication::sendEvent(widget, &enter);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Entering again while busy stacks no second cursor.
    QCoreApplication::sendEvent(widget, &enter);
    // Override cursors form a stack, and one restore takes off one of them. If the second enter
    // had added another, a cursor would still be set after this line.
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());

    // The cursor is set while the runtime works, and the status changes with the mouse still over
    // the window. The leave event then has to take the cursor away, or the busy cursor would stay
    // for good.
    QCoreApplication::sendEvent(widget, &enter);
    app.ui->setAttribute(attr::runtimeStatus, QStringLiteral("interactive"));
    // Leaving a plain application's window while it no longer works.
    QCoreApplication::sendEvent(widget, &leave);
    QVERIFY(!QApplication::overrideCursor());

    // A cursor the View keeps stays on entering and leaving.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    app.view->setKeepsOverrideCursor(true);
    QCoreApplication::sendEvent(widget, &enter);
    QCoreApplication::sendEvent(widget, &leave);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Once the view no longer keeps the cursor, entering a window whose runtime is idle clears it.
    // This also leaves no override cursor behind for the tests that follow.
    app.view->setKeepsOverrideCursor(false);
    QCoreApplication::sendEvent(widget, &enter);
    QVERIFY(!QApplication::overrideCursor());
}

// An MDI child shows a tool bar when its container's style asks for one,
// else when its own does.
void TestWindow::toolBar_data()
{
    QTest::addColumn<bool>("mdiChild");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("shown");

    QTest::newRow("plain window, no style") << false << QString() << QString() << true;
    // A window that is not an MDI child ignores the container: "top" there does not help when its
    // own style is "none".
    QTest::newRow("plain window, none") << false << "top"
                                        << "none" << false;
    QTest::newRow("child, container none, own top") << true << "none"
                                                    << "top" << true;
    // For a child either style is enough. The container's "top" wins over the child's own "none",
    // and in the row above the child's "top" makes up for the container's "none".
    QTest::newRow("child, container top, own none") << true << "top"
                                                    << "none" << true;
    QTest::newRow("child, both off") << true << "no"
                                     << "0" << false;
}

void TestWindow::toolBar()
{
    QFETCH(bool, mdiChild);
    QFETCH(QString, container);
    QFETCH(QString, own);
    QFETCH(bool, shown);

    // The container's style belongs to the user interface node, the other one to the window
    // itself.
    App app(QStringLiteral("orders"), {{StyleAttribute::toolBarPosition, container}});
    NWindow *window =
        app.window(1, QStringLiteral("main"), {{StyleAttribute::toolBarPosition, own}}, false);
    if (mdiChild) {
        // The mode of the view and the mark on the window are set together, and the view is put
        // back to ordinary before the application goes.
        app.view->setMdiMode(View::MdiChild);
        window->setMdiChild(true);
    }
    QCOMPARE(window->hasToolBar(), shown);
    app.view->setMdiMode(View::Ordinary);
}

// --- accelerator, spacing and grid size ---

void TestWindow::acceleratorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    // An empty text does not clear the accelerator; it gives a default one.
    QTest::newRow("empty") << QString() << "CONTROL-F12-SHIFT-";
    // The words are split at "-", turned to capitals, sorted, and each is followed by "-".
    // "shift-control-f5" gives CONTROL, F5, SHIFT, so the order in which the keys were written
    // does not matter.
    QTest::newRow("lower case") << "shift-control-f5"
                                << "CONTROL-F5-SHIFT-";
    QTest::newRow("one key") << "f3"
                             << "F3-";
    // The sorting comes after the change to capitals. Sorted as typed, "Control" would come first,
    // since capitals go before small letters, and the result would be CONTROL-ALT-B-.
    QTest::newRow("sorted case-sensitively") << "alt-Control-b"
                                             << "ALT-B-CONTROL-";
}

void TestWindow::acceleratorText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"), {}, false);
    window->acceleratorText(text);
    QCOMPARE(window->startMenuAccelerator(), stored);
}

void TestWindow::layoutSpacingMode_data()
{
    QTest::addColumn<QString>("formSpacing");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("mode");

    // "compact" on the form is final, while "normal" lets the style decide and falls back to
    // "system".
    QTest::newRow("compact form wins over the style") << "compact"
                                                      << "system"
                                                      << "compact";
    QTest::newRow("normal form, no style") << "normal" << QString() << "system";
    QTest::newRow("normal form, style") << "normal"
                                        << "minimal"
                                        << "minimal";
    // A form without the attribute falls back to "compact" instead, so a missing value must not be
    // treated like "normal".
    QTest::newRow("no form spacing, no style") << QString() << QString() << "compact";
    QTest::newRow("no form spacing, style") << QString() << "minimal"
                                            << "minimal";
}

void TestWindow::layoutSpacingMode()
{
    QFETCH(QString, formSpacing);
    QFETCH(QString, style);
    QFETCH(QString, mode);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"), {}, false);
    NodePointer form = app.child(NodePointer(window), 2, u"Form");
    // A null word leaves the attribute unset, which is a case of its own and not the same as
    // setting an empty text.
    if (!formSpacing.isNull())
        form->setAttribute(attr::spacing, formSpacing);
    NodePointer node(new SpacedNode(app.view, form, 3, style));
    // The leading :: is needed: inside this class the plain name would find the test slot of the
    // same name and not the function under test.
    QCOMPARE(::layoutSpacingMode(node, nullptr), mode);
    node->removeFromTree();
}

void TestWindow::gridSizeIsTheSizePlusOne()
{
    App app;
    NWindow *window = app.window(1, QStringLiteral("main"), {}, false);
    // With no width or height set the size counts as 0, so the grid is 1 by 1 and does not become
    // empty. A width of 80 gives 81.
    QCOMPARE(window->getGridWidth(), 1);
    QCOMPARE(window->getGridHeight(), 1);
    window->setAttribute(attr::width, QStringLiteral("80"));
    window->setAttribute(attr::height, QStringLiteral("24"));
    QCOMPARE(window->getGridWidth(), 81);
    QCOMPARE(window->getGridHeight(), 25);
}

void TestWindow::activationRaisesTheCurrentWindow_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("frontCallDialog");
    QTest::addColumn<bool>("raised");
    QTest::newRow("no menu") << false << false << true;
    QTest::newRow("menu shown in the action panel") << true << false << true;
    QTest::newRow("front call's dialog open") << false << true << false;
    QTest::newRow("action panel, front call's dialog open") << true << true << false;
}

// The window the runtime makes current comes forward, unless a front call's
// own dialog is open over the application.
void TestWindow::activationRaisesTheCurrentWindow()
{
    QFETCH(bool, menu);
    QFETCH(bool, frontCallDialog);
    QFETCH(bool, raised);

    App app;
    NWindow *first = app.window(1, QStringLiteral("first"));
    NWindow *second = app.window(2, QStringLiteral("second"), {}, false);
    NodePointer ring;
    if (menu) {
        ring = app.child(NodePointer(second), 3, u"Menu");
        ring->setAttribute(attr::active, QStringLiteral("1"));
        app.child(ring, 4, u"MenuAction")->setAttribute(attr::name, QStringLiteral("ok"));
    }
    app.finish(second);
    // Without a menu both sides are null. With one, this makes sure the active menu is really the
    // one just built before the activation is tested.
    QVERIFY(second->activeMenu() == ring);
    for (QWidget *widget : {first->widget(), second->widget()}) {
        widget->show();
        // Both windows must be on the screen first, as a window that is not shown yet cannot
        // become the active one.
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    first->widget()->activateWindow();
    // The first window has to be active before the switch, or the rows that expect no raise could
    // not tell "left alone" from "never active".
    QTRY_COMPARE(QApplication::activeWindow(), first->widget());

    app.root()->setFrontCallDialogOpen(frontCallDialog);
    app.root()->makeCurrentWindow(NodePointer(second));
    app.view->activateCurrentWindow();
    // The window system's answer to an activation comes as an event.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), raised ? second->widget() : first->widget());
    // Cleared at the end, so the application is taken down without an open front call dialog on
    // record.
    app.root()->setFrontCallDialogOpen(false);
}

MOX_ISOLATED_TEST_MAIN(TestWindow, QApplication)
#include "tst_window.moc"
