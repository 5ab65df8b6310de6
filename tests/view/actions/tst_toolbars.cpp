// Tool bars on real widgets: one WToolBar per window, application tool bars
// in every registered window, object names, areas, the enabled rule, icon
// scaling, item texts, clicks and the stored text setting.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "connection/connectionhost.h"
#include "view/actions/ntoolbar.h"
#include "view/actions/ntoolbaritem.h"
#include "view/compat/nwindowprivate.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wtoolbar.h"
#include "view/widget/wtoolbarbutton.h"

#include <QBuffer>
#include <QMainWindow>
#include <QPainter>
#include <QtTest>

namespace {

// Extends PanelApp with tool bar nodes. toolBar() and item() just create nodes; widgets appear
// when a test calls build(), and building a tool bar covers the items already under it. An item
// added after that has to be built by itself.
struct ToolApp : PanelApp
{
    NodePointer toolBar(const NodePointer &parent, int id, const QString &name)
    {
        return make(parent, id, u"ToolBar", {{aui::attr::name, name}});
    }
    NodePointer item(const NodePointer &toolBar, int id, const QString &name,
                     const QList<QPair<const char *, QString>> &more = {})
    {
        // The name leads the list and the extra attributes follow it, so a test passes in `more`
        // just what differs from a plain named item.
        QList<QPair<const char *, QString>> attributes{{aui::attr::name, name}};
        attributes += more;
        return make(toolBar, id, u"ToolBarItem", attributes);
    }
    // Counts widgets, not nodes: one ToolBar node shown in three windows counts three times. A
    // tool bar waiting for deleteLater() still counts, so tests that remove one poll this number
    // with QTRY_COMPARE.
    int countToolBars() const
    {
        int n = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            n += int(top->findChildren<WToolBar *>().size());
        return n;
    }
};

// The cast is unchecked, so the node must have been made as a ToolBar. The pointer is borrowed: it
// stays valid while some NodePointer or the tree holds the node.
NToolBar *asToolBar(const NodePointer &node)
{
    return static_cast<NToolBar *>(node.get());
}

// Unchecked as well; it fits plain ToolBarItem nodes and StyledItem, which derives from
// NToolBarItem.
NToolBarItem *asItem(const NodePointer &node)
{
    return static_cast<NToolBarItem *>(node.get());
}

// A square of the given size, opaque red.
QPixmap square(int side)
{
    // A new QPixmap holds undefined pixels until it is filled. With every pixel opaque, a
    // transparent corner in a button's icon can only come from padding, which scaleIcon() relies
    // on.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::red);
    return pixmap;
}

// An item with the presentation styles the test gives.
class StyledItem : public NToolBarItem
{
public:
    // Answers style queries from a fixed map instead of the base class's lookup, so a test can set
    // one presentation style on a single item. The map is complete from construction on, before
    // the node is built.
    StyledItem(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NToolBarItem(view, parent, id)
        , m_styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        // A style the test did not give comes back as a null string, the same as unset. The int
        // pointer is left untouched.
        value = m_styles.value(attribute);
    }

private:
    Styles m_styles;
};

// Creates the node directly, because the C++ class matters here and make() takes just a type name.
// The attributes are set before setDefaultAttributes() and creationDone(), so both steps find the
// test's values. The caller still builds the tool bar to get a button.
NodePointer styledItem(ToolApp &app, const NodePointer &toolBar, int id, const Styles &styles,
                       const QList<QPair<const char *, QString>> &attributes)
{
    NodePointer item(new StyledItem(app.view, toolBar, id, styles));
    for (const auto &[name, value] : attributes)
        item->setAttribute(name, value);
    item->setDefaultAttributes();
    item->creationDone();
    return item;
}

// Keeps the log records that would reach the Monitor.
class LogHost : public ConnectionHost
{
public:
    // Installs itself as the process-wide host on construction and leaves none installed on
    // destruction, so use one at a time and keep it alive for as long as something may write to
    // the log.
    LogHost() { ConnectionHost::install(this); }
    ~LogHost() override { ConnectionHost::install(nullptr); }
    void writeLog(const LogMessage &record) override { records.append(record); }
    QList<LogMessage> records;
};

} // namespace

