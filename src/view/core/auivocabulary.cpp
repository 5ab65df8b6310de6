/*
 * Expands three word lists several times, so that the constants, the arrays and the counts all
 * come from the same entries. Each expansion follows the order of its list, which is why one index
 * fits both an atom and its text copy. The text copies are built on the first call of their
 * function, the value strings at program start.
 */
#include "view/core/auivocabulary.h"

namespace aui {

namespace attr {
// The header's extern declaration gives these const arrays external linkage; without it they would
// be private to this source file.
#define MOX_AUI_ATTRIBUTE(id, text) const char id[] = text;
#include "view/core/auiattributes.def"
#undef MOX_AUI_ATTRIBUTE
} // namespace attr

namespace tag {
#define MOX_AUI_TAG(id, text) const char id[] = text;
#include "view/core/auitags.def"
#undef MOX_AUI_TAG
const char Unknown[] = "Unknown";
} // namespace tag

namespace val {
#define MOX_AUI_VALUE(id, text) const QString id = QStringLiteral(text);
#include "view/core/auivalues.def"
#undef MOX_AUI_VALUE
} // namespace val

const char *const attributeAtoms[AttributeNameCount] = {
#define MOX_AUI_ATTRIBUTE(id, text) attr::id,
#include "view/core/auiattributes.def"
#undef MOX_AUI_ATTRIBUTE
};

const char *const tagAtoms[TagCount] = {
#define MOX_AUI_TAG(id, text) tag::id,
#include "view/core/auitags.def"
#undef MOX_AUI_TAG
};

// The lists and the counts must agree; a miscount would leave null atoms.
#define MOX_AUI_ATTRIBUTE(id, text) +1
// Each entry expands to +1, so a list of three entries is checked as 0 +1 +1 +1 == 3.
static_assert(0
#include "view/core/auiattributes.def"
              == AttributeNameCount);
#undef MOX_AUI_ATTRIBUTE
#define MOX_AUI_TAG(id, text) +1
static_assert(0
#include "view/core/auitags.def"
              == TagCount);
#undef MOX_AUI_TAG
#define MOX_AUI_VALUE(id, text) +1
static_assert(0
#include "view/core/auivalues.def"
              == ValueCount);
#undef MOX_AUI_VALUE

// Function-local so that a table built from them is destroyed first at exit.
const QString *attributeNameStrings()
{
    static const QString strings[AttributeNameCount] = {
#define MOX_AUI_ATTRIBUTE(id, text) QStringLiteral(text),
#include "view/core/auiattributes.def"
#undef MOX_AUI_ATTRIBUTE
    };
    return strings;
}

const QString *tagStrings()
{
    static const QString strings[TagCount] = {
#define MOX_AUI_TAG(id, text) QStringLiteral(text),
#include "view/core/auitags.def"
#undef MOX_AUI_TAG
    };
    return strings;
}

const QString &pageControlString()
{
    static const QString s = QStringLiteral("PageControl");
    return s;
}

QStringView pageControlView()
{
    return QStringView(pageControlString());
}

QStringView folderView()
{
    // The view points into the static tag text and so stays valid after the return.
    return QStringView(tagStrings()[tagIndex::Folder]).left(6);
}

} // namespace aui
