// The shared empty values that accessors return by constant reference when
// they have nothing to return.
#include "common/defaultvalues.h"

#include "isolatedhome.h"

#include <QByteArray>
#include <QDomElement>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <latch>
#include <thread>
#include <type_traits>
#include <vector>

// Callers hold on to the reference; a copy or a writable reference would let
// one caller change what all the others see.
static_assert(std::is_same_v<decltype(emptyString()), const QString &>);
static_assert(std::is_same_v<decltype(emptyByteArray()), const QByteArray &>);
static_assert(std::is_same_v<decltype(emptyVariant()), const QVariant &>);
static_assert(std::is_same_v<decltype(emptyPixmap()), const QPixmap &>);
static_assert(std::is_same_v<decltype(emptyIcon()), const QIcon &>);
static_assert(std::is_same_v<decltype(emptyDomElement()), const QDomElement &>);

class TstDefaultValues : public QObject
{
    Q_OBJECT

private slots:
    // Must run first: it makes the first calls of the accessors it covers.
    void concurrentFirstCallsShareOneObject();
    void sameObjectEveryCall();
    void valuesAreNull();
};

void TstDefaultValues::concurrentFirstCallsShareOneObject()
{
    // The pixmap and the icon belong to the GUI thread and are left out.
    struct Seen
    {
        const void *string = nullptr;
        const void *byteArray = nullptr;
        const void *variant = nullptr;
        const void *domElement = nullptr;
    };
    constexpr int threadCount = 8;
    std::vector<Seen> seen(threadCount);
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&seen, &start, i] {
            start.arrive_and_wait();
            seen[i] = {&emptyString(), &emptyByteArray(), &emptyVariant(), &emptyDomElement()};
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const Seen &s : seen) {
        QCOMPARE(s.string, static_cast<const void *>(&emptyString()));
        QCOMPARE(s.byteArray, static_cast<const void *>(&emptyByteArray()));
        QCOMPARE(s.variant, static_cast<const void *>(&emptyVariant()));
        QCOMPARE(s.domElement, static_cast<const void *>(&emptyDomElement()));
    }
    QVERIFY(emptyString().isNull());
    QVERIFY(emptyByteArray().isNull());
}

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
    QVERIFY(emptyByteArray().isEmpty());
    QVERIFY(!emptyVariant().isValid());
    QCOMPARE(emptyVariant().typeId(), int(QMetaType::UnknownType));
    QVERIFY(emptyPixmap().isNull());
    QCOMPARE(emptyPixmap().size(), QSize(0, 0));
    QVERIFY(emptyIcon().isNull());
    QVERIFY(emptyIcon().availableSizes().isEmpty());
    QVERIFY(emptyDomElement().isNull());
    QVERIFY(emptyDomElement().tagName().isEmpty());
}

MOX_TEST_MAIN(TstDefaultValues)
#include "tst_defaultvalues.moc"