// Each test function makes its own ToolApp, so the same node ids and window names such as 1 and
// "w1" recur without clashing. Application settings are the exception: they are shared through
// SettingsManager, and a test that stores one removes it again. A slot ending in _data supplies
// the rows for the slot of the same name.
class TestToolBars : public QObject
{
    Q_OBJECT

private slots:
    void applicationToolBarsInEveryWindow();
    void objectNames();
    void areaFromPosition_data();
    void areaFromPosition();
    void dockingStyle();
    void enabledRule_data();
    void enabledRule();
    void scaleIcon_data();
    void scaleIcon();
    void placeholderIconFollowsScale();
    void cleanupDeliveryKeepsTheIcon();
    void acceleratorInToolTip_data();
    void acceleratorInToolTip();
    void accessibilityRecords();
    void blankTextBesideTexts();
    void clickPerformsTheAction();
    void checkedAndHidden();
    void appendedItemGoesLast();
    void enableTextWithoutToolBarDoesNothing();
    void storedTextSettingApplies();
    void removedWhileShown();
    void removedWhileItsContextMenuRuns();
};

void TestToolBars::applicationToolBarsInEveryWindow()
{
    ToolApp app;
    // Two windows before the tool bars, one after.
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    const NodePointer a = app.toolBar(app.ui, 10, QStringLiteral("a"));
    app.item(a, 11, QStringLiteral("save"));
    ToolApp::build(a);
    const NodePointer b = app.toolBar(app.ui, 20, QStringLiteral("b"));
    ToolApp::build(b);
    NWindow *w3 = app.styledWindow(3, QStringLiteral("w3"), {});
    // Two tool bars in three windows make six widgets. The third window was created after both
    // were built, so it must have fetched its copies itself.
    QCOMPARE(app.countToolBars(), 6);
    QCOMPARE(asToolBar(a)->toolBars().size(), 3);
    QVERIFY(asToolBar(a)->toolBarOf(NodePointer(w3)));
    QVERIFY(asItem(a->childNodes().first())->buttonOf(NodePointer(w2)));

    // This reference keeps the window's node alive after it leaves the tree, so it can still serve
    // as the key for toolBarOf() below.
    const NodePointer closing(w2);
    closing->removeFromTree();
    // The closed window takes one copy of each tool bar with it: 6 - 2 = 4. The widgets may go
    // through the event loop, hence the polling, while the node's own list is compared directly
    // right after.
    QTRY_COMPARE(app.countToolBars(), 4);
    QCOMPARE(asToolBar(a)->toolBars().size(), 2);
    QVERIFY(!asToolBar(b)->toolBarOf(closing));
    QVERIFY(asToolBar(b)->toolBarOf(NodePointer(w1)));
}

void TestToolBars::objectNames()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    // Three ways to own and label a tool bar: under a window with a name, under the application
    // with the same name, and under the application with just a tag.
    const NodePointer own = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    app.item(own, 11, QStringLiteral("save"));
    ToolApp::build(own);
    const NodePointer shared = app.toolBar(app.ui, 20, QStringLiteral("main"));
    app.item(shared, 21, QStringLiteral("save"));
    const NodePointer tagged =
        app.make(app.ui, 30, u"ToolBar", {{aui::attr::tag, QStringLiteral("my bar")}});
    ToolApp::build(shared);
    ToolApp::build(tagged);

    QCOMPARE(asToolBar(own)->toolBarOf(NodePointer(w1))->objectName(),
             QStringLiteral("w1_ToolBar_name_main"));
    // The copy of an application tool bar takes its prefix from the window's qaObjectName(), while
    // the window's own tool bar above is compared with the plain "w1" prefix.
    QCOMPARE(asToolBar(shared)->toolBarOf(NodePointer(w1))->objectName(),
             w1->qaObjectName() + QStringLiteral("_ToolBar_name_main"));
    // Without a name the tag is used, and the middle part of the object name says which of the two
    // it was. The blank becomes an underscore: "my bar" ends up as "my_bar".
    QVERIFY(asToolBar(tagged)
                ->toolBarOf(NodePointer(w1))
                ->objectName()
                .endsWith(QStringLiteral("_ToolBar_tag_my_bar")));
    // A button's name is made of the window and the item, without the tool bar. Two items called
    // "save" in different tool bars of one window therefore share the object name
    // w1_ToolBarItem_save.
    QCOMPARE(asItem(own->childNodes().first())->buttonOf(NodePointer(w1))->objectName(),
             QStringLiteral("w1_ToolBarItem_save"));
    QCOMPARE(asItem(shared->childNodes().first())->buttonOf(NodePointer(w1))->objectName(),
             QStringLiteral("w1_ToolBarItem_save"));
}

