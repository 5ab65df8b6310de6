// The "qa" calls that play interactions, through the runtime stand-in on the
// real widgets of the tree it sent: each queuing call's record as a table,
// refused calls, records that reach the widgets or the runtime, the player's
// delays and switches, and timers that perform the application's actions.
#include "../common/isolatedhome.h"
#include "../common/waituntil.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "controller/qaeventplayer.h"
#include "exe-monitor/qtsingleapplication.h"
#include "qaapp.h"
#include "view/core/view.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wsplitter.h"

#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimerEvent>
#include <QtTest>

namespace {

// The player's posted events arrive as coming from the window system.
class PairHost : public FrontCallHost
{
public:
    // Installs itself as the one FrontCallHost for as long as it lives; the destructor takes it
    // out again by installing null. The test class holds it from initTestCase() to its own end, so
    // it is present while any test plays records.
    PairHost() { FrontCallHost::install(this); }
    ~PairHost() override { FrontCallHost::install(nullptr); }
    void registerQAEventPair(QObject *receiver, QEvent *event) override
    {
        // The cast gives null when the application is some other QCoreApplication, and the pair is
        // then not registered. main() creates a QtSingleApplication, so here each pair gets
        // through.
        if (auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance()))
            app->addQAEventPair(receiver, event);
    }
};

// A dialog with three actions, a top menu, a folder of two pages, a splitter
// of two groups, a table of three columns, a screen array shown as a table
// and one laid out as fields.
const QByteArray tree =
    "om 1 {{an 0 UserInterface 0 {{name \"qi\"}{runtimeStatus \"interactive\"}{focus \"3\"}} "
    "{{Window 1 {{name \"w\"}} {{Dialog 9 {{active \"1\"}} {"
    "{Action 10 {{name \"tick\"}{active \"1\"}} {}}{Action 11 {{name \"tock\"}{active \"1\"}} {}}"
    "{Action 12 {{name \"open\"}{active \"1\"}} {}}}}"
    "{TopMenu 80 {} {{TopMenuGroup 81 {{text \"File\"}} {{TopMenuCommand 82 {{name \"open\"}"
    "{text \"&Open\"}} {}}}}}}"
    "{Form 2 {{name \"f\"}} {{VBox 30 {} {"
    "{Grid 31 {} {{FormField 3 {{name \"f.a\"}{colName \"a\"}{active \"1\"}"
    "{dialogType \"Input\"}} {{Edit 4 {{width \"10\"}{gridWidth \"10\"}} {}}}}}}"
    "{Folder 40 {} {{Page 41 {{text \"one\"}} {{Grid 42 {} {{Label 43 {{text \"L\"}} {}}}}}}"
    "{Page 44 {{text \"two\"}} {{Grid 45 {} {{Label 46 {{text \"M\"}} {}}}}}}}}"
    "{HBox 60 {{splitter \"1\"}} {{Group 61 {{text \"g1\"}} {{Grid 62 {} {{Label 63 "
    "{{text \"a\"}} {}}}}}}{Group 64 {{text \"g2\"}} {{Grid 65 {} {{Label 66 {{text \"b\"}} "
    "{}}}}}}}}"
    "{Grid 50 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"40\"}"
    "{gridHeight \"5\"}{size \"3\"}{offset \"0\"}{bufferSize \"3\"}{pageSize \"3\"}"
    "{currentRow \"0\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"DisplayArray\"}} {"
    "{TableColumn 21 {{colName \"a\"}{text \"Name\"}} {{Edit 22 {{width \"10\"}} {}}"
    "{ValueList 23 {} {{Value 24 {{value \"a0\"}} {}}{Value 25 {{value \"a1\"}} {}}"
    "{Value 26 {{value \"a2\"}} {}}}}}}"
    "{TableColumn 27 {{colName \"b\"}{text \"Town\"}} {{Edit 28 {{width \"10\"}} {}}"
    "{ValueList 29 {} {{Value 32 {{value \"b0\"}} {}}{Value 33 {{value \"b1\"}} {}}"
    "{Value 34 {{value \"b2\"}} {}}}}}}"
    "{TableColumn 35 {{colName \"c\"}{text \"Zip\"}} {{Edit 36 {{width \"6\"}} {}}"
    "{ValueList 37 {} {{Value 38 {{value \"c0\"}} {}}{Value 39 {{value \"c1\"}} {}}"
    "{Value 47 {{value \"c2\"}} {}}}}}}}}}}"
    "{Grid 70 {} {{Matrix 90 {{colName \"m\"}{active \"1\"}{posX \"0\"}{posY \"0\"}"
    "{pageSize \"2\"}{size \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}"
    "{dialogType \"DisplayArray\"}} {{Edit 91 {{posX \"0\"}{posY \"0\"}{width \"8\"}} {}}"
    "{ValueList 92 {} {{Value 93 {{value \"m0\"}} {}}{Value 94 {{value \"m1\"}} {}}}}}}"
    "{Matrix 95 {{colName \"n\"}{active \"1\"}{posX \"10\"}{posY \"0\"}{stepY \"2\"}"
    "{pageSize \"2\"}{size \"2\"}{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}"
    "{dialogType \"DisplayArray\"}} {{Edit 96 {{posX \"10\"}{posY \"0\"}{width \"8\"}} {}}"
    "{ValueList 97 {} {{Value 98 {{value \"n0\"}} {}}{Value 99 {{value \"n1\"}} {}}}}}}}}"
    "}}}}}}}}}\n";

// A -4 status carries its (here empty) error message.
QByteArray failedReply()
{
    // Replies are compared byte for byte, so the blanks after the braces and the two-part layout
    // belong to the expected value. Tidying them would fail each row that uses it.
    return "{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"\"} } }";
}

