// Builds and tears down an AUI tree of 100,000 nodes with 10 attributes each,
// named through the attribute-name table as the message parser does, and the
// same work on a plain std::unordered_map for comparison.
#include "../benchmain.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/node.h"
#include "view/core/view.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

// Times building and freeing a tree of nodes against a map that holds the same identifiers, links
// and attributes. Message supplies received names as string views, and both sides turn them into
// shared name pointers through internAttributeName before storing them, so that lookup is part of
// both figures. BenchNode and PlainNode then find an attribute by comparing pointers, not
// characters. Both loops hand out identifiers in the same order, which gives the two trees the
// same shape.
constexpr int NodeCount = 100000;
constexpr int ChildrenPerContainer = 99; // 1 root, 1000 containers, 99 leaves each
constexpr int AttributesPerNode = 10;

// The position in this list is also the index of the value and the bit in BenchNode. The list has
// no null at its end, so readers must go by attributeCount.
const char *const BenchAttributes[AttributesPerNode] = {
    aui::attr::name,  aui::attr::text,    aui::attr::hidden,    aui::attr::posX,
    aui::attr::posY,  aui::attr::width,   aui::attr::gridWidth, aui::attr::gridHeight,
    aui::attr::style, aui::attr::comment,
};

// An element class of ten attributes, stored the way element classes store
// them: one value and one is-set bit per declared name.
class BenchNode : public Node
{
public:
    BenchNode(View *view, const NodePointer &parent, int id)
        : Node(view, parent, id, aui::tag::Label)
    {}

    void getAttribute(QString &value, const char *name) const override
    {
        // Names outside the ten declared ones are kept as dynamic attributes, and the three
        // accessors split them the same way. A declared name that was never set yields an empty
        // string; isAttributeSet tells the difference.
        const int i = indexOf(name);
        if (i >= 0)
            value = m_values[i];
        else
            getDynamicAttribute(value, name);
    }
    void storeAttribute(const char *name, const QString &value) override
    {
        const int i = indexOf(name);
        if (i < 0) {
            setDynamicAttribute(name, value);
            return;
        }
        m_values[i] = value;
        // One bit per index: the name at index 3 sets the value 8. The unsigned word has room for
        // the ten bits.
        m_set |= 1u << i;
    }
    bool isAttributeSet(const char *name) const override
    {
        const int i = indexOf(name);
        return i >= 0 ? (m_set >> i) & 1u : isDynamicAttributeSet(QString::fromLatin1(name));
    }
    const char *const *attributeNames() const override { return BenchAttributes; }
    const char *attributeName(int index) const override
    {
        // An index out of range gives a null pointer instead of a name.
        return index >= 0 && index < AttributesPerNode ? BenchAttributes[index] : nullptr;
    }
    int attributeCount() const override { return AttributesPerNode; }
    bool acceptsChild(const char *) const override { return true; }

private:
    static int indexOf(const char *name)
    {
        for (int i = 0; i < AttributesPerNode; ++i) {
            // Compares addresses, so a name must be the shared pointer that internAttributeName
            // returns. Equal text at another address is not found and would be treated as a
            // dynamic attribute.
            if (BenchAttributes[i] == name)
                return i;
        }
        return -1;
    }

    std::array<QString, AttributesPerNode> m_values;
    unsigned m_set = 0;
};

// The received names and values, as views into one message text.
struct Message
{
    QString text;
    std::array<QStringView, AttributesPerNode> names;
    std::array<QString, AttributesPerNode> values;

    Message()
    {
        // The text is completed before a view is taken, because appending can move the buffer and
        // leave earlier views dangling.
        for (int i = 0; i < AttributesPerNode; ++i)
            text += QLatin1String(BenchAttributes[i]) + QLatin1Char(' ');
        qsizetype at = 0;
        for (int i = 0; i < AttributesPerNode; ++i) {
            const qsizetype length = qsizetype(qstrlen(BenchAttributes[i]));
            names[i] = QStringView(text).mid(at, length);
            // Steps over the name and the space after it: a first name of 4 characters covers 0 to
            // 3, and the next begins at 5.
            at += length + 1;
            values[i] = QString::number(i + 1);
        }
    }
};