void TestToolBars::areaFromPosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("area");
    // A null string means that the test leaves the style out altogether; see the isNull() check in
    // areaFromPosition().
    QTest::newRow("unset") << QString() << int(Qt::TopToolBarArea);
    QTest::newRow("top") << QStringLiteral("top") << int(Qt::TopToolBarArea);
    QTest::newRow("bottom") << QStringLiteral("bottom") << int(Qt::BottomToolBarArea);
    QTest::newRow("left") << QStringLiteral("left") << int(Qt::LeftToolBarArea);
    QTest::newRow("right") << QStringLiteral("right") << int(Qt::RightToolBarArea);
    // The match is case-sensitive: "Top" is not "top", and an unrecognised value lands on the
    // right, not on the default top area.
    QTest::newRow("other") << QStringLiteral("Top") << int(Qt::RightToolBarArea);
    // Area 0 is no Qt tool bar area; in this table it means that the window gets no copy at all.
    QTest::newRow("none") << QStringLiteral("none") << 0;
    QTest::newRow("no") << QStringLiteral("no") << 0;
    QTest::newRow("0") << QStringLiteral("0") << 0;
}

void TestToolBars::areaFromPosition()
{
    QFETCH(QString, position);
    QFETCH(int, area);
    ToolApp app;
    Styles styles;
    // Tests for null rather than empty, so that "unset" is a style missing from the map and not
    // one with an empty value.
    if (!position.isNull())
        styles.insert(StyleAttribute::toolBarPosition, position);
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), styles);
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    WToolBar *built = asToolBar(bar)->toolBarOf(NodePointer(w1));
    // For "none", "no" and "0" no widget may exist, not even a hidden one. The text change then
    // runs through an item without a button and must come through without a crash.
    if (area == 0) {
        QVERIFY(!built);
        QCOMPARE(app.countToolBars(), 0);
        // Later changes skip the window that has no copy.
        ToolApp::change(bar->childNodes().first(), aui::attr::text, QStringLiteral("Save"));
        return;
    }
    QVERIFY(built);
    auto *main = qobject_cast<QMainWindow *>(w1->widget());
    // Two sources have to agree: Qt's own layout, and the main window's list by area, which must
    // hold this tool bar and nothing else.
    QCOMPARE(int(main->toolBarArea(built)), area);
    QCOMPARE(qobject_cast<WMainWindow *>(main)->toolBarsByArea().value(Qt::ToolBarArea(area)),
             QList<WToolBar *>{built});
}

// One application tool bar, two windows: the docking style belongs to the window, so the copies of
// the same node differ. "no" takes away both moving and floating; without the style the copy stays
// movable.
void TestToolBars::dockingStyle()
{
    ToolApp app;
    NWindow *fixed = app.styledWindow(1, QStringLiteral("w1"),
                                      {{StyleAttribute::toolBarDocking, QStringLiteral("no")}});
    NWindow *loose = app.styledWindow(2, QStringLiteral("w2"), {});
    const NodePointer bar = app.toolBar(app.ui, 10, QStringLiteral("main"));
    ToolApp::build(bar);
    QVERIFY(!asToolBar(bar)->toolBarOf(NodePointer(fixed))->isMovable());
    QVERIFY(!asToolBar(bar)->toolBarOf(NodePointer(fixed))->isFloatable());
    QVERIFY(asToolBar(bar)->toolBarOf(NodePointer(loose))->isMovable());
}

