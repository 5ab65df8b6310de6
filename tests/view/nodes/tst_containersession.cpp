// Containers against the runtime stand-in over loopback: the events a page
// switch sends (by a tab click or by the keys of the next and previous tab),
// the resizable scroll grid's page-size negotiation, a group's spacing and a
// tall form scrolled to the current cell of its table.
#include "../../common/isolatedhome.h"
#include "../standinsession.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/boxcontainer.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nform.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nwindow.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wboxlayout.h"
#include "view/widget/wgroupbox.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wscrollview.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Page A holds the current field 4; page B holds what the switch may focus.
// The window's dialog holds the button's action and the page action.
QByteArray folderTree(const QByteArray &pageB, const QByteArray &pageBAttributes,
                      const QByteArray &focus = "4")
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" + focus +
           "\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Folder 3 {} {"
           "{Page 10 {{text \"A\"}} {{FormField 4 {{active \"1\"}{dialogType \"Input\"}"
           "{colName \"a\"}{tabIndex \"1\"}} {{Edit 5 {} {}}}}}}"
           "{Page 11 {{text \"B\"}" +
           pageBAttributes + "} {" + pageB +
           "}}}}}}{Dialog 20 {{active \"1\"}} {{Action 21 {{name \"go\"}{active \"1\"}} {}}"
           "{Action 22 {{name \"pa\"}{active \"1\"}} {}}}}}}}}}\n";
}

const QByteArray threeFields =
    "{FormField 6 {{active \"1\"}{dialogType \"Input\"}{colName \"b\"}{tabIndex \"2\"}} "
    "{{Edit 7 {} {}}}}"
    "{FormField 8 {{active \"1\"}{dialogType \"Input\"}{colName \"c\"}{tabIndex \"1\"}"
    "{value \"abc\"}} {{Edit 9 {} {}}}}"
    "{FormField 12 {{active \"1\"}{dialogType \"Input\"}{colName \"d\"}{tabIndex \"0\"}} "
    "{{Edit 13 {} {}}}}";

const QByteArray button = "{Button 14 {{name \"go\"}{text \"Go\"}{tabIndex \"1\"}} {}}";

// A display array alone on page B: no field there to take the focus.
const QByteArray tablePage =
    "{Grid 40 {} {{Table 30 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"20\"}"
    "{gridHeight \"6\"}{size \"50\"}{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}"
    "{currentRow \"0\"}{dialogType \"DisplayArray\"}{active \"0\"}} "
    "{{TableColumn 31 {{colName \"n\"}{text \"N\"}} {{Edit 32 {{width \"10\"}} {}}"
    "{ValueList 33 {} {}}}}}}}}";

// An input array alone on page B whose column declares the tab index; its
// current row is row 2, the first column.
const QByteArray inputTablePage =
    "{Grid 40 {} {{Table 30 {{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"20\"}"
    "{gridHeight \"6\"}{size \"5\"}{offset \"0\"}{bufferSize \"5\"}{pageSize \"5\"}"
    "{currentRow \"2\"}{currentColumn \"0\"}{dialogType \"InputArray\"}{active \"1\"}} "
    "{{TableColumn 31 {{colName \"n\"}{text \"N\"}{active \"1\"}{tabIndex \"1\"}"
    "{dialogType \"InputArray\"}} {{Edit 32 {{width \"10\"}} {}}{ValueList 33 {} {"
    "{Value 34 {} {}}{Value 35 {} {}}{Value 36 {} {}}{Value 37 {} {}}{Value 38 {} {}}}}}}}}}}";

// A screen array of three fields alone on page B, its current row row 1.
const QByteArray screenArrayPage =
    "{Grid 40 {} {{Matrix 30 {{colName \"m\"}{active \"1\"}{tabIndex \"1\"}"
    "{dialogType \"InputArray\"}{size \"3\"}{pageSize \"3\"}{bufferSize \"3\"}"
    "{offset \"0\"}{currentRow \"1\"}{stepY \"1\"}} {{Edit 32 {{posX \"0\"}{posY \"0\"}"
    "{width \"8\"}} {}}{ValueList 33 {} {{Value 34 {} {}}{Value 35 {} {}}{Value 36 {} {}}}}}}}}";

const QByteArray resizableGrid =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} "
    "{{Form 2 {} {{Grid 3 {} {{ScrollGrid 50 {{pageSize \"1\"}{size \"40\"}{offset \"0\"}"
    "{wantFixedPageSize \"0\"}} {{Label 51 {{posX \"0\"}{text \"x\"}} {}}}}}}}}}}}}}\n";

