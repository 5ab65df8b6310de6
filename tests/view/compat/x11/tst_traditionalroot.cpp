// The traditional root window under openbox, as the X server sees it
// (xwininfo): its state and position kept from one run of an application to
// the next (as an MDI container keeps its own), and the waiting parent, whose
// window leaves while the program it waits for runs and comes back at that
// program's place.
#include "../../../common/isolatedhome.h"
#include "../../../common/waituntil.h"
#include "../../standinsession.h"
#include "config/settingsmanager.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QtTest>

namespace {

QByteArray traditionalTree(const QByteArray &name, const QByteArray &uiAttributes)
{
    return "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{uiMode \"traditional\"}"
           "{name \"" +
           name + "\"}" + uiAttributes +
           "} {{Window 1 {{name \"w1\"}} {{Form 2 {} {{Screen 3 {} {{Label 4 {{posX \"1\"}"
           "{posY \"1\"}{text \"x\"}} {}}}}}}}}}}}\n";
}

NUserInterface *rootOf(View *view)
{
    return view ? dynamic_cast<NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
}

QWidget *rootWindowOf(View *view)
{
    NUserInterface *root = rootOf(view);
    return root ? root->widget() : nullptr;
}

// What xwininfo reports of one window.
struct WindowInfo
{
    bool ok = false;
    QString mapState;
    QPoint position;
    QSize size;
    quint64 parent = 0;
    bool parentIsRoot = false;
    QStringList states;
};

QString field(const QString &text, const QString &name)
{
    const int at = text.indexOf(name);
    if (at < 0)
        return {};
    const int end = text.indexOf(QLatin1Char('\n'), at);
    return text.mid(at + name.size(), end - at - name.size()).trimmed();
}

WindowInfo xwininfo(quint64 id)
{
    QProcess process;
    process.start(QStringLiteral("xwininfo"),
                  {QStringLiteral("-stats"), QStringLiteral("-children"), QStringLiteral("-wm"),
                   QStringLiteral("-id"), QString::number(id)});
    WindowInfo info;
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return info;
    const QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
    info.mapState = field(text, QStringLiteral("Map State:"));
    info.position = QPoint(field(text, QStringLiteral("Absolute upper-left X:")).toInt(),
                           field(text, QStringLiteral("Absolute upper-left Y:")).toInt());
    info.size = QSize(field(text, QStringLiteral("Width:")).toInt(),
                      field(text, QStringLiteral("Height:")).toInt());
    const QString parent = field(text, QStringLiteral("Parent window id:"));
    info.parent = parent.section(QLatin1Char(' '), 0, 0).toULongLong(nullptr, 16);
    info.parentIsRoot = parent.contains(QLatin1String("(the root window)"));
    // "Window state:" lists one state a line, indented, up to a blank line.
    const int states = text.indexOf(QLatin1String("Window state:"));
    if (states >= 0) {
        const QStringList lines = text.mid(states).split(QLatin1Char('\n')).mid(1);
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1String("          ")) || line.trimmed().isEmpty())
                break;
            info.states.append(line.trimmed());
        }
    }
    info.ok = !info.mapState.isEmpty();
    return info;
}

// The client window's map state.
QString mapStateOf(const QWidget *window)
{
    return xwininfo(window->winId()).mapState;
}

// The frame the window manager put the client in: its ancestor just below
// the root.
WindowInfo frameOf(const QWidget *window)
{
    WindowInfo info = xwininfo(window->winId());
    for (int depth = 0; info.ok && !info.parentIsRoot && depth < 8; ++depth)
        info = xwininfo(info.parent);
    return info;
}

// The client knows the frame the window manager put it in.
bool framed(const QWidget *window)
{
    return waitUntil(
        [window] {
            return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
        },
        10000);
}

bool isMaximized(const QWidget *window)
{
    const QStringList states = xwininfo(window->winId()).states;
    return states.contains(QLatin1String("Maximized Vert")) &&
           states.contains(QLatin1String("Maximized Horz"));
}

QVariant stored(const QString &application, const char *key, bool *found)
{
    return SettingsManager::instance().value(QLatin1String("Application/") + application +
                                                 QLatin1String("/Windows/"
                                                               "UserInterfaceCompatWindow/") +
                                                 QLatin1String(key),
                                             {}, found);
}

// What an earlier run of the application left in the store.
void storeFromEarlierRun(const QString &application, const QString &state, const QPoint &place)
{
    const QString group = QLatin1String("Application/") + application +
                          QLatin1String("/Windows/UserInterfaceCompatWindow/");
    SettingsManager &store = SettingsManager::instance();
    store.setValue(group + QLatin1String("state"), state);
    store.setValue(group + QLatin1String("posX"), place.x());
    store.setValue(group + QLatin1String("posY"), place.y());
}

} // namespace

class TestTraditionalRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stateKeptBetweenRuns_data();
    void stateKeptBetweenRuns();
    void positionHoldsOverRuns_data();
    void positionHoldsOverRuns();
    void waitingParentGivesItsPlace_data();
    void waitingParentGivesItsPlace();
    void centredContainerCentresItsFrame();

private:
    StandInSession m_session;
};

void TestTraditionalRoot::initTestCase()
{
    CFEAui::install();
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
}

void TestTraditionalRoot::init()
{
    SettingsManager::instance().QSettings::remove(QStringLiteral("Application"));
    QVERIFY(m_session.listen());
}

void TestTraditionalRoot::cleanup()
{
    QVERIFY(m_session.close());
}

// An earlier run left the window maximized or not: the next run opens it
// so, and stores its state again as it leaves.
void TestTraditionalRoot::stateKeptBetweenRuns_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

void TestTraditionalRoot::stateKeptBetweenRuns()
{
    QFETCH(bool, maximized);
    const QString state = maximized ? QStringLiteral("maximized") : QStringLiteral("normal");
    storeFromEarlierRun(QStringLiteral("kept"), state, QPoint(210, 130));

    RuntimePeer peer(m_session.options(QStringLiteral("trad-kept")));
    View *view = StandInSession::start(peer, traditionalTree("kept", {}), 4);
    QVERIFY(view);
    QTRY_VERIFY(rootWindowOf(view));
    QPointer<QWidget> window = rootWindowOf(view);
    QTRY_COMPARE(mapStateOf(window), QStringLiteral("IsViewable"));
    QVERIFY(framed(window));
    if (maximized) {
        QTRY_VERIFY(isMaximized(window));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE(QRect(frameOf(window).position, frameOf(window).size), area);
    } else {
        QVERIFY(!isMaximized(window));
    }
    QTRY_COMPARE(window->isMaximized(), maximized);

    QVERIFY(StandInSession::stop(peer));
    QTRY_VERIFY(!window);
    bool found = false;
    QCOMPARE(stored(QStringLiteral("kept"), "state", &found).toString(), state);
    QVERIFY(found);
}

// Where a root window was left is where it opens the next time: its frame,
// not a title bar higher or lower on every run. The same for the traditional
// root window and an MDI container's window.
void TestTraditionalRoot::positionHoldsOverRuns_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QString>("group");
    QTest::newRow("traditional root")
        << traditionalTree("held", {}) << QStringLiteral("Windows/UserInterfaceCompatWindow/");
    QTest::newRow("MDI container")
        << QByteArray("om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}"
                      "{name \"held\"}{type \"container\"}{procId \"c-1\"}} {}}}\n")
        << QStringLiteral("MDIContainer/held/");
}

void TestTraditionalRoot::positionHoldsOverRuns()
{
    QFETCH(QByteArray, tree);
    QFETCH(QString, group);
    const QString keys = QLatin1String("Application/held/") + group;
    SettingsManager &store = SettingsManager::instance();
    const QPoint placed(210, 130);
    store.setValue(keys + QLatin1String("state"), QStringLiteral("normal"));
    store.setValue(keys + QLatin1String("posX"), placed.x());
    store.setValue(keys + QLatin1String("posY"), placed.y());
    for (int run = 0; run < 3; ++run) {
        RuntimePeer peer(m_session.options(QStringLiteral("held")));
        View *view = StandInSession::start(peer, tree, 0);
        QVERIFY(view);
        QTRY_VERIFY(rootWindowOf(view));
        QPointer<QWidget> window = rootWindowOf(view);
        QTRY_COMPARE(mapStateOf(window), QStringLiteral("IsViewable"));
        QVERIFY(framed(window));
        QTRY_COMPARE(frameOf(window).position, placed);
        QTRY_COMPARE(window->pos(), placed);

        QVERIFY(StandInSession::stop(peer));
        QTRY_VERIFY(!window);
        QCOMPARE(store.value(keys + QLatin1String("posX"), {}).toInt(), placed.x());
        QCOMPARE(store.value(keys + QLatin1String("posY"), {}).toInt(), placed.y());
    }
}

