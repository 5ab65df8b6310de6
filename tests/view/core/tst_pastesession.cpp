// Pasting into a table against the runtime stand-in over loopback: every
// value reaches the runtime in its own cell, "nextfield" between them, and
// the runtime's answers drive the paste on or stop it.
#include "../../common/isolatedhome.h"
#include "../../common/waituntil.h"
#include "../standinsession.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/pastebuffer.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/ntable.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {

// A window with "nextfield", a table of two columns and two rows holding
// the focus, and a field beside it.
const QByteArray tableTree =
    "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{focus \"10\"}} {{Window 1 "
    "{{name \"w\"}} {{Dialog 2 {{active \"1\"}} {{Action 3 {{name \"nextfield\"}{active \"1\"}} "
    "{}}}} {Form 4 {} {{Grid 5 {} {"
    "{Table 10 {{active \"1\"}{dialogType \"Input\"}{tabName \"t\"}{size \"2\"}"
    "{bufferSize \"2\"}{offset \"0\"}{currentRow \"0\"}{currentColumn \"0\"}} {"
    "{TableColumn 20 {{colName \"x\"}} {{Edit 21 {} {}} {ValueList 22 {} {{Value 23 {} {}} "
    "{Value 24 {} {}}}}}}"
    "{TableColumn 30 {{colName \"y\"}} {{Edit 31 {} {}} {ValueList 32 {} {{Value 33 {} {}} "
    "{Value 34 {} {}}}}}}}}"
    "{FormField 40 {{active \"1\"}{dialogType \"Input\"}{colName \"z\"}} {{Edit 41 {} {}}}}"
    "}}}}}}}}}\n";

// The n-th event order of the session: a cell's value, then "nextfield".
QByteArray valueAndNextField(int order, const char *id, const char *value)
{
    return "event _om " + QByteArray::number(order) + "{}{{ConfigureEvent 0{{idRef \"" + id +
           "\"}{ value \"" + value + "\"}}}{ActionEvent 0{{idRef \"3\"}}}}\n";
}

} // namespace

class TestPasteSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void threeValuesWithNextFieldBetween();
    void closingLineBreakEmptiesOneMoreCell();
    void focusMovedAwayClearsTheBuffer();
    void fieldPasteDrawsFromTheBuffer();
    void multiLineCellTakesWhatItWants_data();
    void multiLineCellTakesWhatItWants();

private:
    View *start(RuntimePeer &peer);

    StandInSession m_session;
};

void TestPasteSession::initTestCase()
{
    CFEAui::install();
}

void TestPasteSession::init()
{
    QVERIFY(m_session.listen());
}

void TestPasteSession::cleanup()
{
    QVERIFY(m_session.close());
}