// Three page rows of two labels each; the third template label is hidden.
const QByteArray threeRows =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} "
    "{{Form 2 {} {{Grid 3 {} {{ScrollGrid 50 {{pageSize \"3\"}{size \"3\"}{offset \"0\"}"
    "{wantFixedPageSize \"0\"}} {"
    "{Label 51 {{posX \"0\"}{posY \"0\"}{gridWidth \"6\"}{text \"first\"}} {}}"
    "{Label 52 {{posX \"8\"}{posY \"0\"}{gridWidth \"7\"}{text \"second\"}} {}}"
    "{Label 53 {{posX \"16\"}{posY \"0\"}{hidden \"1\"}{text \"off\"}} {}}"
    "}}}}}}}}}}\n";

// A form far taller than its window: a table of 60 shown rows of two columns
// whose current cell is in row 55; the attributes complete the table.
QByteArray tallTableTree(const QByteArray &tableAttributes)
{
    QByteArray columns;
    for (int column = 0; column < 2; ++column) {
        const int base = 100 * (column + 1);
        QByteArray values;
        for (int row = 0; row < 60; ++row)
            values += "{Value " + QByteArray::number(base + 10 + row) + " {{value \"r" +
                      QByteArray::number(row) + "\"}} {}}";
        columns += "{TableColumn " + QByteArray::number(base) + " {{colName \"c" +
                   QByteArray::number(column) + "\"}} {{Edit " + QByteArray::number(base + 1) +
                   " {{width \"12\"}} {}} {ValueList " + QByteArray::number(base + 2) + " {} {" +
                   values + "}}}}";
    }
    // Fields beside the table that no window is tall enough for.
    QByteArray fields;
    for (int row = 0; row < 60; ++row)
        fields += "{FormField " + QByteArray::number(400 + 2 * row) +
                  " {{colName \"f\"}{active \"0\"}} {{Edit " + QByteArray::number(401 + 2 * row) +
                  " {{posX \"32\"}{posY \"" + QByteArray::number(row) + "\"}{width \"5\"}} {}}}}";
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} "
           "{{Window 1 {{name \"w\"}} {{Form 2 {{name \"tall\"}} {{Grid 3 {} {{Table 10 {{active "
           "\"1\"}"
           "{tabName \"t\"}{posX \"0\"}{posY \"0\"}{gridWidth \"30\"}{gridHeight \"62\"}"
           "{size \"60\"}{bufferSize \"60\"}{pageSize \"60\"}{offset \"0\"}"
           "{currentRow \"55\"}{currentColumn \"1\"}" +
           tableAttributes + "} {" + columns + "}}" + fields + "}}}}}}}}}\n";
}

} // namespace

class TestContainerSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageSwitchSendsTheFocusOfTheNewPage_data();
    void pageSwitchSendsTheFocusOfTheNewPage();
    void pageActionLeavesACurrentButtonAlone();
    void tabKeysMoveBetweenPages_data();
    void tabKeysMoveBetweenPages();
    void tabActionsOnlyInsideAFolder();
    void selectedPageRefreshesItsTables();
    void resizableGridNegotiatesOnePairAtATime();
    void resizableRowsHoldTheirLabels();
    void buttonShowsItsImageAndStyleBackground();
    void groupSpacingIsItsWindows();
    void appendedSpacerTakesRoom();
    void formScrollsToTheCurrentCell_data();
    void formScrollsToTheCurrentCell();
    void unnamedFormsShareTheirWindowSize();
    void formScrollsToTheCurrentFieldOfAScreenArray();

private:
    StandInSession m_session;
};

void TestContainerSession::initTestCase()
{
    CFEAui::install();
}

void TestContainerSession::init()
{
    QVERIFY(m_session.listen());
}

void TestContainerSession::cleanup()
{
    QVERIFY(m_session.close());
}

// The user clicks the tab of page B. The switch has no event of its own: the
// runtime learns of it through the focus request of B's field with the
// smallest positive tab index (cursor at the end of its text), the current
// cell of a column's table, the focus request of a screen array's current
// field, or through the forced "focus" of a Button.
void TestContainerSession::pageSwitchSendsTheFocusOfTheNewPage_data()
{
    QTest::addColumn<QByteArray>("pageB");
    QTest::addColumn<QByteArray>("pageBAttributes");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("field of smallest tabIndex")
        << threeFields << QByteArray()
        << QByteArrayList{"event _om 0{}{{ConfigureEvent 0{{idRef \"8\"}{ cursor \"3\"}{ cursor2 "
                          "\"3\"}}}}\n"};
    QTest::newRow("button") << button << QByteArray()
                            << QByteArrayList{"event _om 0{}{{ConfigureEvent 0{{idRef \"0\"}{ "
                                              "focus \"14\"}}}}\n"};
    // A column's table shows the current row in that column: the runtime
    // hears the cell; a screen array's current field asks for the focus.
    QTest::newRow("table column")
        << inputTablePage << QByteArray()
        << QByteArrayList{"event _om 0{}{{ConfigureEvent 0{{idRef \"30\"}{ currentRow \"2\"}{ "
                          "currentColumn \"0\"}}}}\n"};
    QTest::newRow("screen array")
        << screenArrayPage << QByteArray()
        << QByteArrayList{"event _om 0{}{{ConfigureEvent 0{{idRef \"30\"}{ currentRow \"1\"}}}}\n"};
    // An active page action: the current field asks for the focus again with
    // the cursor at the end of its text, the action follows on its own timer
    // and goes out once the runtime has answered.
    QTest::newRow("page action")
        << threeFields << QByteArray("{action \"pa\"}")
        << QByteArrayList{
               "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ cursor \"0\"}{ cursor2 \"0\"}}}}\n",
               "event _om 1{}{{ActionEvent 0{{idRef \"22\"}}}}\n"};
}

