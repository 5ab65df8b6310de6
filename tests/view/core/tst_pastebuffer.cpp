// The paste buffer over a table of two columns and two rows: how text is
// cut, how each value reaches the current cell with "nextfield" between,
// and what stops a paste.
#include "../../common/isolatedhome.h"
#include "../actionapp.h"
#include "controller/controllerui.h"
#include "view/core/pastebuffer.h"
#include "view/tables/ntable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;

// Node ids follow a fixed pattern that the expected event strings depend on: window 1, dialog 2,
// "nextfield" 3, table 10, then 20 and 30 for the columns. A changed id here has to be changed in
// those strings and in cell() too.
struct TableApp : ActionApp
{
    // Passing false leaves the dialog without an action and nextField null, which is the case
    // withoutNextFieldTheValuesWait() needs.
    TableApp(bool withNextField = true)
    {
        window = ActionApp::window(1, QStringLiteral("w"));
        const NodePointer dialog = ActionApp::dialog(window, 2);
        if (withNextField)
            nextField = action(dialog, 3, QStringLiteral("nextfield"));
        table = make(window, 10, u"Table",
                     {{aui::attr::active, QStringLiteral("1")},
                      {aui::attr::dialogType, QStringLiteral("Input")},
                      {aui::attr::currentRow, QStringLiteral("0")},
                      {aui::attr::currentColumn, QStringLiteral("0")},
                      {aui::attr::offset, QStringLiteral("0")}});
        for (int column = 0; column < 2; ++column) {
            // Each column takes a block of ten ids: column 0 is 20, its list 21, its values 22 and
            // 23; column 1 is 30, 31, 32 and 33.
            const int base = 20 + 10 * column;
            const NodePointer tableColumn = make(table, base, u"TableColumn");
            const NodePointer list = make(tableColumn, base + 1, u"ValueList");
            for (int row = 0; row < 2; ++row)
                make(list, base + 2 + row, u"Value");
        }
        ActionApp::build(ui);
        ui->setAttribute(aui::attr::focus, QStringLiteral("10"));
    }
    PasteBuffer *buffer() const { return view->pasteBuffer(); }
    // The runtime moves the current cell.
    void moveTo(int row, int column)
    {
        // A row of -1 stands for no current cell. The two attributes are set one after the other,
        // and no value is pasted by the move itself; the test calls pasteNext() when it wants the
        // next one.
        table->setAttribute(aui::attr::currentRow, QString::number(row));
        table->setAttribute(aui::attr::currentColumn, QString::number(column));
    }
    // The value queued for the cell, not yet sent.
    QString cell(int row, int column) const
    {
        // Row 1 of column 0 is 22 + 0 + 1 = 23. An unqueued value compares equal to a queued empty
        // one, because QString treats null and empty as equal; a test that must tell them apart
        // compares the flushed events instead.
        return queue()->configureValue(view->nodeById(22 + 10 * column + row), aui::attr::value);
    }

    NodePointer window;
    NodePointer nextField;
    NodePointer table;
};

} // namespace

// Every test builds its own TableApp, so buffer, queue and ids start fresh. The clipboard is
// shared by the whole application, so the tests that paste from it set it first.
class TestPasteBuffer : public QObject
{
    Q_OBJECT

private slots:
    void cutting_data();
    void cutting();
    void valuesGoOneByOne();
    void tablePastesThroughTheBuffer();
    void singleLineGoesToTheCell();
    void secondPasteAppends();
    void pasteIntoAnotherTableKeepsTheWaitingRows();
    void trailingLineBreakPastesAnEmptyValueLast();
    void tenThousandValues();
    void tableRemovedMidPaste();
    void waitsForAFrontCall();
    void withoutNextFieldTheValuesWait();
    void withoutCurrentCellValuesAreUsedUp();
};

