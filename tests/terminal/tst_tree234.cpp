// The sorted 2-3-4 tree of the terminal settings model, step by step beside
// std::set: order, equal leaf depth and the per-child counts after every add
// and delete, and searches under all five relations.
#include "terminal/tree234.h"

#include "../common/isolatedhome.h"

#include <QRandomGenerator>
#include <QTest>

#include <set>
#include <vector>

namespace {

// Elements are pointers into a pool of numbers, so that the tree compares
// the numbers and never sees a null element.
constexpr int PoolSize = 2000;
int pool[PoolSize];

void *element(int value)
{
    return &pool[value];
}

int valueOf(void *e)
{
    return *static_cast<int *>(e);
}

int compareInts(void *a, void *b)
{
    const int x = valueOf(a);
    const int y = valueOf(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// A key that is not an element of the tree: compared by value only.
int keyStore;
void *key(int value)
{
    keyStore = value;
    return &keyStore;
}

int elemCount(const node234 *n)
{
    int k = 0;
    while (k < 3 && n->elems[k])
        ++k;
    return k;
}

// Walks the subtree, checking its shape; appends its elements in order and
// returns their number. leafDepth is set by the first leaf reached.
int checkNode(const node234 *n, const node234 *parent, int depth, int &leafDepth,
              std::vector<int> &out, QString &fault)
{
    if (n->parent != parent)
        fault = QStringLiteral("wrong parent link");
    const int k = elemCount(n);
    if (k == 0)
        fault = QStringLiteral("empty node");
    for (int i = k; i < 3; ++i) {
        if (n->elems[i])
            fault = QStringLiteral("element after a gap");
    }
    const bool leaf = !n->kids[0];
    int total = k;
    for (int i = 0; i < 4; ++i) {
        if (leaf || i > k) {
            if (n->kids[i] || n->counts[i] != 0)
                fault = QStringLiteral("child or count where none belongs");
        } else if (!n->kids[i]) {
            fault = QStringLiteral("missing child");
        }
    }
    if (leaf) {
        if (leafDepth < 0)
            leafDepth = depth;
        else if (leafDepth != depth)
            fault = QStringLiteral("leaves at depths %1 and %2").arg(leafDepth).arg(depth);
        for (int i = 0; i < k; ++i)
            out.push_back(valueOf(n->elems[i]));
        return total;
    }
    for (int i = 0; i <= k; ++i) {
        const int below = checkNode(n->kids[i], n, depth + 1, leafDepth, out, fault);
        if (below != n->counts[i])
            fault = QStringLiteral("count %1 beside a subtree of %2").arg(n->counts[i]).arg(below);
        total += below;
        if (i < k)
            out.push_back(valueOf(n->elems[i]));
    }
    return total;
}

// Empty when the tree holds exactly the set, in order, and its shape holds.
QString treeFault(tree234 *tree, const std::set<int> &expected)
{
    std::vector<int> values;
    QString fault;
    if (tree->root) {
        int leafDepth = -1;
        checkNode(tree->root, nullptr, 0, leafDepth, values, fault);
    }
    if (!fault.isEmpty())
        return fault;
    if (!std::equal(values.begin(), values.end(), expected.begin(), expected.end()))
        return QStringLiteral("elements differ from the set");
    if (tree234_count(tree) != int(expected.size()))
        return QStringLiteral("count %1, set %2").arg(tree234_count(tree)).arg(expected.size());
    return {};
}

// What a search should find in the set: the value and its position, or -1.
std::pair<int, int> expectedFind(const std::set<int> &set, const int *wanted, int relation)
{
    auto position = [&](std::set<int>::const_iterator it) {
        return int(std::distance(set.begin(), it));
    };
    std::set<int>::const_iterator it;
    if (!wanted) {
        if (set.empty())
            return {-1, -1};
        it = relation == REL234_LT ? std::prev(set.end()) : set.begin();
        return {*it, position(it)};
    }
    const int k = *wanted;
    switch (relation) {
    case REL234_EQ:
        it = set.find(k);
        break;
    case REL234_LT:
        it = set.lower_bound(k);
        it = it == set.begin() ? set.end() : std::prev(it);
        break;
    case REL234_LE:
        it = set.upper_bound(k);
        it = it == set.begin() ? set.end() : std::prev(it);
        break;
    case REL234_GT:
        it = set.upper_bound(k);
        break;
    default:
        it = set.lower_bound(k);
        break;
    }
    if (it == set.end())
        return {-1, -1};
    return {*it, position(it)};
}

} // namespace

class TestTree234 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (int i = 0; i < PoolSize; ++i)
            pool[i] = i;
    }