void TestContainerSession::pageSwitchSendsTheFocusOfTheNewPage()
{
    QFETCH(QByteArray, pageB);
    QFETCH(QByteArray, pageBAttributes);
    QFETCH(QByteArrayList, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view = StandInSession::start(peer, folderTree(pageB, pageBAttributes), 22);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *folder = dynamic_cast<NFolder *>(view->nodeById(3).get());
    QVERIFY(folder);
    QTabWidget *tabs = folder->tabWidget();
    QVERIFY(tabs);
    QTRY_VERIFY(tabs->isVisible());
    QTRY_VERIFY(folder->shownOnce());
    QCOMPARE(tabs->count(), 2);
    const qsizetype before = peer.received().size();

    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTRY_COMPARE(peer.received().size(), before + i + 1);
        QCOMPARE(peer.received().at(before + i).data, expected.at(i));
        peer.send("om " + QByteArray::number(i + 2) + " {}\n");
    }
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(StandInSession::stop(peer));
}

// The current node is a Button when the page with an active action is
// selected: only a field, a column or a screen array is prepared, so the
// action goes out alone.
void TestContainerSession::pageActionLeavesACurrentButtonAlone()
{
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view =
        StandInSession::start(peer, folderTree(button, "{action \"pa\"}", "14"), 22);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(14));
    auto *folder = dynamic_cast<NFolder *>(view->nodeById(3).get());
    QVERIFY(folder);
    QTabWidget *tabs = folder->tabWidget();
    QTRY_VERIFY(tabs->isVisible());
    QTRY_VERIFY(folder->shownOnce());
    const qsizetype before = peer.received().size();
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 0{}{{ActionEvent 0{{idRef \"22\"}}}}\n"));
    QVERIFY(StandInSession::stop(peer));
}

// The keys of the local actions "nexttab" and "prevtab", typed into the
// current field: the folder shows the next or previous page, wrapping at
// either end, and the runtime learns of it as of a tab click.
void TestContainerSession::tabKeysMoveBetweenPages_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startField");
    QTest::addColumn<int>("shownTab");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray toB = "event _om 0{}{{ConfigureEvent 0{{idRef \"8\"}{ cursor \"3\"}{ cursor2 "
                           "\"3\"}}}}\n";
    const QByteArray toA = "event _om 0{}{{ConfigureEvent 0{{idRef \"4\"}{ cursor \"0\"}{ cursor2 "
                           "\"0\"}}}}\n";
    const int control = int(Qt::ControlModifier);
    const int controlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab: the next page") << int(Qt::Key_Tab) << control << 4 << 1 << toB;
    QTest::newRow("Ctrl+PgDown: the next page")
        << int(Qt::Key_PageDown) << control << 4 << 1 << toB;
    QTest::newRow("Ctrl+Tab on the last page wraps to the first")
        << int(Qt::Key_Tab) << control << 8 << 0 << toA;
    QTest::newRow("Ctrl+Shift+Tab: the previous page")
        << int(Qt::Key_Backtab) << controlShift << 8 << 0 << toA;
    QTest::newRow("Ctrl+PgUp on the first page wraps to the last")
        << int(Qt::Key_PageUp) << control << 4 << 1 << toB;
}

void TestContainerSession::tabKeysMoveBetweenPages()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startField);
    QFETCH(int, shownTab);
    QFETCH(QByteArray, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view = StandInSession::start(
        peer, folderTree(threeFields, QByteArray(), QByteArray::number(startField)), 22);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(startField));
    auto *folder = dynamic_cast<NFolder *>(view->nodeById(3).get());
    QVERIFY(folder);
    QTabWidget *tabs = folder->tabWidget();
    QTRY_VERIFY(tabs->isVisible());
    QTRY_VERIFY(folder->shownOnce());
    QTRY_COMPARE(tabs->currentIndex(), 1 - shownTab);
    // The field is inside a folder: both tab actions are available.
    LocalActionManager *locals = view->localActionManager();
    QTRY_VERIFY(locals->findLocalAction(QStringLiteral("nexttab"))->getActive());
    QVERIFY(locals->findLocalAction(QStringLiteral("prevtab"))->getActive());
    auto *field = dynamic_cast<FormElement *>(view->nodeById(startField).get());
    QVERIFY(field && field->controller() && field->controller()->wLineEdit());
    const qsizetype before = peer.received().size();

    QTest::keyClick(field->controller()->wLineEdit(), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data, expected);
    QCOMPARE(tabs->currentIndex(), shownTab);
    QVERIFY(StandInSession::stop(peer));
}

