/*
 * Checks a hash table with C string keys against known hash values, expected sizes and a
 * std::unordered_map filled with the same entries. The table uses open addressing: a key's hash
 * gives a start slot and a step, and the parallel arrays states, keys and values are read directly
 * here. Lookup and insertion share one probe sequence, and the sum of count and deleted decides
 * when an insertion first enlarges the table. The null key test starts this same program again
 * with a special argument, which main handles before Qt is set up.
 */
#include "common/myhash.h"

#include "isolatedhome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Lets the smart pointer free the table through myHashDestroy, also when a failed check returns
// from a test early.
struct TableDeleter
{
    void operator()(MyHashTable *h) const { myHashDestroy(h); }
};
using Table = std::unique_ptr<MyHashTable, TableDeleter>;

// Slot counts in the order the table takes them. A new table has the first, at primeIndex 2, and
// the next growth leads to 389 at primeIndex 3.
const uint32_t growthSizes[] = {193,   389,   769,   1543,  3079,   6151,
                                12289, 24593, 49157, 98317, 196613, 393241};

// myHashFindSlot returns a slot for an absent key too, the one an insertion would take, so the
// slot's state has to tell whether the key is there.
bool found(const MyHashTable *h, const char *key)
{
    return h->states[myHashFindSlot(h, key)] == MyHashUsed;
}

// Turns a used slot into a deleted one, as a caller that removes entries would.
void markDeleted(MyHashTable *h, const char *key)
{
    // Key and value stay in the slot; state and counters change. The sum of count and deleted
    // remains the same, so a deletion does not put off the next rehash.
    const int slot = myHashFindSlot(h, key);
    QVERIFY(h->states[slot] == MyHashUsed);
    h->states[slot] = MyHashDeleted;
    --h->count;
    ++h->deleted;
}

const char nullKeyArgument[] = "--insert-null-key";

} // namespace

class TstMyHash : public QObject
{
    Q_OBJECT

private slots:
    void newTable();
    void hashAndStartSlot_data();
    void hashAndStartSlot();
    void growsBeforeInsertWhenHalfFull();
    void differentialAgainstStdMap();
    void collidingKeysAreBothFound();
    void insertingPresentKeyKeepsEntry();
    void deletedSlotIsReused();
    void rehashWithMostlyDeletedSlotsKeepsSize();
    void nullKeyIsFatal();
};

void TstMyHash::newTable()
{
    Table h(myHashCreate());
    QCOMPARE(h->primeIndex, 2);
    QCOMPARE(h->size, 193u);
    QCOMPARE(h->count, 0u);
    QCOMPARE(h->deleted, 0u);
    for (uint32_t i = 0; i < h->size; ++i) {
        QCOMPARE(h->states[i], MyHashEmpty);
        QVERIFY(!h->keys[i]);
        QVERIFY(!h->values[i]);
    }
}

void TstMyHash::hashAndStartSlot_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<uint>("hash");
    QTest::newRow("empty") << QByteArray("") << 0u;
    QTest::newRow("one byte") << QByteArray("a") << 97u;
    // Each byte is added to nine times the hash so far: 97 * 9 + 98 = 971.
    QTest::newRow("two bytes") << QByteArray("ab") << 971u;
    // Read as a signed char, this byte would add -1 in place of 255.
    QTest::newRow("high byte is unsigned") << QByteArray("\xff") << 255u;
    // 9^11 > 2^32: the sum wraps.
    QTest::newRow("wraps") << QByteArray("zzzzzzzzzzzz") << [] {
        uint32_t h = 0;
        for (int i = 0; i < 12; ++i)
            h = h * 9u + 'z';
        return uint(h);
    }();
}

void TstMyHash::hashAndStartSlot()
{
    QFETCH(QByteArray, key);
    QFETCH(uint, hash);
    QCOMPARE(myHashCode(key.constData()), uint32_t(hash));

    Table h(myHashCreate());
    // In an empty table the probe ends at its start slot, the hash modulo the size: 971 % 193 = 6
    // for "ab".
    QCOMPARE(uint32_t(myHashFindSlot(h.get(), key.constData())), hash % 193u);
    void **value = myHashInsert(h.get(), key.constData());
    QVERIFY(value && !*value);
    QVERIFY(found(h.get(), key.constData()));
}

