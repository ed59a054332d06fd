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

// How the lines that match are paired into rows.
enum class TPlacement : std::uint8_t {
    // The table walk (Aligner.h): on a tie the two lines pair as a changed
    // row, which can give up an equal row, and a block that could stand in
    // several places stands at the top of its range.
    Documented,
    // As many equal rows as a longest common subsequence has, and every
    // block placed as git's indent heuristic places it (Placement.h).
    Readable,
};

struct TMatchOptions {
    TWhitespaceRule Whitespace = TWhitespaceRule::Compare;
    bool IgnoreCase = false;        // -i: simple case folding
    bool IgnoreBlankLines = false;  // -B: blank lines take no part in matching
    TPlacement Placement = TPlacement::Documented;  // --indent-heuristic

    // Lines match when they are equal (the placement aside).
    bool Exact() const { return Whitespace == TWhitespaceRule::Compare && !IgnoreCase && !IgnoreBlankLines; }
    bool operator==(const TMatchOptions&) const = default;
};

// Whether every two lines that match under finer also match under options
// (true for the same key): each whitespace rule is finer than those listed
// after it, and a key without -i than the same key with it. Blank lines and
// the placement take no part in the key.
bool KeyIsFiner(const TMatchOptions& finer, const TMatchOptions& options);
inline bool SameKey(const TMatchOptions& a, const TMatchOptions& b)
{
    return a.Whitespace == b.Whitespace && a.IgnoreCase == b.IgnoreCase;
}

// Space, tab, vertical tab, form feed, carriage return and the Unicode space
// separators (general category Zs).
bool IsMatchSpace(char16_t c);

// Simple case folding (CaseFolding.txt, statuses C and S) of one character
// of the Basic Multilingual Plane; a surrogate stays as it is. The table is
// the engine's own, so every machine and code page folds alike.
char16_t FoldCase(char16_t c);
// The same for any code point; supplementary characters fold within their
// plane, which lets a key fold a surrogate pair by its low surrogate.
char32_t FoldCodePoint(char32_t c);

// Appends the text that line is matched by under options to out, its match
// key: under -Z and -b trailing whitespace dropped, under -b every other
// whitespace run one space, under -w no whitespace at all, under -i every
// character folded (surrogate pairs as the character they make).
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