void TestToolBars::enabledRule_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("activeDialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("actionActive");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("enabled");
    // Under 2.40 the item's own value decides, provided a dialog is active; "interrupt" does
    // without the dialog. Under 3.20.05 actionActive decides instead: with 0 the item stays
    // disabled although the value is "1". "editcopy" is exempt from that and is enabled even with
    // 0.
    QTest::newRow("2.40 active dialog") << "2.40" << true << "save" << 0 << "1" << true;
    QTest::newRow("2.40 value 0") << "2.40" << true << "save" << 0 << "0" << false;
    QTest::newRow("2.40 no dialog") << "2.40" << false << "save" << 0 << "1" << false;
    QTest::newRow("2.40 interrupt") << "2.40" << false << "interrupt" << 0 << "1" << true;
    QTest::newRow("3.20 actionActive 0") << "3.20.05" << true << "save" << 0 << "1" << false;
    QTest::newRow("3.20 actionActive 1") << "3.20.05" << true << "save" << 1 << "1" << true;
    QTest::newRow("3.20 local action") << "3.20.05" << true << "editcopy" << 0 << "1" << true;
}

void TestToolBars::enabledRule()
{
    QFETCH(QString, version);
    QFETCH(bool, activeDialog);
    QFETCH(QString, name);
    QFETCH(int, actionActive);
    QFETCH(QString, value);
    QFETCH(bool, enabled);
    ToolApp app;
    // The version is set before any node is built, so the first evaluation of the rule already
    // uses it. The number passed along just separates the two generations: 3.2 for a string
    // starting with 3, otherwise 2.4.
    app.view->setRuntimeVersion(version, version.startsWith(QLatin1Char('3')) ? 3.2 : 2.4);
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    if (activeDialog)
        ToolApp::build(app.dialog(NodePointer(w1), 5, true));
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item =
        app.item(bar, 11, name, {{aui::attr::actionActive, QString::number(actionActive)}});
    ToolApp::build(bar);
    // The value arrives as a change to a button already on screen, so this checks that the rule is
    // applied again on an update, not just while building.
    ToolApp::change(item, aui::attr::uActive, value);
    QCOMPARE(asItem(item)->buttonOf(NodePointer(w1))->isEnabled(), enabled);
}

void TestToolBars::scaleIcon_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("centred");
    // Columns: the style value, the side of the source image, the expected side of the icon, and
    // whether transparent padding surrounds the picture. Large images shrink to the target while
    // small ones are padded, not enlarged: 10 pixels at "24px" keep their size inside a 24 pixel
    // icon.
    QTest::newRow("no, small image padded") << "no" << 10 << 16 << true;
    QTest::newRow("no, large image kept") << "no" << 32 << 32 << false;
    QTest::newRow("24px scales down") << "24px" << 32 << 24 << false;
    QTest::newRow("24px pads small") << "24px" << 10 << 24 << true;
    QTest::newRow("unset: 16") << "" << 32 << 16 << false;
    QTest::newRow("yes: 16") << "yes" << 32 << 16 << false;
    QTest::newRow("abc: 16") << "abc" << 10 << 16 << true;
    // "0" is read as "no", not as a size of zero, so a 10 pixel image is padded to 16.
    QTest::newRow("0 is false: pad") << "0" << 10 << 16 << true;
    // Only the digits count: "-5" gives 5 and "24px" gives 24. Text without digits, such as "abc",
    // falls back to 16.
    QTest::newRow("-5: its digits") << "-5" << 32 << 5 << false;
    // The upper bound is 512, which keeps a mistyped size from asking for a gigantic pixmap.
    QTest::newRow("huge is bounded") << "99999px" << 8 << 512 << true;
}

