// Turns a received attribute name into its atom.
#pragma once

#include <QStringView>

// The attribute atom whose text equals name exactly (case-sensitive, nothing
// trimmed), or null when no element type declares such a name. Builds the
// table on the first call; allocates nothing. GUI thread only.
const char *internAttributeName(QStringView name);

// Fills the table with the declared names; run by the first lookup.
void buildAttributeNameTable();
