// Action panels on real widgets: the buttons of the active Dialog in tree
// order, the owner switch, scrolling in animated steps, the arrows of the
// navigation buttons, the hidden-button list, texts on and off, the styles
// the owner gives and the reset to the default place.
#include "../../common/isolatedhome.h"
#include "../panelapp.h"
#include "common/logmessage.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/actions/acceleratornames.h"
#include "view/actions/naction.h"
#include "view/actions/ndialog.h"
#include "view/nodes/nmessage.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtoolbuttonarrow.h"

#include <QAccessible>
#include <QDockWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

const Styles rightPanel{{StyleAttribute::actionPanelPosition, QStringLiteral("right")},
                        {StyleAttribute::ringMenuPosition, QStringLiteral("none")}};

// Keeps the log records it is given and answers whether it writes them as
// told; notes each question as "type/level/id".
class LogHost : public ConnectionHost
{
public:
    LogHost() { ConnectionHost::install(this); }
    ~LogHost() override { ConnectionHost::install(nullptr); }
    void writeLog(const LogMessage &record) override { records.append(record); }
    bool wouldWriteLog(const LogMessage &record) const override
    {
        asked << QStringLiteral("%1/%2/%3").arg(record.type).arg(record.level).arg(record.id);
        return writes;
    }
    QList<LogMessage> records;
    mutable QStringList asked;
    bool writes = true;
};

// An action whose presentation styles the test gives.
class StyledAction : public NAction
{
public:
    StyledAction(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NAction(view, parent, id)
        , styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = styles.value(attribute);
    }
    Styles styles;
};

// A panel action with the given styles, built as the render pass builds it.
NAction *styledAction(PanelApp &app, const Styles &styles)
{
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    auto *node = new StyledAction(app.view, dialog, 10, styles);
    node->setAttribute(aui::attr::name, QStringLiteral("save"));
    node->setAttribute(aui::attr::active, QStringLiteral("1"));
    node->setDefaultAttributes();
    node->creationDone();
    PanelApp::build(dialog);
    app.refresh();
    return node;
}

const QByteArray box48 = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
                         "<rect width='48' height='48' fill='red'/></svg>";

} // namespace

class TestActionPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ownerSwitchDropsTheOldButtonsFirst();
    void buttonsStandInTreeOrder();
    void buttonsKeepTheirAccessibleTexts_data();
    void buttonsKeepTheirAccessibleTexts();
    void returnActionIsTheDefaultButton();
    void inactiveDialogLetsGo();
    void removedOwnerIsReleased();
    void emptyPanelKeepsItsDock();
    void ownerStyle_data();
    void ownerStyle();
    void scrollSteps_data();
    void scrollSteps();
    void shrunkRangeEndsTheAnimation();
    void arrowsFollowThePosition_data();
    void arrowsFollowThePosition();
    void nextWrapsOnlyWithWrap();
    void floatingPanelTellsItsLastSide();
    void steppingStopsAtTheEnds();
    void partlyHiddenButtonsCountAsVisible();
    void allFittingButtonsAreAligned_data();
    void allFittingButtonsAreAligned();
    void textsToggle();
    void contextMenuOffersTextAndReset();
    void resetDocksAtTheStyledPlace();
    void ownerRemovedWhileAnimating();
    void qaReadinessGivesUpAfterElevenChecks_data();
    void qaReadinessGivesUpAfterElevenChecks();
    void removedMessageClearsItsDisplay_data();
    void removedMessageClearsItsDisplay();
    void messageIsFiledAgainByItsType();

    void actionImageFollowsScaleIcon_data();
    void actionImageFollowsScaleIcon();
    void styleImageIsTheButtonsBackground();
    void focusedActionBecomesTheRingMenusCurrent();

private:
    // A shown window with a Dialog of count actions in its panel.
    struct Fixture
    {
        PanelApp app;
        NWindow *window = nullptr;
        NodePointer dialog;
        WActionFrameWidget *panel = nullptr;
    };
    static void setUp(Fixture &fixture, int count, const Styles &styles = rightPanel,
                      const QSize &size = QSize(500, 220));
};

// Places the user gave panels in one case must not move them in the next.
void TestActionPanel::initTestCase()
{
    SettingsManager::instance().setSettingsDisabled(true);
}

