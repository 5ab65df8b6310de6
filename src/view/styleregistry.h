// Presentation styles of one application and the lookup of a style attribute
// for a node.
#pragma once

#include <QString>

#include <array>

class StyleRegistry
{
public:
    static constexpr int AttributeCount = 116;

    StyleRegistry();

    // How many styles define the attribute; 0 lets a node skip the lookup.
    int definitionCount(int attribute) const;
    // The value for a node of the tag with the style names and pseudo-state;
    // null when no style gives it.
    QString lookup(int attribute, const char *tag, const char *styleNames, int state,
                   int *matchedState = nullptr) const;
    // The value of the universal ("*") styles.
    QString lookupUniversal(int attribute, int state, int *matchedState = nullptr) const;

private:
    std::array<int, AttributeCount> m_definitionCounts{};
};
