#pragma once
// Comparisons of short line lists for tests, measured by a stand-in: one
// pixel per character unless a test wants the sides told apart.

#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "engine/LineComparer.h"
#include "base/Strings.h"

#include <initializer_list>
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

} // namespace zw::test
