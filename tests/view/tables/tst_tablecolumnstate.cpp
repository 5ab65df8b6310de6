// The table's column state against the runtime stand-in over loopback: the
// settings group of a table, the user's widths, order and sort kept in the
// settings store of an isolated home and restored on a second run, sorting
// by header clicks, section moves dealing out tab indexes and ordinals, and
// the header menu and column chooser driven while their loops run.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../popupwatcher.h"
#include "../standinsession.h"
#include "config/settingsmanager.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/widget/columnlisttoolbox.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

struct Column
{
    QByteArray attributes; // of the TableColumn, besides its colName and text
    QByteArray text;
};

// Window "w" with an active Dialog and Form "f" holding Table 20 with the
// attributes, and three columns 21, 31 and 41 ("a" Name, "b" Done, "c"
// Kind) of ten rows each.
QByteArray tableTree(const QByteArray &tableAttributes, const QList<QByteArray> &columnExtras = {},
                     const QByteArray &focus = "20")
{
    // Both arrays are indexed by the column number c, so column 1 has the colName "b" and the text
    // "Done".
    const char *names[] = {"a", "b", "c"};
    const char *texts[] = {"Name", "Done", "Kind"};
    QByteArray columns;
    for (int c = 0; c < 3; ++c) {
        // The ids are spaced so that nothing collides. Column c is 21 + 10c, its Edit 22 + 10c,
        // its ValueList 23 + 10c and its values start at 100(c + 1). For c = 1 that gives 31, 32,
        // 33 and the values 200 to 209. A test that adds nodes must stay clear of these.
        const QByteArray id = QByteArray::number(21 + 10 * c);
        QByteArray values;
        for (int i = 0; i < 10; ++i)
            values += "{Value " + QByteArray::number(100 * (c + 1) + i) + " {{value \"" + names[c] +
                      QByteArray::number(i) + "\"}} {}}";
        // value() returns an empty array past the end of the list, so a test passes extras only up
        // to the last column it wants to change.
        const QByteArray extra = columnExtras.value(c);
        QByteArray text = texts[c];
        // Extras that bring their own text replace the default one. Without this the column would
        // carry the text attribute twice.
        if (extra.contains("{text "))
            text.clear();
        // The Edit widths are 8, 9 and 10 for the three columns. The 9 is what the tests later
        // expect to find in the store for column 1.
        columns += "{TableColumn " + id + " {{colName \"" + names[c] + "\"}" +
                   (text.isEmpty() ? QByteArray() : "{text \"" + text + "\"}") + extra +
                   "} {{Edit " + QByteArray::number(22 + 10 * c) + " {{width \"" +
                   QByteArray::number(8 + c) + "\"}} {}}{ValueList " +
                   QByteArray::number(23 + 10 * c) + " {} {" + values + "}}}}";
    }
    // The tree is always order 1, which is why m_order starts at 1 and the first answer goes out
    // as 2.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"" + focus +
           "\"}} {{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{posX \"0\"}{posY \"0\"}"
           "{gridWidth \"40\"}{gridHeight \"10\"}" +
           tableAttributes + "} {" + columns + "}}}}}}}}}}}\n";
}

// The attributes most rows start from. Tests derive variants with replace(), which silently does
// nothing when the searched text is absent, so changing a spelling here means changing those calls
// too. Size, bufferSize and pageSize are all 10, equal to the ten values of each column.
const QByteArray displayArray = "{tabName \"t\"}{size \"10\"}{offset \"0\"}{bufferSize \"10\"}"
                                "{pageSize \"10\"}{currentRow \"0\"}{currentColumn \"0\"}"
                                "{active \"1\"}{dialogType \"DisplayArray\"}";

// Returns null for a null view, for a missing node 20 and for a node of another type, so callers
// check the result once with QVERIFY. The result is a raw pointer and must not be used after the
// window has been removed.
NTable *tableOf(View *view)
{
    return view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
}

SettingsManager &store()
{
    return SettingsManager::instance();
}

// Sends the context menu event synchronously. The menu's own loop therefore runs inside this call,
// and a PopupWatcher has to exist before it or nothing would pick an entry.
void openHeaderMenu(NTable *table, int column)
{
    QHeaderView *header = table->strategy()->headerView();
    // The column is a logical index, and sectionViewportPosition() translates it to where the
    // section is now. The 4 pixels put the point inside the section instead of on its edge.
    const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
    QApplication::sendEvent(header, &event);
}

} // namespace

