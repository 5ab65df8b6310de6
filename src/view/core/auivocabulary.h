// The words of the AUI tree: attribute-name and tag atoms, their text
// copies, and the enumerated attribute values.
//
// An atom is the address of the one constant string that holds a name;
// atoms are compared by address only. A literal with the same characters
// elsewhere is not the atom: received text becomes an attribute atom through
// internAttributeName() and a tag atom through the node factory.
#pragma once

#include <QString>
#include <QStringView>

namespace aui {

// Attribute-name atoms: aui::attr::text, aui::attr::uActive ("_Active"), ...
namespace attr {
#define MOX_AUI_ATTRIBUTE(id, text) extern const char id[];
#include "view/core/auiattributes.def"
#undef MOX_AUI_ATTRIBUTE
} // namespace attr

// Element-tag atoms: aui::tag::Window, ...
namespace tag {
#define MOX_AUI_TAG(id, text) extern const char id[];
#include "view/core/auitags.def"
#undef MOX_AUI_TAG
// Tag of nodes whose received tag no element class handles; not one of the
// declared tags.
extern const char Unknown[];
} // namespace tag

// Enumerated attribute values, compared with attribute values by text:
// aui::val::interactive, aui::val::auto_ ("auto"), ...
namespace val {
#define MOX_AUI_VALUE(id, text) extern const QString id;
#include "view/core/auivalues.def"
#undef MOX_AUI_VALUE
} // namespace val

constexpr int AttributeNameCount = 214;
constexpr int TagCount = 98;
constexpr int ValueCount = 64;

// Positions in declaration order: aui::attrIndex::text, aui::tagIndex::Window.
namespace attrIndex {
enum : int {
#define MOX_AUI_ATTRIBUTE(id, text) id,
#include "view/core/auiattributes.def"
#undef MOX_AUI_ATTRIBUTE
};
} // namespace attrIndex
namespace tagIndex {
enum : int {
#define MOX_AUI_TAG(id, text) id,
#include "view/core/auitags.def"
#undef MOX_AUI_TAG
};
} // namespace tagIndex

// The atoms in declaration order.
extern const char *const attributeAtoms[AttributeNameCount];
extern const char *const tagAtoms[TagCount];

// Text copies of the atoms, same order. They key the attribute-name table
// and the factory's creator table and serve nothing else.
const QString *attributeNameStrings();
const QString *tagStrings();

// The legacy tag "PageControl" is another name of "Folder".
const QString &pageControlString();
QStringView pageControlView();
QStringView folderView();

} // namespace aui
