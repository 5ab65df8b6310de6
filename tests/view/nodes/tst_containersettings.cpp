// What a container window keeps in the settings store (a real INI file in a
// temporary home): its first size, state, position and size, its action
// frames' places with the "KRT_" rule, and the tool-bar registry and window
// layout of a main window, restored once and only while every tool bar
// still sits where it was saved.
#include "../../common/isolatedhome.h"
#include "../windowfixture.h"
#include "view/actions/actionframe.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wworkspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QtTest>

#include <memory>

namespace {

// Each call returns the same settings object, so whatever a container or window has saved can be
// read back here without reopening anything.
SettingsManager &store()
{
    return SettingsManager::instance();
}

// A container application of the given name whose root builds its window.
struct Container : App
{
    // The size texts default to null strings, and a null text leaves its attribute out altogether.
    // An empty but non-null text would still be set as an attribute. The attributes are set before
    // the view is built, so the window can take them at its first sizing.
    Container(const QString &name, const Styles &styles, const QString &widthText = QString(),
              const QString &heightText = QString())
        : App(QStringLiteral("orders"), styles)
    {
        ui->setAttribute(aui::attr::name, name);
        ui->setAttribute(aui::attr::type, QStringLiteral("container"));
        if (!widthText.isNull())
            ui->setAttribute(aui::attr::width, widthText);
        if (!heightText.isNull())
            ui->setAttribute(aui::attr::height, heightText);
        view->setUserInterface(ui);
        ui->buildView();
    }
    // The cast gives null when the root's widget is of another class; initialSize() checks for
    // that before using the window.
    WMainWindow *main() const { return qobject_cast<WMainWindow *>(ui->widget()); }
    // The application ends: its root leaves the tree and saves.
    void end() { ui->removeFromTree(); }
};

// The bar is created without a parent, so the caller has to hand it to a window. Its object name
// matters beyond the tests' own comparisons: Qt finds tool bars by that name when it restores a
// saved layout, and the stored keys contain it too.
WToolBar *toolBar(const QString &name, int orderClass, const QString &position,
                  bool textLabel = false)
{
    auto *bar = new WToolBar(nullptr, NodePointer(), position, orderClass, textLabel);
    bar->setObjectName(name);
    return bar;
}

// Reads the window's own registry, not Qt's layout, and gives the names in registry order. An area
// without an entry yields an empty list.
QStringList namesIn(const WMainWindow &window, Qt::ToolBarArea area)
{
    QStringList names;
    for (const WToolBar *bar : window.toolBarsByArea().value(area))
        names.append(bar->objectName());
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, fills its rows from the slot of the same name ending
// in "_data", and calls init() before every row.
class TestContainerSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initialSize_data();
    void initialSize();
    void geometryRoundTrip();
    void forcedStateWinsOverTheStore();
    void staleStylePositionIsIgnored_data();
    void staleStylePositionIsIgnored();
    void oneFrameForTwoEqualAreas();
    void sharedFrameKeepsBothPlaces();
    void ringMenuAloneIsDeletedOnRemoval();
    void toolBarOrder_data();
    void toolBarOrder();
    void windowSettingsRoundTrip_data();
    void windowSettingsRoundTrip();
    void garbageWindowSettings();
    void containerNeverRestoresItsLayout();
};

void TestContainerSettings::init()
{
    // The store outlives the single test, and several tests use the container name "c". Without
    // clearing, one row would start with the size and places saved by the row before it.
    store().clear();
    SettingsManager::instance().setSettingsDisabled(false);
}

void TestContainerSettings::initialSize_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // A "px" suffix means pixels. A bare number counts characters for the width and text lines for
    // the height, as the next row shows.
    QTest::newRow("pixels") << QStringLiteral("400px") << QStringLiteral("300px");
    QTest::newRow("characters and lines") << QStringLiteral("40") << QStringLiteral("10");
    // The null width means that the container gets no width attribute at all.
    QTest::newRow("only height") << QString() << QStringLiteral("300px");
}

