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
};

void TestHtmlTextWalker::mapsBothWays_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("sourcePosition");

    QTest::newRow("entity counts one") << QStringLiteral("a&amp;b") << 2 << 6;
    QTest::newRow("second paragraph") << QStringLiteral("<p>ab</p><p>cd</p>") << 3 << 12;
    QTest::newRow("start") << QStringLiteral("<p>ab</p>") << 0 << 0;
    QTest::newRow("after the first letter") << QStringLiteral("<p>ab</p>") << 1 << 4;
    QTest::newRow("line break") << QStringLiteral("a<br />b") << 2 << 7;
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
    int a = int(source.size()) * 2;
    int b = a;
    QVERIFY(!walker.walkTo(a, b, a, b));
    const QString rebuilt = walker.produced();
    QCOMPARE(rebuilt.size(), plain.size());
    QCOMPARE(rebuilt.count(QLatin1Char('\n')), plain.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < plain.size(); ++i)
        QCOMPARE(rebuilt.at(i) == QLatin1Char('\n'), plain.at(i) == QLatin1Char('\n'));
}

// Qt's placeholder line break of an empty paragraph moved every later
// cursor one place too far.
void TestHtmlTextWalker::cursorAfterBlankLineLandsOnTheRightCharacter()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("ab\n\ncd"));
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
        QVERIFY(!walker.walkTo(50, 60, a, b));
        QCOMPARE(a, 50);
        QCOMPARE(b, 60);
        QVERIFY(walker.readCount() <= source.size());
    }
}

MOX_TEST_MAIN(TestHtmlTextWalker)
#include "tst_htmltextwalker.moc"