void TstMyHash::growsBeforeInsertWhenHalfFull()
{
    Table h(myHashCreate());
    // The strings are all built before the first insertion. The table keeps key pointers, and a
    // vector that reallocated later could move the text away from them.
    std::vector<std::string> keys;
    keys.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        keys.push_back(std::to_string(i) + "key");

    // The limit is 193 / 2 = 96 slots in use before the call. The 97th insertion finds 96 and does
    // not grow; the next finds 97 and does.
    for (int i = 0; i < 97; ++i)
        myHashInsert(h.get(), keys[i].c_str());
    QCOMPARE(h->size, 193u);
    QCOMPARE(h->count, 97u);

    // The 98th insertion grows first, then inserts.
    myHashInsert(h.get(), keys[97].c_str());
    QCOMPARE(h->size, 389u);
    QCOMPARE(h->primeIndex, 3);
    QCOMPARE(h->count, 98u);
    for (int i = 0; i < 98; ++i)
        QVERIFY(found(h.get(), keys[i].c_str()));
}

void TstMyHash::differentialAgainstStdMap()
{
    // Random keys over a small alphabet, so that many repeat; enough distinct
    // ones to pass every growth point up to 393241 slots. The std map owns the
    // key strings (its nodes never move), and values are the insertion numbers.
    QRandomGenerator random(4711);
    std::unordered_map<std::string, quintptr> reference;
    Table h(myHashCreate());
    int growthIndex = 0;

    // Equal counts, together with every reference key being found with its value, also show that
    // the table holds no extra entry.
    auto checkAll = [&] {
        QCOMPARE(h->count, uint32_t(reference.size()));
        for (const auto &[key, value] : reference) {
            const int slot = myHashFindSlot(h.get(), key.c_str());
            QCOMPARE(h->states[slot], MyHashUsed);
            QCOMPARE(h->keys[slot], key.c_str());
            QCOMPARE(quintptr(h->values[slot]), value);
        }
    };

    // The last growth, to 393241 slots, comes once more than 196613 / 2 = 98306 slots are in use,
    // so 110000 distinct keys go past it.
    for (int round = 0; reference.size() < 110000; ++round) {
        std::string key(random.bounded(1, 7), ' ');
        for (char &c : key)
            c = char('a' + random.bounded(8));
        if (random.bounded(50) == 0)
            key.clear();

        const uint32_t sizeBefore = h->size;
        const uint32_t usedBefore = h->count + h->deleted;
        const auto it = reference.find(key);
        if (it == reference.end()) {
            // The map gets the key first, so that the table is given the map's own string and not
            // the local one, which ends with the round. Values start at 1, so a null value marks a
            // new entry.
            const auto stored = reference.emplace(key, quintptr(round + 1)).first;
            void **value = myHashInsert(h.get(), stored->first.c_str());
            QVERIFY(value);
            QVERIFY(!*value);
            *value = reinterpret_cast<void *>(stored->second);
        } else {
            // A copy of the key text finds the entry and leaves it as it is.
            void **value = myHashInsert(h.get(), key.c_str());
            QCOMPARE(quintptr(*value), it->second);
        }
        // Growth depends on how full the table was before the call, not on whether the key is new,
        // so this holds for both branches.
        QCOMPARE(h->size != sizeBefore, sizeBefore / 2 < usedBefore);
        if (h->size != sizeBefore) {
            QCOMPARE(h->size, growthSizes[growthIndex + 1]);
            ++growthIndex;
            checkAll();
        }
        // An insertion may go one slot past half: with 193 slots, 97 in use gives 194, within 195.
        QVERIFY(2 * (h->count + h->deleted) <= h->size + 2);
    }
    QCOMPARE(h->size, 393241u);
    checkAll();
}

void TstMyHash::collidingKeysAreBothFound()
{
    // "ab", "bY" and "cP" all hash to 971.
    QCOMPARE(myHashCode("bY"), 971u);
    QCOMPARE(myHashCode("cP"), 971u);
    Table h(myHashCreate());
    // Start is 6 and step is 12, so the three keys probe slots 6, 18 and 30. The added 1 keeps the
    // step from being zero, and as 193 is prime the sequence can reach every slot.
    const uint32_t start = 971u % 193u;
    const uint32_t step = 971u % 192u + 1;

    static int a = 1, b = 2;
    *myHashInsert(h.get(), "ab") = &a;
    *myHashInsert(h.get(), "bY") = &b;
    QCOMPARE(uint32_t(myHashFindSlot(h.get(), "ab")), start);
    QCOMPARE(uint32_t(myHashFindSlot(h.get(), "bY")), (start + step) % 193u);
    QCOMPARE(*myHashInsert(h.get(), "ab"), static_cast<void *>(&a));
    QCOMPARE(*myHashInsert(h.get(), "bY"), static_cast<void *>(&b));
    // An absent key with the same hash would go one step further.
    QCOMPARE(uint32_t(myHashFindSlot(h.get(), "cP")), (start + 2 * step) % 193u);
    QCOMPARE(h->states[myHashFindSlot(h.get(), "cP")], MyHashEmpty);
}