void TestActionPanel::setUp(Fixture &f, int count, const Styles &styles, const QSize &size)
{
    f.window = f.app.styledWindow(1, QStringLiteral("w"), styles);
    f.dialog = f.app.dialog(NodePointer(f.window), 2);
    for (int i = 0; i < count; ++i)
        f.app.action(f.dialog, 10 + i, QStringLiteral("a%1").arg(i));
    PanelApp::build(f.dialog);
    f.app.refresh();
    f.panel = PanelApp::strip(f.window);
    QWidget *main = f.window->widget();
    main->resize(size);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTRY_VERIFY(f.panel->scrollFrame() && f.panel->scrollFrame()->width() > 0);
    f.panel->relayout();
}

void TestActionPanel::ownerSwitchDropsTheOldButtonsFirst()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer a = app.dialog(NodePointer(window), 2);
    app.action(a, 3, QStringLiteral("a1"));
    const NodePointer local = app.make(
        a, 4, u"LocalAction",
        {{aui::attr::name, "a2"}, {aui::attr::defaultView, "yes"}, {aui::attr::active, "1"}});
    const NodePointer b = app.dialog(NodePointer(window), 5, false);
    app.action(b, 6, QStringLiteral("b1"));
    PanelApp::build(a);
    PanelApp::build(b);
    app.refresh();
    WActionFrameWidget *panel = PanelApp::strip(window);
    QCOMPARE(PanelApp::names(panel->actions()), QStringList({"a1", "a2"}));
    QCOMPARE(window->actionPanel()->owner(), a);

    PanelApp::change(a, aui::attr::active, QStringLiteral("0"));
    PanelApp::change(b, aui::attr::active, QStringLiteral("1"));
    // A's buttons went when B took the panel, before B's are made.
    QCOMPARE(window->actionPanel()->owner(), b);
    QVERIFY(panel->actions().isEmpty());
    QVERIFY(!app.view->nodeById(3)->widget());
    QVERIFY(!local->widget());
    app.refresh();
    QCOMPARE(PanelApp::names(panel->actions()), QStringList({"b1"}));
    QCOMPARE(PanelApp::buttonOrder(panel), QStringList({"b1"}));
}

void TestActionPanel::buttonsStandInTreeOrder()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    for (int i = 1; i <= 4; ++i)
        app.action(dialog, 10 + i, QStringLiteral("a%1").arg(i));
    PanelApp::build(dialog);
    for (int id : {13, 11, 14, 12})
        dynamic_cast<ActionNode *>(app.view->nodeById(id).get())->createActionView();
    WActionFrameWidget *panel = PanelApp::strip(window);
    const QStringList expected{"a1", "a2", "a3", "a4"};
    QCOMPARE(PanelApp::names(panel->actions()), expected);
    QCOMPARE(PanelApp::buttonOrder(panel), expected);
    // A rebuild of the strip keeps the order.
    panel->on_dockLocationChanged(Qt::BottomDockWidgetArea);
    QCOMPARE(PanelApp::buttonOrder(panel), expected);
    QVERIFY(!panel->isVertical());
}

void TestActionPanel::buttonsKeepTheirAccessibleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("logged");
    QTest::newRow("name only") << QString() << QString() << "a1"
                               << " " << true;
    QTest::newRow("text, not logged") << "Accept" << QString() << "Accept"
                                      << " " << false;
    QTest::newRow("text and comment") << "Accept"
                                      << "Takes the row"
                                      << "Accept"
                                      << "Takes the row" << true;
}

