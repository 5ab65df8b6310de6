// The client's own list and paste actions against the runtime stand-in over
// loopback: a button named after a table's prefixed list action moves that
// table, "selectall" selects every row of a multi-row table, and "editpaste"
// is offered exactly where the current field takes a paste.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/nlocalaction.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {

// Builds count sibling Value nodes with consecutive ids from first, while the texts always start
// again at r0. values(200, 4) gives the ids 200 to 203 with the texts r0 to r3; a count of zero
// gives an empty string.
QByteArray values(int first, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "{Value " + QByteArray::number(first + i) + " {{value \"r" + QByteArray::number(i) +
                "\"}} {}}";
    return text;
}

// Builds one display array whose inner ids all derive from id, so callers must leave room. With id
// 20 the column is 21, its Edit 22, the ValueList 23 and the values 200 to 203; id 40 takes 40 to
// 43 and 400 to 403, which keeps both tables and the fields from 60 on apart. The attributes
// argument goes in unquoted and must already be in the {name "value"} form.
QByteArray table(int id, const QByteArray &name, int x, const QByteArray &attributes)
{
    // The table claims 120 rows but carries just four, matching bufferSize and pageSize. Anything
    // that speaks of all rows therefore has to work from size and not from the values that are
    // loaded.
    return "{Table " + QByteArray::number(id) + " {{tabName \"" + name + "\"}{posX \"" +
           QByteArray::number(x) +
           "\"}{posY \"0\"}{gridWidth \"15\"}{gridHeight \"6\"}{size \"120\"}{offset \"0\"}"
           "{bufferSize \"4\"}{pageSize \"4\"}{currentRow \"0\"}{currentColumn \"0\"}"
           "{active \"1\"}{dialogType \"DisplayArray\"}" +
           attributes + "} {{TableColumn " + QByteArray::number(id + 1) +
           " {{colName \"a\"}{text \"A\"}} {{Edit " + QByteArray::number(id + 2) +
           " {{width \"8\"}} {}}{ValueList " + QByteArray::number(id + 3) + " {} {" +
           values(id * 10, 4) + "}}}}}}";
}

// Two tables, a field, a label and a button that names the second table's
// "nextrow"; the runtime's focus is on focus.
QByteArray tree(const QByteArray &focus)
{
    // Only the orders table gets multiRowSelection. The button carries the prefixed action name as
    // its own name, which is what ties a click on it to the lines table whatever the focus is.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"" +
           focus + "\"}} {{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" +
           table(20, "orders", 0, "{multiRowSelection \"1\"}") + table(40, "lines", 20, "") +
           "{FormField 60 {{active \"1\"}{dialogType \"Input\"}{colName \"e\"}} {{Edit 61 "
           "{{posX \"0\"}{posY \"8\"}{width \"10\"}} {}}}}"
           "{FormField 62 {{active \"1\"}{dialogType \"Input\"}{colName \"l\"}} {{Label 63 "
           "{{posX \"12\"}{posY \"8\"}{width \"10\"}} {}}}}"
           "{Button 64 {{name \"lines.nextrow\"}{text \"Next line\"}{posX \"24\"}{posY \"8\"}"
           "{gridWidth \"10\"}} {}}}}}}{Dialog 10 {{active \"1\"}} {}}}}}}}\n";
}

// A window whose Dialog makes the local actions, with the given fields in its
// grid, the runtime's focus on focus, and the styles given.
QByteArray fieldsTree(const QByteArray &fields, const QByteArray &focus,
                      const QByteArray &styles = QByteArray())
{
    // The styles go in as children of the UserInterface ahead of the window. Each field must be a
    // complete node with its own braces, since the strings are joined without any separator.
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"" +
           focus + "\"}} {" + styles +
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {" + fields +
           "}}}}{Dialog 10 {{active \"1\"}} {}}}}}}}\n";
}

// The style is matched by the node type name TextEdit, so it turns every TextEdit of the tree to
// HTML mode, without any attribute on the fields themselves.
const QByteArray htmlTextEdits = "{StyleList 90 {} {{Style 91 {{name \"TextEdit\"}} "
                                 "{{StyleAttribute 92 {{name \"textFormat\"}{value \"html\"}} "
                                 "{}}}}}}";

// The three field strings below use separate ids and separate grid rows (0, 5 and 7), so they can
// be joined in one grid.
const QByteArray textEditField =
    "{FormField 70 {{active \"1\"}{dialogType \"Input\"}{colName \"t\"}} {{TextEdit 71 "
    "{{posX \"0\"}{posY \"0\"}{width \"20\"}{height \"3\"}} {}}}}";

const QByteArray editField =
    "{FormField 60 {{active \"1\"}{dialogType \"Input\"}{colName \"e\"}} {{Edit 61 "
    "{{posX \"0\"}{posY \"5\"}{width \"10\"}} {}}}}";

// A small array with both of its rows loaded and the current cell at row 0, column 0, which is the
// TextEdit column. Focus on the table alone thus puts a TextEdit in the current cell.
const QByteArray textEditTable =
    "{Table 20 {{tabName \"notes\"}{posX \"0\"}{posY \"7\"}{gridWidth \"15\"}"
    "{gridHeight \"4\"}{size \"2\"}{offset \"0\"}{bufferSize \"2\"}{pageSize \"2\"}"
    "{currentRow \"0\"}{currentColumn \"0\"}{active \"1\"}{dialogType \"InputArray\"}} "
    "{{TableColumn 21 {{colName \"n\"}{text \"N\"}} {{TextEdit 22 {{width \"10\"}} {}}"
    "{ValueList 23 {} {{Value 24 {{value \"a\"}} {}}{Value 25 {{value \"b\"}} {}}}}}}}}";

} // namespace

