// Window nodes under a real window manager (openbox on a virtual X server of
// the test's own): where a window lands at its first show, measured on the
// frame the window manager drew around it; the frame and the hints each
// border style gives; the start states; and the activation of the window the
// runtime makes current.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../windowfixture.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace aui;

namespace {

// What the X server holds about a window, read on the application's own
// connection: properties the window manager set and the frame it drew.
namespace X {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The 32-bit words of a property; empty when it is not set.
QList<quint32> words(xcb_window_t window, const char *property)
{
    QList<quint32> values;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, window, atom(property),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr);
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values.append(data[i]);
    }
    std::free(reply);
    return values;
}

// The names of the atoms a property lists (a window's type or state).
QStringList atomNames(xcb_window_t window, const char *property)
{
    QStringList names;
    for (const quint32 value : words(window, property)) {
        xcb_get_atom_name_reply_t *reply =
            xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), value), nullptr);
        if (reply)
            names.append(QString::fromLatin1(xcb_get_atom_name_name(reply),
                                             xcb_get_atom_name_name_length(reply)));
        std::free(reply);
    }
    return names;
}

// The window itself or the frame the window manager put it in: its
// ancestor just below the root.
xcb_window_t topOf(xcb_window_t window)
{
    for (;;) {
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection(), xcb_query_tree(connection(), window), nullptr);
        if (!tree)
            return window;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t top = tree->root;
        std::free(tree);
        if (parent == top || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

QRect geometryOf(xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr);
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), window, root(), 0, 0), nullptr);
    QRect rect;
    if (geometry && origin)
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(origin);
    return rect;
}

// The frame rectangle on the screen as the window manager drew it.
QRect frameOf(const QWidget *widget)
{
    return geometryOf(topOf(xcb_window_t(widget->winId())));
}

// The client rectangle on the screen.
QRect clientOf(const QWidget *widget)
{
    return geometryOf(xcb_window_t(widget->winId()));
}

// The window manager took the window: it framed it and published the
// frame's extents.
bool isManaged(const QWidget *widget)
{
    const xcb_window_t window = xcb_window_t(widget->winId());
    return topOf(window) != window && words(window, "_NET_FRAME_EXTENTS").size() == 4;
}

xcb_window_t activeWindow()
{
    const QList<quint32> active = words(root(), "_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : xcb_window_t(active.first());
}

// The user moves the window's frame to point, through the window manager as
// a pager would (gravity north-west: the point is the frame's corner).
void moveFrameAsTheUser(const QWidget *widget, const QPoint &point)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(widget->winId());
    event.type = atom("_NET_MOVERESIZE_WINDOW");
    const quint32 northWest = 1;
    const quint32 xAndY = (1 << 8) | (1 << 9);
    const quint32 fromPager = 2 << 12;
    event.data.data32[0] = northWest | xAndY | fromPager;
    event.data.data32[1] = quint32(point.x());
    event.data.data32[2] = quint32(point.y());
    xcb_send_event(connection(), 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
}

// The title-bar buttons the window's Motif hints ask the window manager to
// draw: flags, functions, decorations; the decorations count only when the
// flags name them.
QStringList buttonsOf(const QWidget *widget)
{
    const QList<quint32> hints = words(xcb_window_t(widget->winId()), "_MOTIF_WM_HINTS");
    const quint32 decorationsGiven = 0x2;
    const quint32 minimize = 0x20;
    const quint32 maximize = 0x40;
    QStringList buttons;
    if (hints.size() < 3 || !(hints.at(0) & decorationsGiven))
        return buttons;
    if (hints.at(2) & minimize)
        buttons << QStringLiteral("minimize");
    if (hints.at(2) & maximize)
        buttons << QStringLiteral("maximize");
    return buttons;
}

} // namespace X

QPoint centredOn(const QRect &area, const QSize &size)
{
    return QPoint(area.left() + (area.right() - size.width() + 1 - area.left()) / 2,
                  area.top() + (area.bottom() - area.top() - size.height() + 1) / 2);
}

// Waits until the window manager framed a shown window.
bool waitManaged(QWidget *widget)
{
    return QTest::qWaitForWindowExposed(widget, 20000) &&
           waitUntil([widget] { return X::isManaged(widget); }, 20000);
}

