/*
 * Returns the milliseconds elapsed since the first reading of a process-wide timer, unless a
 * replacement function is installed, which is then asked on each call.
 */
#include "common/monotonicclock.h"

#include <QElapsedTimer>

namespace {

std::function<qint64()> &source()
{
    static std::function<qint64()> installed;
    return installed;
}

} // namespace

qint64 MonotonicClock::nowMsecs()
{
    if (const auto &installed = source())
        return installed();
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

void MonotonicClock::setSource(std::function<qint64()> source_)
{
    source() = std::move(source_);
}