void TestToolBars::scaleIcon()
{
    QFETCH(QString, scale);
    QFETCH(int, image);
    QFETCH(int, side);
    QFETCH(bool, centred);
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item = styledItem(app, bar, 11, {{StyleAttribute::scaleIcon, scale}},
                                        {{aui::attr::name, QStringLiteral("save")}});
    ToolApp::build(bar);
    auto *node = asItem(item);
    // Hands the picture straight to the item, so neither the factory nor a transfer has a part in
    // the result.
    node->setPixmap(square(image), QStringLiteral("red"), true, Node::PIXMAPTYPEFOUND);
    WToolBarButton *button = node->buttonOf(NodePointer(w1));
    QCOMPARE(button->iconSize(), QSize(side, side));
    // Exactly one size shows that the button was given a finished picture. With several, QIcon
    // could choose another one and the pixel checks below would say little.
    const QList<QSize> sizes = button->icon().availableSizes();
    QCOMPARE(sizes.size(), 1);
    const QImage picture = button->icon().pixmap(sizes.first()).toImage();
    QCOMPARE(picture.size(), QSize(side, side));
    // The centre must be picture in every row, the corner just where nothing was padded. For 10 in
    // 24 the margin is (24 - 10) / 2 = 7, so (0, 0) is transparent and (12, 12) red. For 8 in 512
    // the picture covers 252 to 259, and the centre at 256 still hits it.
    QCOMPARE(qAlpha(picture.pixel(side / 2, side / 2)), 255);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), centred ? 0 : 255);
    QCOMPARE(button->imageName(), QStringLiteral("red"));
}