// The View's show pass shows a window once it is built; the test waits for
// that, as a runtime would, and never shows a window itself.
bool shownByTheView(QWidget *widget)
{
    return waitUntil([widget] { return widget->isVisible(); }, 20000) && waitManaged(widget);
}

// A form that asks for its size, so that the window's size hint is real.
QWidget *formOfSize(const QSize &size)
{
    auto *form = new QWidget;
    form->setMinimumSize(size);
    return form;
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstShowPlacement_data();
    void firstShowPlacement();
    void fieldPlacement_data();
    void fieldPlacement();
    void storedPositionHoldsOverRuns();

    void frames_data();
    void frames();
    void startStates_data();
    void startStates();

    void activation_data();
    void activation();

private:
    QRect m_area;
};

void TestWindowManager::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "run under scripts/run-with-wm.sh (the xcb platform with a window manager)");
    QVERIFY(X::connection());
    QVERIFY2(!X::words(X::root(), "_NET_SUPPORTING_WM_CHECK").isEmpty(), "no window manager runs");
    m_area = screenArea();
    // The window manager keeps margins: the available area is not the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(screen.contains(m_area));
    QVERIFY(m_area.top() > screen.top() && m_area.left() > screen.left());
    QVERIFY(m_area.bottom() < screen.bottom() && m_area.right() < screen.right());
}

void TestWindowManager::init()
{
    SettingsManager &store = SettingsManager::instance();
    store.setSettingsDisabled(false);
    store.setSettingsWriteProtected(false);
    store.remove(QStringLiteral("Application"));
}

// --- placement ---

void TestWindowManager::firstShowPlacement_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("center") << "center" << QSize(300, 200) << QPoint(3, 4) << "centre";
    QTest::newRow("center, larger than the screen")
        << "center" << QSize(1500, 1200) << QPoint(3, 4) << "area origin";
    QTest::newRow("previous") << "previous" << QSize(300, 200) << QPoint(3, 4) << "reference";
    QTest::newRow("center2") << "center2" << QSize(100, 60) << QPoint(3, 4) << "on reference";
    QTest::newRow("no position keeps its place")
        << QString() << QSize(300, 200) << QPoint(300, 400) << "start";
    QTest::newRow("off the screen comes back")
        << QString() << QSize(300, 200) << QPoint(5000, 5000) << "bottom right";
    QTest::newRow("above and left of the area comes in")
        << QString() << QSize(300, 200) << QPoint(2, 3) << "area origin";
}

void TestWindowManager::firstShowPlacement()
{
    QFETCH(QString, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, start);
    QFETCH(QString, expected);

    App app;
    NWindow *reference = app.window(1, QStringLiteral("first"));
    QWidget *referenceWidget = reference->widget();
    referenceWidget->move(200, 150);
    reference->insertFormWidget(formOfSize(QSize(400, 300)));
    QVERIFY(shownByTheView(referenceWidget));
    app.root()->makeCurrentWindow(NodePointer(reference));

    NWindow *window =
        app.window(2, QStringLiteral("second"), {{StyleAttribute::position, position}});
    app.root()->makeCurrentWindow(NodePointer(window));
    window->insertFormWidget(formOfSize(size));
    QWidget *widget = window->widget();
    widget->move(start);
    QVERIFY(shownByTheView(widget));

    const QRect frame = X::frameOf(widget);
    const QRect referenceFrame = X::frameOf(referenceWidget);
    QPoint want;
    if (expected == QLatin1String("centre"))
        want = centredOn(m_area, widget->sizeHint());
    else if (expected == QLatin1String("area origin"))
        want = m_area.topLeft();
    else if (expected == QLatin1String("reference"))
        want = referenceFrame.topLeft();
    else if (expected == QLatin1String("on reference"))
        want =
            centredOn(QRect(referenceFrame.topLeft(), referenceWidget->size()), widget->sizeHint());
    else if (expected == QLatin1String("start"))
        want = start;
    else
        want = QPoint(m_area.right() + 1 - frame.width(), m_area.bottom() + 1 - frame.height());
    QTRY_COMPARE(X::frameOf(widget).topLeft(), want);
    // The frame the window manager drew, title bar and all, lies on the
    // available area unless it is larger than the area.
    if (size.width() < m_area.width() && size.height() < m_area.height())
        QVERIFY2(m_area.contains(X::frameOf(widget)), "the frame leaves the available area");
    else
        QCOMPARE(X::frameOf(widget).topLeft(), m_area.topLeft());
}