// A start menu of one group with one command, placed by the window's style.
QByteArray startMenuTree(const QByteArray &position)
{
    // The position is pasted between two literals without escaping, so it must not contain a quote
    // or brace. startMenuGroupPopsUp() relies on the ids: 101 for the group, 102 for its command,
    // 1 for the window and 4 for the label whose appearance shows that the form is built.
    return "om 1 {{an 0 UserInterface 0 {{name \"sm\"}{runtimeStatus \"interactive\"}} {"
           "{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
           "{{name \"startMenuPosition\"}{value \"" +
           position +
           "\"}} {}}}}}}"
           "{StartMenu 100 {{text \"Programs\"}} {{StartMenuGroup 101 {{name \"g\"}"
           "{text \"File\"}} {{StartMenuCommand 102 {{name \"c\"}{text \"Open\"}"
           "{exec \"open\"}} {}}}}}}"
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {{Label 4 "
           "{{text \"L\"}} {}}}}}}}}}}}\n";
}

// Both halves are needed: nothing may be playing and nothing may be waiting. Tests use it to prove
// that a rejected call left no record, and cleanup() uses it to keep one test's records out of the
// next.
bool playerIdle()
{
    return !QAEventPlayer::instance()->isPlaying() && QAEventPlayer::instance()->queue().isEmpty();
}

// The fields of a record beyond its kind, delay and text.
QString details(const QAEvent *event)
{
    // Each case casts by the type tag alone, so a tag must match the class of its record. The
    // strings have to agree letter for letter with the "details" column of queuedRecords_data(); a
    // changed format needs both places changed.
    switch (event->type) {
    case QAEvent::KeyOrMouse: {
        const auto *key = static_cast<const QAKeyOrMouseEvent *>(event);
        return QStringLiteral("row:%1 col:%2 step:%3")
            .arg(key->row)
            .arg(key->column)
            .arg(key->stepDelay);
    }
    case QAEvent::ActivateContextMenuItem: {
        const auto *item = static_cast<const QAActivateContextMenuItem *>(event);
        // A null companion stays null through the static_cast. It then prints as an empty key with
        // step -1, so a missing companion shows up as a failed comparison and not as a crash.
        const auto *then = static_cast<const QAKeyOrMouseEvent *>(item->companion);
        // The four-string arg() fills %1 to %4 in one pass, so a percent sign in an item's text is
        // not taken for a place marker; the second arg() fills the remaining %5. One text "Open"
        // gives "items:Open|| then:Return step:0".
        return QStringLiteral("items:%1|%2|%3 then:%4 step:%5")
            .arg(item->itemText1, item->itemText2, item->itemText3, then ? then->text : QString())
            .arg(then ? then->stepDelay : -1);
    }
    case QAEvent::PopupGroup:
        return QStringLiteral("node:%1").arg(static_cast<const QAPopupGroupEvent *>(event)->nodeId);
    case QAEvent::ResizeSplitter: {
        const auto *splitter = static_cast<const QAResizeSplitterEvent *>(event);
        return QStringLiteral("position:%1 handle:%2")
            .arg(splitter->position)
            .arg(splitter->handleIndex);
    }
    case QAEvent::DragDrop: {
        const auto *drag = static_cast<const QADragDropEvent *>(event);
        // "same" compares the two table pointers: 1 means that the drag starts and ends in one
        // table.
        return QStringLiteral("from:%1,%2 to:%3,%4 same:%5")
            .arg(drag->dragRow)
            .arg(drag->dragColumn)
            .arg(drag->dropRow)
            .arg(drag->dropColumn)
            .arg(drag->dragTable() == drag->dropTable() ? 1 : 0);
    }
    case QAEvent::DragResizeColumn: {
        const auto *drag = static_cast<const QADragResizeColumnEvent *>(event);
        return QStringLiteral("column:%1,%2 width:%3")
            .arg(drag->dragColumn)
            .arg(drag->dropColumn)
            .arg(drag->newWidth);
    }
    case QAEvent::DragMoveColumn: {
        const auto *drag = static_cast<const QADragMoveColumnEvent *>(event);
        return QStringLiteral("column:%1,%2 position:%3")
            .arg(drag->dragColumn)
            .arg(drag->dropColumn)
            .arg(drag->targetPosition);
    }
    case QAEvent::SelectItemViewRow: {
        const auto *row = static_cast<const QASelectItemViewRow *>(event);
        // The view is told by its object name, which lets the expected text use %T. A record
        // without a view prints an empty name.
        return QStringLiteral("title:%1 row:%2 view:%3")
            .arg(row->columnTitle, row->rowText,
                 row->itemView ? row->itemView->objectName() : QString());
    }
    case QAEvent::TabWidget:
        return QStringLiteral("index:%1")
            .arg(static_cast<const QATabWidgetEvent *>(event)->tabIndex);
    default:
        // Kinds without further fields, such as PlayerVM, give an empty string, which equals the
        // null QString in their rows.
        return QString();
    }
}

} // namespace

// Each test function, and each row of a _data function, starts its own application with startApp()
// and talks to it with qa() calls. The event player is a single instance shared by all of them, so
// init() and cleanup() have to bring it back to a known state each time.
class TestQAInteract : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around every single data row. A
    // slot ending in _data supplies the rows for the slot of the same name without the suffix.
    void initTestCase();
    void init();
    void cleanup();

    void wrongCounts_data();
    void wrongCounts();
    void queuedRecords_data();
    void queuedRecords();
    void refusedCalls_data();
    void refusedCalls();
    void refusedViewQueuesNothing();

    void runtimeEventReachesTheRuntime();
    void menuGroupAndEntryRunTheAction();
    void startMenuGroupPopsUp_data();
    void startMenuGroupPopsUp();
    void splitterAndTabPageMove();
    void rowSearchedOnScreen_data();
    void rowSearchedOnScreen();
    void delaysAndSwitches();

    void idleTimerFiresOnce();
    void repeatingTimerUntilKilled();
    void restartedQueuedCallKeepsItsAction();
    void timerRefusals_data();
    void timerRefusals();
    void unknownTimerIsAQAError();

private:
    // Returns null when the front end, the widgets or the first page-size message don't come in
    // time, so callers check it with QVERIFY. The object stays owned by m_app and is gone after
    // cleanup().
    QAApp *startApp(const QString &procId);
    // %T table, %M matrix, %F folder, %S splitter: their widgets' names.
    QString named(QString text) const;
    QList<Param> named(QList<Param> params) const;
    // Valid only while m_app and its front end exist. The cast is unchecked and relies on the "qa"
    // module being a QA.
    QA *module() const { return static_cast<QA *>(m_app->fe->qaModule()); }

    // Members are destroyed in reverse order, so the application goes first and the host last.
    // cleanup() resets them in the same sense: application, listener, host.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<PairHost> m_pairs;
    std::unique_ptr<QAApp> m_app;
};

// Runs once for the whole program. The PairHost is not renewed per test, unlike the host, the
// listener and the application.
void TestQAInteract::initTestCase()
{
    CFEAui::install();
    m_pairs = std::make_unique<PairHost>();
}

void TestQAInteract::init()
{
    m_host = std::make_unique<RecordingHost>();
    m_listener = std::make_unique<Listener>();
    // Port 0 lets the system choose a free port, so test programs can run side by side. The number
    // is known only after listen() has succeeded, which is why the host gets it afterwards.
    QVERIFY(m_listener->listen(QHostAddress::LocalHost, 0));
    m_host->port = m_listener->serverPort();
    // The player outlives the tests, and several of them compare its whole error text, so each
    // starts from an empty one.
    QAEventPlayer::instance()->clearErrors();
}

void TestQAInteract::cleanup()
{
    // cleanup() also runs after a test that stopped early, when there may be no application or no
    // View. The View's records go first: a 600000 ms hold record left in the queue would outlast
    // the wait for playerIdle() below, which gives up after 5 seconds by default.
    if (m_app && m_app->view())
        QAEventPlayer::instance()->removeView(m_app->view());
    QAEventPlayer::instance()->closeErrorBox();
    m_app.reset();
    m_listener.reset();
    // The front end may take some turns of the event loop to disappear after the application is
    // reset; QTRY keeps the loop running meanwhile. Going on earlier would let the next test meet
    // the old front end.
    QTRY_VERIFY_WITH_TIMEOUT(CFEAui::frontEnds().isEmpty(), 10000);
    QTRY_VERIFY(playerIdle());
    // Cleared after the player has become idle, since a record still playing could add an error
    // until then.
    QAEventPlayer::instance()->clearErrors();
    m_host.reset();
}