// The transfer confirmed the cached picture the button shows: under test
// automation the factory still delivers it; the button keeps its picture and
// its record follows the delivery.
void TestToolBars::cleanupDeliveryKeepsTheIcon()
{
    View::setQaFlag(true);
    // The flag is static and would carry over into later tests. A failing QCOMPARE returns from
    // the function at once, so the reset sits in a scope guard and not at the end.
    const auto restore = qScopeGuard([] { View::setQaFlag(false); });
    ToolApp app;
    app.view->setQaChecks(true);
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    WToolBarButton *button = asItem(item)->buttonOf(NodePointer(w1));
    PixMapFactory *factory = app.view->pixMapFactory();
    factory->requestPixmap(item, QStringLiteral("pic.png"), true, false);
    asItem(item)->setPixmap(square(16), QStringLiteral("pic.png"), true, Node::PIXMAPTYPEFOUND);
    QCOMPARE(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    item->flags().imageChanged = true;
    PixMapData request;
    request.node = item;
    request.path = QStringLiteral("pic.png");
    request.cacheInfo = PixMapData::CLEANUP;
    // Blue against the red already shown: if the delivery replaced the icon, the pixel check would
    // see it. The bytes are a real PNG, so a wrong result cannot be put down to undecodable data.
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    // Calls the slot directly, standing in for a finished transfer. Afterwards the picture must
    // still be red, while the button's record has taken over CLEANUP from this request.
    factory->updatePixmap_slot(request, png);
    QCOMPARE(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(button->imageName(), QStringLiteral("pic.png"));
    QVERIFY2(button->pixMapDataStr().contains(QLatin1String("\"cacheInfo\":\"CLEANUP\"")),
             qPrintable(button->pixMapDataStr()));
}

void TestToolBars::acceleratorInToolTip_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tip");
    // The key is shown as the action spells it, "control-s", without translation into the
    // platform's notation. "yes", "true" and "1" switch it on; an empty style and "no" leave the
    // comment alone.
    QTest::newRow("yes: as declared") << "yes"
                                      << "Save it"
                                      << "control-s"
                                      << "Save it (control-s)";
    QTest::newRow("no comment: the key alone") << "yes"
                                               << ""
                                               << "control-s"
                                               << "(control-s)";
    QTest::newRow("true") << "true"
                          << "C"
                          << "F5"
                          << "C (F5)";
    QTest::newRow("1") << "1"
                       << "C"
                       << "F5"
                       << "C (F5)";
    QTest::newRow("unset") << ""
                           << "C"
                           << "control-s"
                           << "C";
    QTest::newRow("no") << "no"
                        << "C"
                        << "control-s"
                        << "C";
    // Without a key no empty brackets may appear: the tip is "C", not "C ()".
    QTest::newRow("action without a key") << "yes"
                                          << "C"
                                          << ""
                                          << "C";
}

void TestToolBars::acceleratorInToolTip()
{
    QFETCH(QString, style);
    QFETCH(QString, comment);
    QFETCH(QString, key);
    QFETCH(QString, tip);
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer dialog = app.dialog(NodePointer(w1), 5, true);
    // The key belongs to the action, not to the item; the two are linked by the shared name
    // "save". The dialog is built first, so the action can be found when the button works out its
    // tool tip.
    app.action(dialog, 6, QStringLiteral("save"), key);
    ToolApp::build(dialog);
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item =
        styledItem(app, bar, 11, {{StyleAttribute::showAcceleratorInToolTip, style}},
                   {{aui::attr::name, QStringLiteral("save")}, {aui::attr::comment, comment}});
    ToolApp::build(bar);
    WToolBarButton *button = asItem(item)->buttonOf(NodePointer(w1));
    QCOMPARE(button->toolTip(), tip);
    // The accessible description carries the same string, key included, so screen readers get what
    // the tool tip shows.
    QCOMPARE(button->accessibleDescription(), tip);
}

// Accessibility records go to the log as kind 1024, level 0, id "-1": a
// comment change names the description only.
void TestToolBars::accessibilityRecords()
{
    // Declared before the app and so destroyed after it: records written while the app is torn
    // down still find a host.
    LogHost log;
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item =
        app.item(bar, 11, QStringLiteral("save"), {{aui::attr::text, QStringLiteral("Save")}});
    ToolApp::build(bar);
    WToolBarButton *button = asItem(item)->buttonOf(NodePointer(w1));
    // Returns the accessibility records since the last call and empties the list, so each
    // comparison sees the effect of one step. A record with another level or id adds an extra
    // entry, which makes the comparison fail.
    const auto texts = [&log] {
        QStringList out;
        for (const LogMessage &record : std::as_const(log.records)) {
            if (record.type != LogMessage::Accessibility)
                continue;
            if (record.level != LogMessage::Lowest || record.id != QLatin1String("-1"))
                out << QStringLiteral("wrong record");
            // The source line varies with the code; the rest is fixed.
            out << QString(record.text)
                       .replace(QRegularExpression(QStringLiteral(":\\d+ ")),
                                QStringLiteral(":N "));
        }
        log.records.clear();
        return out;
    };
    // Throws away what building the tool bar has logged.
    texts();
    item->updateAccessibility();
    // With no comment the description is a single blank, not an empty string, both in the record
    // and on the button.
    QCOMPARE(texts(), QStringList{QStringLiteral(" ntoolbaritem.cpp:N - w1_ToolBarItem_save - "
                                                 "accessibleName: 'Save' - "
                                                 "accessibleDescription: ' '")});
    QCOMPARE(button->accessibleName(), QStringLiteral("Save"));
    QCOMPARE(button->accessibleDescription(), QStringLiteral(" "));
    ToolApp::change(item, aui::attr::comment, QStringLiteral("Store the file"));
    QCOMPARE(texts(), QStringList{QStringLiteral(" ntoolbaritem.cpp:N - w1_ToolBarItem_save - "
                                                 "accessibleDescription: 'Store the file'")});
    // Clearing the comment still writes a record, but one that ends after the object name and
    // lists no property.
    ToolApp::change(item, aui::attr::comment, QString());
    QCOMPARE(texts(), QStringList{QStringLiteral(" ntoolbaritem.cpp:N - w1_ToolBarItem_save")});
}

void TestToolBars::placeholderIconFollowsScale()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    // No picture was ever set here, yet the button already has the 16 pixel size that an unset
    // scale style gives.
    QCOMPARE(asItem(item)->buttonOf(NodePointer(w1))->iconSize(), QSize(16, 16));
}