// The button is made in the strip's container and keeps the texts assistive
// tools read; its accessibility record reaches a host that writes it, with
// the same texts.
void TestActionPanel::buttonsKeepTheirAccessibleTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, logged);
    LogHost log;
    log.writes = logged;
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    QList<QPair<const char *, QString>> attributes{{aui::attr::name, QStringLiteral("a1")},
                                                   {aui::attr::tag, QStringLiteral("t1")},
                                                   {aui::attr::active, QStringLiteral("1")}};
    if (!text.isNull())
        attributes.append({aui::attr::text, text});
    if (!comment.isNull())
        attributes.append({aui::attr::comment, comment});
    const NodePointer action = app.make(dialog, 3, u"Action", attributes);
    PanelApp::build(dialog);
    app.refresh();
    WActionFrameWidget *panel = PanelApp::strip(window);
    QWidget *button = action->widget();
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), panel->buttonContainer());
    QVERIFY(!button->isHidden());
    QCOMPARE(PanelApp::buttonOrder(panel), QStringList({"a1"}));
    QCOMPARE(button->accessibleName(), name);
    QCOMPARE(button->accessibleDescription(), description);
    // What assistive tools are told: a push button with those texts.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::PushButton);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QStringList records;
    QStringList made;
    for (const LogMessage &record : std::as_const(log.records)) {
        if (record.type == LogMessage::Accessibility && record.text.contains("wpushbutton.cpp:"))
            made << QString(record.text).replace(QRegularExpression(":\\d+ "), ":N ");
        if (record.type != LogMessage::Accessibility || !record.text.contains("actionnode"))
            continue;
        QCOMPARE(record.level, LogMessage::Lowest);
        QCOMPARE(record.id, QStringLiteral("-1"));
        // The source line varies with the code; the rest is fixed.
        records << QString(record.text).replace(QRegularExpression(":\\d+ "), ":N ");
    }
    QStringList expected;
    // The tooltip's record comes first, when there is a comment.
    if (!comment.isEmpty())
        expected << QStringLiteral(" actionnode.cpp:N - %1 - accessibleDescription: '%2'")
                        .arg(button->objectName(), comment);
    expected << QStringLiteral(" actionnode.cpp:N - %1 - accessibleName: '%2' - "
                               "accessibleDescription: '%3'")
                    .arg(button->objectName(), name, description);
    QCOMPARE(records, logged ? expected : QStringList());
    // The button's own record of the node's tag and comment, made first.
    QString own =
        QStringLiteral(" wpushbutton.cpp:N - %1 - accessibleName: 't1'").arg(button->objectName());
    if (!comment.isNull())
        own += QStringLiteral(" - accessibleDescription: '%1'").arg(comment);
    QCOMPARE(made, QStringList{own});
    QCOMPARE(button->toolTip(), comment);
    // The host was asked with the record's kind, level and id.
    QVERIFY(log.asked.contains(QStringLiteral("1024/0/-1")));
    window->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));
    QVERIFY(button->isVisible());
    QVERIFY(button->width() > 0 && button->height() > 0);
}

void TestActionPanel::returnActionIsTheDefaultButton()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    app.make(NodePointer(window), 2, u"Form")->updateHidden(false, false);
    const NodePointer dialog = app.dialog(NodePointer(window), 3);
    app.action(dialog, 4, QStringLiteral("accept"), QStringLiteral("Return"));
    app.action(dialog, 5, QStringLiteral("cancel"), QStringLiteral("Escape"));
    PanelApp::build(dialog);
    app.refresh();
    auto *accept = qobject_cast<QPushButton *>(app.view->nodeById(4)->widget());
    auto *cancel = qobject_cast<QPushButton *>(app.view->nodeById(5)->widget());
    QVERIFY(accept && cancel);
    QVERIFY(accept->isDefault());
    QVERIFY(!cancel->isDefault());
    QVERIFY(cancel->autoDefault());
    QCOMPARE(accept->focusPolicy(), Qt::NoFocus);
}

void TestActionPanel::inactiveDialogLetsGo()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    app.make(dialog, 3, u"IdleAction",
             {{aui::attr::name, "tick"},
              {aui::attr::active, "1"},
              {aui::attr::isTimer, "1"},
              {aui::attr::timeout, "1"}});
    PanelApp::build(dialog);
    QCOMPARE(dialog->widget(), window->actionPanel()->panelWidget());
    PanelApp::change(dialog, aui::attr::active, QStringLiteral("0"));
    QVERIFY(!dialog->widget());
    QCOMPARE(app.view->nodeOfWidget(window->actionPanel()->panelWidget()), dialog);
}

void TestActionPanel::removedOwnerIsReleased()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    app.action(dialog, 3, QStringLiteral("a1"));
    PanelApp::build(dialog);
    app.refresh();
    ActionFrame *frame = window->actionPanel();
    QCOMPARE(frame->owner(), dialog);
    const QPointer<QWidget> button = app.view->nodeById(3)->widget();
    dialog->removeFromTree();
    QVERIFY(!frame->owner());
    QVERIFY(frame->panelWidget()->actions().isEmpty());
    QVERIFY(button.isNull());
    QCOMPARE(frame->dockWidget()->windowTitle(), QString());
}

// The panel's dock stays in its window with no buttons: before the first
// dialog and after the last one has gone.
void TestActionPanel::emptyPanelKeepsItsDock()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    QDockWidget *dock = window->actionPanel()->dockWidget();
    window->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window->widget()));
    QVERIFY(!dock->isHidden());
    QTRY_VERIFY(dock->isVisible());
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    app.action(dialog, 3, QStringLiteral("a1"));
    PanelApp::build(dialog);
    app.refresh();
    QVERIFY(!window->actionPanel()->panelWidget()->actions().isEmpty());
    dialog->removeFromTree();
    QVERIFY(window->actionPanel()->panelWidget()->actions().isEmpty());
    QVERIFY(dock->isVisible());
}