    void equalAddReturnsPresent()
    {
        tree234 *tree = tree234_new(compareInts);
        int other = 7;
        QCOMPARE(tree234_add(tree, element(7)), element(7));
        // An equal element is refused and the present one comes back.
        QCOMPARE(tree234_add(tree, &other), element(7));
        QCOMPARE(tree234_count(tree), 1);
        tree234_delete_at(tree, 0);
        tree234_free(tree);
    }

    void fourthAddSplitsTheRoot()
    {
        tree234 *tree = tree234_new(compareInts);
        for (int v : {1, 2, 3})
            tree234_add(tree, element(v));
        QVERIFY(!tree->root->kids[0]);
        tree234_add(tree, element(4));
        node234 *root = tree->root;
        QCOMPARE(elemCount(root), 1);
        QCOMPARE(valueOf(root->elems[0]), 3);
        QCOMPARE(elemCount(root->kids[0]), 2);
        QCOMPARE(valueOf(root->kids[0]->elems[0]), 1);
        QCOMPARE(valueOf(root->kids[0]->elems[1]), 2);
        QCOMPARE(elemCount(root->kids[1]), 1);
        QCOMPARE(valueOf(root->kids[1]->elems[0]), 4);
        QCOMPARE(root->counts[0], 2);
        QCOMPARE(root->counts[1], 1);
        while (tree234_count(tree))
            tree234_delete_at(tree, 0);
        tree234_free(tree);
    }

    void findWithRelation_data()
    {
        QTest::addColumn<int>("relation");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("position");
        QTest::newRow("equal 20") << int(REL234_EQ) << 20 << 20 << 1;
        QTest::newRow("less 20") << int(REL234_LT) << 20 << 10 << 0;
        QTest::newRow("less-or-equal 25") << int(REL234_LE) << 25 << 20 << 1;
        QTest::newRow("less-or-equal 30") << int(REL234_LE) << 30 << 30 << 2;
        QTest::newRow("greater 30") << int(REL234_GT) << 30 << -1 << -1;
        QTest::newRow("greater 20") << int(REL234_GT) << 20 << 30 << 2;
        QTest::newRow("greater-or-equal 5") << int(REL234_GE) << 5 << 10 << 0;
        QTest::newRow("greater-or-equal 31") << int(REL234_GE) << 31 << -1 << -1;
        QTest::newRow("equal 25") << int(REL234_EQ) << 25 << -1 << -1;
        QTest::newRow("less 10") << int(REL234_LT) << 10 << -1 << -1;
        // An absent key: the last element for less, the first for greater.
        QTest::newRow("less, no key") << int(REL234_LT) << -1 << 30 << 2;
        QTest::newRow("greater, no key") << int(REL234_GT) << -1 << 10 << 0;
    }

    void findWithRelation()
    {
        QFETCH(int, relation);
        QFETCH(int, wanted);
        QFETCH(int, found);
        QFETCH(int, position);
        tree234 *tree = tree234_new(compareInts);
        for (int v : {10, 20, 30})
            tree234_add(tree, element(v));
        int at = -1;
        void *result =
            tree234_find_rel(tree, wanted < 0 ? nullptr : key(wanted), nullptr, relation, &at);
        QCOMPARE(result ? valueOf(result) : -1, found);
        QCOMPARE(result ? at : -1, position);
        while (tree234_count(tree))
            tree234_delete_at(tree, 0);
        tree234_free(tree);
    }

