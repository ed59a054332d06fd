/*
 * Reads the POSIX clock and time zone rules into the program's time types and prints the export
 * date in a fixed layout.
 */
#include "DateTime.h"

#include <cstdio>
#include <ctime>

namespace zw {

TLocalTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::u16string FormatExportDateTime(const TLocalTime& t)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d:%02d", t.Day, t.Month, t.Year,
                                t.Hour, t.Minute, t.Second);
    return std::u16string(buffer, buffer + (n > 0 ? n : 0));
}

TZonedTime LocalTimeOf(const TFileTime& t)
{
    const std::time_t seconds = static_cast<std::time_t>(t.Seconds);
    std::tm tm {};
    // Fails when the year does not fit into tm; the epoch is returned then.
    if (!localtime_r(&seconds, &tm))
        return EpochTime();
    // tm_gmtoff is in seconds east of UTC: 7200 gives 120 minutes.
    return {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec},
            t.Nanoseconds,
            static_cast<int>(tm.tm_gmtoff / 60)};
}

} // namespace zw