// A container styled "center" opens with its frame, title bar included, in
// the middle of the screen's free area, though openbox frames it only after
// it is mapped.
void TestTraditionalRoot::centredContainerCentresItsFrame()
{
    // Another window in the middle: openbox would place a window it places
    // itself elsewhere.
    QWidget other;
    other.resize(200, 150);
    other.show();
    QTRY_COMPARE(mapStateOf(&other), QStringLiteral("IsViewable"));
    RuntimePeer peer(m_session.options(QStringLiteral("centred")));
    const QByteArray tree =
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{name \"centred\"}"
        "{type \"container\"}{procId \"c-2\"}{width \"400px\"}{height \"300px\"}} "
        "{{StyleList 1 {} {{Style 2 {{name \"Window\"}} {{StyleAttribute 3 {{name "
        "\"position\"}{value \"center\"}} {}}}}}}}}}\n";
    View *view = StandInSession::start(peer, tree, 3);
    QVERIFY(view);
    QTRY_VERIFY(rootWindowOf(view));
    QPointer<QWidget> window = rootWindowOf(view);
    QTRY_COMPARE(mapStateOf(window), QStringLiteral("IsViewable"));
    QVERIFY(framed(window));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto offCentre = [&window, &area] {
        const WindowInfo frame = frameOf(window);
        const QPointF centre =
            QPointF(frame.position) + QPointF(frame.size.width() / 2.0, frame.size.height() / 2.0);
        const QPointF middle =
            QPointF(area.topLeft()) + QPointF(area.width() / 2.0, area.height() / 2.0);
        return qMax(qAbs(centre.x() - middle.x()), qAbs(centre.y() - middle.y()));
    };
    QTRY_VERIFY2(offCentre() <= 1.0, qPrintable(QString::number(offCentre())));
    // The frame is larger than the client: centring the client alone is not it.
    QVERIFY(frameOf(window).size.height() > window->height());
    QVERIFY(StandInSession::stop(peer));
    QTRY_VERIFY(!window);
}

// Two applications on one client: the child names the parent in
// procIdWaiting. The parent's window leaves the screen while the child's
// root window is shown, in the parent's state, and comes back where the
// child's was; the child stores nothing of its own.
void TestTraditionalRoot::waitingParentGivesItsPlace_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal parent") << false;
    QTest::newRow("maximized parent") << true;
}

void TestTraditionalRoot::waitingParentGivesItsPlace()
{
    QFETCH(bool, maximized);
    if (maximized)
        storeFromEarlierRun(QStringLiteral("parent"), QStringLiteral("maximized"), QPoint());
    RuntimePeer parent(m_session.options(QStringLiteral("trad-parent")));
    QPointer<View> parentView =
        StandInSession::start(parent, traditionalTree("parent", "{procId \"tw-1\"}"), 4);
    QVERIFY(parentView);
    QTRY_VERIFY(rootWindowOf(parentView));
    QPointer<QWidget> parentWindow = rootWindowOf(parentView);
    QTRY_COMPARE(mapStateOf(parentWindow), QStringLiteral("IsViewable"));
    QVERIFY(framed(parentWindow));
    QTRY_COMPARE(isMaximized(parentWindow), maximized);

    RuntimePeer child(m_session.options(QStringLiteral("trad-child")));
    child.setScript(
        parseRuntimeScript(traditionalTree("child", "{procId \"tw-2\"}{procIdWaiting \"tw-1\"}")));
    child.start();
    QPointer<View> childView;
    QTRY_VERIFY((childView = findView(QStringLiteral("tw-2"))) && rootWindowOf(childView));
    QPointer<QWidget> childWindow = rootWindowOf(childView);
    QTRY_COMPARE(mapStateOf(childWindow), QStringLiteral("IsViewable"));
    QVERIFY(framed(childWindow));
    QTRY_COMPARE(mapStateOf(parentWindow), QStringLiteral("IsUnMapped"));
    QTRY_COMPARE(isMaximized(childWindow), maximized);

    // The window manager placed the child's window: the parent comes back
    // there.
    const QPoint childPlace = frameOf(childWindow).position;
    QTRY_COMPARE(childWindow->geometry(), QRect(xwininfo(childWindow->winId()).position,
                                                xwininfo(childWindow->winId()).size));
    QVERIFY(StandInSession::stop(child));
    QTRY_VERIFY(!childWindow);
    QTRY_COMPARE(mapStateOf(parentWindow), QStringLiteral("IsViewable"));
    QTRY_COMPARE(isMaximized(parentWindow), maximized);
    if (!maximized)
        QTRY_COMPARE(frameOf(parentWindow).position, childPlace);
    // The child had a waiting parent: it kept nothing.
    bool found = true;
    stored(QStringLiteral("child"), "state", &found);
    QVERIFY(!found);
    stored(QStringLiteral("child"), "posX", &found);
    QVERIFY(!found);
    QVERIFY(StandInSession::stop(parent));
}

MOX_ISOLATED_TEST_MAIN(TestTraditionalRoot, QApplication)
#include "tst_traditionalroot.moc"