// Brings an application to the point where calls can be made and their effects told apart: widgets
// visible, table strategies in place, start-up messages taken off. procId names the application of
// one test.
QAApp *TestQAInteract::startApp(const QString &procId)
{
    // 99 is the id of the last node written in the tree, as 4 is in the start menu's tree.
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), procId, tree, 99);
    if (!m_app->fe)
        return nullptr;
    View *view = m_app->view();
    const auto built = [view] {
        // One node of each kind the tests touch: the field, the folder, the splitter, the table
        // and the matrix. The loop also proves that nodes 20 and 90 exist before they are cast
        // below.
        for (int id : {3, 40, 60, 20, 90}) {
            const NodePointer node = view->nodeById(id);
            if (!node || !node->widget() || !node->widget()->isVisible())
                return false;
        }
        auto *matrix = static_cast<NMatrix *>(view->nodeById(90).get());
        auto *table = static_cast<NTable *>(view->nodeById(20).get());
        // named() reads strategy()->widget() for both without a check of its own, so a start that
        // returned before these are set would make it follow a null pointer.
        return matrix->strategy() && matrix->strategy()->widget() && table->strategy() &&
               table->strategy()->widget();
    };
    if (!waitUntil(built, 5000))
        return nullptr;
    // The page sizes the tables tell the runtime come before any answer; one
    // still to come would be taken for a call's reply.
    if (!waitUntil(
            [this] {
                // Looks for a message that names node 20 and carries a pageSize, searching all
                // messages received so far each time it is polled.
                for (const auto &message : m_app->peer->received())
                    if (message.data.contains("{idRef \"20\"}") &&
                        message.data.contains("pageSize"))
                        return true;
                return false;
            },
            5000))
        return nullptr;
    // The result is dropped on purpose: it takes the start-up events away. Tests such as
    // runtimeEventReachesTheRuntime() compare everything that arrives afterwards with one exact
    // string.
    m_app->events();
    return m_app.get();
}

// Data rows are made before any application runs, when the widgets' names aren't known yet; the
// rows therefore hold place markers that are filled in here. They are replaced wherever they
// occur, so "(1->%T)" works as well as a bare "%T", and text without a marker comes back
// unchanged. Needs a finished startApp().
QString TestQAInteract::named(QString text) const
{
    View *view = m_app->view();
    auto *table = static_cast<NTable *>(view->nodeById(20).get());
    auto *matrix = static_cast<NMatrix *>(view->nodeById(90).get());
    QWidget *folder = view->nodeById(40)->widget();
    // The folder's widget may be the tab widget itself or only contain it, so both are tried. If
    // neither holds, the name becomes "?", and the test fails on its reply and not on a null
    // pointer.
    auto *tabs = qobject_cast<QTabWidget *>(folder);
    if (!tabs)
        tabs = folder->findChild<QTabWidget *>();
    text.replace(QLatin1String("%T"), table->strategy()->widget()->objectName());
    text.replace(QLatin1String("%M"), matrix->strategy()->widget()->objectName());
    text.replace(QLatin1String("%F"), tabs ? tabs->objectName() : QStringLiteral("?"));
    text.replace(QLatin1String("%S"), view->nodeById(60)->widget()->objectName());
    return text;
}

QList<Param> TestQAInteract::named(QList<Param> params) const
{
    // The list was passed by value, so the caller's row data keeps its markers.
    for (Param &param : params)
        param.value = named(param.value);
    return params;
}

void TestQAInteract::wrongCounts_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("count");
    // The counts lie next to the accepted ones: feedvmevent takes two parameters, so 0, 1 and 3
    // are wrong; choosecontextmenuitem takes one to three, so 0 and 4 are. seteventdelay has only
    // 0 here because it accepts extra parameters, as delaysAndSwitches() shows.
    const QList<std::pair<QByteArray, QList<int>>> wrong = {
        {"feedvmevent", {0, 1, 3}},      {"clickonspinwidget", {1, 3}},
        {"resizetablecolumn", {3, 5}},   {"movetablecolumn", {3, 5}},
        {"clicktablecell", {4, 6}},      {"dragtablecell", {7, 9}},
        {"clickmatrixcell", {2, 4}},     {"selecttablerow", {2, 4}},
        {"selecttabwidgetpage", {1, 3}}, {"choosecontextmenuitem", {0, 4}},
        {"popupgroup", {0, 2}},          {"movesplitter", {2, 4}},
        {"movetoolbar", {1, 3}},         {"movedockwidget", {1, 3}},
        {"seteventdelay", {0}},          {"setdragreleasedelay", {0, 2}},
        {"setnativeevents", {0, 2}},     {"timer", {0, 1}},
    };
    // One row for each pair, named for example "timer with 0", so a failure tells the function and
    // the count.
    for (const auto &[function, counts] : wrong)
        for (int count : counts)
            QTest::addRow("%s with %d", function.constData(), count) << function << count;
}

void TestQAInteract::wrongCounts()
{
    QFETCH(QByteArray, function);
    QFETCH(int, count);
    QAApp *app = startApp(QStringLiteral("counts"));
    QVERIFY(app);
    // The error text's length is compared before and after the call, so the test holds even if the
    // start itself had collected something.
    const int before = int(module()->collectedErrors().size());
    QList<Param> params;
    // All parameters are the string "1". The count alone has to bring the refusal, and the reply
    // is -3 whatever the values would have meant.
    for (int k = 0; k < count; ++k)
        params.append(str(QStringLiteral("1")));
    QCOMPARE(app->qa(function, params), statusReply(-3));
    // Nothing was queued, moved or raised.
    QVERIFY(playerIdle());
    QCOMPARE(int(module()->collectedErrors().size()), before);
}

