// Presentation-style look-ups for a form of 500 fields under 50 styles: each
// field asks for the eight attributes a field reads when it is styled, through
// the registry's cache and without it; beside them the floor, one QHash
// look-up per question with its key made in advance.
#include "../benchmain.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QHash>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Form creates a View with random styles as nodes, plus the fields that will ask about them. Each
// benchmark builds its own Form from the same seed, so all three put the same 4,000 questions (500
// fields by 8 attributes) in each pass. The cached and uncached runs differ only in the registry
// method they call first; both turn to lookupUniversal when that yields a null string. The floor
// collects its answers from the registry before timing starts and then touches only the hash.
constexpr int FieldCount = 500;
constexpr int StyleCount = 50;
const int attributes[] = {
    StyleAttribute::textColor, StyleAttribute::backgroundColor, StyleAttribute::fontFamily,
    StyleAttribute::fontSize,  StyleAttribute::fontWeight,      StyleAttribute::textDecoration,
    StyleAttribute::border,    StyleAttribute::backgroundImage,
};

// The tag points at a string literal and needs no owner. The classes may be several, separated by
// spaces, or empty for none.
struct Field
{
    const char *tag;
    QByteArray classes;
    int state;
};

// A View with 50 styles of every kind: element, class, element and class,
// "*", with and without pseudo-states.
struct Form
{
    Form()
        : view(nullptr)
    {
        // A fixed seed repeats the same draws in every Form. One more or one fewer draw anywhere
        // below shifts all that follow, and with them the styles and fields measured.
        QRandomGenerator random(2026);
        // The tree holds the nodes; the form removes the list when it goes.
        list = createNode(&view, nullptr, 1, u"StyleList");
        const char *elements[] = {"Edit", "Label", "ComboBox", "DateEdit", ""};
        const char *classes[] = {"", "big", "warn", "key", "total", "narrow"};
        const char *states[] = {"", ":focus", ":input", ":inactive", ":active:input", ":error"};
        const char *names[] = {"textColor", "backgroundColor", "fontFamily",
                               "fontSize",  "fontWeight",      "border"};
        int id = 2;
        for (int i = 0; i < StyleCount; ++i) {
            // The name grows in the order element, class, pseudo-state, for example "Edit" +
            // ".big" + ":focus" = "Edit.big:focus". Any part can be empty, as in ".warn" or
            // ":error".
            QString name = QLatin1String(elements[random.bounded(5)]);
            const QString className = QLatin1String(classes[random.bounded(6)]);
            if (!className.isEmpty())
                name += QLatin1Char('.') + className;
            name += QLatin1String(states[random.bounded(6)]);
            // Styles 0, 10, 20, 30 and 40 always become "*", so the universal look-up has
            // something to find. So does a style whose three parts all came out empty.
            if (name.isEmpty() || i % 10 == 0)
                name = QStringLiteral("*");
            Node *style = createNode(&view, NodePointer(list), id++, u"Style");
            style->setAttribute(aui::attr::name, name);
            // The names are drawn independently, so a style can carry the same attribute twice.
            for (int a = 0; a < 3; ++a) {
                Node *attribute = createNode(&view, NodePointer(style), id++, u"StyleAttribute");
                attribute->setAttribute(aui::attr::name, QLatin1String(names[random.bounded(6)]));
                // The id has already moved on, so the first attribute, node 3, gets "v4". As ids
                // are not reused, every value is distinct.
                attribute->setAttribute(aui::attr::value, QStringLiteral("v%1").arg(id));
            }
        }
        const char *fieldClasses[] = {"", "big", "warn key", "total", "narrow big", "other"};
        const int fieldStates[] = {17, 145, 2, 18};
        // bounded(4) leaves out the empty fifth element, so every field has a tag. The class
        // "other" occurs in no style. The braces fix the order of the three draws from left to
        // right, which keeps the fields repeatable.
        for (int i = 0; i < FieldCount; ++i)
            fields.push_back({elements[random.bounded(4)], fieldClasses[random.bounded(6)],
                              fieldStates[random.bounded(4)]});
    }
    // The body runs before the members are destroyed, so the View still exists when the list
    // leaves it.
    ~Form() { list->removeFromTree(); }

    View view;
    Node *list = nullptr;
    std::vector<Field> fields;
};

// Turns "no classes" into a null pointer. Otherwise the result points into the field's own bytes
// and holds only while the field lives unchanged.
const char *classesOf(const Field &field)
{
    return field.classes.isEmpty() ? nullptr : field.classes.constData();
}

void BM_StyleLookupCached(benchmark::State &state)
{
    Form form;
    StyleRegistry *registry = form.view.styleRegistry();
    for (auto _ : state) {
        for (const Field &field : form.fields) {
            for (int attribute : attributes) {
                int matched = -1;
                QString value =
                    registry->lookup(attribute, field.tag, classesOf(field), field.state, &matched);
                // The test is for null, not for empty: a style value that is set but empty counts
                // as an answer and stops the fallback.
                if (value.isNull())
                    value = registry->lookupUniversal(attribute, field.state, &matched);
                benchmark::DoNotOptimize(value);
            }
        }
    }
    // Checked after the loop, because the cache may go off while the questions are asked, and the
    // time would then not be that of cached look-ups.
    if (!registry->isCachingEnabled())
        state.SkipWithError("the cache switched itself off");
    state.SetItemsProcessed(state.iterations() * FieldCount * int(std::size(attributes)));
}
BENCHMARK(BM_StyleLookupCached)->Unit(benchmark::kMicrosecond);

void BM_StyleLookupUncached(benchmark::State &state)
{
    Form form;
    StyleRegistry *registry = form.view.styleRegistry();
    for (auto _ : state) {
        for (const Field &field : form.fields) {
            for (int attribute : attributes) {
                int matched = -1;
                QString value = registry->lookupUncached(attribute, field.tag, classesOf(field),
                                                         field.state, &matched);
                if (value.isNull())
                    value = registry->lookupUniversal(attribute, field.state, &matched);
                benchmark::DoNotOptimize(value);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * FieldCount * int(std::size(attributes)));
}
BENCHMARK(BM_StyleLookupUncached)->Unit(benchmark::kMicrosecond);

// The floor: every question answered by one hash look-up of a key made
// beforehand.
void BM_StyleLookupFloorQHash(benchmark::State &state)
{
    Form form;
    StyleRegistry *registry = form.view.styleRegistry();
    // Holds one entry per distinct key, while keys lists every question in field order. With 4
    // tags, 6 class lists, 4 states and 8 attributes there are at most 768 entries for the 4,000
    // keys.
    QHash<QByteArray, QString> answers;
    std::vector<QByteArray> keys;
    for (const Field &field : form.fields) {
        for (int attribute : attributes) {
            const QByteArray key = QByteArray::number(attribute) + '|' + field.tag + '|' +
                                   field.classes + '|' + QByteArray::number(field.state);
            // Null answers are stored as well, without the universal fallback, so every key in the
            // loop is found.
            answers.insert(
                key, registry->lookupUncached(attribute, field.tag, classesOf(field), field.state));
            keys.push_back(key);
        }
    }
    for (auto _ : state) {
        for (const QByteArray &key : keys) {
            QString value = answers.value(key);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * FieldCount * int(std::size(attributes)));
}
BENCHMARK(BM_StyleLookupFloorQHash)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