void TestPasteBuffer::cutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("tab and line feed") << "a\tb\nc" << Rows{{"a", "b"}, {"c"}};
    // One CR LF anywhere makes CR LF the row separator for the whole text. The lone line feed
    // between b and c is then ordinary content, and the second row has two values, not three.
    QTest::newRow("CR LF only") << "a\r\nb\nc\td" << Rows{{"a"}, {"b\nc", "d"}};
    // A break separates rows rather than ending them, so a closing one opens a further row with a
    // single empty value.
    QTest::newRow("one trailing break") << "a\tb\n" << Rows{{"a", "b"}, {""}};
    QTest::newRow("one trailing CR LF") << "a\r\nb\r\n" << Rows{{"a"}, {"b"}, {""}};
    QTest::newRow("two trailing breaks") << "a\n\n" << Rows{{"a"}, {""}, {""}};
    QTest::newRow("adjacent tabs") << "a\t\tb" << Rows{{"a", "", "b"}};
    QTest::newRow("empty lines inside") << "a\n\nb" << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("lone break") << "\n" << Rows{{""}, {""}};
    // Even a text without characters gives one row with one value, so cutting() can expect pending
    // values for each data row.
    QTest::newRow("empty text") << "" << Rows{{""}};
    QTest::newRow("trailing tab") << "a\t" << Rows{{"a", ""}};
}

void TestPasteBuffer::cutting()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    TableApp app;
    // start() cuts the text and places the position on the first value, but pastes nothing; that
    // is left to pasteNext().
    app.buffer()->start(app.table, text);
    QCOMPARE(app.buffer()->rows(), rows);
    QCOMPARE(app.buffer()->row(), 0);
    QCOMPARE(app.buffer()->column(), 0);
    QCOMPARE(app.buffer()->target(), app.table);
    QVERIFY(app.buffer()->hasPendingValues());
    // A cleared buffer reports -1 for row and column, which keeps it distinct from a started one
    // waiting at 0, 0.
    app.buffer()->clear();
    QVERIFY(app.buffer()->rows().isEmpty());
    QVERIFY(!app.buffer()->target());
    QCOMPARE(app.buffer()->row(), -1);
    QCOMPARE(app.buffer()->column(), -1);
    QVERIFY(!app.buffer()->hasPendingValues());
}

// Three values: each goes into the cell the runtime made current, with a
// "nextfield" after the first two; then the buffer is empty.
void TestPasteBuffer::valuesGoOneByOne()
{
    TableApp app;
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb\nc"));
    buffer->pasteNext();
    QCOMPARE(app.cell(0, 0), QStringLiteral("a"));
    // The value must precede "nextfield" in the queue, since the action leaves the cell the value
    // belongs to. flushed() hands over what has gathered since its last call, so each comparison
    // covers one step.
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"22\"}{ value \"a\"}}}"
                                           "{ActionEvent 0{{idRef \"3\"}}}"));
    // The buffer does not advance the cell. Without this move "b" would go to node 22 again, as
    // the loop in secondPasteAppends() shows.
    app.moveTo(0, 1);
    buffer->pasteNext();
    QCOMPARE(app.cell(0, 1), QStringLiteral("b"));
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"32\"}{ value \"b\"}}}"
                                           "{ActionEvent 0{{idRef \"3\"}}}"));
    app.moveTo(1, 0);
    buffer->pasteNext();
    QCOMPARE(app.cell(1, 0), QStringLiteral("c"));
    // No ActionEvent follows "c": "nextfield" is sent while more values wait, and this was the
    // last one.
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"23\"}{ value \"c\"}}}"));
    QVERIFY(!buffer->hasPendingValues());
    QVERIFY(!buffer->target());
}

void TestPasteBuffer::tablePastesThroughTheBuffer()
{
    TableApp app;
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    app.table->editPaste();
    QCOMPARE(app.cell(0, 0), QStringLiteral("x"));
    QVERIFY(app.buffer()->hasPendingValues());
    // editPaste() starts the buffer and pastes the first value within the same call, so the
    // position already points at "y", column 1 of row 0.
    QCOMPARE(app.buffer()->column(), 1);
}