    void indexOutOfRange()
    {
        tree234 *tree = tree234_new(compareInts);
        QVERIFY(!tree234_index(tree, 0));
        QVERIFY(!tree234_find_rel(tree, nullptr, nullptr, REL234_LT, nullptr));
        for (int v : {5, 6})
            tree234_add(tree, element(v));
        QVERIFY(!tree234_index(tree, -1));
        QVERIFY(!tree234_index(tree, 2));
        QCOMPARE(valueOf(tree234_index(tree, 1)), 6);
        while (tree234_count(tree))
            tree234_delete_at(tree, 0);
        tree234_free(tree);
    }

    void deleteFirstUntilEmpty()
    {
        tree234 *tree = tree234_new(compareInts);
        std::set<int> set;
        QRandomGenerator random(11);
        while (set.size() < 300) {
            const int v = int(random.bounded(PoolSize));
            set.insert(v);
            tree234_add(tree, element(v));
        }
        for (int expected : std::set<int>(set)) {
            QCOMPARE(valueOf(tree234_delete_at(tree, 0)), expected);
            set.erase(expected);
            const QString fault = treeFault(tree, set);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QVERIFY(!tree->root);
        tree234_free(tree);
    }

    // Random adds, searches under every relation and deletes by position,
    // each step followed by the whole check beside the set.
    void againstSet_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("steps");
        QTest::newRow("dense small") << 1u << 40 << 600;
        QTest::newRow("sparse") << 2u << PoolSize << 1500;
        QTest::newRow("medium") << 3u << 300 << 2000;
        QTest::newRow("grow then shrink") << 4u << 800 << 2500;
    }

    void againstSet()
    {
        QFETCH(quint32, seed);
        QFETCH(int, range);
        QFETCH(int, steps);
        QRandomGenerator random(seed);
        tree234 *tree = tree234_new(compareInts);
        std::set<int> set;
        for (int step = 0; step < steps; ++step) {
            // More adds in the first half, more deletes in the second.
            const bool adding = int(random.bounded(100)) < (step < steps / 2 ? 70 : 30);
            if (adding || set.empty()) {
                const int v = int(random.bounded(range));
                const bool fresh = set.insert(v).second;
                void *result = tree234_add(tree, element(v));
                QCOMPARE(result, element(v));
                if (!fresh) {
                    int copy = v;
                    QCOMPARE(tree234_add(tree, &copy), element(v));
                }
            } else {
                const int position = int(random.bounded(int(set.size())));
                auto it = std::next(set.begin(), position);
                QCOMPARE(valueOf(tree234_delete_at(tree, position)), *it);
                set.erase(it);
            }
            const QString fault = treeFault(tree, set);
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));

            for (int relation = REL234_EQ; relation <= REL234_GE; ++relation) {
                const int wanted = int(random.bounded(range + 2)) - 1;
                const auto [value, position] = expectedFind(set, &wanted, relation);
                int at = -1;
                void *found = tree234_find_rel(tree, key(wanted), nullptr, relation, &at);
                QCOMPARE(found ? valueOf(found) : -1, value);
                QCOMPARE(found ? at : -1, position);
                if (found)
                    QCOMPARE(tree234_index(tree, at), found);
            }
            for (int relation : {int(REL234_LT), int(REL234_GT)}) {
                const auto [value, position] = expectedFind(set, nullptr, relation);
                int at = -1;
                void *found = tree234_find_rel(tree, nullptr, nullptr, relation, &at);
                QCOMPARE(found ? valueOf(found) : -1, value);
                QCOMPARE(found ? at : -1, position);
            }
        }
        while (tree234_count(tree))
            tree234_delete_at(tree, tree234_count(tree) - 1);
        QVERIFY(!tree->root);
        tree234_free(tree);
    }
};

MOX_ISOLATED_GUILESS_MAIN(TestTree234)
#include "tst_tree234.moc"
