// Tables against the runtime stand-in over loopback: the stand-in sets the
// row model, a real key or scroll goes to the table widget, and the payload
// the stand-in receives is compared with the text written by hand (the
// attributes of one ConfigureEvent compared as a set).
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../modeltester.h"
#include "../standinsession.h"
#include "view/actions/localactionmanager.h"
#include "view/core/view.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

namespace {

// Builds count adjacent Value nodes with ids running up from first, so a test can address one cell
// by id. values(100, 10, "n") gives Value 100 with "n0" up to Value 109 with "n9"; a count of 0
// gives an empty text.
QByteArray values(int first, int count, const QByteArray &prefix)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(first + i) + " {{value \"" + prefix +
                QByteArray::number(i) + "\"}} {}}";
    return text;
}

// Window "w" with an active Dialog and a Form holding Table 20: an Edit
// column (21), a CheckBox column (31), a ComboBox column (41) and a
// RowInfoList (50) of ten rows, the second selected.
QByteArray tableTree(const QByteArray &tableAttributes)
{
    // Ids are fixed by row so that later orders can target them: check value 200 + i and RowInfo
    // 500 + i belong to row i while the offset is 0. Row 1 is the one that is both checked and
    // selected.
    QByteArray rows;
    QByteArray checks;
    for (int i = 0; i < 10; ++i)
        checks += "{Value " + QByteArray::number(200 + i) + " {{value \"" + (i == 1 ? "1" : "0") +
                  "\"}} {}}";
    for (int i = 0; i < 10; ++i)
        rows += "{RowInfo " + QByteArray::number(500 + i) + " {{selected \"" +
                (i == 1 ? "1" : "0") + "\"}} {}}";
    // The order is numbered om 1, so a test's own orders have to count on from there. The closing
    // braces must balance over all the concatenated parts; tableAttributes lands inside Table 20's
    // attribute list and must hold only {name "value"} pairs.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"20\"}} "
           "{{Window 1 {{name \"w\"}} {{Dialog 10 {{active \"1\"}} {}}"
           "{Form 2 {{name \"f\"}} {{Grid 3 {} {{Table 20 {{tabName \"t\"}{posX \"0\"}"
           "{posY \"0\"}{gridWidth \"40\"}{gridHeight \"10\"}" +
           tableAttributes +
           "} {{TableColumn 21 {{colName \"a\"}{text \"Name\"}} {{Edit 22 {{width \"10\"}} {}}"
           "{ValueList 23 {} {" +
           values(100, 10, "n") +
           "}}}}"
           "{TableColumn 31 {{colName \"b\"}{text \"Done\"}} {{CheckBox 32 {{width \"3\"}"
           "{valueChecked \"1\"}{valueUnchecked \"0\"}} {}}{ValueList 33 {} {" +
           checks +
           "}}}}"
           "{TableColumn 41 {{colName \"c\"}{text \"Kind\"}} {{ComboBox 42 {{width \"6\"}} "
           "{{Item 43 {{name \"x\"}{text \"Ex\"}} {}}}}{ValueList 44 {} {" +
           values(300, 10, "k") + "}}}}{RowInfoList 50 {} {" + rows + "}}}}}}}}}}}}}\n";
}

// Row model for most cases: 100 rows, of which a buffer of ten is supplied from offset 0. Tests
// append further attributes to it or replace the dialogType in a copy, so the shared constant
// stays unchanged.
const QByteArray displayArray = "{size \"100\"}{offset \"0\"}{bufferSize \"10\"}{pageSize \"10\"}"
                                "{currentRow \"0\"}{currentColumn \"0\"}{active \"1\"}"
                                "{dialogType \"DisplayArray\"}";

// The table, its model watched by the model tester from the first look on.
NTable *tableOf(View *view)
{
    // Gives null for a null view, for a missing node 20 and for a node of another type, so callers
    // can test one pointer.
    auto *table = view ? dynamic_cast<NTable *>(view->nodeById(20).get()) : nullptr;
    if (table && table->strategy())
        watchedModel(table->strategy()->model());
    return table;
}

} // namespace

