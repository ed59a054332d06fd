#pragma once
// The moment an export is made, as its first line shows it.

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

} // namespace zw