void TestContainerSettings::initialSize()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    Container app(QStringLiteral("c"), {}, width, height);
    WMainWindow *main = app.main();
    QVERIFY(main);
    // The minimum size hint is a lower bound for both directions: were it 320 wide, a request for
    // 300px would have to end at 320.
    const QSize least = main->minimumSizeHint();
    const QFontMetrics metrics(main->font());
    int expectedWidth = main->sizeHint().width();
    if (width == QLatin1String("400px"))
        expectedWidth = 400;
    else if (width == QLatin1String("40"))
        expectedWidth = app.root()->widthOfCharacters(metrics, 40);
    int expectedHeight =
        height == QLatin1String("10") ? app.root()->heightOfLines(metrics, 10) : 300;
    // Without a width attribute only the lower bound is checked. The qualified QWidget::size()
    // takes the plain widget size, whatever WMainWindow itself may declare under that name.
    if (!width.isNull())
        QCOMPARE(main->QWidget::size().width(), qMax(expectedWidth, least.width()));
    else
        QVERIFY(main->QWidget::size().width() >= least.width());
    QCOMPARE(main->QWidget::size().height(), qMax(expectedHeight, least.height()));
}

// State, position and size go under "MDIContainer/<name>/" with the name
// escaped, and the next run of the container takes them.
void TestContainerSettings::geometryRoundTrip()
{
    {
        Container app(QStringLiteral("ops/east"), {});
        // An unescaped slash would split the name into two settings levels; as "ops%2Feast" it
        // stays one.
        QVERIFY(app.root()->settingsGroup().endsWith(QLatin1String("MDIContainer/ops%2Feast/")));
        app.main()->move(40, 60);
        app.main()->resize(700, 500);
        // The values below are read after this call because ending the container is what saves
        // them.
        app.end();
        const QString group = app.root()->settingsGroup();
        QCOMPARE(store().value(group + QLatin1String("state")).toString(),
                 QStringLiteral("normal"));
        QCOMPARE(store().value(group + QLatin1String("width")).toInt(), 700);
        QCOMPARE(store().value(group + QLatin1String("height")).toInt(), 500);
        QCOMPARE(store().value(group + QLatin1String("posX")).toInt(), 40);
        QVERIFY(store().value(group + QLatin1String("windowSettings")).isValid());
    }
    // The first container is already destroyed here, so this one can get its size and position
    // only from the store.
    Container again(QStringLiteral("ops/east"), {});
    QCOMPARE(again.main()->QWidget::size(), QSize(700, 500));
    QCOMPARE(again.main()->pos(), QPoint(40, 60));
    QVERIFY(!again.main()->mustMaximize());
    // Ending saves the state again, so it has to happen before "minimized" is written below, or
    // the save would overwrite that value.
    again.end();

    // A stored "minimized" is honoured though never written here.
    store().setValue(again.root()->settingsGroup() + QLatin1String("state"),
                     QStringLiteral("minimized"));
    Container minimized(QStringLiteral("ops/east"), {});
    // Either the request is still pending or the window has already carried it out; both count.
    QVERIFY(minimized.main()->mustMinimize() || minimized.main()->isMinimized());
}

void TestContainerSettings::forcedStateWinsOverTheStore()
{
    {
        Container app(QStringLiteral("c"), {});
        app.main()->move(10, 20);
        app.main()->resize(640, 480);
        app.end();
    }
    Container app(QStringLiteral("c"),
                  {{StyleAttribute::windowState, QStringLiteral("forceMaximized")}});
    // The first show has applied it already.
    QVERIFY(app.main()->mustMaximize() || app.main()->windowState().testFlag(Qt::WindowMaximized));
    // The forced state also keeps the stored 640 by 480 from becoming the size to return to.
    QVERIFY(app.main()->getRestoredSize() != QSize(640, 480));
}