// Qt Test runs the private slots as tests, and init and cleanup surround each data row too. Every
// row of rowModelSequences therefore gets a fresh listening session, a message count of 0 and an
// order number of 1.
class TestTableSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tableShowsTheRuntimesColumnsAndCells();
    void rowModelSequences_data();
    void rowModelSequences();
    void scrollIsClampedAndReplayedAfterTheAnswer();
    void pageSizeIsForcedOncePerBurst();
    void hiddenTableNegotiatesOnceShown();

private:
    // Starts the stand-in with the tree, answers the first page-size
    // negotiation with the row model, and waits until the table shows it.
    View *startTable(RuntimePeer &peer, const QByteArray &attributes, const QByteArray &rowModel);
    // Waits for the next event message and answers it with the orders.
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());

    StandInSession m_session;
    // Number of messages in peer.received() that the test has already consumed. A larger received
    // count means a message is waiting; an equal count means that everything sent so far was
    // expected.
    qsizetype m_seen = 0;
    // Number of the last order sent to the view. It starts at 1 because the tree itself is om 1;
    // direct sends use ++m_order, so they must share this counter with the answers given through
    // nextEvent.
    int m_order = 1;
};

void TestTableSession::initTestCase()
{
    CFEAui::install();
}

void TestTableSession::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestTableSession::cleanup()
{
    // Runs after a failed test as well. A failing QVERIFY leaves the test function early and skips
    // the stop call at its end.
    QVERIFY(m_session.close());
}

// Passes the shared counters on, so that messages are taken in the order received and answers fit
// into the same order sequence as the direct sends.
QString TestTableSession::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    return nextEventMessage(peer, m_seen, m_order, answer);
}

// Returns null when the table is missing or does not become visible within five seconds, so
// callers must check the result. The first event is consumed here; the next one a test reads is
// caused by its own action.
View *TestTableSession::startTable(RuntimePeer &peer, const QByteArray &attributes,
                                   const QByteArray &rowModel)
{
    View *view = StandInSession::start(peer, tableTree(attributes), 50);
    NTable *table = tableOf(view);
    if (!table || !waitUntil([table] { return table->widget()->isVisible(); }, 5000))
        return nullptr;
    // The row model is only a list of attributes, so it is wrapped as an update of node 20. An
    // empty one gives an empty answer, and the attributes from the tree stay in force.
    const QString first =
        nextEvent(peer, rowModel.isEmpty() ? QByteArray() : "{un 20 {" + rowModel + "}}");
    // An unexpected first event is only logged. The test then goes on, and the warning helps to
    // explain a later mismatch.
    if (!first.contains(QLatin1String("pageSize")))
        qWarning("first event: %s", qPrintable(first));
    return view;
}