// Each test plays the runtime through a local RuntimePeer: it starts a view on a tree, waits for
// the focus to arrive, runs an action and compares the message that comes back. A failing check
// returns from the test at once, so the closing stop call is reached only on success, while
// cleanup still runs.
class TestLocalActionSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void prefixedNextRowMovesItsTable();
    void selectAllSelectsEveryRow();
    // QtTest calls a slot with the _data suffix to fill the table for the slot of the same name,
    // then runs that slot once per row, with init and cleanup around every row.
    void pasteIsOfferedWhereTheFieldTakesIt_data();
    void pasteIsOfferedWhereTheFieldTakesIt();
    void textCopiedBeforeTheApplicationArrivesIsNotOffered();
    void richTextActionsFollowTheTextEdit_data();
    void richTextActionsFollowTheTextEdit();
    void rowActionsOfAFieldMoveItsScrollArea();

private:
    QString nextEvent(RuntimePeer &peer, const QByteArray &answer = QByteArray());

    // One listening session object serves all tests; init opens it and cleanup closes it, so each
    // peer must be made in between.
    StandInSession m_session;
    // How many of the peer's received messages the test has already dealt with. A message counts
    // as new while received().size() is larger.
    qsizetype m_seen = 0;
    int m_order = 1;
};

void TestLocalActionSession::initTestCase()
{
    CFEAui::install();
}

// QtTest keeps one object for all test functions and data rows, so the counters have to go back to
// their starting values here; a count left from an earlier peer would hide the first messages of
// the next one.
void TestLocalActionSession::init()
{
    QVERIFY(m_session.listen());
    m_seen = 0;
    m_order = 1;
}

void TestLocalActionSession::cleanup()
{
    QVERIFY(m_session.close());
}

// Reads the next message after m_seen and replies with answer, if any. Moving m_seen on is what
// lets the draining loops in the tests come to an end.
QString TestLocalActionSession::nextEvent(RuntimePeer &peer, const QByteArray &answer)
{
    return nextEventMessage(peer, m_seen, m_order, answer);
}

void TestLocalActionSession::prefixedNextRowMovesItsTable()
{
    RuntimePeer peer(m_session.options(QStringLiteral("local-1")));
    QPointer<View> view = StandInSession::start(peer, tree("20"), 64);
    QVERIFY(view);
    // The Dialog made the list actions of both tables, without keys.
    LocalActionManager *actions = view->localActionManager();
    // The prefixed names exist for the table without multiple selection too: lines.selectall is
    // found although only orders allows multiRowSelection.
    for (const char *name : {"orders.nextrow", "lines.nextrow", "lines.selectall"}) {
        const NodePointer action = actions->findLocalAction(QLatin1String(name));
        QVERIFY2(action, name);
        QVERIFY(!action->isAttributeSet(aui::attr::acceleratorName));
    }
    auto *button = dynamic_cast<NButton *>(view->nodeById(64).get());
    QVERIFY(button && button->widget());
    // Showing and enabling the widget happen through the event loop, so both are polled before the
    // click rather than checked once.
    QTRY_VERIFY(button->widget()->isVisible());
    QTRY_VERIFY(button->widget()->isEnabled());
    // The page negotiation of the tables first.
    while (waitUntil([&] { return peer.received().size() > m_seen; }, 300))
        nextEvent(peer, "{un 20 {{pageSize \"4\"}}}{un 40 {{pageSize \"4\"}}}");
    // The loop above ends after 300 ms without a new message, so the next event read is the one
    // caused by this click.
    button->clicked();
    const QString sent = nextEvent(peer);
    // The focus is on table 20, yet the event must name table 40 and move it from row 0 to row 1.
    // The space before currentRow is part of the message text.
    QVERIFY2(sent.contains(QLatin1String("{ConfigureEvent 0{{idRef \"40\"}")) &&
                 sent.contains(QLatin1String("{ currentRow \"1\"}")) &&
                 !sent.contains(QLatin1String("idRef \"20\"")),
             qPrintable(sent));
    QVERIFY(StandInSession::stop(peer));
}

