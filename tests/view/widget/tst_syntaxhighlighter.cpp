// The form-source highlighter: colours and block states read back from the
// document's block formats.
#include "view/widget/wsyntaxhighlighter.h"

#include "../../common/isolatedhome.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

namespace {

// Builds a highlighted document from one string. Blocks are numbered from 0, one for each line of
// the text, and the tests read what the highlighter left on them.
struct Source
{
    explicit Source(const QString &text)
    {
        // Attached while the document is still empty, so setPlainText below is an edit the
        // highlighter sees. The tests read states and colours straight after construction, without
        // running the event loop.
        highlighter = new WSyntaxHighlighter(&edit);
        edit.setPlainText(text);
    }

    QTextBlock block(int n) const { return edit.document()->findBlockByNumber(n); }
    // The state a line ends in, which the next line starts from; -1 if none was set.
    int state(int n) const { return block(n).userState(); }
    // The colour at a column: the last format range over it.
    QColor colourAt(int n, int column) const
    {
        // Stays an invalid colour when no range covers the column.
        QColor colour;
        // Highlighting lives in the layout's format ranges, not in the text's own character
        // formats, so a text cursor would not report it.
        for (const QTextLayout::FormatRange &range : block(n).layout()->formats()) {
            if (range.start <= column && column < range.start + range.length)
                colour = range.format.foreground().color();
        }
        return colour;
    }
    // Looks at the first, case-sensitive match of part. A part that is missing gives column -1,
    // which lies in no range, so the colour comes back invalid.
    QColor colourOf(int n, const QString &part) const
    {
        return colourAt(n, int(block(n).text().indexOf(part)));
    }

    QTextEdit edit;
    WSyntaxHighlighter *highlighter = nullptr;
};

} // namespace

class TestSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void gridBody();
    void braceCommentSpansLines();
    void lineComments_data();
    void lineComments();
    void escapedQuoteStaysInString();
    void gridHeaders_data();
    void gridHeaders();
    void keywordsInAnyCase();
};

void TestSyntaxHighlighter::gridBody()
{
    Source s(QStringLiteral("GRID\n{\n[f01 ]\n<G g1 >\n}\nLABEL"));
    const WSyntaxHighlighter *h = s.highlighter;
    QCOMPARE(s.state(0), int(WSyntaxHighlighter::InGridHeader));
    QCOMPARE(s.colourAt(0, 0), h->keywordColor());
    QCOMPARE(s.colourAt(1, 0), h->delimiterColor());
    QCOMPARE(s.state(1), int(WSyntaxHighlighter::InGridBody));
    QCOMPARE(s.colourAt(2, 0), h->delimiterColor());
    QCOMPARE(s.colourOf(2, QStringLiteral("f01")), h->identifierColor());
    QCOMPARE(s.colourOf(2, QStringLiteral("]")), h->delimiterColor());
    QCOMPARE(s.colourAt(3, 0), h->delimiterColor());
    QCOMPARE(s.colourOf(3, QStringLiteral("G")), h->keywordColor());
    QCOMPARE(s.colourOf(3, QStringLiteral("g1")), h->identifierColor());
    QCOMPARE(s.colourOf(3, QStringLiteral(">")), h->delimiterColor());
    QCOMPARE(s.state(3), int(WSyntaxHighlighter::InGridBody));
    QCOMPARE(s.colourAt(4, 0), h->delimiterColor());
    QCOMPARE(s.state(4), int(WSyntaxHighlighter::Normal));
    QCOMPARE(s.colourAt(5, 0), h->keywordColor());
}

void TestSyntaxHighlighter::braceCommentSpansLines()
{
    Source s(QStringLiteral("LABEL { a note\nstill } LABEL"));
    const WSyntaxHighlighter *h = s.highlighter;
    QCOMPARE(s.state(0), int(WSyntaxHighlighter::InComment));
    QCOMPARE(s.colourOf(0, QStringLiteral("note")), h->commentColor());
    QCOMPARE(s.colourOf(1, QStringLiteral("still")), h->commentColor());
    QCOMPARE(s.colourOf(1, QStringLiteral("}")), h->commentColor());
    // Column 8 is the L of LABEL: "still" takes 0 to 4 and the brace is at 6.
    QCOMPARE(s.colourAt(1, 8), h->keywordColor());
    QCOMPARE(s.state(1), int(WSyntaxHighlighter::Normal));
}