void TestToolBars::blankTextBesideTexts()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer save =
        app.item(bar, 11, QStringLiteral("save"), {{aui::attr::text, QStringLiteral("Save")}});
    const NodePointer quiet = app.item(bar, 12, QStringLiteral("quiet"));
    ToolApp::build(bar);
    QCOMPARE(asItem(save)->buttonOf(NodePointer(w1))->text(), QStringLiteral("Save"));
    // As long as one item of the tool bar has a text, an item without one gets a single blank
    // instead of nothing.
    QCOMPARE(asItem(quiet)->buttonOf(NodePointer(w1))->text(), QStringLiteral(" "));
    // Removing the last text also reaches the neighbour: its blank goes, although its own node did
    // not change. A change of text therefore has to update the whole tool bar, not just one
    // button.
    ToolApp::change(save, aui::attr::text, QString());
    QCOMPARE(asItem(quiet)->buttonOf(NodePointer(w1))->text(), QString());
}

void TestToolBars::clickPerformsTheAction()
{
    ToolApp app;
    // Under 2.40 the value "1" and an active dialog are enough to enable the button; click() on a
    // disabled one would do nothing.
    app.view->setRuntimeVersion(QStringLiteral("2.40"), 2.4);
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer dialog = app.dialog(NodePointer(w1), 5, true);
    app.action(dialog, 6, QStringLiteral("save"));
    ToolApp::build(dialog);
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    app.refresh();
    ToolApp::change(item, aui::attr::uActive, QStringLiteral("1"));
    // Drops what was sent so far, so that the comparison below sees the click alone.
    app.taken();
    asItem(item)->buttonOf(NodePointer(w1))->click();
    // The event names the action, id 6, and not the clicked item, id 11. The item finds it in the
    // active dialog through the name "save".
    QCOMPARE(app.taken(), QStringLiteral("{ActionEvent 0{{idRef \"6\"}}}"));
}

void TestToolBars::checkedAndHidden()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(app.ui, 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("bold"));
    ToolApp::build(bar);
    auto *node = asItem(item);
    ToolApp::change(item, aui::attr::uChecked, QStringLiteral("1"));
    QVERIFY(node->buttonOf(NodePointer(w1))->isChecked());
    ToolApp::change(item, aui::attr::uChecked, QStringLiteral("0"));
    // Switching off takes away the checkable state itself; the button goes back to a plain one
    // rather than an unchecked toggle.
    QVERIFY(!node->buttonOf(NodePointer(w1))->isCheckable());
    ToolApp::change(item, aui::attr::hidden, QStringLiteral("1"));
    // Visibility is checked on the QAction, because a QToolBar shows and hides an embedded widget
    // through its action.
    QVERIFY(!node->actionOf(NodePointer(w1))->isVisible());
    ToolApp::change(item, aui::attr::hidden, QStringLiteral("0"));
    QVERIFY(node->actionOf(NodePointer(w1))->isVisible());
}

void TestToolBars::appendedItemGoesLast()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    NWindow *w2 = app.styledWindow(2, QStringLiteral("w2"), {});
    const NodePointer bar = app.toolBar(app.ui, 10, QStringLiteral("main"));
    app.item(bar, 11, QStringLiteral("first"));
    ToolApp::build(bar);
    // The runtime appends one to the displayed tool bar.
    const NodePointer late = app.item(bar, 12, QStringLiteral("late"));
    // Builds the new item alone. The tool bar is not rebuilt, so the item has to add itself at the
    // end of the copy in each window.
    ToolApp::build(late);
    for (NWindow *w : {w1, w2}) {
        WToolBar *built = asToolBar(bar)->toolBarOf(NodePointer(w));
        QCOMPARE(built->actions().size(), 2);
        QCOMPARE(built->actions().last(), asItem(late)->actionOf(NodePointer(w)));
    }
}

void TestToolBars::enableTextWithoutToolBarDoesNothing()
{
    ToolApp app;
    const NodePointer bar = app.toolBar(app.ui, 10, QStringLiteral("main"));
    ToolApp::build(bar);
    // No window holds a tool bar of it: the entry changes nothing.
    asToolBar(bar)->switchEnableText();
    asToolBar(bar)->setTextShown(false);
    // The view-wide option is still on, though setTextShown(false) was called: with no tool bar on
    // screen the call must not change the default for later ones.
    QVERIFY(app.view->toolBarOption());
}

