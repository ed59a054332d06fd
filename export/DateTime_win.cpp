/*
 * Reads the Windows clock and time zone rules into the program's time types and formats the export
 * date by the user's regional settings. LocalTimeOf goes from Unix seconds through FILETIME to UTC
 * and local system time, then back to FILETIME to get the offset by subtraction. A failed
 * conversion there gives the epoch instead of an error.
 */
#include "DateTime.h"

#include <windows.h>

namespace zw {

namespace {

SYSTEMTIME ToSystemTime(const TLocalTime& t)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.Year);
    st.wMonth = static_cast<WORD>(t.Month);
    st.wDay = static_cast<WORD>(t.Day);
    st.wHour = static_cast<WORD>(t.Hour);
    st.wMinute = static_cast<WORD>(t.Minute);
    st.wSecond = static_cast<WORD>(t.Second);
    return st;
}

// A count of 0 (failure) or 1 (the terminator alone) gives an empty string.
std::u16string Take(const wchar_t* buffer, int written)
{
    // The count includes the terminating null.
    return written > 1 ? std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(written - 1))
                       : std::u16string();
}

} // namespace

TLocalTime LocalNow()
{
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

std::u16string FormatExportDateTime(const TLocalTime& t)
{
    const SYSTEMTIME st = ToSystemTime(t);
    wchar_t date[128]{};
    wchar_t time[128]{};
    const int nd = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128, nullptr);
    const int nt = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, time, 128);
    return Take(date, nd) + u" " + Take(time, nt);
}

TZonedTime LocalTimeOf(const TFileTime& t)
{
    constexpr std::int64_t kSteps = 10'000'000, kEpochSeconds = 11'644'473'600;
    // FILETIME counts 100 ns steps from 1601, so the seconds from 1601 to 1970 are added first:
    // Unix second 0 becomes step 116444736000000000. The nanoseconds are left out here and reach
    // the result unchanged.
    const std::uint64_t steps = static_cast<std::uint64_t>((t.Seconds + kEpochSeconds) * kSteps);
    const FILETIME utc{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    SYSTEMTIME u{}, l{};
    FILETIME local{}, whole{};
    // The rules of the time zone at that moment, not today's: a file written
    // in summer shows summer time.
    if (!FileTimeToSystemTime(&utc, &u) || !SystemTimeToTzSpecificLocalTime(nullptr, &u, &l) ||
        !SystemTimeToFileTime(&l, &local) || !SystemTimeToFileTime(&u, &whole))
        return EpochTime();
    // Both to the millisecond, as the system times hold them.
    const auto value = [](const FILETIME& f) {
        return static_cast<std::int64_t>((std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    };
    // The offset is local minus UTC, divided by the steps in a minute: two hours ahead is
    // 72000000000 / 600000000 = 120.
    return {{l.wYear, l.wMonth, l.wDay, l.wHour, l.wMinute, l.wSecond},
            t.Nanoseconds,
            static_cast<int>((value(local) - value(whole)) / (kSteps * 60))};
}

} // namespace zw