void TestActionPanel::ownerStyle_data()
{
    QTest::addColumn<Styles>("styles");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("pages");
    QTest::addColumn<int>("decoration");
    QTest::addColumn<bool>("floatable");

    QTest::newRow("defaults") << rightPanel << 0 << true << false << 3 << false;
    Styles dockable = rightPanel;
    dockable.insert(StyleAttribute::actionPanelDecoration, QStringLiteral("dockable"));
    dockable.insert(StyleAttribute::actionPanelHAlign, QStringLiteral("right"));
    dockable.insert(StyleAttribute::actionPanelScroll, QStringLiteral("none"));
    dockable.insert(StyleAttribute::actionPanelScrollStep, QStringLiteral("page"));
    QTest::newRow("dockable, right, no scroll, pages")
        << dockable << 2 << false << true << 2 << true;
    Styles none = rightPanel;
    none.insert(StyleAttribute::actionPanelDecoration, QStringLiteral("none"));
    none.insert(StyleAttribute::actionPanelHAlign, QStringLiteral("center"));
    none.insert(StyleAttribute::actionPanelScroll, QString());
    QTest::newRow("none, centred, empty scroll") << none << 1 << true << false << 0 << false;
    Styles yes = rightPanel;
    yes.insert(StyleAttribute::actionPanelDecoration, QStringLiteral("yes"));
    QTest::newRow("yes") << yes << 0 << true << false << 1 << false;
    Styles other = rightPanel;
    other.insert(StyleAttribute::actionPanelDecoration, QStringLiteral("Dockable"));
    QTest::newRow("other word") << other << 0 << true << false << 3 << false;
}

void TestActionPanel::ownerStyle()
{
    QFETCH(Styles, styles);
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), styles);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    PanelApp::build(dialog);
    WActionFrameWidget *panel = PanelApp::strip(window);
    QDockWidget *dock = window->actionPanel()->dockWidget();
    QTEST(panel->align(), "align");
    QTEST(panel->wraps(), "wrap");
    QTEST(panel->pageSteps(), "pages");
    QTEST(panel->decoration(), "decoration");
    QFETCH(bool, floatable);
    QCOMPARE(dock->features().testFlag(QDockWidget::DockWidgetFloatable), floatable);
    QCOMPARE(dock->features().testFlag(QDockWidget::DockWidgetMovable), floatable);
    // A dockable panel shows the standard title bar.
    QCOMPARE(dock->titleBarWidget() == nullptr, floatable);
    QVERIFY(!panel->isRingMenu());
}

void TestActionPanel::scrollSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("0 to 400") << 0 << 400 << QList<int>{50, 100, 150, 200, 250, 300, 350, 400};
    QTest::newRow("0 to 100: 5 near the end")
        << 0 << 100 << QList<int>{12, 24, 36, 48, 60, 72, 84, 89, 94, 99, 100};
    QTest::newRow("0 to 40: 3 under 10")
        << 0 << 40 << QList<int>{5, 10, 15, 20, 25, 30, 35, 38, 40};
    QTest::newRow("backwards, at least 2") << 10 << 0 << QList<int>{8, 6, 4, 2, 0};
}

void TestActionPanel::scrollSteps()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, values);
    Fixture f;
    setUp(f, 30);
    QScrollBar *bar = f.panel->scrollArea()->verticalScrollBar();
    QVERIFY2(bar->maximum() >= 400, qPrintable(QString::number(bar->maximum())));
    bar->setValue(from);
    QList<int> seen;
    connect(bar, &QScrollBar::valueChanged, this, [&seen](int value) { seen << value; });
    f.panel->scrollTo(to);
    QCOMPARE(f.panel->scrollStep(), qMax(qAbs(to - from) / 8, 2));
    QTRY_COMPARE(f.panel->scrollTarget(), -1);
    QCOMPARE(seen, values);
    QVERIFY(!f.panel->isAnimating());
}

void TestActionPanel::shrunkRangeEndsTheAnimation()
{
    Fixture f;
    setUp(f, 30);
    QScrollBar *bar = f.panel->scrollArea()->verticalScrollBar();
    f.panel->scrollTo(400);
    QVERIFY(f.panel->isAnimating());
    // Most buttons go while the strip scrolls: the target is out of reach.
    for (int id = 14; id < 40; ++id)
        f.panel->removeAction(f.app.view->nodeById(id));
    QTRY_VERIFY(!f.panel->isAnimating());
    QCOMPARE(f.panel->scrollTarget(), -1);
    QVERIFY(bar->value() <= bar->maximum());
    QVERIFY(bar->maximum() < 400);
}

