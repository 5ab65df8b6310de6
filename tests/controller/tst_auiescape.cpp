// Escaping of quoted texts in messages to the runtime.
#include "controller/auiescape.h"

#include "../common/isolatedhome.h"

#include <QTest>

// Runs auiEscape() over a table of texts with their expected results, then checks separately that
// a null QString comes back null. The column names in escape_data() must match the variables that
// escape() fetches, because QFETCH looks them up by name.
class TestAuiEscape : public QObject
{
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void nullStaysNull();
};

void TestAuiEscape::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("abc 1.5") << QStringLiteral("abc 1.5");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\\nb");
    QTest::newRow("backslash and n") << QStringLiteral("a\\nb") << QStringLiteral("a\\\\nb");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("say \\\"hi\\\"");
    // The dollar and both braces each get a backslash, so the four characters of the text become
    // seven.
    QTest::newRow("dollar and braces") << QStringLiteral("${x}") << QStringLiteral("\\$\\{x\\}");
    QTest::newRow("carriage return and tab kept")
        << QStringLiteral("a\r\tb") << QStringLiteral("a\r\tb");
}

void TestAuiEscape::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(auiEscape(text), escaped);
    // A null and an empty QString compare equal, so only this check shows that the "empty" row
    // returns a text that is not null.
    QVERIFY(!auiEscape(text).isNull());
}

void TestAuiEscape::nullStaysNull()
{
    QVERIFY(auiEscape(QString()).isNull());
}

MOX_TEST_APPLESS_MAIN(TestAuiEscape)
#include "tst_auiescape.moc"