// The user's stored place counts only while the style is the one it was
// stored under.
void TestContainerSettings::staleStylePositionIsIgnored_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("area");
    // The first run always has the style "right" and the stored user place is "top". With "right"
    // again the user's "top" wins; with "left" the stored place is stale and the style's own area
    // is used.
    QTest::newRow("style unchanged") << QStringLiteral("right") << int(Qt::TopDockWidgetArea);
    QTest::newRow("style changed") << QStringLiteral("left") << int(Qt::LeftDockWidgetArea);
}

void TestContainerSettings::staleStylePositionIsIgnored()
{
    QFETCH(QString, style);
    QFETCH(int, area);
    QString group;
    {
        Container first(QStringLiteral("c"),
                        {{StyleAttribute::actionPanelPosition, QStringLiteral("right")}});
        group = first.root()->settingsGroup();
        // The style value is already in the store once the container is built, before anything is
        // saved at its end.
        QCOMPARE(store().value(group + QLatin1String("KRT_actionPanelPosition")).toString(),
                 QStringLiteral("right"));
        first.end();
    }
    // Stands for a move by the user. It is written after the first container has ended, so that
    // its save cannot replace it.
    store().setValue(group + QLatin1String("actionPanelPosition"), QStringLiteral("top"));
    Container app(QStringLiteral("c"), {{StyleAttribute::actionPanelPosition, style}});
    ActionFrame *panel = app.root()->actionPanel();
    QVERIFY(panel);
    QCOMPARE(int(app.main()->dockWidgetArea(panel->dockWidget())), area);
    // The key now follows the current style, so a later run compares with "left" in the second row
    // and no longer with "right".
    QCOMPARE(store().value(group + QLatin1String("KRT_actionPanelPosition")).toString(), style);
}

void TestContainerSettings::oneFrameForTwoEqualAreas()
{
    Container app(QStringLiteral("c"),
                  {{StyleAttribute::actionPanelPosition, QStringLiteral("bottom")},
                   {StyleAttribute::ringMenuPosition, QStringLiteral("bottom")}});
    QVERIFY(app.root()->actionPanel());
    // Both accessors return the same object, and the count below confirms that no second dock was
    // made for it.
    QCOMPARE(app.root()->ringMenu(), app.root()->actionPanel());
    QCOMPARE(app.main()->findChildren<QDockWidget *>().size(), 1);
}

// Both places are stored for the one frame that serves both: the next run
// finds them equal again and opens one frame where the user left it.
void TestContainerSettings::sharedFrameKeepsBothPlaces()
{
    const Styles styles = {{StyleAttribute::actionPanelPosition, QStringLiteral("bottom")},
                           {StyleAttribute::ringMenuPosition, QStringLiteral("bottom")}};
    QString group;
    {
        Container app(QStringLiteral("c"), styles);
        group = app.root()->settingsGroup();
        QDockWidget *dock = app.root()->actionPanel()->dockWidget();
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        // Adding a dock that the window already holds moves it, here from the bottom to the left.
        app.main()->addDockWidget(Qt::LeftDockWidgetArea, dock);
        app.end();
    }
    QCOMPARE(store().value(group + QLatin1String("actionPanelPosition")).toString(),
             QStringLiteral("left"));
    // If only one of the two keys were saved as "left", the next run would see "left" and "bottom"
    // as different places and would need two frames.
    QCOMPARE(store().value(group + QLatin1String("ringMenuPosition")).toString(),
             QStringLiteral("left"));
    Container again(QStringLiteral("c"), styles);
    QCOMPARE(again.root()->ringMenu(), again.root()->actionPanel());
    QCOMPARE(again.main()->findChildren<QDockWidget *>().size(), 1);
    QCOMPARE(again.main()->dockWidgetArea(again.root()->actionPanel()->dockWidget()),
             Qt::LeftDockWidgetArea);
}