void TestActionPanel::arrowsFollowThePosition_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");

    using A = WToolButtonArrow;
    QTest::newRow("right, at the start") << "right"
                                         << "start" << int(A::UpArrowEnd) << int(A::DownArrow);
    QTest::newRow("right, between") << "right"
                                    << "middle" << int(A::UpArrow) << int(A::DownArrow);
    QTest::newRow("right, at the end") << "right"
                                       << "end" << int(A::UpArrow) << int(A::DownArrowEnd);
    QTest::newRow("bottom, at the start") << "bottom"
                                          << "start" << int(A::LeftArrowEnd) << int(A::RightArrow);
    QTest::newRow("bottom, between") << "bottom"
                                     << "middle" << int(A::LeftArrow) << int(A::RightArrow);
    QTest::newRow("bottom, at the end") << "bottom"
                                        << "end" << int(A::LeftArrow) << int(A::RightArrowEnd);
}

void TestActionPanel::arrowsFollowThePosition()
{
    QFETCH(QString, position);
    QFETCH(QString, at);
    Fixture f;
    Styles styles{{StyleAttribute::actionPanelPosition, position},
                  {StyleAttribute::ringMenuPosition, QStringLiteral("none")},
                  {StyleAttribute::actionPanelScroll, QStringLiteral("no")}};
    setUp(f, 30, styles, position == QLatin1String("right") ? QSize(500, 220) : QSize(400, 300));
    QScrollBar *bar = f.panel->isVertical() ? f.panel->scrollArea()->verticalScrollBar()
                                            : f.panel->scrollArea()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(f.panel->navigationContainer()->isVisibleTo(f.panel));
    bar->setValue(at == QLatin1String("start") ? 0
                  : at == QLatin1String("end") ? bar->maximum()
                                               : bar->maximum() / 2);
    f.panel->relayout();
    QTEST(int(f.panel->previousButton()->getArrowTypeExt()), "previous");
    QTEST(int(f.panel->nextButton()->getArrowTypeExt()), "next");
    QVERIFY(!f.panel->previousButton()->isHidden());
}

// Test automation reads the side from the main window while the panel is
// docked, else the side it was last built for.
void TestActionPanel::floatingPanelTellsItsLastSide()
{
    Fixture f;
    setUp(f, 3);
    auto *dock = qobject_cast<QDockWidget *>(f.panel->parentWidget());
    QVERIFY(dock);
    QCOMPARE(f.panel->property("dockWidgetArea").toString(), QStringLiteral("right"));
    auto *main = qobject_cast<QMainWindow *>(f.window->widget());
    QVERIFY(main);
    main->removeDockWidget(dock);
    QCOMPARE(main->dockWidgetArea(dock), Qt::NoDockWidgetArea);
    QCOMPARE(f.panel->property("dockWidgetArea").toString(), QStringLiteral("right"));
}

void TestActionPanel::nextWrapsOnlyWithWrap()
{
    Fixture f;
    setUp(f, 30);
    QScrollBar *bar = f.panel->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    f.panel->setWrap(true);
    QCOMPARE(f.panel->ensureActionVisible(true, -1), 0);
    bar->setValue(0);
    QCOMPARE(f.panel->ensureActionVisible(false, -1), bar->maximum());
    f.panel->setWrap(false);
    QCOMPARE(f.panel->ensureActionVisible(false, -1), 0);
    bar->setValue(bar->maximum());
    QCOMPARE(f.panel->ensureActionVisible(true, -1), bar->maximum());
}

void TestActionPanel::steppingStopsAtTheEnds()
{
    Fixture f;
    setUp(f, 3);
    ActionFrame *frame = f.window->actionPanel();
    f.panel->setCurrentIndex(2);
    frame->selectNext(true);
    QCOMPARE(f.panel->currentIndex(), 2);
    frame->selectPrevious(true);
    QCOMPARE(f.panel->currentIndex(), 1);
    QCOMPARE(frame->current()->getName(), QStringLiteral("a1"));
    frame->selectPrevious(true);
    frame->selectPrevious(true);
    QCOMPARE(f.panel->currentIndex(), 0);
    // An inactive action is stepped over.
    PanelApp::change(f.app.view->nodeById(11), aui::attr::active, QStringLiteral("0"));
    frame->selectNext(true);
    QCOMPARE(f.panel->currentIndex(), 2);
}

