#include "common/defaultvalues.h"

#include <QByteArray>
#include <QDomElement>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QtTest>

class TstDefaultValues : public QObject
{
    Q_OBJECT

private slots:
    void sameObjectEveryCall();
    void valuesAreNull();
};

void TstDefaultValues::sameObjectEveryCall()
{
    QCOMPARE(&emptyString(), &emptyString());
    QCOMPARE(&emptyByteArray(), &emptyByteArray());
    QCOMPARE(&emptyVariant(), &emptyVariant());
    QCOMPARE(&emptyPixmap(), &emptyPixmap());
    QCOMPARE(&emptyIcon(), &emptyIcon());
    QCOMPARE(&emptyDomElement(), &emptyDomElement());
}

void TstDefaultValues::valuesAreNull()
{
    // Null, not merely empty: callers tell "not set" from "set to empty".
    QVERIFY(emptyString().isNull());
    QVERIFY(emptyString().isEmpty());
    QVERIFY(emptyByteArray().isNull());
    QVERIFY(!emptyVariant().isValid());
    QVERIFY(emptyPixmap().isNull());
    QVERIFY(emptyIcon().isNull());
    QVERIFY(emptyDomElement().isNull());
    QCOMPARE(emptyString(), QString());
}

QTEST_MAIN(TstDefaultValues)
#include "tst_defaultvalues.moc"