void TestContainerSettings::ringMenuAloneIsDeletedOnRemoval()
{
    Container app(QStringLiteral("c"),
                  {{StyleAttribute::actionPanelPosition, QStringLiteral("none")},
                   {StyleAttribute::ringMenuPosition, QStringLiteral("left")}});
    QVERIFY(!app.root()->actionPanel());
    // QPointer turns null when the frame is deleted, so the last check can be made without
    // touching a dead object. The frame must be gone by the time end() returns.
    QPointer<ActionFrame> ring = app.root()->ringMenu();
    QVERIFY(ring);
    QCOMPARE(app.main()->dockWidgetArea(ring->dockWidget()), Qt::LeftDockWidgetArea);
    app.end();
    QVERIFY(!ring);
}

// Bars enter their own area in the order of their class; a class the rules
// do not know is appended beside two others.
void TestContainerSettings::toolBarOrder_data()
{
    // The bar at index i is named "b" plus i, so "b2" is the third one added. The second column
    // gives the names in their final order.
    QTest::addColumn<QList<int>>("classes");
    QTest::addColumn<QStringList>("order");
    // The second bar of class 1 ends up before the first, and the class 2 bar goes last: b1, b0,
    // b2.
    QTest::newRow("window's after two") << QList<int>{1, 1, 2} << QStringList{"b1", "b0", "b2"};
    QTest::newRow("tabbed container's first")
        << QList<int>{1, 2, 0} << QStringList{"b2", "b0", "b1"};
    QTest::newRow("user interface's in the middle")
        << QList<int>{2, 2, 1} << QStringList{"b0", "b2", "b1"};
    QTest::newRow("unknown class beside two")
        << QList<int>{1, 2, 7} << QStringList{"b0", "b1", "b2"};
    QTest::newRow("one: prepended") << QList<int>{2, 1} << QStringList{"b1", "b0"};
    // A bar of class 1 goes before a lone bar of class 2, as in the row above, but after one of
    // class 0.
    QTest::newRow("after a tabbed container's") << QList<int>{0, 1} << QStringList{"b0", "b1"};
}

void TestContainerSettings::toolBarOrder()
{
    QFETCH(QList<int>, classes);
    QFETCH(QStringList, order);
    WMainWindow window(QStringLiteral("w"));
    // Bars are added one at a time because the place of each depends on those already in the area.
    for (qsizetype i = 0; i < classes.size(); ++i)
        window.addWToolBar(Qt::BottomToolBarArea, toolBar(QStringLiteral("b%1").arg(i),
                                                          classes.at(i), QStringLiteral("bottom")));
    QCOMPARE(namesIn(window, Qt::BottomToolBarArea), order);
    // The registry and Qt's own layout are kept separately, so each registered bar is also looked
    // up in the real layout.
    for (WToolBar *bar : window.toolBarsByArea().value(Qt::BottomToolBarArea))
        QCOMPARE(window.toolBarArea(bar), Qt::BottomToolBarArea);
}

// Saved with the bar in the top area: restored only while the bar's
// position text is still the saved one, and only once.
void TestContainerSettings::windowSettingsRoundTrip_data()
{
    QTest::addColumn<QString>("positionNow");
    QTest::addColumn<bool>("restored");
    QTest::newRow("same position") << QStringLiteral("top") << true;
    QTest::newRow("style moved the bar") << QStringLiteral("bottom") << false;
}