void TestToolBars::storedTextSettingApplies()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    auto *main = qobject_cast<WMainWindow *>(w1->widget());
    // Under the window's own settings prefix, as the main window reads it.
    const QString key = w1->strategy()->settingsPrefix() +
                        QStringLiteral("toolBars/w1_ToolBar_name_main/usesTextLabel");
    // Stored before the tool bar is built, since the setting is applied while the copy is created.
    // The key contains the copy's object name, so a change to the naming scheme would also lose
    // the users' stored values.
    SettingsManager::instance().setValue(key, 0);
    const NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    WToolBar *built = asToolBar(bar)->toolBarOf(NodePointer(w1));
    QVERIFY(main);
    QVERIFY(!built->textShown());
    QCOMPARE(asItem(item)->buttonOf(NodePointer(w1))->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Tool bars built afterwards start without texts.
    QVERIFY(!app.view->toolBarOption());
    // Other tests use the same window and tool bar names and would otherwise start without texts.
    SettingsManager::instance().remove(key);
}

void TestToolBars::removedWhileShown()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    const NodePointer bar = app.toolBar(app.ui, 10, QStringLiteral("main"));
    const NodePointer item = app.item(bar, 11, QStringLiteral("save"));
    const NodePointer separator = app.make(bar, 12, u"ToolBarSeparator");
    ToolApp::build(bar);
    QPointer<WToolBarButton> button = asItem(item)->buttonOf(NodePointer(w1));
    item->removeFromTree();
    // Checked without polling: the button must be gone when removeFromTree() returns. The local
    // `item` still holds the node, so this concerns the widget alone. For the tool bar below,
    // later deletion is allowed.
    QVERIFY(!button);
    separator->removeFromTree();
    bar->removeFromTree();
    QTRY_COMPARE(app.countToolBars(), 0);
    // The window goes after its tool bar: nothing is left to release.
    NodePointer(w1)->removeFromTree();
}

// The runtime takes the tool bar away while its context menu runs: the
// tool bar, and the menu with it, go inside the menu's own loop.
void TestToolBars::removedWhileItsContextMenuRuns()
{
    ToolApp app;
    NWindow *w1 = app.styledWindow(1, QStringLiteral("w1"), {});
    // Not const, unlike elsewhere: the callback clears it, so that this test does not keep the
    // node alive.
    NodePointer bar = app.toolBar(NodePointer(w1), 10, QStringLiteral("main"));
    app.item(bar, 11, QStringLiteral("save"));
    ToolApp::build(bar);
    QPointer<WToolBar> built = asToolBar(bar)->toolBarOf(NodePointer(w1));
    // Watches the node without owning it, to show at the end that nothing else held on to it.
    QPointer<QObject> node = bar.get();
    QPointer<QMenu> opened;
    bool seen = false;
    // Registered before the event is sent, because the menu runs its own loop and the test does
    // not get control back until that ends.
    onNextPopup([&](QMenu *shown) {
        seen = true;
        opened = shown;
        bar->removeFromTree();
        bar = nullptr;
        // Carries out pending deleteLater() calls here, inside the menu's loop, instead of after
        // it. This is the hard case: the objects vanish while code further up the stack is still
        // using the menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // If the menu outlived the deletion it has to be closed, or its loop would go on and the
        // test would hang.
        if (opened)
            opened->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                              built->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(built, &request);
    // Without this the test would also pass if no menu had opened and nothing had been removed.
    QVERIFY(seen);
    QTRY_VERIFY(opened.isNull());
    QTRY_VERIFY(built.isNull());
    QTRY_VERIFY(node.isNull());
    QCOMPARE(app.countToolBars(), 0);
}

MOX_ISOLATED_TEST_MAIN(TestToolBars, QApplication)
#include "tst_toolbars.moc"
