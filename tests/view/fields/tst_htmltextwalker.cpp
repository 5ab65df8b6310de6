// Cursor mapping between the HTML source of a rich field and its shown text:
// the hand-written cases, the HTML the editor itself writes, and sources
// that end inside a tag or an entity.
#include "view/fields/htmltextwalker.h"

#include "../../common/isolatedhome.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

// Checks HtmlTextWalker against fixed position pairs, against a live QTextEdit and against
// CharacterWalk, a slow model that reads one source character a step. A walk counts either source
// characters or produced text, and when the counter equals a target it writes the other count into
// that target's result. It ends when both targets are reached or the source runs out, and the
// return value tells which. The slots ending in _data fill the rows that Qt Test feeds to the slot
// of the same name. What a tag or an entity produces is modelled in CharacterWalk too, so both
// must change together.
class TestHtmlTextWalker : public QObject
{
    Q_OBJECT

private slots:
    void mapsBothWays_data();
    void mapsBothWays();
    void rebuildsWhatTheEditorShows_data();
    void rebuildsWhatTheEditorShows();
    void cursorAfterBlankLineLandsOnTheRightCharacter();
    void brokenSourceEndsTheWalkKeepingTargets_data();
    void brokenSourceEndsTheWalkKeepingTargets();
    void runsMatchTheCharacterWalk_data();
    void runsMatchTheCharacterWalk();
};

namespace {

// The walk one character a step, as the walker was first written: the
// walker skips whole runs of tags, entities and text and must land where
// this lands, for every pair of targets.
struct CharacterWalk
{
    // True counts source characters and reports the length of the produced text; false does the
    // reverse. Targets are in the counted unit, results in the other one.
    bool sourceCounts = false;
    QString source;
    int read = 0;
    QChar current;
    // Name of the last complete tag. It stays set over the text that follows, which is how
    // readText knows that it is inside a script or style element.
    QString tag;
    QString produced;
    // Set by a paragraph with Qt's empty marker and cleared by the next tag, entity or text, so it
    // affects just a br that follows at once.
    bool emptyParagraph = false;
    bool blockSeen = false;
    bool finished = false;
    int targetA = 0;
    int targetB = 0;
    int *resultA = nullptr;
    int *resultB = nullptr;

    enum Step { Finished, Read, End };
    // Records the targets before it reads, so a result describes the position in front of the next
    // character. It does this at the end of the source too, before it returns End.
    Step step()
    {
        const int counter = sourceCounts ? read : int(produced.size());
        const int other = sourceCounts ? int(produced.size()) : read;
        // While produced text is counted, the counter stands still through tags and the result is
        // written again at every step. In "<p>ab</p><p>cd</p>" targets 2 and 3 give 11 and 12,
        // since the first keeps moving until the second is reached; targets 2 and 2 stop at once
        // and give 5 and 5.
        if (counter == targetA)
            *resultA = other;
        if (counter == targetB)
            *resultB = other;
        // A target below the counter, such as -1, is never matched: its result keeps the caller's
        // value, yet it does not hold up the walk.
        if (counter >= targetA && counter >= targetB) {
            finished = true;
            return Finished;
        }
        if (read >= source.size())
            return End;
        current = source.at(read++);
        return Read;
    }
    // Collects everything up to '>' and acts on it only then. A tag cut off by the end of the
    // source therefore produces nothing and leaves the name of the previous tag in place.
    bool readTag()
    {
        QString text;
        for (;;) {
            if (step() != Read)
                return false;
            if (current == u'>')
                break;
            text.append(current);
        }
        const qsizetype blank = text.indexOf(u' ');
        const QString name = (blank < 0 ? text : text.left(blank)).toLower();
        if (name == u"br") {
            // Qt writes an empty paragraph as a p holding a br. The p has already given its line
            // feed, so a second one here would shift later positions by one.
            if (!emptyParagraph)
                produced.append(u'\n');
            emptyParagraph = false;
        } else if (name == u"p" || name == u"li") {
            // Blocks are separated, not ended, by a line feed, so the first adds none. blockSeen
            // covers a leading empty paragraph: for "\ntwo" nothing is produced yet when the
            // second p comes, but its line feed is still due.
            if (!produced.isEmpty() || blockSeen)
                produced.append(u'\n');
            blockSeen = true;
            emptyParagraph = name == u"p" && text.contains(u"-qt-paragraph-type:empty");
        } else {
            emptyParagraph = false;
        }
        tag = name;
        return true;
    }
    // An entity becomes one '$' whatever it stands for, as only lengths and line feeds matter.
    // Without a semicolon it swallows the rest of the source and still counts one: "ab & cd"
    // produces "ab $".
    bool readEntity()
    {
        emptyParagraph = false;
        while (read < source.size()) {
            if (step() != Read)
                return false;
            if (current == u';')
                break;
        }
        produced.append(u'$');
        return true;
    }
    // Starts with the character that walkTo has already read. Script and style text is read, so
    // source positions advance, but it produces nothing.
    bool readText()
    {
        emptyParagraph = false;
        const bool skipped = tag == u"script" || tag == u"style";
        for (;;) {
            if (!skipped)
                produced.append(current);
            if (read >= source.size())
                return true;
            // Looks ahead without reading, so that '<' and '&' are left for walkTo to dispatch.
            const QChar next = source.at(read);
            if (next == u'<' || next == u'&')
                return true;
            if (step() != Read)
                return false;
        }
    }
    bool walkTo(int a, int b, int &outA, int &outB)
    {
        targetA = a;
        targetB = b;
        resultA = &outA;
        resultB = &outB;
        for (;;) {
            if (step() != Read)
                return finished;
            bool more = true;
            // A line feed is dropped only where a run of text would begin, as between the tags of
            // Qt's own HTML. Inside a run, as in "c\nd", readText keeps it.
            if (current == u'<')
                more = readTag();
            else if (current == u'&')
                more = readEntity();
            else if (current != u'\n')
                more = readText();
            if (!more)
                return finished;
        }
    }
};

} // namespace

