#include "localclock.h"

LocalClock localClockAt(std::time_t when)
{
    // localtime_r need not read TZ again by itself.
    ::tzset();
    std::tm parts{};
    LocalClock clock;
    if (!::localtime_r(&when, &parts))
        return clock;
    clock.year = parts.tm_year + 1900;
    clock.month = parts.tm_mon + 1;
    clock.day = parts.tm_mday;
    clock.weekday = parts.tm_wday;
    clock.hour = parts.tm_hour;
    clock.minute = parts.tm_min;
    clock.second = parts.tm_sec;
    clock.offsetMinutes = int(parts.tm_gmtoff / 60);
    return clock;
}

LocalClock localClockNow()
{
    return localClockAt(std::time(nullptr));
}
