// Milliseconds of a clock that never goes back (not the time of day), with a
// seam through which tests drive it.
#pragma once

#include <QtGlobal>

#include <functional>

namespace MonotonicClock {

qint64 nowMsecs();
// Replaces the clock; an empty function restores the real one.
void setSource(std::function<qint64()> source);

} // namespace MonotonicClock
