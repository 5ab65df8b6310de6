#include "view/styleregistry.h"

StyleRegistry::StyleRegistry() = default;

int StyleRegistry::definitionCount(int attribute) const
{
    if (attribute < 0 || attribute >= AttributeCount)
        return 0;
    return m_definitionCounts[size_t(attribute)];
}

// Styles are filed by the style nodes; until they are, no style defines
// anything.
QString StyleRegistry::lookup(int, const char *, const char *, int, int *) const
{
    return QString();
}

QString StyleRegistry::lookupUniversal(int, int, int *) const
{
    return QString();
}
