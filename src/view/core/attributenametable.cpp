#include "view/core/attributenametable.h"

#include "view/core/auivocabulary.h"

#include <QHash>

namespace {

// Keys view the program-lifetime name strings; the table copies no text.
using AttributeNameTable = QHash<QStringView, const char *>;

bool tableBuilt = false;

AttributeNameTable &attributeNameTable()
{
    // The name strings are created before the table, so the table goes first
    // at exit.
    static AttributeNameTable table = (aui::attributeNameStrings(), AttributeNameTable());
    return table;
}

} // namespace

void buildAttributeNameTable()
{
    AttributeNameTable &table = attributeNameTable();
    const QString *names = aui::attributeNameStrings();
    table.reserve(aui::AttributeNameCount);
    for (int i = 0; i < aui::AttributeNameCount; ++i)
        table.insert(QStringView(names[i]), aui::attributeAtoms[i]);
}

const char *internAttributeName(QStringView name)
{
    if (!tableBuilt) {
        tableBuilt = true;
        buildAttributeNameTable();
    }
    const AttributeNameTable &table = attributeNameTable();
    if (table.isEmpty())
        return nullptr;
    return table.value(name, nullptr);
}