// An eventDelay of -2 means that the test makes no seteventdelay call, while -1 is really sent and
// brings the default back; both end in a delay of 1000. Texts and details may hold the markers of
// named().
void TestQAInteract::queuedRecords_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<int>("eventDelay"); // -2: as the module starts
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");

    const QByteArray ok = statusReply(0);
    // The event delay is set to 700 but the record has 250: this function takes its delay from its
    // own second parameter.
    QTest::newRow("feedvmevent: its own delay")
        << QByteArray("feedvmevent")
        << QList<Param>{str("{ActionEvent 0{{idRef \"10\"}}}"), num(250)} << 700 << ok
        << int(QAEvent::PlayerVM) << 250 << QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}")
        << QString();
    // Column ids become positions in the table: 21, 27 and 35 are the first, second and third
    // TableColumn, so 27 is recorded as column 1. The start and end columns are the same one. The
    // reply's value is 0, where movetablecolumn and movesplitter answer 1.
    QTest::newRow("resizetablecolumn: 1000 at start")
        << QByteArray("resizetablecolumn") << QList<Param>{str("t"), num(20), num(27), num(150)}
        << -2 << intReply(0, 0) << int(QAEvent::DragResizeColumn) << 1000
        << QStringLiteral("(1->%T)") << QStringLiteral("column:1,1 width:150");
    QTest::newRow("movetablecolumn: the set delay")
        << QByteArray("movetablecolumn") << QList<Param>{str("t"), num(20), num(35), num(0)} << 700
        << intReply(1, 0) << int(QAEvent::DragMoveColumn) << 700 << QStringLiteral("(1->%T)")
        << QStringLiteral("column:2,2 position:0");
    // The step delay is separate from the record's delay: here 600 gives a step of 500, while the
    // matrix click below gives 300 for 300. The two rows cover both outcomes.
    QTest::newRow("clicktablecell")
        << QByteArray("clicktablecell")
        << QList<Param>{str("t"), num(20), num(35), num(2), str("Left")} << 600 << ok
        << int(QAEvent::KeyOrMouse) << 600 << QStringLiteral("(Left->%T)")
        << QStringLiteral("row:2 col:2 step:500");
    // The parameters are two groups of table name, table id, column id and row. Row 1 of column 21
    // becomes "1,0" and row 2 of column 27 becomes "2,1", row first. Both groups name table 20,
    // hence same:1.
    QTest::newRow("dragtablecell")
        << QByteArray("dragtablecell")
        << QList<Param>{str("t"), num(20), num(21), num(1), str("t"), num(20), num(27), num(2)}
        << -1 << ok << int(QAEvent::DragDrop) << 1000 << QStringLiteral("(1->%T)")
        << QStringLiteral("from:1,0 to:2,1 same:1");
    // The call names no column, which the record shows as -1.
    QTest::newRow("clickmatrixcell")
        << QByteArray("clickmatrixcell") << QList<Param>{num(90), num(1), str("Double-1")} << 300
        << ok << int(QAEvent::KeyOrMouse) << 300 << QStringLiteral("(Double-1->%M)")
        << QStringLiteral("row:1 col:-1 step:300");
    // The title and the row's text are stored as given. The row is searched when the record plays,
    // so this reply doesn't tell whether the row exists; rowSearchedOnScreen() covers that part.
    QTest::newRow("selecttablerow")
        << QByteArray("selecttablerow") << QList<Param>{str("%T"), str("Town"), str("b2")} << -2
        << ok << int(QAEvent::SelectItemViewRow) << 1000 << QString()
        << QStringLiteral("title:Town row:b2 view:%T");
    QTest::newRow("selecttabwidgetpage: the last page")
        << QByteArray("selecttabwidgetpage") << QList<Param>{str("%F"), num(1)} << -2 << ok
        << int(QAEvent::TabWidget) << 1000 << QString() << QStringLiteral("index:1");
    // The texts that aren't given stay empty in the record. The companion is a Return key, with a
    // step of 0 whatever the event delay is.
    QTest::newRow("choosecontextmenuitem: one text, then Return")
        << QByteArray("choosecontextmenuitem") << QList<Param>{str("Open")} << 800 << ok
        << int(QAEvent::ActivateContextMenuItem) << 800 << QString()
        << QStringLiteral("items:Open|| then:Return step:0");
    QTest::newRow("choosecontextmenuitem: three texts")
        << QByteArray("choosecontextmenuitem") << QList<Param>{str("a"), str("b"), str("c")} << -2
        << ok << int(QAEvent::ActivateContextMenuItem) << 1000 << QString()
        << QStringLiteral("items:a|b|c then:Return step:0");
    QTest::newRow("popupgroup") << QByteArray("popupgroup") << QList<Param>{num(81)} << -2 << ok
                                << int(QAEvent::PopupGroup) << 1000 << QString()
                                << QStringLiteral("node:81");
    // A string takes the place of a numeric id here and is recorded as node -300, a number no node
    // of the tree has.
    QTest::newRow("popupgroup: the MDI window menu")
        << QByteArray("popupgroup") << QList<Param>{str("mdi_windowmenu")} << -2 << ok
        << int(QAEvent::PopupGroup) << 1000 << QString() << QStringLiteral("node:-300");
    // QSplitter's handle 0 lies at the outer edge and is never shown; the handle between the first
    // two children is 1. So the call's 0 must be recorded as 1.
    QTest::newRow("movesplitter: handle number plus one")
        << QByteArray("movesplitter") << QList<Param>{str("%S"), num(0), num(120)} << 900
        << intReply(1, 0) << int(QAEvent::ResizeSplitter) << 900 << QString()
        << QStringLiteral("position:120 handle:1");
}

void TestQAInteract::queuedRecords()
{
    QFETCH(QByteArray, function);
    QFETCH(QList<Param>, params);
    QFETCH(int, eventDelay);
    QAApp *app = startApp(QStringLiteral("records"));
    QVERIFY(app);
    // Sent before the hold record is queued and before the tested call, since a record takes its
    // delay when it is made: later changes of the delay don't reach it.
    if (eventDelay != -2)
        QCOMPARE(app->qa("seteventdelay", {num(eventDelay)}), statusReply(0));
    // A record far in the future holds the queue, so the call's record
    // waits behind it to be read.
    QAEventPlayer *player = QAEventPlayer::instance();
    // Checked because the rest counts on the hold record sitting at index 0. Without it the call's
    // record would be first and could be played before it is read.
    QVERIFY(player->addEvent(new QAPlayerVMEvent(app->view(), 600000, QStringLiteral("hold"))));
    QTEST(app->qa(function, named(params)), "reply");
    // at(1) requires the index to exist, so the size is verified first; the exact size is compared
    // at the end.
    QVERIFY(player->queue().size() >= 2);
    const QAEvent *record = player->queue().at(1);
    QCOMPARE(record->view, app->view());
    QTEST(record->type, "type");
    QTEST(record->delay, "delay");
    QFETCH(QString, text);
    // The expected text passes through named() too, turning "(1->%T)" into the name the table's
    // widget has in this run.
    QCOMPARE(record->text, named(text));
    QFETCH(QString, details);
    // QFETCH has just declared a local variable called details, which hides the function. The
    // leading :: reaches the function, as names of the unnamed namespace are visible from the
    // global one.
    QCOMPARE(::details(record), named(details));
    // Choosing from a context menu queues two records, the choice and one more after it, so with
    // the hold record there are 3. The other calls add one, which makes 2.
    const qsizetype expected = record->type == QAEvent::ActivateContextMenuItem ? 3 : 2;
    QCOMPARE(player->queue().size(), expected);
}