void TestSyntaxHighlighter::lineComments_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("comment");
    QTest::newRow("two dashes") << QStringLiteral("LABEL -- LABEL") << true;
    QTest::newRow("hash") << QStringLiteral("LABEL # LABEL") << true;
    QTest::newRow("one dash") << QStringLiteral("LABEL - LABEL") << false;
}

void TestSyntaxHighlighter::lineComments()
{
    QFETCH(QString, line);
    Source s(line);
    // The last character belongs to the second LABEL, so it has the comment colour only if the
    // marker before it started a comment.
    const QColor last = s.colourAt(0, int(line.size()) - 1);
    QFETCH(bool, comment);
    QCOMPARE(last == s.highlighter->commentColor(), comment);
    QCOMPARE(s.colourAt(0, 0), s.highlighter->keywordColor());
}

void TestSyntaxHighlighter::escapedQuoteStaysInString()
{
    // The first line reads "a\"LABEL" LABEL. The escaped quote is at column 3, so column 4 is
    // still string, column 9 is the real closing quote and column 11 starts the keyword outside.
    Source s(QStringLiteral("\"a\\\"LABEL\" LABEL\n'open"));
    const WSyntaxHighlighter *h = s.highlighter;
    QCOMPARE(s.colourAt(0, 4), h->stringColor());
    QCOMPARE(s.colourAt(0, 9), h->stringColor());
    QCOMPARE(s.colourAt(0, 11), h->keywordColor());
    // An unclosed single quote leaves its state on the block.
    QCOMPARE(s.state(1), int(WSyntaxHighlighter::InSingle));
    QCOMPARE(s.colourAt(1, 2), h->stringColor());
}

void TestSyntaxHighlighter::gridHeaders_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("header");
    QTest::newRow("SCREEN alone") << QStringLiteral("SCREEN") << true;
    QTest::newRow("GRID and a name") << QStringLiteral("  GRID main") << true;
    QTest::newRow("TABLE, name, parenthesis") << QStringLiteral("TABLE t (") << true;
    QTest::newRow("GRID then comment") << QStringLiteral("GRID g -- the grid") << true;
    QTest::newRow("TABLE and two words") << QStringLiteral("TABLE a b") << false;
    QTest::newRow("LAYOUT GRID") << QStringLiteral("LAYOUT GRID") << false;
}

void TestSyntaxHighlighter::gridHeaders()
{
    QFETCH(QString, line);
    // Adds an empty line and a lone brace. The brace opens a grid body after a header and a
    // comment after anything else, so block 2 shows which way the line was understood.
    Source s(line + QStringLiteral("\n\n{"));
    QFETCH(bool, header);
    QCOMPARE(s.state(0) == int(WSyntaxHighlighter::InGridHeader), header);
    // The header carries over lines without a brace.
    QCOMPARE(s.state(1) == int(WSyntaxHighlighter::InGridHeader), header);
    QCOMPARE(s.state(2),
             header ? int(WSyntaxHighlighter::InGridBody) : int(WSyntaxHighlighter::InComment));
}

void TestSyntaxHighlighter::keywordsInAnyCase()
{
    Source s(QStringLiteral("label Accelerator2 accelerator3 textedit"));
    const WSyntaxHighlighter *h = s.highlighter;
    QCOMPARE(s.colourAt(0, 0), h->keywordColor());
    QCOMPARE(s.colourOf(0, QStringLiteral("Accelerator2")), h->keywordColor());
    // Only the exact word counts: Accelerator2 is a keyword, while accelerator3 keeps the normal
    // colour.
    QCOMPARE(s.colourOf(0, QStringLiteral("accelerator3")), h->normalColor());
    QCOMPARE(s.colourOf(0, QStringLiteral("textedit")), h->keywordColor());
    QVERIFY(WSyntaxHighlighter::isKeyword(QStringLiteral("ZEROFILL")));
}

MOX_TEST_MAIN(TestSyntaxHighlighter)
#include "tst_syntaxhighlighter.moc"