void TestLocalActionSession::selectAllSelectsEveryRow()
{
    RuntimePeer peer(m_session.options(QStringLiteral("local-2")));
    QPointer<View> view = StandInSession::start(peer, tree("20"), 64);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(20));
    while (waitUntil([&] { return peer.received().size() > m_seen; }, 300))
        nextEvent(peer, "{un 20 {{pageSize \"4\"}}}{un 40 {{pageSize \"4\"}}}");
    LocalActionManager *actions = view->localActionManager();
    // The active state is worked out by this call, so it comes after the focus has settled on
    // table 20 and before the state is read.
    actions->updateAllLocalActions();
    auto *selectAll =
        dynamic_cast<ActionNode *>(actions->findLocalAction(QStringLiteral("selectall")).get());
    QVERIFY(selectAll && selectAll->getActive());
    QVERIFY(selectAll->perform());
    // The unprefixed name acts on the focused table. The range comes from its size of 120, giving
    // 0 to 119, though only rows 0 to 3 were ever sent.
    QCOMPARE(nextEvent(peer), QStringLiteral("{RowSelectionEvent 0{{idRef \"20\"}{selectionMode "
                                             "\"set\"}{startIndex \"0\"}{endIndex \"119\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

// With text on the clipboard, "editpaste" follows the current field: an
// edit takes the paste, a label does not; the field says whether it is
// editable.
void TestLocalActionSession::pasteIsOfferedWhereTheFieldTakesIt_data()
{
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<bool>("offered");
    QTest::newRow("edit") << QByteArray("60") << true;
    QTest::newRow("label") << QByteArray("62") << false;
    QTest::newRow("display array") << QByteArray("20") << false;
}

void TestLocalActionSession::pasteIsOfferedWhereTheFieldTakesIt()
{
    QFETCH(QByteArray, focus);
    QFETCH(bool, offered);
    // The text is on the clipboard before the session starts, and the view is expected to pick it
    // up by itself.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    RuntimePeer peer(m_session.options(QStringLiteral("local-3")));
    QPointer<View> view = StandInSession::start(peer, tree(focus), 64);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(focus.toInt()));
    QTRY_VERIFY(view->clipboardHasText());
    LocalActionManager *actions = view->localActionManager();
    actions->updateAllLocalActions();
    const NodePointer paste = actions->findLocalAction(QStringLiteral("editpaste"));
    QVERIFY(paste);
    // The same expectation is held against the action and against the node, so the two answers
    // cannot drift apart unnoticed.
    QCOMPARE(paste->getActive(), offered);
    QCOMPARE(view->nodeById(focus.toInt())->isEditable(), offered);
    QVERIFY(StandInSession::stop(peer));
}

// Text copied between the runtime's hello and its user interface is not
// taken in; the next copy is.
void TestLocalActionSession::textCopiedBeforeTheApplicationArrivesIsNotOffered()
{
    // Earlier rows leave their text on the clipboard, and text present before the start is picked
    // up; without clearing it, the check for no text further down would fail.
    QGuiApplication::clipboard()->clear();
    RuntimePeer peer(m_session.options(QStringLiteral("local-6")));
    // Starting with an empty tree stops at the point where the view exists but has no user
    // interface yet, which is the gap the copy has to fall into.
    QPointer<View> view = StandInSession::start(peer, QByteArray());
    QVERIFY(view);
    QVERIFY(!view->userInterfaceNode());
    QGuiApplication::clipboard()->setText(QStringLiteral("early"));
    peer.send(fieldsTree(editField, "60"));
    QTRY_VERIFY(view && view->nodeById(61));
    QTRY_COMPARE(view->currentNode(), view->nodeById(60));
    const NodePointer paste =
        view->localActionManager()->findLocalAction(QStringLiteral("editpaste"));
    QVERIFY(paste);
    QVERIFY(!view->clipboardHasText());
    QVERIFY(!paste->getActive());

    // No updateAllLocalActions call follows here: the action found earlier has to become active
    // from the clipboard change alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    QTRY_VERIFY(view->clipboardHasText());
    QTRY_VERIFY(paste->getActive());
    QVERIFY(StandInSession::stop(peer));
}

// The rich-text actions are offered wherever the current field, or the
// current cell of an array, is a TextEdit; only an HTML-mode editor is
// changed by them, a plain-text one leaves them unchecked and unchanged.
void TestLocalActionSession::richTextActionsFollowTheTextEdit_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("changes");
    // offered and changes differ on purpose: in a plain-text editor the action is active and
    // performs, but bold stays unchecked.
    QTest::newRow("HTML text edit") << htmlTextEdits << QByteArray("70") << true << true;
    QTest::newRow("plain text edit") << QByteArray() << QByteArray("70") << true << false;
    QTest::newRow("TextEdit column of a table")
        << QByteArray() << QByteArray("20") << true << false;
    QTest::newRow("edit") << htmlTextEdits << QByteArray("60") << false << false;
}