// Text with neither tab nor line break bypasses the buffer, which ends up with no rows and nothing
// pending.
void TestPasteBuffer::singleLineGoesToTheCell()
{
    TableApp app;
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    app.table->editPaste();
    QVERIFY(!app.buffer()->hasPendingValues());
    QVERIFY(app.buffer()->rows().isEmpty());
}

// More rows pasted while values wait: they go behind, and pasting starts
// again at the first row.
void TestPasteBuffer::secondPasteAppends()
{
    TableApp app;
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb"));
    buffer->pasteNext();
    QCOMPARE(buffer->column(), 1);
    buffer->start(app.table, QStringLiteral("c\td"));
    QCOMPARE(buffer->rows(), Rows({{"a", "b"}, {"c", "d"}}));
    // The position was at "b" and goes back to "a", so "a" is pasted a second time and the loop
    // below collects four values, not three.
    QCOMPARE(buffer->row(), 0);
    QCOMPARE(buffer->column(), 0);
    QStringList pasted;
    while (buffer->hasPendingValues()) {
        buffer->pasteNext();
        // The current cell stays at 0, 0 here, so each value replaces the queued one before it and
        // has to be read straight after its own pasteNext().
        pasted << app.cell(0, 0);
    }
    QCOMPARE(pasted, QStringList({"a", "b", "c", "d"}));

    // A finished paste leaves nothing behind for the next one.
    buffer->start(app.table, QStringLiteral("e\tf"));
    QCOMPARE(buffer->rows(), Rows({{"e", "f"}}));
}

// A paste into another table while values wait: the waiting rows stay in
// front, and the new table is the one that receives them.
void TestPasteBuffer::pasteIntoAnotherTableKeepsTheWaitingRows()
{
    TableApp app;
    // This table has no columns and a current row of -1, so it can become the target while
    // offering no cell to paste into.
    const NodePointer other = app.make(
        app.window, 60, u"Table",
        {{aui::attr::active, QStringLiteral("1")}, {aui::attr::currentRow, QStringLiteral("-1")}});
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb\tc"));
    buffer->pasteNext();
    // Drops the events of the first paste, so the comparison further down sees just what the new
    // target causes.
    app.flushed();
    buffer->start(other, QStringLiteral("d"));
    QCOMPARE(buffer->target(), other);
    QCOMPARE(buffer->rows(), Rows({{"a", "b", "c"}, {"d"}}));
    QCOMPARE(buffer->row(), 0);
    QCOMPARE(buffer->column(), 0);
    // The other table has no current cell: each value is used up, with
    // "nextfield" while more wait.
    buffer->pasteNext();
    QCOMPARE(app.flushed(), QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}"));
    QCOMPARE(buffer->column(), 1);
}

// A closing line break pastes one more, empty, value after a "nextfield".
void TestPasteBuffer::trailingLineBreakPastesAnEmptyValueLast()
{
    TableApp app;
    PasteBuffer *buffer = app.buffer();
    // The cell of the second row holds a value that the empty one replaces.
    app.view->nodeById(23)->setAttribute(aui::attr::value, QStringLiteral("old"));
    buffer->start(app.table, QStringLiteral("a\tb\n"));
    buffer->pasteNext();
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"22\"}{ value \"a\"}}}"
                                           "{ActionEvent 0{{idRef \"3\"}}}"));
    app.moveTo(0, 1);
    buffer->pasteNext();
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"32\"}{ value \"b\"}}}"
                                           "{ActionEvent 0{{idRef \"3\"}}}"));
    // Two values are gone, but the empty one from the closing break still counts as pending. That
    // is why "b" was followed by "nextfield".
    QVERIFY(buffer->hasPendingValues());
    app.moveTo(1, 0);
    buffer->pasteNext();
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"23\"}{ value \"\"}}}"));
    QVERIFY(!buffer->hasPendingValues());
    QVERIFY(!buffer->target());
}