void TestActionPanel::partlyHiddenButtonsCountAsVisible()
{
    Fixture f;
    setUp(f, 30);
    QScrollBar *bar = f.panel->scrollArea()->verticalScrollBar();
    QWidget *second = f.app.view->nodeById(11)->widget();
    QStyleOptionButton option;
    option.initFrom(second);
    const QRect contents =
        second->style()->subElementRect(QStyle::SE_PushButtonContents, &option, second);
    const int top = second->y() + contents.top();
    // Hidden by less than a fifth of its height: visible, not listed.
    bar->setValue(top + contents.height() / 5 - 1);
    QVERIFY(f.panel->isButtonVisible(second, false));
    QVERIFY(!f.panel->isButtonVisible(second, true));
    QVERIFY(!f.panel->hiddenButtons().contains(second));
    // Hidden by more: listed in the hidden-button menu.
    bar->setValue(top + contents.height() / 5 + 1);
    QVERIFY(!f.panel->isButtonVisible(second, false));
    QVERIFY(f.panel->hiddenButtons().contains(second));
    QVERIFY(f.panel->hiddenButtons().contains(f.app.view->nodeById(39)->widget()));
}

void TestActionPanel::allFittingButtonsAreAligned_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("expected");
    QTest::newRow("left") << QString() << 0;
    QTest::newRow("center") << "center" << 1;
    QTest::newRow("right") << "right" << 2;
}

void TestActionPanel::allFittingButtonsAreAligned()
{
    QFETCH(QString, align);
    QFETCH(int, expected);
    Fixture f;
    Styles styles = rightPanel;
    styles.insert(StyleAttribute::actionPanelHAlign, align);
    setUp(f, 2, styles, QSize(500, 400));
    QVERIFY(!f.panel->navigationContainer()->isVisibleTo(f.panel));
    const int free = f.panel->scrollFrame()->height() - f.panel->buttonContainer()->height();
    QVERIFY(free > 0);
    const int offsets[] = {0, free / 2, free};
    QCOMPARE(f.panel->scrollArea()->y(), offsets[expected]);
}

void TestActionPanel::textsToggle()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer dialog = app.dialog(NodePointer(window), 2);
    const NodePointer named = app.action(dialog, 3, QStringLiteral("save"));
    const NodePointer texted = app.action(dialog, 4, QStringLiteral("quit"));
    texted->setAttribute(aui::attr::text, QStringLiteral("Quit now"));
    PanelApp::build(dialog);
    app.refresh();
    WActionFrameWidget *panel = PanelApp::strip(window);
    auto *saveButton = qobject_cast<WButton *>(named->widget());
    auto *quitButton = qobject_cast<WButton *>(texted->widget());
    QCOMPARE(quitButton->text(), QStringLiteral("Quit now"));
    panel->switchTextVisibility();
    QVERIFY(!panel->textsShown());
    QCOMPARE(saveButton->text(), QString());
    QCOMPARE(quitButton->text(), QString());
    panel->switchTextVisibility();
    QCOMPARE(saveButton->text(), QStringLiteral("save"));
    QCOMPARE(quitButton->text(), QStringLiteral("Quit now"));
}