// Refusals come in three shapes: the -4 status, an integer 0, and an error reply with a message.
// The last column is what the module collects for itself; it stays empty except where a row gives
// a text.
void TestQAInteract::refusedCalls_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("qaError");

    const QByteArray failed = failedReply();
    // The folder has two pages, so 0 and 1 are valid and 2 is the first index past the end. The
    // next row tests the other edge with -1.
    QTest::newRow("tab index equal to the page count")
        << QByteArray("selecttabwidgetpage") << QList<Param>{str("%F"), num(2)} << failed
        << QString();
    QTest::newRow("tab index below 0") << QByteArray("selecttabwidgetpage")
                                       << QList<Param>{str("%F"), num(-1)} << failed << QString();
    QTest::newRow("tab widget named by a table")
        << QByteArray("selecttabwidgetpage") << QList<Param>{str("%T"), num(0)} << failed
        << QString();
    QTest::newRow("row of a tab widget")
        << QByteArray("selecttablerow") << QList<Param>{str("%F"), str("Town"), str("b2")} << failed
        << QString();
    QTest::newRow("row of no widget")
        << QByteArray("selecttablerow") << QList<Param>{str("nowhere"), str("Town"), str("b2")}
        << failed << QString();
    // movesplitter reports a refusal by the value 0 instead of its usual 1. The same reply from
    // resizetablecolumn means success, so the value can't be read without knowing the function.
    QTest::newRow("splitter that is a table")
        << QByteArray("movesplitter") << QList<Param>{str("%T"), num(0), num(10)} << intReply(0, 0)
        << QString();
    // Node 4 exists but is an Edit, so the refusal comes from the node's kind and not from an
    // unknown id.
    QTest::newRow("no such table") << QByteArray("clicktablecell")
                                   << QList<Param>{str("t"), num(4), num(21), num(0), str("Left")}
                                   << errorReply("tabId is not a Table") << QString();
    QTest::newRow("another tabName")
        << QByteArray("resizetablecolumn") << QList<Param>{str("u"), num(20), num(21), num(10)}
        << errorReply("not the right tabName") << QString();
    // The id given as a column is that of the table itself: an existing node of the wrong kind.
    QTest::newRow("column id of the table")
        << QByteArray("movetablecolumn") << QList<Param>{str("t"), num(20), num(20), num(1)}
        << errorReply("columnId no TableColumn") << QString();
    // The target table is looked up before the source column.
    QTest::newRow("drag: target table before source column")
        << QByteArray("dragtablecell")
        << QList<Param>{str("t"), num(20), num(999), num(0), str("u"), num(20), num(21), num(1)}
        << errorReply("not the right tabName") << QString();
    // Node 24 is a Value inside the table's first column. Lying within the right table is not
    // enough; the node must be a TableColumn.
    QTest::newRow("drag: target column")
        << QByteArray("dragtablecell")
        << QList<Param>{str("t"), num(20), num(21), num(0), str("t"), num(20), num(24), num(1)}
        << errorReply("columnId no TableColumn") << QString();
    QTest::newRow("matrix id of a table")
        << QByteArray("clickmatrixcell") << QList<Param>{num(20), num(0), str("Left")}
        << errorReply("columnId is no Matrix") << QString();
    // The matrix exists but has no table widget to click. The reply and the collected error have
    // slightly different wording, and both are compared exactly.
    QTest::newRow("matrix laid out as fields")
        << QByteArray("clickmatrixcell") << QList<Param>{num(95), num(0), str("Left")}
        << errorReply("matrix has no Table") << QStringLiteral("matrix has no TableWidget");
}

void TestQAInteract::refusedCalls()
{
    QFETCH(QByteArray, function);
    QFETCH(QList<Param>, params);
    QFETCH(QString, qaError);
    QAApp *app = startApp(QStringLiteral("refused"));
    QVERIFY(app);
    QTEST(app->qa(function, named(params)), "reply");
    // Read straight after the reply, so a rejected call may not leave even a record that waits for
    // its delay.
    QVERIFY(QAEventPlayer::instance()->queue().isEmpty());
    QCOMPARE(module()->collectedErrors(), qaError);
}

void TestQAInteract::refusedViewQueuesNothing()
{
    QAApp *app = startApp(QStringLiteral("errored"));
    QVERIFY(app);
    // A View with a QA error takes no records; the calls still succeed.
    QAEventPlayer::instance()->markQAError(app->view());
    // The replies are the ones accepted calls get in queuedRecords_data(). A caller can't tell
    // from them that the record was turned away; only the empty queue shows it.
    QCOMPARE(app->qa("feedvmevent", {str("x"), num(0)}), statusReply(0));
    QCOMPARE(app->qa("popupgroup", {num(81)}), statusReply(0));
    QCOMPARE(app->qa("selecttabwidgetpage", named(QList<Param>{str("%F"), num(0)})),
             statusReply(0));
    QCOMPARE(app->qa("movesplitter", named(QList<Param>{str("%S"), num(0), num(5)})),
             intReply(1, 0));
    QCOMPARE(app->qa("resizetablecolumn", {str("t"), num(20), num(21), num(80)}), intReply(0, 0));
    QVERIFY(QAEventPlayer::instance()->queue().isEmpty());
}

void TestQAInteract::runtimeEventReachesTheRuntime()
{
    QAApp *app = startApp(QStringLiteral("feeding"));
    QVERIFY(app);
    QCOMPARE(app->qa("feedvmevent", {str("{ActionEvent 0{{idRef \"11\"}}}"), num(0)}),
             statusReply(0));
    QString all;
    // The comma expression fetches the new events and then tests the sum, again on every poll. The
    // text must be accumulated, because events() hands over only what has come since the last
    // call.
    QTRY_VERIFY2((all += app->events(), all.contains(QLatin1String("ActionEvent"))),
                 qPrintable(all));
    // The text goes to the runtime as it was given.
    QCOMPARE(all, QStringLiteral("{ActionEvent 0{{idRef \"11\"}}}"));
    QTRY_VERIFY(playerIdle());
}

void TestQAInteract::menuGroupAndEntryRunTheAction()
{
    QAApp *app = startApp(QStringLiteral("menus"));
    QVERIFY(app);
    QCOMPARE(app->qa("seteventdelay", {num(0)}), statusReply(0));
    QCOMPARE(app->qa("popupgroup", {num(81)}), statusReply(0));
    // The popup has to be open before the next call, since the entry is chosen in the menu that is
    // up at that moment.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // The entry's text in the tree is "&Open": the call gives it without the mnemonic mark.
    QCOMPARE(app->qa("choosecontextmenuitem", {str("Open")}), statusReply(0));
    QString all;
    QTRY_VERIFY2((all += app->events(), all.contains(QLatin1String("ActionEvent"))),
                 qPrintable(all + QAEventPlayer::instance()->errorText()));
    // The menu command and action 12 are both named "open", and the runtime hears of the action's
    // id, not of the command's 82.
    QVERIFY2(all.contains(QLatin1String("{ActionEvent 0{{idRef \"12\"}}}")), qPrintable(all));
    QTRY_VERIFY(playerIdle());
    QVERIFY2(QAEventPlayer::instance()->errors().isEmpty(),
             qPrintable(QAEventPlayer::instance()->errorText()));
}

void TestQAInteract::startMenuGroupPopsUp_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QByteArray>("error"); // empty: the group's menu pops up

    QTest::newRow("in the menu bar") << QByteArray("menu") << QByteArray();
    // A tree holds items, no menu to pop up.
    QTest::newRow("as a tree") << QByteArray("tree")
                               << QByteArray(
                                      "Can't exec popup for id:101,classname:StartMenuGroup");
    QTest::newRow("as a pop-up tree")
        << QByteArray("poptree")
        << QByteArray("Can't exec popup for id:101,classname:StartMenuGroup");
}