void TestPasteBuffer::tenThousandValues()
{
    TableApp app;
    QStringList lines;
    for (int row = 0; row < 100; ++row) {
        QStringList values;
        // The values run from 0 to 99 * 100 + 99 = 9999, so each is unique and tells its own place
        // in the order.
        for (int column = 0; column < 100; ++column)
            values << QString::number(row * 100 + column);
        lines << values.join(QLatin1Char('\t'));
    }
    PasteBuffer *buffer = app.buffer();
    // The closing line break adds one empty value last.
    buffer->start(app.table, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(buffer->rows().size(), 101);
    int steps = 0;
    QString beforeLast;
    // The bound ends the loop if the buffer does not drain. The expected count is 100 * 100 values
    // plus the empty one, 10001 steps.
    while (buffer->hasPendingValues() && steps < 20000) {
        // Read before each paste, so after the loop it holds what the last step but one left in
        // the cell: 9999, the final number ahead of the empty value.
        beforeLast = app.cell(0, 0);
        buffer->pasteNext();
        ++steps;
    }
    QCOMPARE(steps, 10001);
    QCOMPARE(beforeLast, QStringLiteral("9999"));
    QCOMPARE(app.cell(0, 0), QString());
    QVERIFY(!buffer->target());
}

void TestPasteBuffer::tableRemovedMidPaste()
{
    TableApp app;
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb\tc"));
    buffer->pasteNext();
    app.flushed();
    // A QPointer watches the node without holding it. With the tree's and the fixture's references
    // gone, the buffer's target is what still keeps it alive.
    QPointer<Node> table = app.table.get();
    app.table->removeFromTree();
    app.table = nullptr;
    // The buffer's own reference keeps the node until it lets go.
    QVERIFY(table);
    // Finding its target removed, the buffer drops the two waiting values, sends nothing and
    // releases the node, which is destroyed at that moment.
    buffer->pasteNext();
    QVERIFY(!buffer->hasPendingValues());
    QVERIFY(!buffer->target());
    QVERIFY(!table);
    QCOMPARE(app.flushed(), QString());
}

void TestPasteBuffer::waitsForAFrontCall()
{
    TableApp app;
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb"));
    // Any node serves as the pending call. While one is set, pasteNext() returns with the position
    // unchanged, so the value is kept for a later attempt rather than lost.
    app.view->setPendingFunctionCall(app.window);
    buffer->pasteNext();
    QCOMPARE(buffer->column(), 0);
    QCOMPARE(app.cell(0, 0), QString());
    app.view->setPendingFunctionCall(NodePointer());
    buffer->pasteNext();
    QCOMPARE(app.cell(0, 0), QStringLiteral("a"));
}

void TestPasteBuffer::withoutNextFieldTheValuesWait()
{
    TableApp app(false);
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb"));
    // The first value still goes out, but with no action to move the cell on, "b" stays in the
    // buffer.
    buffer->pasteNext();
    QCOMPARE(app.cell(0, 0), QStringLiteral("a"));
    QCOMPARE(app.flushed(), QStringLiteral("{ConfigureEvent 0{{idRef \"22\"}{ value \"a\"}}}"));
    QVERIFY(buffer->hasPendingValues());
}

void TestPasteBuffer::withoutCurrentCellValuesAreUsedUp()
{
    TableApp app;
    app.moveTo(-1, 0);
    PasteBuffer *buffer = app.buffer();
    buffer->start(app.table, QStringLiteral("a\tb"));
    // "a" is consumed without a ConfigureEvent, yet "nextfield" is still sent because "b" waits.
    // The second call consumes "b" and empties the buffer.
    buffer->pasteNext();
    QCOMPARE(app.flushed(), QStringLiteral("{ActionEvent 0{{idRef \"3\"}}}"));
    buffer->pasteNext();
    QVERIFY(!buffer->hasPendingValues());
    QCOMPARE(app.cell(0, 0), QString());
}

MOX_TEST_MAIN(TestPasteBuffer)
#include "tst_pastebuffer.moc"