void TestHtmlTextWalker::mapsBothWays_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("sourcePosition");

    QTest::newRow("entity counts one") << QStringLiteral("a&amp;b") << 2 << 6;
    // Three source characters for the tag, two letters, four for the closing tag and three for the
    // next one make 12; the second p supplies the line feed that is plain character 3.
    QTest::newRow("second paragraph") << QStringLiteral("<p>ab</p><p>cd</p>") << 3 << 12;
    QTest::newRow("start") << QStringLiteral("<p>ab</p>") << 0 << 0;
    QTest::newRow("after the first letter") << QStringLiteral("<p>ab</p>") << 1 << 4;
    QTest::newRow("line break") << QStringLiteral("a<br />b") << 2 << 7;
    // The style element takes 7 + 11 + 8 = 26 source characters and no plain ones; "<p>" and "a"
    // then bring plain position 1 to source position 30.
    QTest::newRow("style not counted")
        << QStringLiteral("<style>p { x: 1; }</style><p>ab</p>") << 1 << 30;
    QTest::newRow("list items") << QStringLiteral("<ul><li>a</li><li>b</li></ul>") << 2 << 18;
}

void TestHtmlTextWalker::mapsBothWays()
{
    QFETCH(QString, source);
    QFETCH(int, plain);
    QFETCH(int, sourcePosition);
    int a = plain;
    int b = plain;
    HtmlTextWalker::plainToSource(source, a, b);
    QCOMPARE(a, sourcePosition);
    QCOMPARE(b, sourcePosition);
    a = sourcePosition;
    // The second target differs on the way back, to show that the two results are kept apart.
    b = 0;
    HtmlTextWalker::sourceToPlain(source, a, b);
    QCOMPARE(a, plain);
    QCOMPARE(b, 0);
}

// Whatever Qt writes for a document, the walker rebuilds text of the same
// length and the same line feeds as the editor's plain text.
void TestHtmlTextWalker::rebuildsWhatTheEditorShows_data()
{
    QTest::addColumn<QString>("html");

    QTest::newRow("paragraphs") << QStringLiteral("<p>one</p><p>two</p><p>three</p>");
    QTest::newRow("empty lines") << QStringLiteral("one\n\n\ntwo");
    QTest::newRow("starts with an empty line") << QStringLiteral("\ntwo");
    QTest::newRow("ends with an empty line") << QStringLiteral("one\n");
    QTest::newRow("list first") << QStringLiteral("<ul><li>a</li><li>b</li></ul><p>after</p>");
    QTest::newRow("list after text")
        << QStringLiteral("<p>x</p><ol><li>a</li><li>b</li></ol><p>y</p>");
    QTest::newRow("line breaks") << QStringLiteral("<p>a<br>b<br><br>c</p>");
    QTest::newRow("entities") << QStringLiteral("<p>&lt;a&gt; &amp; &quot;b&quot; \u00e9</p>");
    QTest::newRow("bold and links")
        << QStringLiteral("<p><b>bold</b> and <a href=\"http://x\">link</a></p>");
}

void TestHtmlTextWalker::rebuildsWhatTheEditorShows()
{
    QFETCH(QString, html);
    QTextEdit edit;
    if (html.contains(QLatin1Char('<')))
        edit.setHtml(html);
    else
        edit.setPlainText(html);
    const QString plain = edit.toPlainText();
    const QString source = edit.toHtml();
    HtmlTextWalker walker(plain, source);
    walker.setDirection(HtmlTextWalker::PlainToSource);
    // Out of reach on purpose: a source character produces at most one plain character, so the
    // walk runs to the end and returns false with the whole text rebuilt.
    int a = int(source.size()) * 2;
    int b = a;
    QVERIFY(!walker.walkTo(a, b, a, b));
    const QString rebuilt = walker.produced();
    QCOMPARE(rebuilt.size(), plain.size());
    QCOMPARE(rebuilt.count(QLatin1Char('\n')), plain.count(QLatin1Char('\n')));
    // Only the line feeds are compared by place, since an entity is rebuilt as a placeholder and
    // not as its character.
    for (qsizetype i = 0; i < plain.size(); ++i)
        QCOMPARE(rebuilt.at(i) == QLatin1Char('\n'), plain.at(i) == QLatin1Char('\n'));
}