void TestTableSession::tableShowsTheRuntimesColumnsAndCells()
{
    RuntimePeer peer(m_session.options(QStringLiteral("table-1")));
    QPointer<View> view = startTable(peer, displayArray, QByteArray());
    QVERIFY(view);
    NTable *table = tableOf(view);
    auto *widget = qobject_cast<QAbstractItemView *>(table->widget());
    QVERIFY(widget);
    WTableModel *model = table->strategy()->model();
    QCOMPARE(model->columnCount(), 3);
    // The row count follows the size attribute, not the ten values that were supplied.
    QCOMPARE(model->rowCount(), 100);
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Name"));
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Kind"));
    // Cells only in the buffer window; odd and even from offset + index.
    QTRY_COMPARE(model->data(model->index(3, 0), Qt::DisplayRole).toString(), QStringLiteral("n3"));
    // With offset 0 and bufferSize 10 the buffer covers rows 0 to 9, so row 10 is the first one
    // that exists in the model but has neither data nor an item.
    QVERIFY(!model->data(model->index(10, 0), Qt::DisplayRole).isValid());
    QVERIFY(!model->item(10, 0));
    // Row 1 holds "1", which equals the column's valueChecked; row 2 holds "0", its
    // valueUnchecked.
    QTRY_COMPARE(model->data(model->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTRY_COMPARE(model->data(model->index(2, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(table->strategy()->columnWidth(0) > 0);

    // The column hides and shows again on the runtime's word (1 and 2 hide).
    peer.send("om " + QByteArray::number(++m_order) + " {{un 31 {{hidden \"2\"}}}}\n");
    // Model column 1 is TableColumn 31. The check is retried because the order arrives over the
    // socket and is applied later.
    QTRY_VERIFY(table->strategy()->isColumnHidden(1));
    peer.send("om " + QByteArray::number(++m_order) + " {{un 31 {{hidden \"0\"}}}}\n");
    QTRY_VERIFY(!table->strategy()->isColumnHidden(1));
    // A changed header text reaches the header after the update.
    peer.send("om " + QByteArray::number(++m_order) + " {{un 21 {{text \"Who\"}}}}\n");
    QTRY_COMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Who"));
    // A cell's colour.
    peer.send("om " + QByteArray::number(++m_order) + " {{un 103 {{color \"red\"}}}}\n");
    // Value 103 is the fourth value of the first column, hence row 3, column 0 at offset 0.
    QTRY_COMPARE(model->data(model->index(3, 0), Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));
    QVERIFY(StandInSession::stop(peer));
}

// The sequences of the row model: each case sets the model, sends keys to
// the table widget and expects one message per key (an empty text: none;
// the next key's message is then the next one the stand-in receives).
void TestTableSession::rowModelSequences_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("rowModel");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QStringList>("expected");
    // The stand-in's answer to each key's message.
    QTest::addColumn<QByteArrayList>("answers");

    const QString conf = QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}%1}}");
    // Splits the pairs at the bar, wraps each as "{ name "value"}" and sorts them, so the expected
    // text does not depend on the order in which a case lists them. The pairs currentRow 18 and
    // offset 9 become {ConfigureEvent 0{{idRef "20"}{ currentRow "18"}{ offset "9"}}}.
    auto configure = [conf](const QString &pairs) {
        QStringList list = pairs.split(QLatin1Char('|'));
        for (QString &item : list)
            item = QStringLiteral("{ %1}").arg(item);
        list.sort();
        return conf.arg(list.join(QString()));
    };
    // Start and end are absolute row numbers and both are included: 5 to 7 covers three rows. The
    // start is the anchor when a selection is extended.
    auto selection = [](const char *mode, int start, int end) {
        return QStringLiteral("{RowSelectionEvent 0{{idRef \"20\"}{selectionMode \"%1\"}"
                              "{startIndex \"%2\"}{endIndex \"%3\"}}}")
            .arg(QLatin1String(mode))
            .arg(start)
            .arg(end);
    };
    const QByteArray page = "{pageSize \"10\"}{bufferSize \"10\"}{size \"100\"}";

    // The page shows rows 0 to 9, so the first press stays on the page and sends no offset.
    QTest::newRow("page down from the first row: last row of the page")
        << displayArray << page + "{offset \"0\"}{currentRow \"0\"}"
        << QList<QKeyCombination>{Qt::Key_PageDown} << QStringList{configure("currentRow \"9\"")}
        << QByteArrayList();
    // From the last visible row the move is one page less one row: 9 + 9 = 18, with offset 9. The
    // old last row thus becomes the first row of the new page, 9 to 18.
    QTest::newRow("page down from the last row of the page: next page")
        << displayArray << page + "{offset \"0\"}{currentRow \"9\"}"
        << QList<QKeyCombination>{Qt::Key_PageDown}
        << QStringList{configure("currentRow \"18\"|offset \"9\"")} << QByteArrayList();
    QTest::newRow("page up inside the page: first row of the page")
        << displayArray << page + "{offset \"10\"}{currentRow \"15\"}"
        << QList<QKeyCombination>{Qt::Key_PageUp} << QStringList{configure("currentRow \"10\"")}
        << QByteArrayList();
    // The same step upwards: row 10 is the first of its page, so 10 - 9 = 1 becomes both the
    // current row and the offset, and row 10 stays visible at the bottom.
    QTest::newRow("page up from the first row of the page")
        << displayArray << page + "{offset \"10\"}{currentRow \"10\"}"
        << QList<QKeyCombination>{Qt::Key_PageUp}
        << QStringList{configure("currentRow \"1\"|offset \"1\"")} << QByteArrayList();
    // The aggregate text takes one line of the ten, which leaves rows 0 to 8 for data.
    QTest::newRow("summary line: page down stops above it")
        << displayArray + "{aggregateText \"Total\"}" << page + "{offset \"0\"}{currentRow \"0\"}"
        << QList<QKeyCombination>{Qt::Key_PageDown} << QStringList{configure("currentRow \"8\"")}
        << QByteArrayList();
    // No answer is given to the first key, so the table still stands on row 4 when Up arrives and
    // asks for 3, not 4. Requests are counted from the row the runtime has confirmed.
    QTest::newRow("down and up") << displayArray << page + "{offset \"0\"}{currentRow \"4\"}"
                                 << QList<QKeyCombination>{Qt::Key_Down, Qt::Key_Up}
                                 << QStringList{configure("currentRow \"5\""),
                                                configure("currentRow \"3\"")}
                                 << QByteArrayList();
    // End goes to row 99 with offset 100 - 10 = 90. The answer confirms that position, so Home
    // starts from there and has to ask for offset 0 as well.
    QTest::newRow("home and end") << displayArray << page + "{offset \"0\"}{currentRow \"4\"}"
                                  << QList<QKeyCombination>{Qt::Key_End, Qt::Key_Home}
                                  << QStringList{configure("currentRow \"99\"|offset \"90\""),
                                                 configure("currentRow \"0\"|offset \"0\"")}
                                  << QByteArrayList{"{un 20 {{currentRow \"99\"}{offset \"90\"}}}"};
    // Up follows as a probe: if Down had sent something, that message would be read first and
    // would not match currentRow 98.
    QTest::newRow("down on the last row of a display array sends nothing")
        << displayArray << page + "{offset \"90\"}{currentRow \"99\"}"
        << QList<QKeyCombination>{Qt::Key_Down, Qt::Key_Up}
        << QStringList{QString(), configure("currentRow \"98\"")} << QByteArrayList();
    // An input array allows one row past the data: row 100 of a size of 100. The offset becomes 91
    // so that the page, 91 to 100, includes it.
    QTest::newRow("down on the last row of an input array: the append row")
        << QByteArray(displayArray).replace("DisplayArray", "InputArray")
        << page + "{offset \"90\"}{currentRow \"99\"}" << QList<QKeyCombination>{Qt::Key_Down}
        << QStringList{configure("currentRow \"100\"|offset \"91\"")} << QByteArrayList();
    // Page down ends on data row 99 and does not step onto the append row, unlike a single Down
    // from row 99.
    QTest::newRow("page down near the end of an input array stops on the last row")
        << QByteArray(displayArray).replace("DisplayArray", "InputArray")
        << page + "{offset \"90\"}{currentRow \"95\"}" << QList<QKeyCombination>{Qt::Key_PageDown}
        << QStringList{configure("currentRow \"99\"")} << QByteArrayList();
    // Ctrl+End would lead from the append row back to row 99, but nothing is sent. The following
    // Up gives 100 - 1 = 99 and proves the silence.
    QTest::newRow("last row on the append row of an input array sends nothing")
        << QByteArray(displayArray).replace("DisplayArray", "InputArray")
        << page + "{offset \"91\"}{currentRow \"100\"}"
        << QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_End, Qt::Key_Up}
        << QStringList{QString(), configure("currentRow \"99\"")} << QByteArrayList();
    // The first answer moves the current row to 6, so the second key asks for 7, while the
    // selection still starts at row 5. Without that answer the second key would count from 5
    // again.
    QTest::newRow("shift down twice keeps the anchor")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"5\"}"
        << QList<QKeyCombination>{Qt::ShiftModifier | Qt::Key_Down,
                                  Qt::ShiftModifier | Qt::Key_Down}
        << QStringList{configure("currentRow \"6\"") + selection("set", 5, 6),
                       configure("currentRow \"7\"") + selection("set", 5, 7)}
        << QByteArrayList{"{un 20 {{currentRow \"6\"}}}"};
    // Control together with Shift keeps the range from 5 to 6 but changes the mode from "set" to
    // "exset".
    QTest::newRow("shift control down: exset from the anchor")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"5\"}"
        << QList<QKeyCombination>{Qt::ShiftModifier | Qt::ControlModifier | Qt::Key_Down}
        << QStringList{configure("currentRow \"6\"") + selection("exset", 5, 6)}
        << QByteArrayList();
    QTest::newRow("control down moves without selecting")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"5\"}"
        << QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_Down}
        << QStringList{configure("currentRow \"6\"")} << QByteArrayList();
    QTest::newRow("plain down in a multi-row array selects the row")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"5\"}"
        << QList<QKeyCombination>{Qt::Key_Down}
        << QStringList{configure("currentRow \"6\"") + selection("set", 6, 6)} << QByteArrayList();
    // The current row does not move, so the selection event comes without a ConfigureEvent before
    // it.
    QTest::newRow("space selects the current row")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"5\"}"
        << QList<QKeyCombination>{Qt::Key_Space} << QStringList{selection("set", 5, 5)}
        << QByteArrayList();
    // Row 1 is the row whose RowInfo in the tree says selected "1", so the toggle gives "unset".
    QTest::newRow("control space on a selected row unselects it")
        << displayArray + "{multiRowSelection \"1\"}" << page + "{offset \"0\"}{currentRow \"1\"}"
        << QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_Space}
        << QStringList{selection("unset", 1, 1)} << QByteArrayList();
    QTest::newRow("control space on a row without RowInfo: exset")
        << displayArray + "{multiRowSelection \"1\"}"
        << QByteArray("{pageSize \"10\"}{bufferSize \"20\"}{size \"100\"}{offset \"0\"}"
                      "{currentRow \"7\"}")
        << QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_Space}
        << QStringList{selection("exset", 7, 7)} << QByteArrayList();
    // Row 30 lies below the page 0 to 9. Bringing it in as the last visible row means offset 21;
    // Down then gives row 31 and offset 22. Both steps go out as a single message with the final
    // values.
    QTest::newRow("a key below the page first brings the row into view")
        << displayArray << page + "{offset \"0\"}{currentRow \"30\"}"
        << QList<QKeyCombination>{Qt::Key_Down}
        << QStringList{configure("currentRow \"31\"|offset \"22\"")} << QByteArrayList();
}