// A window opened from a field goes below the field, or above it when the
// screen ends first: its whole frame, not only its client part.
void TestWindowManager::fieldPlacement_data()
{
    QTest::addColumn<int>("fromBottom");
    QTest::addColumn<bool>("below");

    QTest::newRow("room below") << 800 << true;
    QTest::newRow("near the bottom") << 60 << false;
}

void TestWindowManager::fieldPlacement()
{
    QFETCH(int, fromBottom);
    QFETCH(bool, below);

    App app;
    QWidget fieldWindow(nullptr, Qt::FramelessWindowHint);
    fieldWindow.setGeometry(150, m_area.bottom() + 1 - fromBottom, 120, 20);
    fieldWindow.show();
    QVERIFY(waitManaged(&fieldWindow));
    const QPoint origin = fieldWindow.mapToGlobal(QPoint(0, 0));
    app.view->setPreviousField(&fieldWindow);
    NWindow *window = app.window(1, QStringLiteral("lookup"),
                                 {{StyleAttribute::position, QStringLiteral("field")}});
    app.view->setPreviousField(nullptr);
    QCOMPARE(window->fieldOrigin(), origin);
    window->insertFormWidget(formOfSize(QSize(200, 150)));
    QWidget *widget = window->widget();
    QVERIFY(shownByTheView(widget));

    if (below)
        QTRY_COMPARE(X::frameOf(widget).topLeft(), origin + QPoint(0, 20));
    else
        QTRY_COMPARE(X::frameOf(widget).bottom() + 1, origin.y());
}

// The position a window is left at is where it opens the next time: the
// frame, as the user placed it, not shifted by the frame on every run.
void TestWindowManager::storedPositionHoldsOverRuns()
{
    const QPoint placed(240, 180);
    for (int run = 0; run < 3; ++run) {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"));
        window->insertFormWidget(formOfSize(QSize(300, 200)));
        QWidget *widget = window->widget();
        QVERIFY(shownByTheView(widget));
        // The user moves it once; later runs open it there.
        if (run == 0)
            X::moveFrameAsTheUser(widget, placed);
        QTRY_COMPARE(X::frameOf(widget).topLeft(), placed);
        QTRY_COMPARE(widget->pos(), placed);
        NodePointer(window)->removeFromTree();
        QCOMPARE(storedFile().value(QStringLiteral("Application/orders/Windows/main/posY")).toInt(),
                 placed.y());
    }
}

// --- frames and hints ---

void TestWindowManager::frames_data()
{
    QTest::addColumn<Styles>("styles");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("buttons");

    using S = StyleAttribute::Id;
    const QString normal = QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL");
    const QStringList both{"minimize", "maximize"};
    QTest::newRow("no style") << Styles{} << true << normal << both;
    QTest::newRow("not sizable") << Styles{{S::sizable, "no"}} << true << normal << QStringList();
    QTest::newRow("frame") << Styles{{S::border, "frame"}} << false << normal << QStringList();
    QTest::newRow("no border") << Styles{{S::border, "none"}} << false
                               << "_NET_WM_WINDOW_TYPE_SPLASH" << QStringList();
    QTest::newRow("tool") << Styles{{S::border, "tool"}} << true << "_NET_WM_WINDOW_TYPE_UTILITY"
                          << both;
    QTest::newRow("minimize off") << Styles{{S::windowOptionMinimize, "no"}} << true << normal
                                  << QStringList{"maximize"};
    QTest::newRow("maximize off") << Styles{{S::windowOptionMaximize, "no"}} << true << normal
                                  << QStringList{"minimize"};
    QTest::newRow("system menu off")
        << Styles{{S::windowSystemMenu, "no"}} << true << normal << QStringList();
    // The title comes back after the window exists; its buttons do not.
    QTest::newRow("close off") << Styles{{S::windowOptionClose, "no"}} << true << normal
                               << QStringList();
}