// Every test function plays the runtime's side through a RuntimePeer: it sends a tree, acts on the
// header as a user would, then compares the events that come back or the keys in the store.
// Functions ending in _data supply the rows, and Qt Test runs the function of the same name once
// for each row, with init() and cleanup() around it.
class TestTableColumnState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settingsGroups_data();
    void settingsGroups();
    void secondRunRestoresWidthOrderAndSort();
    void changedProgramIgnoresTheStoredChoices();
    void forcedDefaultsNeitherReadNorWrite();
    void headerClicks_data();
    void headerClicks();
    void sectionMovesDealOutTabIndexesAndOrdinals();
    void headerMenu_data();
    void headerMenu();
    void columnChooser_data();
    void columnChooser();
    void chooserModelIsSound();
    void resetToDefaultsForgetsTheStore();

private:
    View *startTable(RuntimePeer &peer, const QByteArray &tree);
    // Waits for the next event message (answered with the orders) and
    // returns it without its frame.
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());
    // Event messages until one contains the text; the one found, or the
    // texts seen.
    QString eventContaining(RuntimePeer &peer, const QString &text);
    // Nothing further arrives within a short while; with allowed, only
    // events that hold that text (the page negotiation of a resized view).
    bool quiet(RuntimePeer &peer, const QString &allowed = QString());

    StandInSession m_session;
    // Index into peer.received() of the first message not yet looked at. nextEvent() moves it
    // forward, while quiet() only reads from it. It belongs to one peer, so a test that reads
    // events from a second peer sets it back to 0.
    qsizetype m_seen = 0;
    // Number of the last order sent. It is raised before each send, so the orders after the tree
    // are numbered 2, 3 and so on without a gap. Orders sent directly by a test must use the same
    // counter.
    int m_order = 1;
};

void TestTableColumnState::initTestCase()
{
    CFEAui::install();
}

void TestTableColumnState::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
    // The store is a single instance shared by all tests. Its flags and the Forms group are reset
    // before each function and each data row, so that no row sees widths or signatures left by the
    // one before.
    store().setSettingsDisabled(false);
    store().setSettingsWriteProtected(false);
    store().remove(QStringLiteral("Forms"));
}

void TestTableColumnState::cleanup()
{
    // Qt Test calls this after a failed test as well, so the session is closed before the next
    // init() listens again.
    QVERIFY(m_session.close());
}

QString TestTableColumnState::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    // Only looks ahead and leaves m_seen alone, because it is called repeatedly while waiting.
    const auto arrived = [&] {
        for (qsizetype i = m_seen; i < peer.received().size(); ++i) {
            if (peer.received().at(i).data.startsWith("event _om"))
                return true;
        }
        return false;
    };
    // The marker is returned instead of failing here, so that the caller's comparison shows it.
    // eventContaining() also recognises it and stops.
    if (!waitUntil(arrived, 5000))
        return QStringLiteral("(nothing)");
    // Steps over messages that are not events. The loop needs no bounds check because the wait
    // above has just proved that an event lies at or after m_seen.
    while (!peer.received().at(m_seen).data.startsWith("event _om"))
        ++m_seen;
    QString data = QString::fromUtf8(peer.received().at(m_seen++).data);
    // Each event is answered with an order, empty by default, so the first answer after the tree
    // reads "om 2 {}".
    peer.send("om " + QByteArray::number(++m_order) + " {" + answer + "}\n");
    // Removes the frame at both ends. "event _om 4{}{{ConfigureEvent 0{...}}}" followed by a
    // newline becomes "{ConfigureEvent 0{...}}", so expected texts need no event number.
    data.remove(QRegularExpression(QStringLiteral("^event _om \\d+\\{\\}\\{")));
    data.remove(QRegularExpression(QStringLiteral("\\}\n$")));
    return data;
}

QString TestTableColumnState::eventContaining(RuntimePeer &peer, const QString &text)
{
    QStringList seen;
    // Takes and answers at most eight events. Those before the match are consumed too and cannot
    // be read again afterwards.
    for (int i = 0; i < 8; ++i) {
        const QString event = nextEvent(peer);
        if (event.contains(text))
            return event;
        seen << event;
        if (event == QLatin1String("(nothing)"))
            break;
    }
    // Without a match the texts seen are returned joined, so a failing comparison prints what
    // arrived instead of the wanted event.
    return seen.join(QLatin1String(" | "));
}

bool TestTableColumnState::quiet(RuntimePeer &peer, const QString &allowed)
{
    // Absence can only be checked by waiting, so each call costs 100 ms. The scan starts at
    // m_seen, which means an event that arrived earlier and was not read counts as unexpected too.
    // Messages that are not events are ignored.
    QTest::qWait(100);
    for (qsizetype i = m_seen; i < peer.received().size(); ++i) {
        const QByteArray &data = peer.received().at(i).data;
        if (data.startsWith("event _om") &&
            (allowed.isEmpty() || !QString::fromUtf8(data).contains(allowed))) {
            qWarning("unexpected: %s", peer.received().at(i).data.constData());
            return false;
        }
    }
    return true;
}