void TestTableSession::rowModelSequences()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, rowModel);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, expected);
    QFETCH(QByteArrayList, answers);

    RuntimePeer peer(m_session.options(QStringLiteral("table-2")));
    QPointer<View> view = startTable(peer, attributes, rowModel);
    QVERIFY(view);
    NTable *table = tableOf(view);
    QWidget *widget = table->widget();
    const QRegularExpression current(QStringLiteral("currentRow \"(\\d+)\""));
    // The starting row is read from the case's own text, so each rowModel has to name currentRow;
    // without a match the conversion would give 0.
    const int row = current.match(QString::fromUtf8(rowModel)).captured(1).toInt();
    // The first key must wait until the row model is applied, otherwise it would count from the
    // row given in the tree.
    QTRY_COMPARE(table->getCurrentRow(), row);
    LocalActionManager *actions = view->localActionManager();
    // The row actions follow the table once the local actions ran.
    QTRY_VERIFY(actions->findLocalAction(QStringLiteral("firstrow")));
    // The firstrow action is active only when there is a row above the current one, so it is
    // inactive on row 0.
    QTRY_COMPARE(actions->findLocalAction(QStringLiteral("firstrow"))->getActive(), row > 0);

    for (qsizetype i = 0; i < keys.size(); ++i) {
        QTest::keyClick(widget, keys.at(i).key(), keys.at(i).keyboardModifiers());
        // A silent key is not checked by itself. The case needs a later key that does send, whose
        // comparison would then meet the stray message.
        if (expected.at(i).isEmpty())
            continue;
        // A list of answers shorter than the keys is allowed: value(i) yields an empty array past
        // the end.
        const QByteArray answer = answers.value(i);
        QCOMPARE(nextEvent(peer, answer), expected.at(i));
        const QRegularExpressionMatch moved = current.match(QString::fromUtf8(answer));
        // When the answer moves the row, the table and the firstrow action must have followed
        // before the next key is sent. An answer without currentRow needs no wait.
        if (moved.hasMatch()) {
            QTRY_COMPARE(table->getCurrentRow(), moved.captured(1).toInt());
            QTRY_COMPARE(actions->findLocalAction(QStringLiteral("firstrow"))->getActive(),
                         moved.captured(1).toInt() > 0);
        }
    }
    QVERIFY(StandInSession::stop(peer));
}