// A field outside any folder: the field actions are available, the tab
// actions are not.
void TestContainerSession::tabActionsOnlyInsideAFolder()
{
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"4\"}} {{Window 1 "
        "{{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{active \"1\"}{dialogType "
        "\"Input\"}{colName \"a\"}} {{Edit 5 {} {}}}}}}}}{Dialog 20 {{active \"1\"}} {}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view = StandInSession::start(peer, tree, 20);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    LocalActionManager *locals = view->localActionManager();
    QTRY_VERIFY(locals->findLocalAction(QStringLiteral("nextfield"))->getActive());
    QVERIFY(!locals->findLocalAction(QStringLiteral("nexttab"))->getActive());
    QVERIFY(!locals->findLocalAction(QStringLiteral("prevtab"))->getActive());
    auto *nextTab =
        dynamic_cast<ActionNode *>(locals->findLocalAction(QStringLiteral("nexttab")).get());
    QVERIFY(nextTab && !nextTab->perform());
    QVERIFY(StandInSession::stop(peer));
}

// A table on a page shown again has the geometry it had: no resize tells it
// to refresh, the selection does, and the runtime hears its page size again.
void TestContainerSession::selectedPageRefreshesItsTables()
{
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view = StandInSession::start(peer, folderTree(tablePage, QByteArray()), 22);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(4));
    auto *folder = dynamic_cast<NFolder *>(view->nodeById(3).get());
    auto *table = dynamic_cast<NTable *>(view->nodeById(30).get());
    QVERIFY(folder && table && table->strategy());
    QTabWidget *tabs = folder->tabWidget();
    QTRY_VERIFY(tabs->isVisible());
    QTRY_VERIFY(folder->shownOnce());
    QTabBar *bar = tabs->tabBar();
    qsizetype seen = peer.received().size();
    int order = 1;
    const auto pairText = [] {
        return QStringLiteral("{ConfigureEvent 0{{idRef \"30\"}{ bufferSize \"%1\"}"
                              "{ pageSize \"%2\"}}}");
    };
    // Answers every pair the table sends until it has settled.
    const auto settle = [&] {
        for (;;) {
            const QString event = nextEventMessage(peer, seen, order, QByteArray());
            const int rows = std::max(1, table->strategy()->fittingRowCount());
            if (event != pairText().arg(rows + 1).arg(rows))
                return event;
            peer.send("om " + QByteArray::number(++order) + " {{un 30 {{pageSize \"" +
                      QByteArray::number(rows) + "\"}{bufferSize \"" +
                      QByteArray::number(rows + 1) + "\"}}}}\n");
            if (!waitUntil([&] { return table->getPageSize() == rows; }, 5000))
                return QStringLiteral("(page size not taken)");
            if (!waitUntil([&] { return peer.received().size() > seen; }, 300))
                return QString();
        }
    };

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QTRY_VERIFY(table->widget()->isVisible());
    QCOMPARE(settle(), QString());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(nextEventMessage(peer, seen, order, QByteArray()),
             QStringLiteral("{ConfigureEvent 0{{idRef \"4\"}{ cursor \"0\"}{ cursor2 \"0\"}}}"));
    QTRY_VERIFY(!table->widget()->isVisible());
    const QSize size = table->widget()->size();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QTRY_VERIFY(table->widget()->isVisible());
    QCOMPARE(table->widget()->size(), size);
    const int rows = std::max(1, table->strategy()->fittingRowCount());
    QCOMPARE(nextEventMessage(peer, seen, order, QByteArray()), pairText().arg(rows + 1).arg(rows));
    QVERIFY(StandInSession::stop(peer));
}