View *TestTableColumnState::startTable(RuntimePeer &peer, const QByteArray &tree)
{
    // Returns null when there is no table or it does not become visible within five seconds.
    // Otherwise it returns only after the opening traffic has been read, so the first event a test
    // takes afterwards comes from its own action.
    View *view = StandInSession::start(peer, tree, 20);
    NTable *table = tableOf(view);
    if (!table || !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    // The page-size negotiation, answered with the page the tree has.
    const QString first = nextEvent(peer);
    // An unexpected first event is only logged. The test goes on, and the line helps to explain a
    // later mismatch.
    if (!first.contains(QLatin1String("pageSize")))
        qWarning("first event: %s", qPrintable(first));
    QTest::qWait(50);
    // Drains the follow-up messages until 100 ms pass without a new one. Anything left here would
    // be taken for the result of the test's click or move.
    while (waitUntil([&] { return peer.received().size() > m_seen; }, 100))
        nextEvent(peer);
    return view;
}

void TestTableColumnState::settingsGroups_data()
{
    // Each row gives the table other attributes to be named by. With a tabName the group uses it,
    // followed by the tag if there is one. The other rows have no tabName and show the title_ and
    // name_ forms.
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("group");
    QTest::newRow("tab name and tag") << QByteArray("{tabName \"items\"}{tag \"big\"}")
                                      << QStringLiteral("Forms/Table Columns/f.items.big/");
    QTest::newRow("title") << QByteArray("{text \"Lines\"}")
                           << QStringLiteral("Forms/Table Columns/f.title_Lines/");
    QTest::newRow("name") << QByteArray("{name \"t1\"}")
                          << QStringLiteral("Forms/Table Columns/f.name_t1/");
    // A slash would otherwise open a nested settings group. The doubled backslash of the tree text
    // stands for one backslash, so the title a/b\c becomes a%2Fb%5Cc.
    QTest::newRow("separators in a title stay in one group")
        << QByteArray("{text \"a/b\\\\c\"}")
        << QStringLiteral("Forms/Table Columns/f.title_a%2Fb%5Cc/");
}

void TestTableColumnState::settingsGroups()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, group);
    RuntimePeer peer(m_session.options(QStringLiteral("group")));
    QByteArray table = displayArray;
    // The shared attributes name the tab "t", which would decide the group in every row. It is
    // taken out so that the attributes of the row decide.
    table.replace("{tabName \"t\"}", "");
    View *view = StandInSession::start(peer, tableTree(table + attributes), 20);
    NTable *own = tableOf(view);
    QVERIFY(own);
    QCOMPARE(own->settingsKey(), group);
    // The signature of a first run is written at once.
    QTRY_VERIFY(store().contains(QLatin1Char('/') + group + QLatin1String("KRT_numColumns")));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::secondRunRestoresWidthOrderAndSort()
{
    const QString group = QStringLiteral("Forms/Table Columns/f.t/");
    {
        RuntimePeer peer(m_session.options(QStringLiteral("first")));
        View *view = startTable(peer, tableTree(displayArray));
        NTable *table = tableOf(view);
        QVERIFY(table);
        QHeaderView *header = table->strategy()->headerView();
        // The KRT_ keys hold the layout as the program gave it: three columns, a page of 10 and
        // width 9 for column 1. They are there before the user has changed anything.
        QCOMPARE(store().value(group + QLatin1String("KRT_numColumns")).toInt(), 3);
        QCOMPARE(store().value(group + QLatin1String("KRT_pageSize")).toInt(), 10);
        QCOMPARE(store().value(group + QLatin1String("1/KRT_width")).toString(),
                 QStringLiteral("9"));
        header->resizeSection(0, 123);
        // moveSection() takes visual positions. Moving position 2 to 0 gives the order Kind, Name,
        // Done.
        header->moveSection(2, 0);
        // A click on "Done" asks the runtime to sort by it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // Other events may come before the sort because a width and the order were just changed,
        // so the test searches for it instead of taking the next one.
        QCOMPARE(eventContaining(peer, QStringLiteral("sort")),
                 QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ sortColumn \"1\"}"
                                "{ sortType \"asc\"}}}"));
        // The click only asks for the sort. The table's own sort state changes when the runtime
        // sends the attributes back, and the wait for "asc" makes sure this has happened before
        // the window is removed.
        peer.send("om " + QByteArray::number(++m_order) +
                  " {{un 20 {{sortColumn \"1\"}{sortType \"asc\"}}}}\n");
        QTRY_COMPARE(table->getSortType(), QStringLiteral("asc"));
        // The window goes: the table writes its state.
        peer.send("om " + QByteArray::number(++m_order) + " {{rn 1}}\n");
        // The wait is for tableStyle and not for a KRT_ key, because the KRT_ keys exist from the
        // start of the run and would end the wait too early.
        QTRY_VERIFY(store().contains(QLatin1Char('/') + group + QLatin1String("tableStyle")));
        QVERIFY(StandInSession::stop(peer));
    }
    QCOMPARE(store().value(group + QLatin1String("numColumns")).toInt(), 3);
    QCOMPARE(store().value(group + QLatin1String("0/pixelWidth")).toInt(), 123);
    // realColumn is the visual position of a column, stored under its logical index. With the
    // order Kind, Name, Done, column 2 is at 0 and column 0 at 1.
    QCOMPARE(store().value(group + QLatin1String("2/realColumn")).toInt(), 0);
    QCOMPARE(store().value(group + QLatin1String("0/realColumn")).toInt(), 1);
    QCOMPARE(store().value(group + QLatin1String("1/colName")).toString(), QStringLiteral("b"));
    QCOMPARE(store().value(group + QLatin1String("1/text")).toString(), QStringLiteral("Done"));
    QCOMPARE(store().value(group + QLatin1String("1/width")).toInt(), 9);
    QCOMPARE(store().value(group + QLatin1String("sortColumn")).toInt(), 1);
    QCOMPARE(store().value(group + QLatin1String("sortColName")).toString(), QStringLiteral("b"));
    QCOMPARE(store().value(group + QLatin1String("sortType")).toString(), QStringLiteral("asc"));
    QCOMPARE(store().value(group + QLatin1String("tableStyle")).toInt(), 0);
    // The front end of the first run has to be gone before the second session starts.
    QVERIFY(waitUntil([] { return CFEAui::frontEnds().isEmpty(); }, 5000));

    // The new peer begins with an empty list of messages and again sends its tree as order 1, so
    // both counters start over.
    m_seen = 0;
    m_order = 1;
    RuntimePeer peer(m_session.options(QStringLiteral("second")));
    // startTable() is avoided here because it would read and discard the opening events, among
    // them the restored sort this test looks for.
    View *view = StandInSession::start(peer, tableTree(displayArray), 20);
    NTable *table = tableOf(view);
    QVERIFY(table);
    QTRY_VERIFY(table->widget()->isVisible());
    QHeaderView *header = table->strategy()->headerView();
    QCOMPARE(table->strategy()->columnWidth(0), 123);
    QCOMPARE(header->visualIndex(2), 0);
    QCOMPARE(header->visualIndex(0), 1);
    // The stored sort goes to the runtime at once: the table is active.
    const QString sorted = eventContaining(peer, QStringLiteral("sortColumn"));
    // Exactly one match is demanded, so an event that names the sort column twice fails as well.
    // The event text is printed on failure.
    QVERIFY2(sorted.count(QLatin1String("sortColumn \"1\"")) == 1, qPrintable(sorted));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::changedProgramIgnoresTheStoredChoices()
{
    const QString group = QStringLiteral("Forms/Table Columns/f.t/");
    {
        RuntimePeer peer(m_session.options(QStringLiteral("first")));
        NTable *table = tableOf(startTable(peer, tableTree(displayArray)));
        QVERIFY(table);
        table->strategy()->headerView()->resizeSection(0, 140);
        peer.send("om " + QByteArray::number(++m_order) + " {{rn 1}}\n");
        QTRY_VERIFY(store().contains(QLatin1Char('/') + group + QLatin1String("tableStyle")));
        QVERIFY(StandInSession::stop(peer));
    }
    QVERIFY(waitUntil([] { return CFEAui::frontEnds().isEmpty(); }, 5000));
    // Another page size: the signature no longer fits.
    QByteArray changed = displayArray;
    // Only the page size differs, and the columns stay the same. That alone must be enough to drop
    // the stored width of 140.
    changed.replace("{pageSize \"10\"}", "{pageSize \"7\"}");
    // The counters are not reset for this peer because the rest of the test reads no events and
    // sends no numbered orders.
    RuntimePeer peer(m_session.options(QStringLiteral("second")));
    NTable *table = tableOf(StandInSession::start(peer, tableTree(changed), 20));
    QVERIFY(table);
    QVERIFY(table->strategy()->columnWidth(0) != 140);
    // The new signature replaces the old one, 10 becoming 7, so a further run of the changed
    // program would find a match.
    QTRY_COMPARE(store().value(group + QLatin1String("KRT_pageSize")).toInt(), 7);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::forcedDefaultsNeitherReadNorWrite()
{
    RuntimePeer peer(m_session.options(QStringLiteral("forced")));
    QByteArray tree = tableTree(displayArray);
    // The style of the window asks for the defaults.
    tree.replace("{{Window 1 {{name \"w\"}}",
                 "{{StyleList 90 {} {{Style 91 {{name \"Window\"}} {{StyleAttribute 92 "
                 "{{name \"forceDefaultSettings\"}{value \"1\"}} {}}}}}}{Window 1 {{name \"w\"}}");
    // A QPointer turns null if the view is destroyed, so the wait below can test it safely while
    // the window is being removed.
    QPointer<View> view = startTable(peer, tree);
    NTable *table = tableOf(view);
    QVERIFY(table);
    QVERIFY(!table->storedSettingsEnabled());
    peer.send("om " + QByteArray::number(++m_order) + " {{rn 1}}\n");
    // Waiting until node 20 is gone gives the table its chance to write on closing. Checking the
    // store earlier would prove nothing.
    QTRY_VERIFY(view && !view->nodeById(20));
    // The filter covers the whole group, so neither the KRT_ keys of the start nor the state
    // written on closing may be present.
    QVERIFY(store().allKeys().filter(QStringLiteral("Table Columns")).isEmpty());
    QVERIFY(StandInSession::stop(peer));
}

// Header clicks: the runtime's sort state, the click, the event expected
// (empty: none).
void TestTableColumnState::headerClicks_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QList<QByteArray>>("columns");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    // The common frame of the expected events. Each row fills %1 with just the attributes that
    // should be sent.
    const QString sort = QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}%1}}");
    QTest::newRow("unsorted: ascending")
        << displayArray << QList<QByteArray>() << 0
        << sort.arg(QLatin1String("{ sortColumn \"0\"}{ sortType \"asc\"}"));
    // The column is already the sort column, so only sortType is expected. A click on another
    // column changes both and sends both.
    QTest::newRow("ascending column again: descending")
        << displayArray + "{sortColumn \"0\"}{sortType \"asc\"}" << QList<QByteArray>() << 0
        << sort.arg(QLatin1String("{ sortType \"desc\"}"));
    QTest::newRow("descending column again: ascending")
        << displayArray + "{sortColumn \"0\"}{sortType \"desc\"}" << QList<QByteArray>() << 0
        << sort.arg(QLatin1String("{ sortType \"asc\"}"));
    QTest::newRow("another column: ascending by it")
        << displayArray + "{sortColumn \"0\"}{sortType \"desc\"}" << QList<QByteArray>() << 2
        << sort.arg(QLatin1String("{ sortColumn \"2\"}{ sortType \"asc\"}"));
    QTest::newRow("unsortable columns: nothing")
        << displayArray + "{unsortableColumns \"1\"}" << QList<QByteArray>() << 1 << QString();
    // The first list entry is an empty placeholder, so the attribute goes to column 1.
    QTest::newRow("unsortable column: nothing")
        << displayArray << QList<QByteArray>{QByteArray(), "{unsortable \"1\"}"} << 1 << QString();
    QByteArray input = displayArray;
    input.replace("DisplayArray", "Input");
    QTest::newRow("input dialog: nothing") << input << QList<QByteArray>() << 1 << QString();
}