// The scroll bar asks for the offset clamped to E - P; a move made while
// that order is in flight goes out once, after the answer.
void TestTableSession::scrollIsClampedAndReplayedAfterTheAnswer()
{
    RuntimePeer peer(m_session.options(QStringLiteral("table-3")));
    QPointer<View> view =
        startTable(peer, displayArray,
                   "{pageSize \"20\"}{bufferSize \"20\"}{size \"100\"}{offset \"0\"}"
                   "{currentRow \"0\"}");
    QVERIFY(view);
    NTable *table = tableOf(view);
    QTRY_COMPARE(table->getPageSize(), 20);
    QScrollBar *bar = table->strategy()->scrollBar();
    QVERIFY(bar);
    // The bar reaches beyond the last valid offset, 100 - 20 = 80, so going to its maximum really
    // exercises the clamping.
    QTRY_VERIFY(bar->maximum() > 80);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // Only waits for the message and leaves it unconsumed, because reading it through nextEvent
    // would also answer it and end the state under test.
    QTRY_VERIFY(peer.received().size() > m_seen);
    const qsizetype before = peer.received().size();
    // While the answer is outstanding the next move waits.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Lets pending events run, so that a request queued by these moves would show up in the count.
    QTest::qWait(0);
    QCOMPARE(peer.received().size(), before);
    // This answer releases the waiting move, which is then sent with the bar's last position,
    // offset 2.
    QCOMPARE(nextEvent(peer, "{un 20 {{offset \"80\"}}}"),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"80\"}}}"));
    QCOMPARE(nextEvent(peer, "{un 20 {{offset \"2\"}}}"),
             QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ offset \"2\"}}}"));
    QTRY_COMPARE(table->getOffset(), 2);
    QTRY_COMPARE(bar->value(), 2);
    QTest::qWait(0);
    // Equal counts show that applying the answer to the bar did not cause another scroll request.
    QCOMPARE(peer.received().size(), m_seen);
    QVERIFY(StandInSession::stop(peer));
}