// The frame's height changes while a forced pair is on its way: nothing more
// goes out until the runtime answers, then the pair for the latest height.
void TestContainerSession::resizableGridNegotiatesOnePairAtATime()
{
    RuntimePeer peer(m_session.options(QStringLiteral("containers-1")));
    QPointer<View> view = StandInSession::start(peer, resizableGrid, 51);
    QVERIFY(view);
    auto *grid = dynamic_cast<NScrollGrid *>(view->nodeById(50).get());
    QVERIFY(grid);
    QWidget *frame = grid->widget();
    QTRY_VERIFY(frame->isVisible());
    QTRY_VERIFY(grid->rowHeight() > 0);
    QTRY_VERIFY(grid->pageSizeRequestOutstanding());
    QTRY_VERIFY(peer.received().last().data.startsWith("event _om"));
    const QByteArray first = peer.received().last().data;
    const QRegularExpression pair(QStringLiteral(
        R"re(^event _om 0\{\}\{\{ConfigureEvent 0\{\{idRef "50"\}\{ pageSize "(\d+)"\}\{ )re"
        R"re(bufferSize "(\d+)"\}\}\}\}\n$)re"));
    const QRegularExpressionMatch match = pair.match(QString::fromUtf8(first));
    QVERIFY2(match.hasMatch(), first.constData());
    QCOMPARE(match.captured(1), match.captured(2));
    const qsizetype before = peer.received().size();

    const int row = grid->rowHeight();
    frame->setFixedHeight(row * 3 + row / 2);
    QTRY_COMPARE(frame->height(), row * 3 + row / 2);
    // A round trip that needs no answer shows nothing else was queued.
    QTest::qWait(0);
    QCOMPARE(peer.received().size(), before);

    const QByteArray answered = match.captured(1).toUtf8();
    peer.send("om 2 {{un 50 {{pageSize \"" + answered + "\"}{bufferSize \"" + answered +
              "\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data,
             QByteArray("event _om 1{}{{ConfigureEvent 0{{idRef \"50\"}{ pageSize \"3\"}{ "
                        "bufferSize \"3\"}}}}\n"));
    QVERIFY(grid->pageSizeRequestOutstanding());
    QVERIFY(StandInSession::stop(peer));
}

// Every page row is a frame with its own grid holding that row's labels, in
// template order, at the same places as in the first row; the rows stack
// downwards. A hidden label stays out of the rows.
void TestContainerSession::resizableRowsHoldTheirLabels()
{
    RuntimePeer peer(m_session.options(QStringLiteral("containers-2")));
    QPointer<View> view = StandInSession::start(peer, threeRows, 51);
    QVERIFY(view);
    auto *grid = dynamic_cast<NScrollGrid *>(view->nodeById(50).get());
    QVERIFY(grid && grid->isResizable());
    QWidget *frame = grid->widget();
    QTRY_VERIFY(frame->isVisible());
    QTRY_VERIFY(grid->rowHeight() > 0);
    QCOMPARE(grid->rowsMade(), 3);
    const NodePointer first = view->nodeById(51);
    const NodePointer second = view->nodeById(52);
    const NodePointer off = view->nodeById(53);
    const QList<NodePointer> firsts = QList<NodePointer>{first} + grid->replicasOf(first);
    const QList<NodePointer> seconds = QList<NodePointer>{second} + grid->replicasOf(second);
    QCOMPARE(firsts.size(), 3);
    QCOMPARE(seconds.size(), 3);
    QTRY_VERIFY(seconds.last()->widget()->isVisible());

    const QString base = frame->objectName();
    int rowTop = -1;
    for (int row = 0; row < 3; ++row) {
        QFrame *rowFrame = grid->rowFrame(row);
        QVERIFY(rowFrame);
        const QString name = base + QLatin1Char('_') + QString::number(row) + QLatin1String("_BOX");
        QCOMPARE(rowFrame->objectName(), name);
        QCOMPARE(rowFrame->parentWidget(), grid->rowsFrame());
        auto *rowGrid = rowFrame->findChild<QWidget *>(name + QLatin1String("_GRID"),
                                                       Qt::FindDirectChildrenOnly);
        QVERIFY(rowGrid);
        QWidget *a = firsts.at(row)->widget();
        QWidget *b = seconds.at(row)->widget();
        QCOMPARE(a->parentWidget(), rowGrid);
        QCOMPARE(b->parentWidget(), rowGrid);
        QList<QWidget *> inRow;
        for (QObject *object : rowGrid->children()) {
            if (auto *w = qobject_cast<QWidget *>(object))
                inRow.append(w);
        }
        QCOMPARE(inRow, (QList<QWidget *>{a, b}));
        QVERIFY(a->isVisible() && b->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(a)->text(), QStringLiteral("first"));
        QCOMPARE(a->geometry(), firsts.first()->widget()->geometry());
        QCOMPARE(b->geometry(), seconds.first()->widget()->geometry());
        QVERIFY(b->x() >= a->x() + a->width());
        QCOMPARE(a->y(), b->y());
        QVERIFY(rowFrame->y() > rowTop);
        rowTop = rowFrame->y() + rowFrame->height() - 1;
        const QRect inRows(b->mapTo(grid->rowsFrame(), QPoint()), b->size());
        QVERIFY(rowFrame->geometry().contains(inRows));
    }
    QVERIFY(off->widget());
    QVERIFY(!off->widget()->isVisible());
    QCOMPARE(off->widget()->parentWidget(), frame);
    // A middle row that empties leaves the stack and comes back between its
    // neighbours, its second label joining it there.
    const auto stackOrder = [grid] {
        QList<QWidget *> order;
        QLayout *stack = grid->rowsFrame()->layout();
        for (int i = 0; i < stack->count(); ++i) {
            if (QWidget *w = stack->itemAt(i)->widget())
                order.append(w);
        }
        return order;
    };
    const QList<QWidget *> rowsInOrder{grid->rowFrame(0), grid->rowFrame(1), grid->rowFrame(2)};
    QCOMPARE(stackOrder(), rowsInOrder);
    grid->removeChildWidget(firsts.at(1));
    grid->removeChildWidget(seconds.at(1));
    QCOMPARE(stackOrder(), (QList<QWidget *>{grid->rowFrame(0), grid->rowFrame(2)}));
    grid->insertChildWidget(seconds.at(1));
    QCOMPARE(stackOrder(), rowsInOrder);
    grid->insertChildWidget(firsts.at(1));
    QCOMPARE(stackOrder(), rowsInOrder);
    QTRY_VERIFY(grid->rowFrame(1)->isVisible());
    QTRY_COMPARE(firsts.at(1)->widget()->geometry(), firsts.first()->widget()->geometry());
    // Nothing of the replication is kept: the grid answers the runtime's
    // change at once.
    peer.send("om 2 {{un 50 {{wantFixedPageSize \"1\"}}}}\n");
    QTRY_VERIFY(!grid->isResizable());
    QVERIFY(StandInSession::stop(peer));
}