View *TestPasteSession::start(RuntimePeer &peer)
{
    View *view = StandInSession::start(peer, tableTree, 10);
    // The paste starts from the table holding the focus.
    if (!waitUntil([view] { return view && view->currentNode() == view->nodeById(10); }, 5000))
        return nullptr;
    // The shown table first tells the runtime how many rows fit.
    if (!waitUntil(
            [&peer] {
                return !peer.received().isEmpty() &&
                       peer.received().last().data.contains("pageSize");
            },
            5000))
        return nullptr;
    peer.send("om 1 {}\n");
    if (!waitUntil([view] { return view->connection()->canSend(); }, 5000))
        return nullptr;
    return view;
}
void TestPasteSession::threeValuesWithNextFieldBetween()
{
    RuntimePeer peer(m_session.options(QStringLiteral("paste-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const qsizetype before = peer.received().size();

    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc"));
    view->nodeById(10)->editPaste();
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data, valueAndNextField(1, "23", "a"));

    // The runtime takes the value and moves to the next column.
    peer.send("om 3 {{un 23 {{value \"a\"}}} {un 10 {{currentColumn \"1\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data, valueAndNextField(2, "33", "b"));

    // ... and to the first column of the next row: the last value goes alone.
    peer.send("om 4 {{un 33 {{value \"b\"}}} {un 10 {{currentRow \"1\"}{currentColumn \"0\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 3);
    QCOMPARE(peer.received().at(before + 2).data,
             QByteArray("event _om 3{}{{ConfigureEvent 0{{idRef \"24\"}{ value \"c\"}}}}\n"));
    QVERIFY(view->pasteBuffer() && !view->pasteBuffer()->hasPendingValues());
    QVERIFY(StandInSession::stop(peer));
}

// A copy that ends with a line break: after the row's two values the runtime
// moves to the next row, whose cell the paste empties.
void TestPasteSession::closingLineBreakEmptiesOneMoreCell()
{
    RuntimePeer peer(m_session.options(QStringLiteral("paste-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const qsizetype before = peer.received().size();

    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\n"));
    view->nodeById(10)->editPaste();
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data, valueAndNextField(1, "23", "a"));

    peer.send("om 3 {{un 23 {{value \"a\"}}} {un 10 {{currentColumn \"1\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 2);
    QCOMPARE(peer.received().at(before + 1).data, valueAndNextField(2, "33", "b"));
    QVERIFY(view->pasteBuffer()->hasPendingValues());

    peer.send("om 4 {{un 33 {{value \"b\"}}} {un 24 {{value \"old\"}}} "
              "{un 10 {{currentRow \"1\"}{currentColumn \"0\"}}}}\n");
    QTRY_COMPARE(peer.received().size(), before + 3);
    QCOMPARE(peer.received().at(before + 2).data,
             QByteArray("event _om 3{}{{ConfigureEvent 0{{idRef \"24\"}{ value \"\"}}}}\n"));
    QVERIFY(!view->pasteBuffer()->hasPendingValues());
    QVERIFY(StandInSession::stop(peer));
}

// The runtime answers the first value by moving the focus to the field: the
// rest of the paste is dropped.
void TestPasteSession::focusMovedAwayClearsTheBuffer()
{
    RuntimePeer peer(m_session.options(QStringLiteral("paste-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const qsizetype before = peer.received().size();

    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\n"));
    view->nodeById(10)->editPaste();
    QTRY_COMPARE(peer.received().size(), before + 1);
    QCOMPARE(peer.received().at(before).data, valueAndNextField(1, "23", "a"));
    QVERIFY(view->pasteBuffer()->hasPendingValues());

    peer.send("om 3 {{un 23 {{value \"a\"}}} {un 0 {{focus \"40\"}}}}\n");
    QTRY_COMPARE(view->currentNode(), view->nodeById(40));
    QVERIFY(!view->pasteBuffer()->hasPendingValues());
    QVERIFY(!view->pasteBuffer()->target());
    QCOMPARE(peer.received().size(), before + 1);
    QVERIFY(StandInSession::stop(peer));
}

// While values wait, a paste into a field takes the next value from the
// buffer instead of the clipboard.
void TestPasteSession::fieldPasteDrawsFromTheBuffer()
{
    RuntimePeer peer(m_session.options(QStringLiteral("paste-1")));
    QPointer<View> view = start(peer);
    QVERIFY(view);
    const qsizetype before = peer.received().size();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc"));
    view->nodeById(10)->editPaste();
    QTRY_COMPARE(peer.received().size(), before + 1);

    auto *field = dynamic_cast<FormElement *>(view->nodeById(40).get());
    QVERIFY(field && field->controller() && field->controller()->wLineEdit());
    WLineEdit *line = field->controller()->wLineEdit();
    line->pasteClipboard();
    QCOMPARE(line->text(), QString());
    QCOMPARE(view->pasteBuffer()->column(), 2);
    QCOMPARE(view->controllerUI()->configureValue(view->nodeById(23), aui::attr::value),
             QStringLiteral("b"));
    QVERIFY(StandInSession::stop(peer));
}

void TestPasteSession::multiLineCellTakesWhatItWants_data()
{
    QTest::addColumn<QByteArray>("wants");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("spread");
    QTest::newRow("returns wanted, lines") << QByteArray("{wantReturns \"1\"}") << "a\nb" << false;
    QTest::newRow("returns not wanted, lines")
        << QByteArray("{wantReturns \"0\"}") << "a\nb" << true;
    QTest::newRow("tabs wanted, tab") << QByteArray("{wantTabs \"1\"}") << "a\tb" << false;
    QTest::newRow("returns wanted, tab") << QByteArray("{wantReturns \"1\"}") << "a\tb" << true;
}

// A multi-line cell editor pastes a line feed or tab it wants itself; only
// one it does not want spreads the text over the cells.
void TestPasteSession::multiLineCellTakesWhatItWants()
{
    QFETCH(QByteArray, wants);
    QFETCH(QString, clipboard);
    QFETCH(bool, spread);
    RuntimePeer peer(m_session.options(QStringLiteral("paste-multi")));
    QByteArray tree = tableTree;
    tree.replace("{Edit 21 {} {}}", "{TextEdit 21 {" + wants + "} {}}");
    View *view = StandInSession::start(peer, tree, 10);
    QVERIFY(view);
    QTRY_VERIFY(view->currentNode() == view->nodeById(10));
    QTRY_VERIFY(!peer.received().isEmpty() && peer.received().last().data.contains("pageSize"));
    peer.send("om 1 {}\n");
    QTRY_VERIFY(view->connection()->canSend());
    auto *value = dynamic_cast<NValue *>(view->nodeById(23).get());
    QVERIFY(value);
    FTextEdit *edit = nullptr;
    QTRY_VERIFY((edit = qobject_cast<FTextEdit *>(value->cellEditor())) && edit->editor());
    const qsizetype before = peer.received().size();
    QGuiApplication::clipboard()->setText(clipboard);
    view->nodeById(10)->editPaste();
    if (spread) {
        QTRY_COMPARE(peer.received().size(), before + 1);
        QCOMPARE(peer.received().at(before).data, valueAndNextField(1, "23", "a"));
    } else {
        QTRY_COMPARE(edit->editor()->text(), clipboard);
        QVERIFY(!view->pasteBuffer()->hasPendingValues());
    }
    QVERIFY(StandInSession::stop(peer));
}

MOX_ISOLATED_TEST_MAIN(TestPasteSession, QApplication)
#include "tst_pastesession.moc"