// A burst of resizes gives one forced pair: the rows that fit and one more,
// even when the runtime already has those values.
void TestTableSession::pageSizeIsForcedOncePerBurst()
{
    RuntimePeer peer(m_session.options(QStringLiteral("table-4")));
    // Starts the session directly, since startTable would consume the first page-size event that
    // is examined here.
    View *view = StandInSession::start(peer, tableTree(displayArray), 50);
    NTable *table = tableOf(view);
    QVERIFY(table);
    QTRY_VERIFY(table->widget()->isVisible());
    // The pattern is anchored at both ends, so an event with any further attribute fails. The
    // groups are bufferSize first and pageSize second.
    const QRegularExpression pair(
        QStringLiteral(R"re(^\{ConfigureEvent 0\{\{idRef "20"\}\{ bufferSize "(\d+)"\})re"
                       R"re(\{ pageSize "(\d+)"\}\}\}$)re"));
    // The layout may settle in more than one step: each step asks again.
    QString event = nextEvent(peer);
    // Each request is granted exactly as asked, and the loop ends when 300 ms pass without a new
    // one. An event that is not such a pair fails the test.
    for (;;) {
        const QRegularExpressionMatch match = pair.match(event);
        QVERIFY2(match.hasMatch(), qPrintable(event));
        QCOMPARE(match.captured(1).toInt(), match.captured(2).toInt() + 1);
        peer.send("om " + QByteArray::number(++m_order) + " {{un 20 {{pageSize \"" +
                  match.captured(2).toUtf8() + "\"}{bufferSize \"" + match.captured(1).toUtf8() +
                  "\"}}}}\n");
        QTRY_COMPARE(table->getPageSize(), match.captured(2).toInt());
        if (!waitUntil([&] { return peer.received().size() > m_seen; }, 300))
            break;
        event = nextEvent(peer);
    }
    const int fitting = table->strategy()->fittingRowCount();
    QCOMPARE(table->getPageSize(), fitting);
    // A burst of small height changes: one pair for the last size, sent
    // even when the runtime already has it.
    QWidget *top = table->widget()->window();
    const QSize size = top->size();
    // The three resizes follow each other without a return to the event loop, so they form one
    // burst. Only the last height, one pixel more than before, counts.
    top->resize(size.width(), size.height() + 2);
    top->resize(size.width(), size.height() + 3);
    top->resize(size.width(), size.height() + 1);
    QTRY_COMPARE(top->height(), size.height() + 1);
    const QString burst = nextEvent(peer);
    const int now = table->strategy()->fittingRowCount();
    QCOMPARE(burst, QStringLiteral("{ConfigureEvent 0{{idRef \"20\"}{ bufferSize \"%1\"}"
                                   "{ pageSize \"%2\"}}}")
                        .arg(now + 1)
                        .arg(now));
    // One extra pixel does not make room for another row, so the pair just received repeats the
    // values already granted. This is what shows that it was forced.
    QCOMPARE(now, fitting);
    QTest::qWait(0);
    QCOMPARE(peer.received().size(), m_seen);
    QVERIFY(StandInSession::stop(peer));
}

