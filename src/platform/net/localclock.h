// The local date and time with the offset of the system's time zone at that
// moment (daylight time included), for the date header of mail.
#pragma once

#include <ctime>

struct LocalClock
{
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
    int weekday = 4; // 0 Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetMinutes = 0; // east of UTC positive
};

// The zone is read anew on each call, so a changed TZ takes effect.
LocalClock localClockAt(std::time_t when);
LocalClock localClockNow();
