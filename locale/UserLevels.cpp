/*
 * Converts user levels to and from numbers, names and control tags, and compares them.
 * Unrecognised numbers and names become ulAdmin.
 */
#include "UserLevels.h"

#include <array>

namespace zw {

namespace {

// Order must match the TUserLevel ordinals, since both name lookups use the index as the level.
constexpr std::array<std::u16string_view, 5> kLevelNames{
    u"Admin", u"LocalAdmin", u"AdminUser", u"StandardUser", u"SimpleUser"};

} // namespace

int LevelToNumber(TUserLevel level) { return static_cast<int>(level); }

TUserLevel LevelFromNumber(std::int64_t number)
{
    return (number >= 1 && number <= 4) ? static_cast<TUserLevel>(number) : ulAdmin;
}

std::u16string_view LevelName(TUserLevel level)
{
    const int i = static_cast<int>(level);
    return (i >= 0 && i < static_cast<int>(kLevelNames.size())) ? kLevelNames[static_cast<size_t>(i)] : kLevelNames[0];
}

TUserLevel LevelFromName(std::u16string_view name)
{
    for (size_t i = 0; i < kLevelNames.size(); ++i)
        if (kLevelNames[i] == name)
            return static_cast<TUserLevel>(i);
    return ulAdmin;
}

// With 3 required, a user of level 2 passes (3 >= 2) and one of level 4 does not.
bool LevelAllows(std::int64_t required, TUserLevel current) { return required >= LevelToNumber(current); }

int LevelNumberFromTag(std::int64_t tag)
{
    // Clamping happens on the 64-bit value, before the cast could cut it.
    if (tag < 0)
        return 0;
    if (tag > 4)
        return 4;
    return static_cast<int>(tag);
}

void WipeString(std::u16string& s)
{
    // Growing to the capacity reaches the characters an earlier, longer
    // value left behind the current end, without reallocating.
    s.resize(s.capacity());
    // Volatile keeps the compiler from dropping writes to characters that are not read again.
    volatile char16_t* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace zw
