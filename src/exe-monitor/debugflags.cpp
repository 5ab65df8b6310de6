#include "exe-monitor/debugflags.h"

namespace MoxDebug {
bool tree = false;
bool dragAndDrop = false;
bool interfaceDebug = false;
bool qa = false;
} // namespace MoxDebug