void TstMyHash::insertingPresentKeyKeepsEntry()
{
    Table h(myHashCreate());
    const char first[] = "style";
    // The same text at another address, so the match has to come from comparing characters, not
    // pointers.
    const std::string copy = "style";
    static int value = 7;
    void **entry = myHashInsert(h.get(), first);
    *entry = &value;

    void **again = myHashInsert(h.get(), copy.c_str());
    QCOMPARE(again, entry);
    QCOMPARE(*again, static_cast<void *>(&value));
    QCOMPARE(h->count, 1u);
    // The key pointer of the first insertion stays.
    QCOMPARE(h->keys[myHashFindSlot(h.get(), copy.c_str())], first);
}

void TstMyHash::deletedSlotIsReused()
{
    Table h(myHashCreate());
    static int a = 1, b = 2;
    *myHashInsert(h.get(), "ab") = &a;
    *myHashInsert(h.get(), "bY") = &b;
    // "ab" sits in slot 6 and "bY" in 18. Once 6 is marked deleted, the search for "cP" passes 6
    // and 18, meets the empty slot 30 and goes back to 6.
    const int abSlot = myHashFindSlot(h.get(), "ab");
    markDeleted(h.get(), "ab");

    // The probe walks past the deleted slot to the colliding key.
    QVERIFY(found(h.get(), "bY"));
    QVERIFY(!found(h.get(), "ab"));
    // An absent key lands on the first deleted slot of its sequence.
    QCOMPARE(myHashFindSlot(h.get(), "cP"), abSlot);

    void **entry = myHashInsert(h.get(), "cP");
    QCOMPARE(entry, &h->values[abSlot]);
    // A reused slot keeps its former value, so a non-null value after an insertion does not prove
    // that the key was present; the caller has to store its own.
    QCOMPARE(*entry, static_cast<void *>(&a)); // the old value of the slot
    QCOMPARE(h->deleted, 0u);
    QCOMPARE(h->count, 2u);
}

void TstMyHash::rehashWithMostlyDeletedSlotsKeepsSize()
{
    Table h(myHashCreate());
    std::vector<std::string> keys;
    for (int i = 0; i < 90; ++i)
        keys.push_back(std::to_string(i) + "k");
    for (const std::string &key : keys)
        myHashInsert(h.get(), key.c_str());
    for (int i = 0; i < 60; ++i)
        markDeleted(h.get(), keys[i].c_str());
    QCOMPARE(h->count, 30u);
    QCOMPARE(h->deleted, 60u);

    // With 60 deleted slots against 30 used ones, rebuilding at the same size frees enough room.
    // The 30 remaining keys are placed again and the deleted marks vanish.
    myHashRehash(h.get());
    QCOMPARE(h->size, 193u);
    QCOMPARE(h->primeIndex, 2);
    QCOMPARE(h->count, 30u);
    QCOMPARE(h->deleted, 0u);
    for (int i = 0; i < 90; ++i)
        QCOMPARE(found(h.get(), keys[i].c_str()), i >= 60);

    // Used slots outnumbering deleted ones: the next rehash grows.
    myHashRehash(h.get());
    QCOMPARE(h->size, 389u);
}

void TstMyHash::nullKeyIsFatal()
{
    QProcess child;
    // A fatal error would end the whole test run, so it is provoked in a second process running
    // this same executable.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(nullKeyArgument)});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    // The text of the failed condition shows that the child stopped at the key check and not for
    // some other reason.
    QVERIFY(child.readAllStandardError().contains("key != 0"));
}

int main(int argc, char **argv)
{
    // This comes before QTest::qExec, which would reject the unknown argument. The return of 0 is
    // reached if the null key is accepted, and then the parent test fails.
    if (argc > 1 && qstrcmp(argv[1], nullKeyArgument) == 0) {
        MyHashTable *h = myHashCreate();
        myHashInsert(h, nullptr);
        return 0;
    }
    IsolatedHome home;
    QCoreApplication app(argc, argv);
    TstMyHash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_myhash.moc"