// A Button shows the image the runtime names, and the background image its
// presentation style names, both fetched from the runtime.
void TestContainerSession::buttonShowsItsImageAndStyleBackground()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(files.filePath(QStringLiteral("btn.png"))));
    QImage background(40, 20, QImage::Format_ARGB32);
    background.fill(Qt::yellow);
    QVERIFY(background.save(files.filePath(QStringLiteral("bg.png"))));
    RuntimePeer::Options options = m_session.options(QStringLiteral("containers-3"));
    options.fileTransfer = true;
    options.filesDir = files.path();
    RuntimePeer peer(options);
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{StyleList 90 {} "
        "{{Style 91 {{name \"Button\"}} {{StyleAttribute 92 {{name \"backgroundImage\"}"
        "{value \"bg.png\"}} {}}}}}}{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} "
        "{{Button 14 {{name \"go\"}{text \"Go\"}{image \"btn.png\"}} {}}}}}}}}}}}\n",
        14);
    QVERIFY(view);
    auto *button = qobject_cast<WPushButton *>(view->nodeById(14)->widget());
    QVERIFY(button);
    QTRY_COMPARE_WITH_TIMEOUT(button->rawImageName(), QStringLiteral("btn.png"), 10000);
    const QImage icon = button->icon().pixmap(QSize(24, 16)).toImage();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(Qt::blue));
    QTRY_COMPARE_WITH_TIMEOUT(button->palette().brush(button->backgroundRole()).texture().size(),
                              QSize(40, 20), 10000);
    const QImage drawn = button->palette().brush(button->backgroundRole()).texture().toImage();
    QCOMPARE(drawn.pixelColor(20, 10), QColor(Qt::yellow));
    QVERIFY(StandInSession::stop(peer));
}