void TestActionPanel::contextMenuOffersTextAndReset()
{
    Fixture f;
    setUp(f, 2);
    QDockWidget *dock = f.window->actionPanel()->dockWidget();
    QStringList entries;
    bool checked = false;
    onNextPopup([&](QMenu *menu) {
        for (QAction *entry : menu->actions()) {
            if (!entry->isSeparator())
                entries << entry->text();
            if (entry->text() == QLatin1String("Enable Text"))
                checked = entry->isChecked();
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                            dock->mapToGlobal(QPoint(1, 1)));
    QVERIFY(QCoreApplication::sendEvent(dock, &event));
    QVERIFY(entries.size() >= 2);
    QCOMPARE(entries.mid(entries.size() - 2), QStringList({"Enable Text", "Reset to Defaults"}));
    QVERIFY(checked);
}

void TestActionPanel::resetDocksAtTheStyledPlace()
{
    Fixture f;
    Styles styles{{StyleAttribute::actionPanelPosition, QStringLiteral("top")},
                  {StyleAttribute::ringMenuPosition, QStringLiteral("none")}};
    setUp(f, 2, styles, QSize(400, 300));
    auto *main = qobject_cast<QMainWindow *>(f.window->widget());
    QDockWidget *dock = f.window->actionPanel()->dockWidget();
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    f.panel->switchTextVisibility();
    const QSize maximum = dock->maximumSize();
    f.window->actionPanel()->resetToDefaults();
    QCOMPARE(main->dockWidgetArea(dock), Qt::TopDockWidgetArea);
    QVERIFY(f.panel->textsShown());
    QCOMPARE(dock->maximumSize(), dock->sizeHint());
    QTRY_COMPARE(dock->maximumSize(), maximum);
}

void TestActionPanel::ownerRemovedWhileAnimating()
{
    Fixture f;
    setUp(f, 30);
    f.panel->scrollTo(400);
    QVERIFY(f.panel->isAnimating());
    f.dialog->removeFromTree();
    QVERIFY(!f.window->actionPanel()->owner());
    QVERIFY(f.panel->actions().isEmpty());
    QTRY_VERIFY(!f.panel->isAnimating());
    // The window goes too while a new animation runs.
    const QPointer<WActionFrameWidget> panel = f.panel;
    f.panel->scrollArea()->verticalScrollBar()->setMaximum(500);
    f.panel->scrollTo(300);
    NodePointer(f.window)->removeFromTree();
    QVERIFY(panel.isNull());
}

void TestActionPanel::qaReadinessGivesUpAfterElevenChecks_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("report");
    QTest::newRow("dialog") << false
                            << QStringLiteral("qa_dialog_ready timeout, active:0,parent active:1,"
                                              "toplevel ready:0,reason:");
    QTest::newRow("menu") << true
                          << QStringLiteral("qa_menu_ready timeout, active:0,parent active:1,"
                                            "toplevel ready:0,reason:");
}

// The readiness check runs on delivered timer events: eleven failed checks
// give one timeout report and no further check.
void TestActionPanel::qaReadinessGivesUpAfterElevenChecks()
{
    QFETCH(bool, menu);
    QFETCH(QString, report);
    PanelApp app;
    app.view->setQaChecks(true);
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    NodePointer owner;
    if (menu) {
        owner = app.menu(NodePointer(window), 2, QString());
        app.make(owner, 3, u"MenuAction",
                 {{aui::attr::name, QStringLiteral("qa_menu_ready")},
                  {aui::attr::active, QStringLiteral("0")}});
    } else {
        owner = app.dialog(NodePointer(window), 2);
        app.action(owner, 3, QStringLiteral("qa_dialog_ready"), QString(), false);
    }
    PanelApp::build(owner);
    const QaReadyCheck &check = menu ? static_cast<NMenu *>(owner.get())->qaReady()
                                     : static_cast<NDialog *>(owner.get())->qaReady();
    QSignalSpy reports(app.view.data(), &View::raiseQAError);
    for (int step = 0; step < 11; ++step) {
        QVERIFY(check.timerId() != 0);
        QTimerEvent due(check.timerId());
        QCoreApplication::sendEvent(owner.get(), &due);
    }
    QCOMPARE(check.timerId(), 0);
    QCOMPARE(check.retries(), 11);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().first().toString(), report);
    QCOMPARE(app.taken(), QString());
}

void TestActionPanel::removedMessageClearsItsDisplay_data()
{
    QTest::addColumn<bool>("ending");
    QTest::newRow("application goes on") << false;
    QTest::newRow("application ending") << true;
}

// A shown message leaves an empty line behind, unless the View is ending.
void TestActionPanel::removedMessageClearsItsDisplay()
{
    QFETCH(bool, ending);
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer message =
        app.make(NodePointer(window), 2, u"Message", {{aui::attr::text, "Saved"}});
    static_cast<NMessage *>(message.get())->setDisplayTarget(NodePointer(window));
    app.view->setStopped(ending);
    message->removeFromTree();
    app.view->setStopped(false);
    QCOMPARE(message->getText(), ending ? QStringLiteral("Saved") : QString());
    QVERIFY(!static_cast<NMessage *>(message.get())->displayTarget());
}

// Each update files the message once, in the list of its kind at that time.
void TestActionPanel::messageIsFiledAgainByItsType()
{
    PanelApp app;
    NWindow *window = app.styledWindow(1, QStringLiteral("w"), rightPanel);
    const NodePointer message =
        app.make(NodePointer(window), 2, u"Message", {{aui::attr::text, "Saved"}});
    QCOMPARE(app.view->messages().count(message), 1);
    QVERIFY(!app.view->errorMessages().contains(message));
    message->afterUpdateDone();
    QCOMPARE(app.view->messages().count(message), 1);
    PanelApp::change(message, aui::attr::type, QStringLiteral("error"));
    QVERIFY(!app.view->messages().contains(message));
    QCOMPARE(app.view->errorMessages().count(message), 1);
    PanelApp::change(message, aui::attr::type, QStringLiteral("info"));
    QCOMPARE(app.view->messages().count(message), 1);
    QVERIFY(!app.view->errorMessages().contains(message));
    message->removeFromTree();
    QVERIFY(!app.view->messages().contains(message));
}

