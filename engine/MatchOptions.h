#pragma once
// How lines match: the switches users know from diff (-Z, -b, -w, -i, -B).
// Two lines match when their match keys are equal; with every switch off the
// key is the line itself, so the comparison is exact.

#include "base/LineStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

enum class TWhitespaceRule : std::uint8_t {
    Compare,         // whitespace counts like any character
    IgnoreTrailing,  // -Z: whitespace at the end of a line is dropped
    IgnoreChange,    // -b: trailing whitespace dropped, any run equals any other run
    IgnoreAll,       // -w: all whitespace dropped
};

struct TMatchOptions {
    TWhitespaceRule Whitespace = TWhitespaceRule::Compare;
    bool IgnoreCase = false;        // -i: simple case folding
    bool IgnoreBlankLines = false;  // -B: blank lines take no part in matching

    bool Exact() const { return Whitespace == TWhitespaceRule::Compare && !IgnoreCase && !IgnoreBlankLines; }
    bool operator==(const TMatchOptions&) const = default;
};

// Space, tab, vertical tab, form feed, carriage return and the Unicode space
// separators (general category Zs).
bool IsMatchSpace(char16_t c);

// Simple case folding of one code unit; the same on every machine.
char16_t FoldCase(char16_t c);

// Appends the text that line is matched by under options to out.
void AppendMatchKey(TLineText line, const TMatchOptions& options, std::u16string& out);

// A line that takes no part in matching when blank lines are ignored: empty,
// or only whitespace while a whitespace rule is on.
bool IsBlankLine(TLineText line, const TMatchOptions& options);

// Whether two lines match under options.
bool LinesMatch(TLineText a, TLineText b, const TMatchOptions& options);

// How each code unit of a line compares with its partner's under options.
enum class TCharMark : std::uint8_t {
    Same,     // the same character as its partner
    Ignored,  // differs only in a way the options ignore (drawn muted)
    Differs,  // a real difference (drawn red)
};

} // namespace zw