void TestTableColumnState::headerClicks()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<QByteArray>, columns);
    QFETCH(int, column);
    QFETCH(QString, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("clicks")));
    NTable *table = tableOf(startTable(peer, tableTree(attributes, columns)));
    QVERIFY(table);
    QHeaderView *header = table->strategy()->headerView();
    // The click goes to the viewport because that is the widget of a header view that receives
    // mouse events. A position of 5 pixels into the section keeps clear of the left edge, where a
    // press could start a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    if (expected.isEmpty())
        QVERIFY(quiet(peer));
    else
        QCOMPARE(nextEvent(peer), expected);
    // A section beyond the columns (a header the view keeps a moment
    // longer than the columns) asks nothing.
    table->changeOrder(7);
    QVERIFY(quiet(peer));
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::sectionMovesDealOutTabIndexesAndOrdinals()
{
    RuntimePeer peer(m_session.options(QStringLiteral("moves")));
    const QList<QByteArray> columns{"{tabIndex \"1\"}{ordinal \"1\"}",
                                    "{tabIndex \"2\"}{ordinal \"2\"}",
                                    "{tabIndex \"3\"}{ordinal \"3\"}"};
    NTable *table = tableOf(startTable(peer, tableTree(displayArray, columns)));
    QVERIFY(table);
    // "Name" goes to the end: Done, Kind, Name.
    table->strategy()->headerView()->moveSection(0, 2);
    const QString event = nextEvent(peer);
    QCOMPARE(event, QStringLiteral("{ConfigureEvent 0{{idRef \"31\"}{ tabIndex \"1\"}"
                                   "{ ordinal \"1\"}}}"
                                   "{ConfigureEvent 0{{idRef \"41\"}{ tabIndex \"2\"}"
                                   "{ ordinal \"2\"}}}"
                                   "{ConfigureEvent 0{{idRef \"21\"}{ tabIndex \"3\"}"
                                   "{ ordinal \"3\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

// The header menu: the table, the entries expected ("text|enabled
// checked"), the entry picked and the event expected (empty: none).
void TestTableColumnState::headerMenu_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QList<QByteArray>>("columns");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("expected");
    // These entries close most of the expected menus. They carry no "|" flags, unlike the column
    // entries, where "ec" is enabled and checked, "e-" enabled and unchecked, and "-c" disabled
    // and checked.
    const QStringList tail{QStringLiteral("---"), QStringLiteral("More..."),
                           QStringLiteral("Adjust Size"), QStringLiteral("Reset to Defaults"),
                           QStringLiteral("Reset Sort Order")};
    QTest::newRow("hide a column")
        << displayArray << QList<QByteArray>()
        << QStringList{QStringLiteral("Name|ec"), QStringLiteral("Done|ec"),
                       QStringLiteral("Kind|ec")} +
               tail
        << QStringLiteral("Done")
        << QStringLiteral("{ConfigureEvent 0{{idRef \"31\"}{ hidden \"2\"}}}");
    // In these rows hidden "2" marks a column hidden by the user, which stays in the menu
    // unchecked, and "0" a column shown again. Hidden "1" is the program's choice and keeps the
    // column out of the menu.
    QTest::newRow("show a column the user hid")
        << displayArray << QList<QByteArray>{QByteArray(), "{hidden \"2\"}"}
        << QStringList{QStringLiteral("Name|ec"), QStringLiteral("Done|e-"),
                       QStringLiteral("Kind|ec")} +
               tail
        << QStringLiteral("Done")
        << QStringLiteral("{ConfigureEvent 0{{idRef \"31\"}{ hidden \"0\"}}}");
    QTest::newRow("last visible column cannot be hidden; program-hidden not listed")
        << displayArray << QList<QByteArray>{QByteArray(), "{hidden \"2\"}", "{hidden \"1\"}"}
        << QStringList{QStringLiteral("Name|-c"), QStringLiteral("Done|e-")} + tail << QString()
        << QString();
    QByteArray input = displayArray;
    input.replace("DisplayArray", "InputArray");
    // The current column moves to 1, so "Done" is the entry that must be disabled while the other
    // two stay enabled.
    input.replace("{currentColumn \"0\"}", "{currentColumn \"1\"}");
    QTest::newRow("input: the current column cannot be hidden")
        << input << QList<QByteArray>()
        << QStringList{QStringLiteral("Name|ec"), QStringLiteral("Done|-c"),
                       QStringLiteral("Kind|ec")} +
               tail
        << QString() << QString();
    // The extra replaces the text "Name". Its line break and the two blanks after it collapse to
    // one blank, giving "Unit price".
    QTest::newRow("title on one line; unhidable column left out")
        << displayArray << QList<QByteArray>{"{text \"Unit\\n  price\"}", "{unhidable \"1\"}"}
        << QStringList{QStringLiteral("Unit price|ec"), QStringLiteral("Kind|ec")} + tail
        << QString() << QString();
    QTest::newRow("unhidable columns: no column entries, no More...")
        << displayArray + "{unhidableColumns \"1\"}" << QList<QByteArray>()
        << QStringList{QStringLiteral("---"), QStringLiteral("Adjust Size"),
                       QStringLiteral("Reset to Defaults"), QStringLiteral("Reset Sort Order")}
        << QString() << QString();
    // The menu is opened over column 0, which is the one carrying the unsizable attribute here.
    QTest::newRow("unsizable column: no Adjust Size")
        << displayArray << QList<QByteArray>{"{unsizable \"1\"}"}
        << QStringList{QStringLiteral("Name|ec"),         QStringLiteral("Done|ec"),
                       QStringLiteral("Kind|ec"),         QStringLiteral("---"),
                       QStringLiteral("More..."),         QStringLiteral("Reset to Defaults"),
                       QStringLiteral("Reset Sort Order")}
        << QString() << QString();
    // The empty expectation means that picking this entry must send no event, although the table
    // starts out sorted.
    QTest::newRow("reset sort order")
        << displayArray + "{sortColumn \"1\"}{sortType \"asc\"}" << QList<QByteArray>()
        << QStringList{QStringLiteral("Name|ec"), QStringLiteral("Done|ec"),
                       QStringLiteral("Kind|ec")} +
               tail
        << QStringLiteral("Reset Sort Order") << QString();
}

void TestTableColumnState::headerMenu()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<QByteArray>, columns);
    QFETCH(QStringList, entries);
    QFETCH(QString, pick);
    QFETCH(QString, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("menu")));
    NTable *table = tableOf(startTable(peer, tableTree(attributes, columns)));
    QVERIFY(table);
    QStringList seen;
    QString name;
    // The watcher is built before the menu opens because openHeaderMenu() returns only after the
    // menu's loop has ended. The entries are copied inside the callback, while the menu is still
    // up.
    PopupWatcher watcher(
        QStringLiteral("ostrand_popup"),
        [&](QWidget *popup) {
            name = popup->objectName();
            if (auto *menu = qobject_cast<QMenu *>(popup))
                seen = PopupWatcher::describe(menu);
        },
        pick);
    openHeaderMenu(table, 0);
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(name, QStringLiteral("ostrand_popup"));
    QCOMPARE(seen, entries);
    if (expected.isEmpty())
        QVERIFY(quiet(peer));
    else
        QCOMPARE(nextEvent(peer), expected);
    QVERIFY(StandInSession::stop(peer));
}

