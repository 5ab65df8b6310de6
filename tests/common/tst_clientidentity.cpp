// Version texts of the client and the identifier derived from a text and the
// process's front-end identifier.
#include "common/clientidentity.h"

#include "isolatedhome.h"

#include <QRegularExpression>
#include <QtTest>

class TestClientIdentity : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setFrontEndIdSource({}); }
    void versionTexts();
    void ownFrontEndIdIsBracedAndStable();
    void derivedUuid_data();
    void derivedUuid();
    void derivedUuidIsStableWithinTheProcess();
};

void TestClientIdentity::versionTexts()
{
    QCOMPARE(productName(), QString("Ostrand Desktop Client"));
    QCOMPARE(versionString(), QString("5.01.01-202504081202"));
    QCOMPARE(compilerTarget(), QString("w64v142"));
    // The system's name and version differ between machines: only the form is fixed.
    QVERIFY2(QRegularExpression("^\\S.* \\d+\\.\\d+\\.\\d+$").match(osVersionString()).hasMatch(),
             qPrintable(osVersionString()));
}

void TestClientIdentity::ownFrontEndIdIsBracedAndStable()
{
    const QString own = frontEndIdForIdentity();
    QVERIFY2(
        QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
            .match(own)
            .hasMatch(),
        qPrintable(own));
    QCOMPARE(frontEndIdForIdentity(), own);
}

// Each expectation is the MD5 of the Latin-1 seed "{text}-<front-end id>",
// worked out once outside the program with
//   printf '%s' '{abc}-{00000000-0000-0000-0000-000000000001}' | md5sum
// (the Latin-1 row with printf '{Zo\xebl}-...' | md5sum), checked against
// python3 hashlib.md5(seed.encode('latin-1')), and split 8-4-4-4-12 by hand.
void TestClientIdentity::derivedUuid_data()
{
    QTest::addColumn<QString>("frontEndId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString id1 = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    const QString id2 = QStringLiteral("{00000000-0000-0000-0000-000000000002}");

    // The third group starts with "2": no version nibble is forced in.
    QTest::newRow("abc") << id1 << "abc"
                         << "6483a1d0-8387-2a9d-09e1-369c3122bd14";
    // Another process has another front-end identifier and so another result.
    // The fourth group starts with "ec": no variant bits are forced in.
    QTest::newRow("abc, other process") << id2 << "abc"
                                        << "dcf6cd7d-5635-40a8-ec35-616d014aceab";
    QTest::newRow("empty text") << id1 << ""
                                << "620c1071-aef9-a76a-dea8-b86c50b3048c";
    QTest::newRow("user name") << "{6f9619ff-8b86-d011-b42d-00c04fc964ff}"
                               << "user"
                               << "9b4dacd7-b731-3215-6dcd-265ee09d962b";
    // One byte 0xEB for the e with diaeresis, not the two of UTF-8.
    QTest::newRow("latin-1 text") << id1 << QStringLiteral(u"Zo\u00ebl")
                                  << "709183f5-eaf6-acd0-03cc-9b25eccfdbdc";
}

void TestClientIdentity::derivedUuid()
{
    QFETCH(QString, frontEndId);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    setFrontEndIdSource([frontEndId] { return frontEndId; });
    QCOMPARE(::derivedUuid(text), expected);
}

void TestClientIdentity::derivedUuidIsStableWithinTheProcess()
{
    // With the process's own random identifier the value is unknown, but it
    // stays the same for the same text and differs between texts.
    const QString id = ::derivedUuid("user");
    QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(::derivedUuid("user"), id);
    QVERIFY(::derivedUuid("other") != id);
}

MOX_TEST_GUILESS_MAIN(TestClientIdentity)
#include "tst_clientidentity.moc"
