#pragma once
// The control registry's text lines as a form description holds them:
// "name<TAB>text number<TAB>level name". Parsing turns one into the name and
// its two numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct TRegistryEntry {
    std::u16string Name;
    std::int32_t ResID = 0;
    std::int32_t LevelID = 0;
};

// Fields of a line split at every tab: the text before the first tab and
// between two tabs is a field even when empty; the text after the last tab
// only when it is not empty.
std::vector<std::u16string> SplitRegistryFields(std::u16string_view line);

// Trims blanks and control characters, then keeps only the decimal digits
// and a sign that stands first in what is kept ("x-7" -> "-7", "5-3" -> "53").
// An empty result or a sign alone becomes "0".
std::u16string CleanNumberText(std::u16string_view text);

// The cleaned text as a 32-bit signed number; nothing when it does not fit.
std::optional<std::int32_t> ParseResID(std::u16string_view text);

// A line with at least one tab and exactly three fields whose number fits
// in 32 bits; nothing for any other line (the caller drops it).
std::optional<TRegistryEntry> ParseRegistryLine(std::u16string_view line);

} // namespace zw
