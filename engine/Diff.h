#pragma once
// Difference records: one record per step of an alignment of a first
// sequence against a second. Every list a comparer returns satisfies:
//  1. records run in sequence order, first elements first;
//  2. the first-side elements of "=", "*" and "-" records rebuild the first
//     input; the second-side elements of "=" and "*" records and the element
//     of "+" records rebuild the second input;
//  3. "=" pairs identical elements, "*" pairs different ones.

#include <string>
#include <vector>

namespace zw {

inline constexpr char16_t csEqual = u'=';
inline constexpr char16_t csChanged = u'*';
inline constexpr char16_t csAdded = u'+';
inline constexpr char16_t csRemoved = u'-';

struct TLineDiff {
    std::u16string Line;   // first-side line; for "+" the second-side line
    std::u16string Line_;  // second-side line of "=" and "*"; empty otherwise
    char16_t LineStatus = csEqual;

    bool operator==(const TLineDiff&) const = default;
};

struct TCharDiff {
    char16_t Character = 0;   // the step's own character; for "+" the second-side one
    char16_t Character_ = 0;  // the partner of "=" and "*"; 0 otherwise
    char16_t CharStatus = csEqual;

    bool operator==(const TCharDiff&) const = default;
};

using TLineDiffList = std::vector<TLineDiff>;
using TCharDiffList = std::vector<TCharDiff>;

} // namespace zw
