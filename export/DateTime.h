#pragma once
// The moment an export is made, as its first line shows it, and a file's
// time as a unified diff's header shows it.

#include "text/FileAccess.h"

#include <cstdint>
#include <string>

namespace zw {

struct TLocalTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

TLocalTime LocalNow();

// Windows: the user's short date, a blank and the long time. Elsewhere a
// fixed "DD.MM.YYYY HH:MM:SS".
std::u16string FormatExportDateTime(const TLocalTime& t);

// A moment as the local clock showed it, to the nanosecond, with that
// clock's distance from UTC then (summer time included).
struct TZonedTime {
    TLocalTime Local;
    std::uint32_t Nanoseconds = 0;
    int OffsetMinutes = 0;  // east of UTC positive
};

TZonedTime LocalTimeOf(const TFileTime& t);

// 1970-01-01 00:00:00 UTC: the time diff gives a file that is not there.
TZonedTime EpochTime();

// "YYYY-MM-DD HH:MM:SS.NNNNNNNNN +ZZZZ", as diff writes file times.
std::string FormatDiffTime(const TZonedTime& t);

} // namespace zw