// A box on screen with a spacer between its labels a and b, which pushes b to
// the far end; the runtime appends a second SpacerItem: it goes in after b
// and takes its share of the free room, so b moves to the middle, until the
// runtime removes it.
void TestContainerSession::appendedSpacerTakesRoom()
{
    const QByteArray tree =
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name \"w\"}} "
        "{{Form 2 {} {{Grid 3 {} {{HBox 40 {{posX \"0\"}{posY \"0\"}{gridWidth \"60\"}} {"
        "{Label 41 {{text \"a\"}{gridWidth \"3\"}} {}}{SpacerItem 43 {} {}}"
        "{Label 42 {{text \"b\"}{gridWidth \"3\"}} {}}}}"
        "{Label 50 {{posX \"0\"}{posY \"1\"}{gridWidth \"60\"}{text \"" +
        QByteArray(60, 'x') + "\"}} {}}}}}}}}}}}\n";
    RuntimePeer peer(m_session.options(QStringLiteral("containers-9")));
    QPointer<View> view = StandInSession::start(peer, tree, 50);
    QVERIFY(view);
    auto *box = dynamic_cast<BoxContainer *>(view->nodeById(40).get());
    QVERIFY(box && box->boxLayout());
    QWidget *boxWidget = box->widget();
    QTRY_VERIFY(boxWidget->isVisible());
    QWidget *b = view->nodeById(42)->widget();
    QTRY_VERIFY(b && b->isVisible());
    WBoxLayout *layout = box->boxLayout();
    QCOMPARE(layout->count(), 3);
    QVERIFY(layout->itemAt(1)->spacerItem());
    QTRY_COMPARE(b->geometry().right(), boxWidget->contentsRect().right());
    const int width = boxWidget->width();
    QVERIFY(width > 8 * b->width());

    peer.send("om 2 {{an 40 SpacerItem 44 {} {}}}\n");
    QTRY_VERIFY(view->nodeById(44));
    QTRY_COMPARE(layout->count(), 4);
    QVERIFY(layout->itemAt(3)->spacerItem());
    QCOMPARE(layout->indexOf(b), 2);
    // b's middle is now the box's middle, give or take b's own width.
    QTRY_VERIFY2(qAbs(b->geometry().center().x() - boxWidget->contentsRect().center().x()) <
                     b->width(),
                 qPrintable(QStringLiteral("b spans %1 to %2 in a box %3 wide")
                                .arg(b->x())
                                .arg(b->geometry().right())
                                .arg(boxWidget->width())));
    QCOMPARE(boxWidget->width(), width);

    // Removed again, it gives its room back.
    peer.send("om 3 {{rn 44}}\n");
    QTRY_COMPARE(layout->count(), 3);
    QTRY_COMPARE(b->geometry().right(), boxWidget->contentsRect().right());
    // A field appended behind the spacer goes last, as in the tree.
    peer.send("om 4 {{an 40 Label 45 {{text \"c\"}{gridWidth \"3\"}} {}}}\n");
    QTRY_VERIFY(view->nodeById(45) && view->nodeById(45)->widget());
    QTRY_COMPARE(layout->count(), 4);
    QCOMPARE(layout->indexOf(b), 2);
    QCOMPARE(layout->indexOf(view->nodeById(45)->widget()), 3);
    // The box goes with the spacer still in it.
    const QPointer<QWidget> gone(boxWidget);
    peer.send("om 5 {{rn 40}}\n");
    QTRY_VERIFY(!gone);
    QVERIFY(!view->nodeById(43));
    QVERIFY(StandInSession::stop(peer));
}

