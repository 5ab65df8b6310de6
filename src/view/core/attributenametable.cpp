#include "view/core/attributenametable.h"

#include "view/core/auivocabulary.h"

#include <array>

namespace {

// Open addressing over the program-lifetime name strings: every attribute of
// every message is looked up here, and a general hash of the text cost more
// than the rest of storing the attribute.
constexpr size_t SlotCount = 1024;
static_assert(SlotCount == 1024, "hashOf gives 10 bits");
static_assert(SlotCount >= 4 * aui::AttributeNameCount, "keep the table sparse");

// The views point into the names' literal text, which outlives every lookup.
struct Slot
{
    QStringView name;
    const char *atom = nullptr;
};

std::array<Slot, SlotCount> table;
bool tableBuilt = false;

// From the length and five of the units: names differ there, and the text is
// compared anyway.
size_t hashOf(QStringView name)
{
    const qsizetype n = name.size();
    if (n < 2)
        return n == 0 ? 0 : name[0].unicode() % SlotCount;
    const char16_t *c = name.utf16();
    const quint32 key =
        (quint32(n) | quint32(c[0]) << 8 | quint32(c[n - 1]) << 16 | quint32(c[n / 2]) << 24) ^
        (quint32(c[1]) << 4) ^ (quint32(c[n - 2]) << 12);
    return (key * 0x9E3779B1u) >> 22;
}

// Names are a few units long: a plain loop beats a call to memcmp.
bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace

void buildAttributeNameTable()
{
    const QString *names = aui::attributeNameStrings();
    for (int i = 0; i < aui::AttributeNameCount; ++i) {
        const QStringView name(names[i]);
        size_t at = hashOf(name) % SlotCount;
        while (!table[at].name.isNull() && !sameText(table[at].name, name))
            at = (at + 1) % SlotCount;
        // A name declared twice takes its last atom.
        table[at] = {name, aui::attributeAtoms[i]};
    }
}

const char *internAttributeName(QStringView name)
{
    if (!tableBuilt) {
        tableBuilt = true;
        buildAttributeNameTable();
    }
    for (size_t at = hashOf(name) % SlotCount; !table[at].name.isNull();
         at = (at + 1) % SlotCount) {
        if (sameText(table[at].name, name))
            return table[at].atom;
    }
    return nullptr;
}
