// Debug switches of the process, written once by start-up from the
// environment and only read afterwards.
#pragma once

namespace MoxDebug {
extern bool tree;
extern bool dragAndDrop;
extern bool interfaceDebug;
extern bool qa;

inline bool any()
{
    return tree || dragAndDrop || interfaceDebug || qa;
}
} // namespace MoxDebug