// The chooser opened with "More...": the table, what is done inside, the
// events expected on OK.
void TestTableColumnState::columnChooser_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QList<QByteArray>>("columns");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("shownAfterSteps");
    QTest::addColumn<QString>("expected");
    // "Name" is already hidden, so the first ticked entry is "Done", and it stays. Only "Kind"
    // changes, hence a single event for id 41.
    QTest::newRow("none in a display array keeps the first ticked")
        << displayArray << QList<QByteArray>{"{hidden \"2\"}"} << QStringLiteral("none")
        << QStringList{QStringLiteral("Name|-"), QStringLiteral("Done|x"), QStringLiteral("Kind|-")}
        << QStringLiteral("{ConfigureEvent 0{{idRef \"41\"}{ hidden \"2\"}}}");
    QByteArray input = displayArray;
    input.replace("DisplayArray", "InputArray");
    input.replace("{currentColumn \"0\"}", "{currentColumn \"2\"}");
    QTest::newRow("none in input keeps the current column")
        << input << QList<QByteArray>() << QStringLiteral("none")
        << QStringList{QStringLiteral("Name|-"), QStringLiteral("Done|-"), QStringLiteral("Kind|x")}
        << QStringLiteral("{ConfigureEvent 0{{idRef \"21\"}{ hidden \"2\"}}}"
                          "{ConfigureEvent 0{{idRef \"31\"}{ hidden \"2\"}}}");
    // "Name" is not listed, so "Kind" is row 1 of the chooser but still column 2 of the table. The
    // row guards against mixing up the two indexes: the current column 2 must be found as "Kind".
    QTest::newRow("the current column stays when a column before it is not listed")
        << input << QList<QByteArray>{"{hidden \"1\"}"} << QStringLiteral("none")
        << QStringList{QStringLiteral("Done|-"), QStringLiteral("Kind|x")}
        << QStringLiteral("{ConfigureEvent 0{{idRef \"31\"}{ hidden \"2\"}}}");
    QTest::newRow("all shows the columns the user hid")
        << displayArray << QList<QByteArray>{"{hidden \"2\"}", QByteArray(), "{hidden \"2\"}"}
        << QStringLiteral("all")
        << QStringList{QStringLiteral("Name|x"), QStringLiteral("Done|x"), QStringLiteral("Kind|x")}
        << QStringLiteral("{ConfigureEvent 0{{idRef \"21\"}{ hidden \"0\"}}}"
                          "{ConfigureEvent 0{{idRef \"41\"}{ hidden \"0\"}}}");
    // Only "Kind" is ticked at the start, so unticking row 2 is refused. No column differs from
    // before and OK sends nothing.
    QTest::newRow("the last ticked entry stays; unchanged columns send nothing")
        << displayArray << QList<QByteArray>{"{hidden \"2\"}", "{hidden \"2\"}"}
        << QStringLiteral("untick2")
        << QStringList{QStringLiteral("Name|-"), QStringLiteral("Done|-"), QStringLiteral("Kind|x")}
        << QString();
}

