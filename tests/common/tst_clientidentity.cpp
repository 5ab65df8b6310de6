#include "common/clientidentity.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

class TestClientIdentity : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setFrontEndIdSource({}); }
    void versionTexts();
    void derivedUuidForm();
    void derivedUuidFollowsFrontEndId();
};

void TestClientIdentity::versionTexts()
{
    QCOMPARE(productName(), QString("Ostrand Desktop Client"));
    QCOMPARE(versionString(), QString("5.01.01-202504081202"));
    QCOMPARE(compilerTarget(), QString("w64v142"));
    QVERIFY2(QRegularExpression("^\\S.* \\d+\\.\\d+\\.\\d+$").match(osVersionString()).hasMatch(),
             qPrintable(osVersionString()));
}

void TestClientIdentity::derivedUuidForm()
{
    const QString own = frontEndIdForIdentity();
    QVERIFY(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(own).hasMatch());
    QCOMPARE(frontEndIdForIdentity(), own);

    const QString id = derivedUuid("user");
    QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(derivedUuid("user"), id);
    QVERIFY(derivedUuid("other") != id);
}

void TestClientIdentity::derivedUuidFollowsFrontEndId()
{
    setFrontEndIdSource([] { return QStringLiteral("{00000000-0000-0000-0000-000000000001}"); });
    const QByteArray digest =
        QCryptographicHash::hash("{abc}-{00000000-0000-0000-0000-000000000001}",
                                 QCryptographicHash::Md5)
            .toHex();
    const QString expected =
        QString::fromLatin1(digest).insert(20, '-').insert(16, '-').insert(12, '-').insert(8, '-');
    QCOMPARE(derivedUuid("abc"), expected);

    // Another process has another front-end identifier and so another result.
    setFrontEndIdSource([] { return QStringLiteral("{00000000-0000-0000-0000-000000000002}"); });
    QVERIFY(derivedUuid("abc") != expected);
}

QTEST_GUILESS_MAIN(TestClientIdentity)
#include "tst_clientidentity.moc"