void TestWindowManager::frames()
{
    QFETCH(Styles, styles);
    QFETCH(bool, titleBar);
    QFETCH(QString, type);
    QFETCH(QStringList, buttons);

    App app;
    NWindow *window = app.window(1, QStringLiteral("main"), styles);
    window->insertFormWidget(formOfSize(QSize(300, 200)));
    QWidget *widget = window->widget();
    widget->move(300, 200);
    QVERIFY(shownByTheView(widget));

    const xcb_window_t id = xcb_window_t(widget->winId());
    const QList<quint32> extents = X::words(id, "_NET_FRAME_EXTENTS");
    QCOMPARE(X::atomNames(id, "_NET_WM_WINDOW_TYPE").value(0), type);
    QCOMPARE(extents.value(2) > extents.value(3), titleBar);
    QCOMPARE(X::buttonsOf(widget), buttons);
    // The frame is the client grown by the extents the window manager
    // published, and the frame stands where the window was placed.
    const QRect client = X::clientOf(widget);
    QCOMPARE(X::frameOf(widget), client.adjusted(-int(extents.value(0)), -int(extents.value(2)),
                                                 int(extents.value(1)), int(extents.value(3))));
    QCOMPARE(X::frameOf(widget).topLeft(), QPoint(300, 200));
}

// A state given by the style or stored is the state the window manager
// shows the window in.
void TestWindowManager::startStates_data()
{
    QTest::addColumn<QString>("windowState");
    QTest::addColumn<QStringList>("netState");
    QTest::addColumn<QString>("covers");

    const QStringList maximized{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
    QTest::newRow("maximized") << "maximized" << maximized << "area";
    QTest::newRow("forced maximized") << "forceMaximized" << maximized << "area";
    QTest::newRow("full screen") << "fullscreen" << QStringList{"_NET_WM_STATE_FULLSCREEN"}
                                 << "screen";
    QTest::newRow("minimized") << "minimized" << QStringList{"_NET_WM_STATE_HIDDEN"} << "nothing";
}

void TestWindowManager::startStates()
{
    QFETCH(QString, windowState);
    QFETCH(QStringList, netState);
    QFETCH(QString, covers);

    App app;
    NWindow *window =
        app.window(1, QStringLiteral("main"), {{StyleAttribute::windowState, windowState}});
    window->insertFormWidget(formOfSize(QSize(300, 200)));
    QWidget *widget = window->widget();
    QTRY_VERIFY_WITH_TIMEOUT(widget->isVisible(), 20000);
    const xcb_window_t id = xcb_window_t(widget->winId());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList now = X::atomNames(id, "_NET_WM_STATE");
            return std::all_of(netState.begin(), netState.end(),
                               [&now](const QString &s) { return now.contains(s); });
        }(),
        20000);
    if (covers == QLatin1String("area")) {
        QTRY_COMPARE(X::frameOf(widget), m_area);
        return;
    }
    if (covers == QLatin1String("screen")) {
        QTRY_COMPARE(X::clientOf(widget), QGuiApplication::primaryScreen()->geometry());
        return;
    }
    QTRY_VERIFY(widget->isMinimized());
    // Restored, the window is placed on the available area.
    widget->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(X::atomNames(id, "_NET_WM_STATE").isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(X::isManaged(widget), 20000);
    QTRY_COMPARE(X::frameOf(widget).topLeft(), m_area.topLeft());
}

// --- activation ---

void TestWindowManager::activation_data()
{
    QTest::addColumn<Styles>("styles");

    using S = StyleAttribute::Id;
    QTest::newRow("plain windows") << Styles{};
    QTest::newRow("tool windows") << Styles{{S::border, "tool"}};
    QTest::newRow("windows without border") << Styles{{S::border, "none"}};
}

// The window the runtime makes current comes to the front active, also
// when another window of the application was active before.
void TestWindowManager::activation()
{
    QFETCH(Styles, styles);

    App app;
    NWindow *first = app.window(1, QStringLiteral("first"), styles);
    first->insertFormWidget(formOfSize(QSize(300, 200)));
    NWindow *second = app.window(2, QStringLiteral("second"), styles);
    second->insertFormWidget(formOfSize(QSize(300, 200)));
    first->widget()->move(100, 100);
    second->widget()->move(500, 300);
    QVERIFY(shownByTheView(first->widget()));
    QVERIFY(shownByTheView(second->widget()));

    for (NWindow *current : {first, second, first, second}) {
        app.makeCurrent(current->id());
        QWidget *widget = current->widget();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), widget, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X::activeWindow(), xcb_window_t(widget->winId()), 20000);
        QVERIFY(widget->isActiveWindow());
        QCOMPARE(QGuiApplication::focusWindow(), widget->windowHandle());
    }
}

MOX_ISOLATED_TEST_MAIN(TestWindowManager, QApplication)
#include "tst_windowmanager.moc"