void TestTableColumnState::columnChooser()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<QByteArray>, columns);
    QFETCH(QString, steps);
    QFETCH(QStringList, shownAfterSteps);
    QFETCH(QString, expected);
    RuntimePeer peer(m_session.options(QStringLiteral("chooser")));
    NTable *table = tableOf(startTable(peer, tableTree(attributes, columns)));
    QVERIFY(table);
    QStringList shown;
    QString title;
    bool warning = false;
    // The chooser opens from the menu's loop: a second watcher takes it.
    PopupWatcher chooserWatcher(QStringLiteral("ColumnListToolbox"), [&](QWidget *popup) {
        auto *dialog = qobject_cast<ColumnListToolboxManager *>(popup);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        warning = dialog->form().m_LblWarning->isVisible();
        QAbstractItemModel *model = dialog->form().m_List->model();
        if (steps == QLatin1String("none"))
            dialog->form().m_None->click();
        else if (steps == QLatin1String("all"))
            dialog->form().m_All->click();
        else if (steps == QLatin1String("untick2"))
            model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
        // Read after the step and before OK, so the list shows which entry the chooser itself kept
        // ticked.
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString() +
                         (dialog->isRowChecked(row) ? QStringLiteral("|x") : QStringLiteral("|-"));
        // This has to come last, since the events for the changed columns are expected on OK.
        dialog->form().m_Ok->click();
    });
    PopupWatcher menuWatcher(QStringLiteral("ostrand_popup"), nullptr, QStringLiteral("More..."));
    openHeaderMenu(table, 0);
    // The check polls, so it holds whether the chooser comes up before or after openHeaderMenu()
    // returns.
    QTRY_COMPARE(chooserWatcher.seen, 1);
    QCOMPARE(title, QStringLiteral("Column chooser"));
    QVERIFY(warning);
    QCOMPARE(shown, shownAfterSteps);
    if (expected.isEmpty())
        QVERIFY(quiet(peer));
    else
        QCOMPARE(nextEvent(peer), expected);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::chooserModelIsSound()
{
    RuntimePeer peer(m_session.options(QStringLiteral("model")));
    NTable *table = tableOf(startTable(peer, tableTree(displayArray)));
    QVERIFY(table);
    ColumnListToolboxManager dialog(table->widget(), NodePointer(table));
    // The dialog is not run here, so its form is set up by hand before the model is used.
    dialog.form().setupUi(&dialog);
    // The tester is attached before fillColumns(), so it also watches the signals sent while the
    // rows are filled in. In QtTest mode a violation counts as a failure of this test.
    QAbstractItemModelTester tester(dialog.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog.fillColumns();
    CLTModel *model = dialog.model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 1);
    // The model is a flat list of one column, so its entries have no parent, and row 3 is past the
    // end of three rows.
    QVERIFY(!model->parent(model->index(0, 0)).isValid());
    QVERIFY(!model->index(3, 0).isValid());
    // Only the check state can be edited: the edit role yields no data and refuses to be set.
    QVERIFY(!model->data(model->index(0, 0), Qt::EditRole).isValid());
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    // The last one is refused, silently.
    QVERIFY(model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    // setData() returned true although the tick stayed, so its result does not tell whether the
    // state changed. The entry itself has to be asked.
    QVERIFY(dialog.isEntryChecked(2));
    dialog.allClicked();
    QCOMPARE(model->tickedCount(), 3);
    dialog.noneClicked();
    // "None" leaves one entry ticked, in keeping with the rule that at least one column stays
    // visible.
    QCOMPARE(model->tickedCount(), 1);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableColumnState::resetToDefaultsForgetsTheStore()
{
    const QString group = QStringLiteral("Forms/Table Columns/f.t/");
    RuntimePeer peer(m_session.options(QStringLiteral("reset")));
    NTable *table =
        tableOf(startTable(peer, tableTree(displayArray, {QByteArray(), "{hidden \"2\"}"})));
    QVERIFY(table);
    // Makes sure there is something to forget. Otherwise the empty store at the end would prove
    // nothing.
    QVERIFY(store().contains(QLatin1Char('/') + group + QLatin1String("KRT_numColumns")));
    QHeaderView *header = table->strategy()->headerView();
    header->moveSection(2, 0);
    header->resizeSection(0, 150);
    PopupWatcher watcher(QStringLiteral("ostrand_popup"), nullptr,
                         QStringLiteral("Reset to Defaults"));
    openHeaderMenu(table, 0);
    QCOMPARE(watcher.seen, 1);
    // The order and widths of the program come back; nothing is stored.
    QCOMPARE(header->visualIndex(2), 2);
    QVERIFY(table->strategy()->columnWidth(0) != 150);
    QVERIFY(store().allKeys().filter(QStringLiteral("Table Columns")).isEmpty());
    // The changed layout may renegotiate the page, so events with pageSize are let through. Any
    // other event fails, including one that would show the hidden "Done" again.
    QVERIFY(quiet(peer, QStringLiteral("pageSize")));
    QVERIFY(StandInSession::stop(peer));
}

// The moc output is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
MOX_ISOLATED_TEST_MAIN(TestTableColumnState, QApplication)
#include "tst_tablecolumnstate.moc"
