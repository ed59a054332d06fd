/*
 * Formats a zoned time for a unified diff header and supplies the epoch as a zoned time at UTC.
 */
#include "DateTime.h"

#include <cstdio>
#include <cstdlib>

namespace zw {

TZonedTime EpochTime() { return {{1970, 1, 1, 0, 0, 0}, 0, 0}; }

std::string FormatDiffTime(const TZonedTime& t)
{
    const TLocalTime& l = t.Local;
    // The sign is printed apart, so hours and minutes come from the absolute value: -210 gives
    // "-0330".
    const int offset = std::abs(t.OffsetMinutes);
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%09u %c%02d%02d", l.Year,
                                l.Month, l.Day, l.Hour, l.Minute, l.Second, static_cast<unsigned>(t.Nanoseconds),
                                t.OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return std::string(buffer, buffer + (n > 0 ? n : 0));
}

} // namespace zw