void TestActionPanel::actionImageFollowsScaleIcon_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("svg");
    QTest::addColumn<int>("side");
    // side -1: the button height hint; the pixmap is 64 and the SVG 48 wide.
    QTest::newRow("pixmap, 24px") << "24px" << false << 24;
    QTest::newRow("pixmap, yes") << "yes" << false << -1;
    QTest::newRow("pixmap, 0 stays") << "0" << false << 64;
    QTest::newRow("pixmap, no digits") << "big" << false << 16;
    QTest::newRow("pixmap, unset") << "" << false << 16;
    QTest::newRow("svg, 24px") << "24px" << true << 24;
    QTest::newRow("svg, yes") << "yes" << true << -1;
    QTest::newRow("svg, no digits") << "big" << true << 16;
    QTest::newRow("svg, 0") << "0" << true << 16;
}

void TestActionPanel::actionImageFollowsScaleIcon()
{
    QFETCH(QString, scale);
    QFETCH(bool, svg);
    QFETCH(int, side);
    PanelApp app;
    NAction *action = styledAction(app, {{StyleAttribute::scaleIcon, scale}});
    auto *button = qobject_cast<WPushButton *>(action->widget());
    QVERIFY(button);
    if (svg) {
        action->setSVG(box48, QStringLiteral("box.svg"), false, Node::PIXMAPTYPEFOUND);
    } else {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::red);
        action->setPixmap(pixmap, QStringLiteral("file:red.png"), false, Node::PIXMAPTYPEFOUND);
    }
    if (side < 0)
        side = buttonHeightHint(button);
    QCOMPARE(button->iconSize().height(), side);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->rawImageName(),
             svg ? QStringLiteral("box.svg") : QStringLiteral("file:red.png"));
    // The action keeps the image at its own size, its name without "file:".
    QCOMPARE(action->image().width(), svg ? 48 : 64);
    QCOMPARE(action->imageName(), svg ? QStringLiteral("box.svg") : QStringLiteral("red.png"));
}

// The image a presentation style names becomes the button's background,
// not its icon.
void TestActionPanel::styleImageIsTheButtonsBackground()
{
    PanelApp app;
    NAction *action = styledAction(app, {});
    QWidget *button = action->widget();
    QVERIFY(button);
    QPixmap pixmap(20, 10);
    pixmap.fill(Qt::green);
    action->setPixmap(pixmap, QStringLiteral("bg.png"), true, Node::PIXMAPTYPEFOUND);
    QCOMPARE(button->palette().brush(button->backgroundRole()).texture().size(), QSize(20, 10));
    QVERIFY(button->autoFillBackground());
    QVERIFY(qobject_cast<QAbstractButton *>(button)->icon().isNull());
    QCOMPARE(action->image().size(), QSize(20, 10));
    action->setSVG(box48, QStringLiteral("bg.svg"), true, Node::PIXMAPTYPEFOUND);
    QCOMPARE(action->image().size(), QSize(48, 48));
    QVERIFY(qobject_cast<QAbstractButton *>(button)->icon().isNull());
}

// An action that takes the focus is made the current one of the window's
// ring menu: the ring's own choice is no longer current.
void TestActionPanel::focusedActionBecomesTheRingMenusCurrent()
{
    PanelApp app;
    NWindow *window =
        app.styledWindow(1, QStringLiteral("w"),
                         {{StyleAttribute::actionPanelPosition, QStringLiteral("right")},
                          {StyleAttribute::ringMenuPosition, QStringLiteral("bottom")}});
    const NodePointer menu = app.menu(NodePointer(window), 2, QString());
    const NodePointer choice = app.choice(menu, 3, QStringLiteral("find"));
    const NodePointer dialog = app.dialog(NodePointer(window), 4);
    const NodePointer action = app.action(dialog, 5, QStringLiteral("save"));
    PanelApp::build(menu);
    PanelApp::build(dialog);
    app.refresh();
    ActionFrame *ring = window->ringMenu();
    QVERIFY(ring && ring->panelWidget() && ring != window->actionPanel());
    QCOMPARE(PanelApp::names(ring->panelWidget()->actions()), QStringList({"find"}));
    ring->setCurrentAction(choice);
    QCOMPARE(ring->current(), choice);
    action->takeFocus();
    QCOMPARE(ring->current(), NodePointer());
    QCOMPARE(ring->panelWidget()->currentIndex(), -1);
}

MOX_ISOLATED_TEST_MAIN(TestActionPanel, QApplication)
#include "tst_actionpanel.moc"