void TestContainerSettings::windowSettingsRoundTrip()
{
    QFETCH(QString, positionNow);
    QFETCH(bool, restored);
    // The keys are appended directly to this text, so it has to end with a slash.
    const QString prefix = QStringLiteral("Application/a/Windows/w/");
    {
        WMainWindow saved(QStringLiteral("w"));
        saved.addWToolBar(Qt::TopToolBarArea,
                          toolBar(QStringLiteral("tools"), 2, QStringLiteral("top"), true));
        saved.saveWindowSettings(prefix);
    }
    QCOMPARE(store().value(prefix + QLatin1String("toolBars/tools/usesTextLabel")).toString(),
             QStringLiteral("1"));
    QCOMPARE(store().value(prefix + QLatin1String("toolBars/tools/krtDockArea")).toString(),
             QStringLiteral("top"));

    WMainWindow window(QStringLiteral("w"));
    // This bar is built without the text label that the saved one had. The first row is still
    // restored, so the match does not rest on that flag.
    WToolBar *bar = toolBar(QStringLiteral("tools"), 2, positionNow);
    // The bar starts on the left, an area that is neither the saved one nor the one named by its
    // position text. Finding it at the top therefore proves a restore, and on the left that none
    // took place.
    window.addWToolBar(Qt::LeftToolBarArea, bar);
    window.loadWindowSettings(prefix);
    QCOMPARE(window.settingsLoaded(), restored);
    QCOMPARE(window.toolBarArea(bar), restored ? Qt::TopToolBarArea : Qt::LeftToolBarArea);

    // Once only.
    window.addToolBar(Qt::RightToolBarArea, bar);
    window.loadWindowSettings(prefix);
    QCOMPARE(window.toolBarArea(bar), Qt::RightToolBarArea);
}

void TestContainerSettings::garbageWindowSettings()
{
    const QString prefix = QStringLiteral("Application/a/Windows/g/");
    // The explicit length of 10 is needed because the data begins with a zero byte, where a plain
    // string conversion would stop and store nothing.
    store().setValue(prefix + QLatin1String("windowSettings"), QByteArray("\x00\xff garbage", 10));
    WMainWindow window(QStringLiteral("g"));
    auto *dock = new QDockWidget(&window);
    dock->setObjectName(QStringLiteral("dock"));
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.loadWindowSettings(prefix);
    // Unreadable data must leave the existing layout as it was.
    QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    // Only a truncated saved state.
    store().setValue(prefix + QLatin1String("windowSettings"), window.saveState(0).left(12));
    // A new window is used so that the earlier load cannot turn this one into a no-op. Nothing is
    // compared afterwards: getting through the load is the test.
    WMainWindow other(QStringLiteral("g"));
    other.loadWindowSettings(prefix);
}

void TestContainerSettings::containerNeverRestoresItsLayout()
{
    const QString prefix = QStringLiteral("Application/a/MDIContainer/c/");
    {
        WMainWindow saved(QStringLiteral("c"));
        saved.addWToolBar(Qt::TopToolBarArea,
                          toolBar(QStringLiteral("tools"), 1, QStringLiteral("top")));
        saved.saveWindowSettings(prefix);
    }
    WMainWindow container(QStringLiteral("c"));
    // The workspace as central widget is what sets this window apart from the one that saved. The
    // bar's name and position text match the stored ones, so they cannot be the reason for the
    // layout being left alone.
    container.setCentralWidget(new WWorkspace(&container, QStringLiteral("c_WORKSPACE"), nullptr));
    WToolBar *bar = toolBar(QStringLiteral("tools"), 1, QStringLiteral("top"));
    container.addWToolBar(Qt::LeftToolBarArea, bar);
    bar->hide();
    container.loadWindowSettings(prefix);
    // The flag is set although no layout was restored, so for a container it tells only that
    // loading has been done.
    QVERIFY(container.settingsLoaded());
    QCOMPARE(container.toolBarArea(bar), Qt::LeftToolBarArea);
    // Loading shows the hidden bar again. isHidden() is asked because the window itself is never
    // shown, and isVisible() would be false either way.
    QVERIFY(!bar->isHidden());
}

// The test class is declared in this source file with Q_OBJECT, so the generated moc file has to
// be included below it; otherwise its meta-object code would be missing at link time.
MOX_ISOLATED_TEST_MAIN(TestContainerSettings, QApplication)
#include "tst_containersettings.moc"