// A Group takes the spacing of its window, which no form's spacing reaches:
// with a Form spacing "normal" and no style the box keeps the "compact"
// top margin of 3, the style's margins elsewhere.
void TestContainerSession::groupSpacingIsItsWindows()
{
    RuntimePeer peer(m_session.options(QStringLiteral("containers-4")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}} {{Window 1 {{name "
        "\"w\"}} {{Form 2 {{spacing \"normal\"}} {{Grid 3 {} {{Group 4 {{text \"T\"}} "
        "{{Label 5 {{posX \"0\"}{posY \"0\"}{text \"x\"}} {}}}}}}}}}}}}}\n",
        5);
    QVERIFY(view);
    auto *group = dynamic_cast<NGroup *>(view->nodeById(4).get());
    QVERIFY(group && group->groupBox());
    const QMargins margins = group->groupBox()->layout()->contentsMargins();
    QWidget holder;
    const QMargins styled = (new QVBoxLayout(new QGroupBox(&holder)))->contentsMargins();
    QCOMPARE(margins.top(), 3);
    QCOMPARE(margins.left(), styled.left());
    QCOMPARE(margins.bottom(), styled.bottom());
    QVERIFY(StandInSession::stop(peer));
}

// The runtime's current cell in a form taller than its window: the form
// scrolls to the cell's editor, not to the top-left of the table; a display
// array has no editor and the form shows the table's start.
void TestContainerSession::formScrollsToTheCurrentCell_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<bool>("editor");
    QTest::newRow("input array") << QByteArray("InputArray") << true;
    QTest::newRow("display array") << QByteArray("DisplayArray") << false;
}

void TestContainerSession::formScrollsToTheCurrentCell()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(bool, editor);
    RuntimePeer peer(m_session.options(QStringLiteral("containers-5")));
    QPointer<View> view =
        StandInSession::start(peer, tallTableTree("{dialogType \"" + dialogType + "\"}"), 10);
    QVERIFY(view);
    auto *table = dynamic_cast<NTable *>(view->nodeById(10).get());
    auto *form = dynamic_cast<NForm *>(view->nodeById(2).get());
    QVERIFY(table && form && form->scrollView());
    QTRY_COMPARE(view->currentNode(), view->nodeById(10));
    WScrollView *scroll = form->scrollView();
    QTRY_VERIFY(scroll->isVisible());
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    if (!editor) {
        form->ensureNodeVisible(NodePointer(), view->nodeById(10));
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QVERIFY(StandInSession::stop(peer));
        return;
    }
    QTRY_VERIFY(table->strategy()->currentCellWidget());
    const QPointer<QWidget> first = table->strategy()->currentCellWidget();
    const auto shown = [scroll, table] {
        const QWidget *cell = table->strategy()->currentCellWidget();
        if (!cell)
            return false;
        const QRect at(cell->mapTo(scroll->viewport(), QPoint(0, 0)), cell->size());
        return scroll->viewport()->rect().contains(at);
    };
    // The runtime moves the current cell: its editor opens in view.
    peer.send("om 2 {{un 10 {{currentRow \"56\"}}}}\n");
    QTRY_VERIFY(table->strategy()->currentCellWidget() &&
                table->strategy()->currentCellWidget() != first);
    QTRY_VERIFY(shown());
    // The user scrolls the form back to the top; the runtime's next order
    // renders the current node again and brings its cell back into view.
    scroll->verticalScrollBar()->setValue(0);
    QVERIFY(!shown());
    peer.send("om 3 {{un 1 {{name \"w2\"}}}}\n");
    QTRY_COMPARE(view->nodeById(1)->getName(), QStringLiteral("w2"));
    QTRY_VERIFY(shown());
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    QVERIFY(StandInSession::stop(peer));
}

// Forms without a name share one stored window size: the user sizes the
// window of one, and another window's unnamed form opens at that size.
void TestContainerSession::unnamedFormsShareTheirWindowSize()
{
    const auto tree = [](const QByteArray &window) {
        return "om 1 {{an 0 UserInterface 0 {{name \"sizes\"}{runtimeStatus \"interactive\"}} "
               "{{Window 1 {{name \"" +
               window +
               "\"}} {{Form 2 {} {{Grid 3 {} {{Label 4 {{posX \"0\"}{text \"x\"}} "
               "{}}}}}}}}}}}\n";
    };
    {
        RuntimePeer peer(m_session.options(QStringLiteral("containers-6")));
        QPointer<View> view = StandInSession::start(peer, tree("first"), 4);
        QVERIFY(view);
        auto *main = qobject_cast<WMainWindow *>(view->nodeById(1)->widget());
        QVERIFY(main);
        QTRY_VERIFY(main->isVisible());
        main->resize(433, 322);
        QTRY_COMPARE(main->size(), QSize(433, 322));
        peer.send("om 2 {{rn 1}}\n");
        QTRY_VERIFY(!view->nodeById(1));
        QVERIFY(StandInSession::stop(peer));
    }
    RuntimePeer peer(m_session.options(QStringLiteral("containers-7")));
    QPointer<View> view = StandInSession::start(peer, tree("second"), 4);
    QVERIFY(view);
    auto *window = dynamic_cast<NWindow *>(view->nodeById(1).get());
    QVERIFY(window);
    QCOMPARE(window->storedSize(), QSize(433, 322));
    auto *main = qobject_cast<WMainWindow *>(window->widget());
    QVERIFY(main);
    QTRY_VERIFY(main->isVisible());
    QTRY_COMPARE(main->size(), QSize(433, 322));
    QVERIFY(StandInSession::stop(peer));
}

// A screen array of fields, one every second line, far taller than its
// window: the form scrolls to the field of the current row, not to the top of
// the grid the fields lie in.
void TestContainerSession::formScrollsToTheCurrentFieldOfAScreenArray()
{
    QByteArray values;
    for (int row = 0; row < 40; ++row)
        values += "{Value " + QByteArray::number(100 + row) + " {{value \"v" +
                  QByteArray::number(row) + "\"}} {}}";
    RuntimePeer peer(m_session.options(QStringLiteral("containers-8")));
    QPointer<View> view = StandInSession::start(
        peer,
        "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
        "{{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}{Form 2 {{name \"array\"}} "
        "{{Grid 3 {} {{Matrix 20 {{colName \"m\"}{active \"1\"}{stepY \"2\"}"
        "{dialogType \"InputArray\"}{size \"40\"}{pageSize \"40\"}{bufferSize \"40\"}"
        "{offset \"0\"}{currentRow \"36\"}} {{Edit 21 {{posX \"0\"}{posY \"0\"}"
        "{width \"8\"}} {}}{ValueList 22 {} {" +
            values + "}}}}}}}}}}}}}\n",
        139);
    QVERIFY(view);
    auto *matrix = dynamic_cast<NMatrix *>(view->nodeById(20).get());
    auto *form = dynamic_cast<NForm *>(view->nodeById(2).get());
    QVERIFY(matrix && matrix->isFieldMode() && form && form->scrollView());
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    WScrollView *scroll = form->scrollView();
    QTRY_VERIFY(scroll->isVisible());
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY(matrix->currentValue() && matrix->currentValue()->widget());
    QWidget *field = matrix->currentValue()->widget();
    QCOMPARE(field, view->nodeById(136)->widget());
    const auto shown = [scroll, field] {
        const QRect at(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().contains(at);
    };
    scroll->verticalScrollBar()->setValue(0);
    QVERIFY(!shown());
    form->ensureNodeVisible(NodePointer(), view->nodeById(20));
    QVERIFY(shown());
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestContainerSession, QApplication)
#include "tst_containersession.moc"