void TestTableSession::hiddenTableNegotiatesOnceShown()
{
    RuntimePeer peer(m_session.options(QStringLiteral("table-5")));
    View *view = StandInSession::start(peer, tableTree(displayArray + "{hidden \"1\"}"), 50);
    NTable *table = tableOf(view);
    QVERIFY(table);
    // Waits for the window rather than the table, which stays hidden. Without a visible window the
    // lack of a page-size event would prove nothing.
    QTRY_VERIFY(table->window() && table->window()->widget() &&
                table->window()->widget()->isVisible());
    QTest::qWait(0);
    // Looks through everything received since the start, not just the latest message.
    for (const RuntimePeer::Message &message : peer.received())
        QVERIFY2(!message.data.contains("pageSize"), message.data.constData());
    peer.send("om " + QByteArray::number(++m_order) + " {{un 20 {{hidden \"0\"}}}}\n");
    QTRY_VERIFY(table->widget()->isVisible());
    QVERIFY(nextEvent(peer).contains(QLatin1String("pageSize")));
    QVERIFY(StandInSession::stop(peer));
}

// The macro supplies the program's entry point for the test class. As the class with Q_OBJECT is
// declared in a source file, its moc output must be included after it, or the meta-object code
// would be missing at link time.
MOX_ISOLATED_TEST_MAIN(TestTableSession, QApplication)
#include "tst_tablesession.moc"