// Qt's placeholder line break of an empty paragraph moved every later
// cursor one place too far.
void TestHtmlTextWalker::cursorAfterBlankLineLandsOnTheRightCharacter()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("ab\n\ncd"));
    // Guards the premise: without Qt's marker in the HTML this test would pass without touching
    // the case it is for.
    QVERIFY(edit.toHtml().contains(QLatin1String("-qt-paragraph-type:empty")));
    const QString plain = edit.toPlainText();
    QCOMPARE(plain, QStringLiteral("ab\n\ncd"));
    const QString source = edit.toHtml();
    const int d = int(plain.indexOf(QLatin1Char('d')));
    int a = d;
    int b = d;
    HtmlTextWalker::plainToSource(source, a, b);
    // Just after the "c" of the source.
    QCOMPARE(source.at(a - 1), QLatin1Char('c'));
    int back = a;
    int other = 0;
    HtmlTextWalker::sourceToPlain(source, back, other);
    QCOMPARE(back, d);
}

void TestHtmlTextWalker::brokenSourceEndsTheWalkKeepingTargets_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("unclosed tag") << QStringLiteral("ab<p class=\"x");
    QTest::newRow("lone ampersand") << QStringLiteral("ab & cd");
    QTest::newRow("ampersand at the end") << QStringLiteral("ab&");
    QTest::newRow("only a bracket") << QStringLiteral("<");
    QTest::newRow("empty") << QString();
}

void TestHtmlTextWalker::brokenSourceEndsTheWalkKeepingTargets()
{
    QFETCH(QString, source);
    for (const auto direction : {HtmlTextWalker::PlainToSource, HtmlTextWalker::SourceToPlain}) {
        HtmlTextWalker walker(QString(), source);
        walker.setDirection(direction);
        int a = 50;
        int b = 60;
        // Neither count can reach 50 in these short sources, so both results must keep the values
        // they were given.
        QVERIFY(!walker.walkTo(50, 60, a, b));
        QCOMPARE(a, 50);
        QCOMPARE(b, 60);
        QVERIFY(walker.readCount() <= source.size());
    }
}

void TestHtmlTextWalker::runsMatchTheCharacterWalk_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("hand-written") << QStringLiteral(
        "<p>ab &amp; c\nd</p><p style=\"-qt-paragraph-type:empty;\"><br "
        "/></p><P>e<BR>f</P><ul><li>g</li></ul>");
    QTest::newRow("style and script")
        << QStringLiteral("<style>p { x: 1; }</style>a<script>b<c</script>&lt;d");
    QTest::newRow("non-ASCII names") << QStringLiteral("<\u0130>x<scr\u0130pt>y</p>z\u00e9");
    QTest::newRow("cut entity") << QStringLiteral("a&b c&");
    QTest::newRow("cut tag") << QStringLiteral("a\n\nb<p class=\"x");
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("one & two\n\nthree <four>\n"));
    QTest::newRow("the editor's own") << edit.toHtml();
}

void TestHtmlTextWalker::runsMatchTheCharacterWalk()
{
    QFETCH(QString, source);
    const int size = int(source.size());
    for (const bool sourceCounts : {false, true}) {
        // Targets run from one below the start to one past the source, so unreachable ones on both
        // sides are covered along with each position between.
        for (int a = -1; a <= size + 1; ++a) {
            for (const int b : {-1, 0, a, a + 3, size / 2, size + 1}) {
                CharacterWalk reference;
                reference.sourceCounts = sourceCounts;
                reference.source = source;
                // Seeds no real position can equal in these short sources, so a result that one
                // walker writes and the other leaves alone shows up as a difference.
                int expectedA = 1000 + a;
                int expectedB = 2000 + b;
                const bool expectedDone = reference.walkTo(a, b, expectedA, expectedB);
                HtmlTextWalker walker(QString(), source);
                walker.setDirection(sourceCounts ? HtmlTextWalker::SourceToPlain
                                                 : HtmlTextWalker::PlainToSource);
                int resultA = 1000 + a;
                int resultB = 2000 + b;
                const bool done = walker.walkTo(a, b, resultA, resultB);
                const QByteArray where = QStringLiteral("sourceCounts %1, targets %2 and %3")
                                             .arg(sourceCounts)
                                             .arg(a)
                                             .arg(b)
                                             .toLatin1();
                QVERIFY2(done == expectedDone, where);
                QVERIFY2(resultA == expectedA, where);
                QVERIFY2(resultB == expectedB, where);
                // Equal results are not enough: both walks must also stop at the same source
                // position with the same text.
                QVERIFY2(walker.readCount() == reference.read, where);
                QVERIFY2(walker.produced() == reference.produced, where);
            }
        }
    }
}

MOX_TEST_MAIN(TestHtmlTextWalker)
#include "tst_htmltextwalker.moc"
