#pragma once
// User levels, most privileged first, and the rule that decides whether a
// control that requires one level may be used by a user of another.

#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

enum TUserLevel : int {
    ulAdmin,
    ulLocalAdmin,
    ulAdminUser,
    ulStandardUser,
    ulSimpleUser,
};

struct TUser {
    std::u16string Name;
    TUserLevel Level = ulAdmin;
    // Set by the program and kept only in memory; never logged or shown.
    std::u16string Password;

    friend bool operator==(const TUser&, const TUser&) = default;
};

// Level numbers are the ordinals; numbers outside 1..4 read as ulAdmin.
int LevelToNumber(TUserLevel level);
TUserLevel LevelFromNumber(std::int64_t number);

// Exact, case-sensitive names "Admin" ... "SimpleUser"; anything else is ulAdmin.
std::u16string_view LevelName(TUserLevel level);
TUserLevel LevelFromName(std::u16string_view name);

// A control requiring level number `required` is usable by a user of level
// `current` when required >= the user's number (larger numbers are less privileged).
bool LevelAllows(std::int64_t required, TUserLevel current);

// A control's Tag as a level number: clamped to 0..4.
int LevelNumberFromTag(std::int64_t tag);

// Overwrites every character the string's buffer holds, then empties it; for
// secrets that must not linger in freed memory.
void WipeString(std::u16string& s);

} // namespace zw