void TestLocalActionSession::richTextActionsFollowTheTextEdit()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, focus);
    QFETCH(bool, offered);
    QFETCH(bool, changes);
    RuntimePeer peer(m_session.options(QStringLiteral("local-4")));
    // All three fields are in the tree for every row; only the focus and the styles vary, so a
    // difference in outcome comes from those two.
    QPointer<View> view = StandInSession::start(
        peer, fieldsTree(textEditField + editField + textEditTable, focus, styles), 25);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(focus.toInt()));
    LocalActionManager *actions = view->localActionManager();
    actions->updateAllLocalActions();
    for (const char *name : {"richtextbold", "richtextlistbullet", "richtextincreasefontsize"}) {
        const NodePointer action = actions->findLocalAction(QLatin1String(name));
        QVERIFY2(action, name);
        QVERIFY2(action->getActive() == offered, name);
    }
    auto *bold = dynamic_cast<NLocalAction *>(
        actions->findLocalAction(QStringLiteral("richtextbold")).get());
    QCOMPARE(bold->get_Checked(), false);
    // perform reports whether the action was taken, which follows offered and not changes. For the
    // plain text edit it returns true and the checked state below is still false.
    QCOMPARE(bold->perform(), offered);
    actions->updateAllLocalActions();
    QCOMPARE(bold->get_Checked(), changes);
    QVERIFY(StandInSession::stop(peer));
}

// A field of a record of plain fields moves through the ScrollArea beside
// it: "nextrow" is offered in a display array and asks for the next row of
// the ScrollArea.
void TestLocalActionSession::rowActionsOfAFieldMoveItsScrollArea()
{
    RuntimePeer peer(m_session.options(QStringLiteral("local-5")));
    QPointer<View> view = StandInSession::start(
        peer,
        fieldsTree("{FormField 80 {{active \"1\"}{dialogType \"DisplayArray\"}{colName \"r\"}"
                   "{value \"x\"}} {{Edit 81 {{posX \"0\"}{posY \"0\"}{width \"10\"}} {}}}}"
                   "{ScrollArea 85 {{posX \"12\"}{posY \"0\"}{gridHeight \"3\"}{size \"10\"}"
                   "{pageSize \"3\"}{offset \"0\"}{currentRow \"0\"}} {}}",
                   "80"),
        85);
    QVERIFY(view);
    QTRY_COMPARE(view->currentNode(), view->nodeById(80));
    // Skips whatever the start has already produced, so that the event read at the end is the one
    // from nextrow.
    m_seen = peer.received().size();
    LocalActionManager *actions = view->localActionManager();
    actions->updateAllLocalActions();
    auto *next =
        dynamic_cast<ActionNode *>(actions->findLocalAction(QStringLiteral("nextrow")).get());
    auto *previous =
        dynamic_cast<ActionNode *>(actions->findLocalAction(QStringLiteral("prevrow")).get());
    QVERIFY(next && previous);
    QVERIFY(next->getActive());
    // The ScrollArea is at row 0 of 10, so there is a next row but no previous one.
    QVERIFY(!previous->getActive());
    QVERIFY(next->perform());
    // The event must carry the id of the ScrollArea, 85, and not that of the focused field, 80.
    QCOMPARE(nextEvent(peer),
             QStringLiteral("{ConfigureEvent 0{{idRef \"85\"}{ currentRow \"1\"}}}"));
    QVERIFY(StandInSession::stop(peer));
}

// The test class is declared in this source file with Q_OBJECT, so the moc output has to be
// included after it for the link to succeed.
MOX_ISOLATED_TEST_MAIN(TestLocalActionSession, QApplication)
#include "tst_localactionsession.moc"
