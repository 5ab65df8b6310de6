// Debug switches of the process, written by start-up from the environment
// and by the test scripts' "getorsetloggingvariable" (GUI thread).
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
