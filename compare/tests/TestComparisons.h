#pragma once
// Comparisons of short line lists for tests, measured by a stand-in: one
// pixel per character unless a test wants the sides told apart.

#include "compare/ComparisonModel.h"
#include "compare/ComparisonRows.h"
#include "compare/tests/RowStrings.h"
#include "engine/LineComparer.h"
#include "base/Strings.h"

#include <initializer_list>
#include <string>
#include <vector>
#include <string_view>

namespace zw::test {

inline int Chars(std::u16string_view s) { return static_cast<int>(s.size()); }

inline TRowStrings CompareLines(std::initializer_list<const char16_t*> left,
                                std::initializer_list<const char16_t*> right, const TMeasure& measureRight = Chars)
{
    TStringList l, r;
    for (auto* line : left)
        l.Add(line);
    for (auto* line : right)
        r.Add(line);
    return BuildComparison(TLineComparer::Compare(l, r), Chars, measureRight);
}

// The rows of two line lists as the window holds them, made on demand.
inline TComparisonRows AlignedRows(const std::vector<std::u16string>& left, const std::vector<std::u16string>& right)
{
    TLineStore l, r;
    for (const auto& s : left)
        l.Add(s);
    for (const auto& s : right)
        r.Add(s);
    EditScript steps = AlignLines(l, r);
    return TComparisonRows(std::move(l), std::move(r), std::move(steps));
}

} // namespace zw::test