void TestQAInteract::startMenuGroupPopsUp()
{
    QFETCH(QByteArray, position);
    QFETCH(QByteArray, error);
    // Does not use startApp(), which waits for the tables and fields of the other tree. This tree
    // has none, so waiting for the label is enough.
    m_app = std::make_unique<QAApp>(m_listener->serverPort(), QStringLiteral("startgroup"),
                                    startMenuTree(position), 4);
    QAApp *app = m_app.get();
    QVERIFY(app->fe);
    QTRY_VERIFY(app->view()->nodeById(4) && app->view()->nodeById(4)->widget() &&
                app->view()->nodeById(4)->widget()->isVisible());
    // Away from the screen's edge, which the menu would keep its distance to.
    // The window the user sees, not the UserInterface's own, never shown.
    QWidget *window = app->view()->nodeById(1)->widget();
    QVERIFY(window && window->isVisible());
    window->window()->move(120, 90);
    // A window system may carry out a move later, and the menu's place is compared with the
    // window's below, so the test waits until the position is real.
    QTRY_COMPARE(window->window()->pos(), QPoint(120, 90));
    QCOMPARE(app->qa("seteventdelay", {num(0)}), statusReply(0));
    QCOMPARE(app->qa("popupgroup", {num(101)}), statusReply(0));
    QAEventPlayer *player = QAEventPlayer::instance();
    // The call itself has succeeded even for the tree styles. The failure arises when the record
    // plays, so it is found only after the player is idle, by asking geterrors.
    if (!error.isEmpty()) {
        QTRY_VERIFY(playerIdle());
        QCOMPARE(app->qa("geterrors"), qaReply({qaString(1, error)}));
        QVERIFY(!QApplication::activePopupWidget());
        return;
    }
    // The group's own menu, at the top left of the current window, and the
    // entry chosen in it reaches the runtime.
    QTRY_VERIFY2(qobject_cast<QMenu *>(QApplication::activePopupWidget()),
                 qPrintable(player->errorText()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // The tree's text is "File"; the ampersand in the title is the mnemonic added on the way to
    // the menu.
    QCOMPARE(menu->title(), QStringLiteral("&File"));
    QCOMPARE(menu->geometry().topLeft(), window->mapToGlobal(QPoint(0, 0)));
    // The menu's window carries the procId of its application as a property, which ties a popup to
    // the View it belongs to.
    QCOMPARE(menu->window()->property("qaProcIdContext").toString(), app->view()->procId());
    QCOMPARE(app->qa("choosecontextmenuitem", {str("Open")}), statusReply(0));
    QString all;
    QTRY_VERIFY2((all += app->events(), all.contains(QLatin1String("ActionEvent"))),
                 qPrintable(all + player->errorText()));
    // Here the event carries the id of the StartMenuCommand itself. Compare
    // menuGroupAndEntryRunTheAction(), where a dialog action of the same name exists and its id is
    // sent.
    QCOMPARE(all, QStringLiteral("{ActionEvent 0{{idRef \"102\"}}}"));
    QTRY_VERIFY(playerIdle());
    QVERIFY2(player->errors().isEmpty(), qPrintable(player->errorText()));
}

void TestQAInteract::splitterAndTabPageMove()
{
    QAApp *app = startApp(QStringLiteral("moving"));
    QVERIFY(app);
    QCOMPARE(app->qa("seteventdelay", {num(0)}), statusReply(0));
    auto *splitter = qobject_cast<WSplitter *>(app->view()->nodeById(60)->widget());
    QVERIFY(splitter);
    const QList<int> before = splitter->sizes();
    // The target is 20 pixels right of the present size, so the outcome doesn't depend on how wide
    // the fonts and style make the groups.
    QCOMPARE(
        app->qa("movesplitter", named(QList<Param>{str("%S"), num(0), num(before.at(0) + 20)})),
        intReply(1, 0));
    // Only growth is asked for, not the exact 20 pixels: a QSplitter may adjust a requested
    // position to its children's size limits.
    QTRY_VERIFY(splitter->sizes().at(0) > before.at(0));

    QWidget *folder = app->view()->nodeById(40)->widget();
    auto *tabs = qobject_cast<QTabWidget *>(folder);
    if (!tabs)
        tabs = folder->findChild<QTabWidget *>();
    QVERIFY(tabs);
    // Makes sure that the later index 1 is the result of the call and not the state the folder
    // started in.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(app->qa("selecttabwidgetpage", named(QList<Param>{str("%F"), num(1)})),
             statusReply(0));
    QTRY_COMPARE(tabs->currentIndex(), 1);
    QTRY_VERIFY(playerIdle());
    QVERIFY2(QAEventPlayer::instance()->errors().isEmpty(),
             qPrintable(QAEventPlayer::instance()->errorText()));
}

void TestQAInteract::rowSearchedOnScreen_data()
{
    QTest::addColumn<bool>("squeezed");
    QTest::addColumn<QString>("error");
    QTest::newRow("its first row fits") << false << QString();
    // A table that fits no row shows none to be found in.
    QTest::newRow("no row fits") << true << QStringLiteral("did not find row with 'b0'");
}

void TestQAInteract::rowSearchedOnScreen()
{
    QFETCH(bool, squeezed);
    QFETCH(QString, error);
    QAApp *app = startApp(QStringLiteral("onscreen"));
    QVERIFY(app);
    QCOMPARE(app->qa("seteventdelay", {num(0)}), statusReply(0));
    TablePrivate *strategy = static_cast<NTable *>(app->view()->nodeById(20).get())->strategy();
    auto *view = qobject_cast<QAbstractItemView *>(strategy->widget());
    QVERIFY(view);
    if (squeezed) {
        const int header = qobject_cast<QTableView *>(view)->horizontalHeader()->height();
        // Leaves room for the header, the frame and half a row. With a header of 20, a frame of 1
        // and rows of 18, the height is 20 + 2 + 9 = 31, so 9 pixels remain for the rows: more
        // than nothing, yet no whole row.
        view->setFixedHeight(header + 2 * view->frameWidth() + strategy->rowHeight() / 2);
        // Resizing takes effect through the event loop. Both conditions are needed, as a viewport
        // of no height would also fit 0 rows without being the case meant here.
        QTRY_VERIFY(strategy->viewportHeight() > 0 && strategy->fittingRowCount() == 0);
    } else {
        QTRY_VERIFY(strategy->fittingRowCount() > 0);
    }
    // Both rows of the test get the same good reply, since the search takes place when the record
    // plays. The difference is in the player's error text only.
    QCOMPARE(app->qa("selecttablerow", named(QList<Param>{str("%T"), str("Town"), str("b0")})),
             statusReply(0));
    QAEventPlayer *player = QAEventPlayer::instance();
    QTRY_VERIFY(player->queue().isEmpty());
    QCOMPARE(player->errorText(), error);
}

void TestQAInteract::delaysAndSwitches()
{
    QAApp *app = startApp(QStringLiteral("switches"));
    QVERIFY(app);
    QAEventPlayer *player = QAEventPlayer::instance();
    // Keeps the popupgroup records behind it from playing, so their delays can be read off the end
    // of the queue and no menu opens.
    QVERIFY(player->addEvent(new QAPlayerVMEvent(app->view(), 600000, QStringLiteral("hold"))));
    // seteventdelay takes its first parameter; -1 is the 1000 ms default.
    QCOMPARE(app->qa("seteventdelay", {num(40), num(99)}), statusReply(0));
    QCOMPARE(app->qa("popupgroup", {num(81)}), statusReply(0));
    QCOMPARE(player->queue().last()->delay, 40);
    QCOMPARE(app->qa("seteventdelay", {num(-1)}), statusReply(0));
    QCOMPARE(app->qa("popupgroup", {num(81)}), statusReply(0));
    QCOMPARE(player->queue().last()->delay, 1000);
    // Takes the hold record and the two popup records out before the test goes on to the switches.
    player->removeView(app->view());

    // Each answer is the delay it replaced.
    player->setDragReleaseDelay(0);
    // The call before this one set the shared player to 0, so the first answer is certain. The
    // sequence is 0, answer 0 and now 250, answer 250 and now 0, which also leaves the player
    // without a delay for later tests.
    QCOMPARE(app->qa("setdragreleasedelay", {num(250)}), intReply(0, 1));
    QCOMPARE(player->dragReleaseDelay(), 250);
    QCOMPARE(app->qa("setdragreleasedelay", {num(0)}), intReply(250, 1));
    QCOMPARE(player->dragReleaseDelay(), 0);

    // The switch the player reads, in upper case on the interface widget.
    QWidget *ui = app->view()->userInterfaceNode()->widget();
    QCOMPARE(app->qa("setnativeevents", {str("wheel")}),
             QByteArray("{FunctionCallEvent 0 {{result \"0\"}}{ }}"));
    // Dynamic property names are case-sensitive, so both spellings are looked up: "wheel" must
    // arrive as QA_NATIVE_WHEEL and leave nothing under the lower-case name.
    QCOMPARE(ui->property("QA_NATIVE_WHEEL"), QVariant(true));
    QVERIFY(!ui->property("QA_NATIVE_wheel").isValid());
    // Setting an invalid QVariant removes a dynamic property, which turns the switch off again.
    ui->setProperty("QA_NATIVE_WHEEL", QVariant());
}

void TestQAInteract::idleTimerFiresOnce()
{
    QAApp *app = startApp(QStringLiteral("idle"));
    QVERIFY(app);
    const QByteArray answer = app->qa("timer", {str("create"), str("idle"), str("tick")});
    // The number isn't known in advance, so the reply is checked up to and including the minus
    // sign. Calls made with "idle" get negative ids, timers with milliseconds positive ones.
    QVERIFY2(answer.startsWith("{FunctionCallEvent 0 {{result \"0\"}}{ {FunctionCallReturn 1 "
                               "{{dataType \"INTEGER\"}{isNull \"0\"}{value \"-"),
             answer.constData());
    // The marker {value " is 8 characters long; what follows it up to the next quote is the id. A
    // reply ending in {value "-1"}... would give -1.
    const int id = answer.mid(answer.indexOf("{value \"") + 8).split('"').first().toInt();
    QVERIFY(id < 0);
    QString all;
    QTRY_VERIFY2((all += app->events(), all.contains(QLatin1String("ActionEvent"))),
                 qPrintable(all));
    QCOMPARE(all, QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}"));
    // Performed once; a fresh idle call performs its own action once.
    QCOMPARE(app->qaAmidEvents("timer", {str("create"), str("idle"), str("tock")}).isEmpty(),
             false);
    QTRY_VERIFY2((all += app->events(), all.contains(QLatin1String("idRef \"11\""))),
                 qPrintable(all));
    QCOMPARE(all, QStringLiteral("{ActionEvent 0{{idRef \"10\"}}}{ActionEvent 0{{idRef \"11\"}}}"));
    // Killing the spent id changes nothing.
    QCOMPARE(app->qaAmidEvents("timer", {str("kill"), num(id)}), intReply(0, 1));
    QVERIFY(module()->collectedErrors().isEmpty());
    // The module no longer knows the id.
    QTimerEvent again(id);
    // sendEvent() delivers directly and returns when the handler is done, so the error can be read
    // on the next line. The event lives on the stack, which sendEvent() allows, as it takes no
    // ownership.
    QCoreApplication::sendEvent(module(), &again);
    QCOMPARE(module()->collectedErrors(),
             QStringLiteral("QA::timerEvent: can't find timer action for timer:%1").arg(id));
}

void TestQAInteract::repeatingTimerUntilKilled()
{
    QAApp *app = startApp(QStringLiteral("repeat"));
    QVERIFY(app);
    const QByteArray created = app->qa("timer", {str("create"), str("500"), str("tick")});
    const int id = created.mid(created.indexOf("{value \"") + 8).split('"').first().toInt();
    QVERIFY2(id > 0 && created == intReply(id, 1), created.constData());
    const auto ticks = [](const QString &events) {
        return int(events.count(QLatin1String("{ActionEvent 0{{idRef \"10\"}}}")));
    };
    QString all;
    // One event would also come from a single shot; the second one shows that the timer repeats.
    QTRY_VERIFY_WITH_TIMEOUT((all += app->events(), ticks(all) >= 2), 10000);

    // Restarted: a new id that performs the same action.
    const QByteArray restarted = app->qaAmidEvents("timer", {str("restart"), num(id), str("500")});
    const int next = restarted.mid(restarted.indexOf("{value \"") + 8).split('"').first().toInt();
    QVERIFY2(next > 0 && restarted == intReply(next, 1), restarted.constData());
    all += app->events();
    // Ticks made by the old timer are counted first, so the two further ones must come after the
    // restart was answered.
    const int before = ticks(all);
    QTRY_VERIFY_WITH_TIMEOUT((all += app->events(), ticks(all) >= before + 2), 10000);
    // The old id, when the toolkit gave another, is no timer of the module
    // any more.
    if (next != id)
        QCOMPARE(app->qaAmidEvents("timer", {str("restart"), num(id), str("500")}), failedReply());

    QCOMPARE(app->qaAmidEvents("timer", {str("kill"), num(next)}), intReply(0, 1));
    // A tick performed just before the kill came waits in the client's queue
    // while the call runs, and goes out once the call has ended.
    all += app->events();
    // The flag on action 10 tells that a tick is performed but not yet sent. With 5 ticks received
    // and the flag set, the final count is 6; without it, 5.
    const bool tickQueued = app->view()->nodeById(10)->flags().pendingEvents;
    const int killed = ticks(all) + (tickQueued ? 1 : 0);
    QTRY_COMPARE((all += app->events(), ticks(all)), killed);
    // Another 500 ms timer fires three times, a span in which the killed one
    // would have fired too.
    const QByteArray other = app->qaAmidEvents("timer", {str("create"), str("500"), str("tock")});
    const int otherId = other.mid(other.indexOf("{value \"") + 8).split('"').first().toInt();
    QVERIFY2(otherId > 0, other.constData());
    QTRY_VERIFY_WITH_TIMEOUT(
        (all += app->events(), all.count(QLatin1String("{ActionEvent 0{{idRef \"11\"}}}")) >= 3),
        10000);
    QCOMPARE(app->qaAmidEvents("timer", {str("kill"), num(otherId)}), intReply(0, 1));
    // Fetches once more, so ticks that came during the last kill call are counted too.
    QCOMPARE(ticks(all + app->events()), killed);
    QVERIFY(module()->collectedErrors().isEmpty());
}

void TestQAInteract::restartedQueuedCallKeepsItsAction()
{
    QAApp *app = startApp(QStringLiteral("requeue"));
    QVERIFY(app);
    // Takes the id out of a reply; the sign then tells a timer (above 0) from a queued call (below
    // 0).
    const auto idOf = [](const QByteArray &answer) {
        return answer.mid(answer.indexOf("{value \"") + 8).split('"').first().toInt();
    };
    // A timer of 100 ms holds the registry's queued calls back while it runs.
    const int holder = idOf(app->qa("timer", {str("create"), str("100"), str("tock")}));
    QVERIFY(holder > 0);
    const int queued = idOf(app->qaAmidEvents("timer", {str("create"), str("idle"), str("tick")}));
    QVERIFY(queued < 0);
    // A queued call is restarted by its id alone, without milliseconds. It gets a new negative id,
    // and the old one is no longer known, as the refusal at the end of the test confirms.
    const QByteArray restarted = app->qaAmidEvents("timer", {str("restart"), num(queued)});
    const int requeued = idOf(restarted);
    QVERIFY2(requeued < 0 && requeued != queued && restarted == intReply(requeued, 1),
             restarted.constData());
    QString all = app->events();
    // The action must not have run so far, neither under the old id nor the new one; otherwise the
    // later count of 1 would say nothing about the restart.
    QVERIFY(!all.contains(QLatin1String("idRef \"10\"")));
    QCOMPARE(app->qaAmidEvents("timer", {str("kill"), num(holder)}), intReply(0, 1));
    // Let go, the queued call performs its action once, under its new id.
    QTRY_VERIFY((all += app->events(), all.contains(QLatin1String("idRef \"10\""))));
    // Restarting must move the call and not copy it: a leftover first call would make this 2.
    QCOMPARE(all.count(QLatin1String("{ActionEvent 0{{idRef \"10\"}}}")), 1);
    QCOMPARE(app->qaAmidEvents("timer", {str("restart"), num(queued)}), failedReply());
    QVERIFY(module()->collectedErrors().isEmpty());
}

// -3 means that parameters are missing, -4 that they are there but can't be used. The words are
// case-sensitive: "idle" is accepted elsewhere, "Idle" is refused here.
void TestQAInteract::timerRefusals_data()
{
    QTest::addColumn<QList<Param>>("params");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("create without action")
        << QList<Param>{str("create"), str("idle")} << statusReply(-3);
    QTest::newRow("create of 0 ms")
        << QList<Param>{str("create"), str("0"), str("tick")} << failedReply();
    QTest::newRow("create of -5 ms")
        << QList<Param>{str("create"), str("-5"), str("tick")} << failedReply();
    QTest::newRow("create of a word")
        << QList<Param>{str("create"), str("soon"), str("tick")} << failedReply();
    QTest::newRow("create of Idle")
        << QList<Param>{str("create"), str("Idle"), str("tick")} << failedReply();
    QTest::newRow("restart 0") << QList<Param>{str("restart"), num(0), num(500)} << failedReply();
    QTest::newRow("restart 0 alone") << QList<Param>{str("restart"), num(0)} << failedReply();
    // The missing milliseconds are noticed before the id is looked up: 12345 is no timer either,
    // but that answer, -4, comes only in the next row, where the milliseconds are given.
    QTest::newRow("restart of a timer without milliseconds")
        << QList<Param>{str("restart"), num(12345)} << statusReply(-3);
    QTest::newRow("restart of no timer of the module")
        << QList<Param>{str("restart"), num(12345), num(500)} << failedReply();
    // A negative id needs no milliseconds, so here the answer is about the unknown id and not
    // about the parameter count.
    QTest::newRow("restart of no queued call")
        << QList<Param>{str("restart"), num(-7)} << failedReply();
    // Unlike restart, kill answers an unknown id with the normal 0.
    QTest::newRow("kill of no timer") << QList<Param>{str("kill"), num(12345)} << intReply(0, 1);
    QTest::newRow("other sub-command") << QList<Param>{str("start"), num(500)} << failedReply();
}

void TestQAInteract::timerRefusals()
{
    QFETCH(QList<Param>, params);
    QAApp *app = startApp(QStringLiteral("refusals"));
    QVERIFY(app);
    QTEST(app->qa("timer", params), "reply");
    // Nothing performed: an idle action made now comes alone.
    QVERIFY(!app->qaAmidEvents("timer", {str("create"), str("idle"), str("tock")}).isEmpty());
    QString all;
    QTRY_VERIFY((all += app->events(), all.contains(QLatin1String("ActionEvent"))));
    QCOMPARE(all, QStringLiteral("{ActionEvent 0{{idRef \"11\"}}}"));
    QVERIFY(module()->collectedErrors().isEmpty());
}

void TestQAInteract::unknownTimerIsAQAError()
{
    QAApp *app = startApp(QStringLiteral("unknown"));
    QVERIFY(app);
    // The event is made by hand with a number the module never gave out, which takes the module's
    // timer handler down its failure path without any real timer.
    QTimerEvent stray(4242);
    QCoreApplication::sendEvent(module(), &stray);
    QCOMPARE(module()->collectedErrors(),
             QStringLiteral("QA::timerEvent: can't find timer action for timer:4242"));
    QTimerEvent queued(-3);
    QCoreApplication::sendEvent(module(), &queued);
    // Reading the errors doesn't clear them: the second message is appended to the first, with no
    // separator between the two.
    QCOMPARE(module()->collectedErrors(),
             QStringLiteral("QA::timerEvent: can't find timer action for timer:4242"
                            "QA::timerEvent: can't find timer action for timer:-3"));
}

int main(int argc, char *argv[])
{
    // Created first and so destroyed last: the isolated home is in place before the application
    // object exists and until after it is gone.
    IsolatedHome home;
    QtSingleApplication app(argc, argv, QStringLiteral("qa interact test"));
    // Set before the tests run, because Qt derives the places for settings and data from the
    // organization's and application's names.
    app.setOrganizationName(QStringLiteral("MoxTest"));
    app.setApplicationName(QStringLiteral("mox"));
    TestQAInteract test;
    // Records the directory of this source for Qt Test's search for test data; it belongs before
    // qExec(), whose result becomes the exit code, 0 when all tests pass.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qainteract.moc"