const Message &message()
{
    // Built once and kept for the whole run, so the views stay valid and building the text is not
    // repeated for each node.
    static const Message m;
    return m;
}

void setAttributes(Node *node)
{
    const Message &m = message();
    // The name is looked up anew for each attribute of each node, as for received messages:
    // 1,000,000 lookups in one iteration.
    for (int i = 0; i < AttributesPerNode; ++i)
        node->setAttribute(internAttributeName(m.names[i]), m.values[i]);
}

void BM_NodeTree(benchmark::State &state)
{
    for (auto _ : state) {
        {
            View view(nullptr);
            NodePointer root(new BenchNode(&view, nullptr, 0));
            view.setUserInterfaceNode(root);
            setAttributes(root.get());
            int id = 1;
            // Containers get the identifiers 1, 101, 201 up to 99901. The last has 98 leaves, not
            // 99, because the root takes one of the 100,000 places; the second check of id stops
            // it there.
            while (id < NodeCount) {
                NodePointer container(new BenchNode(&view, root, id++));
                setAttributes(container.get());
                for (int c = 0; c < ChildrenPerContainer && id < NodeCount; ++c)
                    setAttributes(NodePointer(new BenchNode(&view, container, id++)).get());
            }
            benchmark::DoNotOptimize(view.nodeCount());
        } // the View removes the tree: every node is freed here
    }
    state.SetItemsProcessed(state.iterations() * NodeCount);
    state.counters["nodes/s"] =
        benchmark::Counter(double(state.iterations()) * NodeCount, benchmark::Counter::kIsRate);
}

// The least a tree with the same data needs: nodes by identifier, a parent
// and child links, ten (atom, value) pairs.
struct PlainNode
{
    int parent = -1;
    std::vector<int> children;
    std::array<std::pair<const char *, QString>, AttributesPerNode> attributes;
    int count = 0;

    // Overwrites the value of a known name, else appends a pair. The array has ten places, so a
    // node can take at most ten distinct names, which is what setPlainAttributes gives it.
    void set(const char *name, const QString &value)
    {
        for (int i = 0; i < count; ++i) {
            if (attributes[i].first == name) {
                attributes[i].second = value;
                return;
            }
        }
        attributes[count++] = {name, value};
    }
};

void setPlainAttributes(PlainNode &node)
{
    const Message &m = message();
    for (int i = 0; i < AttributesPerNode; ++i)
        node.set(internAttributeName(m.names[i]), m.values[i]);
}

void BM_UnorderedMapBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        {
            std::unordered_map<int, PlainNode> nodes;
            // Space for all nodes up front keeps rehashing out of the measurement.
            nodes.reserve(NodeCount);
            setPlainAttributes(nodes[0]);
            int id = 1;
            while (id < NodeCount) {
                const int container = id++;
                // The subscript creates the node. The reference stays good while more nodes are
                // added, since an unordered_map does not move its elements.
                PlainNode &c = nodes[container];
                c.parent = 0;
                nodes[0].children.push_back(container);
                setPlainAttributes(c);
                for (int k = 0; k < ChildrenPerContainer && id < NodeCount; ++k) {
                    const int leaf = id++;
                    PlainNode &n = nodes[leaf];
                    n.parent = container;
                    nodes[container].children.push_back(leaf);
                    setPlainAttributes(n);
                }
            }
            // The inner block ends after this, so freeing the map is timed as well, like the
            // teardown of the View.
            benchmark::DoNotOptimize(nodes.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * NodeCount);
    state.counters["nodes/s"] =
        benchmark::Counter(double(state.iterations()) * NodeCount, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_NodeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Nodes carry a font: give them the application's shared one, as in mox.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No widgets are used here, so the GUI application is enough. It has to exist before
    // runBenchmarks creates the first node.
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
